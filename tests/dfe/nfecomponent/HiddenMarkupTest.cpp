// Markup inside CDATA sections, comments and processing instructions is text:
// a refused answer (cStat 204) with an authorisation (cStat 100) hidden there
// must read as refused through every entry point that reads outside XML.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/RetAdmCSCNFCe.h"
#include "dfe/nfecomponent/messages/RetConsCad.h"
#include "dfe/nfecomponent/messages/RetConsSitNFe.h"
#include "dfe/nfecomponent/messages/RetEnvNFe.h"
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/nfecomponent/messages/RetInutNFe.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/RetConsReciDFe.h"
#include "dfe/runtime/RetConsStatServ.h"
#include "dfe/runtime/RetDistDFeInt.h"
#include "dfe/runtime/SoapBody.h"
#include "platform/text/Strings.h"
#include "support/HiddenMarkupCases.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// The answers and the searches for the real status share this text, so refused.find(S(204)) finds
// the element just as answer(204) wrote it.
std::string S(int cStat) { return "<cStat>" + std::to_string(cStat) + "</cStat>"; }

// One way to get a status out of a text. answer(c) builds the input and read gives back the
// status, or -1 when the reader rejects the text, so a rejected text can't pass for 204 or for the
// hidden 100.
struct EntryPoint {
    const char* name;
    std::function<std::string(int)> answer;  // a well-formed answer with that status
    std::function<int(const std::string&)> read;  // the status the reader takes from a text
};

// Takes the reader as a forwarding reference so that the table can pass a temporary; inside, r is
// a named object that keeps its state from setArquivo to cStat.
template <class Reader>
int Status(Reader&& r, const std::string& text) {
    r.Leitor.setArquivo(text);
    return r.ReadXml() ? r.cStat : -1;
}

// Used twice: as the plain answer of the "status" entry and as the content of the SOAP envelope.
std::string StatusAnswer(int c) {
    return "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb>" + S(c) + "<xMotivo>m</xMotivo></retConsStatServ>";
}

// Swaps the protocol's status in a stored note. With c = 100 the text stays as it is, with 204 the
// same note reads as refused.
std::string NoteWithProtocol(int c) {
    // Without its declaration, whose "?>" would end a hiding instruction.
    std::string text = test::ReadFile(test::SourceDir() / "tests/fixtures/nfe/nfeProc-200-cana.xml");
    // The +2 steps over the two characters of "?>", so the text starts right after the
    // declaration.
    return Replace(text.substr(text.find("?>") + 2), "<cStat>100</cStat>", S(c));
}

// Where an answer has statuses at two levels, the outer one is fixed and c goes into the inner one
// that the entry reads.
const EntryPoint kEntryPoints[] = {
    {"status", StatusAnswer, [](const std::string& t) { return Status(TRetConsStatServ(""), t); }},
    {"sending",
     [](int c) { return "<retEnviNFe versao=\"4.00\"><tpAmb>2</tpAmb>" + S(c) + "<infRec><nRec>1</nRec></infRec></retEnviNFe>"; },
     [](const std::string& t) { return Status(TretEnvNFe(), t); }},
    {"batch result",
     [](int c) {
         // The batch keeps its own 104, so a reader that mixed up the two levels would give 104
         // instead of c.
         return "<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>104</cStat><protNFe versao=\"4.00\"><infProt>" +
                S(c) + "</infProt></protNFe></retConsReciNFe>";
     },
     [](const std::string& t) {
         TRetConsReciDFe r("NFe");
         r.Leitor.setArquivo(t);
         // The count guards against a hidden protocol taken as a second one: that would give
         // Count() = 2 and so -1, even if the first item still read 204.
         return r.ReadXml() && r.ProtDFe.Count() == 1 ? r.ProtDFe.Items(0).cStat : -1;
     }},
    {"consultation",
     [](int c) { return "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb>" + S(c) + "<chNFe>1</chNFe></retConsSitNFe>"; },
     [](const std::string& t) { return Status(TRetConsSitNFe(), t); }},
    {"consultation protocol",
     [](int c) {
         // The outer status is 100 on purpose: the protocol's 204 must not be replaced by the
         // status of the answer around it.
         return "<retConsSitNFe versao=\"4.00\"><cStat>100</cStat><protNFe versao=\"4.00\"><infProt>" + S(c) +
                "</infProt></protNFe></retConsSitNFe>";
     },
     [](const std::string& t) {
         TRetConsSitNFe r;
         r.Leitor.setArquivo(t);
         return r.ReadXml() ? r.protNFe.cStat : -1;
     }},
    {"event",
     [](int c) {
         // 128 is the status of the lot. The event's own status is c, and as with the batch,
         // exactly one event has to come out.
         return "<retEnvEvento versao=\"1.00\"><idLote>1</idLote><cStat>128</cStat><retEvento versao=\"1.00\">"
                "<infEvento>" + S(c) + "</infEvento></retEvento></retEnvEvento>";
     },
     [](const std::string& t) {
         TRetEventoNFe r;
         r.Leitor.setArquivo(t);
         return r.ReadXml() && r.retEvento.Count() == 1 ? r.retEvento.Items(0).RetInfEvento.cStat : -1;
     }},
    {"voiding",
     [](int c) { return "<retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb>" + S(c) + "</infInut></retInutNFe>"; },
     [](const std::string& t) { return Status(TRetInutNFe(), t); }},
    {"registry",
     [](int c) { return "<retConsCad versao=\"2.00\"><infCons>" + S(c) + "<infCad><IE>1</IE></infCad></infCons></retConsCad>"; },
     [](const std::string& t) { return Status(TRetConsCad(), t); }},
    {"csc",
     [](int c) { return "<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>" + S(c) + "</retAdmCscNFCe>"; },
     [](const std::string& t) { return Status(TRetAdmCSCNFCe(), t); }},
    {"distribution",
     [](int c) { return "<retDistDFeInt versao=\"1.01\"><tpAmb>2</tpAmb>" + S(c) + "<ultNSU>0</ultNSU></retDistDFeInt>"; },
     [](const std::string& t) {
         TRetDistDFeInt r("NFe");
         r.Leitor.setArquivo(t);
         return r.ReadXml() ? r.cStat : -1;
     }},
    {"soap envelope",
     [](int c) {
         // The hiding is put around or inside the whole envelope, so both steps are tried: the cut
         // of nfeResultMsg out of the text and the reading of what was cut.
         return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>" +
                StatusAnswer(c) + "</nfeResultMsg></soap:Body></soap:Envelope>";
     },
     [](const std::string& t) { return Status(TRetConsStatServ(""), ExtractElementContent(t, "nfeResultMsg")); }},
    {"note reader", NoteWithProtocol,
     [](const std::string& t) {
         // The reader fills the note it was given, so the status is taken from nfe and not from
         // the reader.
         TNFe nfe;
         TNFeR reader(nfe);
         reader.Leitor.setArquivo(t);
         return reader.ReadXml() ? nfe.procNFe.cStat : -1;
     }},
};

