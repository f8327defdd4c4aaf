/*
 * Feeds an SQL file to the database and wraps that run in the menu command's questions, caption
 * and reconnections. MenuItem40Click settles the character set on the shared DM connection before
 * RunSqlScript opens its transaction, and reconnects only after that transaction has ended. A
 * failure on the way is held until the reconnection has been tried, then raised.
 */
#include "app/SqlScriptRunner.h"

#include <QCoreApplication>

#include <exception>
#include <fstream>
#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace qk::app {

namespace {

std::runtime_error ScriptError(const std::exception& e, const std::string& line) {
    return std::runtime_error("Erro : " + std::string(e.what()) + "\r\r" + line);
}

void Reopen(const std::string& charSet) {
    DM->CONEXAO.Close();
    DM->CONEXAO.CharSet = charSet;
    DM->CONEXAO.Open();
}

}  // namespace

int RunSqlScript(const std::string& path, bool removeAccents, const std::function<void(int)>& progress) {
    std::string line;  // the statement being run, named in the error
    int count = 0;
    // Declared outside the try because the scope may write to it while unwinding, before the
    // handler below reads it.
    std::string undoFailure;
    try {
        db::TransactionScope work(DM->Trans, &undoFailure);
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("Não foi possível abrir o arquivo \"" + path + "\"");
        std::string raw;
        while (std::getline(in, raw)) {
            // Trimmed before the tests, so blanks after a ";" do not hide it. Blanks at the left
            // stay: an indented "--" line is not skipped but sent.
            raw = qk::TrimRight(raw);
            if (raw.empty() || raw.rfind("--", 0) == 0) continue;
            // Set only for lines that run, so the error names a statement; it is empty when the
            // file did not open.
            line = raw;
            if (line.back() == ';') line.pop_back();
            if (removeAccents) line = Funcoes::RemoveAccents(line);
            ++count;
            if (progress) progress(count);
            // the line goes as written: a ":" in it is no parameter
            db::ExecuteStatement(DM->Trans, db::ParsedSql{line, {}}, {}, nullptr, nullptr);
        }
        // Leaving the block before this undoes the whole script. If the commit itself fails, the
        // error carries the last line run.
        work.Commit();
    } catch (const std::exception& e) {
        auto failure = ScriptError(e, line);
        if (!undoFailure.empty()) throw std::runtime_error(std::string(failure.what()) + "\r\r" + undoFailure);
        throw failure;
    }
    return count;
}

void MenuItem40Click(ui::Form& menu) {
    std::string file = ui::Dialogs().PickFile(
        {"Selecione o arquivo SQL", DM->BasePath, "Arquivos SQL (*.sql);;Todos os Arquivos (*.*)", false});
    // A cancelled choice leaves before the connection is touched.
    if (file.empty()) return;
    bool removeAccents = ui::Confirm("Remover Acentos ?");
    bool utf8 = ui::Confirm("Ativar charset = UTF=8 ?");

    std::exception_ptr failure;
    try {
        if (!utf8) {
            try {
                Reopen("NONE");
            } catch (const std::exception& e) {
                throw ScriptError(e, "");
            }
        }
        const std::string caption = menu.Caption();
        int count = 0;
        try {
            count = RunSqlScript(file, removeAccents, [&](int n) {
                menu.setCaption("Executando Linha: " + qk::IntToStr(n));
                // Lets the window repaint, since the script runs inside this click.
                QCoreApplication::processEvents();
            });
        } catch (...) {
            menu.setCaption(caption);
            throw;
        }
        menu.setCaption(caption);
        ui::ShowMessage("Arquivo SQL executado com sucesso!\r\rLinhas : " + qk::IntToStr(count));
    } catch (...) {
        failure = std::current_exception();
    }

    ui::ShowMessage("Operação concluída!\r\rClique em OK para reconectar ao Banco de Dados.");
    try {
        // the engine's name for UTF-8
        Reopen("UTF8");
        DM->QRYUSUARIO.Close();
        DM->QRYUSUARIO.Open();
    } catch (const std::exception& e) {
        // With no earlier failure the reconnection's own error goes up; otherwise both are joined,
        // the script's first.
        if (!failure) throw;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& first) {
            throw std::runtime_error(std::string(first.what()) + "\r\r" + e.what());
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace qk::app
