// XML signature and schema validation, judged by xmlsec1 and xmllint.

#include <gtest/gtest.h>

#include <regex>

#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/DFeSSLXmlSignLibXml2.h"
#include "dfe/runtime/DFeSSLXmlSignMsXml.h"
#include "dfe/runtime/LibXml2.h"
#include "support/TestCertificates.h"
#include "platform/text/Strings.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace qk {
namespace {

using test::MessageOf;
using test::RunCommand;
using test::Shell;
using test::TempDir;

// The search resumes one character after each hit, so overlapping matches would count too; the tag
// text that the tests pass cannot overlap itself.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Gives the content of the first element written without attributes. The 2 added to the name
// length covers the angle brackets, so "DigestValue" skips 13 characters. A missing element and an
// empty one both give an empty string, so a caller comparing two results must also rule out that
// both are empty.
std::string Element(const std::string& xml, const std::string& name) {
    const std::size_t start = xml.find("<" + name + ">");
    const std::size_t end = xml.find("</" + name + ">");
    if (start == std::string::npos || end == std::string::npos) return {};
    return xml.substr(start + name.size() + 2, end - start - name.size() - 2);
}

// A note with accents, an escaped ampersand and line breaks inside infNFe.
const std::string kNote =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n"
    "  <infNFe Id=\"NFe35240111222333000181550010000000011000000010\" versao=\"4.00\">\n"
    "    <ide><cUF>35</cUF><natOp>VENDA DE MERCADORIA ADQUIRIDA</natOp></ide>\n"
    "    <emit><CNPJ>11222333000181</CNPJ><xNome>AÇÚCAR &amp; CAFÉ LTDA</xNome></emit>\n"
    "    <infAdic><infCpl>Linha um\nLinha dois\r\nLinha três</infCpl></infAdic>\n"
    "  </infNFe>\n"
    "</NFe>\n";

// Valid for its schema except for the missing Signature, so the schema tests can lay a refusal on
// that or on the one value they change. It has no line breaks, and signing therefore has none to
// remove.
const std::string kVoiding =
    "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
    "<infInut Id=\"ID35241122233300018155001000000001000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
    "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>1</nNFIni>"
    "<nNFFin>10</nNFFin><xJust>Numeracao pulada por falha no sistema</xJust></infInut></inutNFe>";

// Gives each test its own directory, certificate and signer, since GoogleTest builds a new fixture
// object for each one. A test may therefore change the password or the signing library without
// affecting the next.
class XmlSign : public ::testing::Test {
protected:
    void SetUp() override {
        certificate = test::MakeCertificate(dir.path(), "assinante");
        ssl.setSSLCryptLib(cryOpenSSL);
        ssl.setSSLXmlSignLib(xsLibXml2);
        // The password given to MakePfx must be the one set below, or the certificate cannot be
        // opened when signing.
        ssl.setArquivoPFX(test::MakePfx(certificate, "senha", false).string());
        ssl.setSenha("senha");
    }

    // xmlsec1's verdict on a signed text.
    test::CommandResult XmlsecVerify(const std::string& signedXml, const std::string& idNode = "infNFe",
                                     const std::string& idAttribute = "Id") {
        const auto file = dir / "assinado.xml";
        test::WriteFile(file, signedXml);
        // No DTD declares which attribute is an ID, so xmlsec1 has to be told the element and
        // attribute; otherwise it cannot resolve a reference such as "#NFe1". The test CA is
        // passed as trusted because xmlsec1 also checks the certificate chain.
        return RunCommand("xmlsec1 --verify --id-attr:" + idAttribute + " " + idNode + " --trusted-pem " +
                          Shell(test::TestCaPem()) + " " + Shell(file));
    }

    std::string Schema(const std::string& name) const { return (test::SchemaDir("nfe") / name).string(); }

