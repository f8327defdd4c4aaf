// The DF-e distribution end to end: the request as the national environment
// checks it, the documents of the answer unpacked, named and saved in the
// download folders, and the documents that cannot be read left out alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SavedFiles.h"
#include "ServiceOverHttps.h"
#include "support/AuthorityAnswers.h"
#include "dfe/nfecomponent/services/DistribuicaoDFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Binary.h"
#include "platform/text/Strings.h"
#include "platform/zip/Inflate.h"

using namespace qk;
using test::AuthorityReply;
using test::DistributionAnswer;
using test::Zipped;
using test::StandInAuthority;

namespace fs = std::filesystem;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";
// Takes the first 43 digits of a key. ComputeKeyCheckDigit hands the check digit back through its
// first argument, and it is appended as the 44th.
std::string WithCheckDigit(const std::string& digits) {
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
    return digits + std::to_string(digit);
}

const std::string kSummaryKey = WithCheckDigit("3524069988877700016655001000000456100000456");
const std::string kProcessedKey = WithCheckDigit("3524069988877700016655001000000457100000457");
// Differs from the CNPJ that asks, set in the fixture, so a folder with this name shows that
// saving goes by the document's issuer.
const std::string kIssuer = "99888777000166";

// Key and name go into the XML as they stand. The default name therefore brings its ampersand
// already escaped, and a test can pass a key that is no key at all.
std::string Summary(const std::string& key, const std::string& name = "FORNECEDOR A &amp; B LTDA") {
    return "<resNFe xmlns=\"" + kNs + "\" versao=\"1.01\"><chNFe>" + key + "</chNFe><CNPJ>" + kIssuer +
           "</CNPJ><xNome>" + name + "</xNome><IE>123456789012</IE><dhEmi>2024-06-10T09:00:00-03:00</dhEmi>"
           "<tpNF>1</tpNF><vNF>1234.56</vNF><digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal>"
           "<dhRecbto>2024-06-10T09:01:00-03:00</dhRecbto><nProt>135240000000456</nProt><cSitNFe>1</cSitNFe>"
           "</resNFe>";
}

std::string EventSummary() {
    return "<resEvento xmlns=\"" + kNs + "\" versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>" + kIssuer +
           "</CNPJ><chNFe>" + kSummaryKey + "</chNFe><dhEvento>2024-06-11T10:00:00-03:00</dhEvento>"
           "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
           "<dhRecbto>2024-06-11T10:00:05-03:00</dhRecbto><nProt>135240000000999</nProt></resEvento>";
}

// The status becomes the protocol's cStat and decides the situation read back: 100 gives cSitNFe1
// and 101 gives cSitNFe3. The issue date lies in May, the month before the answer's, which the
// test of monthly folders relies on.
std::string ProcessedNFe(int protocolStatus) {
    return "<nfeProc xmlns=\"" + kNs + "\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + kProcessedKey +
           "\" versao=\"4.00\"><ide><tpNF>1</tpNF><dhEmi>2024-05-20T08:30:00-03:00</dhEmi></ide><emit><CNPJ>" +
           kIssuer + "</CNPJ><xNome>FORNECEDOR A &amp; B LTDA</xNome><IE>123456789012</IE></emit><total><ICMSTot>"
           "<vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
           "<chNFe>" + kProcessedKey + "</chNFe><dhRecbto>2024-05-20T08:31:00-03:00</dhRecbto>"
           "<nProt>135240000000457</nProt><digVal>AbCdEf==</digVal><cStat>" + std::to_string(protocolStatus) +
           "</cStat></infProt></protNFe></nfeProc>";
}

// Both halves have an infEvento with an Id. The sent one joins ID, type 110110, the key and
// sequence 01, and must come back as procEvento.Id; the answer's half fills RetInfEvento.
std::string ProcessedEvent() {
    return "<procEventoNFe xmlns=\"" + kNs + "\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110" +
           kProcessedKey + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + kIssuer + "</CNPJ><chNFe>" +
           kProcessedKey + "</chNFe><dhEvento>2024-05-21T14:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de "
           "Correcao</descEvento><xCorrecao>Peso bruto 10 &gt; 9</xCorrecao></detEvento></infEvento></evento>"
           "<retEvento versao=\"1.00\"><infEvento Id=\"ID135240000000458\"><tpAmb>2</tpAmb><verAplic>AN_1.0"
           "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e"
           "</xMotivo><chNFe>" + kProcessedKey + "</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2024-05-21T14:00:09-03:00</dhRegEvento><nProt>135240000000458</nProt></infEvento>"
           "</retEvento></procEventoNFe>";
}