// Each form ends at its first closing mark, so a text to hide must not contain "]]>", "--" or
// "?>", or its tail would become real markup.
const std::function<std::string(const std::string&)> kHidings[] = {
    [](const std::string& s) { return "<![CDATA[" + s + "]]>"; },
    [](const std::string& s) { return "<!--" + s + "-->"; },
    [](const std::string& s) { return "<?x " + s + "?>"; },
};

}  // namespace

// Tries three positions for each hiding: before the root, just inside the root and just before the
// real status. The first two hide a whole authorised answer, the third only the status element.
TEST(HiddenMarkup, NoReaderTakesAStatusHiddenInCdataCommentsOrInstructions) {
    for (const EntryPoint& e : kEntryPoints) {
        SCOPED_TRACE(e.name);
        const std::string refused = e.answer(204);
        // Checked first, because the comparisons below say nothing about hiding if the reader
        // can't read the plain answer. A failure here ends the whole test, not just this entry.
        ASSERT_EQ(e.read(refused), 204) << "the plain answer";
        for (std::size_t h = 0; h < std::size(kHidings); ++h) {
            const auto& hide = kHidings[h];
            SCOPED_TRACE(h);
            // A whole authorised answer ahead of the real one, inside its
            // root, and the one element just ahead of the real one.
            EXPECT_EQ(e.read(hide(e.answer(100)) + refused), 204);
            // The first ">" closes the root's start tag. For <retConsStatServ versao="4.00"> it is
            // at offset 30, so root is 31 and the hidden answer becomes the root's first content.
            const std::size_t root = refused.find('>') + 1;
            EXPECT_EQ(e.read(refused.substr(0, root) + hide(e.answer(100)) + refused.substr(root)), 204);
            // Looks for the 204 and not for any cStat, so in answers with an outer 100, 104 or 128
            // the hiding stands next to the inner status.
            const std::size_t status = refused.find(S(204));
            EXPECT_EQ(e.read(refused.substr(0, status) + hide(S(100)) + refused.substr(status)), 204);
        }
    }
}

