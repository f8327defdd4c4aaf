/*
 * Checks the receipts that TQkNFeDANFeESCPOS lays out for a thermal printer: the NFC-e sale, an
 * event and a voiding of numbers. The layout yields tagged lines, which the driver's Traduzir
 * turns into printer bytes, so the tests compare lines where the layout matters and bytes where
 * commands, copies and code page matter. Sale tests pass a note read from the fixture straight to
 * the printer. Event and voiding tests keep their data in a TQkNFe component, which has to be
 * attached with setQkNFe before their lines are asked for.
 */
#include <gtest/gtest.h>

#include "dfe/nfe/NFeR.h"
#include "dfe/print/QkNFeDANFeESCPOS.h"
#include "platform/text/Strings.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "Voidings.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>

using namespace qk;

namespace {

// Reads the fixture into a note the caller owns. The reader fills the note through a reference and
// is gone on return. EXPECT_TRUE is used because gtest's ASSERT macros need a function that
// returns void, so a failed read is reported and the test runs on.
std::unique_ptr<TNFe> Nfce() {
    auto nfe = std::make_unique<TNFe>();
    TNFeR reader(*nfe);
    reader.Leitor.LoadFromFile(qk::test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml");
    EXPECT_TRUE(reader.ReadXml());
    return nfe;
}

// A printer joined to its own driver. The printer keeps a pointer to the driver, so the driver is
// declared first and therefore destroyed last; a copy of this struct would still point at the
// driver of the original.
struct Receipt {
    pos::TQkPosPrinter driver;
    TQkNFeDANFeESCPOS printer;
    Receipt() {
        driver.Modelo = pos::ppEscPosEpson;
        printer.PosPrinter = &driver;
    }
};

// Matches a whole line, tags and inner line breaks included; a part of a line is searched for in
// the text that All joins.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string All(const std::vector<std::string>& lines) { return Join(lines, "\n"); }

}  // namespace

// The fixture on a condensed 64-column receipt, line by line as the layout
// writes them.
TEST(DANFCeESCPOS, TheReceiptsLinesAsTheLayoutWritesThem) {
    Receipt r;
    auto nfe = Nfce();
    // The amounts hang together: 13,89 + 11,00 = 24,89, less 1,00 of discount is 23,89, and 30,00
    // paid leaves 6,11 of change. The amount to pay is padded to 32 characters and not 64, because
    // the text between the <e> tags prints at double width. Where two literals follow each other
    // without a comma they are one element, so adding a comma there changes the number of lines
    // expected.
    const std::vector<std::string> want = {
        "</zera></ce></logo>",
        "</ce><c>CNPJ: 48.773.102/0001-76 <n>PADARIA E CONFEITARIA PAO DOURADO\r\nLTDA</n>",
        "<c>RUA XV DE NOVEMBRO, 800 CENTRO CURITIBA-PR 80020-310",
        "</ce></fn><c>I.E.: 90440166-88",
        "</ce><c><n>Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica</n>",
        "</ce><c><n>EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL</n>",
        "</ae><c>#   Código   Descrição   Qtde   Un    Valor unit.    Valor total",
        "</ae><c>001 101 NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
        "</ae><c>0,74            KG     X 18,90                             13,89",
        "</ae><c>002 2045 REFRIGERANTE LATA 350ML",
        "</ae><c>2               UN     X 5,50                              11,00",
        "</ae><c>Desconto           -1,00                                   10,00",
        "<c>Qtde. total de itens                                         002",
        "<c>Valor total R$                                             24,89",
        "<c>Desconto total                                             -1,00",
        "</ae><c><e>Valor a Pagar R$           23,89</e>",
        "<c>FORMA DE PAGAMENTO                                 VALOR PAGO R$",
        "<c>Dinheiro                                                   30,00",
        "<c>Troco R$                                                    6,11",
        "</ce><c><n>Consulte pela Chave de Acesso em</n>",
        "</ce><c>http://www.fazenda.pr.gov.br/nfce/consulta",
        "</ce><c>4124 0448 7731 0200 0176 6500 2000 0011 8710 0000 0005",
        "<c>CONSUMIDOR NÃO IDENTIFICADO",
        "</ce><c><n>NFC-e nº 000001187 Série 002 12/04/2024 19:05:44</n> Via Empresa\r\n"
        "<c><n>Protocolo de Autorização:</n>\r\n</fn>",
        "</ce><c><n>EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL</n>",
        "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>4</qrcode_largura><qrcode>"
        "https://www.fazenda.pr.gov.br/nfce/qrcode?p=41240448773102000176650020000011871000000005|2|2|1|"
        "3F1E0A5C9B7D2E4F6A8C0B1D3E5F7A9C2B4D6E8F</qrcode>",
        "<c>Trib. aprox.: R$ 5,60 Fonte: IBPT",
        "<c>Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 5,60",
        "</ce><c>Automação e Gestão Comercial QK52",
        "</corte>",
    };
    // Comparing the whole vectors fixes the order and the number of lines too, so a line the
    // layout adds anywhere fails here.
    EXPECT_EQ(r.printer.DANFCeLines(*nfe, false), want);
}

// Each case changes the fixture note, the printer or the driver, then names pieces of text that
// must and must not appear. The pieces carry their tags and padding, so they also fix fonts and
// column widths.
TEST(DANFCeESCPOS, ColumnsFontsAndTheDocumentsVariants) {
    struct Case {
        const char* name;
        std::function<void(TNFe&, Receipt&)> setup;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"32 colunas sem condensado",
         [](TNFe&, Receipt& r) {
             // With 32 normal columns and no condensed font the amount to pay fills the line at
             // single width, 16 + 11 + 5 characters, so neither <c> nor <e> may appear. At 48
             // columns, in the next case, <e> comes back and the text is padded to 24.
             r.printer.SuportaCondensado = false;
             r.driver.ColunasFonteNormal = 32;
         },
         {"</ae>0,74      KG X 18,90       13,89", "</ae>2        UN X 5,50         11,00",
          "Valor total R$             24,89",
          "</ae>Valor a Pagar R$           23,89"},
         {"<c>", "<e>"}},
        {"48 colunas sem condensado",
         [](TNFe&, Receipt& r) { r.printer.SuportaCondensado = false; },
         {"</ae>0,74            KG     X 18,90             13,89", "</ae><e>Valor a Pagar R$   23,89</e>"},
         {"<c>"}},
        {"contingência",
         [](TNFe& n, Receipt&) {
             // Offline emission puts the contingency notice where the protocol label stood. The
             // notice is expected in two forms, one padded with '=' and one with blanks, both to
             // 64 columns. The environment becomes production so that the homologation text, which
             // is checked as absent, has no reason to print.
             n.Ide.tpEmis = teOffLine;
             n.Ide.tpAmb = taProducao;
         },
         {"</ce></fn><e><n>EMITIDA EM CONTINGÊNCIA</n></e>\r\n<c><n>" +
              PadCenter(" Pendente de autorização ", 64, '=') + "</n>",
          "</ce></fn><e><n>EMITIDA EM CONTINGÊNCIA</n></e>\r\n<c><n>" +
              PadCenter(" Pendente de autorização ", 64, ' ') + "</n>"},
         {"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO", "Protocolo de Autorização:"}},
        {"troco informado pelo impressor",
         [](TNFe& n, Receipt& r) {
             // The note's own change is zeroed first: the printer's ValorTroco is what prints when
             // the note brings none.
             n.pag.vTroco = Money();
             r.printer.ValorTroco = Money::Parse("2,50");
         },
         {"<c>Troco R$                                                    2,50"}, {}},
        {"frete e acréscimo por item",
         [](TNFe& n, Receipt&) {
             // The surcharge line closes the item with its net value: 13,89 + 1,50 + 0,50 = 15,89.
             // The note's totals are set as well, because the total lines are checked along with
             // the item lines.
             n.Det.Items(0).Prod.vFrete = Money::Parse("1,50");
             n.Det.Items(0).Prod.vOutro = Money::Parse("0,50");
             n.Total.ICMSTot.vFrete = Money::Parse("1,50");
             n.Total.ICMSTot.vOutro = Money::Parse("0,50");
         },
         {"</ae><c>Frete           +1,50     ", "</ae><c>Acréscimo           +0,50                                  15,89",
          "<c>Acréscimo total                                            +0,50",
          "<c>Frete total                                                +1,50"},
         {}},
        {"corte pedido nos dados adicionais",
         [](TNFe& n, Receipt&) { n.InfAdic.infCpl = "Texto A;Texto B|PL||CT|"; },
         {"<c>Texto A\r\nTexto B</pular_linhas></corte_total>"}, {}},
        {"sem |CT| o |PL| fica como texto",
         [](TNFe& n, Receipt&) { n.InfAdic.infCpl = "Texto A|PL|"; }, {"<c>Texto A|PL|"}, {}},
        {"um CPF gravado com máscara",
         [](TNFe& n, Receipt&) {
             // With its mask a CPF has 14 characters, as many as a bare CNPJ has digits. Telling
             // the two apart by the length of the raw text would label this one CNPJ, which is
             // what the absent text guards against.
             n.Dest.CNPJCPF = "123.456.789-09";
             n.Dest.xNome = "MARIA";
         },
         {"</ce><c><n>CONSUMIDOR - CPF 123.456.789-09</n> \r\nMARIA"}, {"CNPJ 123"}},
        {"um CNPJ", [](TNFe& n, Receipt&) { n.Dest.CNPJCPF = "07148925000123"; },
         {"</ce><c><n>CONSUMIDOR - CNPJ 07.148.925/0001-23</n> \r\n"}, {}},
    };
    for (const auto& c : cases) {
        // Receipt and note are built anew for each case, so no setup carries over into the next
        // one.
        Receipt r;
        auto nfe = Nfce();
        c.setup(*nfe, r);
        const std::vector<std::string> lines = r.printer.DANFCeLines(*nfe, false);
        // The joined text lets one search cover all lines. The expected pieces that hold a \r\n
        // lie inside a single element, since the elements themselves are joined with a plain \n.
        const std::string all = All(lines);
        for (const auto& s : c.present) EXPECT_NE(all.find(s), std::string::npos) << c.name << ": " << s << "\n" << all;
        for (const auto& s : c.absent) EXPECT_EQ(all.find(s), std::string::npos) << c.name << ": " << s;
    }
}

