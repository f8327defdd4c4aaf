// The request messages: exact texts where the layout is fixed, the official
// schemas for the rest, and the alerts of bad values.

#include <gtest/gtest.h>

#include <string>

#include "dfe/nfecomponent/messages/AdmCSCNFCe.h"
#include "dfe/nfecomponent/messages/ConsCad.h"
#include "dfe/runtime/ConsReciDFe.h"
#include "dfe/nfecomponent/messages/ConsSitNFe.h"
#include "dfe/runtime/ConsStatServ.h"
#include "dfe/runtime/DistDFeInt.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "support/StandInAuthority.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;

namespace {

// Spliced into the expected texts below, which are compared whole, so the namespace must come
// first among the root's attributes and versao after it.
const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// The last digit is modulo 11 over the other 43, with weights 2 to 9 from the right: the sum is
// 357, the remainder 5, and 11 - 5 = 6. Change a digit and the check digit must be worked out
// again.
const std::string kKey = "35240611222333000181550010000001231000001236";  // check digit 6

// "(nothing raised)" when the message is valid for its official schema.
std::string SchemaProblems(const std::string& xml) {
    // Returns the validator's own text instead of a bool, so a failed comparison shows what the
    // schema refused.
    return test::MessageOf([&] { test::StandInAuthority::CheckAgainstSchema(xml); });
}
const std::string kValid = "(nothing raised)";

// Matches part of an alert, so the tests do not fix its remaining words. With no alerts the answer
// is false.
bool HasAlert(const TGerador& g, const std::string& text) {
    for (const std::string& alert : g.ListaDeAlertas)
        if (alert.find(text) != std::string::npos) return true;
    return false;
}

// A request that passes, but given in loose form: a four-digit year, a punctuated CNPJ and a line
// break in the reason. It overwrites these fields, so a test must call it before putting in its
// own values.
void FillVoiding(TinutNFe& v) {
    v.Versao = "4.00";
    v.tpAmb = taHomologacao;
    v.cUF = 35;
    v.ano = 2024;
    v.CNPJ = "11.222.333/0001-81";
    v.modelo = 55;
    v.serie = 1;
    v.nNFIni = 10;
    v.nNFFin = 20;
    v.xJust = "Numeracao pulada por falha\r\nno sistema";
}

}  // namespace

TEST(RequestMessages, StatusRequestTexts) {
    // The third argument ends the root's name: empty gives consStatServ here, and "MDFe" gives
    // consStatServMDFe below.
    TConsStatServ nfe("4.00", true, "", NFeNamespaceAttribute());
    nfe.tpAmb = taHomologacao;
    nfe.cUF = 35;
    EXPECT_TRUE(nfe.GenerateXml());
    EXPECT_EQ(nfe.Gerador.ArquivoFormatoXML,
              "<consStatServ " + kNs + " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
              "</consStatServ>");
    EXPECT_EQ(SchemaProblems(nfe.Gerador.ArquivoFormatoXML), kValid);

    // cUF is neither set nor expected in this form of the message.
    TConsStatServ mdfe("3.00", false, "MDFe", "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");
    mdfe.tpAmb = taProducao;
    EXPECT_TRUE(mdfe.GenerateXml());
    EXPECT_EQ(mdfe.Gerador.ArquivoFormatoXML,
              "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>1</tpAmb>"
              "<xServ>STATUS</xServ></consStatServMDFe>");
    // A second run writes the message again, not after the first.
    EXPECT_TRUE(mdfe.GenerateXml());
    // The search starts at 1 to pass over the root at position 0; a second opening tag would mean
    // that the new text was appended to the old.
    EXPECT_EQ(mdfe.Gerador.ArquivoFormatoXML.find("<consStatServMDFe", 1), std::string::npos);
}