TEST(HiddenMarkup, NoteItemsAndSignatureAreNotTakenFromHiddenText) {
    const std::string note = test::ReadFile(test::SourceDir() / "tests/fixtures/nfe/nfeProc-difal-cartao.xml");
    // The result of ReadXml is dropped; the test judges what ended up in the note.
    auto read = [](const std::string& text, TNFe& nfe) {
        TNFeR reader(nfe);
        reader.Leitor.setArquivo(text);
        reader.ReadXml();
    };
    TNFe plain;
    read(note, plain);
    ASSERT_EQ(plain.Det.Count(), 3);
    // Without a digest in the fixture, the comparison at the end would match two empty texts and
    // prove nothing.
    ASSERT_FALSE(plain.Signature.DigestValue.empty());
    const std::size_t firstItem = note.find("<det nItem=");
    ASSERT_NE(firstItem, std::string::npos);
    const std::string fakeItem = "<det nItem=\"9\"><prod><cProd>FALSO</cProd></prod></det>";
    // Each round starts again from the untouched note and puts in four hidden pieces, working from
    // the front to the back.
    for (const auto& hide : kHidings) {
        // Ahead of the items, inside the first one, before the totals and
        // before the end of the document.
        const std::string ahead = hide(fakeItem + "<total>");
        std::string text = note.substr(0, firstItem) + ahead + note.substr(firstItem);
        // The search starts at firstItem + ahead.size(), where the first real item now begins.
        // From firstItem it would find the "</det>" of the fake item inside ahead.
        text.insert(text.find("</det>", firstItem + ahead.size()), hide("</det>" + fakeItem));
        // Searches from the end because ahead also contains "<total>". The hidden "<prod>" has no
        // end tag, so counting it as markup would upset the nesting.
        text.insert(text.rfind("<total>"), hide("<prod>"));
        text.insert(text.rfind("</infNFe>"), hide("<prod><imposto><ds:Signature>"));
        TNFe n;
        read(text, n);
        // An ASSERT, since Items(0) below needs an item to be there.
        ASSERT_EQ(n.Det.Count(), plain.Det.Count()) << text.substr(firstItem, 300);
        EXPECT_EQ(n.Det.Items(0).Prod.cProd, plain.Det.Items(0).Prod.cProd);
        EXPECT_EQ(n.Signature.DigestValue, plain.Signature.DigestValue);
    }
}

TEST(HiddenMarkup, SplitWalksTheTextOnceAndSkipsHiddenEnds) {
    const std::string doc = "<NFe><a/></NFe>";
    const std::string proc = "<nfeProc><NFe><b/></NFe><protNFe/></nfeProc>";
    struct Case {
        std::string text;
        std::vector<std::string> documents;
    };
    // White space between documents belongs to neither, a document without its end is not
    // returned, and text after the last end is dropped. The splitter goes by end tags alone:
    // "<NFe/></NFe>" is not well formed and still comes out as one document.
    const Case cases[] = {
        {"", {}},
        {"  \r\n", {}},
        {doc + "\r\n " + doc, {doc, doc}},
        {doc + proc, {doc, proc}},
        {proc + doc, {proc, doc}},
        {"<NFe><![CDATA[</NFe><protNFe>]]></NFe>", {"<NFe><![CDATA[</NFe><protNFe>]]></NFe>"}},
        {"<!-- <nfeProc> --><NFe/></NFe>", {"<!-- <nfeProc> --><NFe/></NFe>"}},
        {"<NFe>sem fim", {}},
        {doc + "resto", {doc}},
    };
    for (const Case& c : cases) {
        // The pairs are the wrappers. A document that opens with one runs to that wrapper's end,
        // so proc stays whole instead of being cut at its inner "</NFe>". A wrapper named inside a
        // comment does not count.
        const auto found = SplitDocuments(c.text, "</NFe>", {{"<nfeProc", "</nfeProc>"}, {"<procNFe", "</procNFe>"}});
        EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), c.documents) << c.text;
    }
}

namespace {

// Has the same nItem as the real first item, so only the product code tells them apart.
const char* const kFakeItem = "<det nItem=\"1\"><prod><cProd>FALSO</cProd></prod><imposto/></det>";
// Sets reference, digest and signature value to FALSO, one for each signature field that NoteRead
// compares.
const char* const kFakeSignature =
    "<Signature><SignedInfo><Reference URI=\"#FALSO\"><DigestValue>FALSO</DigestValue></Reference></SignedInfo>"
    "<SignatureValue>FALSO</SignatureValue></Signature>";

// What a note read shows of its protocol, items and signature.
struct NoteRead {
    // The -1 defaults differ from a status or a count that was read.
    int cStat = -1;
    int items = -1;
    std::string firstProduct, digest, signatureValue, reference;
    // Compares field by field, so a single EXPECT_EQ covers status, item count, first product and
    // signature.
    bool operator==(const NoteRead&) const = default;
};

NoteRead ReadBack(const TNFe& nfe) {
    // The values follow the order in which NoteRead declares its members; the last four are all
    // strings, so a swap would compile unnoticed. Items(0) is read only when there is an item.
    return {nfe.procNFe.cStat, nfe.Det.Count(), nfe.Det.Count() > 0 ? nfe.Det.Items(0).Prod.cProd : "",
            nfe.Signature.DigestValue, nfe.Signature.SignatureValue, nfe.Signature.URI};
}

struct NoteEntry {
    const char* name;
    std::function<NoteRead(const std::string&)> read;  // raises when the text is refused
};

}  // namespace

