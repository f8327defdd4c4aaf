// The readers of the distribution, registry and CSC answers on their own:
// the compressed forms a document may come in, and texts they cannot read.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dfe/nfecomponent/messages/RetAdmCSCNFCe.h"
#include "dfe/nfecomponent/messages/RetConsCad.h"
#include "dfe/runtime/RetDistDFeInt.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Binary.h"
#include "platform/text/Strings.h"
#include "platform/zip/Inflate.h"
#include "platform/zip/Zip.h"
#include "support/HiddenMarkupCases.h"
#include "support/PackedBombs.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// Feeds hand-built answers to the readers through setArquivo and ReadXml and checks the fields
// they fill, with no service between. A summary or a processed note is packed, turned into Base64,
// put in a docZip element by DocZip and set into a whole answer by Answer; the reader has to undo
// those steps in reverse. Documents that cannot be unpacked go to SkippedDocuments and the others
// to docZip. Each text gets a new reader, so no result carries over between cases.
const std::string kNs = "http://www.portalfiscal.inf.br/nfe";
const std::string kKey = "35240611222333000181550010000001231000001236";
// Written without an XML declaration, because the reader puts one in front of the unpacked text
// and a test compares the two. The CPF and cSitNFe 3 come back as CNPJCPF and cSitNFe3.
const std::string kSummary = "<resNFe xmlns=\"" + kNs + "\" versao=\"1.01\"><chNFe>" + kKey +
                             "</chNFe><CPF>12345678909</CPF><xNome>JOSE DA SILVA</xNome><IE>ISENTO</IE>"
                             "<vNF>10.00</vNF><cSitNFe>3</cSitNFe></resNFe>";

// ZipArchive works on a file, so the bytes go through a temporary folder. Close has to run before
// the file is read, since a zip's directory of entries is written at its end.
std::string ZipArchiveBytes(const std::string& bytes) {
    test::TempDir dir;
    const auto file = dir.path() / "doc.zip";
    ZipArchive archive(file, ZipArchive::Mode::Create);
    archive.AddBytes("doc.xml", bytes);
    archive.Close();
    return ReadWholeFile(file);
}

std::string Answer(const std::string& docs) {
    return "<retDistDFeInt xmlns=\"" + kNs + "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.5.11</verAplic>"
           "<cStat>138</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2024-06-12T08:00:00-03:00</dhResp>"
           "<ultNSU>000000000000009</ultNSU><maxNSU>000000000000009</maxNSU><loteDistDFeInt>" + docs +
           "</loteDistDFeInt></retDistDFeInt>";
}

// The schema is always that of a summary; tests with a processed note swap the name in the
// finished answer. The payload goes in unescaped, which lets a test put markup around the Base64.
std::string DocZip(const std::string& nsu, const std::string& base64) {
    return "<docZip NSU=\"" + nsu + "\" schema=\"resNFe_v1.01.xsd\">" + base64 + "</docZip>";
}

}  // namespace

TEST(DistributionReader, EveryCompressedFormOfADocument) {
    struct Case {
        const char* form;
        std::string bytes;
    };
    const Case cases[] = {
        {"gzip", GzipBytes(kSummary)},
        {"zlib", test::ZlibBytes(kSummary)},
        {"zip", ZipArchiveBytes(kSummary)},
    };
    for (const Case& c : cases) {
        TRetDistDFeInt reader("NFe");
        reader.Leitor.setArquivo(Answer(DocZip("000000000000009", EncodeBase64(c.bytes))));
        ASSERT_TRUE(reader.ReadXml()) << c.form;
        ASSERT_EQ(reader.docZip.Count(), 1) << c.form << ": " << (reader.SkippedDocuments.empty() ? "" : reader.SkippedDocuments[0]);
        const TdocZipCollectionItem& item = reader.docZip.GetItem(0);
        EXPECT_EQ(item.XML, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kSummary) << c.form;
        EXPECT_EQ(item.resDFe.CNPJCPF, "12345678909");
        EXPECT_EQ(item.resDFe.cSitDFe, cSitNFe3);
        // The raw value counts ten-thousandths: 10.00 times 10000 is 100000.
        EXPECT_EQ(item.resDFe.vNF, Money::FromRaw(100000));
    }
}

// A document's text is what an XML parser gives of it: comments and
// instructions drop out, a CDATA section is its text.
TEST(DistributionReader, ADocumentsTextIsWhatAParserGivesOfIt) {
    const std::string base64 = EncodeBase64(GzipBytes(kSummary));
    // The cut may fall inside a group of four characters, because the parser joins the halves
    // again before anything is decoded.
    const std::size_t half = base64.size() / 2;
    // The comment and the instruction both contain a closing docZip tag. A reader that searched
    // for that tag as plain text would stop halfway through the Base64 in the first case and
    // before any of it in the third.
    for (const std::string& text : {base64.substr(0, half) + "<!-- </docZip> -->" + base64.substr(half),
                                    "<![CDATA[" + base64 + "]]>", "<?x </docZip>?>" + base64}) {
        TRetDistDFeInt reader("NFe");
        reader.Leitor.setArquivo(Answer(DocZip("000000000000009", text)));
        ASSERT_TRUE(reader.ReadXml()) << text;
        ASSERT_EQ(reader.docZip.Count(), 1) << text;
        EXPECT_EQ(reader.docZip.GetItem(0).resDFe.CNPJCPF, "12345678909");
    }
}