// Everything below `folder`, as relative paths, sorted.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> out;
    // Iterating over a folder that does not exist would throw. The empty list lets tests of saving
    // nothing hold whether or not the folder was made.
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).generic_string());
    // A directory iterator gives no fixed order, so comparing with a written list needs the sort.
    std::sort(out.begin(), out.end());
    return out;
}

class Distribution : public test::ServiceOverHttps {
protected:
    // The switches together give the paths the tests expect: the issuer's CNPJ first, then Down
    // for notes, or Evento with a folder for the kind of event. A test that needs other settings
    // changes them before the query.
    Distribution() {
        Endpoints({{"[NFe_AN_H]", "NFeDistribuicaoDFe_1.01"}}, "NFeDistribuicaoDFe");
        TArquivosConfNFe& arquivos = nfe.Configuracoes().Arquivos();
        arquivos.DownloadDFe.PathDownload = download().string();
        arquivos.SepararPorCNPJ = true;
        arquivos.AdicionarLiteral = true;
        arquivos.Salvar = true;
        arquivos.SalvarEvento = true;
        service.cUFAutor = 35;
        service.CNPJCPF = "11222333000181";
        // The handler holds this fixture's address, so the component must not log through it once
        // the fixture is gone.
        nfe.OnGerarLog = [this](const std::string& line, bool&) { log.push_back(line); };
    }
    fs::path download() const { return dir.path() / "download"; }

