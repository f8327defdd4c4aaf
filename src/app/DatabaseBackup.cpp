/*
 * Backs up and restores the program's database through the engine's service manager, which works
 * while the program's own connection is closed. A backup is written as .fbk, packed into a .zip,
 * checked, and only then is the .fbk removed. A restore is first tried on a scratch database and
 * then replaces the real one, after which the program closes. BackupDatabase leaves the connection
 * closed, so its caller must reopen it; RestoreDatabase reconnects by itself on success and on
 * failure.
 */
#include "app/DatabaseBackup.h"

#include <QCoreApplication>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/DM.h"
#include "app/Installation.h"
#include "platform/db/HostName.h"
#include "platform/db/Services.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/zip/Zip.h"

namespace qk::app {

namespace fs = std::filesystem;

namespace {

// The cast is needed because the separator is a wide character on Windows.
const std::string kSeparator(1, char(fs::path::preferred_separator));

// Either kind of slash counts as an ending. An empty folder would give the separator alone, so
// BackupDatabase handles that case before calling.
std::string WithSeparator(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder;
    return folder + kSeparator;
}

// Empty when no company user is open; the backup's name then starts with the underscore.
std::string CompanyDocument() {
    auto& q = DM->QRYUSUARIO;
    if (!q.Active() || q.IsEmpty()) return {};
    return q.FieldByName("DOCUMENTO").AsString();
}

// Opens the connection only if it is closed, but always reopens the company user, so that its row
// comes from the database as it is now.
void Reconnect() {
    if (!DM->CONEXAO.Connected()) DM->CONEXAO.Open();
    DM->QRYUSUARIO.Close();
    DM->QRYUSUARIO.Open();
}

// Reconnecting after a failure must not hide the failure itself.
[[noreturn]] void ReconnectAndRethrow(const std::string& lead, const std::exception& e) {
    // The first error leads the text, and a failed reconnection is added below it.
    std::string text = lead + e.what();
    try {
        Reconnect();
    } catch (const std::exception& again) {
        text += "\r\n\r\n" + std::string(again.what());
    }
    throw db::DatabaseError(text);
}

void RemoveIfThere(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);  // what it left behind is no backup; nothing to keep
}

}  // namespace

// The folder must already end in a separator. The mask writes minutes as nn, since mm is the
// month, and the names of one company sort by time.
std::string BackupFileName(const std::string& folder, const std::string& document, const qk::DateTime& when) {
    return folder + document + "_" + qk::FormatDateTime("yyyymmdd_hhnnss", when) + ".fbk";
}

void BackupDatabase(const std::string& folder) {
    auto& c = DM->CONEXAO;
    // Returns without a message when the database is not a file this computer can see.
    if (!fs::exists(c.DatabaseName)) return;
    std::string target = folder.empty() ? DM->BasePath + "backup" + kSeparator : WithSeparator(folder);
    // Creates only the last folder of the path; its parent must exist.
    if (!fs::exists(target)) fs::create_directory(target);
    // The company document is read here, while the connection and its query are still open.
    std::string fbk = BackupFileName(target, CompanyDocument(), qk::DateTime::Now());
    std::string archive = fbk.substr(0, fbk.size() - 4) + ".zip";

    c.Close();
    try {
        db::ServiceManager svc({c.HostName, c.UserName, c.Password});
        svc.Backup(c.DatabaseName, fbk);
    } catch (...) {
        // A partial backup must not be left looking like a finished one.
        RemoveIfThere(fbk);
        throw;
    }
    QCoreApplication::processEvents();
    if (!fs::exists(fbk)) return;

    try {
        ZipFiles(archive, {fbk});
        // The archive is checked before the .fbk is deleted, so a bad one never becomes the only
        // copy. On failure the archive goes, the .fbk stays and the message tells where it is.
        VerifyArchive(archive, kNoUnpackLimits);
    } catch (const std::exception& e) {
        RemoveIfThere(archive);
        throw std::runtime_error("A Cópia de Segurança foi gravada em \"" + fbk +
                                 "\", mas não foi possível compactá-la:\r\n" + e.what());
    }
    fs::remove(fbk);
}

// The login is SYSDBA with the installation's default password, not the connection's own user.
void RestoreDatabase(ui::Form& menu, const std::string& backupFile) {
    auto& c = DM->CONEXAO;
    const db::ServiceLogin admin{c.HostName, "SYSDBA", Installation::Load(DM->BasePath).DefaultDatabasePassword};
    const std::string scratch = c.DatabaseName + ".restaurando";

    c.Close();
    try {
        db::ServiceManager svc(admin);
        // The engine's replace drops the old database before it reads the
        // backup: a damaged file must fail on a database of its own first.
        try {
            svc.Restore(backupFile, scratch, true);
        } catch (...) {
            try {
                db::DropDatabase(admin, scratch);
            } catch (const db::DatabaseError&) {
                RemoveIfThere(scratch);  // never created, or not a database at all
            }
            throw;
        }
        // The trial has shown that the backup can be read, so its database is dropped before the
        // same file is restored over the real one.
        db::DropDatabase(admin, scratch);
        svc.Restore(backupFile, c.DatabaseName, true);
    } catch (const std::exception& e) {
        ReconnectAndRethrow("NÃO foi possível restaurar o Banco de Dados a partir do arquivo \"" + backupFile +
                                "\"; ele continua como estava.\r\n\r\n",
                            e);
    }
    QCoreApplication::processEvents();
    Reconnect();
    ui::ShowMessage("Concluiu restauração do Banco de Dados!\r\n\r\nFechando a Aplicação...");
    // The application closes, so no screen goes on with data read before the restore.
    menu.Close();
}

void ActionUtilBackupExecute(ui::Form&) {
    // the server computer is also named with a port, or by its own name, as the wizard asks for it
    const std::string& host = DM->CONEXAO.HostName;
    // An empty host means a local database. Another computer is refused because the file test and
    // the backup folder refer to this one.
    if (!host.empty() && !db::IsThisComputer(host))
        throw std::runtime_error("Este computador NÃO é o SERVIDOR do Banco de Dados!");
    std::string folder = ui::Dialogs().PickFolder("Selecione a Pasta da Cópia de Segurança", DM->BasePath);
    if (folder.empty()) return;
    try {
        BackupDatabase(folder);
    } catch (const std::exception& e) {
        // the program goes on working on the database that was not backed up
        ReconnectAndRethrow("", e);
    }
    // Restores the connection that a successful backup closed; when BackupDatabase returned early
    // it is still open and nothing is done.
    if (!DM->CONEXAO.Connected()) Reconnect();
}

void ActionUtilBackupRestauraExecute(ui::Form& menu) {
    std::string file = ui::Dialogs().PickFile(
        {"Selecione o arquivo Backup", DM->BasePath, "Arquivos FBK (*.fbk);;Todos os Arquivos (*.*)", false});
    if (file.empty()) return;
    // Cancelling here or in the file dialog leaves the connection and the database untouched.
    if (!ui::Confirm("Confirma Restaurar o Banco de Dados a \r\npartir do Arquivo de BACKUP selecionado ?\r\n\r\n" +
                     fs::path(file).filename().string()))
        return;
    RestoreDatabase(menu, file);
}

}  // namespace qk::app
