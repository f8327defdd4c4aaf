// The NFC-e receipt on the report engine: its lines, its paper, its QR code,
// the cancellation print and the PDF names.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkNFeDANFCeFortes.h"
#include "platform/report/Output.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// The fixture's access key. It names the print job and the PDF files and is also part of the QR
// text below.
constexpr const char* kKey = "41240448773102000176650020000011871000000005";
constexpr const char* kQr =
    "https://www.fazenda.pr.gov.br/nfce/qrcode?p=41240448773102000176650020000011871000000005|2|2|1|"
    "3F1E0A5C9B7D2E4F6A8C0B1D3E5F7A9C2B4D6E8F";

// The fixture as authorised.
std::unique_ptr<TNFe> Nfce() {
    // The caller owns the note; the reader only fills it and ends with the function.
    auto nfe = std::make_unique<TNFe>();
    TNFeR reader(*nfe);
    reader.Leitor.LoadFromFile(test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml");
    EXPECT_TRUE(reader.ReadXml());
    // The authorisation is set by hand. The status matters as much as the protocol: with cStat at
    // 0 the receipt says the note was not sent and leaves out the key, as a variant below shows.
    nfe->procNFe.nProt = "141240000123456";
    nfe->procNFe.cStat = 100;
    nfe->procNFe.dhRecbto = DateTime::FromDateTime(2024, 4, 12, 19, 5, 50);
    return nfe;
}

// A printer with a directory for its PDFs and a taker that collects the previews. The directory is
// declared first, so it is destroyed after the printer and the taker.
struct Receipt {
    test::TempDir dir;
    TQkNFeDANFCeFortes printer;
    test::PreviewTaker taker;
    Receipt() {
        printer.MostraStatus = false;
        printer.setPathPDF((dir / "pdf").string());
    }
    // The previewed receipt's texts, one a line.
    std::vector<std::string> Texts(const TNFe& nfe) {
        // Goes through the ordinary print, which ends in a preview, so the texts are those of the
        // laid out pages and not of some inner list.
        printer.ImprimirDANFE(&nfe);
        return Shown();
    }
    // Reads the latest preview, for tests that print by another call than Texts. A print must have
    // come first. A text item that holds several lines is split, with \r\n brought to \n
    // beforehand so that no \r stays at a line's end.
    std::vector<std::string> Shown() {
        EXPECT_FALSE(taker.shown.empty());
        std::vector<std::string> out;
        for (const report::Page& page : taker.shown.back().pages)
            for (const std::string& t : page.Texts())
                for (const std::string& line : Split(Replace(t, "\r\n", "\n"), '\n')) out.push_back(line);
        return out;
    }
    // Finds an item by its whole text, unsplit, to get at its font and place; null when no item
    // matches. The pointer leads into the latest preview, so look the item up again after each
    // print.
    const report::TextItem* Item(const std::string& text) const {
        for (const report::Page& page : taker.shown.back().pages)
            for (const report::TextItem& t : page.texts)
                if (t.text == text) return &t;
        return nullptr;
    }
};

// Every run of blanks and line breaks as one blank: a memo wraps where the
// roll ends, and pdftotext centres with blanks.
std::string Flat(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
        // Leading blanks are dropped because nothing has been written yet, and a blank after a
        // blank is skipped. "  A \r\n B" becomes "A B"; a single blank at the very end stays.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}
// Searches across line ends, so a label and its value, which are separate texts, can be asked for
// as one: "Dinheiro 30,00". The text asked for must itself have single blanks, since the lines are
// flattened and it is not.
bool In(const std::vector<std::string>& lines, const std::string& text) {
    return Flat(Join(lines, " ")).find(text) != std::string::npos;
}

// Matches one complete line, trailing blanks included.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// Finds a part within a single line and leaves blanks as they are, unlike In.
bool HasText(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

// Covers an authorised note in homologation with the printer's defaults. Texts that stand alone
// are matched as complete lines; those that wrap or sit beside each other go through In.
TEST(DANFCeReport, TheSaleReceiptsLines) {
    Receipt r;
    auto nfe = Nfce();
    const auto lines = r.Texts(*nfe);
    const std::string all = Join(lines, "\n");
    // A label and its amount are separate items, so "Desconto" and "-1,00" are looked for one by
    // one. This list says that each is there, not that they stand together; the variants below
    // check pairs in order.
    for (const char* want : {
             "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA",
             "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO",
             "SEM VALOR FISCAL",
             "002 2045 REFRIGERANTE LATA 350ML",
             "Desconto",
             "-1,00",
             "Valor Líquido",
             "10,00",
             "QTD. TOTAL DE ITENS",
             "002",
             "VALOR TOTAL R$",
             "24,89",
             "Descontos R$",
             "VALOR A PAGAR R$",
             "23,89",
             "FORMA DE PAGAMENTO",
             "Valor Pago",
             "30,00",
             "Troco R$",
             "6,11",
             "Consulte pela Chave de Acesso em",
             "http://www.fazenda.pr.gov.br/nfce/consulta",
             "4124 0448 7731 0200 0176 6500 2000 0011 8710 0000 0005",
             "CONSUMIDOR NÃO IDENTIFICADO",
             "NFC-e nº 000001187 Série 002 12/04/2024 19:05:44",
             "Protocolo de Autorização: 141240000123456",
             "Data de Autorização 12/04/2024 19:05:50",
             "Trib. aprox.: R$ 5,60 Fonte: IBPT",
             "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 5,60",
             "Automação e Gestão Comercial QK52        ",
         })
        EXPECT_TRUE(Has(lines, want)) << want << "\n" << all;
    EXPECT_TRUE(In(lines, "CNPJ: 48.773.102/0001-76 PADARIA E CONFEITARIA PAO DOURADO LTDA")) << all;
    EXPECT_TRUE(In(lines, "RUA XV DE NOVEMBRO, 800 CENTRO - CURITIBA - PR 80020-310 I.E.: 90440166-88")) << all;
    EXPECT_TRUE(In(lines, "Dinheiro 30,00")) << all;
    // the legend spread to the roll, and the quantity line under each item
    EXPECT_TRUE(HasText(lines, "#")) << all;
    // The padding between quantity, price and value depends on the roll's width, so only the
    // start, the middle and the end of the line are fixed.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return StartsWith(Trim(l), "0,74") && l.find("KG X 18,90") != std::string::npos && EndsWith(l, "13,89");
    })) << all;
    // The copy's name is absent because the note has a protocol; in the variants below "Via
    // Empresa" and "Via Consumidor" show once the protocol is cleared.
    EXPECT_FALSE(HasText(lines, "CONTINGÊNCIA"));
    EXPECT_FALSE(HasText(lines, "Via "));
    EXPECT_FALSE(HasText(lines, "CANCELADA"));
    // the job is named after the key, so the preview saves and mails it as the note
    EXPECT_EQ(r.taker.shown.back().JobTitle, std::string(kKey) + "-nfe.xml");
}