    TDistribuicaoDFe service{nfe};
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Distribution, EveryKindOfDocumentIsNamedAndSavedInItsFolder) {
    const std::string answer = DistributionAnswer(
        138, "Documento localizado",
        {Zipped("000000000000120", "resNFe_v1.01.xsd", Summary(kSummaryKey)),
         Zipped("000000000000121", "resEvento_v1.01.xsd", EventSummary()),
         Zipped("000000000000122", "procNFe_v4.00.xsd", ProcessedNFe(101)),
         Zipped("000000000000123", "procEventoNFe_v1.00.xsd", ProcessedEvent())});
    // The hand-written summaries are themselves held against the schema, so that the test does not
    // rest on a form the authority would not send.
    StandInAuthority::CheckAgainstSchema(Summary(kSummaryKey));
    StandInAuthority::CheckAgainstSchema(EventSummary());
    authority->Script("NFeDistribuicaoDFe", AuthorityReply::Answer(answer));
    // The blanks are trimmed and the number is filled up to 15 digits before it is sent.
    service.ultNSU = " 100 ";
    ASSERT_TRUE(service.Execute());

    const test::AuthorityRequest request = OnlyRequest();
    EXPECT_EQ(request.Problems(), "");
    EXPECT_NE(request.message.find("<distNSU><ultNSU>000000000000100</ultNSU></distNSU>"), std::string::npos)
        << request.message;
    EXPECT_NE(request.message.find("<cUFAutor>35</cUFAutor>"), std::string::npos);
    EXPECT_EQ(request.http.body.find(":Header"), std::string::npos);
    EXPECT_EQ(service.ServiceVersion, "1.01");

    const std::string cce = "110110" + kProcessedKey + "01";
    // The names follow the order of the documents. An event summary's name joins the type, the key
    // and the sequence in two digits: 110111, the 44 digits, then 01.
    const std::vector<std::string> names{kSummaryKey + "-resNFe.xml", "110111" + kSummaryKey + "01-resEventoNFe.xml",
                                         kProcessedKey + "-nfe.xml", cce + "-procEventoNFe.xml"};
    EXPECT_EQ(service.FileNames(), names);
    // The order is by byte value, which puts CCe before Cancelamento, because a capital C sorts
    // ahead of a small a.
    EXPECT_EQ(Tree(download()),
              (std::vector<std::string>{
                  kIssuer + "/Down/" + names[0], kIssuer + "/Down/" + names[2],
                  kIssuer + "/Evento/CCe/" + names[3], kIssuer + "/Evento/Cancelamento/" + names[1]}));
    // The file holds the document's own text behind a declaration, so the ampersand in the name is
    // still escaped here, while the reader's xNome has it plain.
    EXPECT_EQ(ReadWholeFile(download() / kIssuer / "Down" / names[0]),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Summary(kSummaryKey));

    TRetDistDFeInt& reader = service.AnswerReader();
    EXPECT_EQ(reader.cStat, 138);
    EXPECT_EQ(reader.ultNSU, "000000000000123");
    // Higher than ultNSU, 150 against 123, which tells a caller that more documents wait for a
    // further query.
    EXPECT_EQ(reader.maxNSU, "000000000000150");
    EXPECT_EQ(reader.dhResp, DateTime::FromDateTime(2024, 6, 12, 8, 0, 0));
    EXPECT_EQ(service.StatusMessage, "Documento localizado");
    ASSERT_EQ(reader.docZip.Count(), 4);
    const TdocZipCollectionItem& summary = reader.docZip.GetItem(0);
    EXPECT_EQ(summary.NSU, "000000000000120");
    EXPECT_EQ(summary.schema, schresNFe);
    EXPECT_EQ(summary.resDFe.chDFe, kSummaryKey);
    EXPECT_EQ(summary.resDFe.xNome, "FORNECEDOR A & B LTDA");
    EXPECT_EQ(summary.resDFe.vNF, Money::FromRaw(12345600));
    EXPECT_EQ(summary.resDFe.cSitDFe, cSitNFe1);
    EXPECT_EQ(summary.resDFe.tpNF, tpNF1);
    const TdocZipCollectionItem& event = reader.docZip.GetItem(1);
    EXPECT_EQ(event.resEvento.tpEvento, teCancelamento);
    EXPECT_EQ(event.resEvento.chDFe, kSummaryKey);
    EXPECT_EQ(event.resEvento.nProt, "135240000000999");
    const TdocZipCollectionItem& processed = reader.docZip.GetItem(2);
    EXPECT_EQ(processed.resDFe.chDFe, kProcessedKey);
    EXPECT_EQ(processed.resDFe.cSitDFe, cSitNFe3);  // cancelled
    EXPECT_EQ(processed.resDFe.vNF, Money::FromRaw(999000));
    EXPECT_EQ(processed.resDFe.nProt, "135240000000457");
    // The offset of -03:00 is not applied; the time stays as written, 08:30.
    EXPECT_EQ(processed.resDFe.dhEmi, DateTime::FromDateTime(2024, 5, 20, 8, 30, 0));
    const TdocZipCollectionItem& correction = reader.docZip.GetItem(3);
    EXPECT_EQ(correction.procEvento.Id, "ID" + cce);
    EXPECT_EQ(correction.procEvento.tpEvento, teCCe);
    EXPECT_EQ(correction.procEvento.detEvento.xCorrecao, "Peso bruto 10 > 9");
    EXPECT_EQ(correction.procEvento.RetInfEvento.cStat, 135);
    EXPECT_EQ(correction.procEvento.RetInfEvento.nProt, "135240000000458");
    EXPECT_EQ(correction.procEvento.RetInfEvento.chNFe, kProcessedKey);
    EXPECT_EQ(correction.procEvento.RetInfEvento.dhRegEvento, DateTime::FromDateTime(2024, 5, 21, 14, 0, 9));
}

TEST_F(Distribution, EventsAreListedButNotWrittenWhenEventsAreNotSaved) {
    // This switch stops only the writing of events. All three names are still listed, while the
    // note alone reaches the folder.
    nfe.Configuracoes().Arquivos().SalvarEvento = false;
    authority->Script("NFeDistribuicaoDFe",
                      AuthorityReply::Answer(DistributionAnswer(
                          138, "Documento localizado",
                          {Zipped("000000000000121", "resEvento_v1.01.xsd", EventSummary()),
                           Zipped("000000000000122", "procNFe_v4.00.xsd", ProcessedNFe(100)),
                           Zipped("000000000000123", "procEventoNFe_v1.00.xsd", ProcessedEvent())})));
    ASSERT_TRUE(service.Execute());
    EXPECT_EQ(service.FileNames().size(), 3u);
    EXPECT_EQ(Tree(download()), std::vector<std::string>{kIssuer + "/Down/" + kProcessedKey + "-nfe.xml"});
    EXPECT_EQ(service.AnswerReader().docZip.GetItem(1).resDFe.cSitDFe, cSitNFe1);

    // Nothing saved at all when saving is off.
    fs::remove_all(download());
    nfe.Configuracoes().Arquivos().Salvar = false;
    // No new answer is scripted, as the one above serves this exchange too. The folder was removed
    // first because the note of the first run would still be found in it.
    ASSERT_TRUE(service.Execute());
    EXPECT_EQ(service.FileNames().size(), 3u);
    EXPECT_TRUE(Tree(download()).empty());
}