TEST(RequestMessages, ReceiptAndConsultationAreValidForTheirSchemas) {
    TConsReciDFe receipt("4.00", "NFe", NFeNamespaceAttribute());
    // tpAmb is not set, yet the text expects 2: a new request starts in homologation. Fifteen
    // digits is the length accepted without an alert.
    receipt.nRec = "351000012345678";
    EXPECT_TRUE(receipt.GenerateXml());
    EXPECT_EQ(receipt.Gerador.ArquivoFormatoXML, "<consReciNFe " + kNs +
                                                     " versao=\"4.00\"><tpAmb>2</tpAmb><nRec>351000012345678</nRec>"
                                                     "</consReciNFe>");
    EXPECT_EQ(SchemaProblems(receipt.Gerador.ArquivoFormatoXML), kValid);

    receipt.nRec = "35100001234567";  // 14 digits: still written, with the alert
    // A false result does not mean an empty message: the short number is written all the same, so
    // a caller has to look at the result before sending.
    EXPECT_FALSE(receipt.GenerateXml());
    EXPECT_TRUE(HasAlert(receipt.Gerador, "Tamanho menor que o mínimo permitido"));
    EXPECT_NE(receipt.Gerador.ArquivoFormatoXML.find("<nRec>35100001234567</nRec>"), std::string::npos);

    TConsSitNFe situation;
    situation.Versao = "4.00";
    situation.chNFe = kKey;
    EXPECT_TRUE(situation.GenerateXml());
    EXPECT_EQ(situation.Gerador.ArquivoFormatoXML, "<consSitNFe " + kNs +
                                                       " versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ>"
                                                       "<chNFe>" + kKey + "</chNFe></consSitNFe>");
    EXPECT_EQ(SchemaProblems(situation.Gerador.ArquivoFormatoXML), kValid);
}