// Each case changes the note or the printer and names texts that must and must not be in the
// flattened receipt. In the case with discount and freight on the item, 11,00 - 1,00 + 2,00 gives
// the net 12,00, while the note's totals are left alone.
TEST(DANFCeReport, TheDocumentsVariants) {
    struct Case {
        const char* name;
        std::function<void(TNFe&, TQkNFeDANFCeFortes&)> setup;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"sem protocolo, em contingência",
         [](TNFe& n, TQkNFeDANFCeFortes&) {
             // Two separate causes: the missing protocol brings the pending notice and the copy's
             // name, and the emission type brings the contingency notice. The next case clears
             // only the protocol and must not show the contingency.
             n.procNFe.nProt.clear();
             n.Ide.tpEmis = teOffLine;
         },
         {"NFC-e nº 000001187 Série 002 12/04/2024 19:05:44 Via Empresa", "EMITIDA EM CONTINGÊNCIA",
          "Pendente de Autorização"},
         {"Protocolo de Autorização: 141240000123456", "Data de Autorização 12/04/2024 19:05:50"}},
        {"via do consumidor",
         [](TNFe& n, TQkNFeDANFCeFortes& p) {
             n.procNFe.nProt.clear();
             p.CopiaConsumidor = true;
         },
         {"NFC-e nº 000001187 Série 002 12/04/2024 19:05:44 Via Consumidor"}, {"EMITIDA EM CONTINGÊNCIA"}},
        {"não enviada", [](TNFe& n, TQkNFeDANFCeFortes&) { n.procNFe.cStat = 0; }, {"NFC-E NÃO ENVIADA PARA SEFAZ"},
         {"4124 0448 7731 0200 0176 6500 2000 0011 8710 0000 0005"}},
        {"desconto e frete no item",
         [](TNFe& n, TQkNFeDANFCeFortes&) { n.Det.Items(1).Prod.vFrete = Money::Parse("2,00"); },
         // the discount band loses its net line; the freight band nets frete + produto - desconto
         {"Desconto -1,00 Frete +2,00 Valor Líquido 12,00"}, {"10,00"}},
        {"totais com frete e acréscimos",
         [](TNFe& n, TQkNFeDANFCeFortes&) {
             // Insurance and other costs share one line, 0,50 + 0,25 = 0,75, and freight has its
             // own. The amount to pay stays at 23,89 although the lines shown would add up to
             // 26,64: it is taken from the note and not summed from them.
             n.Total.ICMSTot.vFrete = Money::Parse("2,00");
             n.Total.ICMSTot.vSeg = Money::Parse("0,50");
             n.Total.ICMSTot.vOutro = Money::Parse("0,25");
         },
         {"Descontos R$ -1,00 Frete R$ +2,00 Acréscimos R$ +0,75 VALOR A PAGAR R$ 23,89"}, {}},
        {"totais sem ajustes", [](TNFe& n, TQkNFeDANFCeFortes&) { n.Total.ICMSTot.vDesc = Money(); },
         {"VALOR TOTAL R$ 24,89 FORMA DE PAGAMENTO"}, {"Descontos R$", "VALOR A PAGAR R$", "Frete R$"}},
        {"troco do impressor",
         [](TNFe& n, TQkNFeDANFCeFortes& p) {
             // The note's change has to be zero for the printer's value to be used.
             n.pag.vTroco = Money();
             p.ValorTroco = Money::Parse("5");
         },
         {"Troco R$", "5,00"}, {"6,11"}},
        {"tributos separados sem valores",
         [](TNFe& n, TQkNFeDANFCeFortes& p) {
             // Separate taxes are asked for, but neither the printer nor the note has an amount,
             // so the line with the approximate total must be gone.
             p.ImprimeTributos = trbSeparadamente;
             n.Total.ICMSTot.vTotTrib = Money();
         },
         {}, {"Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 5,60"}},
        {"tributos separados",
         [](TNFe&, TQkNFeDANFCeFortes& p) {
             // The total is the sum of the printer's own values, 1,10 + 2,20 = 3,30, and not the
             // 5,60 stored in the note. The municipal share was not set and still prints, as 0,00.
             p.ImprimeTributos = trbSeparadamente;
             p.ValorTributosFederais = Money::Parse("1,10");
             p.ValorTributosEstaduais = Money::Parse("2,20");
         },
         {"Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,30 Federal R$ 1,10 Estadual R$ 2,20 Municipal R$ 0,00"},
         {}},
        {"CPF gravado com máscara",
         [](TNFe& n, TQkNFeDANFCeFortes&) {
             // Masked, the CPF is 14 characters long, the length of a bare CNPJ, so its kind
             // cannot be told from the raw length. The name and address follow on lines of their
             // own, which In joins.
             n.Dest.CNPJCPF = "123.456.789-09";
             n.Dest.xNome = "MARIA";
             n.Dest.EnderDest.xLgr = "RUA A";
             n.Dest.EnderDest.xMun = "CURITIBA";
         },
         {"CONSUMIDOR CPF: 123.456.789-09", "MARIA", "RUA A CURITIBA"}, {"CONSUMIDOR NÃO IDENTIFICADO"}},
        {"estrangeiro", [](TNFe& n, TQkNFeDANFCeFortes&) { n.Dest.idEstrangeiro = "AB123"; },
         {"CONSUMIDOR Id. Estrangeiro: AB123"}, {}},
        {"cancelada", [](TNFe&, TQkNFeDANFCeFortes& p) { p.Cancelada = true; }, {"NFC-e CANCELADA"}, {}},
        {"sem itens impressos", [](TNFe&, TQkNFeDANFCeFortes& p) { p.ImprimeItens = false; },
         {"VALOR A PAGAR R$ 23,89", "Dinheiro 30,00"}, {"REFRIGERANTE", "Valor Líquido", "Cód"}},
        {"produção, sem homologação", [](TNFe& n, TQkNFeDANFCeFortes&) { n.Ide.tpAmb = taProducao; }, {},
         {"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"}},
    };
    // A new printer and note for each case keep flags such as Cancelada and ImprimeItens from
    // reaching the next one.
    for (const auto& c : cases) {
        Receipt r;
        auto nfe = Nfce();
        c.setup(*nfe, r.printer);
        const auto lines = r.Texts(*nfe);
        for (const auto& s : c.present) EXPECT_TRUE(In(lines, s)) << c.name << ": " << s << "\n" << Join(lines, "\n");
        for (const auto& s : c.absent) EXPECT_FALSE(In(lines, s)) << c.name << ": " << s;
    }
    // homologation shows both in the header box and in the fiscal message
    Receipt r;
    auto nfe = Nfce();
    const auto lines = r.Texts(*nfe);
    // Whole lines are counted, so the same words inside the product's long description do not add
    // to the two.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SEM VALOR FISCAL"), 2);
    // the key of a note never sent is red
    nfe->procNFe.cStat = 0;
    r.Texts(*nfe);
    // ASSERT stops the test here when the item is missing, because the next line reads through the
    // pointer.
    ASSERT_NE(r.Item("NFC-E NÃO ENVIADA PARA SEFAZ"), nullptr);
    EXPECT_EQ(r.Item("NFC-E NÃO ENVIADA PARA SEFAZ")->font.Color, 0xFF0000u);
}