    // Members are destroyed in reverse order, so being declared first keeps the directory until
    // the signer and the certificate paths are gone.
    TempDir dir;
    test::TestCertificate certificate;
    TDFeSSL ssl;
};

// Repeats its test for each digest listed in the instantiation below.
class XmlSignDigest : public XmlSign, public ::testing::WithParamInterface<TSSLDgst> {};

// Checks one signature in three ways: xmlsec1 verifies it, the library's own check accepts it, and
// its values equal those xmlsec1 makes from the same template. The last catches differences that a
// signer and verifier sharing one mistake would both miss.
TEST_P(XmlSignDigest, SignatureVerifiesAndEqualsTheOneXmlsecMakes) {
    ssl.SSLDgst = GetParam();
    const std::string signedXml = ssl.Assinar(kNote, "NFe", "infNFe");

    const auto verified = XmlsecVerify(signedXml);
    EXPECT_EQ(verified.status, 0) << verified.output << "\n" << signedXml;
    std::string message;
    EXPECT_TRUE(ssl.XmlSignBackend().ValidarAssinatura(signedXml, message, "infNFe", "", "", "", "")) << message;

    // The same document and template signed by xmlsec1 with the same key.
    std::string plain;
    // Signing drops line breaks before it computes the digest, and xmlsec1 does not, so they are
    // removed here by hand to make both sides digest the same content.
    for (char c : kNote)
        if (c != '\r' && c != '\n') plain += c;
    const std::string uri = ExtractReferenceUri(plain, "NFe", "");
    std::string tmpl = plain;
    // The template goes in as the last child of NFe, where the library puts its signature too.
    tmpl.insert(tmpl.find("</NFe>"), SignatureTemplate(uri, true, "", GetParam()));
    test::WriteFile(dir / "modelo.xml", tmpl);
    // The key option takes the certificate after a comma, which lets xmlsec1 fill in the
    // certificate data along with the signature.
    const auto made = RunCommand("xmlsec1 --sign --privkey-pem " + Shell(certificate.keyPem.string() + "," +
                                 certificate.certPem.string()) + " --id-attr:Id infNFe --output " +
                                 Shell(dir / "xmlsec.xml") + " " + Shell(dir / "modelo.xml"));
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string theirs = test::ReadFile(dir / "xmlsec.xml");
    const std::string theirDigest = Element(theirs, "DigestValue");
    EXPECT_EQ(Element(signedXml, "DigestValue"), Replace(theirDigest, "\n", ""));
    // xmlsec1 breaks Base64 lines after 64 characters, inside SignedInfo too,
    // so only digests that fit one line sign the same SignedInfo.
    if (theirDigest.find('\n') == std::string::npos) {
        // SHA-1 and SHA-256 digests take 28 and 44 Base64 characters and fit one line. SHA-512
        // takes 88, so its DigestValue is broken, the SignedInfo differs and the signature values
        // cannot be compared.
        const std::string theirValue = Replace(Element(theirs, "SignatureValue"), "\n", "");
        EXPECT_EQ(Element(signedXml, "SignatureValue"), theirValue);
        // Two missing elements would compare equal as empty strings, so the value itself must be
        // shown to exist.
        EXPECT_FALSE(theirValue.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Digests, XmlSignDigest, ::testing::Values(dgstSHA1, dgstSHA256, dgstSHA512));

TEST_F(XmlSign, OutputShape) {
    const std::string signedXml = ssl.Assinar(kNote, "NFe", "infNFe");
    // Breaks go from the text content as well as from between the elements, with no space in their
    // place: "Linha um" and "Linha dois" become "Linha umLinha dois".
    EXPECT_EQ(signedXml.find_first_of("\r\n"), std::string::npos);
    EXPECT_TRUE(StartsWith(signedXml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));
    EXPECT_NE(signedXml.find("<infCpl>Linha umLinha doisLinha três</infCpl>"), std::string::npos);
    EXPECT_NE(signedXml.find("<Reference URI=\"#NFe35240111222333000181550010000000011000000010\">"),
              std::string::npos);
    EXPECT_NE(signedXml.find("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"),
              std::string::npos);
    // The certificate must come out as one unbroken Base64 text, equal to what the certificate
    // data reports.
    EXPECT_EQ(Element(signedXml, "X509Certificate"), ssl.GetCertificateData().CertificateData);

    // Signing again replaces the signature.
    const std::string again = ssl.Assinar(signedXml, "NFe", "infNFe");
    // The second pass has to take the old signature out first; keeping it would leave two and
    // change the text.
    EXPECT_EQ(Count(again, "<Signature "), 1);
    EXPECT_EQ(again, signedXml) << "RSA PKCS #1 v1.5 is deterministic";
}

// The signed text is the input with the signature put in, unless the input
// may say more than its tree: each form must still verify and carry no break.
TEST_F(XmlSign, EveryFormOfInputSignsVerifiably) {
    const std::string ns = "http://www.portalfiscal.inf.br/nfe";
    const std::string id = "NFe35240111222333000181550010000000011000000010";
    // The body carries breaks as character references, which a parser turns into real characters.
    // Writing the tree back without care would put a raw line feed in the output, and removing it
    // after signing would spoil the digest.
    const std::string body = "<infNFe Id=\"" + id + "\" versao=\"4.00\"><ide><cUF>35</cUF></ide>"
                             "<infAdic><infCpl>A&#10;B&#xD;C &amp; D</infCpl></infAdic></infNFe>";
    struct Case {
        const char* form;
        std::string xml;
    };
    // The first row alone keeps the line-feed reference, while the carriage-return one stays in
    // all four. The comment row shows a false start tag ahead of the real one, the prefixed row
    // has a name that a plain search for "<NFe" misses, and the batch row declares its namespace
    // on the parent.
    const Case cases[] = {
        {"character references", "<NFe xmlns=\"" + ns + "\">" + body + "</NFe>"},
        {"comment first", "<!-- <NFe> --><NFe xmlns=\"" + ns + "\">" + Replace(body, "&#10;", "") + "</NFe>"},
        {"prefixed", "<n:NFe xmlns:n=\"" + ns + "\" xmlns=\"" + ns + "\">" + Replace(body, "&#10;", "") + "</n:NFe>"},
        {"batch", "<enviNFe xmlns=\"" + ns + "\"><idLote>1</idLote><NFe>" + Replace(body, "&#10;", "") +
                      "</NFe></enviNFe>"},
    };
    for (const Case& c : cases) {
        const std::string signedXml = ssl.Assinar(c.xml, "NFe", "infNFe");
        const auto verified = XmlsecVerify(signedXml);
        EXPECT_EQ(verified.status, 0) << c.form << "\n" << verified.output << "\n" << signedXml;
        EXPECT_EQ(signedXml.find_first_of("\r\n"), std::string::npos) << c.form;
        // A single signature must result even where the document element's name also occurs in a
        // comment.
        EXPECT_EQ(Count(signedXml, "<Signature "), 1) << c.form;
    }
}

// A UTF-8 declaration is kept exactly as written, whatever its letter case or further attributes.
// One that names another encoding is dropped, and none is added where there was none.
TEST_F(XmlSign, DeclarationRules) {
    // The accented letter makes the encoding matter: reading its bytes under another encoding
    // would change the digested content and fail the verification.
    const std::string body = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"><a>á</a></infNFe></NFe>";
    const struct {
        std::string declaration;
        std::string expectedStart;
    } cases[] = {
        {"", "<NFe "},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<NFe "},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe "},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><NFe "},
    };
    for (const auto& c : cases) {
        const std::string signedXml = ssl.Assinar(c.declaration + body, "NFe", "infNFe");
        EXPECT_TRUE(StartsWith(signedXml, c.expectedStart)) << c.declaration << "\n" << signedXml;
        EXPECT_EQ(XmlsecVerify(signedXml).status, 0) << c.declaration;
    }
}

// An empty element name leads to an empty reference URI, which stands for the whole document. The
// enveloped-signature transform then leaves the Signature itself out of the digest, since it could
// not contain its own value.
TEST_F(XmlSign, WithoutIdTheWholeDocumentIsSigned) {
    const std::string xml = "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\"><dados>ação</dados></evento>";
    const std::string signedXml = ssl.Assinar(xml, "evento", "");
    EXPECT_NE(signedXml.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_EQ(XmlsecVerify(signedXml).status, 0);
    std::string message;
    EXPECT_TRUE(ssl.XmlSignBackend().ValidarAssinatura(signedXml, message, "", "", "", "", "")) << message;
    // Only the text content changes, so both verifiers have to refuse because of the digest.
    const std::string tampered = Replace(signedXml, "ação", "acao");
    EXPECT_FALSE(ssl.XmlSignBackend().ValidarAssinatura(tampered, message, "", "", "", "", ""));
    EXPECT_NE(XmlsecVerify(tampered).status, 0);
}

TEST_F(XmlSign, IdSignaturePrefixedNamesAndOtherIdAttributes) {
    // The element name is given with a prefix that the document does not use, and it is still
    // found. The signature's attribute is passed with its own leading space, because it goes
    // straight into the start tag.
    const std::string signedXml = ssl.Assinar(kNote, "NFe", "nfe:infNFe", "", "", " Id=\"Assinatura1\"");
    EXPECT_NE(signedXml.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Assinatura1\">"),
              std::string::npos);
    EXPECT_EQ(XmlsecVerify(signedXml).status, 0);

    // The last argument names the attribute that serves as identifier, so "codigo" here takes the
    // place of the usual "Id". xmlsec1 must be told the same name below.
    const std::string own = "<lote xmlns=\"urn:teste\"><item codigo=\"A1\"><x>1</x></item></lote>";
    const std::string byCode = ssl.Assinar(own, "lote", "item", "", "", "", "codigo");
    EXPECT_NE(byCode.find("<Reference URI=\"#A1\">"), std::string::npos);
    EXPECT_EQ(XmlsecVerify(byCode, "item", "codigo").status, 0);
}

// Inclusive C14N gives a signed element every namespace its ancestors
// declare, used or not; the SignedInfo is canonicalised on its own and must
// still carry them.
TEST_F(XmlSign, NamespacesDeclaredAboveTheSignedElementAreCanonicalised) {
    // The signed part uses the prefix "ext" but not "xsi"; both are declared two levels above it.
    // A signer that kept only the namespaces in use would lose "xsi" and produce a digest that
    // xmlsec1 refuses.
    const std::string lot =
        "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:ext=\"urn:extra\" versao=\"4.00\"><idLote>1</idLote><NFe><infNFe Id=\"NFe1\" versao=\"4.00\">"
        "<ide><ext:marca>x</ext:marca></ide></infNFe></NFe></enviNFe>";
    const std::string signedXml = ssl.Assinar(lot, "NFe", "infNFe");
    EXPECT_EQ(XmlsecVerify(signedXml).status, 0) << signedXml;
    std::string message;
    EXPECT_TRUE(ssl.XmlSignBackend().ValidarAssinatura(signedXml, message, "infNFe", "", "", "", "")) << message;

    // The element copied alone and the whole document walked give one text.
    xml::DocPtr doc = xml::ParseSafe(signedXml);
    // The nodes point into the parsed tree and are valid only as long as the document above is
    // held.
    xmlNode* signedInfo = xml::FindElement(xmlDocGetRootElement(doc.get()), "SignedInfo");
    xmlNode* outside = xml::FindElement(xmlDocGetRootElement(doc.get()), "idLote");
    // A missing node must end the test here, before the calls below use it.
    ASSERT_NE(signedInfo, nullptr);
    const std::string alone = xml::Canonicalize(doc.get(), signedInfo);
    // The idLote element lies outside SignedInfo, so passing it as third argument must leave the
    // text unchanged.
    EXPECT_EQ(alone, xml::Canonicalize(doc.get(), signedInfo, outside));
    // Nothing in SignedInfo uses this namespace; it appears only because inclusive
    // canonicalisation carries it down from the ancestor.
    EXPECT_NE(alone.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos) << alone;
    EXPECT_NE(alone.find("<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\""), std::string::npos) << alone;
}

// Covers the ways a check can fail, and the message tells them apart: changed content names the
// element, a changed signature value leaves the message empty, and a missing signature is reported
// as a node not found.
TEST_F(XmlSign, TamperingIsFound) {
    const std::string signedXml = ssl.Assinar(kNote, "NFe", "infNFe");
    std::string message;
    const std::string changedContent = Replace(signedXml, "CAFÉ", "CAFE");
    EXPECT_FALSE(ssl.XmlSignBackend().ValidarAssinatura(changedContent, message, "infNFe", "", "", "", ""));
    EXPECT_EQ(message, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");
    EXPECT_NE(XmlsecVerify(changedContent).status, 0);

    std::string value = Element(signedXml, "SignatureValue");
    // Swapping one character for another letter of the alphabet keeps the Base64 well formed, so
    // the refusal comes from the signature value and not from a decoding error.
    value[10] = value[10] == 'A' ? 'B' : 'A';
    const std::string changedValue = Replace(signedXml, Element(signedXml, "SignatureValue"), value);
    EXPECT_FALSE(ssl.XmlSignBackend().ValidarAssinatura(changedValue, message, "infNFe", "", "", "", ""));
    // The message still held the digest text from the call above, so the empty string also shows
    // that each check resets it.
    EXPECT_EQ(message, "");

    EXPECT_FALSE(ssl.XmlSignBackend().ValidarAssinatura(kNote, message, "infNFe", "", "", "", ""));
    EXPECT_EQ(message, "Erro: Falha ao localizar o nó de Assinatura");
}

TEST_F(XmlSign, FailuresOfSigning) {
    // The identifier is readable here, so this text gets past the URI search and fails only in the
    // parser. The unclosed quote further down is not well-formed either, yet it reports the
    // missing quote, which shows that the URI is looked for before the XML is parsed.
    EXPECT_EQ(MessageOf([&] { ssl.Assinar("<NFe><infNFe Id=\"x\">", "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    EXPECT_EQ(MessageOf([&] { ssl.Assinar("<NFe><infNFe Id=\"x\"></infNFe></NFe>", "NFe", "infXYZ"); }),
              "Erro: Falha ao localizar o nó de Assinatura");
    EXPECT_EQ(MessageOf([&] { ssl.Assinar("<NFe><infNFe Id=\"x></infNFe></NFe>", "NFe", "infNFe"); }),
              "Não encontrei inicio do URI: aspas final");
    EXPECT_EQ(MessageOf([&] { ssl.Assinar("<NFe><infNFe Id=\"x\"></infNFe></NFe>", "Lote", ""); }),
              "Nenhum elemento encontrado");
    // Setting a wrong password raises nothing by itself; the error comes when signing needs the
    // private key.
    ssl.setSenha("errada");
    EXPECT_EQ(MessageOf([&] { ssl.Assinar(kNote, "NFe", "infNFe"); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    // With no signing library chosen, the base class answers and reports the operation as not
    // implemented.
    TDFeSSL none;
    EXPECT_EQ(MessageOf([&] { none.Assinar(kNote, "NFe", "infNFe"); }), "TDFeSSLXmlSignClass.Assinar, não implementado");
}

// The callback receives the text by reference. If it changes the text, the result is returned as
// it stands; if it leaves the text alone, normal signing goes on.
TEST_F(XmlSign, AntesDeAssinarCanReplaceTheSigning) {
    int calls = 0;
    ssl.AntesDeAssinar = [&](std::string& xml, const std::string& doc, const std::string& inf, const std::string&,
                             const std::string&, const std::string&) {
        ++calls;
        EXPECT_EQ(doc, "NFe");
        EXPECT_EQ(inf, "infNFe");
        // Only the second document carries this mark, so one callback serves both outcomes.
        if (xml.find("assinado-fora") != std::string::npos) xml = "<assinado/>";
    };
    EXPECT_NE(ssl.Assinar(kNote, "NFe", "infNFe").find("<SignatureValue>"), std::string::npos);
    // The replacement has no NFe element, so an attempt to sign it afterwards would fail instead
    // of returning it.
    EXPECT_EQ(ssl.Assinar("<NFe><infNFe Id=\"assinado-fora\"/></NFe>", "NFe", "infNFe"), "<assinado/>");
    EXPECT_EQ(calls, 2);
}

// An empty idAttribute selects the default name "Id", and an empty uri means that no reference was
// found.
struct UriCase {
    const char* xml;
    const char* docElement;
    const char* idAttribute;
    const char* uri;
};

TEST(ReferenceUri, FoundAfterTheDocumentElement) {
    // The search begins at the document element, so naming NFe skips the "L1" of the enclosing
    // lote, while an empty name starts at the top and finds it. A missing attribute or a missing
    // document element gives an empty string, not an error.
    const UriCase cases[] = {
        {"<NFe><infNFe Id=\"NFe123\" versao=\"4.00\"></infNFe></NFe>", "NFe", "", "NFe123"},
        {"<lote Id=\"L1\"><NFe><infNFe Id=\"NFe9\"></infNFe></NFe></lote>", "NFe", "", "NFe9"},
        {"<lote Id=\"L1\"><NFe><infNFe Id=\"NFe9\"></infNFe></NFe></lote>", "", "", "L1"},
        {"<NFe><infNFe versao=\"4.00\"></infNFe></NFe>", "NFe", "", ""},
        {"<evento><infEvento></infEvento></evento>", "NFe", "", ""},
        {"<x><y codigo=\"C7\"/></x>", "x", "codigo", "C7"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractReferenceUri(c.xml, c.docElement, c.idAttribute), c.uri) << c.xml;
    // An attribute without quotes raises an error, because where its value ends cannot be told.
    EXPECT_EQ(MessageOf([] { ExtractReferenceUri("<NFe><infNFe Id=NFe1></infNFe></NFe>", "NFe", ""); }),
              "Não encontrei inicio do URI: aspas inicial");
}

TEST(ReferenceUri, SignatureDigestFromTheMethod) {
    const struct {
        TSSLDgst digest;
    } cases[] = {{dgstSHA1}, {dgstSHA256}, {dgstSHA512}};
    // Writes a template for each digest and reads the digest back, so the algorithm names used for
    // writing and reading cannot drift apart.
    for (const auto& c : cases) EXPECT_EQ(ReadSignatureDigest(SignatureTemplate("x", true, "", c.digest)), c.digest);
    EXPECT_EQ(MessageOf([] { ReadSignatureDigest("<Signature/>"); }),
              "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
    // The message quotes only the part of the identifier after the "#".
    EXPECT_EQ(MessageOf([] {
                  ReadSignatureDigest("<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#dsa-sha1\"/>");
              }),
              "Digest Algorithm, \"dsa-sha1\" não suportado");
    // Spells out the whole template, because its bytes enter the signature: another order or
    // spacing would yield different signature values. An empty identifier gives an empty URI
    // without "#", and the false flag leaves KeyInfo empty. For SHA-256 the signature method and
    // the digest method come from different namespaces.
    EXPECT_EQ(SignatureTemplate("", false, "", dgstSHA256),
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"
              "<Reference URI=\"\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"
              "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
              "<KeyInfo></KeyInfo></Signature>");
}

// --- outside resources ------------------------------------------------------------

TEST_F(XmlSign, ExternalEntitiesAreRefusedWithoutReadingAnything) {
    const auto secret = dir / "segredo.txt";
    test::WriteFile(secret, "CONTEUDO-SECRETO");
    // The server would answer any request and records each one, so a fetch would both succeed and
    // leave a trace.
    test::LocalHttpServer server([](const test::RecordedRequest&) { return test::CannedReply(200, "REMOTO"); });
    // The first two documents use their entity in the body, one from a file and one over HTTP. The
    // last two have a plain body: there a parameter entity or an external DTD would be fetched
    // merely by reading the DOCTYPE.
    const std::string documents[] = {
        "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]>"
        "<NFe><infNFe Id=\"NFe1\"><a>&x;</a></infNFe></NFe>",
        "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"" + server.BaseUrl() + "/x\">]>"
        "<NFe><infNFe Id=\"NFe1\"><a>&x;</a></infNFe></NFe>",
        "<!DOCTYPE NFe [<!ENTITY % p SYSTEM \"" + server.BaseUrl() + "/p\"> %p;]>"
        "<NFe><infNFe Id=\"NFe1\"><a>1</a></infNFe></NFe>",
        "<!DOCTYPE NFe SYSTEM \"" + server.BaseUrl() + "/nfe.dtd\"><NFe><infNFe Id=\"NFe1\"><a>1</a></infNFe></NFe>",
    };
    // Signing, schema validation and signature checking each parse the text themselves, so each
    // has to refuse it. Signing throws, while the two checks return false.
    for (const std::string& xml : documents) {
        EXPECT_EQ(MessageOf([&] { ssl.Assinar(xml, "NFe", "infNFe"); }),
                  "Erro: Falha ao interpretar o XML \"xmlParseDoc\"")
            << xml;
        std::string message;
        EXPECT_FALSE(ssl.Validar(xml, Schema("nfe_v4.00.xsd"), message));
        EXPECT_EQ(message, "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
        EXPECT_FALSE(ssl.XmlSignBackend().ValidarAssinatura(xml, message, "infNFe", "", "", "", ""));
    }
    // Refusing the document is not enough: an empty list shows that nothing was requested before
    // the refusal.
    EXPECT_TRUE(server.Requests().empty());
}

// --- schemas ------------------------------------------------------------------------

TEST_F(XmlSign, SchemaValidation) {
    const std::string status =
        "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
        "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
    // Starts with an old text to show that a successful validation clears the message.
    std::string message = "anterior";
    EXPECT_TRUE(ssl.Validar(status, Schema("consStatServ_v4.00.xsd"), message));
    EXPECT_EQ(message, "");

    EXPECT_FALSE(ssl.Validar(Replace(status, "<cUF>35</cUF>", "<cUF>99</cUF>"), Schema("consStatServ_v4.00.xsd"),
                             message));
    // The message is an error number, a dash and the parser's text. The whole message has to
    // match, and "." does not match a line break, so it must also be a single line.
    EXPECT_TRUE(std::regex_match(message, std::regex("[0-9]+ - Element '\\{http://www.portalfiscal.inf.br/nfe\\}cUF'.*")))
        << message;

    EXPECT_FALSE(ssl.Validar("<consStatServ", Schema("consStatServ_v4.00.xsd"), message));
    EXPECT_EQ(message, "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");

    test::WriteFile(dir / "ruim.xsd", "<isto nao e um schema/>");
    // The file is well-formed XML but not a schema, which is reported apart from a fault in the
    // document.
    EXPECT_FALSE(ssl.Validar(status, (dir / "ruim.xsd").string(), message));
    EXPECT_EQ(message, "Erro: Schema inválido");

    // A schema file replaced on disk is read again, not taken from memory.
    const auto own = dir / "proprio.xsd";
    const std::string schemaHead = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    test::WriteFile(own, schemaHead + "<xs:element name=\"a\" type=\"xs:int\"/></xs:schema>");
    EXPECT_TRUE(ssl.Validar("<a>1</a>", own.string(), message)) << message;
    // Refused under the first schema and accepted after the file is replaced, so a schema kept in
    // memory by its path alone would fail the checks that follow.
    EXPECT_FALSE(ssl.Validar("<b>1</b>", own.string(), message));
    // The new text is longer by four characters, "integer" against "int", so the two files differ
    // in size even if both writes get the same time stamp.
    test::WriteFile(own, schemaHead + "<xs:element name=\"b\" type=\"xs:integer\"/></xs:schema>");
    EXPECT_TRUE(ssl.Validar("<b>1</b>", own.string(), message)) << message;
    EXPECT_FALSE(ssl.Validar("<a>1</a>", own.string(), message));

    // A schema that is not named or not on disk throws, unlike an invalid document or schema,
    // which returns false with a message.
    EXPECT_EQ(MessageOf([&] { ssl.Validar(status, "", message); }), "Arquivo de Schema não especificado");
    const std::string missing = (dir / "falta.xsd").string();
    EXPECT_EQ(MessageOf([&] { ssl.Validar(status, missing, message); }),
              "Arquivo \r\n" + missing + "\r\nNão encontrado");
}

TEST_F(XmlSign, SignedVoidingIsValidForTheOfficialSchema) {
    // The signature has to satisfy the schema as well as the verifiers: the library and xmllint
    // both validate the signed text, and xmlsec1 checks it with infInut as the element that
    // carries the identifier.
    const std::string signedXml = ssl.Assinar(kVoiding, "inutNFe", "infInut");
    std::string message;
    EXPECT_TRUE(ssl.Validar(signedXml, Schema("inutNFe_v4.00.xsd"), message)) << message;
    test::WriteFile(dir / "inut.xml", signedXml);
    // The nonet option keeps xmllint from fetching schemas over the network, so the result depends
    // on the local files alone.
    const auto linted = RunCommand("xmllint --noout --nonet --schema " + Shell(Schema("inutNFe_v4.00.xsd")) + " " +
                                   Shell(dir / "inut.xml"));
    EXPECT_EQ(linted.status, 0) << linted.output;
    EXPECT_EQ(XmlsecVerify(signedXml, "infInut").status, 0);

    // Unsigned, the same message misses its Signature.
    EXPECT_FALSE(ssl.Validar(kVoiding, Schema("inutNFe_v4.00.xsd"), message));
    EXPECT_NE(message.find("Signature"), std::string::npos) << message;
}

// The text just signed is checked as it is read, the one read back through its
// tree: both take the same notes as valid and refuse the same way.
TEST_F(XmlSign, AJustSignedTextIsCheckedAsATextReadBack) {
    // The value 7 is outside what the schema allows for tpAmb, and it is set before signing, so
    // the signature is sound and only the schema check can refuse.
    const std::string invalid = Replace(kVoiding, "<tpAmb>2</tpAmb>", "<tpAmb>7</tpAmb>");
    for (const std::string& voiding : {kVoiding, invalid}) {
        const std::string signedXml = ssl.Assinar(voiding, "inutNFe", "infInut");
        std::string asSigned, readBack;
        const bool valid = ssl.Validar(signedXml, Schema("inutNFe_v4.00.xsd"), asSigned);
        // The added line feed makes the text differ from the one just signed without changing its
        // elements, which sends it down the path for a text read back.
        EXPECT_EQ(ssl.Validar(signedXml + "\n", Schema("inutNFe_v4.00.xsd"), readBack), valid);
        // The messages must agree as well as the verdicts, so a caller cannot tell which path was
        // taken.
        EXPECT_EQ(asSigned, readBack);
        EXPECT_EQ(valid, voiding == kVoiding) << asSigned;
        if (!valid) {
            EXPECT_TRUE(std::regex_match(
                asSigned, std::regex("[0-9]+ - Element '\\{http://www.portalfiscal.inf.br/nfe\\}tpAmb'.*")))
                << asSigned;
        }
    }
}

// --- the second signer --------------------------------------------------------------

TEST_F(XmlSign, MsXmlSignerSignsVerifiablyAndChecks) {
    // Replaces the library chosen in SetUp but keeps the certificate and password already set.
    ssl.setSSLXmlSignLib(xsMsXml);
    const std::string signedXml = ssl.Assinar(kNote, "NFe", "infNFe");
    EXPECT_EQ(signedXml.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Element(signedXml, "X509Certificate"), ssl.GetCertificateData().CertificateData);
    const auto verified = XmlsecVerify(signedXml);
    EXPECT_EQ(verified.status, 0) << verified.output << "\n" << signedXml;
    std::string message;
    // With empty names this checker falls back on its default path to the signature, whereas the
    // libxml2 tests above pass "infNFe".
    EXPECT_TRUE(ssl.XmlSignBackend().ValidarAssinatura(signedXml, message, "", "", "", "", "")) << message;
    EXPECT_FALSE(
        ssl.XmlSignBackend().ValidarAssinatura(Replace(signedXml, "CAFÉ", "CAFE"), message, "", "", "", "", ""));
    EXPECT_FALSE(ssl.XmlSignBackend().ValidarAssinatura(kNote, message, "", "", "", "", ""));
    EXPECT_EQ(message, "Não foi possível ler o nó de Assinatura (.//ds:Signature)");

    // The libxml2 signer and this one agree on the signed content.
    TDFeSSL other;
    other.setSSLCryptLib(cryOpenSSL);
    other.setSSLXmlSignLib(xsLibXml2);
    // Hands over the certificate as data and not as a file path, so both signers hold the same
    // key.
    other.setDadosPFX(ssl.DadosPFX());
    other.setSenha("senha");
    // The same key and a deterministic signature method mean that equal values come from equal
    // SignedInfo texts, and so from equal digests of the content.
    EXPECT_EQ(Element(other.Assinar(kNote, "NFe", "infNFe"), "SignatureValue"), Element(signedXml, "SignatureValue"));

    // This signer looks for the closing tag in the text, so the error for a wrong document element
    // differs from the one the libxml2 signer gives.
    EXPECT_EQ(MessageOf([&] { ssl.Assinar("<NFe><infNFe Id=\"a\"></infNFe></NFe>", "Lote", ""); }),
              "Não encontrei final do elemento: </Lote>");

    std::string valid;
    EXPECT_FALSE(ssl.Validar("<a>", Schema("consStatServ_v4.00.xsd"), valid));
    EXPECT_TRUE(StartsWith(valid, "Não foi possível carregar o arquivo.")) << valid;
    // The load error also reports the line and position where parsing stopped.
    EXPECT_NE(valid.find("Lin: 1, Pos: "), std::string::npos) << valid;
}

TEST(MsXmlText, AdjustSignedXml) {
    const std::string signedText =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a><Signature><SignatureValue> AB\nCD </SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate>velho</X509Certificate></X509Data></KeyInfo></Signature></a>";
    // Three changes happen together: the declaration goes with the break after it, blanks and
    // breaks leave the signature value, so " AB\nCD " becomes "ABCD", and the old certificate
    // gives way to the one passed in.
    EXPECT_EQ(AdjustSignedXml(signedText, "NOVO"),
              "<a><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data><X509Certificate>NOVO"
              "</X509Certificate></X509Data></KeyInfo></Signature></a>");
    // With an empty KeyInfo there is nothing to replace, so the X509Data and X509Certificate
    // elements are created around the certificate.
    EXPECT_EQ(AdjustSignedXml("<a><SignatureValue>X</SignatureValue><KeyInfo></KeyInfo></a>", "C"),
              "<a><SignatureValue>X</SignatureValue><KeyInfo><X509Data><X509Certificate>C</X509Certificate>"
              "</X509Data></KeyInfo></a>");
    std::string node;
    std::string namespaces = "xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"";
    // Fills both arguments in place: an empty node gets the default path, and the namespace list
    // gains the "ds" prefix which that path needs, put before the entries the caller already had.
    TDFeSSLXmlSignMsXml::SetMsXmlDefaults(node, namespaces);
    EXPECT_EQ(node, ".//ds:Signature");
    EXPECT_EQ(namespaces, "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"");
}

}  // namespace
}  // namespace qk