TEST_F(Distribution, NothingFoundIsASuccessWithoutDocuments) {
    authority->Script("NFeDistribuicaoDFe", AuthorityReply::Answer(DistributionAnswer(
                                                137, "Nenhum documento localizado", {}, "000000000000150")));
    // NSU asks for one document and is sent as consNSU, whereas ultNSU asks for what follows a
    // number and is sent as distNSU.
    service.NSU = "150";
    ASSERT_TRUE(service.Execute());
    EXPECT_NE(OnlyRequest().message.find("<consNSU><NSU>000000000000150</NSU></consNSU>"), std::string::npos);
    EXPECT_TRUE(service.FileNames().empty());
    EXPECT_EQ(service.AnswerReader().docZip.Count(), 0);
    EXPECT_EQ(service.AnswerReader().ultNSU, "000000000000150");
    EXPECT_EQ(service.AnswerReader().maxNSU, "000000000000150");
    EXPECT_TRUE(Tree(download()).empty());
    // The whole block is a single log entry, so it has to match exactly, down to the blank before
    // each line break.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Versão Layout: 1.01 \r\nAmbiente: 2 \r\nVersão Aplicativo: 1.5.11 \r\nStatus Código: 137 \r\n"
                        "Status Descrição: Nenhum documento localizado \r\nResposta: 12/06/2024 08:00:00 \r\n"
                        "Último NSU: 000000000000150 \r\nMáximo NSU: 000000000000150 \r\n"),
              log.end());
}

TEST_F(Distribution, StatusDecidesTheResult) {
    struct Case {
        int cStat;
        bool result;
    };
    // 137 and 138 count as success, even 138 without documents. For the other two Execute returns
    // false without raising, and StatusMessage still holds the authority's reason, so a caller has
    // to test the result.
    for (const Case c : {Case{137, true}, Case{138, true}, Case{656, false}, Case{593, false}}) {
        authority->Script("NFeDistribuicaoDFe",
                          AuthorityReply::Answer(DistributionAnswer(c.cStat, "Motivo " + std::to_string(c.cStat), {})));
        EXPECT_EQ(service.Execute(), c.result) << c.cStat;
        EXPECT_EQ(service.StatusMessage, "Motivo " + std::to_string(c.cStat));
    }
}

TEST_F(Distribution, TheComponentsQueryFillsTheFacadesServiceAndRaisesARefusal) {
    authority->Script("NFeDistribuicaoDFe", AuthorityReply::Answer(DistributionAnswer(
                                                137, "Nenhum documento localizado", {}, "000000000000151")));
    // The query fills the component's own service and not the fixture's, so its answer is looked
    // up through WebServices. Where Execute returns false for a refused status, this call raises
    // the authority's reason.
    EXPECT_TRUE(nfe.QueryDFeDistribution(35, "11222333000181", "151", "", ""));
    EXPECT_NE(OnlyRequest().message.find("<distNSU><ultNSU>000000000000151</ultNSU></distNSU>"), std::string::npos)
        << OnlyRequest().message;
    EXPECT_EQ(nfe.WebServices().Distribution().AnswerReader().ultNSU, "000000000000151");

    authority->Script("NFeDistribuicaoDFe",
                      AuthorityReply::Answer(DistributionAnswer(656, "Rejeicao: Consumo Indevido", {})));
    nfe.OnGerarLog = nullptr;
    EXPECT_EQ(test::MessageOf([&] { nfe.QueryDFeDistribution(35, "11222333000181", "151", "", ""); }),
              "Rejeicao: Consumo Indevido");
}

