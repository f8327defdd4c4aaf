// The series voiding without a window: what the authority grants is written
// once with its answer, what it refuses leaves nothing, and a grant that
// cannot be written keeps the authority's answer in a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MasterDataFixture.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "registry/FiscalServices.h"
#include "registry/SeriesVoiding.h"

namespace qk::registry {
namespace {

// Handed to the recorder as it stands and expected back character for character in the row, in the
// kept file and in the failure message.
constexpr const char* kXml = "<procInutNFe versao=\"4.00\"><inutNFe/><retInutNFe/></procInutNFe>";

// The authority as a test scripts it: grants with or without an answer, or refuses.
struct Authority final : FiscalServices {
    // The default is a grant with its answer, which the tests of a failed write rely on without
    // setting it. GrantedWithoutXml returns true but never calls the recorder.
    enum class Answer { GrantedWithXml, GrantedWithoutXml, Refused } answer = Answer::GrantedWithXml;
    // One entry for each request, with its arguments joined by "|", so the vector shows both what
    // was asked and how many times.
    std::vector<std::string> asked;
    bool VoidNumberRange(const std::string& justification, int year, int model, int series, int first, int last,
                         const VoidingRecorder& record) override {
        asked.push_back(justification + "|" + IntToStr(year) + "|" + IntToStr(model) + "|" + IntToStr(series) + "|" +
                        IntToStr(first) + "|" + IntToStr(last));
        // The recorder runs before the function returns, so the caller already has the XML when it
        // learns that the range was granted.
        if (answer == Answer::GrantedWithXml) record(kXml);
        return answer != Answer::Refused;
    }
    void PrintVoiding(const std::string&) override {}
    void PreviewLayout(int, const std::string&, const std::string&) override {}
};

struct SeriesVoidingTest : test::MasterDataFixture {
    Authority authority;
    // Declared after authority, so it is destroyed first and the port does not outlive the object
    // it points to.
    ScopedPort<FiscalServices> fiscal{FiscalPort, &authority};
    // The order is series row id, model, series, year, first and last number, justification.
    // VoidNumberRange takes the year before the model, so the two lists must not be mixed up.
    const VoidedRange range{7, 55, 3, 2026, 10, 12, "NUMERACAO PULADA POR FALHA"};

    void SetUp() override {
        MasterDataFixture::SetUp();
        // Row 7 is the one the range refers to. Its last number is 9, so 10 to 12 are the next
        // numbers, and 9 is the value a rollback has to leave.
        Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
             "PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
             "VALUES (7, '2024-01-01 10:00', 'S', 1, 1, 55, 3, 9, 'S', 'S', 'S', 'S')");
    }
    // Scalar gives only the first row, so the tests count the rows separately. Joining a NULL
    // would make the whole text NULL; COALESCE turns a missing XML into an empty last part.
    std::string Row() {
        return Scalar("SELECT ID || '/' || ID_SERIE || '/' || ATIVO || '/' || ANO || '/' || MODELO || '/' || SERIE || "
                      "'/' || NUMERO_INI || '/' || NUMERO_FIM || '/' || JUSTIFICATIVA || '/' || "
                      "COALESCE(ARQ_XML, '') FROM SERIE_INUTILIZA");
    }
    // Only the beginning of the name is fixed: model 55, series 3, numbers 10 to 12. What follows
    // is left open, and the tests use the path found here.
    std::vector<std::filesystem::path> KeptFiles() {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("INUTILIZACAO_55_3_10_12_", 0) == 0)
                kept.push_back(entry.path());
        return kept;
    }
    // Makes each later insert into SERIE_INUTILIZA fail inside the database, while other tables
    // can still be written. The exception's text is what the tests look for in the final message.
    void RefuseWrites() {
        Exec("CREATE EXCEPTION E_SEM_GRAVACAO 'gravação recusada'");
        Exec("CREATE TRIGGER T_SEM_GRAVACAO FOR SERIE_INUTILIZA BEFORE INSERT AS BEGIN EXCEPTION E_SEM_GRAVACAO; END");
    }
};

