// The canonical form read straight from a plain text must be, byte for byte,
// what the parser's canonicaliser makes of the same element; anything outside
// plain documents is left to the parser.
#include "dfe/runtime/CanonicalText.h"

#include <gtest/gtest.h>

#include "dfe/runtime/LibXml2.h"

using qk::xml::CanonicalElement;

namespace {

// The reference result, made by libxml2. A failure comes back as a text that no canonical element
// can equal, so the comparison fails and shows the cause. The element points into doc, which must
// therefore live until Canonicalize has returned.
std::string FromTree(const std::string& text, const std::string& name) {
    qk::xml::DocPtr doc = qk::xml::ParseSafe(text);
    if (!doc) return "(não interpretado)";
    xmlNode* element = qk::xml::FindElement(xmlDocGetRootElement(doc.get()), name);
    if (element == nullptr) return "(sem elemento)";
    return qk::xml::Canonicalize(doc.get(), element);
}

// One input for both tests: the document, the name of the element to extract from it, and a label
// for failure messages.
struct Case {
    const char* what;
    std::string text, element;
};

}  // namespace

TEST(CanonicalText, EqualsTheParsersCanonicalForm) {
    // In the first case infNFe receives the xmlns declared on its parent, Id moves before versao,
    // and the empty vazio is written as a start and an end tag.
    const Case cases[] = {
        {"attributes sorted, empty elements closed, namespace on the apex",
         R"(<?xml version="1.0" encoding="UTF-8"?><NFe xmlns="http://www.portalfiscal.inf.br/nfe">)"
         R"(<infNFe versao="4.00" Id="NFe35"><ide><cUF>35</cUF><vazio/><x b='2' a="1"/></ide></infNFe></NFe>)",
         "infNFe"},
        {"references decoded and written as the canonical form escapes them",
         R"(<a xmlns="urn:x:y"><b t="&quot;a&apos; &amp; &gt;" u='say "hi"'>&lt;M&amp;A&gt; "D'AGUA" &apos;x&quot; 3 > 2</b></a>)",
         "b"},
        {"letters beyond ASCII pass as they are",
         "<r><nome>Ação São João – € 𝄞 ç</nome></r>", "nome"},
        {"namespace changes below the apex and an undeclared default",
         R"(<r xmlns="http://a.example/"><s><t xmlns="urn:b:c"><u xmlns=""><v xmlns="urn:b:c"/></u>)"
         R"(<w xmlns="urn:b:c">same</w></t></s></r>)",
         "s"},
        {"the root itself, with blanks in tags and between elements",
         "<?xml version=\"1.0\"?>\n<root  b=\"1\"\n   a=\"2\" >\n  <c >text</c >\n  <d/>\n</root >\n", "root"},
        {"the first of two elements of the name, nested deeper",
         "<r><p><q><alvo n=\"1\"><alvo n=\"2\"/></alvo></q></p><alvo n=\"3\"/></r>", "alvo"},
        {"an element without namespace under none",
         "<evento><infEvento Id=\"ID1\"><tpAmb>2</tpAmb></infEvento></evento>", "infEvento"},
    };
    for (const Case& c : cases) {
        const auto plain = CanonicalElement(c.text, c.element);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(plain.has_value()) << c.what;
        EXPECT_EQ(*plain, FromTree(c.text, c.element)) << c.what;
    }
}

TEST(CanonicalText, LeavesToTheParserWhatIsNotPlain) {
    // An empty result means "use the parser", whether the text is well-formed or not. Several
    // cases have a plain <a> and the obstacle elsewhere, such as the DOCTYPE, the second root or
    // the trailing x, so the whole document has to be scanned and not just the element asked for.
    const Case cases[] = {
        {"comment", "<r><a><!-- x --></a></r>", "a"},
        {"processing instruction", "<r><a><?pi x?></a></r>", "a"},
        {"CDATA section", "<r><a><![CDATA[x]]></a></r>", "a"},
        {"DOCTYPE", "<!DOCTYPE r><r><a/></r>", "a"},
        {"prefixed element", "<r xmlns:p=\"urn:p:q\"><p:a/></r>", "a"},
        {"prefixed attribute", "<r><a xml:lang=\"pt\"/></r>", "a"},
        {"character reference", "<r><a>&#xA;</a></r>", "a"},
        {"other entity", "<r><a>&nbsp;</a></r>", "a"},
        {"carriage return", "<r><a>x\r\ny</a></r>", "a"},
        {"line feed in an attribute", "<r><a v=\"x\ny\"/></r>", "a"},
        {"relative namespace", "<r xmlns=\"nfe\"><a/></r>", "a"},
        {"duplicate attribute", "<r><a v=\"1\" v=\"2\"/></r>", "a"},
        {"attributes without a blank between", "<r><a v=\"1\"w=\"2\"/></r>", "a"},
        {"mismatched end tag", "<r><a></b></r>", "a"},
        {"unclosed element", "<r><a></a>", "a"},
        {"two roots", "<r><a/></r><s/>", "a"},
        {"text outside the root", "<r><a/></r>x", "a"},
        {"']]>' in text", "<r><a>]]></a></r>", "a"},
        {"'<' in an attribute", "<r><a v=\"<\"/></r>", "a"},
        {"invalid UTF-8", "<r><a>\xC3(</a></r>", "a"},
        {"control character", "<r><a>\x01</a></r>", "a"},
        {"byte order mark", "\xEF\xBB\xBF<r><a/></r>", "a"},
        {"no such element", "<r><b/></r>", "a"},
    };
    // Going on after a failure lists every construct that is wrongly accepted in one run.
    for (const Case& c : cases) EXPECT_FALSE(CanonicalElement(c.text, c.element).has_value()) << c.what;
}
