/*
 * Checks the XML text of a Signature element and the CSRT hash. TSignature holds four values;
 * GenerateXml writes them through its own Gerador, which keeps the text and a list of alerts, and
 * the result is false when a value was too long. Nothing is signed here: the values are plain
 * strings, and what is compared is the order and spelling of the elements.
 */
#include <gtest/gtest.h>

#include <string>

#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/Signature.h"

using namespace qk;

namespace {

// The text must match to the byte, without line breaks between elements. Empty values still give a
// start and an end tag, not the short form.
const std::string kTemplate =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
    "<Reference URI=\"\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
    "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>";

TEST(Signature, EmptyValuesGiveTheTemplate) {
    TSignature s;
    EXPECT_TRUE(s.GenerateXml());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, kTemplate);
    // A second run writes the element afresh.
    EXPECT_TRUE(s.GenerateXml());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, kTemplate);
}

TEST(Signature, ValuesAreWrittenUnescapedAndAnOverlongOneIsKept) {
    TSignature s;
    s.URI = "#NFe35240311222333000181550010000000011000000010";
    // The blanks around the value have to disappear, while "=" stays as it is.
    s.DigestValue = " q1w2e3r4t5y6u7i8o9p0q1w2e3r= ";
    s.SignatureValue = "c2lnbmF0dXJl";
    s.X509Certificate = std::string(1800, 'M');
    // The certificate of 1800 characters is too long: the result is false and one alert is listed,
    // yet the value is written uncut.
    EXPECT_FALSE(s.GenerateXml());
    const std::string& xml = s.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<Reference URI=\"#NFe35240311222333000181550010000000011000000010\">"), std::string::npos);
    EXPECT_NE(xml.find("<DigestValue>q1w2e3r4t5y6u7i8o9p0q1w2e3r=</DigestValue>"), std::string::npos);
    EXPECT_NE(xml.find("<X509Certificate>" + s.X509Certificate + "</X509Certificate>"), std::string::npos);
    ASSERT_EQ(s.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(s.Gerador.ListaDeAlertas[0].find("ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o "
                                               "máximo permitido ["),
              std::string::npos);

    // The earlier alert must not spoil the result of a later run on the same object.
    s.X509Certificate = "MIIB";
    EXPECT_TRUE(s.GenerateXml());
}

TEST(Signature, IndentedElementEndsAtLevelZero) {
    TSignature s;
    s.Gerador.Opcoes.IdentarXML = true;
    s.GenerateXml();
    EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
    // The closing tag has 12 characters and CR LF two, so a last match at size minus 14 means that
    // nothing follows it.
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML.rfind("</Signature>\r\n"), s.Gerador.ArquivoFormatoXML.size() - 14);
}

TEST(Signature, AssignCopiesTheFourValuesOnly) {
    TSignature a, b;
    a.URI = "#x", a.DigestValue = "d", a.SignatureValue = "s", a.X509Certificate = "c";
    // Marks the target's generator, to show that Assign leaves its text alone.
    b.Gerador.ArquivoFormatoXML = "kept";
    b.Assign(a);
    EXPECT_EQ(b.URI + b.DigestValue + b.SignatureValue + b.X509Certificate, "#xdsc");
    EXPECT_EQ(b.Gerador.ArquivoFormatoXML, "kept");
}

// Expected values from: printf %s "$CSRT$KEY" | openssl dgst -sha1 -binary | base64
TEST(CsrtHash, IsTheBase64OfTheSha1OfCsrtAndKey) {
    const std::string key = "35240311222333000181650010000000011000000010";
    // With an empty csrt the hash covers the key alone. The 20 bytes of a SHA-1 give 28 characters
    // of Base64, the last one a "=".
    const struct {
        const char* csrt;
        const char* hash;
    } cases[] = {{"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "+ACzjf/YVEIEz53/VaVV8YWcre0="},
                 {"x", "XO6/wKRrrJcYPuYeqefMtSnN3ws="},
                 {"", "X5PSpKhBaXViSifk2pWmJ7IuIJk="}};
    for (const auto& c : cases) EXPECT_EQ(QkDFeUtil::ComputeCsrtHash(c.csrt, key), c.hash) << c.csrt;
}

}  // namespace