TEST_F(SeriesVoidingTest, AGrantIsWrittenOnceWithTheAnswerTheServicesGave) {
    struct Case {
        Authority::Answer answer;
        std::string xml;
    };
    for (const Case& c :
         {Case{Authority::Answer::GrantedWithXml, kXml}, Case{Authority::Answer::GrantedWithoutXml, ""}}) {
        // Emptied for each pass, so that the count of 1 and the row read by Row belong to the
        // grant just made.
        Exec("DELETE FROM SERIE_INUTILIZA");
        authority.answer = c.answer;
        const std::optional<int> id = SeriesVoiding(*dm).Void(range);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "1");
        // For the grant without an answer the expected text simply ends in "/", as the XML part is
        // empty.
        EXPECT_EQ(Row(), IntToStr(*id) + "/7/S/2026/55/3/10/12/NUMERACAO PULADA POR FALHA/" + c.xml);
    }
    // Two passes, two equal entries: the authority is asked once for each voiding.
    EXPECT_EQ(authority.asked, (std::vector<std::string>(2, "NUMERACAO PULADA POR FALHA|2026|55|3|10|12")));
    // committed: a rollback afterwards keeps the row
    dm->RollbackRetaining();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "1");
}

TEST_F(SeriesVoidingTest, ARefusalWritesNothing) {
    authority.answer = Authority::Answer::Refused;
    // A refusal is reported as an empty optional, whereas a grant that cannot be stored raises an
    // exception, as the next tests show.
    EXPECT_FALSE(SeriesVoiding(*dm).Void(range).has_value());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "0");
    EXPECT_TRUE(KeptFiles().empty());
}

TEST_F(SeriesVoidingTest, AGrantThatCannotBeWrittenKeepsTheAnswerInAFileAndUndoesTheRest) {
    RefuseWrites();
    // a change of the same unit of work, not committed, goes with the failed row
    dm->QRYALTERABD2.SQL.Clear();
    // Runs in the data module's own transaction and stays pending. Had the failure path committed
    // it, the last check would read 12 instead of 9.
    dm->QRYALTERABD2.SQL.Add("UPDATE SERIE SET ULTIMO_NUMERO = 12 WHERE ID = 7");
    dm->QRYALTERABD2.ExecSQL();

    const std::string failure = MasterDataFixture::Failure([&] { SeriesVoiding(*dm).Void(range); });
    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u) << failure;
    EXPECT_EQ(test::ReadFile(kept[0]), kXml);
    // Finding the text at position 0 means the message begins with it. The database's own error
    // comes later, in wording not fixed here, so it is searched for separately.
    EXPECT_EQ(failure.rfind("A Inutilização de Numeração foi HOMOLOGADA, mas NÃO foi possível gravá-la no Banco de "
                            "Dados!\r\n\r\nO XML da Inutilização foi salvo no arquivo:\r\n" +
                                kept[0].string() + "\r\n\r\n",
                            0),
              0u)
        << failure;
    EXPECT_NE(failure.find("gravação recusada"), std::string::npos) << failure;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "0");
    // Scalar reads through another transaction and sees committed data only, so 9 shows that the
    // pending 12 was not committed.
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 7"), "9");
}

TEST_F(SeriesVoidingTest, WhenNeitherTheRowNorTheFileCanBeWrittenTheAnswerIsInTheMessage) {
    RefuseWrites();
    // Joining an empty last part leaves a trailing separator, so BasePath still has the form of a
    // folder. The folder does not exist, so the file cannot be created there, while the open
    // database is unaffected.
    dm->BasePath = (dir / "pasta-que-nao-existe" / "").string();
    const std::string failure = MasterDataFixture::Failure([&] { SeriesVoiding(*dm).Void(range); });
    EXPECT_EQ(failure.rfind("A Inutilização de Numeração foi HOMOLOGADA, mas NÃO foi possível gravá-la no Banco de "
                            "Dados!\r\n\r\nTambém não foi possível salvar o XML da Inutilização (",
                            0),
              0u)
        << failure;
    // The reason the file failed stands in parentheses, then the whole XML follows, so the answer
    // can still be copied from the message.
    EXPECT_NE(failure.find("):\r\n" + std::string(kXml) + "\r\n\r\n"), std::string::npos) << failure;
    EXPECT_NE(failure.find("gravação recusada"), std::string::npos) << failure;
}

}  // namespace
}  // namespace qk::registry
