/*
 * Lays out and fills a simplified NF-e DANFE as a single narrow column of bands. The constructor
 * only hooks the report's events; when a run starts, RunStart calls Build to create the bands and
 * then writes the document's data into the controls, finding most of them by name. The item rows
 * are filled later, one at a time: the sub-detail moves current_ to the next item, and its band
 * calls FillItem just before it prints. Document and Printer are dereferenced throughout, so both
 * must be set before the report runs.
 */
#include "dfe/print/DANFeRLSimplificado.h"

#include <stdexcept>

#include "dfe/print/DFeReportFortes.h"
#include "dfe/print/LayoutKit.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

using namespace report;
using layout::Doc;
using layout::Lbl;
using layout::M;

namespace {

// Common width of the column: rules span it, centred texts are centred in it, and the last column
// of each table ends at it, as in 198 + 66 = 264.
constexpr double kWidth = 264;

// Gives this layout its own default typeface; the invoice and instalment boxes pass Arial
// explicitly.
Font F(double size, bool bold = false, const char* name = "Times New Roman") { return layout::F(size, bold, name); }

// Adds a memo that grows with its text, so `h` is only the starting height. It is for texts of
// unknown length such as names, addresses and descriptions; Lbl serves the short fields.
Memo& Mem(Band& b, const std::string& name, double l, double t, double w, double h, const Font& f,
          Align a = Align::Left) {
    Memo& m = b.Add<Memo>(name);
    m.SetBounds(l, t, w, h);
    m.font = f;
    m.align = a;
    m.AutoStretch = true;
    return m;
}

// A line of zero height is a horizontal rule, here across the full column width.
void Rule(Band& b, const std::string& name, double top) {
    Line& l = b.Add<Line>(name);
    l.SetBounds(0, top, kWidth, 0);
}

// xLgr, nro unless "0", xCpl and xBairro when present, then xMun/ UF.
std::string Address(const TEndereco& e) {
    // Each optional part brings its own leading comma, so a part left out leaves no stray
    // separator: xLgr "Rua A", nro "0", no xCpl, xBairro "Centro" gives "Rua A, Centro, " and then
    // the town.
    std::string s = e.xLgr;
    if (e.nro != "0") s += ", " + e.nro;
    if (!e.xCpl.empty()) s += ", " + e.xCpl;
    if (!e.xBairro.empty()) s += ", " + e.xBairro;
    return s + ", " + e.xMun + "/ " + e.UF;
}

}  // namespace

// The handlers capture `this`, so the object must stay at the same address for as long as its
// report can run.
TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado() {
    RLNFe.PageSizeMm = QSizeF(90, 280);
    RLNFe.UnlimitedHeight = true;
    // Bands are built and filled at the start of the run because their content, visibility and
    // heights depend on the document and the printer's settings.
    RLNFe.BeforePrint = [this](Report&) { RunStart(); };
    // One master record: the report body runs once, and repetition comes only from the item
    // sub-detail.
    RLNFe.DataRecord = [](int rec) { return rec == 1; };
}

// Lookup for labels that must exist. A misspelt name, or a call before Build, throws here with the
// name in the message instead of ending in a null dereference.
Label& TfrlDANFeRLSimplificado::L(const std::string& name) const {
    if (Label* l = RLNFe.Find<Label>(name)) return *l;
    throw std::logic_error("DANFE sem o campo " + name);
}