// The description gives way in one-line mode. In two-line mode it has a line without values, and
// quantity, price and value follow on the next.
TEST(DANFCeReport, ItemLinesInOneOrTwoLines) {
    Receipt r;
    auto nfe = Nfce();
    r.printer.setImprimeEmUmaLinha(true);
    auto lines = r.Texts(*nfe);
    // one line: the description cut to fit between the code and the values
    const auto one = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return StartsWith(l, "001 101 "); });
    ASSERT_NE(one, lines.end()) << Join(lines, "\n");
    // The values close the line after a single blank, so it is the description that was shortened
    // and none of the figures.
    EXPECT_TRUE(EndsWith(*one, " 0,74 KG X 18,90 13,89")) << *one;
    EXPECT_EQ(one->find("SEM VALOR FISCAL 0,74"), std::string::npos) << "the long description is cut: " << *one;
    // The line is looked up again as an item to get its font and rectangle.
    const report::TextItem* item = r.Item(*one);
    ASSERT_NE(item, nullptr);
    // The fit is measured as the text's width in its font, since a count of characters says little
    // about the width in a proportional font.
    EXPECT_LE(report::TextWidth(item->font, *one), item->rect.width());

    // The same printer goes from one mode to the other, so this also shows that asking for two
    // lines undoes the earlier setting.
    r.printer.setImprimeEmDuasLinhas(true);
    lines = r.Texts(*nfe);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return StartsWith(l, "002 2045 REFRIGERANTE LATA 350ML") && !EndsWith(l, "11,00");
    }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return StartsWith(Trim(l), "2 ") && EndsWith(l, "11,00"); }));
}

