// The documents suppliers addressed to the company, fetched portion by
// portion from the stand-in's distribution service into MANIFESTACAO, and the
// recipient's events on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FiscalFixture.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "registry/RegistryCommon.h"
#include "platform/text/Strings.h"
#include "support/AuthorityAnswers.h"

using namespace qk;
using test::AuthorityReply;
using test::DistributionAnswer;
using test::Zipped;

namespace {

// The key is 43 digits plus a check digit: a fixed head of 25 (35, 2412, the issuer's 14 digits,
// 55, 001), the nine digits of number, a "1", and number again without its first digit. For
// "000000456" the part after the head is 000000456, 1, 00000456. Pass exactly nine digits, or the
// length and every later position shift.
std::string Key(const std::string& number) {
    const std::string digits = "3524129988877700016655001" + number + "1" + number.substr(1);
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
    return digits + std::to_string(digit);
}
// No test stores a row for kNewKey beforehand; a test that needs a document already received calls
// StoreDocument with kStoredKey.
const std::string kNewKey = Key("000000456");
const std::string kStoredKey = Key("000000457");

// Fifteen digits is also the width AskedFrom cuts out of a request, so Nsu(50), "000000000000050",
// can be compared directly with what was sent.
std::string Nsu(int n) { return pcnAuxiliar::PadZeros(n, 15); }

// The name goes into the XML as it is, so the caller must escape it: "A &amp; B" here is read back
// from the table as "A & B". A tpNF of 0 ends up as "E" in the ES column.
std::string Summary(const std::string& key, const std::string& name, const std::string& vNF, int tpNF) {
    return "<resNFe xmlns=\"" + test::kNFeNamespace + "\" versao=\"1.01\"><chNFe>" + key +
           "</chNFe><CNPJ>99888777000166</CNPJ><xNome>" + name + "</xNome><IE>123456789012</IE>"
           "<dhEmi>2024-12-10T09:00:00-03:00</dhEmi><tpNF>" + std::to_string(tpNF) + "</tpNF><vNF>" + vNF +
           "</vNF><digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><dhRecbto>2024-12-10T09:01:00-03:00</dhRecbto>"
           "<nProt>135240000000456</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

// An event about a document, not a document: it moves the queue position on but must add no row
// and not raise the count shown to the user.
std::string EventSummary(const std::string& key) {
    return "<resEvento xmlns=\"" + test::kNFeNamespace + "\" versao=\"1.01\"><cOrgao>35</cOrgao>"
           "<CNPJ>99888777000166</CNPJ><chNFe>" + key + "</chNFe><dhEvento>2024-12-11T10:00:00-03:00</dhEvento>"
           "<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Carta de Correcao</xEvento>"
           "<dhRecbto>2024-12-11T10:00:05-03:00</dhRecbto><nProt>135240000000999</nProt></resEvento>";
}

// The issuer's name and the total, OUTRO NOME and 1.00, differ from the ones StoreDocument writes,
// so a download that overwrote the stored row would show in the test.
std::string FullNFe(const std::string& key) {
    return "<nfeProc xmlns=\"" + test::kNFeNamespace + "\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + key +
           "\" versao=\"4.00\"><ide><tpNF>1</tpNF><dhEmi>2024-12-09T08:30:00-03:00</dhEmi></ide><emit>"
           "<CNPJ>99888777000166</CNPJ><xNome>OUTRO NOME</xNome><IE>1</IE></emit><total><ICMSTot><vNF>1.00</vNF>"
           "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + key +
           "</chNFe><dhRecbto>2024-12-09T08:31:00-03:00</dhRecbto><nProt>135240000000457</nProt>"
           "<digVal>AbCdEf==</digVal><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

// ultNSU is the position this answer reaches and maxNSU the end of the queue; the program goes on
// asking while the first is behind the second. The docs may be empty even with 138.
AuthorityReply Portion(int cStat, std::vector<test::DistributedDoc> docs, int ultNSU, int maxNSU) {
    return AuthorityReply::Answer(DistributionAnswer(
        cStat, cStat == 138 ? "Documento localizado" : "Nenhum documento localizado", docs, Nsu(ultNSU), Nsu(maxNSU)));
}

// Adds to the exchange fixture the means to see both ends of a download: the positions asked from,
// read out of the logged requests, and the rows left in the database.
struct AddressedDocuments : test::FiscalService {
    void SetUp() override {
        FiscalService::SetUp();
        // This adds a key to the ConfigWS file the base SetUp has already written, so it has to
        // come after it.
        Settings("ConfigWS", [](IniFile& ini, const std::string& s) { ini.WriteInteger(s, "rgTipoAmb", 1); });
    }

    // The last NSU each request to the distribution service asked from ("" for a key request).
    std::vector<std::string> AskedFrom() {
        // The authority's log covers the whole test, so the list grows with each call; later steps
        // look at back() or at the difference from an earlier size.
        std::vector<std::string> out;
        for (const test::AuthorityRequest& r : authority->Requests()) {
            if (r.service != "NFeDistribuicaoDFe") continue;
            // Each logged distribution request is also checked for problems here, so calling
            // AskedFrom is an assertion as well as a query.
            EXPECT_EQ(r.Problems(), "");
            const size_t at = r.message.find("<ultNSU>");
            // The 8 skips the tag "<ultNSU>" itself and the 15 is the padded length Nsu produces.
            out.push_back(at == std::string::npos ? "" : r.message.substr(at + 8, 15));
        }
        return out;
    }
    std::string Column(const std::string& sql) {
        registry::Reopen(dm->QRYVALIDA, {sql});
        const std::string value = dm->QRYVALIDA.IsEmpty() ? "<none>" : dm->QRYVALIDA.Fields(0).AsString();
        dm->QRYVALIDA.Close();
        return value;
    }
    // Plants a row as an earlier download would have left it. Its NSU also serves as the starting
    // position while the company has no row in MANIFESTACAO_NSU.
    void StoreDocument(const std::string& key, const std::string& nsu) {
        Exec("INSERT INTO MANIFESTACAO (ID, DATA_CADASTRO, ATIVO, NSU, NFE_CHAVE, ANOMES, EMITENTE_XNOME, "
             "VALOR_TOTAL) VALUES (GEN_ID(GEN_MANIFESTACAO, 1), '2024-12-01 08:00', 'S', '" + nsu + "', '" + key +
             "', 2412, 'NOME RECEBIDO ANTES', 10)");
    }
};

}  // namespace

// Three kinds of content in one portion: a summary of an unknown key is inserted, a full document
// completes the row already there, and an event is passed over. Position and end are both 122, so
// one request is enough.
TEST_F(AddressedDocuments, APortionStoresSummariesAndFullDocumentsButNotEvents) {
    StoreDocument(kStoredKey, Nsu(50));
    authority->Script("NFeDistribuicaoDFe",
                      Portion(138,
                              {Zipped(Nsu(120), "resNFe_v1.01.xsd", Summary(kNewKey, "FORNECEDOR A &amp; B", "1234.50", 0)),
                               Zipped(Nsu(121), "resEvento_v1.01.xsd", EventSummary(kStoredKey)),
                               Zipped(Nsu(122), "procNFe_v4.00.xsd", FullNFe(kStoredKey))},
                              122, 122));
    dfe->DownloadAddressedDocuments("");
    // a company whose queue has no position yet starts after what it has stored
    EXPECT_EQ(AskedFrom(), std::vector<std::string>{Nsu(50)});
    // Two of the three contents count: the summary and the full document.
    EXPECT_EQ(Memo(), "Documentos encontrados: 2");
    EXPECT_EQ(Label(), "Documento localizado");
    EXPECT_TRUE(Green());

    // In SQL a NULL operand makes the whole concatenation NULL, so only the two columns that may
    // be empty go through COALESCE; the others are thereby proved to be filled. A summary brings
    // no full XML, hence "vazio".
    EXPECT_EQ(Column("SELECT NSU || '|' || ANOMES || '|' || EMITENTE_DOCUMENTO || '|' || EMITENTE_XNOME || '|' || "
                     "EMITENTE_IE || '|' || ES || '|' || CAST(VALOR_TOTAL AS NUMERIC(15, 2)) || '|' || PROTOCOLO || "
                     "'|' || SITUACAO || '|' || COALESCE(DESTINATARIO_DOCUMENTO, '') || '|' || COALESCE(CAST(ARQ_XML AS VARCHAR(10)), 'vazio') FROM "
                     "MANIFESTACAO WHERE NFE_CHAVE = '" + kNewKey + "'"),
              Nsu(120) + "|2412|99888777000166|FORNECEDOR A & B|123456789012|E|1234.50|135240000000456|1||vazio");
    // The clock time of dhEmi is expected as it was written, 09:00:00, with its -03:00 offset left
    // out.
    EXPECT_EQ(Column("SELECT DATA_EMISSAO FROM MANIFESTACAO WHERE NFE_CHAVE = '" + kNewKey + "'"),
              "10/12/2024 09:00:00");
    // what was first received stays; the full document arrives
    EXPECT_EQ(Column("SELECT NSU || '|' || EMITENTE_XNOME || '|' || CAST(VALOR_TOTAL AS NUMERIC(15, 2)) || '|' || "
                     "IIF(ULTIMA_EDICAO IS NULL, 'sem', 'editado') FROM MANIFESTACAO WHERE NFE_CHAVE = '" +
                     kStoredKey + "'"),
              Nsu(50) + "|NOME RECEBIDO ANTES|10.00|editado");
    // The XML is the part a full document adds to a row; name, total and NSU keep their first
    // values, and ULTIMA_EDICAO shows that the row was touched.
    EXPECT_NE(Column("SELECT ARQ_XML FROM MANIFESTACAO WHERE NFE_CHAVE = '" + kStoredKey + "'").find("<nfeProc"),
              std::string::npos);
    // The full document must update the row with its key rather than insert a second one, and the
    // event must leave none.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MANIFESTACAO"), "2");
}

// Each answer's last NSU is where the next request starts, also after a
// portion of events only, and the queue is followed to its end.
TEST_F(AddressedDocuments, TheQueueIsFollowedFromEachAnswersLastNsu) {
    // The answers are served in order, one per request. The first call uses three: from 0 to 100,
    // from 100 to 200, from 200 to 250, where position equals end and it stops. The fourth waits
    // for the second call.
    authority->Script("NFeDistribuicaoDFe",
                      std::vector<AuthorityReply>{
                          Portion(138, {Zipped(Nsu(100), "resEvento_v1.01.xsd", EventSummary(kStoredKey))}, 100, 250),
                          Portion(138, {Zipped(Nsu(200), "resNFe_v1.01.xsd", Summary(kNewKey, "A", "1.00", 1))}, 200,
                                  250),
                          Portion(138, {}, 250, 250),
                          Portion(138, {Zipped(Nsu(260), "resEvento_v1.01.xsd", EventSummary(kNewKey))}, 260, 260),
                      });
    dfe->DownloadAddressedDocuments("");
    EXPECT_EQ(AskedFrom(), (std::vector<std::string>{Nsu(0), Nsu(100), Nsu(200)}));
    EXPECT_EQ(Memo(), "Documentos encontrados: 1");
    // The queue was at its end, but the last answer was a 138, which sets no waiting time, so this
    // call may ask at once, from the saved 250.
    dfe->DownloadAddressedDocuments("");
    EXPECT_EQ(AskedFrom().back(), Nsu(250));
    EXPECT_EQ(Memo(), "Documentos encontrados: 0");
    EXPECT_EQ(Column("SELECT ULTIMO_NSU || '|' || MAXIMO_NSU FROM MANIFESTACAO_NSU"), Nsu(260) + "|" + Nsu(260));

    // a queue that never ends is asked a bounded number of times per call
    int served = 300;
    // Every answer moves one step, 301, 302 and so on, towards an end of 999999 that is never
    // reached, so only the limit on rounds can stop the loop.
    authority->Script("NFeDistribuicaoDFe", [&](const test::AuthorityRequest&) {
        ++served;
        return Portion(138, {}, served, 999999);
    });
    // Requests of the earlier calls are still in the log; only the growth from here on is
    // compared.
    const size_t before = AskedFrom().size();
    dfe->DownloadAddressedDocuments("");
    EXPECT_EQ(AskedFrom().size() - before, size_t(invoicing::TDM_DFE::kDistributionRounds));
    // an answer that does not move the queue forward is not asked again
    authority->Script("NFeDistribuicaoDFe", Portion(138, {}, served, 999999));
    // served no longer changes, so the answer repeats the position the queue already has. Each of
    // the two calls stops after one request, which gives the 2 added to the limit below.
    dfe->DownloadAddressedDocuments("");
    dfe->DownloadAddressedDocuments("");
    EXPECT_EQ(AskedFrom().size() - before, size_t(invoicing::TDM_DFE::kDistributionRounds) + 2);
}

// The service blocks a company that asks an empty queue again within the hour.
TEST_F(AddressedDocuments, AnEmptyQueueIsNotAskedAgainForAnHour) {
    // A 137 both saves position 80 and starts the waiting time kept in CONSULTAR_APOS of
    // MANIFESTACAO_NSU.
    authority->Script("NFeDistribuicaoDFe", Portion(137, {}, 80, 80));
    dfe->DownloadAddressedDocuments("");
    EXPECT_EQ(Label(), "Nenhum documento localizado");
    EXPECT_EQ(Memo(), "Documentos encontrados: 0");
    EXPECT_FALSE(Green());
    // Answered from the saved waiting time: the request count stays at 1, and the label and memo
    // tell the user when to try again.
    dfe->DownloadAddressedDocuments("");
    EXPECT_EQ(AskedFrom().size(), 1u);
    EXPECT_EQ(Label(), "Nenhum documento novo na última consulta");
    EXPECT_TRUE(StartsWith(Memo(), "Nova consulta permitida a partir de ")) << Memo();

    // one document by its key is not the queue
    authority->Script("NFeDistribuicaoDFe",
                      Portion(138, {Zipped(Nsu(70), "procNFe_v4.00.xsd", FullNFe(kStoredKey))}, 80, 80));
    // A request by key goes out in spite of the waiting time, and AskedFrom lists it as "". It
    // must not alter the queue position either: the document's NSU is 70, yet the last step still
    // starts from 80.
    dfe->DownloadAddressedDocuments(kStoredKey);
    ASSERT_EQ(AskedFrom().size(), 2u);
    EXPECT_NE(authority->Requests().back().message.find("<consChNFe><chNFe>" + kStoredKey), std::string::npos);
    EXPECT_EQ(Memo(), "Documentos encontrados: 1");

    // another company has its own queue
    Exec("UPDATE PESSOA SET DOCUMENTO = '19131243000197' WHERE ID = 1");
    ReopenCompanyUser();
    // The certificate settings are kept in a file named after the company's document, so the new
    // document needs its own before anything can be sent.
    Settings("ConfigCD_19131243000197", [&](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edtArquivoPFX", authority->ClientPfx().string());
        Funcoes::WriteScrambledIni(ini, s, "edtSenha", authority->ClientPassword());
    });
    authority->Script("NFeDistribuicaoDFe", Portion(137, {}, 90, 90));
    dfe->DownloadAddressedDocuments("");
    // The request goes out although the first company is still waiting, so the waiting time is
    // held per company.
    EXPECT_EQ(AskedFrom().size(), 3u);

    // the hour gone, the first company's queue is asked from where it stood
    Exec("UPDATE PESSOA SET DOCUMENTO = '11222333000181' WHERE ID = 1");
    ReopenCompanyUser();
    // There is no WHERE, so the wait of both companies is over; the 80 asked from below, not the
    // other company's 90, shows that positions are separate too.
    Exec("UPDATE MANIFESTACAO_NSU SET CONSULTAR_APOS = '2024-01-01 00:00:00'");
    dfe->DownloadAddressedDocuments("");
    ASSERT_EQ(AskedFrom().size(), 4u);
    EXPECT_EQ(AskedFrom().back(), Nsu(80));
}

// The answer carries position 0. Had it been saved, a MANIFESTACAO_NSU row would exist; instead
// the authority's reason comes out as the error text and both tables stay empty.
TEST_F(AddressedDocuments, ARefusalRaisesAndLeavesTheQueueWhereItWas) {
    authority->Script("NFeDistribuicaoDFe", AuthorityReply::Answer(DistributionAnswer(
                                                656, "Rejeicao: Consumo Indevido", {}, Nsu(0), Nsu(0))));
    EXPECT_EQ(Failure([&] { dfe->DownloadAddressedDocuments(""); }), "Rejeicao: Consumo Indevido");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MANIFESTACAO_NSU"), "0");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MANIFESTACAO"), "0");
}

