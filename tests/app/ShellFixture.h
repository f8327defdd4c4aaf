#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/DM.h"
#include "app/PasswordHash.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"
#include "support/TempDir.h"

namespace qk::test {

// A program folder made from what the build puts beside the executable, with
// its data module started on a fresh database.
struct Shell {
    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<app::TDM> dm;

    explicit Shell(bool start = true) {
        std::filesystem::copy_file(ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
        std::filesystem::copy_file(ProgramDir() / "BD_VAZIO.ZIP", dir / "BD_VAZIO.ZIP");
        if (start) Start();
    }
    std::string Exe() const { return (dir / "qk52").string(); }
    void Start() {
        dm.reset();
        dm = std::make_unique<app::TDM>(Exe(), std::vector<std::string>{});
        // The shipped rows go at the first start: each test lists only its own.
        if (!started)
            for (const std::string& sql : ClearShippedRows()) Exec(sql);
        started = true;
        dialogs.shown.clear();
    }
    bool started = false;

    void Exec(const std::string& sql) {
        db::Query q(dm->CONEXAO, dm->Trans, "QRYTESTE");
        q.SQL.Add(sql);
        q.ExecSQL();
        dm->CommitRetaining();
    }
    int Count(const std::string& sql) {
        db::Query q(dm->CONEXAO, dm->Trans, "QRYTESTE");
        q.SQL.Add(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }

    // A row of `table` with the given columns (SQL literals); every other
    // required column gets a neutral value (0, '0' or a date).
    void InsertRow(const std::string& table, const std::map<std::string, std::string>& given) {
        Exec(InsertRowSql(dm->CONEXAO, dm->Trans, table, given));
    }

    void AddCity(int id, const std::string& name, const std::string& uf) {
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF) VALUES (" + std::to_string(id) + ", 1058, '" + name +
             "', '" + uf + "')");
    }
    // The company: PESSOA and USUARIO rows, then the data module's query again.
    void AddCompanyUser(const std::string& document = "11222333000181", const std::string& ownCargo = "N") {
        AddCity(4314902, "PORTO ALEGRE", "RS");
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, CONTATO_EMAIL1) VALUES (1, '2024-01-01 10:00', 'S', 'J', 'N', '" +
             document + "', 'LOJA EXEMPLO', 'RS', 4314902, 'Loja@Exemplo.com.br')");
        Exec("INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO, TRANSPORTA_CARGA_PROPRIA) "
             "VALUES (1, '2024-01-01 10:00', 'S', 1, '" + ownCargo + "')");
        dm->QRYUSUARIO.Close();
        dm->QRYUSUARIO.Open();
    }
    void AddOperator(int id, const std::string& login, const std::string& storedPassword, const char* operatorActive,
                     const char* personActive) {
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, NOME) VALUES (" +
             std::to_string(id) + ", '2024-01-01 10:00', '" + personActive + "', 'F', 'N', 'OPERADOR')");
        db::Query q(dm->CONEXAO, dm->Trans, "QRYTESTE");
        q.SQL.Add("INSERT INTO OPERADOR (ID_PESSOA, DATA_CADASTRO, ATIVO, LOGIN, SENHA) VALUES (:ID, '2024-01-01 "
                  "10:00', :ATIVO, :LOGIN, :SENHA)");
        q.ParamByName("ID").SetAsInteger(id);
        q.ParamByName("ATIVO").SetAsString(operatorActive);
        q.ParamByName("LOGIN").SetAsString(login);
        q.ParamByName("SENHA").SetAsString(storedPassword);
        q.ExecSQL();
        dm->CommitRetaining();
    }
};

// Runs `act` on the modal window that opens next (after `opener` starts it),
// then closes that window if it is still open.
inline void OnNextModal(const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (act) act(w);
        if (w && w->isVisible()) w->close();
    });
}

}  // namespace qk::test