// In one-line mode the code, description, quantity, unit, price and value share 64 columns, and
// the description gives way to the rest. For the first item "001 101 " takes 8 and the values with
// their leading blank take 22, which leaves 34 characters of description, up to "AMBIENTE DE".
TEST(DANFCeESCPOS, OneLineItemsAndTheirLimits) {
    Receipt r;
    r.printer.setImprimeEmUmaLinha(true);
    auto nfe = Nfce();
    // Additional product text gives the second item something to print under its description;
    // infDescricao below is the setting it is shown with.
    nfe->Det.Items(1).infAdProd = "Lote 7";
    r.printer.ExibeInforAdicProduto = infDescricao;
    std::vector<std::string> lines = r.printer.DANFCeLines(*nfe, false);
    const std::string all = All(lines);
    // The description is cut to what the line leaves; a second line of it
    // starts under the description column.
    EXPECT_TRUE(Has(lines, "</ae><c>001 101 NOTA FISCAL EMITIDA EM AMBIENTE DE 0,74 KG X 18,90 13,89")) << all;
    // The short description is padded instead of cut: 9 + 23 characters, 15 blanks and 17
    // characters of values make 64. The 9 blanks before "Lote 7" are the width of "002 2045 ".
    EXPECT_TRUE(Has(lines, "</ae><c>002 2045 REFRIGERANTE LATA 350ML               2 UN X 5,50 11,00\r\n"
                           "         Lote 7"))
        << all;
    // A code so long that no description fits: the item takes two lines.
    nfe->Det.Items(0).Prod.cProd = std::string(60, '9');
    // "001 " and the 60 digits already fill the 64 columns. The item then falls back to a first
    // line with the full description, uncut, even though one-line mode is still on.
    lines = r.printer.DANFCeLines(*nfe, false);
    EXPECT_TRUE(Has(lines, "</ae><c>001 " + std::string(60, '9') +
                               " NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"));
}

