// Two stations saving manifests of one series through a Firebird server:
// each save holds the series row, so the numbers come one after the other.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "ManifestFixture.h"
#include "platform/zip/Zip.h"
#include "support/FirebirdServer.h"
#include "support/TempDatabase.h"

namespace qk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Model-58 series 2 starts at 7; the second station has its own data module,
// fiscal module and engine.
struct ManifestStations : test::Manifests {
    test::FirebirdServer server{"masterkey"};
    test::TempDir otherDir;
    std::unique_ptr<app::TDM> other;
    std::unique_ptr<invoicing::TDM_DFE> otherDfe;
    std::unique_ptr<manifest::ManifestoEngine> second;

    std::string Settings() const {
        return "[CONEXAO]\r\nHOST=" + server.Host() + "\r\nBASE=" + (dir / "BANCODEDADOS.FDB").string() +
               "\r\nESPERA_BLOQUEIO=10\r\n";
    }

    void SetUp() override {
        UnzipAll(test::ProgramDir() / "BD_VAZIO.ZIP", dir.path(), kNoUnpackLimits);
        fs::rename(dir / "BD_VAZIO.FDB", dir / "BANCODEDADOS.FDB");
        test::WriteFile(dir / "CONEXAO.ini", Settings());
        Manifests::SetUp();
        ASSERT_NE(dm->CONEXAO.HostName, "");
        test::WriteFile(otherDir / "Instalacao.ini", "[INSTALACAO]\r\nSENHA_BD_PADRAO=masterkey\r\n");
        test::WriteFile(otherDir / "CONEXAO.ini", Settings());
        other = std::make_unique<app::TDM>((otherDir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(other->CONEXAO.Connected());
        otherDfe = std::make_unique<invoicing::TDM_DFE>(otherDir.str());
        second = std::make_unique<manifest::ManifestoEngine>(*other, *otherDfe, otherDfe->QkMDFe1, 2);
    }

    void TearDown() override {
        second.reset();
        otherDfe.reset();
        other.reset();
        Manifests::TearDown();
    }

    // The stored numbers in order, one blank apart.
    std::string Numbers() {
        dm->CommitRetaining();
        db::Query q(dm->CONEXAO, dm->Trans, "Q");
        q.SQL.Add("SELECT NUMERO FROM MANIFESTO ORDER BY NUMERO");
        q.Open();
        std::string out;
        for (q.First(); !q.Eof(); q.Next()) out += (out.empty() ? "" : " ") + q.Fields(0).AsString();
        return out;
    }

    static void Typed(manifest::ManifestoEngine& e, int note) {
        e.NewManifest();
        e.AddNFe(note);
    }
};

TEST_F(ManifestStations, TheSecondSaveWaitsForTheFirstAndTakesTheNextNumber) {
    const int note = SavedNote(2);
    Typed(*engine58, note);
    Typed(*second, note);
    // both propose the same number before saving
    EXPECT_EQ(engine58->QRYMANIFESTO.FieldByName("NUMERO").AsInteger(), 8);
    EXPECT_EQ(second->QRYMANIFESTO.FieldByName("NUMERO").AsInteger(), 8);

    // the first station holds the series row as its save does, uncommitted
    dm->QRYALTERABD2.SQL.Clear();
    dm->QRYALTERABD2.SQL.Add("SELECT * FROM SERIE WHERE ID = 2 WITH LOCK");
    dm->QRYALTERABD2.Open();
    dm->QRYALTERABD2.Close();
    std::atomic<bool> saved{false};
    std::string failure;
    std::thread station([&] {
        failure = Failure([&] { second->SaveManifest(); });
        saved = true;
    });
    const bool waited = qk::test::WaitUntilAnotherRuns(dm->CONEXAO, "FROM SERIE WHERE ID", [&] { return saved.load(); });
    engine58->SaveManifest();
    station.join();
    EXPECT_TRUE(waited);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(engine58->QRYMANIFESTO.FieldByName("NUMERO").AsInteger(), 8);
    EXPECT_EQ(second->QRYMANIFESTO.FieldByName("NUMERO").AsInteger(), 9);
    // each key carries its own number
    EXPECT_EQ(second->QRYMANIFESTO.FieldByName("CHAVE").AsString().substr(25, 9), "000000009");
    EXPECT_EQ(Numbers(), "8 9");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 2"), "9");
}

TEST_F(ManifestStations, ManifestsSavedAtOnceFromTwoStationsTakeEveryNumberOnce) {
    const int note = SavedNote(2);
    // authorised, so that neither station stops to warn: the stations share this process's one
    // dialog port, which a real station never shares with another
    Exec("UPDATE NOTA SET NFE_PROTOCOLO = '143260000000001' WHERE ID = " + std::to_string(note));
    dialogs.shown.clear();
    auto issue = [note](manifest::ManifestoEngine& e, std::string& failure) {
        for (int i = 0; i < 5 && failure.empty(); ++i)
            failure = Failure([&] {
                Typed(e, note);
                e.SaveManifest();
            });
    };
    std::string failA, failB;
    std::thread a([&] { issue(*engine58, failA); }), b([&] { issue(*second, failB); });
    a.join();
    b.join();
    EXPECT_EQ(failA, "");
    EXPECT_EQ(failB, "");
    EXPECT_EQ(Numbers(), "8 9 10 11 12 13 14 15 16 17");
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT CHAVE) FROM MANIFESTO"), "10");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 2"), "17");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qk
