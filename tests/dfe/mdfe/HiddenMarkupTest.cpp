// Markup inside CDATA sections, comments and processing instructions is text
// for the manifest reader, its answer readers and the manifest collection: a
// refused answer (cStat 204) with an authorisation (cStat 100) hidden there
// reads as refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MDFeSamples.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/MDFeR.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/mdfe/RetMDFe.h"
#include "dfe/runtime/RetConsReciDFe.h"
#include "dfe/runtime/RetConsStatServ.h"
#include "platform/file/ReplacingFile.h"
#include "support/HiddenMarkupCases.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::mdfe {
namespace {

using namespace samples;

// Also serves as a search text: the tests find the real status in an answer by looking for S(204).
std::string S(int cStat) { return "<cStat>" + std::to_string(cStat) + "</cStat>"; }

std::string Protocol(int cStat) {
    return "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><nProt>935240000012345</nProt>" + S(cStat) +
           "<xMotivo>m</xMotivo></infProt></protMDFe>";
}

// Takes a temporary reader as well as a named one. A refused text gives -1, which can't be
// confused with the 204 or 100 the tests use.
template <class Reader>
int Status(Reader&& r, const std::string& text) {
    r.Leitor.setArquivo(text);
    return r.ReadXml() ? r.cStat : -1;
}

// The three wrappings in which markup counts as text. What is put in must not hold the wrapping's
// own end mark, or the rest would become visible. A declaration, for instance, would end the
// processing instruction early, which is why Processed cuts it off.
const std::function<std::string(const std::string&)> kHidings[] = {
    [](const std::string& s) { return "<![CDATA[" + s + "]]>"; },
    [](const std::string& s) { return "<!--" + s + "-->"; },
    [](const std::string& s) { return "<?x " + s + "?>"; },
};

class HiddenText : public ManifestTest {
protected:
    // A processed manifest (without its declaration) with that status.
    std::string Processed(int number, int cStat) {
        // A collection of its own, so that building a document leaves the one under test in a
        // derived fixture untouched.
        TQkMDFe other;
        Manifesto& m = other.Manifestos().Add();
        FillRoad(m.MDFe);
        // The number tells documents apart once several have been joined into one text.
        m.MDFe.Ide.nMDF = number;
        const std::string xml = m.GenerateXml();
        return "<mdfeProc versao=\"3.00\">" + xml.substr(xml.find("<MDFe")) + Protocol(cStat) + "</mdfeProc>";
    }
    // Static and of the same shape as the other read functions, so it can stand in their tables as
    // it is.
    static int ProtocolStatus(const std::string& text) {
        TMDFe manifest;
        Read(text, manifest);
        return manifest.procMDFe.cStat;
    }
};

// A reader under test: answer builds a text with the given status, and read gives back the status
// found in such a text, or -1 when a reader refuses it.
struct EntryPoint {
    const char* name;
    std::function<std::string(int)> answer;
    std::function<int(const std::string&)> read;
};

TEST_F(HiddenText, NoReaderTakesAStatusHiddenInCdataCommentsOrInstructions) {
    // Built once and reused for the status 204 in the last entry below.
    const std::string manifest = Processed(1, 204);
    const EntryPoint entryPoints[] = {
        {"status", [](int c) { return "<retConsStatServMDFe versao=\"3.00\"><tpAmb>2</tpAmb>" + S(c) + "</retConsStatServMDFe>"; },
         [](const std::string& t) { return Status(TRetConsStatServ("MDFe"), t); }},
        {"sending", [](int c) { return "<retEnviMDFe versao=\"3.00\"><tpAmb>2</tpAmb>" + S(c) + "<infRec><nRec>1</nRec></infRec></retEnviMDFe>"; },
         [](const std::string& t) { return Status(TretEnvMDFe(), t); }},
        {"batch result",
         [](int c) { return "<retConsReciMDFe versao=\"3.00\"><cStat>104</cStat>" + Protocol(c) + "</retConsReciMDFe>"; },
         [](const std::string& t) {
             TRetConsReciDFe r("MDFe");
             r.Leitor.setArquivo(t);
             // The status of the batch is 104 and not of interest. Demanding exactly one protocol
             // also catches a hidden one that is read as a second item.
             return r.ReadXml() && r.ProtDFe.Count() == 1 ? r.ProtDFe.Items(0).cStat : -1;
         }},
        {"event", [](int c) { return "<retEventoMDFe versao=\"3.00\"><infEvento>" + S(c) + "</infEvento></retEventoMDFe>"; },
         [](const std::string& t) { return Status(TRetEventoMDFe(), t); }},
        {"consultation", [](int c) { return "<retConsSitMDFe versao=\"3.00\"><tpAmb>2</tpAmb>" + S(c) + "</retConsSitMDFe>"; },
         [](const std::string& t) { return Status(TRetConsSitMDFe(), t); }},
        {"consultation protocol",
         [](int c) { return "<retConsSitMDFe versao=\"3.00\"><cStat>100</cStat>" + Protocol(c) + "</retConsSitMDFe>"; },
         [](const std::string& t) {
             // The outer status is 100 here so that the protocol is read at all; the status
             // compared is the protocol's.
             TRetConsSitMDFe r;
             r.Leitor.setArquivo(t);
             return r.ReadXml() ? r.protMDFe.cStat : -1;
         }},
        {"not closed", [](int c) { return "<retConsMDFeNaoEnc versao=\"3.00\"><tpAmb>2</tpAmb>" + S(c) + "</retConsMDFeNaoEnc>"; },
         [](const std::string& t) { return Status(TRetConsMDFeNaoEnc(), t); }},
        {"manifest reader", [&](int c) { return c == 204 ? manifest : Processed(1, c); }, ProtocolStatus},
    };
    for (const EntryPoint& e : entryPoints) {
        SCOPED_TRACE(e.name);
        const std::string refused = e.answer(204);
        // The plain text must read as 204 first, otherwise the comparisons below would prove
        // nothing about hiding.
        ASSERT_EQ(e.read(refused), 204) << "the plain answer";
        for (const auto& hide : kHidings) {
            // Hidden ahead of the root, then just inside it, then right before the real status.
            // Each time a search that takes the first match in the raw text would find 100.
            EXPECT_EQ(e.read(hide(e.answer(100)) + refused), 204);
            // These texts have no declaration, so the first closing bracket is the end of the
            // root's start tag.
            const std::size_t root = refused.find('>') + 1;
            EXPECT_EQ(e.read(refused.substr(0, root) + hide(e.answer(100)) + refused.substr(root)), 204);
            // Where an answer has an outer status as well, that one is 104 or 100, so this finds
            // the status that the entry's read function returns.
            const std::size_t status = refused.find(S(204));
            EXPECT_EQ(e.read(refused.substr(0, status) + hide(S(100)) + refused.substr(status)), 204);
        }
    }
    // The groups after the documents are read from the last visible end of
    // them, never from one hidden after it.
    for (const auto& hide : kHidings) {
        const std::size_t at = manifest.find("<protMDFe");
        // The hidden text imitates an end of the documents followed by an authorisation, placed
        // after the real end and before the real protocol.
        EXPECT_EQ(ProtocolStatus(manifest.substr(0, at) + hide("</infDoc>" + Protocol(100)) + manifest.substr(at)), 204);
    }
}

// --- the collection ---------------------------------------------------------------

class ManifestFile : public HiddenText {
protected:
    test::TempDir dir;
    TQkMDFe mdfe;
    TManifestos& list() { return mdfe.Manifestos(); }
};

// The first document carries hidden end tags of the manifest and of its wrapper. A split at the
// raw end tag would cut it short and take the false protocol with it.
TEST_F(ManifestFile, AnEndHiddenInADocumentDoesNotSplitIt) {
    const std::string refused = Processed(1, 204);
    for (const auto& hide : kHidings) {
        const std::size_t at = refused.find("</infDoc>");
        const std::string text =
            refused.substr(0, at) + hide("</MDFe>" + Protocol(100) + "</mdfeProc>") + refused.substr(at);
        list().Clear();
        // Two documents in one text, parted by a line break, must give exactly two items, the
        // second with its own number.
        ASSERT_TRUE(list().LoadFromString(text + "\r\n" + Processed(2, 100)));
        ASSERT_EQ(list().Count(), 2);
        EXPECT_EQ(list().Items(0).MDFe.procMDFe.cStat, 204);
        EXPECT_TRUE(list().Items(0).XmlText().ends_with(text)) << "the whole document, its declaration ahead";
        EXPECT_EQ(list().Items(1).MDFe.Ide.nMDF, 2);
    }
}

// An authorisation hidden by each hiding at each place around the real
// protocol (204) of a manifest: the reader, the collection from text and the
// collection from file read the real status and number.
TEST_F(ManifestFile, TheRealProtocolIsReadWhereverMarkupIsHidden) {
    const std::string refused = Processed(1, 204);
    // Loads the text into an emptied collection, straight or through a file, and returns the
    // status of its only document, or -1 if there is not exactly one. Clearing first matters
    // because the collection is shared by all rounds.
    auto collection = [this](const std::string& text, bool fromFile) {
        list().Clear();
        if (fromFile) {
            test::WriteFile(dir / "manifesto.xml", text);
            list().LoadFromFile((dir / "manifesto.xml").string());
        } else {
            list().LoadFromString(text);
        }
        EXPECT_EQ(list().Count(), 1);
        return list().Count() == 1 ? list().Items(0).MDFe.procMDFe.cStat : -1;
    };
    // The same text goes by three ways: the reader alone, the collection from a string and the
    // collection from a file.
    const std::function<int(const std::string&)> entries[] = {
        ProtocolStatus,
        [&](const std::string& t) { return collection(t, false); },
        [&](const std::string& t) { return collection(t, true); },
    };
    // The places are sought in the real text. The first anchor includes 204 and so falls on the
    // protocol's status; the others fall on the protocol's start and on its number.
    for (const char* element : {"<cStat>204", "<protMDFe", "<nProt>"})
        for (const test::Hiding& h : test::kHidingsOfMarkup)
            for (const test::HidingPlace& p : test::kHidingPlaces) {
                // a status whose own text holds text is no number: refused
                if (p.inValue && !h.keepsValue && std::string_view(element) == "<cStat>204") continue;
                SCOPED_TRACE(std::string(h.name) + ", " + p.name + ", " + element);
                // Both a bare status and a whole protocol are hidden, so a reader looking for
                // either one would be caught.
                const std::string text = p.put(refused, refused.find(element), h.hide(S(100) + Protocol(100)));
                for (const auto& read : entries) EXPECT_EQ(read(text), 204);
            }
}

TEST_F(ManifestFile, AFileBeyondItsSizeIsRefusedUnread) {
    const std::string path = dir.str() + "enorme.xml";
    test::WriteFile(path, "");
    // 2 shifted left by 30 is 2147483648 bytes, the figure the message must show with its dots.
    // The file is only extended to that size, and no content is written by the test.
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
    const std::string message = test::MessageOf([&] { list().LoadFromFile(path); });
    EXPECT_NE(message.find("enorme.xml\" tem 2.147.483.648 bytes"), std::string::npos) << message;
    // The refusal leaves no half-made item behind.
    EXPECT_EQ(list().Count(), 0);
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

// What the reader cuts by hand goes past hidden markup too: a vehicle's own UF
// after an owner's end tag hidden in a comment, and a unit's amount whose
// text holds a comment with its end tag.
TEST_F(HiddenText, AVehiclesUfAndAUnitsAmountAreReadPastHiddenEnds) {
    std::string text = Processed(1, 100);
    // The comment holds an owner's end tag and a state of RJ just before the vehicle's own end. A
    // search for the last end of an owner in the raw text would land there and read RJ instead of
    // SP.
    text.insert(text.find("</veicTracao>"), "<!--</prop><UF>RJ</UF>-->");
    const std::string key = AccessKey(55, 1) + "</chNFe>";
    // The unit is put right behind the key of the invoice, so it belongs to that document. Its
    // amount is split by a comment that holds the amount's own end tag.
    text.insert(text.find(key) + key.size(),
                "<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC1234</idUnidTransp>"
                "<qtdRat>1<!--</qtdRat>-->2.5</qtdRat></infUnidTransp>");
    TMDFe manifest;
    Read(text, manifest);
    EXPECT_EQ(manifest.rodo.veicTracao.UF, "SP");
    const auto& document = manifest.infDoc.infMunDescarga.Items(0).infNFe.Items(0);
    ASSERT_EQ(document.infUnidTransp.Count(), 1);
    // The text on both sides of the comment is joined: 1 and 2.5 give 12.5. Stopping at the hidden
    // end tag would give 1.
    EXPECT_EQ(document.infUnidTransp.Items(0).qtdRat, Money::FromDouble(12.5));
}

}  // namespace
}  // namespace qk::mdfe
