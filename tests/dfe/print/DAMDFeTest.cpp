/*
 * Prints sample manifests and their events through the report printer and checks what comes out. A
 * small fixture links a component to a printer that saves into a temporary folder, and each test
 * fills in a manifest and prints it. Some tests write a PDF and read back its text, properties and
 * barcodes; others switch the preview on and inspect the captured pages directly. Passing nullptr
 * prints what the component holds, while a pointer prints that one manifest. The status marks and
 * the document rows are also checked without printing, and the last tests cover the link between
 * printer and component and the failures a caller sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/DAMDFeRLRetrato.h"
#include "dfe/print/QkMDFeDAMDFeRL.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/mdfe/MDFeSamples.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TempDir.h"

using namespace qk;
namespace samples = qk::mdfe::samples;

namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Proportional type: pdftotext gives aligning blanks as one or several.
std::string Squashed(std::string x) {
    // Removes one blank of the first pair on each turn until no pair is left: three blanks become
    // two, then one. Both sides of a comparison have to go through this, or the expected text
    // would keep blanks the PDF text has lost.
    for (std::size_t p; (p = x.find("  ")) != std::string::npos;) x.erase(p, 1);
    return x;
}

// Each text item ends in a line break. A check for "X\n" therefore needs an item that ends in X,
// and "A\nB\n" needs B to be the very next item after A.
std::string PageText(const report::Page& page) {
    std::string all;
    for (const auto& t : page.Texts()) all += t + "\n";
    return all;
}

// A fixed text, the same for every manifest whatever its number. The test asks only that the
// printed code gives it back unchanged.
constexpr const char* kQr =
    "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=35240311222333000181580010000001231102030405&tpAmb=2";

// The order of the members matters. They are destroyed in reverse, so the printer goes first,
// while the component it is linked to still exists, and the folder goes last.
struct ManifestRun {
    qk::test::TempDir dir;
    mdfe::TQkMDFe component;
    TQkMDFeDAMDFeRL printer;
    ManifestRun() {
        // Off by default, so that a run shows no window. Tests that look at pages switch
        // MostraPreview on and collect the jobs with a PreviewTaker.
        printer.MostraPreview = false;
        printer.MostraStatus = false;
        printer.setPathPDF(dir.str());
        printer.SetQkMDFe(&component);
    }
    // The road sample under number `number`, with its key and QR text.
    mdfe::TMDFe& Add(int number) {
        mdfe::TMDFe& m = component.Manifestos().Add().MDFe;
        samples::FillRoad(m);
        m.Ide.nMDF = number;
        // The Id carries the "MDFe" prefix, while file names, job titles and barcodes are expected
        // to show the key without it.
        m.infMDFe.Id = "MDFe" + Key(number);
        m.infMDFeSupl.qrCodMDFe = kQr;
        return m;
    }
    // Manifest keys are made with 58 where the keys of the notes listed in them are made with 55.
    static std::string Key(int number) { return samples::AccessKey(58, number); }
    // After several events ArquivoPDF holds one path per line. Both kinds of line break are
    // brought to one before the split, so no path keeps a trailing carriage return.
    std::vector<std::string> Files() const { return Split(Replace(printer.ArquivoPDF(), "\r\n", "\n"), '\n'); }
};

}  // namespace

TEST(DAMDFe, AManifestNotYetSentIsAPdfNamedByItsKeyWithItsCodesReadable) {
    ManifestRun run;
    mdfe::TMDFe& m = run.Add(123);
    m.infAdic.infCpl = "Carga paletizada;Entregar no portão 2<br>Frágil";
    // nullptr prints the manifests the component holds, here the one just added. No protocol or
    // status was set, which is what makes it count as not yet sent.
    run.printer.ImprimirDAMDFePDF(nullptr);
    const std::string file = run.printer.ArquivoPDF();
    EXPECT_EQ(file, run.dir.str() + ManifestRun::Key(123) + "-mdfe.pdf");
    ASSERT_TRUE(std::filesystem::exists(file));

    const std::string text = qk::test::PdfText(file);
    EXPECT_TRUE(Has(text, "MDF-E NÃO ENVIADO PARA SEFAZ")) << text;
    EXPECT_FALSE(Has(text, "AMBIENTE DE HOMOLOGAÇÃO")) << "only the not-sent mark before a status";
    EXPECT_TRUE(Has(text, "EMPRESA TESTE LTDA"));
    EXPECT_TRUE(Has(text, "MODAL RODOVIÁRIO DE CARGA"));
    // The number is padded to nine digits and grouped, so 123 prints as 000.000.123.
    EXPECT_TRUE(Has(text, "000.000.123"));
    EXPECT_TRUE(Has(text, "15/03/2024 10:30:00"));
    EXPECT_TRUE(Has(text, "PESO TOTAL (Kg)"));
    EXPECT_TRUE(Has(text, "1.200,5000"));
    EXPECT_TRUE(Has(text, "ABC1D23 - SP"));
    EXPECT_TRUE(Has(text, "111.444.777-35"));
    EXPECT_TRUE(Has(text, "JOSE DA SILVA"));
    EXPECT_TRUE(Has(text, "Município de Descarregamento: RIO DE JANEIRO"));
    // The document list pads its label with blanks, which the PDF text may return in any number,
    // so both sides are squashed before comparing.
    EXPECT_TRUE(Has(Squashed(text), Squashed("NF-e          ") + QkDFeUtil::FormatAccessKey(samples::AccessKey(55, 1))))
        << text;
    // ";" and "<br>" each break the observation's line.
    EXPECT_TRUE(Has(text, "Carga paletizada\n")) << text;
    EXPECT_TRUE(Has(text, "\nEntregar no portão 2\n")) << text;
    EXPECT_TRUE(Has(text, "\nFrágil")) << text;
    EXPECT_TRUE(Has(text, "DATA / HORA DA IMPRESSÃO: "));

    const std::string info = qk::test::PdfInfo(file, true);
    EXPECT_TRUE(Has(info, "DAMDFe - MDFe nº 000.000.123")) << info;
    EXPECT_TRUE(Has(info, "Número:000.000.123; Data de emissão: 15/03/2024; CNPJ: 11222333000181")) << info;

    const auto codes = qk::test::PdfBarcodes(file, 1, 300);
    // Each code found is reported with its kind in front, so the check covers the type of the code
    // as well as its content.
    EXPECT_NE(std::find(codes.begin(), codes.end(), std::string("QR-Code:") + kQr), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "CODE-128:" + ManifestRun::Key(123)), codes.end());
}

TEST(DAMDFe, AnAlphanumericCnpjKeepsItsLetters) {
    ManifestRun run;
    mdfe::TMDFe& m = run.Add(124);
    // A CNPJ with letters keeps the usual mask by position, in groups of 2, 3, 3, 4 and 2:
    // XT9CDVWJ000172 prints as XT.9CD.VWJ/0001-72. Dropping everything but digits would lose most
    // of it.
    m.Emit.CNPJCPF = "XT9CDVWJ000172";
    run.printer.ImprimirDAMDFePDF(nullptr);
    const std::string text = qk::test::PdfText(run.printer.ArquivoPDF());
    EXPECT_TRUE(Has(text, "CNPJ: XT.9CD.VWJ/0001-72")) << text;
}

TEST(DAMDFe, StatusMarksByStatusEnvironmentAndThePrintersFlags) {
    // first is the mark for a manifest not sent or from the test environment, and the not-sent
    // mark wins: status 0 in homologation shows it alone. second is the state. Under status 100
    // the closed flag beats the cancelled flag, but status 101 means cancelled even when the
    // closed flag is set. A local code such as -102 counts as not sent.
    struct Case {
        int cStat;
        TpcnTipoAmbiente environment;
        bool cancelled, closed;
        const char* first;
        const char* second;
    } cases[] = {
        {0, taHomologacao, true, false, "MDF-E NÃO ENVIADO PARA SEFAZ", ""},
        {100, taProducao, false, false, "", ""},
        {100, taHomologacao, false, false, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", ""},
        {100, taProducao, true, false, "", "MDF-e CANCELADO"},
        {101, taProducao, false, false, "", "MDF-e CANCELADO"},
        {100, taProducao, false, true, "", "MDF-e ENCERRADO"},
        {100, taProducao, true, true, "", "MDF-e ENCERRADO"},
        {101, taProducao, false, true, "", "MDF-e CANCELADO"},
        {110, taProducao, false, false, "", "MDF-e DENEGADO"},
        {-102, taProducao, false, false, "MDF-E NÃO ENVIADO PARA SEFAZ", ""},
    };
    for (const Case& c : cases) {
        mdfe::TMDFe m;
        m.procMDFe.cStat = c.cStat;
        m.procMDFe.xMotivo = "Rejeicao local";
        m.Ide.tpAmb = c.environment;
        // Worked out from the manifest and two flags alone, so the whole table runs without
        // printing a page.
        const auto [first, second] = TfrlDAMDFeRLRetrato::StatusMarks(m, c.cancelled, c.closed);
        EXPECT_EQ(first, c.first) << c.cStat;
        EXPECT_EQ(second, c.second) << c.cStat << " " << c.cancelled << c.closed;
    }

    // Printed: an authorised manifest with Cancelada carries the mark, and its protocol.
    ManifestRun run;
    mdfe::TMDFe& m = run.Add(7);
    m.procMDFe.cStat = 100;
    m.procMDFe.nProt = "935240000001234";
    m.procMDFe.dhRecbto = DateTime::FromDateTime(2024, 3, 15, 10, 31, 5);
    // The flag belongs to the printer, not to the manifest: the same manifest with status 100
    // would print without this mark if the flag were off.
    run.printer.Cancelada = true;
    run.printer.ImprimirDAMDFePDF(&m);
    const std::string text = qk::test::PdfText(run.printer.ArquivoPDF());
    EXPECT_TRUE(Has(text, "MDF-e CANCELADO")) << text;
    // Both marks appear together, since the environment mark and the state mark are separate
    // texts.
    EXPECT_TRUE(Has(text, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    EXPECT_TRUE(Has(text, "935240000001234 15/03/2024 10:31:05")) << text;
    EXPECT_FALSE(Has(text, "NÃO ENVIADO"));
}

TEST(DAMDFe, TheProtocolBoxForNormalAndContingencyEmission) {
    // The override, when not empty, replaces the protocol and its time. Contingency alone changes
    // nothing once there is a protocol. Without one, the box gives the 168-hour notice with the
    // time of emission, 10:30, and not a time of receipt.
    struct Case {
        TpcnTipoEmissao emission;
        const char* nProt;
        const char* override_;
        const char* expected;
    } cases[] = {
        {teNormal, "935240000001234", "", "935240000001234   15/03/2024 10:31:05"},
        {teNormal, "935240000001234", "PROTOCOLO DIGITADO", "PROTOCOLO DIGITADO"},
        {teContingencia, "935240000001234", "", "935240000001234   15/03/2024 10:31:05"},
        {teContingencia, "", "",
         "EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (15/03/2024 10:30)"},
    };
    for (const Case& c : cases) {
        ManifestRun run;
        mdfe::TMDFe& m = run.Add(9);
        m.Ide.tpEmis = c.emission;
        // nProt[0] is the terminating zero when the text is empty, so that row gets status 0 and
        // no receipt time, as a manifest that has had no answer.
        m.procMDFe.cStat = c.nProt[0] ? 100 : 0;
        m.procMDFe.nProt = c.nProt;
        if (c.nProt[0]) m.procMDFe.dhRecbto = DateTime::FromDateTime(2024, 3, 15, 10, 31, 5);
        run.printer.Protocolo = c.override_;
        run.printer.MostraPreview = true;
        // Created before the print call, since it is what collects the preview jobs into shown.
        qk::test::PreviewTaker taker;
        run.printer.ImprimirDAMDFe(nullptr);
        ASSERT_EQ(taker.shown.size(), 1u);
        // The box wraps a long text: its lines joined give it back.
        const std::string texts = Replace(PageText(taker.shown[0].pages.at(0)), "\n", " ");
        // The blanks on both sides make the expected text stand as whole items, so extra
        // characters stuck to either end would fail the check.
        EXPECT_TRUE(Has(texts, std::string(" ") + c.expected + " ")) << c.expected << "\n" << texts;
        // Looks for any filled box on the page that is not white. It must be there for contingency
        // without a protocol and absent in the other three rows.
        const bool grey = std::any_of(taker.shown[0].pages[0].boxes.begin(), taker.shown[0].pages[0].boxes.end(),
                                      [](const report::BoxItem& b) { return b.filled && b.fill != report::kWhite; });
        EXPECT_EQ(grey, c.emission == teContingencia && !c.nProt[0]) << c.expected;
    }
}

// As the DANFE's, a DAMDFE's print job is its manifest's key, the name a PDF
// saved from its preview takes: one manifest's is never saved over another's.
TEST(DAMDFe, EachPreviewIsNamedByItsManifestsKey) {
    ManifestRun run;
    run.Add(1);
    run.Add(2);
    run.printer.MostraPreview = true;
    qk::test::PreviewTaker taker;
    // One call for each manifest gives one job each. A single call with nullptr would put both
    // into one job, as the next test shows.
    for (int i = 0; i < 2; ++i) run.printer.ImprimirDAMDFe(&run.component.Manifestos().Items(i).MDFe);
    ASSERT_EQ(taker.shown.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The job title differs for each manifest while the window title is the same for both, so
        // only the first can tell the saved files apart.
        EXPECT_EQ(taker.shown[i].JobTitle, ManifestRun::Key(i + 1));
        EXPECT_EQ(taker.shown[i].Title, "Manifesto Eletrônico de Documentos Fiscais - MDF-e");
    }
}

TEST(DAMDFe, TwoManifestsAreOneJobEachNumberedFromItsFirstPage) {
    ManifestRun run;
    run.Add(1);
    mdfe::TMDFe& big = run.Add(2);
    // Enough documents for several pages, in two municipalities.
    mdfe::TinfMunDescargaCollectionItem& other = big.infDoc.infMunDescarga.New();
    other.xMunDescarga = "NITEROI";
    // The keys run from number 100 to 399. The test later looks for 399 in the pages, so a list
    // cut off at a page break would be noticed.
    for (int i = 0; i < 300; ++i) other.infNFe.New().chNFe = samples::AccessKey(55, 100 + i);
    other.infMDFeTransp.New().chMDFe = ManifestRun::Key(77);
    run.printer.MostraPreview = true;
    qk::test::PreviewTaker taker;
    run.printer.ImprimirDAMDFe(nullptr);
    ASSERT_EQ(taker.shown.size(), 1u);
    const auto& pages = taker.shown[0].pages;
    ASSERT_GE(pages.size(), 4u);
    // The page count belongs to the manifest and not to the job. The first manifest is page 1 of
    // 1, and the second starts again at 1 with a total of all the remaining pages.
    EXPECT_EQ(pages[0].count, 1);
    EXPECT_EQ(pages[1].number, 1);
    EXPECT_EQ(pages[1].count, int(pages.size()) - 1);
    EXPECT_TRUE(Has(PageText(pages[0]), "000.000.001"));
    EXPECT_TRUE(Has(PageText(pages[1]), "000.000.002"));
    // Starts at 1 because page 0 is the first manifest's.
    for (std::size_t p = 1; p < pages.size(); ++p) {
        const std::string t = PageText(pages[p]);
        EXPECT_TRUE(Has(t, "EMPRESA TESTE LTDA\n")) << "issuer on every page, page " << p;
        // Comparing with p == 1 checks two things at once: the block is on the manifest's first
        // page and on none of its later ones.
        EXPECT_EQ(Has(t, "Chave de acesso\n"), p == 1) << "key only on the first, page " << p;
        EXPECT_EQ(Has(t, "Veículo\n"), p == 1) << p;
    }
    // The 301 documents of NITEROI fill 151 rows, left column first.
    const auto rows = TfrlDAMDFeRLRetrato::DocumentRows(big);
    // The sample's own municipality takes a heading and one row, NITEROI takes a heading, and its
    // 301 documents go two to a row: 150 full rows and one more, 151.
    ASSERT_EQ(rows.size(), 1u + 1u + 1u + 151u);
    EXPECT_TRUE(rows[2].heading);
    EXPECT_EQ(rows[2].left, "Município de Descarregamento: NITEROI ");
    EXPECT_EQ(rows.back().left, "MDF-e         " + QkDFeUtil::FormatAccessKey(ManifestRun::Key(77)));
    // 301 is odd, so the last row has only its left side: the MDF-e, which comes after the 300
    // notes.
    EXPECT_EQ(rows.back().right, "");
    std::string all;
    for (const auto& p : pages) all += PageText(p);
    EXPECT_TRUE(Has(all, "NF-e          " + QkDFeUtil::FormatAccessKey(samples::AccessKey(55, 399)) + "\n"));

    // Without the documents' list no row prints.
    run.printer.ImprimeDadosExtras = deValorTotal;
    // shown collects the jobs of every print, so it is emptied to make index 0 the new one.
    taker.shown.clear();
    run.printer.ImprimirDAMDFe(&big);
    ASSERT_EQ(taker.shown.size(), 1u);
    // The same manifest that ran over several pages now fits on one, which shows that the list
    // alone made it long.
    EXPECT_EQ(taker.shown[0].pages.size(), 1u);
    EXPECT_FALSE(Has(PageText(taker.shown[0].pages[0]), "Relação dos Documentos Fiscais Eletrônicos"));
}

TEST(DAMDFe, RoadDetailsAndTheOtherModals) {
    ManifestRun run;
    mdfe::TMDFe& m = run.Add(5);
    // A plate of three letters and four digits prints with a dash, as ABC-1234. The sample's own
    // ABC1D23 prints without one in the first test.
    m.rodo.veicTracao.placa = "ABC1234";
    m.rodo.infANTT.RNTRC = "12345678";
    mdfe::TveicReboqueCollectionItem& trailer = m.rodo.veicReboque.New();
    trailer.placa = "XYZ9876";
    trailer.UF = "MG";
    trailer.prop.RNTRC = "87654321";
    mdfe::TdispCollectionItem& voucher = m.rodo.infANTT.valePed.disp.New();
    voucher.CNPJForn = "11444777000161";
    // The payer's field may hold a CPF as well as a CNPJ: these 11 digits print as 111.444.777-35.
    // On the page the payer comes before the supplier, the reverse of the order they are set here.
    voucher.CNPJPg = "11144477735";
    voucher.nCompra = "998877";
    mdfe::TSegCollectionItem& insurance = m.seg.New();
    insurance.respSeg = mdfe::rsTomadorServico;
    insurance.xSeg = "SEGURADORA EXEMPLO";
    insurance.nApol = "APOL-42";
    // The unit changes the heading of the weight from (Kg), as in the first test, to (Ton).
    m.tot.cUnid = cUnid02;
    m.tot.qMDFe = 3;
    run.printer.MostraPreview = true;
    qk::test::PreviewTaker taker;
    run.printer.ImprimirDAMDFe(&m);
    const std::string t = PageText(taker.shown.at(0).pages.at(0));
    // The tractor's plate is followed directly by the trailer's, because the items of a column are
    // written one after another.
    EXPECT_TRUE(Has(t, "ABC-1234 - SP\nXYZ-9876 - MG\n")) << t;
    EXPECT_TRUE(Has(t, "12345678\n87654321\n")) << "the issuer's RNTRC, then the trailer owner's";
    EXPECT_TRUE(Has(t, "111.444.777-35\n11.444.777/0001-61\n998877\n")) << t;
    EXPECT_TRUE(Has(t, "Responsável pelo Seguro - TOMADOR SERVICO\n")) << t;
    EXPECT_TRUE(Has(t, "SEGURADORA EXEMPLO\nAPOL-42\n"));
    EXPECT_TRUE(Has(t, "PESO TOTAL (Ton)\n"));
    EXPECT_TRUE(Has(t, "QTDE MDF-e\n3\n")) << t;

    // Only the modal is switched. The road data stays in the manifest, so the last check shows
    // that the modal, and not the presence of data, decides which details print.
    m.Ide.modal = mdfe::mdlAquaviario;
    m.aquav.cEmbar = "EMB01";
    m.aquav.xEmbar = "BALSA RIO";
    // Each terminal is a code and a name, printed joined as "T1 - TERMINAL NORTE".
    m.aquav.infTermCarreg.New() = {"T1", "TERMINAL NORTE"};
    m.aquav.infTermDescarreg.New() = {"T2", "TERMINAL SUL"};
    taker.shown.clear();
    run.printer.ImprimirDAMDFe(&m);
    const std::string w = PageText(taker.shown.at(0).pages.at(0));
    EXPECT_TRUE(Has(w, "MODAL AQUAVIÁRIO DE CARGA\n"));
    EXPECT_TRUE(Has(w, "EMB01\n") && Has(w, "BALSA RIO\n") && Has(w, "T1 - TERMINAL NORTE\n") &&
                Has(w, "T2 - TERMINAL SUL\n"))
        << w;
    EXPECT_FALSE(Has(w, "ABC-1234"));
}

TEST(DAMDFe, TheCargoValueAndTheDepartureTimePrintWhenAskedFor) {
    ManifestRun run;
    mdfe::TMDFe& m = run.Add(8);
    m.tot.vCarga = Money::FromDouble(12345.6);
    run.printer.MostraPreview = true;
    qk::test::PreviewTaker taker;
    // Prints the manifest again with the printer's current settings and returns its first page.
    // The list is emptied first so that at(0) is the new job, and at throws if none was shown.
    auto page = [&] {
        taker.shown.clear();
        run.printer.ImprimirDAMDFe(&m);
        return PageText(taker.shown.at(0).pages.at(0));
    };
    // by default the value prints and the departure time does not
    std::string t = page();
    // The value is rounded out to two decimals and grouped: 12345.6 prints as 12.345,60.
    EXPECT_TRUE(Has(t, "VALOR TOTAL (R$)\n12.345,60\n")) << t;
    EXPECT_FALSE(Has(t, "HORA DA SAÍDA")) << t;

    // Assigning the one flag replaces the default pair, so the total goes and the list stays.
    run.printer.ImprimeDadosExtras = deRelacaoDFe;
    // The switch and the text are separate settings: the first makes the box print, and the second
    // is the time shown in it.
    run.printer.ImprimeHoraSaida = true;
    run.printer.ImprimeHoraSaida_Hora = "07:45";
    t = page();
    EXPECT_FALSE(Has(t, "VALOR TOTAL")) << t;
    EXPECT_FALSE(Has(t, "12.345,60")) << t;
    EXPECT_TRUE(Has(t, "HORA DA SAÍDA\n07:45\n")) << t;
}

TEST(DAMDFe, PdfSubFolderAndNamesOfSeveralManifests) {
    ManifestRun run;
    run.Add(11);
    run.Add(12);
    run.printer.ImprimirDAMDFePDF(nullptr);
    // For manifests ArquivoPDF keeps only the last name, although both files are written. For
    // events it lists every file, as a later test shows.
    EXPECT_EQ(run.printer.ArquivoPDF(), run.dir.str() + ManifestRun::Key(12) + "-mdfe.pdf") << "the last one";
    EXPECT_TRUE(std::filesystem::exists(run.dir.str() + ManifestRun::Key(11) + "-mdfe.pdf"));

    // The component's settings choose the parts of the path, here the CNPJ and the literal, and
    // UsaSeparadorPathPDF makes the printer use them.
    run.component.Configuracoes().Arquivos().SepararPorCNPJ = true;
    run.component.Configuracoes().Arquivos().AdicionarLiteral = true;
    run.printer.UsaSeparadorPathPDF = true;
    run.printer.ImprimirDAMDFePDF(&run.component.Manifestos().Items(0).MDFe);
    const std::filesystem::path file = run.printer.ArquivoPDF();
    EXPECT_EQ(file.filename().string(), ManifestRun::Key(11) + "-mdfe.pdf");
    // Taken relative to the temporary folder, so a name that happens to be in that folder's own
    // path cannot satisfy the check below.
    const std::string folder = std::filesystem::relative(file.parent_path(), run.dir.path()).string();
    EXPECT_TRUE(Has(folder, "11222333000181") && Has(folder, "MDFe")) << folder;
    EXPECT_TRUE(std::filesystem::exists(file));
}

namespace {

mdfe::TInfEventoCollectionItem& AddEvent(mdfe::TQkMDFe& c, TpcnTipoEvento type, const std::string& key, int seq) {
    mdfe::TInfEventoCollectionItem& ev = c.EventoMDFe().Evento.AddNew();
    ev.InfEvento.tpEvento = type;
    // The sequence number is padded to two digits, so 1 gives "01". The expected file names below
    // are this Id without its "ID" prefix.
    ev.InfEvento.Id = "ID" + mdfe::EventCodeOf(type) + key + PadLeft(std::to_string(seq), 2, '0');
    ev.InfEvento.chMDFe = key;
    ev.InfEvento.tpAmb = taHomologacao;
    ev.InfEvento.dhEvento = DateTime::FromDateTime(2024, 3, 16, 8, 0, 0);
    ev.InfEvento.nSeqEvento = seq;
    // The event is filled as already answered and registered, so the printed page has a status, a
    // reason and a protocol to show.
    ev.RetInfEvento.cStat = 135;
    ev.RetInfEvento.xMotivo = "Evento registrado e vinculado a MDF-e";
    ev.RetInfEvento.nProt = "935240000005555";
    ev.RetInfEvento.dhRegEvento = DateTime::FromDateTime(2024, 3, 16, 8, 0, 3);
    return ev;
}

}  // namespace

TEST(DAMDFe, ThreeEventsLeaveThreeFilesNamedOnThreeLines) {
    ManifestRun run;
    run.Add(123);
    const std::string key = ManifestRun::Key(123);
    // No manifest with this key is held, so the third event has nothing to take the issuer from.
    const std::string elsewhere = ManifestRun::Key(999);
    mdfe::TDetEvento& cancel = AddEvent(run.component, teCancelamento, key, 1).InfEvento.detEvento;
    cancel.nProt = "935240000001234";
    cancel.xJust = "Viagem desfeita pelo cliente";
    mdfe::TDetEvento& close = AddEvent(run.component, teEncerramento, key, 1).InfEvento.detEvento;
    close.nProt = "935240000001234";
    close.dtEnc = DateTime::FromDate(2024, 3, 16);
    close.cUF = 33;
    close.cMun = 3304557;
    mdfe::TDetEvento& driver = AddEvent(run.component, teInclusaoCondutor, elsewhere, 2).InfEvento.detEvento;
    driver.CPF = "11144477735";
    driver.xNome = "MARIA SOUZA";
    // With nullptr each event looks for its own manifest among the component's by the key it
    // carries.
    run.printer.ImprimirEVENTOPDF(nullptr);

    const auto files = run.Files();
    // One path for each event, in the order the events were added: cancellation, closing, driver.
    ASSERT_EQ(files.size(), 3u) << run.printer.ArquivoPDF();
    EXPECT_EQ(files[0], run.dir.str() + "110111" + key + "01-procEventoMDFe.pdf");
    EXPECT_EQ(files[2], run.dir.str() + "110114" + elsewhere + "02-procEventoMDFe.pdf");
    for (const auto& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;

    const std::string c = qk::test::PdfText(files[0]);
    EXPECT_TRUE(Has(c, "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.")) << c;
    EXPECT_TRUE(Has(c, "Protocolo do MDFe Cancelado: 935240000001234")) << c;
    EXPECT_TRUE(Has(c, "Motivo do Cancelamento     : Viagem desfeita pelo cliente")) << c;
    EXPECT_TRUE(Has(c, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    EXPECT_TRUE(Has(c, "135 - Evento registrado e vinculado a MDF-e"));
    EXPECT_TRUE(Has(c, "EMPRESA TESTE LTDA")) << "its manifest found by the key";
    const auto codes = qk::test::PdfBarcodes(files[0]);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "CODE-128:" + key), codes.end());
    const std::string info = qk::test::PdfInfo(files[0], true);
    EXPECT_TRUE(Has(info, "DAMDFe EVENTO - MDFe " + key)) << info;
    EXPECT_TRUE(Has(info, "Número: 000.000.123; Data de emissão: 15/03/2024; CNPJ: 11222333000181")) << info;

    const std::string e = qk::test::PdfText(files[1]);
    EXPECT_TRUE(Has(e, "ENCERRAMENTO"));
    EXPECT_TRUE(Has(e, "Data do Encerramento       : 16/03/2024")) << e;
    EXPECT_TRUE(Has(e, "Código do Município        : 3304557"));

    const std::string d = qk::test::PdfText(files[2]);
    EXPECT_TRUE(Has(d, "INCLUSÃO DE CONDUTOR"));
    EXPECT_TRUE(Has(d, "CPF : 111.444.777-35")) << d;
    EXPECT_TRUE(Has(d, "Nome: MARIA SOUZA"));
    EXPECT_FALSE(Has(d, "EMPRESA TESTE LTDA")) << "no manifest of that key is held";

    // Given a manifest, every event prints with it; preview, one job per event.
    run.printer.MostraPreview = true;
    qk::test::PreviewTaker taker;
    // A manifest that is passed in is used for all the events without comparing keys: the third
    // event now shows the issuer, which it lacked in the PDF above.
    run.printer.ImprimirEVENTO(&run.component.Manifestos().Items(0).MDFe);
    ASSERT_EQ(taker.shown.size(), 3u);
    EXPECT_TRUE(Has(PageText(taker.shown[2].pages.at(0)), "EMPRESA TESTE LTDA\n"));
    EXPECT_EQ(taker.shown[0].Title, "Evento: 000.000.001");
}

TEST(DAMDFe, TheLinkToTheComponentAndTheAbstractEntryPoints) {
    // Held by pointer so that the component can be destroyed while the printers are still there.
    auto component = std::make_unique<mdfe::TQkMDFe>();
    TQkMDFeDAMDFeRL printer;
    printer.SetQkMDFe(component.get());
    // Setting the link on one side must set it on the other too.
    EXPECT_EQ(component->DAMDFE(), &printer);
    TQkNFe notes;
    try {
        // The setter accepts a component of another type at compile time and refuses it when
        // called. The refusal has to leave both ends of the existing link as they were.
        printer.SetQkMDFe(&notes);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "DAMDFe deve ser do tipo TQkMDFe");
    }
    EXPECT_EQ(printer.QkMDFe(), component.get()) << "the old link stays";
    EXPECT_EQ(component->DAMDFE(), &printer);

    TQkMDFeDAMDFeRL other;
    // The same link made from the component's side. The printer named before has to lose its
    // pointer, or two printers would believe they belong to one component.
    component->SetDAMDFE(&other);
    EXPECT_EQ(printer.QkMDFe(), nullptr) << "the component names one printer";
    EXPECT_EQ(other.QkMDFe(), component.get());
    component.reset();
    // The component clears the printer's pointer as it goes. The next print then ends in a clear
    // message instead of using an object that no longer exists.
    EXPECT_EQ(other.QkMDFe(), nullptr) << "a removed component leaves no link";
    try {
        other.ImprimirDAMDFe(nullptr);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Componente QkMDFe não atribuído");
    }

    TQkMDFeDAMDFeClass abstract;
    mdfe::TMDFe m;
    // Each entry point of the base class throws its own name, so the table pairs the name with the
    // member function and one loop covers all four.
    const std::pair<const char*, void (TQkMDFeDAMDFeClass::*)(const mdfe::TMDFe*)> entries[] = {
        {"ImprimirDAMDFe", &TQkMDFeDAMDFeClass::ImprimirDAMDFe},
        {"ImprimirDAMDFePDF", &TQkMDFeDAMDFeClass::ImprimirDAMDFePDF},
        {"ImprimirEVENTO", &TQkMDFeDAMDFeClass::ImprimirEVENTO},
        {"ImprimirEVENTOPDF", &TQkMDFeDAMDFeClass::ImprimirEVENTOPDF},
    };
    for (const auto& [name, entry] : entries) {
        try {
            (abstract.*entry)(&m);
            ADD_FAILURE() << name;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), name);
        }
    }
    EXPECT_TRUE(TQkMDFeDAMDFeRL().PrintDialog);
    EXPECT_EQ(abstract.TamanhoPapel, tpA4);
    // Both extras are on by default, which is why the tests above see the total and the document
    // list without asking for them.
    EXPECT_EQ(abstract.ImprimeDadosExtras, deValorTotal | deRelacaoDFe);
}

TEST(DAMDFe, FailuresOfThePrinterOrTheFolderReachTheCaller) {
    ManifestRun run;
    run.Add(1);
    // Preview is off in the fixture, so the job goes towards a printer, and an unknown name has to
    // be reported with that name in the message.
    run.printer.Impressora = "Impressora Inexistente";
    try {
        run.printer.ImprimirDAMDFe(nullptr);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Impressora não encontrada: Impressora Inexistente");
    }

    // A folder that cannot be made: nothing is named as written.
    qk::test::WriteFile(run.dir / "arquivo", "x");
    // A good print first, so that ArquivoPDF holds a name. Otherwise the last check would pass
    // without showing that the failed print cleared it.
    run.printer.ImprimirDAMDFePDF(nullptr);
    ASSERT_FALSE(run.printer.ArquivoPDF().empty());
    // "arquivo" is an ordinary file, so no folder can be made beneath it.
    run.printer.setPathPDF((run.dir / "arquivo" / "pdf").string());
    try {
        run.printer.ImprimirDAMDFePDF(nullptr);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_TRUE(StartsWith(e.what(), "Erro ao gerar PDF. Diretório: ")) << e.what();
    }
    // After a failure the old name must be gone, or a caller would take the earlier PDF for the
    // result of this print.
    EXPECT_EQ(run.printer.ArquivoPDF(), "");
}
