/*
 * Builds a program folder for each test, opens its data module and offers small helpers that write
 * to and read from the database. SetUp goes from files to data module to rows to a reopened
 * company query, and each stage needs the one before it. The helpers reach the database through
 * dm, so they work after SetUp has created it and before TearDown releases it. What Exec writes is
 * committed before it returns, so a later Scalar or form can read it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DM.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"
#include "support/TempDir.h"

namespace qk::test {

// A program folder with a fresh database and its data module, a company user
// (legal entity in RS, tax regime 1) and the reference rows products need:
// units UN and UNID, group 1 "GERAL", location 1 "LOJA", rates 17 and 17.5.
// With `keepShippedRows` the database keeps what the empty template ships instead.
struct MasterDataFixture : ::testing::Test {
    // Has to be set before SetUp runs, for example in the constructor of a derived fixture. When
    // it is true, city 4314902 is not inserted here, although the company row still points to it.
    bool keepShippedRows = false;
    TempDir dir;
    ScriptedDialogs dialogs;
    // Declared after dir, so it is destroyed first, while the folder it works in still exists.
    std::unique_ptr<app::TDM> dm;

    void SetUp() override {
        namespace fs = std::filesystem;
        // Both files must be in place before TDM is constructed, because the next check expects
        // the constructor to have connected.
        fs::copy_file(ProgramDir() / "BD_VAZIO.ZIP", dir / "BD_VAZIO.ZIP");
        WriteFile(dir / "Instalacao.ini", "[INSTALACAO]\r\nSENHA_BD_PADRAO=masterkey\r\n");
        dm = std::make_unique<app::TDM>((dir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(dm->CONEXAO.Connected());
        if (!keepShippedRows) {
            for (const std::string& sql : ClearShippedRows()) Exec(sql);  // each test lists only its own rows
            Exec("INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (4314902, 1058, 'S', 'PORTO ALEGRE', 'RS')");
        }
        // Inserted in both modes. The person goes first because the user row refers to it by
        // ID_PESSOA 1.
        for (const char* sql : {
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS) VALUES (1, '2024-01-01 10:00', 'S', 'J', 'N', '11222333000181', 'LOJA EXEMPLO', "
                 "'RS', 4314902, 1058)",
                 "INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO) "
                 "VALUES (1, '2024-01-01 10:00', 'S', 1)",
             })
            Exec(sql);
        if (!keepShippedRows) AddReferenceRows();
        // The data module was created before the company user existed, so its query has to run
        // again to find the row.
        ReopenCompanyUser();
        // Messages from start-up are dropped, so a test that compares the whole list sees just its
        // own.
        dialogs.shown.clear();
    }

    // The rows carry fixed ids, which do not advance a generator. Group and rate generators are
    // therefore moved to the last id used, so the next values drawn are 2 and 3 and do not
    // collide.
    void AddReferenceRows() {
        for (const char* sql : {
                 "INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
                 "VALUES (1, '2024-01-01 10:00', 'S', 'UN', 'UNIDADE', 'N')",
                 "INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
                 "VALUES (2, '2024-01-01 10:00', 'S', 'UNID', 'UNIDADE', 'N')",
                 "INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, "
                 "MOVIMENTA_PEDIDO, MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, "
                 "BCICMS_DESCONTO) VALUES (1, '2024-01-01 10:00', 'S', 'GERAL', 0, 'N', 'N', 'S', 'N', 'N', 'N', 'N')",
                 "INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (1, '2024-01-01 10:00', 'S', 'LOJA')",
                 "INSERT INTO ALIQUOTA (ID, DATA_CADASTRO, ATIVO, NOME, ICMS_ALIQUOTA) "
                 "VALUES (1, '2024-01-01 10:00', 'S', 'INTERNA', 17)",
                 "INSERT INTO ALIQUOTA (ID, DATA_CADASTRO, ATIVO, NOME, ICMS_ALIQUOTA) "
                 "VALUES (2, '2024-01-01 10:00', 'S', 'INTERNA REDUZIDA', 17.5)",
                 "SET GENERATOR GEN_ESTOQUE_GRUPO TO 1",
                 "SET GENERATOR GEN_ALIQUOTA TO 2",
             })
            Exec(sql);
    }

    void TearDown() override { dm.reset(); }

    // The query is shared between calls, so its text is cleared first; otherwise the new statement
    // would be added to the previous one.
    void Exec(const std::string& sql) {
        dm->QRYALTERABD2.SQL.Clear();
        dm->QRYALTERABD2.SQL.Add(sql);
        dm->QRYALTERABD2.ExecSQL();
        dm->CommitRetaining();
    }

    void ReopenCompanyUser() {
        dm->QRYUSUARIO.Close();
        dm->QRYUSUARIO.Open();
    }

    // The company's address in Porto Alegre, which boletos and remittances print.
    void GiveTheCompanyAnAddress() {
        // Changes the stored row only. QRYUSUARIO is not reopened here, so a test that needs it to
        // read again calls ReopenCompanyUser.
        Exec("UPDATE PESSOA SET CEP = '90010000', ENDERECO = 'RUA DOS ANDRADAS', ENDER_NUMERO = '100', "
             "ENDER_BAIRRO = 'CENTRO' WHERE ID = 1");
    }

    // The first column of the first row, as text ("" without rows).
    std::string Scalar(const std::string& sql) {
        // A query of its own leaves the cursors and SQL of the data module's queries as they were.
        db::Query q(dm->CONEXAO, dm->Trans, "Q");
        q.SQL.Add(sql);
        q.Open();
        return q.IsEmpty() ? "" : q.Fields(0).AsString();
    }

    // An item of group 1, location 1, unit 1 and rate 1.
    void AddItem(int id, const std::string& code, const std::string& name, const std::string& barcode = "",
                 const std::string& ncm = "00") {
        // Cost is 1, sale price 2 and promotional price 0. An empty barcode is stored as NULL, not
        // as empty text. The ids it points to are those AddReferenceRows inserts.
        Exec("INSERT INTO ESTOQUE_ITEM (ID, DATA_CADASTRO, ATIVO, CODIGO_PRODUTO, CODIGO_BARRAS, NOME, TIPO_ITEM, "
             "VALOR_UNITARIO_CUSTO, PERC_LUCRO, VALOR_UNITARIO_VENDA, VALOR_UNITARIO_PROMO, ID_UNIDADE, ID_GRUPO, "
             "ID_LOCAL, ORIGEM, NCM, ICMS_TRIBUTACAO, ICMS_ID_ALIQUOTA, ICMS_PERC_REDUC_BC, ICMS_PERC_DIFERIDO, "
             "ICMSST_ALIQUOTA, ICMSST_PERC_REDUC_BC, ICMSST_PERC_MVA, ICMSSTRET_VALOR_BASE, "
             "ICMSSTRET_ALIQUOTA_SUPORTADA, ICMSSTRET_VALOR_SUBSTITUTO, ICMSSTRET_VALOR, ICMSEFET_PERC_REDUC_BC, "
             "ICMSEFET_ALIQUOTA, FCP_ALIQUOTA, FCPST_ALIQUOTA, PIS_TRIBUTACAO, PIS_ALIQUOTA, COFINS_TRIBUTACAO, "
             "COFINS_ALIQUOTA, QTDE_SALDO_MINIMO, QTDE_SALDO_MAXIMO) VALUES (" +
             std::to_string(id) + ", '2024-01-01 10:00', 'S', '" + code + "', " +
             (barcode.empty() ? "NULL" : "'" + barcode + "'") + ", '" + name + "', '00', 1, 0, 2, 0, 1, 1, 1, '0', '" +
             ncm + "', '00', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '99', 0, '99', 0, 0, 0)");
    }

    // The message of what fn raises ("" when it raises nothing).
    static std::string Failure(const std::function<void()>& fn) {
        // Catches what derives from std::exception; anything else passes through to the test
        // framework.
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace qk::test