// Bad and good documents alternate, and the bad ones fail at different steps: the first has signs
// outside the Base64 alphabet, the other is good Base64 around a gzip stream that stops halfway.
// The result stays true all the same.
TEST(DistributionReader, OneBadDocumentIsSkippedAndTheOthersKept) {
    const std::string good = EncodeBase64(GzipBytes(kSummary));
    std::string truncated = GzipBytes(kSummary);
    truncated.resize(truncated.size() / 2);
    TRetDistDFeInt reader("NFe");
    reader.Leitor.setArquivo(Answer(DocZip("000000000000001", "@@@@") + DocZip("000000000000002", good) +
                                    DocZip("000000000000003", EncodeBase64(truncated)) +
                                    DocZip("000000000000004", good)));
    ASSERT_TRUE(reader.ReadXml());
    ASSERT_EQ(reader.docZip.Count(), 2);
    EXPECT_EQ(reader.docZip.GetItem(0).NSU, "000000000000002");
    EXPECT_EQ(reader.docZip.GetItem(1).NSU, "000000000000004");
    ASSERT_EQ(reader.SkippedDocuments.size(), 2u);
    EXPECT_EQ(reader.SkippedDocuments[0], "Documento NSU 000000000000001 ignorado: Texto Base64 inválido");
    EXPECT_EQ(reader.SkippedDocuments[1].rfind("Documento NSU 000000000000003 ignorado: ", 0), 0u);
    // Taken from the answer's own field and not from the last document: it is 9 although the last
    // NSU read is 4.
    EXPECT_EQ(reader.ultNSU, "000000000000009");
}

// A document that unpacks to 512 MiB is listed as skipped once past the
// limit; the documents beside it are read.
TEST(DistributionReader, ADocumentPastTheUnpackLimitIsSkippedAndTheOthersKept) {
    const std::string good = EncodeBase64(GzipBytes(kSummary));
    // 512 shifted left by 20 is 536870912 bytes of zeros. Deflate packs such a run by about a
    // thousand to one, so the document stays small in the answer, and what stops it is its
    // unpacked size.
    const std::string bomb = EncodeBase64(test::GzipOfZeros(512ull << 20));
    ASSERT_LT(bomb.size(), 1u << 20);
    TRetDistDFeInt reader("NFe");
    reader.Leitor.setArquivo(Answer(DocZip("000000000000001", good) + DocZip("000000000000002", bomb) +
                                    DocZip("000000000000003", good)));
    ASSERT_TRUE(reader.ReadXml());
    ASSERT_EQ(reader.docZip.Count(), 2);
    EXPECT_EQ(reader.docZip.GetItem(0).NSU, "000000000000001");
    EXPECT_EQ(reader.docZip.GetItem(1).NSU, "000000000000003");
    EXPECT_EQ(reader.docZip.GetItem(1).resDFe.xNome, "JOSE DA SILVA");
    ASSERT_EQ(reader.SkippedDocuments.size(), 1u);
    EXPECT_EQ(reader.SkippedDocuments[0],
              "Documento NSU 000000000000002 ignorado: O conteúdo compactado passa do limite de 8 MB ao ser "
              "descompactado; a descompactação foi interrompida.");
}

// The texts are well-formed XML with the root of a different service's answer. Each reader reports
// that by returning false, so a caller has to test the result before using the fields.
TEST(DistributionReader, TextsWithoutTheirAnswerReadFalse) {
    TRetDistDFeInt distribution("NFe");
    distribution.Leitor.setArquivo("<retConsStatServ/>");
    EXPECT_FALSE(distribution.ReadXml());
    TRetConsCad registry;
    registry.Leitor.setArquivo("<retConsStatServ/>");
    EXPECT_FALSE(registry.ReadXml());
    TRetAdmCSCNFCe csc;
    csc.Leitor.setArquivo("<retConsStatServ/>");
    EXPECT_FALSE(csc.ReadXml());
}

TEST(RegistryReader, DocumentsGetTheirLeadingZerosBack) {
    TRetConsCad reader;
    // The outer CPF has 8 digits with blanks around them, so it is trimmed and gets three zeros to
    // reach 11. The first registration's CNPJ has 13 digits and gets one to reach 14; the second's
    // CPF of 3 digits gets eight.
    reader.Leitor.setArquivo("<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><UF>SP</UF><CPF> 45678909 </CPF>"
                             "<infCad><IE>1</IE><CNPJ>1222333000106</CNPJ></infCad><infCad><CPF>123</CPF></infCad>"
                             "</infCons></retConsCad>");
    ASSERT_TRUE(reader.ReadXml());
    EXPECT_EQ(reader.versao, "2.00");
    EXPECT_EQ(reader.CPF, "00045678909");
    // Not the first registration's.
    EXPECT_EQ(reader.CNPJ, "");
    EXPECT_EQ(reader.IE, "");
    ASSERT_EQ(reader.InfCad.Count(), 2);
    EXPECT_EQ(reader.InfCad.GetItem(0).CNPJ, "01222333000106");
    EXPECT_EQ(reader.InfCad.GetItem(0).CPF, "");
    EXPECT_EQ(reader.InfCad.GetItem(1).CPF, "00000000123");
}