namespace {

// Events are stored against a MANIFESTACAO row, so each test starts with one for kStoredKey and
// can use kNewKey as the key without a row.
struct RecipientEvents : AddressedDocuments {
    void SetUp() override {
        AddressedDocuments::SetUp();
        StoreDocument(kStoredKey, Nsu(10));
    }
    // Two statuses travel in one answer: 128 for the batch, and cStat for the event inside it. A
    // refused event therefore still arrives in an accepted batch, and the program has to look at
    // the inner one.
    void Answer(const std::string& key, const std::string& code, int cStat, const std::string& xMotivo) {
        authority->Script("NFeRecepcaoEvento4",
                          AuthorityReply::Answer(test::BatchAnswer(
                              test::RetEvento(key, code, cStat, xMotivo, "891240000000001", 91), 128, 91)));
    }
    size_t EventRequests() {
        size_t n = 0;
        for (const test::AuthorityRequest& r : authority->Requests()) {
            EXPECT_EQ(r.Problems(), "");
            // The comparison adds 1 or 0, so requests to other services are checked for problems
            // but not counted.
            n += r.service == "NFeRecepcaoEvento4";
        }
        return n;
    }
};

}  // namespace

TEST_F(RecipientEvents, ARegisteredEventIsStoredForItsDocument) {
    Answer(kStoredKey, "210210", 135, "Evento registrado e vinculado a NF-e");
    dfe->SendRecipientEvent(kStoredKey, "210210", 1);
    ASSERT_EQ(EventRequests(), 1u);
    const std::string& sent = authority->Requests().back().message;
    // The event is addressed to organ 91 rather than the 35 of the key, is signed for by the
    // company's own CNPJ, and has no reason, since none was given.
    EXPECT_NE(sent.find("<cOrgao>91</cOrgao>"), std::string::npos);
    EXPECT_NE(sent.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
    EXPECT_EQ(sent.find("<xJust>"), std::string::npos);
    // The code comes back padded with blanks to eight characters, hence "210210  ". The join
    // yields a row only if ID_MANIFESTACAO points to the document's row.
    EXPECT_EQ(Column("SELECT E.CODIGO_TIPO_EVENTO || '|' || E.RETORNO_CSTAT || '|' || E.RETORNO_XMOTIVO || '|' || "
                     "E.RETORNO_NPROT || '|' || E.RETORNO_DHREGEVENTO FROM MANIFESTACAO_EVENTO E JOIN MANIFESTACAO M "
                     "ON M.ID = E.ID_MANIFESTACAO"),
              "210210  |135|Evento registrado e vinculado a NF-e|891240000000001|15/12/2026 10:30:00");
    EXPECT_EQ(Label(), "Evento registrado e vinculado a NF-e");
    EXPECT_TRUE(Green());
    EXPECT_TRUE(StartsWith(Memo(), "\nid=ID891240000000001\ntpAmb=2\n")) << Memo();
    EXPECT_NE(Memo().find("\nnProt=891240000000001\n"), std::string::npos);

    // refused inside a processed batch: shown, not stored
    Answer(kStoredKey, "210200", 573, "Rejeicao: Duplicidade de evento");
    dfe->SendRecipientEvent(kStoredKey, "210200", 1);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MANIFESTACAO_EVENTO"), "1");
    EXPECT_NE(Memo().find("cStat=573"), std::string::npos);

    // a key this program never received is sent but not stored
    Answer(kNewKey, "210210", 135, "Evento registrado e vinculado a NF-e");
    // The authority registers the event, so the third request is real, but with no row to attach
    // it to nothing is stored and the memo stays empty.
    dfe->SendRecipientEvent(kNewKey, "210210", 1);
    EXPECT_EQ(EventRequests(), 3u);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MANIFESTACAO_EVENTO"), "1");
    EXPECT_EQ(Memo(), "");
}

// The authority wants 15 to 255 letters of reason for an operation not performed.
TEST_F(RecipientEvents, AnOperationNotPerformedCarriesItsReason) {
    Answer(kStoredKey, "210240", 135, "Evento registrado e vinculado a NF-e");
    const char* const kShort = "Justificativa deve ter no mínimo 15 (QUINZE) caracteres!";
    const char* const kLong = "Justificativa NÃO pode ter mais de 255 caracteres!";
    struct Case {
        std::string reason;
        const char* refused;
    };
    // The limits are tested from both sides, after trimming and in letters. "MERCADORIA NÃO" has
    // 14 letters but 15 bytes in UTF-8, so a count of bytes would wrongly let it through.
    const Case cases[] = {
        {"", kShort},
        {"  MERCADORIA NÃO  ", kShort},  // 14 letters padded
        {"MERCADORIA NÃO V", ""},
        {std::string(255, 'X'), ""},
        {std::string(256, 'X'), kLong},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        // Failure gives "" when nothing was thrown, so the same comparison covers accepted and
        // refused reasons.
        EXPECT_EQ(Failure([&] { dfe->SendRecipientEvent(kStoredKey, "210240", 1, c.reason); }), c.refused)
            << c.reason;
        if (!*c.refused) ++sent;
        // A refused reason must not reach the authority: the count rises for the two accepted
        // cases only.
        EXPECT_EQ(EventRequests(), sent) << c.reason;
    }
    // Request 0 belongs to the first accepted case; its reason is sent without accents, NÃO as
    // NAO.
    EXPECT_NE(authority->Requests().at(0).message.find("<xJust>MERCADORIA NAO V</xJust>"), std::string::npos)
        << authority->Requests().at(0).message;
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MANIFESTACAO_EVENTO WHERE CODIGO_TIPO_EVENTO = '210240'"), "2");

    // An unknown event code is refused before sending, so the count is still 2.
    EXPECT_EQ(Failure([&] { dfe->SendRecipientEvent(kStoredKey, "210230", 1); }), "Tipo de evento inválido!");
    EXPECT_EQ(EventRequests(), sent);
}
