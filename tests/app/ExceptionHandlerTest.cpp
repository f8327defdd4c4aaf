/*
 * Feeds exceptions to the handler and checks the two places they can end up: the day's log file
 * and the dialog shown to the user. A plain std::runtime_error is only shown, an abort is dropped,
 * and the other types tried here are logged as well as shown. The log is written before the
 * dialog, so a failed write raises out of the handler and nothing is shown. Most tests use a
 * fixture with a fixed clock, which lets them compare whole log entries; the last one installs a
 * handler for the program and runs on the real clock.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/ExceptionHandler.h"
#include "platform/file/ReplacingFile.h"
#include "platform/db/Errors.h"
#include "platform/ui/Application.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::DateTime;
using qk::app::ExceptionHandler;
using qk::test::ReadFile;
using qk::test::ScriptedDialogs;
using qk::test::TempDir;

namespace {

const char* const kValidation = "Informe o Nome Completo / Razão Social!";

// A handler for "Gestao.Exe" in a temporary program folder, on a fixed clock.
struct HandlerFixture : ::testing::Test {
    // Declared before the handler, whose constructor takes its path.
    TempDir dir;
    DateTime now = DateTime::FromDateTime(2024, 3, 15, 9, 7, 30);
    ExceptionHandler handler{dir.str(), "Gestao.Exe"};
    QObject component;
    ScriptedDialogs dialogs;

    HandlerFixture() {
        // Reads the member at each call, so a test moves the clock by assigning to now.
        handler.Now = [this] { return now; };
    }
    // Names the fixture's starting day only; a test that moves the clock to another date has to
    // spell out its own path.
    fs::path LogFile() const { return dir / "log_Gestao_20240315.txt"; }

    // make_exception_ptr copies by static type, so E has to be the concrete class. Passed through
    // a base reference the exception would be sliced, and the log would name the base.
    template <class E>
    void Raise(const E& e, const QObject* sender) {
        handler.Handle(sender, std::make_exception_ptr(e));
    }
};

}  // namespace

TEST_F(HandlerFixture, TheOriginNamesTheWindowTheUserWasIn) {
    QWidget window;
    window.setWindowTitle("Cadastro de Produtos");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    Raise(std::runtime_error(kValidation), &component);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{std::string(kValidation) + "\r\n\r\nOrigem: Cadastro de Produtos"});
}

// Only std::runtime_error itself is treated this way; invalid_argument, logic_error, out_of_range
// and DatabaseError are all logged below.
TEST_F(HandlerFixture, PlainValidationIsShownAndNotLogged) {
    Raise(std::runtime_error(kValidation), &component);
    ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{std::string(kValidation) + "\r\n\r\nOrigem: ??"});
    EXPECT_FALSE(fs::exists(LogFile()));
    // Nor with an empty message.
    Raise(std::runtime_error(""), &component);
    EXPECT_FALSE(fs::exists(LogFile()));
}

TEST_F(HandlerFixture, OtherClassesAreLoggedInFourLinesAndShown) {
    Raise(qk::db::DatabaseError("violation of PRIMARY or UNIQUE KEY constraint"), &component);
    // An entry is the time, the class with its message, the origin and a blank line, each ended by
    // CR LF. The clock stands at 09:07:30 and the seconds are dropped.
    EXPECT_EQ(ReadFile(LogFile()),
              "-09:07\r\n"
              "qk::db::DatabaseError : violation of PRIMARY or UNIQUE KEY constraint\r\n"
              "Origem: ??\r\n"
              "\r\n");
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"violation of PRIMARY or UNIQUE KEY constraint\r\n\r\nOrigem: ??"});
}

// The log quotes what the user typed and the database answered: its owner
// alone reads it, also a day's file an earlier version left open to all.
TEST_F(HandlerFixture, TheLogIsReadableByItsOwnerOnly) {
    Raise(qk::db::DatabaseError("primeira"), &component);
    EXPECT_EQ(fs::status(LogFile()).permissions(), qk::kOwnerOnly);
    // Opens the existing file to other readers, so the second entry has to tighten it again, and
    // without losing the first one.
    fs::permissions(LogFile(), fs::perms(0644), fs::perm_options::replace);
    Raise(qk::db::DatabaseError("segunda"), &component);
    EXPECT_EQ(fs::status(LogFile()).permissions(), qk::kOwnerOnly);
    EXPECT_NE(ReadFile(LogFile()).find("primeira"), std::string::npos);
}

// The user reads the Portuguese message; the log keeps the engine's text too.
TEST_F(HandlerFixture, ADatabaseFailureLogsTheEnginesTextBesideTheMessage) {
    // The last argument is the engine's text. The log adds it in brackets after the message, while
    // the dialog leaves it out.
    Raise(qk::db::DatabaseError("Campo obrigatório não informado: CIDADE – ID.", 0, 0,
                                "validation error for column \"CIDADE\".\"ID\", value \"*** null ***\""),
          &component);
    EXPECT_EQ(ReadFile(LogFile()),
              "-09:07\r\n"
              "qk::db::DatabaseError : Campo obrigatório não informado: CIDADE – ID. [validation error for column "
              "\"CIDADE\".\"ID\", value \"*** null ***\"]\r\n"
              "Origem: ??\r\n"
              "\r\n");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Campo obrigatório não informado: CIDADE – ID.\r\n\r\nOrigem: ??"});
}

TEST_F(HandlerFixture, EntriesAccumulateForTheDayAndANewDayStartsANewFile) {
    // The file ends in the middle of a line. The handler must close that line first, or the
    // entry's time would be glued to it.
    qk::test::WriteFile(LogFile(), "linha anterior sem fim de linha");
    Raise(std::invalid_argument("'x' não é um número válido"), &component);
    // 09:07:30 becomes 09:07:50, so both entries carry -09:07; the second still gets a heading of
    // its own.
    now = now.AddSeconds(20);  // same minute
    // A null sender leaves the origin line empty but keeps it, so the entry still has four lines.
    Raise(std::logic_error(""), nullptr);  // subclasses are logged even without a message
    EXPECT_EQ(ReadFile(LogFile()),
              "linha anterior sem fim de linha\r\n"
              "-09:07\r\n"
              "std::invalid_argument : 'x' não é um número válido\r\n"
              "Origem: ??\r\n"
              "\r\n"
              "-09:07\r\n"
              "std::logic_error : \r\n"
              "\r\n"
              "\r\n");
    // Without a sender there is no origin text.
    EXPECT_EQ(dialogs.Texts().back(), "\r\n\r\n");

    now = DateTime::FromDateTime(2024, 3, 16, 0, 1, 0);
    Raise(std::out_of_range("fora"), &component);
    EXPECT_EQ(ReadFile(dir / "log_Gestao_20240316.txt"), "-00:01\r\nstd::out_of_range : fora\r\nOrigem: ??\r\n\r\n");
}

TEST_F(HandlerFixture, ExceptionsOutsideTheStandardHierarchyAreLogged) {
    // A thrown int has no message to ask for, so the log has its type name and nothing after the
    // colon.
    handler.Handle(&component, std::make_exception_ptr(42));
    EXPECT_EQ(ReadFile(LogFile()), "-09:07\r\nint : \r\nOrigem: ??\r\n\r\n");
}

TEST_F(HandlerFixture, AnAbortIsNeitherShownNorLogged) {
    try {
        // Abort throws by itself, so the exception is captured in the catch block and not built by
        // Raise.
        qk::app::Abort();
    } catch (...) {
        handler.Handle(&component, std::current_exception());
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(fs::exists(LogFile()));
}

TEST_F(HandlerFixture, AFailedLogWriteRaisesAndTheFailureIsNotShown) {
    // A folder under the log's name makes the write fail; it must still be there afterwards.
    fs::create_directory(LogFile());  // the day's log cannot be read as a file
    EXPECT_THROW(Raise(qk::db::DatabaseError("falha"), &component), std::exception);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(fs::is_directory(LogFile()));
}

TEST(ExceptionHandler, LogFileNameDropsOnlyTheFirstExe) {
    // Only the path is computed, so /p/ need not exist. The first .exe goes, in any letter case
    // and wherever it stands: X.EXE.bak.exe keeps its last one, and meu.exemplo becomes meumplo.
    const DateTime day = DateTime::FromDate(2024, 1, 9);
    const std::pair<std::string, std::string> cases[] = {
        {"Gestao.Exe", "/p/log_Gestao_20240109.txt"},
        {"X.EXE.bak.exe", "/p/log_X.bak.exe_20240109.txt"},
        {"qk52", "/p/log_qk52_20240109.txt"},
        {"meu.exemplo", "/p/log_meumplo_20240109.txt"},
        {"_qk52", "/p/log__qk52_20240109.txt"},
    };
    for (const auto& [exe, path] : cases) EXPECT_EQ(ExceptionHandler("/p/", exe).LogPath(day), path) << exe;
}

TEST(ExceptionHandler, InstalledHandlerTakesTheProgramsExceptionsAndSurvivesItsOwnFailure) {
    TempDir dir;
    ScriptedDialogs dialogs;
    qk::app::InstallExceptionHandler(ExceptionHandler(dir.str(), "qk52"));
    // Guarded returns false when the function threw and the exception went to the installed
    // handler.
    EXPECT_FALSE(qk::ui::Guarded([] { throw qk::db::DatabaseError("sem conexão"); }));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.rfind("sem conexão\r\n\r\n", 0), 0u) << dialogs.shown[0].text;
    // The real clock is in use, so the date in the file name is not known here and only the prefix
    // is compared.
    bool logged = false;
    for (const auto& f : fs::directory_iterator(dir.path()))
        logged = logged || f.path().filename().string().rfind("log_qk52_", 0) == 0;
    EXPECT_TRUE(logged);

    // The log cannot be written: its failure is shown, the program goes on.
    fs::remove_all(dir.path());
    // With the folder gone the log fails before the dialog, so the user sees the log's own
    // failure, which names the file, and not the text of the second exception.
    EXPECT_FALSE(qk::ui::Guarded([] { throw qk::db::DatabaseError("segunda"); }));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text.find("segunda"), std::string::npos);
    EXPECT_NE(dialogs.shown[1].text.find("log_qk52_"), std::string::npos);

    // The installed handler outlives this test and points at a deleted folder, so it is taken out
    // before other tests run.
    qk::ui::SetExceptionHandler({});
}
