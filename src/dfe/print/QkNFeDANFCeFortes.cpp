/*
 * Lays out and outputs the consumer receipt (NFC-e), as a sale or as a cancellation notice, on a
 * page as wide as the paper roll. The print entry points choose the document and call Run, which
 * makes one DANFCeForm for the job, sets up one of its two reports and builds that report's bands.
 * While pages are prepared, the engine calls the hooks left on the bands: SalePreparation resets
 * the run state and fills the texts known up front, the row sources move item_ and payment_, and
 * the band hooks fill the rest and set heights through Stack. Run then previews, prints or writes
 * a PDF.
 */
#include "dfe/print/QkNFeDANFCeFortes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/DFeReportFortes.h"
#include "dfe/print/LayoutKit.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/report/Output.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

using namespace report;

namespace {

// Pixels per millimetre at 96 pixels per inch: 96 / 25.4.
constexpr double kPxPerMm = 3.7795275590551181;
// The starting page height; a positive PapelAltura replaces it for sales in SalePreparation.
constexpr double kRollHeightMm = 400;
// Pixels, like the other layout sizes: 137 is about 36 mm, and the 120 of the lateral code is
// 31.75 mm.
constexpr double kQrSize = 137;
constexpr double kLateralQrSize = 120;
constexpr std::uint32_t kSilver = 0xC0C0C0;

// The layout's sizes are character heights in pixels.
Font Px(double px, bool bold = false, bool italic = false) {
    Font f;
    f.Name = "Arial";
    // Fonts are sized in points, 72 to the inch, so the pixel height is scaled by the resolution;
    // if kDpi is 96, 12 pixels become 9 points.
    f.Size = px * 72.0 / kDpi;
    f.Bold = bold;
    f.Italic = italic;
    return f;
}

std::string N(Money v) { return FormatFloat(",0.00", v); }
std::string Zeros(std::int64_t v, int w) { return pcnAuxiliar::PadZeros(v, w); }
// Date and time, the time left out at midnight.
std::string When(const DateTime& d) {
    // An empty date gives an empty text, so callers can append the result without a test.
    if (d.IsEmpty()) return {};
    const bool midnight = d.Hour() == 0 && d.Minute() == 0 && d.Second() == 0;
    // In these masks "nn" is the minutes, because "mm" is the month. A time of 00:00:00 prints the
    // date alone, while 00:00:01 prints both.
    return FormatDateTime(midnight ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", d);
}
// Semicolons in the free texts mark line ends: "a;b" prints as two lines.
std::string Breaks(const std::string& s) { return Replace(s, ";", "\r\n"); }

std::string IssuerAddress(const TNFe& nfe) {
    const TenderEmit& a = nfe.Emit.EnderEmit;
    // Each later part brings its own separator and is added only when it has a value, so a missing
    // district or phone leaves no stray comma or dash.
    std::string s = a.xLgr;
    if (!a.nro.empty()) s += ", " + a.nro;
    if (!a.xCpl.empty()) s += " " + a.xCpl;
    if (!a.xBairro.empty()) s += " " + a.xBairro;
    if (!a.xMun.empty()) s += " - " + a.xMun;
    if (!a.UF.empty()) s += " - " + a.UF;
    // The CEP is held as a number and has lost its leading zeros; 1310100 is padded back to
    // 01310100 before formatting. Zero means that there is none.
    if (a.CEP > 0) s += " " + FormatCEP(PadLeft(std::to_string(a.CEP), 8, '0'));
    if (!a.fone.empty()) s += " Fone: " + FormatPhone(OnlyDigits(a.fone));
    if (!nfe.Emit.IE.empty()) s += " I.E.: " + FormatIE(nfe.Emit.IE, a.UF);
    return s;
}

std::string ConsumerAddress(const TDest& d) {
    const TenderDest& e = d.EnderDest;
    // The blanks between the parts stay even when the parts are empty, so a consumer without an
    // address yields a text of blanks only. Show trims before it decides, and hides such a memo.
    return Trim(e.xLgr) + " " + Trim(e.nro) + " " + Trim(e.xCpl) + " " + Trim(e.xBairro) + " " + Trim(e.xMun);
}

// A foreign id is enough on its own; a CNPJ or CPF made only of blanks counts as none.
bool Identified(const TDest& d) { return !d.idEstrangeiro.empty() || !Trim(d.CNPJCPF).empty(); }

// CPF or CNPJ by the count of characters: a masked CPF is still a CPF.
std::string ConsumerDocument(const TDest& d) {
    return ReadsAsCnpj(d.CNPJCPF) ? "CONSUMIDOR CNPJ: " + FormatCNPJ(d.CNPJCPF)
                                  : "CONSUMIDOR CPF: " + FormatCPF(d.CNPJCPF);
}

Memo& Text(Band& b, const std::string& name, double width, const Font& f, Align a = Align::Center) {
    Memo& m = b.Add<Memo>(name);
    // Starts one text line high; AutoStretch lets the memo grow, and Stack later asks for the
    // height it really needs.
    m.SetBounds(0, 0, width, TextHeight(f));
    m.font = f;
    m.align = a;
    m.AutoStretch = true;
    return m;
}

Line& Rule(Band& b, const std::string& name, double width, double pen = 2) {
    Line& l = b.Add<Line>(name);
    // The box is two pixels taller than the pen, which leaves a little air around the rule when
    // controls are stacked.
    l.SetBounds(0, 0, width, pen + 2);
    l.Pen = pen;
    return l;
}

// The visible controls one below another from top, in their order (a
// panel's top alignment); the band takes their height.
double Stack(Band& b, double left = 0, double top = 0, const std::vector<Control*>& only = {}) {
    // Returns the bottom edge, not the height added: from top 2, controls of 12 and 10 pixels end
    // at 24, and a hidden one between them counts for nothing. Texts, widths and visibility must
    // be final before the call. It also overwrites Left, so anything that is to be centred has to
    // be moved afterwards or left out of the list.
    double y = top;
    auto place = [&](Control& c) {
        if (!c.Visible) return;
        c.Top = y;
        c.Left = left;
        y += c.NeededHeight();
    };
    if (only.empty())
        for (const auto& c : b.Controls()) place(*c);
    else
        for (Control* c : only) place(*c);
    return y;
}

void Show(Memo& m, const std::string& text) {
    m.Text = text;
    // Hiding a blank memo is what closes its gap, since Stack passes over invisible controls.
    m.Visible = !Trim(text).empty();
}

// One print's reports and run state; made for one print and freed after it.
class DANFCeForm {
public:
    // Keeps references to the printer and the document, so both must outlive the form; Run holds
    // the form as a local for exactly one job.
    DANFCeForm(TQkNFeDANFCeFortes& printer, const TNFe& nfe, bool summary)
        : p_(printer), nfe_(nfe), summary_(summary) {}

    // Run builds only one of these two reports for a job; the other stays without bands.
    Report rlVenda;
    Report rlCancelamento;
    PDFFilter RLPDFFilter1;

    void BuildSale(double width);
    void BuildSaleHeader();
    void BuildSaleItems();
    void BuildSaleTotals();
    void BuildSalePayments();
    void BuildSaleKey();
    void BuildSaleQRCode();
    void BuildSaleFooter();
    void BuildCancellation(double width);

private:
    // A caption at the left and its value at the right, on one row.
    Band& Row(Report& r, SubDetail* sub, const std::string& name, const std::string& caption, const Font& f,
              Label*& value);
    void SalePreparation();
    void FillItem(Band& band);
    // Cuts or pads the item's description so that the finished line fills the memo.
    std::string FittedLine(const std::string& pattern, const Memo& memo) const;
    void FillKeyConsumerFiscal();
    void FillFooter(Band& band);
    std::string CopyText() const;

    TQkNFeDANFCeFortes& p_;
    const TNFe& nfe_;
    const bool summary_;
    // The printable width in pixels, set by the build methods before any band is made.
    double w_ = 0;
    // Index of the item being printed, counted from 0; the row source moves it, and the item,
    // discount, freight and addition rows read it.
    int item_ = 0;
    int payment_ = 0;
    Money paid_;
    // The QR code's text, set when the report starts and copied into the image by the band hooks.
    std::string qr_;

    // sale
    Image* logo_ = nullptr;
    // The pointers from here on are not owned: the controls belong to the bands of rlVenda, which
    // lives as long as this form. They stay null in a cancellation job.
    Memo *fantasy_ = nullptr, *company_ = nullptr, *address_ = nullptr;
    Memo *message_ = nullptr;
    Frame* messageBox_ = nullptr;
    Memo *line1_ = nullptr, *line2_ = nullptr;
    Label *discount_ = nullptr, *discountNet_ = nullptr, *discountNetCaption_ = nullptr;
    Label *freight_ = nullptr, *freightNet_ = nullptr, *freightNetCaption_ = nullptr;
    Label *addition_ = nullptr, *additionNet_ = nullptr;
    Memo *consultTitle_ = nullptr, *url_ = nullptr, *key_ = nullptr;
    Label* cancelled_ = nullptr;
    Memo *consumer_ = nullptr, *consumerName_ = nullptr, *consumerAddress_ = nullptr, *number_ = nullptr;
    Memo *protocol_ = nullptr, *authorised_ = nullptr, *contingency_ = nullptr, *fiscal_ = nullptr;
    QRCode* qrImage_ = nullptr;
    QRCode* lateralQr_ = nullptr;
    // The narrower set of consumer and authorisation memos that stands beside the lateral QR code;
    // a job shows either this set or the one above.
    Memo *lConsumer_ = nullptr, *lName_ = nullptr, *lAddress_ = nullptr, *lNumber_ = nullptr;
    Memo *lProtocol_ = nullptr, *lAuthorised_ = nullptr, *lContingency_ = nullptr, *lMessage_ = nullptr;
    Memo *observations_ = nullptr, *taxes_ = nullptr;
    Label* system_ = nullptr;
};

Band& DANFCeForm::Row(Report& r, SubDetail* sub, const std::string& name, const std::string& caption, const Font& f,
                      Label*& value) {
    const double h = TextHeight(f) + 2;
    // Without a sub-detail the row prints once in the report; with one it is repeated for each
    // record.
    Band& b = sub ? r.AddSubDetailBand(*sub, BandType::Detail, name, h) : r.AddBand(BandType::Detail, name, h);
    Label& c = b.Add<Label>(name + "Caption");
    c.SetBounds(0, 1, w_, h - 2);
    c.font = f;
    c.Caption = caption;
    Label& v = b.Add<Label>(name + "Valor");
    // Both labels span the full width of the row: the caption starts at the left edge and the
    // value is aligned to the right one.
    v.SetBounds(0, 1, w_, h - 2);
    v.font = f;
    v.align = Align::Right;
    // The caller gets the value label to fill, either at once or from a hook at print time.
    value = &v;
    return b;
}

std::string DANFCeForm::CopyText() const {
    // Only a receipt without a protocol number names its copy. The leading blank separates the
    // text from the issue date that it follows.
    if (!Trim(nfe_.procNFe.nProt).empty()) return {};
    return std::string(" Via ") + (p_.CopiaConsumidor ? "Consumidor" : "Empresa");
}

// --- the sale report ------------------------------------------------------------------

void DANFCeForm::BuildSale(double width) {
    w_ = width;
    // The hook uses controls made by the steps below, which works because it is called only when
    // the report is prepared, after the build.
    rlVenda.BeforePrint = [this](Report&) { SalePreparation(); };
    // The order of these calls is the order in which the bands are added, and thus the order of
    // the receipt's parts.
    BuildSaleHeader();
    BuildSaleItems();
    BuildSaleTotals();
    BuildSalePayments();
    BuildSaleKey();
    BuildSaleQRCode();
    BuildSaleFooter();
}

// The issuer, the title, the message box and the item legend.
void DANFCeForm::BuildSaleHeader() {
    Report& r = rlVenda;
    {
        Band& b = r.AddBand(BandType::Detail, "rlbsCabecalho", 40);
        logo_ = &b.Add<Image>("imgLogo");
        fantasy_ = &Text(b, "lNomeFantasia", w_, Px(11, true));
        company_ = &Text(b, "lRazaoSocial", w_, Px(9));
        address_ = &Text(b, "lEndereco", w_, Px(9));
        b.BeforePrint = [this](Band& band, bool&) {
            // SalePreparation has tried to load the logo by now; without a picture the texts start
            // at the top of the band.
            const bool logo = logo_->Picture != nullptr;
            logo_->Visible = logo;
            if (logo && p_.ImprimeLogoLateral) {
                logo_->SetBounds(0, 0, p_.TamanhoLogoWidth, p_.TamanhoLogoHeight);
                // A logo 50 pixels wide puts the texts at 54 and takes 54 off their width.
                const double left = logo_->Width + 4;
                for (Memo* m : {fantasy_, company_, address_}) m->Width = w_ - left;
                // The logo is kept out of the list, or Stack would give it a row of its own. The
                // band is then as high as the taller of the two.
                const double text = Stack(band, left, 0, {fantasy_, company_, address_});
                band.Height = std::max(text, logo_->Height);
                return;
            }
            // The full width is set again here, because the side-by-side branch narrows the same
            // memos.
            for (Memo* m : {fantasy_, company_, address_}) m->Width = w_;
            logo_->SetBounds((w_ - p_.TamanhoLogoWidth) / 2, 0, p_.TamanhoLogoWidth, p_.TamanhoLogoHeight);
            // The logo stands centred above, so the texts begin two pixels below it.
            band.Height = Stack(band, 0, logo ? logo_->Height + 2 : 0, {fantasy_, company_, address_});
        };
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbTitulo", 12);
        Memo& m = Text(b, "lTitulo", w_, Px(7, true));
        m.Text = "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA";
        b.BeforePrint = [&m](Band& band, bool&) { band.Height = Stack(band, 0, 1, {&m}) + 1; };
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbMsgDANFe", 14);
        messageBox_ = &b.Add<Frame>("pnlMensagem");
        messageBox_->Filled = true;
        messageBox_->Fill = kSilver;
        messageBox_->Pen = 0;
        message_ = &Text(b, "lMensagem", w_, Px(9, true));
        b.BeforePrint = [this](Band& band, bool& print) {
            const TIde& ide = nfe_.Ide;
            // An ordinary receipt, issued normally in production, skips the band altogether.
            print = ide.tpEmis != teNormal || ide.tpAmb == taHomologacao;
            std::vector<std::string> lines;
            if (ide.tpAmb == taHomologacao) {
                lines.emplace_back("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
                lines.emplace_back("SEM VALOR FISCAL");
            }
            // The contingency lines are for receipts still waiting for their authorisation; a
            // protocol number removes them.
            if (ide.tpEmis != teNormal && Trim(nfe_.procNFe.nProt).empty()) {
                lines.emplace_back("EMITIDA EM CONTINGÊNCIA");
                lines.emplace_back("Pendente de Autorização");
            }
            message_->Text = Join(lines, "\r\n");
            // Only the memo is stacked; the grey box is then sized around it, with two pixels of
            // padding above and below the text.
            const double h = Stack(band, 0, 2, {message_}) + 2;
            messageBox_->SetBounds(0, 0, w_, h);
            band.Height = h + 2;
        };
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbLegenda", 14);
        Label& legend = b.Add<Label>("lCabItens");
        legend.SetBounds(0, 1, w_, 12);
        legend.font = Px(9, true);
        legend.align = Align::Right;
        // SpreadTextToWidth works on the bars between the headings; ten pixels of the width are
        // kept free.
        legend.Caption =
            TDFeReportFortes::SpreadTextToWidth("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total", w_ - 10, legend.font);
        // A summary prints no items, so their legend goes too.
        b.BeforePrint = [this](Band&, bool& print) { print = !summary_; };
    }
}

// The item rows with their discount, freight and addition rows.
void DANFCeForm::BuildSaleItems() {
    Report& r = rlVenda;
    const Font item = p_.FonteLinhaItem;
    SubDetail& items = r.AddSubDetail("subItens");
    items.DataRecord = [this](int n) {
        // The engine counts records from 1 and the list from 0. After the last item this leaves
        // item_ one past the end, so only bands of this sub-detail may use it.
        item_ = n - 1;
        return n <= nfe_.Det.Count();
    };
    {
        Band& b = r.AddSubDetailBand(items, BandType::Detail, "rlbItem", 12);
        line1_ = &Text(b, "mLinhaItem", w_, item, Align::Left);
        line2_ = &Text(b, "mLinhaItem2", w_, item, Align::Right);
        b.BeforePrint = [this](Band& band, bool& print) {
            print = !summary_;
            // A summary skips the filling as well, which saves the search for the fitting
            // description length.
            if (print) FillItem(band);
        };
    }
    auto adjustmentRows = [&](Band& b, const std::string& name, const std::string& caption, const Font& f,
                              Label*& value, Label*& net, Label** netCaption) {
        const double h = TextHeight(f) + 1;
        // Row 0 carries the amount and row 1 the net value, each a caption and a right-aligned
        // number at the same height.
        for (int row = 0; row < 2; ++row) {
            Label& c = b.Add<Label>(name + (row ? "LiquidoCaption" : "Caption"));
            c.SetBounds(0, row * h, w_, h);
            c.font = f;
            c.Caption = row ? "Valor Líquido" : caption;
            // The caller takes the caption of the net row only if it has to hide that row later.
            if (row && netCaption) *netCaption = &c;
            Label& v = b.Add<Label>(name + (row ? "Liquido" : "Valor"));
            v.SetBounds(0, row * h, w_, h);
            v.font = f;
            v.align = Align::Right;
            (row ? net : value) = &v;
        }
    };
    {
        Band& b = r.AddSubDetailBand(items, BandType::Detail, "rlbDescItem", 24);
        adjustmentRows(b, "lDesconto", "Desconto", item, discount_, discountNet_, &discountNetCaption_);
        b.BeforePrint = [this](Band& band, bool& print) {
            const TProd& p = nfe_.Det.Items(item_).Prod;
            print = !summary_ && p_.ImprimeDescAcrescItem && p.vDesc > Money();
            if (!print) return;
            discount_->Caption = FormatFloat("-,0.00", p.vDesc);
            discountNet_->Caption = N(p.vProd - p.vDesc);
            // The net value belongs under the item's last adjustment. With goods 100, discount 10,
            // freight 5 and other costs 2, the discount and freight rows show no net value, and
            // the addition row ends with 97.
            const bool more = p.vSeg + p.vFrete + p.vOutro > Money();
            discountNet_->Visible = discountNetCaption_->Visible = !more;
            // One row takes 12 pixels and two take 24, so a hidden net row leaves no gap.
            band.Height = more ? 12 : 24;
        };
    }
    {
        Band& b = r.AddSubDetailBand(items, BandType::Detail, "rlbOutroItem", 24);
        adjustmentRows(b, "lFrete", "Frete", Px(9), freight_, freightNet_, &freightNetCaption_);
        b.BeforePrint = [this](Band& band, bool& print) {
            const TProd& p = nfe_.Det.Items(item_).Prod;
            print = !summary_ && p_.ImprimeDescAcrescItem && p.vFrete > Money();
            if (!print) return;
            freight_->Caption = FormatFloat("+,0.00", p.vFrete);
            // The net value so far: 100 of goods less 10 of discount plus 5 of freight gives 95.
            // It shows only if no insurance or other costs follow.
            freightNet_->Caption = N(p.vFrete + p.vProd - p.vDesc);
            const bool more = p.vOutro + p.vSeg > Money();
            freightNet_->Visible = freightNetCaption_->Visible = !more;
            band.Height = more ? 12 : 24;
        };
    }
    {
        Band& b = r.AddSubDetailBand(items, BandType::Detail, "rlbAcrescItem", 24);
        adjustmentRows(b, "lAcrescimo", "Acréscimo", item, addition_, additionNet_, nullptr);
        b.BeforePrint = [this](Band&, bool& print) {
            const TProd& p = nfe_.Det.Items(item_).Prod;
            // Insurance and other costs share one row. As the last adjustment it always carries
            // the net value, so this band keeps its fixed height.
            const Money more = p.vOutro + p.vSeg;
            print = !summary_ && p_.ImprimeDescAcrescItem && more > Money();
            if (!print) return;
            addition_->Caption = FormatFloat("+,0.00", more);
            additionNet_->Caption = N(more + p.vFrete + p.vProd - p.vDesc);
        };
    }
    r.AddBand(BandType::Detail, "rlbGap", 2).BeforePrint = [this](Band&, bool& print) { print = !summary_; };
}

// The totals.
void DANFCeForm::BuildSaleTotals() {
    Report& r = rlVenda;
    const TICMSTot& t = nfe_.Total.ICMSTot;
    // The document does not change while it prints: a row's choice is made here.
    auto When = [](bool shown) { return [shown](Band&, bool& print) { print = shown; }; };
    // Each Row call points this at the new row's label, so the caption line must follow its own
    // Row call directly. When is here the local lambda, which hides the date formatter of the same
    // name.
    Label* value = nullptr;
    Row(r, nullptr, "lQtdItens", "QTD. TOTAL DE ITENS", Px(9), value);
    // Counts the item lines, not the quantities sold: seven lines print as 007.
    value->Caption = Zeros(nfe_.Det.Count(), 3);
    Row(r, nullptr, "lTotal", "VALOR TOTAL R$", Px(9, true), value);
    // Services plus goods, before discounts and additions; the amount to pay further down takes
    // those in.
    value->Caption = N(nfe_.Total.ISSQNtot.vServ + t.vProd);
    Row(r, nullptr, "lDescontos", "Descontos R$", Px(9), value).BeforePrint = When(t.vDesc > Money());
    // The amounts are filled in even when they are zero; the hook of the row keeps it off the
    // receipt.
    value->Caption = "-" + N(t.vDesc);
    Row(r, nullptr, "lFrete", "Frete R$", Px(9), value).BeforePrint = When(t.vFrete > Money());
    value->Caption = "+" + N(t.vFrete);
    Row(r, nullptr, "lAcrescimos", "Acréscimos R$", Px(9), value).BeforePrint = When(t.vOutro + t.vSeg > Money());
    value->Caption = "+" + N(t.vOutro + t.vSeg);
    // Without a discount or an addition this line would only repeat the total, so it is left out.
    Row(r, nullptr, "lTotalAPagar", "VALOR A PAGAR R$", Px(9, true), value).BeforePrint =
        When(t.vSeg + t.vFrete + t.vOutro > Money() || t.vDesc > Money());
    value->Caption = N(t.vNF);
    Row(r, nullptr, "lFormaPagamento", "FORMA DE PAGAMENTO", Px(9, true), value);
    value->Caption = "Valor Pago";
}

// The payments and the change.
void DANFCeForm::BuildSalePayments() {
    Report& r = rlVenda;
    SubDetail& payments = r.AddSubDetail("subPagamentos");
    payments.DataRecord = [this](int n) {
        // Counted from 1 by the engine, like the items; payment_ is the index from 0 that the
        // row's hook reads.
        payment_ = n - 1;
        return n <= nfe_.pag.Count();
    };
    Label* paymentValue = nullptr;
    Band& paymentBand = Row(r, &payments, "lPagamento", "", Px(9), paymentValue);
    // The label pointer is copied into the hook because the local variable is gone by the time the
    // engine calls it; the band itself belongs to the report.
    paymentBand.BeforePrint = [this, &paymentBand, paymentValue](Band&, bool&) {
        const TpagCollectionItem& p = nfe_.pag.Items(payment_);
        static_cast<Label*>(paymentBand.Find("lPagamentoCaption"))->Caption = p_.PaymentDescriptionText(p);
        paymentValue->Caption = N(p.vPag);
        paid_ += p.vPag;
    };
    Label* change = nullptr;
    Band& changeBand = Row(r, nullptr, "lTroco", "Troco R$", Px(9), change);
    changeBand.BeforePrint = [this, change](Band&, bool& print) {
        // The change in the document wins; the printer's ValorTroco stands in when the document
        // has none, and without either the row is dropped.
        const Money due = nfe_.pag.vTroco > Money() ? nfe_.pag.vTroco : p_.ValorTroco;
        change->Caption = N(due);
        print = due > Money();
    };
}

// The summary: key, consumer and fiscal message.
void DANFCeForm::BuildSaleKey() {
    Report& r = rlVenda;
    {
        Band& b = r.AddBand(BandType::Summary, "rlbChaveDeAcesso", 40);
        consultTitle_ = &Text(b, "lTitConsulteChave", w_, Px(9, true));
        url_ = &Text(b, "lURLConsulta", w_, Px(13));
        // The address must stay on one line; FillKeyConsumerFiscal shrinks its font until it fits.
        url_->WordWrap = false;
        key_ = &Text(b, "lChaveDeAcesso", w_, Px(9));
        cancelled_ = &b.Add<Label>("lCancelada");
        cancelled_->SetBounds(0, 0, w_, TextHeight(Px(9, true)));
        cancelled_->font = Px(9, true);
        cancelled_->align = Align::Center;
        b.BeforePrint = [this](Band& band, bool&) {
            // The three summary bands here call the same filler. It sets every text anew from the
            // document, so running it more than once gives the same result, whichever of the bands
            // are hidden.
            FillKeyConsumerFiscal();
            band.Height = Stack(band, 0, 2);
        };
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlbConsumidor", 40);
        consumer_ = &Text(b, "lCPF_CNPJ", w_, Px(9, true));
        consumerName_ = &Text(b, "lNomeConsumidor", w_, Px(9));
        consumerAddress_ = &Text(b, "lEnderecoConsumidor", w_, Px(9));
        number_ = &Text(b, "lNumeroSerie", w_, Px(9, true));
        protocol_ = &Text(b, "lProtocolo", w_, Px(9));
        authorised_ = &Text(b, "lDataAutorizacao", w_, Px(9));
        contingency_ = &Text(b, "lContingencia", w_, Px(9, true));
        b.BeforePrint = [this](Band& band, bool&) {
            FillKeyConsumerFiscal();
            band.Height = Stack(band, 0, 2);
        };
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlbMensagemFiscal", 12);
        fiscal_ = &Text(b, "lMensagemFiscal", w_, Px(9));
        b.BeforePrint = [this](Band& band, bool&) {
            FillKeyConsumerFiscal();
            band.Height = Stack(band, 0, 1);
        };
    }
}

// The QR code, below or beside the consumer data.
void DANFCeForm::BuildSaleQRCode() {
    Report& r = rlVenda;
    {
        Band& b = r.AddBand(BandType::Summary, "rlbQRCode", kQrSize + 4);
        qrImage_ = &b.Add<QRCode>("imgQRCode");
        // This band's hook does not stack its controls, so the centring set here lasts until the
        // print.
        qrImage_->SetBounds((w_ - kQrSize) / 2, 2, kQrSize, kQrSize);
        b.BeforePrint = [this](Band&, bool&) { qrImage_->Caption = qr_; };
    }
    {
        Band& b = r.AddBand(BandType::Summary, "rlbLateral", kLateralQrSize);
        lateralQr_ = &b.Add<QRCode>("imgQRCodeLateral");
        lateralQr_->SetBounds(0, 0, kLateralQrSize, kLateralQrSize);
        // The texts start four pixels to the right of the code, at 124, and get the rest of the
        // width.
        const double left = kLateralQrSize + 4, width = w_ - left;
        lConsumer_ = &Text(b, "lCPF_CNPJ1", width, Px(8, true));
        lName_ = &Text(b, "lNomeConsumidor1", width, Px(8));
        lAddress_ = &Text(b, "lEnderecoConsumidor1", width, Px(8));
        lNumber_ = &Text(b, "mLinhaNumero", width, Px(8, true));
        lProtocol_ = &Text(b, "lProtocolo1", width, Px(8, true));
        lAuthorised_ = &Text(b, "lDataAutorizacao1", width, Px(8, true));
        lContingency_ = &Text(b, "lContingencia1", width, Px(8, true));
        lMessage_ = &Text(b, "lMensagemFiscal1", width, Px(8, true));
        b.BeforePrint = [this, left](Band& band, bool&) {
            // Only the code is filled here. The texts beside it come from SalePreparation and from
            // FillKeyConsumerFiscal, so a visible band that calls the filler has to be handled
            // before this one.
            lateralQr_->Caption = qr_;
            const double text = Stack(band, left, 0,
                                      {lConsumer_, lName_, lAddress_, lNumber_, lProtocol_, lAuthorised_,
                                       lContingency_, lMessage_});
            // Short texts must not cut off the code, so the band never gets lower than the image.
            band.Height = std::max(text, lateralQr_->Height);
        };
    }
}

// Observations, taxes and the system line.
void DANFCeForm::BuildSaleFooter() {
    Report& r = rlVenda;
    {
        Band& b = r.AddBand(BandType::Summary, "rlbRodape", 40);
        observations_ = &Text(b, "mObsContrib", w_, Px(8), Align::Left);
        taxes_ = &Text(b, "lTributos", w_, Px(8), Align::Left);
        system_ = &b.Add<Label>("lSistema");
        system_->SetBounds(0, 0, w_, TextHeight(Px(8, true, true)));
        system_->font = Px(8, true, true);
        system_->align = Align::Right;
        // Stays in place when the printer's Sistema is empty; otherwise FillFooter replaces it.
        system_->Caption = "Impresso pelo sistema        ";
        b.BeforePrint = [this](Band& band, bool&) { FillFooter(band); };
    }
}

// Runs once the report starts, before its bands, and sets what does not depend on a row: fonts,
// issuer, logo, QR text and consumer. It also decides between the two places for the QR code.
void DANFCeForm::SalePreparation() {
    item_ = payment_ = 0;
    paid_ = Money();
    line1_->font = line2_->font = p_.FonteLinhaItem;
    for (Label* l : {discount_, discountNet_, discountNetCaption_, addition_, additionNet_}) l->font = p_.FonteLinhaItem;
    // A one-line item needs no second memo; once hidden, Stack leaves it out of the row's height.
    line2_->Visible = !p_.ImprimeEmUmaLinha();
    line1_->align = p_.ImprimeEmUmaLinha() ? Align::Center : Align::Left;

    const TEmit& e = nfe_.Emit;
    fantasy_->Text = e.xFant;
    fantasy_->Visible = p_.ImprimeNomeFantasia && !Trim(e.xFant).empty();
    company_->Text = "CNPJ: " + FormatCNPJ(e.CNPJCPF) + " " + e.xNome;
    address_->Text = IssuerAddress(nfe_);
    // The header band tests the loaded picture later on, so loading has to happen here.
    const bool logo = TDFeReportFortes::LoadLogo(*logo_, p_.Logo);
    for (Memo* m : {fantasy_, company_, address_}) m->align = logo && p_.ImprimeLogoLateral ? Align::Left : Align::Center;
    if (logo) {
        logo_->Stretch = p_.ExpandeLogoMarca;
        logo_->Scaled = true;
    }

    // Must be ready before either QR band is handled, as both copy this text.
    qr_ = p_.QRCodeText(nfe_);
    const bool lateral = p_.ImprimeQRCodeLateral;
    // The consumer and QR bands go together: either both print one below the other, or the lateral
    // band takes their place.
    rlVenda.FindBand("rlbConsumidor")->Visible = !lateral;
    rlVenda.FindBand("rlbQRCode")->Visible = !lateral;
    rlVenda.FindBand("rlbLateral")->Visible = lateral;

    const TDest& d = nfe_.Dest;
    // These references pick the memo set of the band that will print; the set not chosen stays
    // unfilled in a hidden band. The number, contingency and message memos are left to
    // FillKeyConsumerFiscal.
    Memo& id = lateral ? *lConsumer_ : *consumer_;
    Memo& name = lateral ? *lName_ : *consumerName_;
    Memo& address = lateral ? *lAddress_ : *consumerAddress_;
    Memo& protocol = lateral ? *lProtocol_ : *protocol_;
    Memo& authorised = lateral ? *lAuthorised_ : *authorised_;
    if (!Identified(d)) {
        id.Text = "CONSUMIDOR NÃO IDENTIFICADO";
        // Without identification the name is hidden even if the document has one, but an address
        // still prints.
        name.Visible = false;
    } else {
        // The foreign id takes precedence over a CNPJ or CPF when both are present.
        id.Text = !d.idEstrangeiro.empty() ? "CONSUMIDOR Id. Estrangeiro: " + d.idEstrangeiro : ConsumerDocument(d);
        Show(name, Trim(d.xNome));
    }
    Show(address, ConsumerAddress(d));
    const std::string nProt = Trim(nfe_.procNFe.nProt);
    if (nProt.empty()) {
        protocol.Text.clear();
        authorised.Text.clear();
        protocol.Visible = authorised.Visible = false;
    } else {
        Show(protocol, "Protocolo de Autorização: " + nProt);
        // A protocol may come without its date, and then only the date line is dropped.
        authorised.Visible = !nfe_.procNFe.dhRecbto.IsEmpty();
        authorised.Text = authorised.Visible ? "Data de Autorização " + When(nfe_.procNFe.dhRecbto) : "";
    }

    if (p_.PapelAltura > 0) rlVenda.PageSizeMm.setHeight(p_.PapelAltura);
}

std::string DANFCeForm::FittedLine(const std::string& pattern, const Memo& memo) const {
    // Forty pixels stay free, so a memo 250 wide leaves 210 for the line. With no room at all, the
    // text is empty.
    const double room = memo.Width - 40;
    if (room <= 0) return {};
    const std::string description = Trim(nfe_.Det.Items(item_).Prod.xProd);
    // n counts characters: a longer description is cut to n and a shorter one is padded with
    // blanks to n. The placeholder must match the one that FillItem puts into its patterns.
    auto line = [&](int n) { return Replace(pattern, "[DesProd]", PadRight(Utf8Copy(description, 1, n), n)); };
    // Looks between 10 and 2000 characters for the length at which the line reaches the room. What
    // follows the description is thereby pushed to the right edge, and the columns of successive
    // items line up.
    return line(TDFeReportFortes::FirstLengthReaching(
        10, 2000, [&](int n) { return TextWidth(memo.font, line(n)) >= room; }));
}

void DANFCeForm::FillItem(Band& band) {
    const TDetCollectionItem& det = nfe_.Det.Items(item_);
    const TProd& p = det.Prod;
    const std::string number = Zeros(p.nItem, 3);
    const std::string code = p_.ProductCodeText(p.cEAN, p.cProd);
    const std::string qty = p_.FormatQuantity(p.qCom.ToDouble(), false);
    const std::string unit = Trim(p.uCom);
    const std::string price = p_.FormatUnitValue(p.vUnCom);
    const std::string total = N(p.vProd);
    if (p_.ImprimeEmUmaLinha()) {
        // The description takes up all the slack, so quantity, unit, price and total stay whole
        // however long the name is.
        line1_->Text =
            FittedLine(number + " " + code + " " + "[DesProd] " + qty + " " + unit + " X " + price + " " + total, *line1_);
    } else {
        if (p_.ImprimeEmDuasLinhas()) {
            line1_->Text = FittedLine(number + " " + code + " " + "[DesProd]", *line1_);
        } else {
            // In this layout the description is not cut: the memo wraps and stretches, and the
            // item's additional information follows it.
            line1_->Text = number + " " + code + " " + Trim(p.xProd);
            const std::string more = p_.ItemAdditionalInfoText(nfe_, item_);
            if (!Trim(more).empty()) line1_->Text += more;
        }
        // Both two-memo layouts share this line of quantity, unit price and total, spread over the
        // width less ten pixels.
        line2_->Text = TDFeReportFortes::SpreadTextToWidth("|" + qty + "|" + unit + " X " + price + "|" + total,
                                                            line2_->Width - 10, line2_->font);
    }
    band.Height = Stack(band);
}

// Fills the key, number, contingency and message texts for whichever layout is in use. As it may
// run several times in one print, it sets each text, colour and font size afresh and adds to
// nothing.
void DANFCeForm::FillKeyConsumerFiscal() {
    const TIde& ide = nfe_.Ide;
    const std::string nProt = Trim(nfe_.procNFe.nProt);
    const std::string copy = CopyText();
    std::vector<std::string> message, contingency;
    if (ide.tpAmb == taHomologacao) {
        message.emplace_back("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
        message.emplace_back("SEM VALOR FISCAL");
    }
    // The message of the processing record follows the homologation warning, so both can print.
    if (!nfe_.procNFe.xMsg.empty()) message.push_back(nfe_.procNFe.xMsg);
    // A receipt issued in contingency loses this notice as soon as it has a protocol number.
    if (ide.tpEmis != teNormal && nProt.empty()) {
        contingency.emplace_back("EMITIDA EM CONTINGÊNCIA");
        contingency.emplace_back("Pendente de Autorização");
    }
    const std::string emitted = When(ide.dEmi);
    if (p_.ImprimeQRCodeLateral) {
        // The message moves beside the QR code, and emptying this memo hides it, leaving the
        // fiscal band almost without height.
        Show(*fiscal_, "");
        Show(*lMessage_, Join(message, "\r\n"));
        Show(*lContingency_, Join(contingency, "\r\n"));
        // The narrow column breaks the parts into lines; below, they share a single one. Number
        // 123 of series 1 prints as 000000123 and 001 in both.
        lNumber_->Text = "NFC-e nº " + Zeros(ide.nNF, 9) + " \r\nSérie " + Zeros(ide.serie, 3) + " \r\n" + emitted +
                         "\r\n" + copy;
    } else {
        Show(*contingency_, Join(contingency, "\r\n"));
        Show(*fiscal_, Join(message, "\r\n"));
        number_->Text = "NFC-e nº " + Zeros(ide.nNF, 9) + " " + "Série " + Zeros(ide.serie, 3) + " " + emitted + copy;
    }
    consultTitle_->Text = "Consulte pela Chave de Acesso em";
    // Back to full size before fitting, because the fit changes this same font and would otherwise
    // start from an already reduced one.
    url_->font = Px(13);
    url_->Text = p_.ConsultationURLText(nfe_);
    TDFeReportFortes::ShrinkFontToFit(*url_, 5);
    key_->font.Color = kBlack;
    key_->Text = QkDFeUtil::FormatAccessKey(OnlyDigits(nfe_.infNFe.Id));
    // A normal issue without a status has had no answer, so the red notice takes the place of the
    // key. In contingency the key stays, since the receipt is handed over before it is sent.
    if (ide.tpEmis == teNormal && nfe_.procNFe.cStat == 0) {
        key_->Text = "NFC-E NÃO ENVIADA PARA SEFAZ";
        key_->font.Color = layout::kRed;
    }
    cancelled_->Visible = p_.Cancelada;
    cancelled_->Caption = p_.Cancelada ? "NFC-e CANCELADA" : "";
}

void DANFCeForm::FillFooter(Band& band) {
    std::string taxes;
    if (p_.ImprimeTributos != trbNenhum) {
        const Money sum = p_.ValorTributosFederais + p_.ValorTributosEstaduais + p_.ValorTributosMunicipais;
        // Separate amounts need values from the caller: 5, 3 and 1 print with a total of 9. If all
        // three are zero, the branch below prints the document's own total instead, provided it is
        // above zero.
        if (p_.ImprimeTributos == trbSeparadamente && sum > Money())
            taxes = "Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + N(sum) + " Federal R$ " +
                    N(p_.ValorTributosFederais) + " Estadual R$ " + N(p_.ValorTributosEstaduais) + " Municipal R$ " +
                    N(p_.ValorTributosMunicipais);
        else if (nfe_.Total.ICMSTot.vTotTrib > Money())
            taxes = "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + N(nfe_.Total.ICMSTot.vTotTrib);
    }
    Show(*taxes_, taxes);

    std::vector<std::string> observations;
    if (p_.ImprimeInfContr)
        for (int i = 0; i < nfe_.InfAdic.obsCont.Count(); ++i) {
            const auto& o = nfe_.InfAdic.obsCont.Items(i);
            observations.push_back(Breaks(o.xCampo + ": " + o.xTexto));
        }
    // The complementary text prints whatever ImprimeInfContr says; that option governs only the
    // contributor's fields above.
    if (!nfe_.InfAdic.infCpl.empty()) observations.push_back(Breaks(nfe_.InfAdic.infCpl));
    Show(*observations_, Join(observations, "\r\n"));

    if (!p_.Sistema.empty()) system_->Caption = p_.Sistema + "        ";
    // EspacoFinal adds blank paper below the last line and is counted in the band, so the fitted
    // page keeps it.
    band.Height = Stack(band) + p_.EspacoFinal;
}

// --- the cancellation print -----------------------------------------------------------

void DANFCeForm::BuildCancellation(double width) {
    w_ = width;
    Report& r = rlCancelamento;
    const TEmit& e = nfe_.Emit;
    const TIde& ide = nfe_.Ide;
    // Most texts of this report are set while it is built, because the document does not change;
    // the QR text is made at the start of the print, so its band has to pick it up in its own
    // hook.
    r.BeforePrint = [this](Report&) {
        item_ = payment_ = 0;
        paid_ = Money();
        qr_ = p_.QRCodeText(nfe_);
    };
    auto stacked = [](Band& b) {
        // The lambda works on the band it is handed, so one hook serves any band whose controls
        // simply follow each other.
        b.BeforePrint = [](Band& band, bool&) { band.Height = Stack(band) + 2; };
    };
    {
        Band& b = r.AddBand(BandType::Detail, "rlbsCabecalho", 80);
        Show(Text(b, "lNomeFantasiaCanc", w_, Px(15, true)), e.xFant);
        Text(b, "lRazaoSocialCanc", w_, Px(9)).Text = e.xNome;
        std::string cnpj = "CNPJ:" + e.CNPJCPF;
        if (!e.IE.empty()) cnpj += " IE:" + e.IE;
        if (!e.IM.empty()) cnpj += " IM:" + e.IM;
        Text(b, "lEmitCNPJ_IE_IM_Camc", w_, Px(9)).Text = cnpj;
        Text(b, "lEnderecoCanc", w_, Px(9)).Text = IssuerAddress(nfe_);
        Rule(b, "dsLinha1", w_);
        Text(b, "lTitulo1", w_, Px(11, true)).Text = "DANFE NFC-e - Documento Auxiliar";
        Text(b, "lTitulo2", w_, Px(11, true)).Text = "da Nota Fiscal Eletrônica para Consumidor Final";
        Text(b, "lTitulo3", w_, Px(11, true)).Text = "DOCUMENTO CANCELADO";
        stacked(b);
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbLinhaCanc", 4);
        Rule(b, "dsLinha2", w_);
        b.BeforePrint = [this](Band&, bool& print) { print = !summary_; };
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbMensagemContribuinte", 30);
        Rule(b, "dsLinha3", w_, 1);
        Text(b, "lTitMsgContrib", w_, Px(9, true)).Text = "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE";
        Text(b, "mMsgContribuinte", w_, Px(9), Align::Left).Text = Breaks(nfe_.InfAdic.infCpl);
        b.BeforePrint = [this](Band& band, bool& print) {
            // Without complementary information the whole area goes, heading and rule included.
            print = !nfe_.InfAdic.infCpl.empty();
            band.Height = Stack(band) + 2;
        };
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbConsumidorCanc", 30);
        Rule(b, "dsLinha4", w_, 1);
        Text(b, "lTitConsumidor", w_, Px(9, true)).Text = "CONSUMIDOR";
        const TDest& d = nfe_.Dest;
        std::string id = "CONSUMIDOR NÃO IDENTIFICADO";
        // The name is joined to the id in one memo here, while the sale gives it a line of its
        // own.
        if (!d.idEstrangeiro.empty()) id = "CONSUMIDOR ID Estrangeiro: " + d.idEstrangeiro + " " + d.xNome;
        else if (Identified(d)) id = ConsumerDocument(d) + " " + d.xNome;
        Text(b, "mCPF_CNPJ", w_, Px(9)).Text = id;
        Show(Text(b, "mEndConsumidor", w_, Px(9)), ConsumerAddress(d));
        stacked(b);
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbFiscalCanc", 80);
        Rule(b, "dsLinha5", w_);
        std::string message;
        // Only one message prints: the homologation warning wins over the contingency one.
        if (ide.tpAmb == taHomologacao) message = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
        else if (ide.tpEmis != teNormal) message = "EMITIDA EM CONTINGÊNCIA";
        Show(Text(b, "lMensagemFiscalCanc", w_, Px(9, true)), message);
        Text(b, "lNumeroSerieCanc", w_, Px(9, true)).Text =
            "Número " + Zeros(ide.nNF, 9) + " - " + "Série " + Zeros(ide.serie, 3);
        Text(b, "lEmissaoViaCanc", w_, Px(9)).Text =
            "Emissão " + When(ide.dEmi) + " - " + "Via " + (p_.CopiaConsumidor ? "Consumidor" : "Estabelecimento");
        Rule(b, "dsLinha6", w_);
        Memo& consult = Text(b, "lURLConsultaCanc", w_, Px(9));
        consult.WordWrap = false;
        Text(b, "lTitChaveAcessoCanc", w_, Px(9, true)).Text = "CHAVE DE ACESSO";
        Memo& key = Text(b, "lChaveDeAcessoCanc", w_, Px(9));
        Memo& cancelled = Text(b, "lCanceladaCanc", w_, Px(9, true));
        Memo& answer = Text(b, "lxMsgCanc", w_, Px(9));
        // The captured references are to memos owned by this band, so they are still valid when
        // the hook runs.
        b.BeforePrint = [this, &consult, &key, &cancelled, &answer](Band& band, bool&) {
            consult.font = Px(9);
            consult.Text = "Consulte pela Chave de Acesso em " + p_.ConsultationURLText(nfe_);
            TDFeReportFortes::ShrinkFontToFit(consult, 5);
            key.font.Color = kBlack;
            key.Text = QkDFeUtil::FormatAccessKey(OnlyDigits(nfe_.infNFe.Id));
            if (nfe_.procNFe.cStat == 0) {
                key.Text = "NFC-E NÃO ENVIADA PARA SEFAZ";
                key.font.Color = layout::kRed;
            }
            Show(cancelled, p_.Cancelada ? "NFC-e CANCELADA" : "");
            Show(answer, nfe_.procNFe.xMsg);
            band.Height = Stack(band) + 2;
        };
    }
    {
        Band& b = r.AddBand(BandType::Detail, "rlbRodapeCanc", 200);
        Rule(b, "dsLinha7", w_);
        Text(b, "lConsultaQRCodeCanc", w_, Px(9)).Text = "Consulta via leitor de QR Code";
        QRCode& qr = b.Add<QRCode>("imgQRCodeCanc");
        qr.SetBounds(0, 0, kQrSize, kQrSize);
        Memo& protocol = Text(b, "lProtocoloCanc", w_, Px(8, true));
        std::string text = "Protocolo de Autorização: " + nfe_.procNFe.nProt;
        if (!nfe_.procNFe.dhRecbto.IsEmpty()) text += " " + When(nfe_.procNFe.dhRecbto);
        protocol.Text = text;
        Label& system = b.Add<Label>("lSistemaCanc");
        system.SetBounds(0, 0, w_, TextHeight(Px(8, true, true)));
        system.font = Px(8, true, true);
        system.align = Align::Right;
        system.Caption = p_.Sistema.empty() ? "Impresso pelo sistema        " : p_.Sistema + "        ";
        b.BeforePrint = [this, &qr](Band& band, bool&) {
            qr.Caption = qr_;
            band.Height = Stack(band) + p_.EspacoFinal;
            // Has to come after Stack, which has just set Left to 0 for every visible control.
            qr.Left = (w_ - kQrSize) / 2;
        };
    }
}

}  // namespace

// --- the printer ---------------------------------------------------------------------

TQkNFeDANFCeFortes::TQkNFeDANFCeFortes() {
    // A fixed-width font, which helps the padded item lines to align in columns.
    FonteLinhaItem.Name = "Lucida Console";
    FonteLinhaItem.Size = 7;
}

int TQkNFeDANFCeFortes::PaperWidthMm() const {
    // A paper width in millimetres wins; otherwise the roll's pixels are converted and rounded:
    // 302 / 3.7795 is 79.9, so 80 mm.
    return PapelLargura > 0 ? PapelLargura : int(std::lround(LarguraBobina / kPxPerMm));
}

// Stores a pointer, not a copy: the document must stay alive until Run has finished. The linked
// component is needed only when no document is given.
void TQkNFeDANFCeFortes::SetDocument(const TNFe* nfe) {
    if (nfe) {
        document_ = nfe;
        return;
    }
    if (!QkNFe()) throw EQkNFeException("Componente QkNFe não atribuído");
    document_ = &QkNFe()->NotasFiscais().GetItem(0).NFe;
}

// Does the whole job for every entry point: sets up the report, builds its bands, prepares the
// pages and sends them out. SetDocument must have been called before.
void TQkNFeDANFCeFortes::Run(bool cancellation, bool summary, Output output, std::ostream* stream) {
    const TNFe& nfe = *document_;
    // With ImprimeItens off, a full print becomes a summary too.
    DANFCeForm form(*this, nfe, summary || !ImprimeItens);
    Report& r = cancellation ? form.rlCancelamento : form.rlVenda;
    r.Creator = "QK52";
    // A count of 0 leaves the report's own number of copies as it is.
    if (NumCopias() > 0 && NumCopias() != r.Copies) r.Copies = NumCopias();
    if (!Impressora.empty()) r.PrinterName = Impressora;
    r.JobTitle = NomeDocumento();
    // Key digits plus a suffix, for example "123-nfe.xml" or "123-cancelado-nfe.xml"; the PDF
    // branch reuses this title with another extension.
    if (r.JobTitle.empty()) r.JobTitle = OnlyDigits(nfe.infNFe.Id) + (cancellation ? "-cancelado" : "") + "-nfe.xml";
    r.ShowProgress = MostraStatus;
    // The dialog is offered only when nothing else has settled the matter: no preview to print
    // from and no printer named.
    r.PrintDialog = !MostraPreview && Impressora.empty();
    // Millimetres as the printer holds them, adjustable or not: the
    // adjustable switch only says the printer's margins count.
    r.LeftMargin = MargemEsquerda;
    r.RightMargin = MargemDireita;
    r.TopMargin = MargemSuperior;
    r.BottomMargin = MargemInferior;
    // Margins and page size come before the build, because the bands take their width from the
    // report.
    r.PageSizeMm = QSizeF(PaperWidthMm(), kRollHeightMm);
    r.UnlimitedHeight = FormularioContinuo;
    // The page ends with the receipt: on the roll, on screen and in a PDF
    // saved from the preview alike.
    r.FitLastPage = true;
    if (cancellation) form.BuildCancellation(r.ClientWidthPx());
    else form.BuildSale(r.ClientWidthPx());

    if (output == Output::PrintOrPreview) {
        PreparedReport pages = r.Prepare();
        if (MostraPreview) Preview(pages);
        else Print(pages, PrintOptionsOf(r), ProgressTo(r.ShowProgress));
        return;
    }
    // A failed preparation must not leave the previous receipt named here:
    // a mail would attach it.
    arquivoPDF_.clear();
    const PreparedReport pages = r.Prepare();
    form.RLPDFFilter1.ShowProgress = MostraStatus;
    // A stream gets the bytes and no file is made, so arquivoPDF_ stays empty.
    if (stream) {
        WritePDF(pages, *stream, ProgressTo(form.RLPDFFilter1.ShowProgress));
        return;
    }
    std::string name = r.JobTitle;
    const std::size_t dot = name.rfind('.');
    // "123-nfe.xml" becomes "123-nfe", to which ".pdf" is added below. A dot followed by a slash
    // belongs to a folder and is left alone.
    if (dot != std::string::npos && name.find_first_of("/\\", dot) == std::string::npos) name.erase(dot);
    std::string folder = Trim(PathPDF());
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    TDFeReportFortes::PreparePDFFilter(form.RLPDFFilter1, *this, folder + name + ".pdf");
    SavePDF(pages, form.RLPDFFilter1.FileName, ProgressTo(form.RLPDFFilter1.ShowProgress));
    // Set last, so the name appears only once the file has been saved.
    arquivoPDF_ = form.RLPDFFilter1.FileName;
}

void TQkNFeDANFCeFortes::ImprimirDANFE(const TNFe* nfe) {
    SetDocument(nfe);
    Run(false, false, Output::PrintOrPreview, nullptr);
}

void TQkNFeDANFCeFortes::ImprimirDANFEComoCancelado(const TNFe* nfe) {
    // Before the flag is raised, so that a missing component raises without touching Cancelada.
    SetDocument(nfe);
    // The cancellation bands read this while the pages are prepared, so it must be set before Run
    // and cleared only after it, on both ways out. A value set by the caller is therefore false
    // afterwards.
    Cancelada = true;
    try {
        Run(true, true, Output::PrintOrPreview, nullptr);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TQkNFeDANFCeFortes::ImprimirDANFEResumido(const TNFe* nfe) {
    SetDocument(nfe);
    // The sale layout without its item rows and legend; totals, payments, key and QR code still
    // print.
    Run(false, true, Output::PrintOrPreview, nullptr);
}

void TQkNFeDANFCeFortes::ImprimirDANFEPDF(const TNFe* nfe) {
    SetDocument(nfe);
    Run(false, false, Output::Pdf, nullptr);
}

void TQkNFeDANFCeFortes::ImprimirDANFEPDF(std::ostream& stream, const TNFe* nfe) {
    SetDocument(nfe);
    Run(false, false, Output::Pdf, &stream);
}

void TQkNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const TNFe* nfe) {
    SetDocument(nfe);
    Run(false, true, Output::Pdf, nullptr);
}

void TQkNFeDANFCeFortes::ImprimirDANFEResumidoPDF(std::ostream& stream, const TNFe* nfe) {
    SetDocument(nfe);
    Run(false, true, Output::Pdf, &stream);
}

// For this printer the event print is the cancellation notice, and the PDF forms below use the
// same layout.
void TQkNFeDANFCeFortes::ImprimirEVENTO(const TNFe* nfe) { ImprimirDANFEComoCancelado(nfe); }

void TQkNFeDANFCeFortes::ImprimirEVENTOPDF(const TNFe* nfe) {
    SetDocument(nfe);
    Run(true, true, Output::Pdf, nullptr);
}

void TQkNFeDANFCeFortes::ImprimirEVENTOPDF(std::ostream& stream, const TNFe* nfe) {
    SetDocument(nfe);
    Run(true, true, Output::Pdf, &stream);
}

}  // namespace qk