// Creates the bands and their controls with fixed captions and empty values. The names given here
// are the keys RunStart searches by, so a renamed control must be renamed there too.
void TfrlDANFeRLSimplificado::Build() {
    Report& r = RLNFe;
    {
        Band& b = r.AddBand(BandType::Title, "rlb01_Chave", 112);
        b.AutoExpand = true;
        Lbl(b, "rllTitulo", 0, 2, kWidth, 14, "DANFE Simplificado da NF-e", F(9, true), Align::Center);
        b.Add<Barcode>("RLBarcode1").SetBounds(2, 20, 260, 34);
        Lbl(b, "rllChaveCaption", 0, 58, kWidth, 11, "CHAVE DE ACESSO", F(7, true), Align::Center);
        Lbl(b, "rllChave", 0, 70, kWidth, 11, "", F(7), Align::Center);
        Lbl(b, "rllDescricao", 0, 84, kWidth, 11, "Protocolo de Autorização:", F(7, true), Align::Center);
        Lbl(b, "rllProtocolo", 0, 96, kWidth, 11, "", F(7), Align::Center);
        // The key and its barcode belong to page 1 only; on later pages the band is suppressed.
        b.BeforePrint = [this](Band&, bool& print) { print = RLNFe.PageNumber() == 1; };
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb02_Emitente", 100);
        b.AutoExpand = true;
        Rule(b, "rlb02Topo", 0);
        Image& logo = b.Add<Image>("rliLogo");
        logo.SetBounds(89, 1, 88, 65);
        Mem(b, "rlmEmitente", 0, 69, kWidth, 12, F(8), Align::Center);
    }
    {
        Band& b = r.AddBand(BandType::ColumnHeader, "rlb03_DadosGerais", 70);
        b.AutoExpand = true;
        Rule(b, "rlb03Topo", 0);
        Lbl(b, "rllTipoEmissao", 0, 2, kWidth, 16, "EMISSÃO NORMAL", F(12), Align::Center);
        b.Add<Frame>("rliEntradaSaida").SetBounds(60, 20, 22, 22);
        Lbl(b, "rllEntradaSaida", 60, 23, 22, 16, "", F(11, true), Align::Center);
        Lbl(b, "rllEntradaSaidaCaption", 88, 26, 170, 11, "0 - ENTRADA / 1 - SAÍDA", F(7));
        Lbl(b, "lblNumero", 0, 44, kWidth, 11, "", F(7), Align::Center);
        Lbl(b, "rllEmissao", 0, 56, kWidth, 11, "", F(7), Align::Center);
    }
    {
        Band& b = r.AddBand(BandType::ColumnHeader, "rlb04_Destinatario", 62);
        b.AutoExpand = true;
        Rule(b, "rlb04Topo", 0);
        Lbl(b, "rllDestinatarioCaption", 0, 4, kWidth, 12, "DESTINATÁRIO", F(8, true), Align::Center);
        // Starts hidden and appears only when RunStart has a message for it. Its room between the
        // caption and the recipient's text at 48 is reserved either way.
        Lbl(b, "rllMsgTipoEmissao", 0, 24, kWidth, 12, "", F(7, true), Align::Center).Visible = false;
        Mem(b, "rlmDestinatario", 0, 48, kWidth, 12, F(8), Align::Center);
    }
    {
        // The captions use the same lefts and widths as the item row's controls below, in two
        // lines, so a column moved here has to be moved there as well.
        Band& b = r.AddBand(BandType::ColumnHeader, "rlb05a_Cab_Itens", 26);
        Rule(b, "rlb05aTopo", 0);
        Lbl(b, "rlItem", 0, 2, 24, 10, "Item", F(6, true));
        Lbl(b, "rlCodigo", 26, 2, 60, 10, "Codigo", F(6, true));
        Lbl(b, "rlDescricao", 88, 2, 176, 10, "Descrição do Produto", F(6, true));
        Lbl(b, "rlCFOP", 0, 13, 24, 10, "Cfop", F(6, true));
        Lbl(b, "rlCST", 26, 13, 24, 10, "Cst", F(6, true));
        Lbl(b, "rlQtd", 52, 13, 48, 10, "Qtd", F(6, true), Align::Right);
        Lbl(b, "rlUnd", 102, 13, 30, 10, "Und", F(6, true), Align::Center);
        Lbl(b, "rlVUnit", 134, 13, 62, 10, "V.Unit. (R$)", F(6, true), Align::Right);
        Lbl(b, "rlVItem", 198, 13, 66, 10, "V.Item (R$)", F(6, true), Align::Right);
        Rule(b, "rlb05aBase", 25);
    }
    {
        SubDetail& sub = r.AddSubDetail("subItens");
        // Records count from 1 and items from 0, so record 1 selects item 0. Returning false once
        // n passes the item count ends the rows; a document without items prints none.
        sub.DataRecord = [this](int n) {
            current_ = n - 1;
            return n <= Document->Det.Count();
        };
        Band& b = r.AddSubDetailBand(sub, BandType::Detail, "rlb05b_Desc_Itens", 24);
        b.AutoExpand = true;
        // The row's controls are kept in members because FillItem writes to them for each item,
        // which avoids a search by name every time.
        item_ = &Mem(b, "rlmProdutoItem", 0, 1, 24, 10, F(6));
        code_ = &Mem(b, "rlmProdutoCodigo", 26, 1, 60, 10, F(6));
        description_ = &Mem(b, "rlmProdutoDescricao", 88, 1, 176, 10, F(6));
        cfop_ = &Lbl(b, "rlmProdutoCFOP", 0, 12, 24, 10, "", F(6));
        cst_ = &Lbl(b, "rlmProdutoCST", 26, 12, 24, 10, "", F(6));
        qty_ = &Lbl(b, "rlmProdutoQTDE", 52, 12, 48, 10, "", F(6), Align::Right);
        unit_ = &Lbl(b, "rlmProdutoUnidade", 102, 12, 30, 10, "", F(6), Align::Center);
        value_ = &Lbl(b, "rlmProdutoValor", 134, 12, 62, 10, "", F(6), Align::Right);
        total_ = &Lbl(b, "rlmProdutoTotal", 198, 12, 66, 10, "", F(6), Align::Right);
        Rule(b, "rlb05bBase", 23);
        // Runs before each row prints. FillItem has to come first, since the heights measured next
        // depend on the new texts.
        b.BeforePrint = [this](Band& band, bool&) {
            FillItem();
            // The second line and the rule go below a description that grows.
            const double second = description_->Top + std::max(code_->NeededHeight(), description_->NeededHeight()) + 1;
            // Positions are worked out afresh from the needed heights, so a tall row does not
            // affect the next. With 10 needed, the second line sits at 1 + 10 + 1 = 12, the rule
            // at 23 and the band is 24 high, as designed; with 30 they become 32, 43 and 44.
            for (Label* l : {cfop_, cst_, qty_, unit_, value_, total_}) l->Top = second;
            band.Find("rlb05bBase")->Top = second + 11;
            band.Height = second + 12;
        };
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlb06a_Totais", 30);
        b.AutoExpand = true;
        Mem(b, "rlmTotaisCaptions", 0, 2, 150, 12, F(10));
        Mem(b, "rlmTotaisValores", 150, 2, 114, 12, F(10), Align::Right);
        Rule(b, "rlb06aBase", 29);
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlbFaturaReal", 40);
        Lbl(b, "rllFaturaTitulo", 0, 2, kWidth, 11, "FATURA", F(7, true, "Arial"), Align::Center);
        const char* caps[] = {"PAGAMENTO", "NÚMERO", "Valor", "Desconto", "Valor Liquido"};
        const char* capNames[] = {"rllCapPagamento", "rllCapNumero", "rllCapValor", "rllCapDesconto", "rllCapLiquido"};
        const char* vals[] = {"RlbDadoPagamento", "RlbDadoNumero", "RlbDadoValorOriginal", "RlbDadoValorDesconto",
                              "RlbDadoValorLiquido"};
        // Five cells 50 wide, the last ending at 214 + 50 = 264. The payment text is aligned left
        // and the four others right.
        const double lefts[] = {0, 64, 114, 164, 214};
        for (int i = 0; i < 5; ++i) {
            Lbl(b, capNames[i], lefts[i], 14, 50, 10, caps[i], F(5.5, false, "Arial"), i ? Align::Right : Align::Left);
            Lbl(b, vals[i], lefts[i], 25, 50, 11, "", F(6, false, "Arial"), i ? Align::Right : Align::Left);
        }
        Rule(b, "rlbFaturaRealBase", 39);
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlbFatura", 22);
        Lbl(b, "rllDuplicatas", 0, 0, kWidth, 11, "DUPLICATAS", F(7, true, "Arial"), Align::Center);
        Lbl(b, "rllCapNDup", 0, 11, 90, 10, "Nº DUPLICATA", F(5.5, false, "Arial"));
        Lbl(b, "rllCapVenc", 90, 11, 80, 10, "VENC.", F(5.5, false, "Arial"), Align::Right);
        Lbl(b, "rllCapVDup", 170, 11, 94, 10, "VALOR", F(5.5, false, "Arial"), Align::Right);
        // The names are numbered from 1, so instalment i of the collection goes to row i + 1. Tops
        // step by 13 for labels 12 high: row 1 at 22, row 15 at 204.
        for (int n = 1; n <= 15; ++n) {
            const double top = 9 + 13 * n;
            Lbl(b, "rllFatNum" + std::to_string(n), 0, top, 90, 12, "", F(7, false, "Arial"));
            Lbl(b, "rllFatData" + std::to_string(n), 90, top, 80, 12, "", F(7, false, "Arial"), Align::Right);
            Lbl(b, "rllFatValor" + std::to_string(n), 170, top, 94, 12, "", F(7, false, "Arial"), Align::Right);
        }
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlb06b_Tributos", 24);
        Rule(b, "rlb06bTopo", 0);
        // A memo, because RunStart may add a second line naming the instalments that were left
        // out.
        Mem(b, "rllTributos", 0, 4, kWidth, 12, F(7), Align::Center);
    }
    {
        Band& b = r.AddBand(BandType::PageFooter, "rlb05c_Lin_Itens", 2);
        Rule(b, "rlb05cLinha", 1);
    }
}