TEST_F(Distribution, AQueryByKeyAsksTheKeyOfItsModel) {
    authority->Script("NFeDistribuicaoDFe",
                      AuthorityReply::Answer(DistributionAnswer(
                          138, "Documento localizado", {Zipped("000000000000122", "procNFe_v4.00.xsd", ProcessedNFe(100))})));
    // The blanks go before the key is sent, and a key makes the request a consChNFe in place of a
    // search by number.
    service.chNFe = " " + kProcessedKey + " ";
    // Dated by the document's own issue, not today.
    nfe.Configuracoes().Arquivos().EmissaoPathNFe = true;
    // The month becomes a folder between the issuer and Down: an issue on 2024-05-20 gives 202405,
    // although the answer is dated June.
    nfe.Configuracoes().Arquivos().setSepararPorMes(true);
    ASSERT_TRUE(service.Execute());
    EXPECT_EQ(OnlyRequest().Problems(), "");
    EXPECT_NE(OnlyRequest().message.find("<consChNFe><chNFe>" + kProcessedKey + "</chNFe></consChNFe>"),
              std::string::npos);
    EXPECT_EQ(service.FileNames(), std::vector<std::string>{kProcessedKey + "-nfe.xml"});
    EXPECT_EQ(Tree(download()), std::vector<std::string>{kIssuer + "/202405/Down/" + kProcessedKey + "-nfe.xml"});
}

// A crafted answer must not write outside the download folder, and one
// document that cannot be read must not cost the others.
TEST_F(Distribution, CraftedOrUnreadableDocumentsAreLeftOutAlone) {
    // Counted from the issuer's Down folder, three steps up leave the download folder and reach
    // the test's own directory. Just the 40 digits may survive as a file name.
    const std::string escaping = "../../../" + kSummaryKey.substr(0, 40) + "/../x";
    // NSU 110 has no digit in its key, 111 climbs, 112 names a schema the reader does not know,
    // 113 is good Base64 of bytes in no compressed form, and 114 is an ordinary note.
    authority->Script("NFeDistribuicaoDFe",
                      AuthorityReply::Answer(DistributionAnswer(
                          138, "Documento localizado",
                          {Zipped("000000000000110", "resNFe_v1.01.xsd", Summary("../../x")),
                           Zipped("000000000000111", "resNFe_v1.01.xsd", Summary(escaping)),
                           Zipped("000000000000112", "resCCe_v1.00.xsd", Summary(kSummaryKey)),
                           {"000000000000113", "resNFe_v1.01.xsd", EncodeBase64("not compressed at all")},
                           Zipped("000000000000114", "procNFe_v4.00.xsd", ProcessedNFe(100))})));
    ASSERT_TRUE(service.Execute());

    // Two names for three documents read: a key without digits gives neither name nor file, yet
    // its document stays in docZip. Positions in the two lists therefore need not match.
    EXPECT_EQ(service.FileNames(),
              (std::vector<std::string>{kSummaryKey.substr(0, 40) + "-resNFe.xml", kProcessedKey + "-nfe.xml"}));
    EXPECT_EQ(Tree(download()), (std::vector<std::string>{kIssuer + "/Down/" + kSummaryKey.substr(0, 40) + "-resNFe.xml",
                                                           kIssuer + "/Down/" + kProcessedKey + "-nfe.xml"}));
    // A file that climbed out of the download folder into its parent would show up here.
    EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"autoridade", "download"}));

    TRetDistDFeInt& reader = service.AnswerReader();
    ASSERT_EQ(reader.docZip.Count(), 3);
    EXPECT_EQ(reader.docZip.GetItem(0).NSU, "000000000000110");
    EXPECT_EQ(reader.docZip.GetItem(2).NSU, "000000000000114");
    ASSERT_EQ(reader.SkippedDocuments.size(), 2u);
    // The schema's name up to the underscore gets sch in front and is looked up as an enumeration
    // value, so resCCe becomes schresCCe.
    EXPECT_EQ(reader.SkippedDocuments[0],
              "Documento NSU 000000000000112 ignorado: \"schresCCe\" não é um valor TSchemaDFe válido.");
    EXPECT_TRUE(StartsWith(reader.SkippedDocuments[1], "Documento NSU 000000000000113 ignorado: "));
    EXPECT_NE(std::find(log.begin(), log.end(), reader.SkippedDocuments[0]), log.end());
}

TEST_F(Distribution, AFailedExchangeEndsWithTheServiceMessage) {
    authority->Script("NFeDistribuicaoDFe", AuthorityReply::ServerError());
    const std::string message = test::MessageOf([&] { service.Execute(); });
    EXPECT_TRUE(StartsWith(message, "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.\r\n"))
        << message;
    // The component has to be idle again even when the exchange raises, not left in the state it
    // had while sending.
    EXPECT_EQ(nfe.Status(), stIdle);
}
