/*
 * Drives the shell menu's backup and restore actions, and the automatic backup, against a database
 * in a temporary program folder. The fixture's helpers form a chain: a backup leaves a zip in the
 * target folder, its .fbk is unpacked below the program folder, and the restore action is given
 * that file. Table snapshots taken before and after show whether rows were kept, returned or left
 * alone. Dialog answers are scripted, so they must be set before the action that asks for them.
 * The tests also check whether the shared connection is left open or closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <unistd.h>

#include <QString>

#include "app/DM.h"
#include "app/DatabaseBackup.h"
#include "app/ShellFixture.h"
#include "platform/db/DatabaseContents.h"
#include "platform/db/Services.h"
#include "platform/text/Format.h"
#include "platform/zip/Zip.h"
#include "shell/FormMenu.h"

namespace qk::app {
namespace {

namespace fs = std::filesystem;
using test::DatabaseContents;
using ui::MsgButton;

// Archive names begin with this document, so the name pattern and the blocking folders below are
// built from it.
constexpr const char* kDocument = "11222333000181";

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> v;
    // directory_iterator throws on a missing folder, so one that was never created counts as
    // empty. The order of the entries is unspecified; callers rely on their number, not their
    // position.
    if (fs::exists(folder))
        for (auto& e : fs::directory_iterator(folder)) v.push_back(e.path());
    return v;
}

struct Backup : ::testing::Test {
    test::Shell shell;
    // Declared after the shell, so it is destroyed before it.
    shell::TFormMenu menu{shell::MenuDefinition{}};
    test::TempDir target;

    void SetUp() override {
        shell.AddCompanyUser(kDocument);
        shell.AddCity(4305108, "CAXIAS DO SUL", "RS");
    }
    // Reads through the program's own connection, which must be open at the time. The rows are
    // keyed by table name, so two snapshots compare with ==.
    std::map<std::string, test::TableRows> Contents() { return DatabaseContents(shell.dm->CONEXAO); }
    // An interactive backup into `target`; the path of its archive.
    fs::path BackUp() {
        shell.dialogs.folders = {target.path().string()};
        ActionUtilBackupExecute(menu);
        auto files = FilesIn(target.path());
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function
        // cannot do. With no file the caller gets an empty path.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
    }
    // The ".fbk" inside an archive, unpacked beside the database.
    std::string Unpack(const fs::path& archive) {
        UnzipAll(archive, shell.dir.path() / "restaurar", qk::kNoUnpackLimits);
        // The backup has the archive's own stem: X_20240315_090730.zip holds
        // X_20240315_090730.fbk.
        return (shell.dir.path() / "restaurar" / archive.filename().replace_extension(".fbk")).string();
    }
    // Returns the text of the exception the action raised, or an empty string if it raised none.
    // Earlier dialogs are cleared first, so the texts read afterwards belong to this restore
    // alone.
    std::string Restore(const std::string& fbk) {
        shell.dialogs.shown.clear();
        shell.dialogs.files = {fbk};
        shell.dialogs.answers = {MsgButton::Yes};
        try {
            ActionUtilBackupRestauraExecute(menu);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Backup, TheArchiveIsNamedAfterTheCompanyAndTheTimeAndHoldsOneBackup) {
    // The timestamp has a fixed width with the largest unit first, so comparing strings compares
    // times: 20240315_090759 sorts before 20240315_090800. Taking it before and after brackets the
    // moment of the backup.
    std::string before = FormatDateTime("yyyymmdd_hhnnss", DateTime::Now());
    fs::path archive = BackUp();
    std::string after = FormatDateTime("yyyymmdd_hhnnss", DateTime::Now());
    // Kept in a variable because the smatch holds iterators into it; matching a temporary would
    // leave m[1] dangling.
    std::string name = archive.filename().string();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, std::regex(std::string(kDocument) + "_(\\d{8}_\\d{6})\\.zip"))) << name;
    EXPECT_GE(m[1].str(), before);
    EXPECT_LE(m[1].str(), after);
    auto entries = ListEntries(archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, archive.filename().replace_extension(".fbk").string()) << "bare name, no folder";
    EXPECT_TRUE(shell.dm->CONEXAO.Connected()) << "reopened by the action";
    EXPECT_TRUE(shell.dm->QRYUSUARIO.Active());
    EXPECT_EQ(shell.dm->QRYUSUARIO.FieldByName("DOCUMENTO").AsString(), kDocument);
}

TEST_F(Backup, ABackupRestoresIntoANewFileWithTheSameRows) {
    auto original = Contents();
    std::string fbk = Unpack(BackUp());
    std::string copy = (shell.dir / "COPIA.FDB").string();
    // Restored by the service manager and not by the menu action, so this judges the content of
    // the backup alone, apart from the replacing of the program's database.
    db::ServiceManager({}).Restore(fbk, copy, false);
    db::Connection c;
    c.DatabaseName = copy;
    c.Open();
    auto restored = DatabaseContents(c);
    // Checked before the loop because restored[table] inserts an empty entry for a missing table,
    // which would then equal an original table without rows.
    ASSERT_EQ(restored.size(), original.size());
    for (auto& [table, rows] : original) EXPECT_EQ(rows, restored[table]) << table;
    // A known count keeps two equally empty snapshots from passing.
    EXPECT_EQ(original["CIDADE"].size(), 2u);
}

TEST_F(Backup, TheAutomaticBackupGoesIntoTheProgramsBackupFolder) {
    BackupDatabase("");
    auto files = FilesIn(shell.dir / "backup");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".zip");
    EXPECT_FALSE(shell.dm->CONEXAO.Connected()) << "left closed: the program is ending";
}

TEST_F(Backup, OnlyTheDatabasesOwnComputerBacksUp) {
    char own[256] = {};
    // One byte less than the buffer, which is zeroed, so even a truncated name stays terminated.
    ASSERT_EQ(gethostname(own, sizeof own - 1), 0);
    const std::string name = own, upper = QString::fromStdString(name).toUpper().toStdString();
    // The part before the first dot, or the whole name if it has none. For a computer called
    // loja.local the last case is lojax/3050, which a mere prefix comparison would let through;
    // the case before it does the same for a suffix.
    const std::string shortName = name.substr(0, name.find('.'));
    struct Case {
        std::string host;
        bool passes;
    } cases[] = {{"", true},
                 {"127.0.0.1", true},
                 {"localhost", true},
                 {"LOCALHOST", true},
                 // the server reached on another port, or by the name the wizard asks for
                 {"127.0.0.1/3371", true},
                 {"localhost/3050", true},
                 {name, true},
                 {upper + "/3051", true},
                 {"192.168.0.10", false},
                 {"192.0.2.10/3050", false},
                 {"x" + name, false},
                 {shortName + "x/3050", false}};
    for (auto& c : cases) {
        shell.dm->CONEXAO.HostName = c.host;
        shell.dialogs.pickerTitles.clear();
        shell.dialogs.folders = {};  // the picker is cancelled
        try {
            // A passing host is recognised by the action reaching the folder picker, which the
            // test cancels.
            ActionUtilBackupExecute(menu);
            EXPECT_TRUE(c.passes) << c.host;
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.passes) << c.host;
            EXPECT_STREQ(e.what(), "Este computador NÃO é o SERVIDOR do Banco de Dados!");
        }
        // Exactly one picker for an accepted host and none for a refused one: the host is checked
        // before the user is asked for a folder.
        EXPECT_EQ(shell.dialogs.pickerTitles.size(), c.passes ? 1u : 0u) << c.host;
    }
    shell.dm->CONEXAO.HostName = "";
}

TEST_F(Backup, ADatabaseThisComputerCannotSeeIsNotBackedUp) {
    std::string real = shell.dm->CONEXAO.DatabaseName;
    shell.dm->CONEXAO.DatabaseName = "/caminho/que/nao/existe/BANCO.FDB";
    BackupDatabase(target.path().string());
    shell.dm->CONEXAO.DatabaseName = real;
    EXPECT_TRUE(FilesIn(target.path()).empty());
    // The skip is silent: no archive, no dialog, no exception, and the connection stays open.
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
    EXPECT_TRUE(shell.dialogs.shown.empty());
}

// A backup that cannot be packed stays where it is, and says so.
TEST_F(Backup, TheBackupFileIsKeptWhenTheArchiveCannotBeWritten) {
    // a folder in the way of every archive name of the next seconds
    DateTime now = DateTime::Now();
    // Thirty names, for seconds 0 to 29 from now: starting at 09:07:30 they reach 09:07:59. The
    // backup has to take its name within that span to meet a folder.
    for (int s = 0; s < 30; ++s)
        fs::create_directory(target / (std::string(kDocument) + "_" +
                                        FormatDateTime("yyyymmdd_hhnnss", now.AddSeconds(s)) + ".zip"));
    shell.dialogs.folders = {target.path().string()};
    try {
        ActionUtilBackupExecute(menu);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(".fbk"), std::string::npos) << e.what();
    }
    int fbks = 0;
    // Each match adds 1. The blocking folders end in .zip, so they are not counted.
    for (auto& f : FilesIn(target.path())) fbks += f.extension() == ".fbk" && fs::is_regular_file(f);
    EXPECT_EQ(fbks, 1);
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
}

TEST_F(Backup, ARestorePutsTheBackedUpRowsBackAndClosesTheWindow) {
    auto atBackup = Contents();
    std::string fbk = Unpack(BackUp());
    // Added after the snapshot and the backup, so the restore has to make this city disappear
    // again.
    shell.AddCity(4304606, "CANOAS", "RS");
    // a window on screen past its start of day, so that closing it asks
    menu.OnLogin = [] { return true; };
    menu.StartIbptDownload = nullptr;
    menu.GetEnvironmentText = [] { return std::string(); };
    menu.show();
    EXPECT_EQ(Restore(fbk), "");
    EXPECT_EQ(shell.dialogs.Texts(),
              (std::vector<std::string>{
                  "Confirma Restaurar o Banco de Dados a \r\npartir do Arquivo de BACKUP selecionado ?\r\n\r\n" +
                      fs::path(fbk).filename().string(),
                  "Concluiu restauração do Banco de Dados!\r\n\r\nFechando a Aplicação...",
                  "Deseja mesmo Sair do Sistema ?"}));
    EXPECT_EQ(shell.dialogs.pickerTitles.back(), "Selecione o arquivo Backup");
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
    EXPECT_TRUE(shell.dm->QRYUSUARIO.Active());
    EXPECT_EQ(Contents(), atBackup);
    // No file of this name may stay beside the database, whether the restore succeeds or, as in
    // the next test, fails.
    EXPECT_FALSE(fs::exists(shell.dm->CONEXAO.DatabaseName + ".restaurando"));
}

TEST_F(Backup, ADamagedBackupLeavesTheDatabaseAsItWas) {
    std::string fbk = Unpack(BackUp());
    // Makes the database differ from the backup, so a restore that replaced it after all would
    // show as a missing city.
    shell.AddCity(4304606, "CANOAS", "RS");
    auto now = Contents();
    std::string whole = test::ReadFile(fbk);
    std::string garbage = (shell.dir / "lixo.fbk").string();
    std::string truncated = (shell.dir / "cortado.fbk").string();
    test::WriteFile(garbage, "isto não é um backup");
    // Begins like a true backup and breaks off halfway, whereas the other file is wrong from its
    // first byte.
    test::WriteFile(truncated, whole.substr(0, whole.size() / 2));
    for (auto& file : {garbage, truncated}) {
        std::string error = Restore(file);
        // rfind with position 0 looks only at the start, so a result of 0 means the message begins
        // with this text; the engine's own message may follow.
        EXPECT_EQ(error.rfind("NÃO foi possível restaurar o Banco de Dados a partir do arquivo \"" + file +
                                  "\"; ele continua como estava.",
                              0),
                  0u)
            << file << ": " << error;
        EXPECT_NE(error.find("Restore: "), std::string::npos) << "the engine's message: " << error;
        for (auto& t : shell.dialogs.Texts()) EXPECT_EQ(t.find("Concluiu"), std::string::npos) << file;
        EXPECT_TRUE(shell.dm->CONEXAO.Connected()) << file;
        EXPECT_TRUE(shell.dm->QRYUSUARIO.Active()) << file;
        EXPECT_EQ(Contents(), now) << file;
        EXPECT_FALSE(fs::exists(shell.dm->CONEXAO.DatabaseName + ".restaurando")) << file;
    }
}

TEST_F(Backup, TheRestoreAsksBeforeItStarts) {
    std::string fbk = Unpack(BackUp());
    shell.AddCity(4304606, "CANOAS", "RS");
    auto now = Contents();
    shell.dialogs.files = {fbk};
    // First the user picks a file but answers No, then the file picker itself is cancelled.
    // Neither may change a row.
    shell.dialogs.answers = {MsgButton::No};
    ActionUtilBackupRestauraExecute(menu);
    shell.dialogs.files = {};
    ActionUtilBackupRestauraExecute(menu);
    EXPECT_EQ(Contents(), now);
}

}  // namespace
}  // namespace qk::app