// Build has to come first, since everything after it looks up controls and bands by name. Captions
// that differ from the design are set here, before any band prints.
void TfrlDANFeRLSimplificado::RunStart() {
    const TNFe& N = *Document;
    const TQkNFeDANFeRL& P = *Printer;
    Build();
    const std::string number = FormatFloat("000,000,000", double(N.Ide.nNF));
    RLNFe.Title = "NF-e: " + number;
    TDFeReportFortes::ApplyMargins(RLNFe, P);

    // Invoice.
    Band& inv = *RLNFe.FindBand("rlbFaturaReal");
    const bool hasFat = !N.Cobr.Fat.nFat.empty();
    inv.Visible = P.ExibeCampoFatura;
    // From layout 4.00 the NF-e identification no longer carries the payment indicator, so the
    // cell reads just "Fatura" and the box needs an invoice number to appear. Earlier layouts take
    // the text from indPag, and payment at sight or by instalments shows the box even without
    // invoice data.
    if (N.infNFe.GetVersao() >= 4.0) {
        L("RlbDadoPagamento").Caption = "Fatura";
        inv.Visible = P.ExibeCampoFatura && hasFat;
    } else {
        switch (N.Ide.indPag) {
            case indPag0: L("RlbDadoPagamento").Caption = "PAGAMENTO A VISTA"; break;
            case indPag1: L("RlbDadoPagamento").Caption = "PAGAMENTO A PRAZO"; break;
            case indPag2:
                L("RlbDadoPagamento").Caption = "OUTROS";
                inv.Visible = P.ExibeCampoFatura && hasFat;
                break;
            default: break;
        }
    }
    if (hasFat) {
        L("RlbDadoNumero").Caption = N.Cobr.Fat.nFat;
        L("RlbDadoValorOriginal").Caption = M(N.Cobr.Fat.vOrig);
        L("RlbDadoValorDesconto").Caption = M(N.Cobr.Fat.vDesc);
        L("RlbDadoValorLiquido").Caption = M(N.Cobr.Fat.vLiq);
    } else {
        // Captions go along with the values, so a box shown without invoice data holds only its
        // title and the payment text, with no empty columns.
        for (const char* n : {"rllCapNumero", "rllCapValor", "rllCapDesconto", "rllCapLiquido", "RlbDadoNumero",
                              "RlbDadoValorOriginal", "RlbDadoValorDesconto", "RlbDadoValorLiquido"})
            L(n).Caption.clear();
    }
    // Instalments: fifteen rows at the most; those left out are named.
    Band& dup = *RLNFe.FindBand("rlbFatura");
    const int count = N.Cobr.Dup.Count();
    dup.Visible = count > 0;
    // Build makes fifteen rows, so a higher index would make L throw. With 17 instalments 15 are
    // filled, and the tax text below reports the other 2.
    const int shown = std::min(count, 15);
    for (int i = 0; i < shown; ++i) {
        const TDupCollectionItem& d = N.Cobr.Dup.Items(i);
        L("rllFatNum" + std::to_string(i + 1)).Caption = d.nDup;
        L("rllFatData" + std::to_string(i + 1)).Caption = FormatDateTime("dd/mm/yyyy", d.dVenc);
        L("rllFatValor" + std::to_string(i + 1)).Caption = M(d.vDup);
    }
    dup.Height = 22 * shown;

    // Key band.
    static_cast<Barcode*>(RLNFe.Find<Control>("RLBarcode1"))->Caption = OnlyDigits(N.infNFe.Id);
    L("rllChave").Caption = QkDFeUtil::FormatAccessKey(OnlyDigits(N.infNFe.Id));
    // Other emission types and other statuses keep the caption given in Build.
    if (N.Ide.tpEmis == teNormal || N.Ide.tpEmis == teSCAN) {
        const int c = N.procNFe.cStat;
        if (c == 100) L("rllDescricao").Caption = "Protocolo de Autorização";
        else if (c == 101 || c == 151 || c == 155) L("rllDescricao").Caption = "Protocolo de Homologação de Cancelamento";
        else if (c == 110) L("rllDescricao").Caption = "Protocolo de Denegação de Uso";
    }
    // A protocol text set on the printer replaces the whole line, both the number and the time of
    // receipt.
    L("rllProtocolo").Caption = !P.Protocolo.empty() ? P.Protocolo
                                                     : N.procNFe.nProt + " " +
                                                           FormatDateTime("dd/mm/yyyy hh:nn:ss", N.procNFe.dhRecbto);

    // Issuer band.
    Band& em = *RLNFe.FindBand("rlb02_Emitente");
    Image& logo = *RLNFe.Find<Image>("rliLogo");
    Memo& emitente = *RLNFe.Find<Memo>("rlmEmitente");
    // The expanded logo moves the issuer's text down to 13 + 108 + 3 = 124. This comes before
    // loading so that the fallback for a missing logo can override it.
    if (P.ExpandeLogoMarca) {
        logo.SetBounds(2, 13, 284, 108);
        TDFeReportFortes::ApplyLogoExpansion(logo, P.ExpandeLogoMarcaConfig);
        em.Height = 188;
        emitente.Top = logo.Top + logo.Height + 3;
    }
    // Without a logo the text takes the place the picture would have had, and the band shrinks to
    // 80, whichever logo size was chosen.
    if (!TDFeReportFortes::LoadLogo(logo, P.Logo)) {
        em.Height = 80;
        emitente.Top = logo.Top;
    }
    emitente.Text = P.IssuerNameText(N.Emit.xNome, N.Emit.xFant) + "\r\n" + Address(N.Emit.EnderEmit) +
                    "\r\nCNPJ: " + Doc(N.Emit.CNPJCPF, P.MascararDocumentos) + " IE: " + N.Emit.IE;

    // The caption over the item codes follows the issuer's regime; the
    // header prints before the first item, so it is set here.
    L("rlCST").Caption = N.Emit.CRT == crt1 ? "Csosn" : "Cst";

    // General data.
    if (N.Ide.tpEmis == teContingencia || N.Ide.tpEmis == teFSDA) L("rllTipoEmissao").Caption = "CONTINGENCIA FS-DA";
    L("rllEntradaSaida").Caption = pcnConversao::TpNFToStr(N.Ide.tpNF);
    L("lblNumero").Caption = "Número: " + number + " - Série: " + FormatFloat("000", double(N.Ide.serie));
    L("rllEmissao").Caption = "Emissão: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", N.Ide.dEmi);

    // Recipient; a later message wins.
    RLNFe.Find<Memo>("rlmDestinatario")->Text = N.Dest.xNome + "\r\n" + Address(N.Dest.EnderDest) +
                                                 "\r\nCPF/CNPJ: " + Doc(N.Dest.CNPJCPF, P.MascararDocumentos) + " IE: " + N.Dest.IE;
    Label& msg = L("rllMsgTipoEmissao");
    // Each call overwrites the text, so the order of the calls below is the order of priority:
    // test environment, then status, then contingency. A denied note in the test environment shows
    // "NF-e DENEGADA" alone.
    auto show = [&msg](const std::string& text) {
        msg.Caption = text;
        msg.Visible = true;
    };
    if (N.Ide.tpAmb == taHomologacao) show("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    const int c = N.procNFe.cStat;
    // A status of 0 adds no message. Cancellation is tested first and so wins over the other
    // statuses; 100, authorised, stays silent, and any remaining status prints the reason stored
    // with the protocol.
    if (c > 0) {
        if (P.Cancelada || c == 101 || c == 151 || c == 155) show("NF-e CANCELADA");
        else if (c == 110) show("NF-e DENEGADA");
        else if (c != 100) show(N.procNFe.xMotivo);
    }
    if (N.Ide.tpEmis == teContingencia || N.Ide.tpEmis == teFSDA)
        show("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");

    // Totals and taxes.
    RLNFe.Find<Memo>("rlmTotaisCaptions")->Text = "Qtde Total de Itens\r\nValor Total";
    // The first figure counts item lines, not the sum of their quantities: two lines of 10 units
    // each give 2.
    RLNFe.Find<Memo>("rlmTotaisValores")->Text =
        std::to_string(N.Det.Count()) + "\r\n" + M(N.Total.ICMSTot.vNF);
    const TICMSTot& t = N.Total.ICMSTot;
    // Share of the taxes in the note's total, for example 18.00 of 120.00 gives 15.00. A total of
    // zero gives 0 and avoids the division.
    const double pct = t.vNF > Money() ? t.vTotTrib.ToDouble() * 100 / t.vNF.ToDouble() : 0;
    // The instalments the grid leaves out are named below the taxes.
    RLNFe.Find<Memo>("rllTributos")->Text =
        "Valor aprox. dos tributos: " + M(t.vTotTrib) + "(" + FormatFloat(",0.00", pct) + "%)(Fonte: IBPT)" +
        (count > 15 ? "\r\nMAIS " + std::to_string(count - 15) + " DUPLICATA(S) NÃO IMPRESSA(S) NO QUADRO" : "");
}

