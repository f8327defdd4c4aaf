/*
 * Prints NF-e events and judges the outcome from the text, barcodes and names of the PDFs, or from
 * the prepared page before a PDF exists. EventRun ties a component to a printer and a temporary
 * folder, and AddEvent stores an already answered event in that component. The print calls receive
 * nullptr, so the printer takes both events and notes from the component and pairs them by access
 * key. LoadNote therefore has to run before printing wherever issuer data is expected. The
 * watermark test builds the form directly, because it compares drawn images with band positions
 * that a finished PDF no longer carries.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/print/DAEventoRL.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "platform/report/Output.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// An access key has 44 digits: here 35 for the state, 2403 for year and month, 14 for the CNPJ,
// model 55, series 001, then number 000045871. The page shows the last as 000.045.871 and the
// month as 03/24. kOther differs in the number, 45872, and the check digit, so it matches no
// loaded note.
constexpr const char* kKey = "35240307148925000123550010000458711305719464";
constexpr const char* kOther = "35240307148925000123550010000458721305719461";

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The Id is the text "ID", a six-digit type code, the key and the sequence padded to two digits;
// sequence 2 ends in "02". File names are later checked against these parts. The returned
// reference points at the stored event, so callers fill in the details of its type before
// printing.
TInfEventoCollectionItem& AddEvent(TQkNFe& c, TpcnTipoEvento type, const std::string& key, int seq) {
    TInfEventoCollectionItem& ev = c.EventoNFe().Evento.AddNew();
    ev.InfEvento.Id = "ID" + std::to_string(110110 + (type == teCancelamento ? 1 : 0)) + key + PadLeft(std::to_string(seq), 2, '0');
    ev.InfEvento.tpEvento = type;
    ev.InfEvento.chNFe = key;
    ev.InfEvento.tpAmb = taHomologacao;
    ev.InfEvento.dhEvento = DateTime::FromDateTime(2024, 3, 6, 9, 15, 0);
    ev.InfEvento.nSeqEvento = seq;
    ev.InfEvento.versaoEvento = "1.00";
    ev.RetInfEvento.cStat = 135;
    ev.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    ev.RetInfEvento.nProt = "135240000099999";
    ev.RetInfEvento.dhRegEvento = DateTime::FromDateTime(2024, 3, 6, 9, 15, 4);
    return ev;
}

// Members are destroyed in reverse order: the printer goes before the component whose address it
// was given, and the folder goes last, after everything that writes into it.
struct EventRun {
    qk::test::TempDir dir;
    TQkNFe component;
    TQkNFeDANFeRL printer;
    EventRun() {
        printer.MostraPreview = false;
        printer.MostraStatus = false;
        printer.setPathPDF(dir.str());
        printer.setQkNFe(&component);
    }
    void LoadNote() {
        component.NotasFiscais().LoadFromFile(
            (qk::test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
    }
    // ArquivoPDF holds one path per line when several events were printed. Both kinds of line
    // break are reduced to \n first, so no path keeps a trailing \r that would make the existence
    // check fail.
    std::vector<std::string> Files() {
        return Split(Replace(printer.ArquivoPDF(), "\r\n", "\n"), '\n');
    }
};

}  // namespace

TEST(EventPrint, CorrectionLetterCancellationAndEpec) {
    EventRun run;
    run.LoadNote();
    TInfEventoCollectionItem& cce = AddEvent(run.component, teCCe, kKey, 1);
    // The conditions are one run of text; the page has to break it after "1:" and at the
    // semicolon, giving each numbered clause its own line. The correction text below likewise
    // breaks at its semicolon.
    cce.InfEvento.detEvento.SetUsageConditions("A Carta de Correcao e disciplinada pelo art. 1: I - as variaveis de "
                                               "calculo;II - a correcao de dados cadastrais");
    cce.InfEvento.detEvento.xCorrecao = "Onde se le CAIXA leia-se FARDO;Peso bruto 230 kg";
    run.printer.ImprimirEVENTOPDF(nullptr);
    const std::string text = qk::test::PdfText(run.printer.ArquivoPDF());
    EXPECT_TRUE(Has(text, "CARTA DE CORREÇÃO ELETRÔNICA")) << text;
    EXPECT_TRUE(Has(text, "A Carta de Correcao e disciplinada pelo art. 1:\n")) << text;
    EXPECT_TRUE(Has(text, "\nI - as variaveis de calculo\n")) << text;
    EXPECT_TRUE(Has(text, "\nII - a correcao de dados cadastrais\n")) << text;
    EXPECT_TRUE(Has(text, "Onde se le CAIXA leia-se FARDO\nPeso bruto 230 kg")) << text;
    EXPECT_TRUE(Has(text, "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    // Status code and reason are stored apart by AddEvent and printed joined by " - ".
    EXPECT_TRUE(Has(text, "135 - Evento registrado e vinculado a NF-e"));
    EXPECT_TRUE(Has(text, "000.045.871"));
    EXPECT_TRUE(Has(text, "03/24"));
    EXPECT_TRUE(Has(text, "DISTRIBUIDORA SERRA AZUL LTDA"));  // the note was found by its key
    const auto codes = qk::test::PdfBarcodes(run.printer.ArquivoPDF());
    // PdfBarcodes gives each code as its kind, a colon and the content, so this proves that the
    // bars encode the full key and not just that the digits are printed beside them.
    EXPECT_NE(std::find(codes.begin(), codes.end(), std::string("CODE-128:") + kKey), codes.end());
    // No document name was set, so the printer makes up its own, with this ending.
    EXPECT_TRUE(EndsWith(run.printer.ArquivoPDF(), "-procEventoNFe.pdf"));

    // A cancellation with no note: the justification, no issuer or recipient.
    EventRun cancel;
    AddEvent(cancel.component, teCancelamento, kKey, 1).InfEvento.detEvento.xJust = "Erro na digitacao do pedido";
    cancel.printer.ImprimirEVENTOPDF(nullptr);
    const std::string c = qk::test::PdfText(cancel.printer.ArquivoPDF());
    EXPECT_TRUE(Has(c, "CANCELAMENTO DE NF-E"));
    EXPECT_TRUE(Has(c, "Erro na digitacao do pedido"));
    EXPECT_FALSE(Has(c, "EMITENTE"));
    EXPECT_FALSE(Has(c, "DESTINATÁRIO / REMETENTE"));

    EventRun epec;
    TInfEventoCollectionItem& e = AddEvent(epec.component, teEPECNFe, kKey, 1);
    e.InfEvento.detEvento.dest.CNPJCPF = "33527618000163";
    e.InfEvento.detEvento.vNF = Money::Parse("17194,23");
    e.InfEvento.detEvento.vICMS = Money::Parse("1917,57");
    e.InfEvento.detEvento.vST = Money::Parse("1406,40");
    epec.printer.ImprimirEVENTOPDF(nullptr);
    // Proportional type: pdftotext gives the aligning blanks as one.
    auto squash = [](std::string x) {
        // Each pass removes one blank of a pair, so three blanks become two and then one, and the
        // loop ends when no pair is left. The expected lines go through the same function,
        // otherwise their padding would not match.
        for (std::size_t p; (p = x.find("  ")) != std::string::npos;) x.erase(p, 1);
        return x;
    };
    const std::string t = squash(qk::test::PdfText(epec.printer.ArquivoPDF()));
    EXPECT_TRUE(Has(t, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"));
    for (const char* line : {"Destinatário    : 33.527.618/0001-63\n", "Valor da Nota   : 17.194,23\n",
                             "Valor do ICMS   : 1.917,57\n", "Valor do ICMS ST: 1.406,40\n"})
        EXPECT_TRUE(Has(t, squash(line))) << line << "\n" << t;
}

TEST(EventPrint, EntryPointsPairEventsWithTheirNotes) {
    EventRun run;
    run.LoadNote();
    AddEvent(run.component, teCCe, kKey, 1).InfEvento.detEvento.xCorrecao = "Primeira";
    AddEvent(run.component, teCCe, kOther, 2).InfEvento.detEvento.xCorrecao = "Segunda";
    // Preview: one window each; the event whose note is not loaded prints without it.
    struct Taker : report::PreviewPort {
        // The report arrives by reference, so a copy is kept to be examined after the print call
        // has returned.
        void Show(report::PreparedReport& p) override { shown.push_back(p); }
        std::vector<report::PreparedReport> shown;
    } taker;
    report::SetPreviewPort(&taker);
    run.printer.MostraPreview = true;
    run.printer.ImprimirEVENTO(nullptr);
    // The port is a global setting and taker is a local object. It is withdrawn before the ASSERT
    // below, which may leave the test early and would otherwise leave a dangling pointer for later
    // tests.
    report::SetPreviewPort(nullptr);
    ASSERT_EQ(taker.shown.size(), 2u);
    // Each drawn text ends in a newline, so a search for a name plus "\n" matches only where a
    // text ends with that name.
    auto texts = [](const report::PreparedReport& p) {
        std::string all;
        for (const auto& t : p.pages.at(0).Texts()) all += t + "\n";
        return all;
    };
    EXPECT_TRUE(Has(texts(taker.shown[0]), "DISTRIBUIDORA SERRA AZUL LTDA\n"));
    EXPECT_TRUE(Has(texts(taker.shown[1]), "Segunda"));
    EXPECT_FALSE(Has(texts(taker.shown[1]), "DISTRIBUIDORA SERRA AZUL LTDA\n"));

    // One name for two events: the second's Id goes before the extension.
    run.printer.setNomeDocumento("evento.pdf");
    run.printer.ImprimirEVENTOPDF(nullptr);
    const auto files = run.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(EndsWith(files[0], "/evento.pdf")) << files[0];
    // The Id goes in without its leading "ID": type code 110110, the key, then sequence 02.
    // Without this suffix the second event would overwrite the first one's file.
    EXPECT_TRUE(EndsWith(files[1], "/evento-110110" + std::string(kOther) + "02.pdf")) << files[1];
    for (const auto& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;

    // The stream holds the last event, the unmatched one itself, without a note.
    std::ostringstream out;
    // Text already in the stream must be replaced, not kept in front of the PDF; the "%PDF" check
    // below depends on it.
    out << "lixo de antes";
    run.printer.ImprimirEVENTOPDF(out, nullptr);
    const auto pdf = run.dir.path() / "stream.pdf";
    // The temporary ofstream closes at the end of this statement, so the bytes are on disk before
    // PdfText opens the file.
    std::ofstream(pdf, std::ios::binary) << out.str();
    EXPECT_TRUE(StartsWith(out.str(), "%PDF"));
    const std::string last = qk::test::PdfText(pdf);
    EXPECT_TRUE(Has(last, "Segunda"));
    EXPECT_FALSE(Has(last, "Primeira"));
    EXPECT_FALSE(Has(last, "DISTRIBUIDORA SERRA AZUL LTDA"));

    // A key that is not 44 digits is refused, not printed with empty parts.
    EventRun bad;
    // These 25 digits stop after the series, so there would be no number to print.
    AddEvent(bad.component, teCCe, "3524030714892500012355001", 1);
    try {
        bad.printer.ImprimirEVENTOPDF(nullptr);
        // Reached only if the call did not throw; without it a silent success would pass the test.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Chave de acesso do evento inválida: \"3524030714892500012355001\" (são 44 dígitos)");
    }
    // This printer was given no component, and nullptr names no note either, so it has nothing to
    // print from.
    TQkNFeDANFeRL alone;
    try {
        alone.ImprimirEVENTO(nullptr);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Componente QkNFe não atribuído");
    }
}

TEST(EventPrint, TheWatermarkIsCentredAboveItsEventsBand) {
    qk::test::TempDir dir;
    const std::string file = (dir.path() / "marca.png").string();
    // The unusual size is how the mark is recognised among the page's images further down.
    QImage mark(200, 100, QImage::Format_RGB32);
    mark.fill(Qt::red);
    ASSERT_TRUE(mark.save(QString::fromStdString(file)));
    struct Case {
        TpcnTipoEvento type;
        const char* band;
    } cases[] = {{teCCe, "rlbCorrecao"}, {teCancelamento, "rlbDestinatario"}};
    for (const Case& c : cases) {
        EventRun run;
        run.LoadNote();
        run.printer.MarcadAgua = file;
        TInfEventoCollectionItem& ev = AddEvent(run.component, c.type, kKey, 1);
        // Both texts are filled in for either type, so one setup serves both cases.
        ev.InfEvento.detEvento.xCorrecao = "Onde se le CAIXA leia-se FARDO";
        ev.InfEvento.detEvento.xJust = "Erro na digitacao do pedido";
        TfrlDANFeEventoRLRetrato form(run.printer, ev, &run.component.NotasFiscais().GetItem(0).NFe);
        const report::PreparedReport pages = form.RLEvento.Prepare();
        const auto& images = pages.pages.at(0).images;
        const auto it = std::find_if(images.begin(), images.end(),
                                     [](const report::ImageItem& im) { return im.rect.size() == QSizeF(200, 100); });
        ASSERT_NE(it, images.end()) << c.band;
        const report::Band& band = *form.RLEvento.FindBand(c.band);
        // PrintedTop is read after Prepare has laid the page out; a negative value would make the
        // expected centre below meaningless.
        ASSERT_GE(band.PrintedTop, 0) << c.band;
        const double top = report::MmToPx(run.printer.MargemSuperior);
        const double bottom = band.PrintedTop + band.PrintHeight();
        // PrintedTop counts from the top margin. A band printed at 300 with height 100 ends at
        // 400, so the mark's centre belongs 200 below the margin. Sideways it is the middle of the
        // 742 px width, 371 px from the left margin.
        EXPECT_NEAR(it->rect.center().y(), top + bottom / 2, 1) << c.band;
        EXPECT_NEAR(it->rect.center().x(), report::MmToPx(run.printer.MargemEsquerda) + 742 / 2.0, 1) << c.band;
        if (c.type != teCCe) continue;
        // the correction in its frame
        const report::Page& page = pages.pages.at(0);
        const auto text = std::find_if(page.texts.begin(), page.texts.end(), [](const report::TextItem& t) {
            return t.text == "Onde se le CAIXA leia-se FARDO";
        });
        ASSERT_NE(text, page.texts.end());
        // Requiring pen > 0 leaves out boxes without a visible line, and the full width of 742
        // leaves out smaller cells.
        EXPECT_TRUE(std::any_of(page.boxes.begin(), page.boxes.end(), [&](const report::BoxItem& b) {
            return b.rect.width() == 742 && b.pen > 0 && b.rect.contains(text->rect);
        }));
    }
    // no file, no watermark
    EventRun run;
    run.printer.MarcadAgua = (dir.path() / "nenhuma.png").string();
    TInfEventoCollectionItem& ev = AddEvent(run.component, teCCe, kKey, 1);
    TfrlDANFeEventoRLRetrato form(run.printer, ev, nullptr);
    for (const auto& im : form.RLEvento.Prepare().pages.at(0).images) EXPECT_NE(im.rect.size(), QSizeF(200, 100));
}