// A processed note's key is its Id attribute, in either quotes; an Id in a
// comment, a CDATA section, an instruction or escaped text inside the note is
// none, and neither is a status or a situation hidden in its texts.
TEST(DistributionReader, AProcessedNotesKeyIsItsIdWhateverItsTextsHide) {
    const std::string other = "35240699888777000166550010000009991000009995";
    // The quote sign goes only around the attributes of infNFe. The hidden text lands in the
    // issuer's name, after the note's start tag but ahead of the protocol's cStat 101, so a plain
    // search for the first status would meet the hidden 100 instead.
    const auto processed = [&](char quote, const std::string& hidden) {
        const std::string q(1, quote);
        return "<nfeProc xmlns=\"" + kNs + "\" versao=\"4.00\"><NFe><infNFe versao=" + q + "4.00" + q + " Id=" + q +
               "NFe" + kKey + q + "><ide><mod>55</mod><dhEmi>2024-06-10T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
               "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA " + hidden + "LTDA</xNome><IE>1234</IE></emit>"
               "<total><ICMSTot><vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
               "<tpAmb>2</tpAmb><chNFe>" + kKey + "</chNFe><nProt>135240000000457</nProt><digVal>x=</digVal>"
               "<cStat>101</cStat></infProt></protNFe></nfeProc>";
    };
    const std::string elsewhere = "<infNFe Id=\"NFe" + other + "\"><cStat>100</cStat></infNFe>";
    for (char quote : {'"', '\''}) {
        std::vector<std::pair<std::string, std::string>> texts = {{"plain", processed(quote, "")}};
        for (const test::Hiding& h : test::kHidingsOfMarkup)
            texts.emplace_back(h.name, processed(quote, h.hide(elsewhere)));
        for (const auto& [name, text] : texts) {
            SCOPED_TRACE(std::string(name) + (quote == '"' ? ", double quotes" : ", single quotes"));
            TRetDistDFeInt reader("NFe");
            // The replacement cannot touch the packed document, as Base64 has neither an
            // underscore nor a full stop.
            reader.Leitor.setArquivo(
                Replace(Answer(DocZip("000000000000009", EncodeBase64(GzipBytes(text)))), "resNFe_v1.01.xsd",
                        "procNFe_v4.00.xsd"));
            ASSERT_TRUE(reader.ReadXml());
            ASSERT_EQ(reader.docZip.Count(), 1) << (reader.SkippedDocuments.empty() ? "" : reader.SkippedDocuments[0]);
            const TresDFe& res = reader.docZip.GetItem(0).resDFe;
            EXPECT_EQ(res.chDFe, kKey);
            EXPECT_EQ(res.CNPJCPF, "11222333000181");
            EXPECT_EQ(res.cSitDFe, cSitNFe3);  // cancelled, as its protocol says
        }
    }
}

// The key is read from the note's own start tag however XML lets it be written.
TEST(DistributionReader, AProcessedNotesKeyIsItsIdHoweverItsTagIsWritten) {
    const std::string id = "NFe" + kKey;
    // The spellings are blanks around the equals sign, a line break and a tab before it, another
    // attribute whose name ends in Id, and a value that holds both a greater-than sign and a text
    // looking like an Id.
    for (const std::string& open :
         {"<infNFe versao=\"4.00\" Id = \"" + id + "\">", "<infNFe Id\r\n=\t'" + id + "' versao='4.00'>",
          "<infNFe xId=\"ID1\" versao=\"4.00\" Id=\"" + id + "\">",
          "<infNFe obs=\"a > b Id='NFe9'\" versao=\"4.00\" Id=\"" + id + "\">"}) {
        SCOPED_TRACE(open);
        // The det and infProt elements carry Ids of their own further on, and neither may take the
        // place of the note's.
        const std::string text = "<nfeProc xmlns=\"" + kNs + "\" versao=\"4.00\"><NFe>" + open +
                                 "<ide><mod>55</mod><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181</CNPJ></emit>"
                                 "<det nItem=\"1\" Id=\"NFe1\"/></infNFe></NFe><protNFe versao=\"4.00\">"
                                 "<infProt Id=\"ID135240000000457\"><chNFe>" + kKey + "</chNFe><cStat>100</cStat>"
                                 "</infProt></protNFe></nfeProc>";
        TRetDistDFeInt reader("NFe");
        reader.Leitor.setArquivo(Replace(Answer(DocZip("000000000000009", EncodeBase64(GzipBytes(text)))),
                                         "resNFe_v1.01.xsd", "procNFe_v4.00.xsd"));
        ASSERT_TRUE(reader.ReadXml());
        ASSERT_EQ(reader.docZip.Count(), 1);
        EXPECT_EQ(reader.docZip.GetItem(0).resDFe.chDFe, kKey);
    }
}