// Text that comes from the note may hold the same words as the layout's tags. It must reach the
// paper as text, or a product name could cut the receipt or change its font.
TEST(DANFCeESCPOS, ADocumentsTextNeverBecomesACommand) {
    Receipt r;
    auto nfe = Nfce();
    nfe->Det.Items(0).Prod.xProd = "PAO </corte> <n>";
    nfe->InfAdic.infCpl = "Obs </corte_total>";
    // The check is made on the translated bytes because Traduzir is where tags turn into commands:
    // a tag still readable after it was treated as text.
    const std::string bytes = r.driver.Traduzir(r.printer.DANFCeLines(*nfe, false));
    EXPECT_NE(bytes.find("PAO </corte> <n>"), std::string::npos);
    EXPECT_NE(bytes.find("Obs </corte_total>"), std::string::npos);
    // The one cut is the footer's.
    std::size_t cuts = 0;
    // GS V, the bytes 1D 56, is the ESC/POS cut command. The item's </corte> and the
    // </corte_total> of the additional data would each raise the count above one if they were
    // obeyed.
    for (std::size_t p = bytes.find("\x1DV"); p != std::string::npos; p = bytes.find("\x1DV", p + 1)) ++cuts;
    EXPECT_EQ(cuts, 1u);
}

// Side-by-side blocks need page mode, in which the layout names a rectangle before it writes into
// it. The logo and the issuer share one such area, and the QR code has the consumer's text with
// it.
TEST(DANFCeESCPOS, LateralBlocksUsePageMode) {
    Receipt r;
    r.printer.ImprimeQRCodeLateral = true;
    r.printer.ImprimeLogoLateral = true;
    auto nfe = Nfce();
    const std::vector<std::string> lines = r.printer.DANFCeLines(*nfe, false);
    const std::string all = All(lines);
    // The regions read x;y;width;height. The logo takes 0 to 270 and the issuer's text starts at
    // 270, so the two meet without overlapping.
    EXPECT_TRUE(StartsWith(lines.at(0), "</zera><mp><mp_regiao>0;0;270;372</mp_regiao></logo>")) << lines[0];
    EXPECT_TRUE(StartsWith(lines.at(1), "<mp_regiao>270;0;325;372</mp_regiao><c><n>PADARIA")) << lines[1];
    EXPECT_NE(all.find("<mp><mp_regiao>"), std::string::npos);
    EXPECT_NE(all.find("<qrcode>https://www.fazenda.pr.gov.br/nfce/qrcode?p="), std::string::npos);
    EXPECT_NE(all.find("CONSUMIDOR NÃO IDENTIFICADO"), std::string::npos);
    // Without condensed font there is no page mode.
    r.printer.SuportaCondensado = false;
    // Both lateral flags are still set here, so it is the missing condensed font alone that turns
    // page mode off.
    EXPECT_EQ(All(r.printer.DANFCeLines(*nfe, false)).find("<mp>"), std::string::npos);
}