TEST(RequestMessages, RegistryQueryWritesOneIdentifier) {
    struct Case {
        std::string ie, cnpj, cpf, expected;
    };
    // The first row gives both IE and CNPJ and expects the IE alone, which fixes their precedence.
    // The last row gives none, and infCons then ends after UF.
    const Case cases[] = {
        {"110042490114", "11222333000181", "", "<IE>110042490114</IE>"},
        {"", "11222333000181", "", "<CNPJ>11222333000181</CNPJ>"},
        {"", "", "52998224725", "<CPF>52998224725</CPF>"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        TConsCad q;
        q.Versao = "2.00";
        q.UF = "SP";
        q.IE = c.ie;
        q.CNPJ = c.cnpj;
        q.CPF = c.cpf;
        // The result is not checked, because this table fixes the text alone, the row without an
        // identifier included.
        q.GenerateXml();
        EXPECT_EQ(q.Gerador.ArquivoFormatoXML, "<ConsCad " + kNs + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ>"
                                               "<UF>SP</UF>" + c.expected + "</infCons></ConsCad>")
            << c.ie << c.cnpj << c.cpf;
    }
}

TEST(RequestMessages, CscAdministration) {
    TAdmCSCNFCe consult;
    consult.Versao = "1.00";
    consult.indOp = indOp1;
    consult.raizCNPJ = "11222333";
    EXPECT_TRUE(consult.GenerateXml());
    EXPECT_EQ(consult.Gerador.ArquivoFormatoXML, "<admCscNFCe " + kNs +
                                                     " versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>"
                                                     "<raizCNPJ>11222333</raizCNPJ></admCscNFCe>");

    // Where the consultation above stops at raizCNPJ, operation 3 also carries dadosCsc, with the
    // id padded to six digits: 7 becomes 000007.
    TAdmCSCNFCe revoke;
    revoke.Versao = "1.00";
    revoke.indOp = indOp3;
    revoke.raizCNPJ = "11222333";
    revoke.idCsc = 7;
    revoke.codigoCsc = "ABCDEF0123456789";
    EXPECT_TRUE(revoke.GenerateXml());
    // The searched text runs to the closing root tag, so nothing may follow dadosCsc.
    EXPECT_NE(revoke.Gerador.ArquivoFormatoXML.find(
                  "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000007</idCsc>"
                  "<codigoCsc>ABCDEF0123456789</codigoCsc></dadosCsc></admCscNFCe>"),
              std::string::npos)
        << revoke.Gerador.ArquivoFormatoXML;
}

TEST(RequestMessages, DistributionChoosesOneQuery) {
    struct Case {
        std::string nsu, key, ultNsu, query;
    };
    // NSU wins over the key and the key over ultNSU, which is filled in every row. Numbers are
    // padded to 15 digits. 3000000000 is beyond a signed 32-bit integer and must still come
    // through whole. Text that is no number, or a value of 16 digits, becomes 15 zeros.
    const Case cases[] = {
        {"123", kKey, "5", "<consNSU><NSU>000000000000123</NSU></consNSU>"},
        {"", kKey, "5", "<consChNFe><chNFe>" + kKey + "</chNFe></consChNFe>"},
        {"", "", "42", "<distNSU><ultNSU>000000000000042</ultNSU></distNSU>"},
        {"", "", "não é número", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"", "", "3000000000", "<distNSU><ultNSU>000003000000000</ultNSU></distNSU>"},
        {"", "", "000000000000150", "<distNSU><ultNSU>000000000000150</ultNSU></distNSU>"},
        {"", "", "1000000000000000", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
    };
    for (const Case& c : cases) {
        // The third and fourth arguments name the elements of the key query. The fifth names the
        // wrapping element, and empty means none.
        TDistDFeInt d("1.01", true, "chNFe", "consChNFe", "", NFeNamespaceAttribute());
        d.cUFAutor = 35;
        d.CNPJCPF = "11222333000181";
        d.NSU = c.nsu;
        d.Chave = c.key;
        d.ultNSU = c.ultNsu;
        // The rows that fall back to zeros also expect true: an unreadable ultNSU does not make
        // the request fail.
        EXPECT_TRUE(d.GenerateXml()) << c.query;
        EXPECT_EQ(d.Gerador.ArquivoFormatoXML, "<distDFeInt " + kNs +
                                                   " versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>"
                                                   "<CNPJ>11222333000181</CNPJ>" + c.query + "</distDFeInt>");
        EXPECT_EQ(SchemaProblems(d.Gerador.ArquivoFormatoXML), kValid) << c.query;
    }

    // The service sends it inside its body element, and a bad key is an alert.
    TDistDFeInt wrapped("1.01", true, "chNFe", "consChNFe", "nfeDadosMsg", NFeNamespaceAttribute());
    wrapped.CNPJCPF = "11222333000181";
    // The length stays 44 and the check digit alone is wrong, 0 in place of 6, so this reaches the
    // digit check and not a length check.
    wrapped.Chave = kKey.substr(0, 43) + "0";
    EXPECT_FALSE(wrapped.GenerateXml());
    EXPECT_TRUE(HasAlert(wrapped.Gerador, "Chave do DFe inválida"));
    // rfind with position 0 tests for a prefix: it gives 0 only when the text begins that way.
    EXPECT_EQ(wrapped.Gerador.ArquivoFormatoXML.rfind("<nfeDadosMsg><distDFeInt ", 0), 0u);
    EXPECT_TRUE(wrapped.Gerador.ArquivoFormatoXML.ends_with("</distDFeInt></nfeDadosMsg>"));
}

TEST(RequestMessages, VoidingRequest) {
    TinutNFe v;
    FillVoiding(v);
    // The streamed front() is evaluated only when the expectation fails, so the empty list of a
    // good run is not touched.
    EXPECT_TRUE(v.GenerateXml()) << v.Gerador.ListaDeAlertas.front();
    // ID, state 35, year 24, the 14 digits of the CNPJ, model 55, series 001, then 000000010 and
    // 000000020: 2+2+2+14+2+3+9+9 = 43 characters.
    EXPECT_EQ(v.ID, "ID35241122233300018155001000000010000000020");
    EXPECT_EQ(v.ID.size(), 43u);
    // GenerateXml writes back into the object: besides filling ID it cuts the year from 2024 to
    // 24, and the second run below starts from that.
    EXPECT_EQ(v.ano, 24);
    EXPECT_NE(v.Gerador.ArquivoFormatoXML.find("<ano>24</ano><CNPJ>11222333000181</CNPJ>"), std::string::npos);
    EXPECT_NE(v.Gerador.ArquivoFormatoXML.find("<xJust>Numeracao pulada por falha;no sistema</xJust>"),
              std::string::npos)
        << v.Gerador.ArquivoFormatoXML;

    // The official schema wants the signature: its values only need their form here.
    v.Signature.URI = "#" + v.ID;
    v.Signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    v.Signature.SignatureValue = "AAAA";
    v.Signature.X509Certificate = "AAAA";
    // The URI needs the ID made by the first run, hence the order: generate, fill the signature,
    // generate again, and then validate.
    EXPECT_TRUE(v.GenerateXml());
    EXPECT_EQ(SchemaProblems(v.Gerador.ArquivoFormatoXML), kValid);

    TinutNFe cpf;
    FillVoiding(cpf);
    cpf.cUF = 51;
    cpf.CNPJ = "529.982.247-25";
    EXPECT_TRUE(cpf.GenerateXml());
    // The ID keeps its 43 characters because the 11 digits of the CPF are padded to 14, as
    // 00052998224725. The CPF element holds them without padding.
    EXPECT_EQ(cpf.ID, "ID51240005299822472555001000000010000000020");
    EXPECT_NE(cpf.Gerador.ArquivoFormatoXML.find("<CPF>52998224725</CPF>"), std::string::npos);

    TinutNFe backwards;
    FillVoiding(backwards);
    backwards.nNFIni = 30;
    EXPECT_FALSE(backwards.GenerateXml());
    EXPECT_TRUE(HasAlert(backwards.Gerador, "O numero final não pode ser menor que o inicial"));
    // The closing tags show that the message is written to its end although the range 30 to 20 was
    // refused.
    EXPECT_TRUE(backwards.Gerador.ArquivoFormatoXML.ends_with("</infInut></inutNFe>"));

    TinutNFe bad;
    FillVoiding(bad);
    bad.cUF = 99;
    bad.CNPJ = "11222333000180";
    bad.xJust = "curta";
    EXPECT_FALSE(bad.GenerateXml());
    // The unknown state, the wrong check digit and the five-letter reason are all reported, so
    // checking goes on after the first alert.
    EXPECT_EQ(bad.Gerador.ListaDeAlertas.size(), 3u);
}

TEST(RequestMessages, VoidingLoadsBackRequestAndAnswer) {
    TinutNFe written;
    FillVoiding(written);
    written.GenerateXml();
    TinutNFe loaded;
    // A foreign root gives false and no exception, and the same object can still load a good text
    // afterwards.
    EXPECT_FALSE(loaded.LoadFromString("<outro/>"));
    // The request alone reads as its infInut.
    EXPECT_TRUE(loaded.LoadFromString(written.Gerador.ArquivoFormatoXML));
    EXPECT_EQ(loaded.ID, written.ID);
    EXPECT_EQ(loaded.cUF, 35);
    EXPECT_EQ(loaded.ano, 24);
    EXPECT_EQ(loaded.CNPJ, "11222333000181");
    EXPECT_EQ(loaded.modelo, 55);
    EXPECT_EQ(loaded.nNFFin, 20);
    EXPECT_EQ(loaded.xJust, "Numeracao pulada por falha;no sistema");

    const std::string processed =
        "<ProcInutNFe " + kNs + " versao=\"4.00\">" + written.Gerador.ArquivoFormatoXML + "<retInutNFe " + kNs +
        " versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic><cStat>102</cStat>"
        "<xMotivo>Inutilização de número homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
        "<CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin>"
        "<dhRecbto>2024-06-10T10:11:12-03:00</dhRecbto><nProt>135240000000001</nProt></infInut></retInutNFe>"
        "</ProcInutNFe>";
    TinutNFe fromFile;
    test::TempDir dir;
    test::WriteFile(dir / "inu.xml", processed);
    EXPECT_TRUE(fromFile.LoadFromFile(dir / "inu.xml"));
    EXPECT_EQ(fromFile.RetInutNFe.cStat, 102);
    EXPECT_EQ(fromFile.RetInutNFe.nProt, "135240000000001");
    // The answer's infInut has neither an Id nor an xJust: both values can only come from the
    // request stored beside it in the same document.
    EXPECT_EQ(fromFile.RetInutNFe.Id, written.ID);
    EXPECT_EQ(fromFile.RetInutNFe.xJust, "Numeracao pulada por falha;no sistema");
    // The expected value is the clock time as written, 10:11:12, not its UTC equivalent 13:11:12.
    EXPECT_EQ(fromFile.RetInutNFe.dhRecbto, DateTime::FromDateTime(2024, 6, 10, 10, 11, 12));
    // A missing file raises, unlike a text with the wrong root, which gives false.
    EXPECT_ANY_THROW(fromFile.LoadFromFile(dir / "falta.xml"));
}