// Fills the row for the item at current_, which the sub-detail's DataRecord has just set. It
// changes texts only; the band's BeforePrint moves the controls afterwards.
void TfrlDANFeRLSimplificado::FillItem() {
    const TNFe& N = *Document;
    TQkNFeDANFeRL& P = *Printer;
    const TDetCollectionItem& det = N.Det.Items(current_);
    const TProd& p = det.Prod;
    item_->Text = FormatFloat("000", double(current_ + 1));
    code_->Text = P.ProductCodeText(p.cEAN, p.cProd);
    // The two line breaks leave a blank line before the item's additional information. Both parts
    // share one memo, so its needed height covers them together.
    description_->Text = p.xProd + (det.infAdProd.empty() ? "" : "\r\n\r\nInfAd: " + det.infAdProd);
    cfop_->Caption = p.CFOP;
    const TICMS& icms = det.Imposto.ICMS;
    // The origin digit comes before the tax code: origin 0 with CST 60 prints "060", and under
    // crt1 origin 0 with CSOSN 102 prints "0102".
    cst_->Caption = pcnConversao::OrigToStr(icms.orig) + (N.Emit.CRT == crt1 ? pcnConversao::CSOSNToStr(icms.CSOSN)
                                                                               : pcnConversao::CSTICMSToStr(icms.CST));
    qty_->Caption = P.FormatQuantity(p.qCom.ToDouble(), true);
    unit_->Caption = p.uCom;
    value_->Caption = P.FormatUnitValue(p.vUnCom);
    total_->Caption = M(p.vProd);
}

}  // namespace qk
