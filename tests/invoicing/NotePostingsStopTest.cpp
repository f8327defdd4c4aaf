// A station killed right after a note's authorisation (or offline issue) is
// committed and before its accounts and stock are, as by a power cut: the
// next start or opening of the notes, at any station, makes them, once.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "NoteFixture.h"
#include "invoicing/DuePostings.h"
#include "support/FirebirdServer.h"
#include "support/TempDatabase.h"

extern char** environ;

namespace {

using namespace qk;

// Two stations on one server: this one, and one that the test starts and
// kills between the note's commits.
struct StoppedPosting : test::NoteFixture {
    test::FirebirdServer server{"masterkey"};
    test::TempDir station;

    void SetUp() override {
        server.PlaceEmptyDatabase(dir.path());
        NoteFixture::SetUp();
        ASSERT_NE(dm->CONEXAO.HostName, "");
        server.WriteStationFolder(station.path(), dir / "BANCODEDADOS.FDB");
        AddConsumer();
        // the consumer receipt's series and its cash payment
        Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
             "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
             "VALUES (2, '2024-01-01 10:00', 'S', 1, 1, 65, 1, 0, 5102, 'N', 'N', 'N', 'N')");
        Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
             "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')");
    }

    // A saved consumer receipt of one item paid in cash.
    int SavedReceipt() {
        invoicing::NotaEngine receipt(*dm, *dfe, 2);
        NewNoteWith(receipt, {{1, 2, 5}});
        receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
        receipt.QRYNOTA.FieldByName("CODIGO_PRESENCA").SetAsString("1");
        Payment(receipt, 1, "01", 10);
        receipt.SaveNote();
        return receipt.NoteId();
    }

    // The other station stores the note's authorisation or offline issue and
    // dies right after its commit: its wait status.
    int KilledStation(int series, int note, const char* mode) {
        std::string exe = (station / "qk52").string(), s = std::to_string(series), n = std::to_string(note), m = mode;
        std::vector<char*> argv{const_cast<char*>(QK_POST_STOP), exe.data(), s.data(), n.data(), m.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        EXPECT_EQ(posix_spawn(&pid, QK_POST_STOP, nullptr, nullptr, argv.data(), environ), 0);
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }

    int Count(const std::string& from) { return std::stoi(Scalar("SELECT COUNT(*) FROM " + from)); }
};

TEST_F(StoppedPosting, TheNextStartOrOpeningMakesTheKilledStationsPostingsOnce) {
    struct Case {
        const char* trace;
        int series;
        const char* mode;
        int accounts, movements;  // what the note makes
    } cases[] = {
        {"an NF-e on instalments", 1, "autorizada", 2, 2},
        {"a consumer receipt at the till", 2, "autorizada", 0, 1},
        {"a consumer receipt issued offline", 2, "contingencia", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        const int note = c.series == 1 ? SavedNote(false) : SavedReceipt();
        if (std::string(c.mode) == "contingencia")
            Exec("UPDATE NOTA SET CODIGO_EMISSAO = '9' WHERE ID = " + std::to_string(note));
        const std::string ofNote = " WHERE ID_NOTA = " + std::to_string(note);
        const int accounts = Count("CONTA"), movements = Count("ESTOQUE_MOVIMENTO");

        const int status = KilledStation(c.series, note, c.mode);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the station was not killed there";
        dm->CommitRetaining();  // this station's reads see the other's commits
        if (std::string(c.mode) == "autorizada") {
            EXPECT_EQ(Scalar("SELECT NFE_PROTOCOLO FROM NOTA WHERE ID = " + std::to_string(note)), "143260000000001");
        }
        EXPECT_EQ(Count("CONTA") - accounts, 0) << "killed before its postings";
        EXPECT_EQ(Count("ESTOQUE_MOVIMENTO") - movements, 0);

        // the start, then the opening of the notes: made once, told once
        dialogs.shown.clear();
        for (int start = 0; start < 2; ++start) invoicing::FinishAndTellDuePostings(*dm, *dfe);
        ASSERT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_NE(dialogs.Texts()[0].find("Modelo " + std::to_string(c.series == 1 ? 55 : 65) + " Série 1 Número "),
                  std::string::npos)
            << dialogs.Texts()[0];
        EXPECT_EQ(Count("CONTA" + ofNote + " AND PR = 'R' AND ATIVO = 'S'"), c.accounts);
        EXPECT_EQ(Count("CONTA") - accounts, c.accounts);
        EXPECT_EQ(Count("ESTOQUE_MOVIMENTO") - movements, c.movements);
        EXPECT_EQ(Count("NOTA_PARCELA" + ofNote + " AND ID_CONTA IS NOT NULL"), c.accounts);
        EXPECT_EQ(Count("NOTA_ITEM" + ofNote + " AND ID_MOVIMENTO IS NOT NULL"), c.movements);
        EXPECT_EQ(Count("NOTA_LANCAMENTO_PENDENTE"), 0);
    }
    // the items' balances were rebuilt with the exits: 2 + 2 + 2 pens, 1 notebook
    const DateTime today = DateTime::Today();
    const std::string month = " AND ANO = " + std::to_string(today.Year()) + " AND MES = " + std::to_string(today.Month());
    EXPECT_EQ(Scalar("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 1" + month), "-6");
    EXPECT_EQ(Scalar("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 2" + month), "-1");
}

// A station that meets another making the same postings waits for it and
// leaves them to it: nothing is made twice, and nothing is told.
TEST_F(StoppedPosting, AStationMeetingAnotherMakingThePostingsLeavesThemToIt) {
    const int note = SavedNote(false);
    const int status = KilledStation(1, note, "autorizada");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the station was not killed there";
    dm->CommitRetaining();
    // another station took the note's mark, as its postings do first, and has not committed them yet
    db::Connection other;
    other.HostName = server.Host();
    other.DatabaseName = (dir / "BANCODEDADOS.FDB").string();
    other.Password = "masterkey";
    other.Open();
    db::Transaction taking(other);
    ASSERT_EQ(db::ExecuteStatement(taking,
                                   db::ParseParams("DELETE FROM NOTA_LANCAMENTO_PENDENTE WHERE ID_NOTA = " +
                                                   std::to_string(note)),
                                   {}, nullptr, nullptr),
              1);
    std::atomic<bool> done{false};
    invoicing::DuePostings result;
    std::string failure;
    std::thread station([&] {
        failure = Failure([&] { result = invoicing::FinishDuePostings(*dm, *dfe); });
        done = true;
    });
    const bool waited = test::WaitUntilAnotherRuns(other, "DELETE FROM NOTA_LANCAMENTO_PENDENTE",
                                                   [&] { return done.load(); });
    taking.Commit();  // the other station's postings are made
    station.join();
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(waited) << "this station did not wait for the other";
    EXPECT_TRUE(result.finished.empty());
    EXPECT_TRUE(result.failed.empty()) << result.failed.front();
    EXPECT_EQ(Count("CONTA"), 0) << "made here as well";
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO"), 0);
}

}  // namespace