// Reads the finished PDFs back with outside tools, so page size, QR code and text are checked as a
// reader of the file would get them.
TEST(DANFCeReport, PaperWidthAndTheQrCodeInThePdf) {
    Receipt r;
    auto nfe = Nfce();
    r.printer.ImprimirDANFEPDF(nfe.get());
    const std::filesystem::path pdf = r.printer.ArquivoPDF();
    // Without a document name of its own the file is called after the note's key and placed in the
    // path set by Receipt.
    EXPECT_EQ(pdf, r.dir / "pdf" / (std::string(kKey) + "-nfe.pdf"));
    // the PDF writer sizes pages in whole points: 80 mm (226.8 pt) is 227
    EXPECT_NE(test::PdfInfo(pdf).find("Page size:       227 x"), std::string::npos) << test::PdfInfo(pdf);
    // Comparing the full list requires exactly one code on the page, and it must decode to the
    // note's own text.
    EXPECT_EQ(test::PdfBarcodes(pdf), std::vector<std::string>{std::string("QR-Code:") + kQr});
    EXPECT_NE(test::PdfText(pdf).find("Consulte pela Chave de Acesso em"), std::string::npos);

    r.printer.PapelLargura = 58;
    // A name that is set replaces the key and gets the extension added. The 58 mm roll is 164.4
    // points wide, hence 164 in the page size checked below.
    r.printer.setNomeDocumento("estreito");
    r.printer.ImprimirDANFEPDF(nfe.get());
    EXPECT_EQ(std::filesystem::path(r.printer.ArquivoPDF()).filename(), "estreito.pdf");
    EXPECT_NE(test::PdfInfo(r.printer.ArquivoPDF()).find("Page size:       164 x"), std::string::npos)
        << test::PdfInfo(r.printer.ArquivoPDF());

    // a note without its QR text: the one the component builds
    TQkNFe component;
    // The identifier and the code go into the QR text of an NFC-e, so they must be set before the
    // component can build one.
    component.Configuracoes().Geral().setIdCSC("000001");
    component.Configuracoes().Geral().setCSC("0123456789ABCDEF0123456789ABCDEF");
    r.printer.setQkNFe(&component);
    // Only an empty text in the note sends the printer to the component; otherwise the stored one
    // is printed as it is.
    nfe->infNFeSupl.qrCode.clear();
    std::ostringstream stream;
    // The overload for streams leaves no file of its own, so the bytes are written out below for
    // the barcode reader, which takes a path.
    r.printer.ImprimirDANFEPDF(stream, nfe.get());
    test::WriteFile(r.dir / "montado.pdf", stream.str());
    // The expected text comes from the same function with the note's own fields. The test
    // therefore checks that the printer passes the right values in the right places, not the form
    // of the address itself.
    const std::string built = component.GetNFCeQRCodeURL(nfe->Ide.cUF, nfe->Ide.tpAmb, nfe->infNFe.Id, "",
                                                         nfe->Ide.dEmi, nfe->Total.ICMSTot.vNF,
                                                         nfe->Total.ICMSTot.vICMS, nfe->Signature.DigestValue,
                                                         nfe->infNFe.GetVersao());
    EXPECT_EQ(test::PdfBarcodes(r.dir / "montado.pdf"), std::vector<std::string>{"QR-Code:" + built});
}

