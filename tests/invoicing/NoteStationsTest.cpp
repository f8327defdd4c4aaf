/*
 * Runs two stations, each with its own folder, connection and engine, against one Firebird
 * database to check that they number notes and rebuild balances without harming each other. Both
 * take their numbers from the same series row, and the lock on that row decides who goes first. A
 * test usually holds a row in one station's open transaction, lets the other act, then commits or
 * rolls back. The outcome is read by a separate client, which sees committed data only.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "NoteFixture.h"
#include "registry/StockBalance.h"
#include "platform/zip/Zip.h"
#include "support/FirebirdServer.h"
#include "support/PreviewTaker.h"
#include "support/TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kLockWait = 3;  // seconds, each station's setting

// Two program folders whose data modules reach one database through a
// Firebird server, each with its own engine on series 1 (last number 41).
struct Stations : qk::test::NoteFixture {
    // Declared before the second station's objects so that it is destroyed after them, and their
    // connections do not outlive the server.
    qk::test::FirebirdServer server{"masterkey"};
    qk::test::TempDir otherDir;
    std::unique_ptr<qk::app::TDM> other;
    std::unique_ptr<qk::invoicing::TDM_DFE> otherDfe;
    std::unique_ptr<qk::invoicing::NotaEngine> second;

    // The same text goes into both folders. The path is that of the first station's database, so
    // the second has no copy of its own.
    std::string Settings() const {
        return "[CONEXAO]\r\nHOST=" + server.Host() + "\r\nBASE=" + (dir / "BANCODEDADOS.FDB").string() +
               "\r\nESPERA_BLOQUEIO=" + std::to_string(kLockWait) + "\r\n";
    }

    void SetUp() override {
        // The database and the connection settings must be in the folder before the base SetUp,
        // which opens the first station from them. The two assertions after it prove that the
        // settings were read; otherwise the test would run on a local file with no second station
        // involved.
        qk::UnzipAll(qk::test::ProgramDir() / "BD_VAZIO.ZIP", dir.path(), qk::kNoUnpackLimits);
        fs::rename(dir / "BD_VAZIO.FDB", dir / "BANCODEDADOS.FDB");
        qk::test::WriteFile(dir / "CONEXAO.ini", Settings());
        NoteFixture::SetUp();
        ASSERT_NE(dm->CONEXAO.HostName, "");
        ASSERT_EQ(dm->LockTimeoutSeconds, kLockWait);
        qk::test::WriteFile(otherDir / "Instalacao.ini", "[INSTALACAO]\r\nSENHA_BD_PADRAO=masterkey\r\n");
        qk::test::WriteFile(otherDir / "CONEXAO.ini", Settings());
        other = std::make_unique<qk::app::TDM>((otherDir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(other->CONEXAO.Connected());
        otherDfe = std::make_unique<qk::invoicing::TDM_DFE>(otherDir.str());
        second = std::make_unique<qk::invoicing::NotaEngine>(*other, *otherDfe, 1);
    }

    // The engine refers to both modules, so it goes first, and the second station is disconnected
    // before the base fixture takes down the first.
    void TearDown() override {
        second.reset();
        otherDfe.reset();
        other.reset();
        NoteFixture::TearDown();
    }

    // The first station holds the series row as its save does, uncommitted.
    void HoldSeries() {
        dm->QRYALTERABD2.SQL.Clear();
        dm->QRYALTERABD2.SQL.Add("SELECT * FROM SERIE WHERE ID = 1 WITH LOCK");
        dm->QRYALTERABD2.Open();
        // Closing the query does not release the row: Firebird keeps the lock until the
        // transaction ends, here by the commit of SaveNote or by RollbackRetaining.
        dm->QRYALTERABD2.Close();
    }

    // What a third client reads with isql-fb.
    std::string Isql(const std::string& select) {
        const fs::path script = dir / "consulta.sql";
        qk::test::WriteFile(script, "SET HEADING OFF;\n" + select + ";\n");
        // Error output is merged into the result, so a query that fails shows its message in the
        // comparison instead of an empty text.
        const std::string cmd = "isql-fb -q -b -user SYSDBA -password masterkey -i '" + script.string() + "' '" +
                                server.Host() + ":" + (dir / "BANCODEDADOS.FDB").string() + "' 2>&1";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[256];
            while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            ::pclose(p);
        }
        std::string words;  // the values, one blank apart
        // Reduces the client's padded output to its values: two lines holding 42 and 43 become "42
        // 43".
        for (size_t i = 0; i < out.size();) {
            while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i]))) ++i;
            size_t j = i;
            while (j < out.size() && !std::isspace(static_cast<unsigned char>(out[j]))) ++j;
            // The test for an empty word matters at the end, where the trailing blanks leave
            // nothing to add.
            if (j > i) words += (words.empty() ? "" : " ") + out.substr(i, j - i);
            i = j;
        }
        return words;
    }
};

TEST_F(Stations, TheSecondSaveWaitsForTheFirstAndTakesTheNextNumber) {
    NewNoteWith({{1, 1, 10.0}});
    NewNoteWith(*second, {{2, 2, 5.0}});
    HoldSeries();
    // Set by the second station's thread and read by this one while it waits, hence atomic.
    std::atomic<bool> saved{false};
    std::string failure;
    std::thread station([&] {
        failure = Failure([&] { second->SaveNote(); });
        saved = true;
    });
    // Returns once the other connection is seen running its statement on the series, or when the
    // save has ended without waiting, which makes the result false.
    const bool waited = qk::test::WaitUntilAnotherRuns(dm->CONEXAO, "FROM SERIE WHERE ID", [&] { return saved.load(); });
    engine->SaveNote();  // the first station's save commits and lets the second go on
    // Joined before any assertion that can leave the test, as destroying a thread that is still
    // running would end the whole program. After it the failure text can be read too.
    station.join();
    EXPECT_TRUE(waited);
    ASSERT_EQ(failure, "");
    // The series stood at 41, so the holder of the lock takes 42 and the one that waited 43.
    EXPECT_EQ(Number(), 42);
    EXPECT_EQ(second->QRYNOTA.FieldByName("NUMERO").AsInteger(), 43);
    EXPECT_EQ(Isql("SELECT NUMERO FROM NOTA ORDER BY NUMERO"), "42 43");
    EXPECT_EQ(Isql("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "43");
}

TEST_F(Stations, NotesSavedAtOnceFromTwoStationsTakeEveryNumberOnce) {
    // Stops at the first failure, so the message kept is that of the note that failed. Five notes
    // from each station use up 42 to 51.
    auto sell = [](qk::invoicing::NotaEngine& e, std::string& failure) {
        for (int i = 0; i < 5 && failure.empty(); ++i)
            failure = Failure([&] {
                NewNoteWith(e, {{1, 1, 10.0 + i}});
                e.SaveNote();
            });
    };
    // One text per thread, so neither needs a lock. They are read only after both joins.
    std::string failA, failB;
    std::thread a([&] { sell(*engine, failA); }), b([&] { sell(*second, failB); });
    a.join();
    b.join();
    EXPECT_EQ(failA, "");
    EXPECT_EQ(failB, "");
    EXPECT_EQ(Isql("SELECT NUMERO FROM NOTA ORDER BY NUMERO"),
              "42 43 44 45 46 47 48 49 50 51");
    EXPECT_EQ(Isql("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "51");
}

TEST_F(Stations, AWaitBeyondTheSettingGivesUpAndWritesNothing) {
    NewNoteWith(*second, {{2, 2, 5.0}, {1, 1, 3.0}});
    HoldSeries();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Failure([&] { second->SaveNote(); }), "Série em uso por outra estação. Tente novamente.");
    // the engine counts the wait in whole seconds
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(kLockWait - 1));
    // the typed note stays, unnumbered
    EXPECT_TRUE(second->QRYNOTA.FieldByName("ID").IsNull());
    EXPECT_EQ(second->QRYNOTA_ITEM.RecordCount(), 2);
    // Lets go of the series row, which the first station has held since HoldSeries.
    dm->RollbackRetaining();
    EXPECT_EQ(Isql("SELECT COUNT(*) FROM NOTA"), "0");
    EXPECT_EQ(Isql("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "41");
    // once the other station lets go, the same note is numbered
    second->SaveNote();
    // Number 42 and not 43: the attempt that gave up used no number, so the series has no gap.
    EXPECT_EQ(second->QRYNOTA.FieldByName("NUMERO").AsInteger(), 42);
    EXPECT_EQ(Isql("SELECT NUMERO FROM NOTA"), "42");
}

// An authorised note whose first item's balance another station holds
// rebuilds the second item's all the same, is printed, and names the held
// item in one warning: the note and its movements are saved.
TEST_F(Stations, AnAuthorisedNoteRebuildsEveryItemIsPrintedAndNamesTheHeldOne) {
    UseSendingAuthority();
    qk::test::PreviewTaker prints;
    AddConsumer();
    ledger->PollsInProcess = 1;
    const int id = SavedNote();
    // The global module is replaced for the length of the test and put back before the checks.
    qk::app::TDM* const was = qk::app::DM;
    qk::app::DM = dm.get();  // the posting is this station's
    const qk::DateTime today = qk::DateTime::Today();
    // Makes the month's balance rows of both items beforehand, so that there is a row for the
    // other station to hold.
    for (int item : {1, 2}) qk::registry::TFormEstoqueSaldo().RecalculateItemBalance(today.Year(), today.Month(), item);
    {
        qk::db::Query hold(other->CONEXAO, other->Trans, "Q");
        // Sets the balance to itself: the value does not change, but the uncommitted update locks
        // the row. The query ends with the block, while the lock lasts until the rollback below.
        hold.SQL.Add("UPDATE ESTOQUE_SALDO SET SALDO = SALDO WHERE ID_ITEM = 1");
        hold.ExecSQL();
    }
    dialogs.shown.clear();
    engine->SendNote(id);
    other->RollbackRetaining();
    qk::app::DM = was;
    EXPECT_EQ(Isql("SELECT NFE_CSTAT FROM NOTA WHERE ID = " + std::to_string(id)), "100");
    EXPECT_EQ(prints.shown.size(), 1u);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{qk::registry::BalancePending("100").what()});
    const std::string month =
        " AND ANO = " + std::to_string(today.Year()) + " AND MES = " + std::to_string(today.Month());
    // The held item keeps its earlier balance of 0 while the other falls to -1. Both movements are
    // stored all the same, so only the balance of item 1 is behind.
    EXPECT_EQ(Isql("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 1" + month), "0");
    EXPECT_EQ(Isql("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 2" + month), "-1");
    EXPECT_EQ(Isql("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S' AND ES = 'S'"), "2");
}

}  // namespace