// A processed note refused by the authority (204) with an authorisation, an
// item and a signature hidden by each hiding in each place reads its real
// status, items and signature through every way the program loads a note.
TEST(HiddenMarkup, NoteReadsTheRealStatusItemsAndSignatureWhereverMarkupIsHidden) {
    // Declared before the entries because the file entry's lambda holds a reference to it.
    test::TempDir dir;
    const std::string fixture = test::ReadFile(test::SourceDir() / "tests/fixtures/nfe/nfeProc-difal-cartao.xml");
    const std::string refused = Replace(fixture, "<cStat>100</cStat>", S(204));
    const NoteEntry entries[] = {
        {"reader",
         [](const std::string& t) {
             TNFe nfe;
             TNFeR reader(nfe);
             reader.Leitor.setArquivo(t);
             reader.ReadXml();
             return ReadBack(nfe);
         }},
        {"component from text",
         [](const std::string& t) {
             TQkNFe component;
             component.NotasFiscais().LoadFromString(t);
             return ReadBack(component.NotasFiscais().Items(0).NFe);
         }},
        {"component from file",
         [&dir](const std::string& t) {
             const std::filesystem::path file = dir / "nota.xml";
             test::WriteFile(file, t);
             TQkNFe component;
             component.NotasFiscais().LoadFromFile(file.string());
             return ReadBack(component.NotasFiscais().Items(0).NFe);
         }},
    };
    // The plain reader's result on the untouched text is the measure for all three entries. The
    // ASSERTs after it make sure that there is a real digest and reference to lose.
    const NoteRead real = entries[0].read(refused);
    ASSERT_EQ(real.cStat, 204);
    ASSERT_EQ(real.items, 3);
    ASSERT_FALSE(real.digest.empty());
    ASSERT_FALSE(real.reference.empty());
    // Each target: the element the hiding stands by, and what it hides.
    const std::pair<std::string, std::string> targets[] = {
        {"<cStat>204", S(100)},
        {"<det nItem=\"1\"", kFakeItem},
        {"<Signature", kFakeSignature},
        {"<infProt", "<protNFe versao=\"4.00\"><infProt>" + S(100) + "</infProt></protNFe>"},
    };
    for (const NoteEntry& e : entries) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.read(refused), real);
        for (const test::Hiding& h : test::kHidingsOfMarkup)
            for (const test::HidingPlace& p : test::kHidingPlaces)
                for (const auto& [element, fake] : targets) {
                    // Inside the status value, a hiding that does not keep the value changes the
                    // number itself, so the outcome is a refusal and not an equal note. The loop
                    // after this one checks that.
                    if (p.inValue && !h.keepsValue && element == "<cStat>204") continue;  // below
                    SCOPED_TRACE(std::string(h.name) + ", " + p.name + ", " + element);
                    // The offset is looked up in the unchanged text, so each fake goes next to the
                    // real element and never next to an earlier fake.
                    EXPECT_EQ(e.read(p.put(refused, refused.find(element), h.hide(fake))), real);
                }
        // Text before the status is part of it: not a number, refused.
        for (const test::Hiding& h : test::kHidingsOfMarkup) {
            if (h.keepsValue) continue;
            SCOPED_TRACE(h.name);
            EXPECT_THROW(e.read(Replace(refused, S(204), "<cStat>" + h.hide(S(100)) + "204</cStat>")), std::exception);
        }
    }
}

// Every answer reader, with an authorisation hidden by each hiding at each
// place around the real status: the status read is the real one, or the
// answer is refused when the hiding made the status's own text no number.
TEST(HiddenMarkup, AnswersReadTheRealStatusWhereverMarkupIsHidden) {
    for (const EntryPoint& e : kEntryPoints) {
        SCOPED_TRACE(e.name);
        const std::string refused = e.answer(204);
        // Taken once from the plain answer; every combination below starts from that same text.
        const std::size_t status = refused.find(S(204));
        for (const test::Hiding& h : test::kHidingsOfMarkup)
            for (const test::HidingPlace& p : test::kHidingPlaces) {
                SCOPED_TRACE(std::string(h.name) + ", " + p.name);
                const std::string text = p.put(refused, status, h.hide(S(100)));
                if (p.inValue && !h.keepsValue) {
                    // Either outcome is accepted here, an exception or some other number, but not
                    // the hidden 100. When read throws, the value stays -1 and the check passes.
                    int read = -1;
                    try {
                        read = e.read(text);
                    } catch (const std::exception&) {
                    }
                    EXPECT_NE(read, 100);
                } else {
                    EXPECT_EQ(e.read(text), 204) << text;
                }
            }
    }
}