// The previewed receipt's page is as long as the receipt, not the 400 mm of
// the roll: a PDF saved from the preview has no empty half.
TEST(DANFCeReport, ThePreviewedPageEndsWithTheReceipt) {
    Receipt r;
    auto nfe = Nfce();
    // The sale receipt and the cancelled one are both checked, one after the other on the same
    // printer.
    for (bool cancelled : {false, true}) {
        if (cancelled) r.printer.ImprimirDANFEComoCancelado(nfe.get());
        else r.printer.ImprimirDANFE(nfe.get());
        ASSERT_FALSE(r.taker.shown.empty());
        const report::Page& page = r.taker.shown.back().pages.back();
        // The lowest edge of the texts marks where the receipt ends; the page must reach beyond
        // it, so trimming the length cuts nothing off.
        double lastLine = 0;
        for (const report::TextItem& t : page.texts) lastLine = std::max(lastLine, t.rect.bottom());
        // 200 mm is half the roll's 400, a bound loose enough to let the layout grow a little
        // without breaking the test.
        EXPECT_LT(page.sizePx.height(), report::MmToPx(200)) << cancelled;
        EXPECT_GT(page.sizePx.height(), lastLine) << cancelled;
    }
}

// Covers the PDF of the cancellation, and then the sale receipt printed as cancelled, which is
// previewed instead.
TEST(DANFCeReport, TheCancellationPrint) {
    Receipt r;
    auto nfe = Nfce();
    // The consumer's number is given bare and must come out with its mask, while the issuer's CNPJ
    // and IE are expected without one on this print.
    nfe->Dest.CNPJCPF = "07148925000123";
    nfe->Dest.xNome = "EMPRESA CLIENTE";
    r.printer.ImprimirEVENTOPDF(nfe.get());
    const std::filesystem::path pdf = r.printer.ArquivoPDF();
    // The suffix keeps the cancellation from overwriting the sale receipt's PDF, which is named
    // after the same key.
    EXPECT_EQ(pdf, r.dir / "pdf" / (std::string(kKey) + "-cancelado-nfe.pdf"));
    // The text is flattened because pdftotext adds blanks and breaks of its own, and the expected
    // pieces run across several items.
    const std::string text = Flat(test::PdfText(pdf));
    for (const char* want : {"DOCUMENTO CANCELADO", "CNPJ:48773102000176 IE:9044016688",
                             "CONSUMIDOR CNPJ: 07.148.925/0001-23 EMPRESA CLIENTE",
                             "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "Número 000001187 - Série 002",
                             "Emissão 12/04/2024 19:05:44 - Via Estabelecimento", "CHAVE DE ACESSO",
                             "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE", "Consulta via leitor de QR Code",
                             "Protocolo de Autorização: 141240000123456 12/04/2024 19:05:50"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(test::PdfBarcodes(pdf), std::vector<std::string>{std::string("QR-Code:") + kQr});

    // printed as cancelled it says so; a note never sent shows it on any emission
    nfe->procNFe.cStat = 0;
    // Offline emission is set together with the zero status, so the notice of a note not sent is
    // checked on something other than a normal emission.
    nfe->Ide.tpEmis = teOffLine;
    r.printer.ImprimirDANFEComoCancelado(nfe.get());
    const auto lines = r.Shown();
    EXPECT_TRUE(Has(lines, "NFC-e CANCELADA"));
    EXPECT_TRUE(Has(lines, "NFC-E NÃO ENVIADA PARA SEFAZ"));
    EXPECT_TRUE(In(lines, "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    // Printing as cancelled holds for that one call. Were the flag left on, the next ordinary
    // receipt from this printer would be marked as cancelled too.
    EXPECT_FALSE(r.printer.Cancelada);
}

// Sets margins of 6 mm and 2 mm and finds them again in the positions of the printed texts.
TEST(DANFCeReport, AdjustableMarginsAreMillimetres) {
    Receipt r;
    auto nfe = Nfce();
    r.printer.MargensAjustaveis = true;
    r.printer.MargemEsquerda = 6;
    r.printer.MargemSuperior = 2;
    r.Texts(*nfe);
    // Starting far beyond any page lets the first text replace both values; what remains is the
    // leftmost and the topmost edge.
    double left = 1e9, top = 1e9;
    for (const report::TextItem& t : r.taker.shown.back().pages.at(0).texts) {
        left = std::min(left, t.rect.left());
        top = std::min(top, t.rect.top());
    }
    // The left edge has to match within half a pixel; the top below is given 3 pixels of play.
    EXPECT_NEAR(left, report::MmToPx(6), 0.5);  // not 60 mm on an 80 mm roll
    EXPECT_NEAR(top, report::MmToPx(2), 3);
    // The margins are taken from inside the page: the paper keeps its 80 mm.
    EXPECT_NEAR(r.taker.shown.back().pages.at(0).sizePx.width(), report::MmToPx(80), 0.5);
}

// ArquivoPDF must never offer the file of an earlier receipt after a failed print, or the caller
// could save or send the wrong one. The rest checks which note is printed when none is passed.
TEST(DANFCeReport, FailuresNameNoOtherReceipt) {
    Receipt r;
    auto nfe = Nfce();
    r.printer.ImprimirDANFEPDF(nfe.get());
    // Makes sure there is a name to lose; without it the empty name checked below would prove
    // nothing.
    ASSERT_FALSE(r.printer.ArquivoPDF().empty());
    // no QR text and no component to build it: the PDF fails and names nothing
    nfe->infNFeSupl.qrCode.clear();
    // This printer has no component attached yet, so once the note's text is gone there is no
    // source for the QR code.
    EXPECT_THROW(r.printer.ImprimirDANFEPDF(nfe.get()), EQkNFeException);
    EXPECT_EQ(r.printer.ArquivoPDF(), "");

    TQkNFeDANFCeFortes alone;
    try {
        alone.ImprimirDANFE(nullptr);
        ADD_FAILURE();
    } catch (const EQkNFeException& e) {
        EXPECT_STREQ(e.what(), "Componente QkNFe não atribuído");
    }
    // the component's first note when none is given
    TQkNFe component;
    component.NotasFiscais().LoadFromFile((test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml").string());
    r.printer.setQkNFe(&component);
    r.printer.ImprimirDANFE(nullptr);
    // Comparing addresses shows that the printer works on the component's own note and not on a
    // copy of it.
    EXPECT_EQ(r.printer.Document(), &component.NotasFiscais().GetItem(0).NFe);
    EXPECT_TRUE(HasText(r.Shown(), "REFRIGERANTE LATA 350ML"));
}

// In this layout the consumer's data and the note's number move to the right of the QR code, which
// leaves them less width.
TEST(DANFCeReport, TheLateralQrCodeHasTheConsumerBesideIt) {
    Receipt r;
    auto nfe = Nfce();
    r.printer.ImprimeQRCodeLateral = true;
    const auto lines = r.Texts(*nfe);
    const report::TextItem* consumer = r.Item("CONSUMIDOR NÃO IDENTIFICADO");
    ASSERT_NE(consumer, nullptr);
    // 120 pixels past the left margin is room for the code; a text still set under it would begin
    // near the margin or be found further left.
    EXPECT_GT(consumer->rect.left(), report::MmToPx(r.printer.MargemEsquerda) + 120);
    // the number block in lines of its own, and the homologation notice once beside the code
    EXPECT_TRUE(Has(lines, "NFC-e nº 000001187 "));
    EXPECT_TRUE(Has(lines, "Série 002 "));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SEM VALOR FISCAL"), 2);
    const report::Page& page = r.taker.shown.back().pages.at(0);
    // Stops before back() is called on an empty list.
    ASSERT_FALSE(page.bars.empty());
    // The code's first bar must start to the left of the consumer's text, which fixes the side
    // each of them is on.
    EXPECT_LT(page.bars.back().bars.front().left(), consumer->rect.left());
}