// Prints through the whole path into a file that stands for the port and reads the bytes back.
// Besides the copies it checks the QR command and the accented text: ô must arrive as the single
// byte 0x93, its place in code page 850, and not as two UTF-8 bytes.
TEST(DANFCeESCPOS, PrintsToThePortWithItsCopies) {
    qk::test::TempDir dir;
    Receipt r;
    r.driver.SetPorta((dir.path() / "cupom.prn").string());
    r.printer.setNumCopias(2);
    auto nfe = Nfce();
    r.printer.ImprimirDANFE(nfe.get());
    // Binary mode keeps the \r\n pairs and control bytes as they were written, which the exact
    // comparison below relies on.
    std::ifstream in(dir.path() / "cupom.prn", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string one = r.driver.Traduzir(r.printer.DANFCeLines(*nfe, false));
    // A copy is the complete receipt again, reset and cut included, with nothing between the two.
    EXPECT_EQ(bytes, one + one);
    // The QR's data as stored, after the store command.
    const std::string qr = nfe->infNFeSupl.qrCode;
    // The command is GS ( k, a length in two bytes with the low one first, then "1P0" and the
    // data. The length counts those three characters as well: a QR text of 135 characters gives
    // 138, so the bytes are 8A and 00.
    const std::string store = std::string("\x1D(k") + char((qr.size() + 3) & 0xFF) + char((qr.size() + 3) >> 8) + "1P0";
    EXPECT_NE(one.find(store + qr), std::string::npos);
    // Text goes in the printer's code page.
    EXPECT_NE(one.find("Eletr\x93nica"), std::string::npos);
    // No driver, no print.
    TQkNFeDANFeESCPOS none;
    try {
        none.ImprimirDANFE(nfe.get());
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Componente PosPrinter não associado");
    }
}


namespace {

// Adds a registered cancellation of the fixture's note to the component's events. InfEvento holds
// what was asked for and RetInfEvento what was answered; the event receipt prints from both, so
// both are filled.
void AddCancellation(TQkNFe& component) {
    TInfEventoCollectionItem& ev = component.EventoNFe().Evento.AddNew();
    ev.InfEvento.tpEvento = teCancelamento;
    ev.InfEvento.cOrgao = 41;
    // This is the fixture's own key; its first two digits are the same 41 set as cOrgao.
    ev.InfEvento.chNFe = "41240448773102000176650020000011871000000005";
    ev.InfEvento.dhEvento = DateTime::FromDateTime(2024, 4, 12, 19, 30, 0);
    ev.InfEvento.nSeqEvento = 1;
    ev.InfEvento.versaoEvento = "1.00";
    ev.InfEvento.detEvento.xJust = "Venda cancelada a pedido do cliente";
    ev.RetInfEvento.tpAmb = taHomologacao;
    ev.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    ev.RetInfEvento.nProt = "141240000012345";
    ev.RetInfEvento.dhRegEvento = DateTime::FromDateTime(2024, 4, 12, 19, 30, 5);
}

// Runs f and requires an exception with exactly this message. ADD_FAILURE records the failure
// without throwing, so it does not end up in the catch below it.
void ExpectMessage(const std::function<void()>& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no failure, expected: " << message;
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// The issuer's block, the same first four lines as on the sale receipt. The event receipt opens
// with it, and the voiding receipt has it only when a note is loaded.
const std::vector<std::string> kHeader = {
    "</zera></ce></logo>",
    "</ce><c>CNPJ: 48.773.102/0001-76 <n>PADARIA E CONFEITARIA PAO DOURADO\r\nLTDA</n>",
    "<c>RUA XV DE NOVEMBRO, 800 CENTRO CURITIBA-PR 80020-310",
    "</ce></fn><c>I.E.: 90440166-88",
};

}  // namespace

// EventLines is given only the note; the event itself comes from the attached component. The
// receipt runs from issuer to note, event, consumer, justification and QR code. The event's type
// prints as 110111 and its environment as text, although both are set as enum values.
TEST(ESCPOSReceipts, TheCancellationEventReceipt) {
    Receipt r;
    TQkNFe component;
    r.printer.setQkNFe(&component);
    component.NotasFiscais().LoadFromFile((qk::test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml").string());
    AddCancellation(component);
    std::vector<std::string> want = kHeader;
    for (const char* l : {
             "</fn></ce><n>Nota Fiscal para Consumidor Final</n>",
             "Número: 000001187 Série: 002",
             "Emissão: 12/04/2024 19:05:44</n>",
             "Valor Documento: R$ 23,89</n>",
             " ",
             "<c>CHAVE ACESSO",
             "4124 0448 7731 0200 0176 6500 2000 0011 8710 0000 0005",
             "</linha_simples>",
             "</fn><n>EVENTO</n>",
             "</fn></ae>Evento:    110111",
             "Descrição: Cancelamento",
             "Orgão:     41",
             "Ambiente:  HOMOLOGAÇÃO - SEM VALOR FISCAL",
             "Emissão:   12/04/2024 19:30:00",
             "Sequencia: 1",
             "Versão:    1.00",
             "Status:    Evento registrado e vinculado a NF-e",
             "Protocolo: 141240000012345",
             "Registro:  12/04/2024 19:30:05",
             "</linha_simples>",
             "<c>CONSUMIDOR NÃO IDENTIFICADO",
             "</linha_simples>",
             "</fn></ce><n>JUSTIFICATIVA</n>",
             "</fn></ae>Venda cancelada a pedido do cliente",
             "</fn></linha_simples>\r\n</ce>Consulta via leitor de QR Code\r\n"
             "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>4</qrcode_largura><qrcode>"
             "https://www.fazenda.pr.gov.br/nfce/qrcode?p=41240448773102000176650020000011871000000005|2|2|1|"
             "3F1E0A5C9B7D2E4F6A8C0B1D3E5F7A9C2B4D6E8F</qrcode>\r\n<c>Protocolo de Autorização\r\n<c> </fn>\r\n"
             "</linha_simples>",
             "</ce><c>Automação e Gestão Comercial QK52",
             "</corte>",
         })
        want.emplace_back(l);
    EXPECT_EQ(r.printer.EventLines(component.NotasFiscais().GetItem(0).NFe), want);

    // A correction letter prints its text; no event at all, no event block.
    auto& d = component.EventoNFe().Evento.GetItem(0).InfEvento.detEvento;
    // The event keeps its type teCancelamento and only the texts change, so what picks the
    // CORREÇÃO block is the text that is filled in. The reference d points into the event and must
    // not be used once the events are cleared below.
    d.xJust.clear();
    d.xCorrecao = "Onde se lê X leia-se Y";
    const auto cce = r.printer.EventLines(component.NotasFiscais().GetItem(0).NFe);
    EXPECT_TRUE(Has(cce, "</fn></ce><n>CORREÇÃO</n>"));
    EXPECT_TRUE(Has(cce, "</fn></ae>Onde se lê X leia-se Y"));
    component.EventoNFe().Evento.Clear();
    // With no event left, the event and justification blocks go, but the receipt is still made and
    // keeps its QR block.
    const auto bare = r.printer.EventLines(component.NotasFiscais().GetItem(0).NFe);
    EXPECT_FALSE(Has(bare, "</fn><n>EVENTO</n>"));
    EXPECT_FALSE(Has(bare, "</fn></ce><n>JUSTIFICATIVA</n>"));
    EXPECT_NE(All(bare).find("Consulta via leitor de QR Code"), std::string::npos);

    // Printing as cancelled takes this receipt.
    qk::test::TempDir dir;
    r.driver.SetPorta((dir.path() / "cupom.prn").string());
    // The events were cleared above, so the cancellation has to be added again. Its justification
    // is not part of the sale receipt, and finding it in the bytes shows which receipt was
    // printed. The null note makes the printer use the one the component has loaded.
    AddCancellation(component);
    r.printer.Cancelada = true;
    r.printer.ImprimirDANFE(nullptr);
    std::ifstream in(dir.path() / "cupom.prn", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(bytes.find("Venda cancelada a pedido do cliente"), std::string::npos);
}

// The voiding comes from the component's RetInutNFe, to which v is a reference: a change made
// through v shows in the next call. Title and block are kept apart so that the header can be put
// between them.
TEST(ESCPOSReceipts, TheVoidingReceipt) {
    Receipt r;
    TQkNFe component;
    r.printer.setQkNFe(&component);
    TRetInutNFe& v = component.InutNFe().RetInutNFe;
    // Model, environment and justification are chosen here; the other values expected below, such
    // as the range 15 to 20 and the protocol, are those GrantedVoiding fills in.
    qk::test::GrantedVoiding(v, 65, taProducao, "Falha no sistema de emissao");
    const std::vector<std::string> title = {
        "</ce><c><n>INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E</n>",
        "</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.",
        "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA",
        "</linha_simples>",
    };
    const std::vector<std::string> block = {
        "</fn></ce><n>INUTILIZAÇÃO</n>",
        "</fn></ae>ÓRGÃO:            41",
        "AMBIENTE:         PRODUÇÃO",
        "ANO:              24",
        "MODELO:           65",
        "SERIE:            2",
        "NUM. INUTILIZADA: 15 a 20",
        "STATUS:           102 - Inutilizacao de numero homologado",
        "NÚM. PROTOCOLO:   141240000054321 13/04/2024 08:00:01",
        "</linha_simples>",
        "</fn></ce><n>JUSTIFICATIVA</n>",
        "</fn></ae>Falha no sistema de emissao",
        "</linha_simples>",
        "</ce><c>Automação e Gestão Comercial QK52",
        "</corte>",
    };
    // No note loaded: no header, the title block then the voiding.
    std::vector<std::string> want = title;
    want.insert(want.end(), block.begin(), block.end());
    EXPECT_EQ(r.printer.VoidingLines(nullptr), want);
    // A note loaded: its header after the title.
    component.NotasFiscais().LoadFromFile((qk::test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml").string());
    want = title;
    want.insert(want.end(), kHeader.begin(), kHeader.end());
    want.emplace_back("</linha_simples>");
    want.insert(want.end(), block.begin(), block.end());
    // The note is again passed as null, so the header comes from the note loaded in the component
    // and is closed by a separator of its own.
    EXPECT_EQ(r.printer.VoidingLines(nullptr), want);
    // Without a justification, the footer follows the voiding block.
    component.NotasFiscais().Clear();
    v.xJust.clear();
    const auto lines = r.printer.VoidingLines(nullptr);
    EXPECT_FALSE(Has(lines, "</fn></ce><n>JUSTIFICATIVA</n>"));
    // The last two lines are the footer and the cut, so the third from the end is the separator
    // that closes the voiding block.
    EXPECT_EQ(lines.at(lines.size() - 3), "</linha_simples>");
}

// The order of the checks decides which message a user sees when several things are missing. The
// printer here never gets a driver, so the missing driver is the failure reached once the earlier
// checks pass.
TEST(ESCPOSReceipts, ChecksInTheirOrder) {
    auto nfe = Nfce();
    TQkNFeDANFeESCPOS alone;
    ExpectMessage([&] { alone.ImprimirEVENTO(nullptr); }, "Componente QkNFe não atribuído");
    ExpectMessage([&] { alone.ImprimirEVENTO(nfe.get()); }, "Arquivo de Evento não informado!");
    ExpectMessage([&] { alone.ImprimirINUTILIZACAO(nullptr); }, "Componente QkNFe não atribuído");
    // With a note but no component the complaint changes from the component to the event or the
    // voiding, as there is nowhere to take either from.
    ExpectMessage([&] { alone.ImprimirINUTILIZACAO(nfe.get()); }, "Objeto de inutilização não atribuído.");
    TQkNFe component;
    alone.setQkNFe(&component);
    ExpectMessage([&] { alone.ImprimirEVENTO(nullptr); }, "XML da NFe não informado, obrigatório para o modelo ESCPOS");
    ExpectMessage([&] { alone.ImprimirEVENTO(nfe.get()); }, "Componente PosPrinter não associado");
    // A voiding needs no note, so a null one passes here and the driver is the next thing missed,
    // while the event above stops at the missing XML.
    ExpectMessage([&] { alone.ImprimirINUTILIZACAO(nullptr); }, "Componente PosPrinter não associado");
    ExpectMessage([&] { alone.ImprimirDANFEResumido(nfe.get()); }, "Componente PosPrinter não associado");
}
