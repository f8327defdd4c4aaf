/*
 * Lays out and fills the printed DANFE of an NF-e, with one set of builders serving portrait and
 * landscape. The constructor only sets the page and hooks the report's events. When the report
 * starts, RunStart reads Printer and Document, has Build add the bands in print order, and then
 * runs the fillers, which find controls by name and write captions, widths and heights. During
 * printing the sub-detail sets current_ for each item, FillItem writes that row, and band hooks
 * decide what prints on which page. Document and Printer must be set before the report runs.
 */
#include "dfe/print/DANFeRLRetrato.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/DFeReportFortes.h"
#include "dfe/print/LayoutKit.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

using namespace report;
using namespace layout;

namespace {

const Font kCaption = F(5.5);
const Font kBoxTitle = F(6, true);
const Font kValue = F(8);
const Font kItem = F(6);

// The number is reduced to its digits before formatting, so one stored with its own punctuation is
// not masked twice. An empty number is returned as it is and leaves the field blank.
std::string Fone(const std::string& f) { return f.empty() ? f : FormatPhone(OnlyDigits(f)); }

// xLgr, ", " + nro unless "0", then the complement joined by `cpl`.
std::string Street(const std::string& xLgr, const std::string& nro, const std::string& xCpl, const std::string& cpl) {
    // With "Rua A", "10", "Sala 2" and " - " the result is "Rua A, 10 - Sala 2"; with the number
    // "0" it is "Rua A - Sala 2". The caller picks the joiner because the recipient, the places
    // and the issuer each join the complement differently.
    std::string s = Trim(xLgr);
    if (Trim(nro) != "0") s += ", " + Trim(nro);
    if (!Trim(xCpl).empty()) s += cpl + Trim(xCpl);
    return s;
}

}  // namespace

// --- rules that are plain functions -------------------------------------------------------

std::pair<std::string, std::string> TfrlDANFeRLRetrato::CutAdditionalData(const std::string& text, const Font& font,
                                                                       double width, double height) {
    // The measure rests on the font and width passed in, so the caller must have settled the box's
    // final font and size before asking for a cut.
    const double lh = TextHeight(font);
    auto fits = [&](std::size_t length) {
        // The 0.01 absorbs rounding, so a box exactly as high as its lines still takes them: three
        // lines of 9 fit a height of 27.
        return double(WrapText(font, text.substr(0, length), width).size()) * lh <= height + 0.01;
    };
    // An empty second part tells FillAdditionalData that no continuation band is needed.
    if (text.empty() || fits(text.size())) return {text, {}};
    // The cut goes back separator by separator while the part does not fit;
    // the parts that fit grow with their length, so a search finds the same cut.
    std::vector<std::size_t> cuts;
    // A cut may fall only on a space or on half of a line break, so a word is not split between
    // the box and the continuation.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ' || text[i] == '\r' || text[i] == '\n') cuts.push_back(i);
    // With cuts at 5, 9 and 14, of which 5 and 9 fit: mid 1 fits and lo becomes 2, then mid 2
    // fails and hi becomes 2. The loop ends with lo 2, and the answer is cuts[1], which is 9.
    std::size_t lo = 0, hi = cuts.size();  // cuts[0, lo) fit; answer is the last fitting
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (fits(cuts[mid])) lo = mid + 1;
        else hi = mid;
    }
    // Not even the first word fits, so the box stays empty and the whole text goes to the
    // continuation.
    if (lo == 0) return {{}, text};
    const std::size_t at = cuts[lo - 1];
    // The separator at the cut belongs to neither part: "ab cd" cut at 2 gives "ab" and "cd".
    return {text.substr(0, at), text.substr(at + 1)};
}

// Tells the reader what the grids had no room for: 20 instalments with 15 cells give "MAIS 5
// DUPLICATA(S)...". Each sentence starts with a line break because it is appended to other text;
// FillAdditionalData drops the break when nothing comes before it. Counts that fit give an empty
// string.
std::string TfrlDANFeRLRetrato::LeftOutText(int instalments, int instalmentCells, int payments, int paymentCells) {
    std::string text;
    if (instalments > instalmentCells)
        text += "\r\nMAIS " + std::to_string(instalments - instalmentCells) + " DUPLICATA(S) NÃO IMPRESSA(S) NO QUADRO";
    if (payments > paymentCells)
        text += "\r\nMAIS " + std::to_string(payments - paymentCells) + " PAGAMENTO(S) NÃO IMPRESSO(S) NO QUADRO";
    return text;
}

// --- the form -------------------------------------------------------------------------------

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato() : TfrlDANFeRLRetrato(false) {}

// No band is added here. Building waits for RunStart, because the row height and the stub's
// position come from Printer, which is read only when the report starts.
TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(bool landscape) : landscape_(landscape) {
    RLNFe.PageSizeMm = QSizeF(210, 297);
    RLNFe.Landscape = landscape;
    if (landscape) {
        RLNFe.Title = "Danfe Paisagem";
        W_ = 998;
        TT_ = 0;
        TL_ = 18;
        gridPerRow_ = 5;
        // Fifteen cells at five a row make three full rows. Both grids are built with this many
        // cells and LeftOutText counts against the same number, so a change here carries through
        // to the three places.
        instalmentCells_ = paymentCells_ = 15;
    }
    // Building and filling both happen in this hook, before the first band prints.
    RLNFe.BeforePrint = [this](Report&) { RunStart(); };
    // The whole document is a single record: record 1 exists and record 2 ends the report. The
    // items repeat through their own sub-detail, not through this count.
    RLNFe.DataRecord = [](int rec) { return rec == 1; };
    // The watermark is placed at the end of a page because its position on page 1 depends on where
    // the item header and the additional data were printed.
    RLNFe.OnPageEnd = [this](Report& r) { PlaceWatermark(r); };
}

// A name that finds no label throws, so a misspelt or renamed field stops the run instead of
// printing a silent blank. Names are therefore a contract between the builders and the fillers.
Label& TfrlDANFeRLRetrato::L(const std::string& name) const {
    if (Label* l = RLNFe.Find<Label>(name)) return *l;
    throw std::logic_error("DANFE sem o campo " + name);
}

// Serves code that needs only position, size or visibility. Callers that cast the result to Memo,
// Image or Barcode use a static_cast, which checks nothing, so the name must belong to a control
// built with that type.
Control& TfrlDANFeRLRetrato::C(const std::string& name) const {
    if (Control* c = RLNFe.Find<Control>(name)) return *c;
    throw std::logic_error("DANFE sem o campo " + name);
}

// Bands have their own lookup, with the same rule: an unknown name throws instead of returning
// null.
Band& TfrlDANFeRLRetrato::B(const std::string& name) const {
    if (Band* b = RLNFe.FindBand(name)) return *b;
    throw std::logic_error("DANFE sem a banda " + name);
}

void TfrlDANFeRLRetrato::Title(Band& b, const std::string& name, const std::string& portrait,
                               const std::string& first, const std::string& second, double top, double height) {
    // Portrait prints one flat heading over the box and ignores the two short texts as well as the
    // top and height. Those serve only the turned titles of the landscape page.
    if (!landscape_) {
        Lbl(b, name, 0, 0, W_, 10, portrait, kBoxTitle, Align::Left, 30);
        return;
    }
    // The turned title stands in a strip 18 wide. One text is centred in it, from 5 to 13; two
    // texts stand side by side, from 1 to 9 and from 9 to 17.
    const bool two = !second.empty();
    Label& a = Lbl(b, name, X0_ + (two ? 1 : 5), top, 8, height, first, F(5.5, true), Align::Center, 30);
    a.Angle = 90;
    if (two) Lbl(b, name + "2", X0_ + 9, top, 8, height, second, F(5.5, true), Align::Center, 30).Angle = 90;
    // The line that parts the title strip from the cells. Row draws no divider before its first
    // cell, so in landscape this is that cell's left edge.
    VL(b, name + "Sep", X0_ + TL_, top, height);
}

// Creates the item sub-detail and its row band, which the layout's own columns are then added to.
// It sets sub_, items_ and fundoItem_, so it has to run before BuildItemInfo, FillItem and
// PlaceWatermark use them.
Band& TfrlDANFeRLRetrato::AddItemRow() {
    SubDetail& sub = RLNFe.AddSubDetail("subItens");
    sub_ = &sub;
    // The record number starts at 1 and current_ at 0. With three items, records 1 to 3 set
    // current_ to 0, 1 and 2, and record 4 ends the rows. FillItem and the item information band
    // both read current_, so it has to be set here, before either prints.
    sub.DataRecord = [this](int n) {
        current_ = n - 1;
        return n <= ItemCount;
    };
    Band& b = RLNFe.AddSubDetailBand(sub, BandType::Detail, "rlbItens", 12);
    items_ = &b;
    // Hidden until FillItem turns it on for an alternate row. PlaceWatermark also takes its left
    // and width as the extent of the item rows, so it must keep spanning the table even when it
    // does not show.
    fundoItem_ = &Lbl(b, "FundoItem", X0_, 0, W_, 12, "", kItem);
    fundoItem_->Transparent = false;
    fundoItem_->Visible = false;
    b.BeforePrint = [this](Band&, bool&) { FillItem(); };
    return b;
}

// Builds a band with its title, its frame and the lines between its rows. With three rows of 20
// and no extra, the frame is 62 high and the band leaves 2 more under it. The suffixes matter:
// FillTransport finds its frame as the band's name plus "Quadro".
Band& TfrlDANFeRLRetrato::Titled(BandType type, const std::string& name, const std::string& title,
                                 const std::string& first, const std::string& second, int rows, double extra) {
    const int h = h_;
    Band& b = RLNFe.AddBand(type, name, TT_ + rows * h + 2 + 2 + extra);
    Title(b, name + "Titulo", title, first, second, TT_, rows * h + 2 + extra);
    Box(b, name + "Quadro", X0_, TT_, W_, rows * h + 2 + extra);
    // Lines are drawn only between rows, so a one-row band gets none; the frame closes the top and
    // the bottom.
    for (int i = 1; i < rows; ++i) HL(b, name + "Linha" + std::to_string(i), sx(0), TT_ + i * h, W_ - TL_);
    return b;
}

// Lays one row of cells into a band made by Titled or an equal frame. The cells are listed from
// left to right, and each value's name also names its caption ("Caption") and its divider ("Div"),
// which FillTransport relies on to lengthen the dividers.
void TfrlDANFeRLRetrato::Row(Band& b, int index, std::initializer_list<RowCell> cells) {
    const double top = TT_ + index * h_;
    bool first = true;
    for (const RowCell& c : cells) {
        // The first cell has the frame or the title strip at its left already, so only the
        // following cells draw a divider.
        if (!first) VL(b, std::string(c.value) + "Div", sx(c.left), top, h_);
        first = false;
        Cap(b, std::string(c.value) + "Caption", sx(c.left), top, sx(c.right) - sx(c.left), c.caption);
        Val(b, c.value, sx(c.left), top, sx(c.right) - sx(c.left), h_, c.align);
    }
}

void TfrlDANFeRLRetrato::Build() {
    // The left origin must be set before a builder runs, since they take it into their
    // coordinates. In landscape the body starts at 73 to leave room for the stub at the side; with
    // the stub at the foot it starts at 0.
    if (landscape_) X0_ = Printer->PosCanhoto == prRodape ? 0 : 73;
    // The bands print in the order they are added.
    if (!landscape_) BuildStub();
    BuildIssuer();
    if (landscape_) BuildSideStub();
    BuildRecipient();
    BuildPlaces();
    BuildInvoice();
    BuildGrids();
    BuildTaxes();
    BuildTransport();
    BuildBanners();
    // The two layouts have different item tables, but both must leave the sub-detail ready, as
    // BuildItemInfo adds its band to it next.
    if (landscape_) {
        BuildLandscapeItems();
    } else {
        BuildItemHeader();
        BuildItemRow();
    }
    BuildItemInfo();
    BuildContinuation();
    BuildISSQN();
    BuildAdditionalData();
    // The watermark lies on the report, over every page.
    watermark_ = &RLNFe.AddPageControl<Image>("rliMarcaDagua1");
    // It shows only if RunStart manages to load a picture for it.
    watermark_->Visible = false;
}

// 1-3: the receipt stubs and the cut line (landscape: a strip, built apart).
void TfrlDANFeRLRetrato::BuildStub() {
    // Two forms of the stub are built, a plain one and one with a barcode, plus the cut line.
    // PlaceStub later hides the form not chosen and may move the stub to the foot of the page.
    Report& r = RLNFe;
    Band& b = r.AddBand(BandType::PageHeader, "rlbReciboHeader", 54);
    Box(b, "rliCanhoto", 0, 0, W_, 50);
    // The "%s" is a placeholder that FillIssuer replaces with the issuer's name. PlaceStub copies
    // the finished sentence to the barcode form, so it has to run after FillIssuer.
    Lbl(b, "rllRecebemosDe", 4, 2, 590, 10,
        "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", F(6), Align::Left, 1);
    Lbl(b, "rllResumo", 4, 12, 590, 10, "", F(6), Align::Left, 1);
    // The field line and what hangs from it are built at 25, which leaves room for the summary
    // line above. RunStart moves them up to 15 when the summary is not printed.
    HL(b, "rliCanhoto1", 0, 25, 600);
    VL(b, "rliCanhoto2", 150, 25, 25);
    Lbl(b, "rllDataRecebimento", 4, 28, 140, 8, "DATA DE RECEBIMENTO", kCaption, Align::Left, 10);
    Lbl(b, "rllIdentificacao", 154, 28, 440, 8, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", kCaption, Align::Left, 10);
    VL(b, "rliCanhoto3", 600, 0, 50);
    Lbl(b, "rllNFe", 600, 3, 142, 14, "NF-e", F(11, true), Align::Center);
    Lbl(b, "rllNumNF0", 600, 19, 142, 12, "", F(8, true), Align::Center);
    Lbl(b, "rllSERIE0", 600, 33, 142, 12, "", F(8, true), Align::Center);
    // The receipt is signed once per document, so the stub prints on the first page only.
    b.BeforePrint = [this](Band&, bool& print) { print = RLNFe.PageNumber() == 1; };

    // The barcode form of the stub. Its heights and tops here are starting values; PlaceStub sets
    // them again according to whether the summary is shown.
    Band& bb = r.AddBand(BandType::PageHeader, "rlbReciboHeaderBarra", 65);
    Box(bb, "rlBarraiCanhoto", 0, 0, W_, 65);
    Lbl(bb, "RLBarraRecebemosDe", 4, 1, 734, 10, "", F(6), Align::Left, 1);
    Lbl(bb, "RLBarraResumo", 4, 16, 734, 10, "", F(6), Align::Left, 1);
    HL(bb, "rlBarraiCanhoto1", 0, 26, W_);
    VL(bb, "rlBarraiCanhoto2", 150, 26, 39);
    VL(bb, "rlBarraiCanhoto3", 451, 26, 39);
    Lbl(bb, "rlBarraDataRecebimento", 4, 27, 140, 8, "DATA DE RECEBIMENTO", kCaption, Align::Left, 10);
    Lbl(bb, "rlBarraIdentificacao", 154, 27, 290, 8, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", kCaption,
        Align::Left, 10);
    Barcode& bc = bb.Add<Barcode>("RLBarraBarcode");
    bc.SetBounds(454, 29, 280, 30);
    Lbl(bb, "rllBarraNFe", 450, 2, 40, 12, "NF-e", F(8, true));
    Lbl(bb, "rlBarraNumNF0", 490, 2, 110, 12, "", F(8, true));
    Lbl(bb, "rlBarraSERIE0", 600, 2, 110, 12, "", F(8, true));
    bb.BeforePrint = [this](Band&, bool& print) { print = RLNFe.PageNumber() == 1; };

    Band& d = r.AddBand(BandType::PageHeader, "rlbDivisaoRecibo", 10);
    Line& cut = d.Add<Line>("rliDivisao");
    cut.SetBounds(0, 5, W_, 0);
    cut.Dotted = true;
    // The cut line follows the stub's rule, so no loose dotted line appears on later pages.
    d.BeforePrint = [this](Band&, bool& print) { print = RLNFe.PageNumber() == 1; };
}

// 4: the issuer block, the DANFE box and the key box.
void TfrlDANFeRLRetrato::BuildIssuer() {
    Report& r = RLNFe;
    // The block is designed on a width of 742, and widths are scaled by this factor. In landscape
    // it is 998 / 742, about 1.345, so a box of 300 becomes about 403 wide.
    const double hw = W_ / 742;  // header widths
    const int h = h_;
    // The boxes above end at 130; starting the two rows at 132 leaves a gap of 2.
    const double top2 = 132;
    Band& b = r.AddBand(BandType::PageHeader, "rlbEmitente", top2 + 2 * h + 1 + 2);
    Box(b, "rliEmitente", hx(0), 0, 300 * hw, 130);
    Lbl(b, "rllEmitente", hx(2), 2, 296 * hw, 8, "IDENTIFICAÇAO DO EMITENTE", kCaption, Align::Left, 10);
    Image& logo = b.Add<Image>("rliLogo");
    logo.SetBounds(hx(4), 44, 90, 70);
    Memo& em = b.Add<Memo>("rlmEmitente");
    em.SetBounds(hx(4), 12, 292 * hw, 30);
    em.font = F(8, true);
    em.align = Align::Center;
    // ApplyFonts works by Tag. This value matches none of its size rules, so the issuer's name
    // keeps the size set for it alone, even in Courier New.
    em.Tag = 4;
    Memo& en = b.Add<Memo>("rlmEndereco");
    en.SetBounds(hx(4) + 92, 44, 292 * hw - 92, 71);
    en.font = F(7);
    en.align = Align::Center;
    // Tag 703 takes the bold setting and the general field size in ApplyFonts. The address then
    // gets a size of its own after that loop, so only the boldness lasts from this tag.
    en.Tag = 703;

    const double dl = hx(302), dw = 128 * hw;
    Box(b, "rliDANFE", dl, 0, dw, 130);
    Lbl(b, "rllDANFE", dl, 4, dw, 16, "DANFE", F(12, true), Align::Center);
    Lbl(b, "rllDocumento1", dl, 22, dw, 9, "DOCUMENTO AUXILIAR DA", F(6), Align::Center);
    Lbl(b, "rllDocumento2", dl, 31, dw, 9, "NOTA FISCAL ELETRÔNICA", F(6), Align::Center);
    Lbl(b, "rllTipoEntrada", dl + 10, 46, 70, 9, "0 - ENTRADA", F(6));
    Lbl(b, "rllTipoSaida", dl + 10, 56, 70, 9, "1 - SAÍDA", F(6));
    Box(b, "rliTipoEntrada", dl + dw - 36, 45, 22, 22);
    // FillHeader writes the operation type in this small square, as one of the two digits
    // explained at its left.
    Lbl(b, "rllEntradaSaida", dl + dw - 36, 48, 22, 16, "", F(12, true), Align::Center);
    Lbl(b, "rllNumNF1", dl, 74, dw, 13, "", F(9, true), Align::Center);
    Lbl(b, "rllSERIE1", dl, 88, dw, 13, "", F(9, true), Align::Center);
    // The page number ends at the middle of the box and the last page starts there, so the two
    // fields read as one text such as "FOLHA 1/3".
    PageField& pn = b.Add<PageField>("rllPageNumber");
    pn.SetBounds(dl, 104, dw / 2, 12);
    pn.font = F(8, true);
    pn.align = Align::Right;
    pn.Prefix = landscape_ ? "FL. " : "FOLHA ";
    PageField& pl = b.Add<PageField>("rllLastPage");
    pl.SetBounds(dl + dw / 2, 104, dw / 2 - 4, 12);
    pl.font = F(8, true);
    pl.Kind = PageFieldKind::LastPageNumber;
    pl.Prefix = "/";

    // The key box's texts span the box: they stay centred when it widens.
    const double kl = hx(432), kw = X0_ + W_ - kl;
    Box(b, "rliChave", kl, 0, kw, 50);
    Box(b, "rliChave2", kl, 50, kw, 30);
    Box(b, "rliChave3", kl, 80, kw, 50);
    Barcode& bc = b.Add<Barcode>("rlbCodigoBarras");
    bc.SetBounds(kl + (kw - 280) / 2, 5, 280, 40);
    // The status stays inside the key box, in lines if need be.
    Label& status = Lbl(b, "rllXmotivo", kl + 4, 14, kw - 8, 22, "", F(14, true), Align::Center);
    status.font.Color = kRed;
    status.MinFontSize = 7;
    status.FitHeight = 31;
    Lbl(b, "rllChaveAcesso", kl + 2, 51, kw - 4, 8, "CHAVE DE ACESSO", kCaption, Align::Left, 10);
    Label& key = Lbl(b, "rllChave", kl + 2, 62, kw - 4, 14, "", F(9, true), Align::Center);
    key.Tag = 0;
    // These three lines stay hidden until FillHeader picks those that suit the emission type; the
    // middle one takes the portal's text from Printer.
    Lbl(b, "rllDadosVariaveis1a", kl, 86, kw, 11, "Consulta de autenticidade no portal nacional da NF-e",
        F(7, true), Align::Center, 704);
    Lbl(b, "rllDadosVariaveis1b", kl, 98, kw, 11, "", F(7, true), Align::Center, 704);
    Lbl(b, "rllDadosVariaveis1c", kl, 110, kw, 11, "ou no site da Sefaz Autorizadora", F(7, true),
        Align::Center, 704);
    // This second barcode takes the same space as the three consultation lines. FillHeader shows
    // it only for the two security form contingencies, and in those cases the lines stay hidden.
    Barcode& fs = b.Add<Barcode>("rlbCodigoBarrasFS");
    fs.SetBounds(kl + (kw - 280) / 2, 84, 280, 40);

    Box(b, "RLDraw6", X0_, top2, W_, 2 * h + 1);
    HL(b, "RLDraw6Meio", X0_, top2 + h, W_);
    Cap(b, "rllNatOperacaoCaption", X0_, top2, kl - 2 - X0_, "NATUREZA DE OPERAÇÃO");
    Val(b, "rllNatOperacao", X0_, top2, kl - 2 - X0_, h);
    VL(b, "rliNatOpe", kl, top2, h);
    // Caption and value are both rewritten at run time: RunStart and FillHeader change them to a
    // cancellation, a denial, an EPEC record or the data of a contingency key.
    Cap(b, "rllDadosVariaveis3_Descricao", kl, top2, kw, "PROTOCOLO DE AUTORIZAÇÃO DE USO");
    Val(b, "rllDadosVariaveis3", kl, top2, kw, h, Align::Center);
    const double row2 = top2 + h;
    Cap(b, "rllIECaption", hx(0), row2, 245 * hw, "INSCRIÇÃO ESTADUAL");
    Val(b, "rllInscricaoEstadual", hx(0), row2, 245 * hw, h);
    VL(b, "rliIE", hx(247), row2, h);
    Cap(b, "rllIESTCaption", hx(247), row2, 245 * hw, "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.");
    Val(b, "rllInscrEstSubst", hx(247), row2, 245 * hw, h);
    VL(b, "rliIEST", hx(494), row2, h);
    Cap(b, "rllCNPJCaption", hx(494), row2, 248 * hw, landscape_ ? "CNPJ" : "CNPJ / CPF");
    Val(b, "rllCNPJ", hx(494), row2, 248 * hw, h);
}

// 5: recipient.
void TfrlDANFeRLRetrato::BuildRecipient() {
    // FillRecipient fills the recipient's cells, while the issue date, exit date and exit time in
    // the last column are filled by FillHeader. The last column starts at 602 in the three rows,
    // so its dividers line up.
    Band& b = Titled(BandType::Title, "rlbDestinatario", "DESTINATÁRIO / REMETENTE", "DESTINATÁRIO",
                     "/ REMETENTE", 3);
    Row(b, 0, {{"rllDestNome", "NOME / RAZÃO SOCIAL", 0, 450, Align::Left},
               {"rllDestCNPJ", "CNPJ / CPF", 450, 602, Align::Left},
               {"rllEmissao", "DATA DA EMISSÃO", 602, 742, Align::Center}});
    Row(b, 1, {{"rllDestEndereco", "ENDEREÇO", 0, 320, Align::Left},
               {"rllDestBairro", "BAIRRO / DISTRITO", 320, 500, Align::Left},
               {"rllDestCEP", "CEP", 500, 602, Align::Left},
               {"rllSaida", "DATA SAÍDA / ENTRADA", 602, 742, Align::Center}});
    Row(b, 2, {{"rllDestCidade", "MUNICÍPIO", 0, 280, Align::Left},
               {"rllDestFone", "FONE / FAX", 280, 420, Align::Left},
               {"rllDestUF", "UF", 420, 460, Align::Center},
               {"rllDestIE", "INSCRIÇÃO ESTADUAL", 460, 602, Align::Left},
               {"rllHoraSaida", "HORA DA SAÍDA", 602, 742, Align::Center}});
}

// 6, 7: pick-up and delivery places.
void TfrlDANFeRLRetrato::BuildPlaces() {
    const int h = h_;
    // Pick-up and delivery share one layout and differ only in titles and in the prefix of the
    // control names. FillPlace takes the same prefix, so one filler serves both.
    for (const auto& [band, title, second, p] :
         {std::tuple{"rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", "DE RETIRADA", "RLLquadroRetirada"},
          std::tuple{"rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", "DE ENTREGA", "RLLquadroEntrega"}}) {
        Band& b = Titled(BandType::Title, band, title, "INFORMAÇÕES", second, 3);
        const std::string x = p;
        const bool entrega = x == "RLLquadroEntrega";
        // The postal code is "Cep" in the delivery box and "CEP" in the pick-up box. FillPlace
        // makes the same choice; if the two disagree, the lookup throws.
        std::string nome = x + "Nome", doc = x + "Documento", ie = x + "IE", end = x + "Endereco", bai = x + "Bairro",
                    cep = x + (entrega ? "Cep" : "CEP"), mun = x + "Municipio", uf = x + "UF", tel = x + "Telefone";
        auto cell = [&](int rowIndex, const std::string& name, const char* caption, double l, double rr) {
            const double top = TT_ + rowIndex * h;
            // A cell that starts at 0 lies on the frame and needs no divider.
            if (l > 0) VL(b, name + "Div", sx(l), top, h);
            Cap(b, name + "Caption", sx(l), top, sx(rr) - sx(l), caption);
            Val(b, name, sx(l), top, sx(rr) - sx(l), h);
        };
        cell(0, nome, "NOME / RAZÃO SOCIAL", 0, 450);
        cell(0, doc, "CNPJ / CPF", 450, 602);
        cell(0, ie, "INSCRIÇÃO ESTADUAL", 602, 742);
        cell(1, end, "ENDEREÇO", 0, 450);
        cell(1, bai, "BAIRRO / DISTRITO", 450, 650);
        cell(1, cep, "CEP", 650, 742);
        cell(2, mun, "MUNICÍPIO", 0, 450);
        cell(2, uf, "UF", 450, 500);
        cell(2, tel, "TELEFONE / FAX", 500, 742);
    }
}

// 8: invoice.
void TfrlDANFeRLRetrato::BuildInvoice() {
    Report& r = RLNFe;
    const int h = h_;
    Band& b = r.AddBand(BandType::Title, "rlbFaturaReal", TT_ + h + 1 + 2);
    Title(b, "rllFaturaTitulo", "FATURA", "FATURA", "", TT_, h + 1);
    Box(b, "RLDraw12", X0_, TT_, W_, h + 1);
    Lbl(b, "RLLabelPag", sx(4), TT_ + 1, 200, 8, "PAGAMENTO", kCaption, Align::Left, 10);
    Val(b, "RlbDadoPagamento", sx(0), TT_, sx(260) - sx(0), h);
    const double lefts[] = {264, 439, 541, 652};
    const char* caps[] = {"RLLabelNUmero", "RLLabelValor", "RLLabelDupl", "RLLabelLIQ"};
    const char* vals[] = {"RlbDadoNumero", "RlbDadoValorOriginal", "RlbDadoValorDesconto", "RlbDadoValorLiquido"};
    for (int i = 0; i < 4; ++i) {
        // The captions are left empty here. FillInvoice writes them together with the values, so a
        // document without an invoice shows no headings over empty cells.
        Lbl(b, caps[i], sx(lefts[i]), TT_ + 1, 95, 8, "", kCaption, Align::Left, 10);
        // The last value ends inside the frame like every other.
        const double left = sx(lefts[i]) - 2;
        // With left at 650 and a frame that ends at 742, the last value gets 92 instead of 95.
        // Only the invoice number is left aligned; the three amounts are right aligned.
        Val(b, vals[i], left, TT_, std::min(95.0, X0_ + W_ - left), h, i == 0 ? Align::Left : Align::Right);
    }
}

// 9, 10: instalments and payments, a grid of cells gridPerRow_ a row;
// the rows taken are fitted at run start.
void TfrlDANFeRLRetrato::BuildGrids() {
    Report& r = RLNFe;
    // A grid starts with a frame of 27: 10 for the captions and the rest for one row. Each further
    // row adds the line height, and FitGrid uses the same 12 or 13, so the two must change
    // together.
    const double gridTop = landscape_ ? 0 : 12, lineH = landscape_ ? 12 : 13;
    // In landscape this is (998 - 18) / 5, or 196 a cell. The texts of a cell take up to 182 of
    // it, so a narrower cell would run into the next one.
    const double cw = (W_ - TL_) / gridPerRow_;
    auto cellLeft = [&](int c) { return X0_ + TL_ + c * cw; };
    {
        // The height is only a start, as FitGrid sets it again from the number of cells used.
        Band& b = r.AddBand(BandType::Title, "rlbFatura", 27 + 17);
        Title(b, "rllFatura", "DUPLICATAS", "DUPLICATA", "", gridTop, 27);
        Box(b, "rliFatura", X0_, gridTop, W_, 27);
        for (int c = 0; c < gridPerRow_; ++c) {
            // The dividers are numbered from 1 under the frame's name, the names by which FitGrid
            // finds and stretches them.
            if (c > 0) VL(b, "rliFatura" + std::to_string(c), cellLeft(c), gridTop, 27);
            Lbl(b, "rllFatCapNum" + std::to_string(c), cellLeft(c) + 2, gridTop + 1, 62, 8, "Nº DUPLICATA", kCaption);
            Lbl(b, "rllFatCapData" + std::to_string(c), cellLeft(c) + 66, gridTop + 1, 52, 8, "VENC.", kCaption,
                Align::Right);
            Lbl(b, "rllFatCapValor" + std::to_string(c), cellLeft(c) + 120, gridTop + 1, 62, 8, "VALOR", kCaption,
                Align::Right);
        }
        // Instalment cells are numbered from 1. With five a row, number 7 falls in row 1, column
        // 1, both counted from 0. The cells are built empty up to the limit, and unused ones print
        // nothing.
        for (int n = 1; n <= instalmentCells_; ++n) {
            const int rr = (n - 1) / gridPerRow_, c = (n - 1) % gridPerRow_;
            const double top = gridTop + 10 + rr * lineH;
            Lbl(b, "rllFatNum" + std::to_string(n), cellLeft(c) + 2, top, 62, 12, "", F(7));
            Lbl(b, "rllFatData" + std::to_string(n), cellLeft(c) + 66, top, 52, 12, "", F(7), Align::Right);
            Lbl(b, "rllFatValor" + std::to_string(n), cellLeft(c) + 120, top, 62, 12, "", F(7), Align::Right);
        }
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlbPagamentoReal", 27 + 17);
        Title(b, "rllPagamento", "PAGAMENTO", "PAGAMENTO", "", gridTop, 27);
        Box(b, "rliPagamentoReal", X0_, gridTop, W_, 27);
        for (int c = 0; c < gridPerRow_; ++c) {
            if (c > 0) VL(b, "rliPagamentoReal" + std::to_string(c), cellLeft(c), gridTop, 27);
            Lbl(b, "RLPagCapDescricao" + std::to_string(c), cellLeft(c) + 2, gridTop + 1, 118, 8, "DESCRIÇÃO",
                kCaption);
            Lbl(b, "RLPagCapValor" + std::to_string(c), cellLeft(c) + 122, gridTop + 1, 60, 8, "VALOR", kCaption,
                Align::Right);
        }
        // Payment cells are numbered from 0, unlike the instalments. FillPayments builds its names
        // in the same way, so the two grids cannot share a numbering without changing both sides.
        for (int n = 0; n < paymentCells_; ++n) {
            const int rr = n / gridPerRow_, c = n % gridPerRow_;
            const double top = gridTop + 10 + rr * lineH;
            Lbl(b, "RLPagDescricao" + std::to_string(n), cellLeft(c) + 2, top, 118, 12, "", F(7));
            Lbl(b, "RLPagValor" + std::to_string(n), cellLeft(c) + 122, top, 60, 12, "", F(7), Align::Right);
        }
    }
}

// 11: taxes; the first row's columns are placed at run start.
void TfrlDANFeRLRetrato::BuildTaxes() {
    Report& r = RLNFe;
    const int h = h_;
    Band& b = r.AddBand(BandType::Title, "rlbImposto", TT_ + 2 * h + 1 + 2);
    Title(b, "rllImpostoTitulo", "CÁLCULO DO IMPOSTO", "CÁLCULO", "DO IMPOSTO", TT_, 2 * h + 1);
    Box(b, "RLDraw29", X0_, TT_, W_, 2 * h + 1);
    HL(b, "RLDraw29Meio", sx(0), TT_ + h, W_ - TL_);
    const char* caps[] = {"rllTituloBaseICMS", "rllTituloValorICMS", "rllTituloBaseICMSST", "rllTituloValorICMSST",
                          "rllTituloTotalTributos", "rllTituloTotalProdutos"};
    const char* portrait[] = {"BASE DE CÁLCULO DO ICMS", "VALOR DO ICMS", "BASE CÁLC. ICMS SUBST.",
                              "VALOR DO ICMS SUBST.", "VALOR APROX. DOS TRIBUTOS", "VALOR TOTAL DOS PRODUTOS"};
    const char* wide[] = {"BASE DE CÁLCULO DO ICMS", "VALOR DO ICMS", "BASE CÁLC. ICMS SUBSTITUIÇÃO",
                          "VALOR DO ICMS SUBSTITUIÇÃO", "VALOR APROXIMADO DOS TRIBUTOS",
                          "VALOR TOTAL DOS PRODUTOS"};
    const char* vals[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos",
                          "rllTotalProdutos"};
    for (int i = 0; i < 6; ++i) {
        Cap(b, caps[i], 0, TT_, 100, landscape_ ? wide[i] : portrait[i]);
        Val(b, vals[i], 0, TT_, 100, h, Align::Right);
    }
    for (int i = 1; i <= 5; ++i) VL(b, "rliDivImposto" + std::to_string(i), 0, TT_, h);
    // This divider is fixed because the products' total stands over the note's total, which starts
    // at 590 in the row below. FillTaxes works its way left from here.
    C("rliDivImposto5").Left = sx(590);
    Row(b, 1, {{"rllValorFrete", "VALOR DO FRETE", 0, 118, Align::Right},
               {"rllValorSeguro", "VALOR DO SEGURO", 118, 236, Align::Right},
               {"rllDescontos", "DESCONTO", 236, 354, Align::Right},
               {"rllAcessorias", landscape_ ? "OUTRAS DESPESAS ACESSÓRIAS" : "OUTRAS DESP. ACESS.", 354, 472,
                Align::Right},
               {"rllValorIPI", "VALOR DO IPI", 472, 590, Align::Right},
               {"rllTotalNF", "VALOR TOTAL DA NOTA", 590, 742, Align::Right}});
}

// 12: transport.
void TfrlDANFeRLRetrato::BuildTransport() {
    Band& b = Titled(BandType::Title, "rlbTransp", "TRANSPORTADOR / VOLUMES TRANSPORTADOS", "TRANSPORTADOR",
                     "VOL. TRANSP.", 3);
    Row(b, 0, {{"rllTransNome", "RAZÃO SOCIAL", 0, 250, Align::Left},
               {"rllTransModFrete", "FRETE POR CONTA", 250, 380, Align::Left},
               {"rllTransCodigoANTT", "CÓDIGO ANTT", 380, 470, Align::Left},
               {"rllTransPlaca", "PLACA DO VEÍCULO", 470, 560, Align::Left},
               {"rllTransUFPlaca", "UF", 560, 590, Align::Center},
               {"rllTransCNPJ", "CNPJ / CPF", 590, 742, Align::Left}});
    Row(b, 1, {{"rllTransEndereco", "ENDEREÇO", 0, 330, Align::Left},
               {"rllTransCidade", "MUNICÍPIO", 330, 560, Align::Left},
               {"rllTransUF", "UF", 560, 590, Align::Center},
               {"rllTransIE", "INSCRIÇÃO ESTADUAL", 590, 742, Align::Left}});
    // The volume row is the last of the band, so FillTransport can add one line per extra volume
    // and lengthen the frame without moving anything below it.
    Row(b, 2, {{"rllTransQTDE", "QUANTIDADE", 0, 80, Align::Right},
               {"rllTransEspecie", "ESPÉCIE", 80, 220, Align::Left},
               {"rllTransMarca", "MARCA", 220, 360, Align::Left},
               {"rllTransNumeracao", "NUMERAÇÃO", 360, 480, Align::Left},
               {"rllTransPesoBruto", "PESO BRUTO", 480, 610, Align::Right},
               {"rllTransPesoLiq", "PESO LÍQUIDO", 610, 742, Align::Right}});
}

// 13, 14: banners.
void TfrlDANFeRLRetrato::BuildBanners() {
    Report& r = RLNFe;
    // RunStart hides this band and shows it again for a cancelled or denied document, with the
    // matching text.
    Band& b = r.AddBand(BandType::ColumnHeader, "rlbCanceladaDenegada", 38);
    Label& l = Lbl(b, "RLLCanceladaDenegada", X0_, 4, W_, 30, "", F(20, true), Align::Center);
    l.font.Color = kWhite;
    l.Transparent = false;
    l.Background = kGrey;
    l.layout = Layout::Middle;
    Band& a = r.AddBand(BandType::ColumnHeader, "rlbAvisoContingencia", 30);
    // Landscape: a label at the middle of the band, not a strip.
    const double aw = landscape_ ? 480 : W_;
    Label& w = Lbl(a, "rllAvisoContingencia", X0_ + (W_ - aw) / 2, 0, aw, 16, "", F(9, true), Align::Center);
    w.font.Color = kWhite;
    w.Transparent = false;
    w.Background = kGrey;
    w.layout = Layout::Middle;
    Lbl(a, "rllContingencia", X0_, 17, W_, 10, "", F(6), Align::Center);
}

// 15: the item table header.
void TfrlDANFeRLRetrato::BuildItemHeader() {
    Report& r = RLNFe;
    // The dividers of this header and the lines of the item row are two separate lists with the
    // same positions. Moving a column means changing both here and in BuildItemRow, and in
    // FillItemColumns if it moves there too.
    Band& b = r.AddBand(BandType::ColumnHeader, "rlbCabecalhoItens", 10 + 34 + 2);
    Lbl(b, "rlbCabecalhoItensTitulo", 0, 0, W_, 10, "DADOS DO PRODUTO / SERVIÇOS", kBoxTitle, Align::Left, 30);
    Box(b, "rliCabecalhoItens", 0, 10, W_, 34);
    auto cap = [&](const std::string& name, double l, double t, double w, const std::string& text) -> Label& {
        Label& x = Lbl(b, name, l, t, w, 8, text, kCaption, Align::Center, 10);
        return x;
    };
    // A memo, because this heading may need two lines. FillItemColumns sets its width from the
    // configured code column and then picks the text, top and height that suit it.
    Memo& cod = b.Add<Memo>("rlmCodProd");
    cod.SetBounds(1, 14, 54, 14);
    cod.font = kCaption;
    cod.align = Align::Center;
    cod.Tag = 10;
    cod.Text = "CÓDIGO DO PROD. / SERV.";
    VL(b, "rlsDivProd", 56, 10, 34);
    Memo& des = b.Add<Memo>("rlmDescricaoProduto");
    des.SetBounds(58, 18, 171, 7);
    des.font = kCaption;
    des.align = Align::Center;
    des.Tag = 10;
    des.Text = "DESCRIÇÃO DO PRODUTO / SERVIÇO";
    VL(b, "rlsDivProd2", 232, 10, 34);
    cap("lblNCM", 232, 22, 45, "NCM / SH");
    VL(b, "rlsDivProd3", 277, 10, 34);
    cap("lblCST", 277, 22, 23, "CST");
    VL(b, "rlsDivProd4", 300, 10, 34);
    cap("lblCFOP", 300, 22, 27, "CFOP");
    VL(b, "rlsDivProd5", 327, 10, 34);
    cap("lblUnidade", 327, 22, 28, "UNID.");
    VL(b, "rlsDivProd6", 355, 10, 34);
    cap("lblQuantidade", 357, 22, 45, "QUANT.");
    VL(b, "rlsDivProd7", 404, 10, 34);
    cap("lblValorUnitarioSup", 405, 15, 50, "VALOR");
    cap("lblValorUnitarioInf", 405, 24, 50, "UNITÁRIO");
    VL(b, "rlsDivProd8", 455, 10, 34);
    cap("lblValorTotalSup", 455, 15, 52, "VALOR");
    cap("lblValorTotal", 455, 24, 52, "TOTAL");
    // The discount divider and its two captions are hidden by FillItemColumns when the document
    // prints no item discount, and the neighbouring columns spread over the room.
    VL(b, "rlsDivProd14", 509, 10, 34);
    cap("lblPercValorDesc", 511, 15, 45, "VALOR");
    cap("lblPercValorDesc1", 511, 24, 45, "DESCONTO");
    VL(b, "rlsDivProd9", 558, 10, 34);
    cap("lblBaseICMS", 558, 15, 52, "BASE");
    cap("lblBaseICMS1", 558, 24, 52, "CÁLC. ICMS");
    VL(b, "rlsDivProd10", 610, 10, 34);
    cap("lblValorICMS", 610, 15, 42, "VALOR");
    cap("lblValorICMS1", 610, 24, 42, "I.C.M.S.");
    VL(b, "rlsDivProd11", 652, 10, 34);
    cap("lblValorIPI", 652, 15, 38, "VALOR");
    cap("lblValorIPI1", 652, 24, 38, "I.P.I.");
    VL(b, "rlsDivProd12", 690, 10, 34);
    cap("lblAliquotas", 690, 12, 52, "ALÍQUOTAS");
    // One heading covers the two rate columns, so their divider starts at this line and not at the
    // top of the header.
    HL(b, "rlsAliquotas", 690, 22, 52);
    cap("lblAliqICMS", 690, 26, 26, "ICMS");
    VL(b, "rlsDivProd13", 716, 22, 22);
    cap("lblAliqIPI", 716, 26, 26, "IPI");
}

// 16: the item row.
void TfrlDANFeRLRetrato::BuildItemRow() {
    Band& b = AddItemRow();
    // For short texts on one line. The type may shrink to 4 to fit the column, and the row does
    // not grow for these cells.
    auto txt = [&](const std::string& name, double l, double w, Align a) -> Label& {
        Label& x = Lbl(b, name, l + 1, 1, w - 2, 10, "", kItem, a, 705);
        x.MinFontSize = 4;
        return x;
    };
    // For texts that may wrap and make the row taller. FillItem measures exactly the five cells
    // made here as memos; a new one must be added to its list or its text may run past the row's
    // lines.
    auto memo = [&](const std::string& name, double l, double w, Align a) -> Memo& {
        Memo& m = b.Add<Memo>(name);
        m.SetBounds(l + 1, 1, w - 2, 10);
        m.font = kItem;
        m.align = a;
        m.Tag = 705;
        m.AutoStretch = true;
        m.WordWrap = true;
        return m;
    };
    txtCodigo_ = &memo("txtCodigo", 0, 56, Align::Left);
    // The width is a starting value that FillItemColumns replaces, since it depends on the width
    // of the code column.
    rlmDescricao_ = &memo("rlmDescricao", 57, 152, Align::Left);
    txtNCM_ = &txt("txtNCM", 232, 45, Align::Center);
    txtCST_ = &txt("txtCST", 277, 23, Align::Center);
    txtCFOP_ = &txt("txtCFOP", 300, 27, Align::Center);
    txtUnidade_ = &memo("txtUnidade", 327, 28, Align::Center);
    txtQuantidade_ = &memo("txtQuantidade", 355, 49, Align::Right);
    txtValorUnitario_ = &memo("txtValorUnitario", 404, 51, Align::Right);
    txtValorTotal_ = &txt("txtValorTotal", 455, 54, Align::Right);
    txtValorDesconto_ = &txt("txtValorDesconto", 509, 49, Align::Right);
    txtBaseICMS_ = &txt("txtBaseICMS", 558, 52, Align::Right);
    txtValorICMS_ = &txt("txtValorICMS", 610, 42, Align::Right);
    txtValorIPI_ = &txt("txtValorIPI", 652, 38, Align::Right);
    txtAliqICMS_ = &txt("txtAliqICMS", 690, 26, Align::Right);
    txtAliqIPI_ = &txt("txtAliqIPI", 716, 26, Align::Right);
    // The order fixes the indexes used in FillItemColumns: 1 is the description's line, 2 the
    // NCM's, 7 the unit value's, 8 the total's and 9 the discount's. A line inserted before these
    // would make that code move the wrong ones.
    for (auto [name, x] : {std::pair{"LinhaInicioItem", 0.0}, {"LinhaDescricao", 56.0}, {"LinhaNCM", 232.0},
                           {"LinhaCST", 277.0}, {"LinhaCFOP", 300.0}, {"LinhaUnidade", 327.0},
                           {"LinhaQuantidade", 355.0}, {"LinhaValorUnitario", 404.0}, {"LinhaValorTotal", 455.0},
                           {"LinhaDesconto", 509.0}, {"LinhaBaseICMS", 558.0}, {"LinhaValorICMS", 610.0},
                           {"LinhaValorIPI", 652.0}, {"LinhaAliqICMS", 690.0}, {"LinhaAliqIPI", 716.0},
                           {"LinhaFimItens", W_}})
        rowLines_.push_back(&VL(b, name, x, 0, 12));
    rowBottom_ = &HL(b, "LinhaFimItem", 0, 12, W_);

}

// 17: the item's additional information.
void TfrlDANFeRLRetrato::BuildItemInfo() {
    Report& r = RLNFe;
    // A second detail band in the items' sub-detail, so it follows the row of the same item and
    // can read its information through current_.
    Band& ia = r.AddSubDetailBand(*sub_, BandType::Detail, "RLBandInfAd", 12);
    infAd_ = &ia;
    ia.AutoExpand = true;
    rlMemoInfAd_ = &ia.Add<Memo>("RLMemoInfAd");
    rlMemoInfAd_->SetBounds(X0_ + 58, 1, W_ - 62, 10);
    rlMemoInfAd_->font = kItem;
    rlMemoInfAd_->AutoStretch = true;
    ia.BeforePrint = [this](Band& band, bool& print) {
        // A semicolon in the text stands for a line break: "Lote 5;Validade 10" prints on two
        // lines.
        const std::string text = Replace(Trim(Document->Det.Items(current_).infAdProd), ";", "\r\n");
        rlMemoInfAd_->Text = text;
        // The band prints only when the item has such a text and the option asks for it apart from
        // the row.
        print = !text.empty() && Printer->ExibeInforAdicProduto == infSeparadamente;
        // The height is asked for after the text is set, since the band grows with its memo. The
        // side and bottom lines are then stretched to it, otherwise they would keep the size of
        // the item before.
        const double hh = band.PrintHeight();
        C("RLDInfAdEsquerda").Height = hh;
        C("RLDInfAdDireita").Height = hh;
        C("RLDInfAdFim").Top = hh;
    };
    VL(ia, "RLDInfAdEsquerda", X0_, 0, 12);
    VL(ia, "RLDInfAdDireita", X0_ + W_, 0, 12);
    HL(ia, "RLDInfAdFim", X0_, 12, W_);
}

// 18: the continuation of the additional data.
void TfrlDANFeRLRetrato::BuildContinuation() {
    // The box on page 1 has a fixed height, and this band prints the rest that CutAdditionalData
    // returned. FillAdditionalData hides it when nothing is left over.
    Report& r = RLNFe;
    Band& b = r.AddBand(BandType::Summary, "rlbContinuacaoInformacoesComplementares", 30);
    b.AutoExpand = true;
    Lbl(b, "rllContinuacao", X0_, 2, W_, 10, "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", kBoxTitle,
        Align::Left, 30);
    HL(b, "LinhaDCSuperior", X0_, 12, W_);
    Memo& m = b.Add<Memo>("rlmContinuacaoDadosAdicionais");
    m.SetBounds(X0_ + 4, 14, W_ - 8, 12);
    m.font = F(8, false, "Times New Roman");
    m.Tag = 20;
    m.AutoStretch = true;
    HL(b, "LinhaDCInferior", X0_, 28, W_);
    VL(b, "LinhaDCEsquerda", X0_, 12, 16);
    VL(b, "LinhaDCDireita", X0_ + W_, 12, 16);
    b.BeforePrint = [this](Band& band, bool&) {
        // When the continuation may not share the first page, a new page is started before the
        // band prints. On later pages it prints where it is.
        if (!Printer->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && RLNFe.PageNumber() == 1) RLNFe.NewPage();
        // The frame follows the memo.
        const Memo& memo = *static_cast<Memo*>(band.Find("rlmContinuacaoDadosAdicionais"));
        // With a text 30 high, the memo that starts at 14 ends at 44. The lower line goes to 46,
        // and the sides, which start at 12, become 35 high, one more than the distance so that
        // they meet the line.
        const double bottom = memo.Top + memo.NeededHeight();
        Control& sup = *band.Find("LinhaDCSuperior");
        band.Find("LinhaDCInferior")->Top = bottom + 2;
        band.Find("LinhaDCEsquerda")->Height = bottom + 2 - sup.Top + 1;
        band.Find("LinhaDCDireita")->Height = bottom + 2 - sup.Top + 1;
    };
}

// 19: ISSQN.
void TfrlDANFeRLRetrato::BuildISSQN() {
    Report& r = RLNFe;
    const int h = h_;
    Band& b = r.AddBand(BandType::PageFooter, "rlbISSQN", TT_ + h + 1 + 2);
    Title(b, "rllISSQNTitulo", "CÁLCULO DO ISSQN", "ISSQN", "", TT_, h + 1);
    Box(b, "rliISSQN", X0_, TT_, W_, h + 1);
    Row(b, 0, {{"rllISSQNInscricao", "INSCRIÇÃO MUNICIPAL", 0, 186, Align::Left},
               {"rllISSQNValorServicos", "VALOR TOTAL DOS SERVIÇOS", 186, 372, Align::Right},
               {"rllISSQNBaseCalculo", "BASE DE CÁLCULO DO ISSQN", 372, 558, Align::Right},
               {"rllISSQNValorISSQN", "VALOR DO ISSQN", 558, 742, Align::Right}});
    // The page rule stands apart from Visible: FillISSQN decides whether the band is wanted at
    // all, and this keeps it off the later pages.
    b.BeforePrint = [this](Band&, bool& print) { print = RLNFe.PageNumber() == 1; };
}

// 20: additional data at the page bottom.
void TfrlDANFeRLRetrato::BuildAdditionalData() {
    Report& r = RLNFe;
    // The memos take this height less 12: 10 for the caption and 2 at the foot. RunStart changes
    // the frames when the box may grow with its text.
    const double boxH = 90;
    Band& b = r.AddBand(BandType::PageFooter, "rlbDadosAdicionais", TT_ + boxH + 14);
    b.AlignToBottom = true;
    Title(b, "rllDadosAdicionaisTitulo", "DADOS ADICIONAIS", "DADOS", "ADICIONAIS", TT_, boxH);
    const double split = sx(500);
    Box(b, "RLDraw50", X0_, TT_, split - X0_, boxH);
    Box(b, "RLDraw51", split, TT_, X0_ + W_ - split, boxH);
    Lbl(b, "RLLabel77", sx(2), TT_ + 1, 300, 8, "INFORMAÇÕES COMPLEMENTARES", kCaption, Align::Left, 10);
    Memo& m = b.Add<Memo>("rlmDadosAdicionais");
    // This size decides how much text stays on page 1, because CutAdditionalData measures against
    // the memo's width and height.
    m.SetBounds(sx(4), TT_ + 10, split - sx(4) - 4, boxH - 12);
    m.font = F(8, false, "Times New Roman");
    m.Tag = 20;
    Lbl(b, "RLLabelFisco", split + 2, TT_ + 1, 200, 8, "RESERVADO AO FISCO", kCaption, Align::Left, 10);
    Memo& f = b.Add<Memo>("rlmDadosFisco");
    f.SetBounds(split + 4, TT_ + 10, X0_ + W_ - split - 8, boxH - 12);
    f.font = F(8, false, "Times New Roman");
    f.Tag = 20;
    // Built hidden and without text. RunStart shows it for documents of the test environment and
    // places it under the additional data.
    Label& hom = Lbl(b, "rllHomologacao", sx(0) + 4, TT_ + 35, split - sx(0) - 8, 24, "", F(14, true),
                     Align::Center);
    hom.font.Color = kGrey;
    hom.MinFontSize = 7;
    hom.Visible = false;
    Lbl(b, "rllSistema", X0_, TT_ + boxH + 2, W_ / 2 - 1, 10, "", F(6));
    Lbl(b, "rllUsuario", X0_ + W_ / 2 + 1, TT_ + boxH + 2, W_ / 2 - 1, 10, "", F(6), Align::Right);
    // Later pages do without this footer, which leaves its room to the items.
    b.BeforePrint = [this](Band&, bool& print) { print = RLNFe.PageNumber() == 1; };
}

void TfrlDANFeRLRetrato::RunStart() {
    const TNFe& N = *Document;
    TQkNFeDANFeRL& P = *Printer;
    // The common row height must be known before Build, because the builders compute their bands
    // from it.
    h_ = P.AltLinhaComun;
    // 1, 2: margins, the banner hidden, the item row height.
    TDFeReportFortes::ApplyMargins(RLNFe, P);
    Build();
    // A working copy of the option. FillItemColumns may turn it off when discounts are printed as
    // percentages, and the setting in Printer stays as the caller left it.
    totalLiquido_ = P.ImprimeTotalLiquido;
    B("rlbCanceladaDenegada").Visible = false;
    if (landscape_) {
        // The wanted spacing counts only when it exceeds the base by more than 2. With a base of
        // 11, a spacing of 13 still gives rows of 11, while 14 gives rows of 14.
        const int base = P.Fonte.Nome == nfCourierNew ? 10 : 11;
        rowHeight_ = base + 2 < P.EspacoEntreProdutos ? P.EspacoEntreProdutos : base;
    } else {
        // In portrait the spacing can only enlarge the row: 8 gives 12 and 15 gives 15. FillItem
        // takes this as the least height of each row.
        rowHeight_ = std::max(12, P.EspacoEntreProdutos);
    }
    items_->Height = rowHeight_;
    // 4: the watermark.
    if (!P.MarcadAgua.empty() && std::filesystem::is_regular_file(P.MarcadAgua))
        watermark_->Visible = watermark_->LoadFromFile(P.MarcadAgua);
    // 3: logo; without one the address takes the whole issuer block.
    if (!TDFeReportFortes::LoadLogo(static_cast<Image&>(C("rliLogo")), P.Logo)) {
        // The address moves to the left edge and the width of the issuer's name, using the space
        // the missing logo would have taken.
        C("rlmEndereco").Left = C("rlmEmitente").Left;
        C("rlmEndereco").Width = C("rlmEmitente").Width;
    }
    // 5: the stub's summary.
    Label& resumo = L("rllResumo");
    // Distance from the stub's edge to the line over the signature fields. The summary takes the
    // room between, so the line moves from 15 to 25 when it is shown.
    double fieldLine = 15;
    if (P.ExibeResumoCanhoto) {
        resumo.Visible = true;
        // A text supplied by the caller replaces the summary built from the issue date, the
        // recipient and the total.
        resumo.Caption = !P.TextoResumoCanhoto.empty()
                             ? P.TextoResumoCanhoto
                             : "EMISSÃO: " + D(N.Ide.dEmi) + "  -  " + "DEST. / REM.: " + N.Dest.xNome + "  -  " +
                                   "VALOR TOTAL: R$ " + M(N.Total.ICMSTot.vNF);
        fieldLine = 25;
    } else {
        resumo.Visible = false;
    }
    if (landscape_) {
        // The strip turned: the field line is a column from the stub's left.
        Control& stub = C("rliCanhoto");
        const double x = stub.Left + fieldLine;
        C("rliCanhoto1").Left = x;
        C("rliCanhoto2").Left = x;
        // The field moves while the stub's far edge stays, so its width is what remains between
        // the two.
        C("rliCanhoto2").Width = stub.Right() - x;
        C("rllDataRecebimento").Left = x + 3;
        C("rllIdentificacao").Left = x + 3;
    } else {
        C("rliCanhoto1").Top = fieldLine;
        C("rliCanhoto2").Top = fieldLine;
        // The stub ends at 50, so with the line at 15 the divider is 35 high, and with the line at
        // 25 it is 25.
        C("rliCanhoto2").Height = C("rliCanhoto").Bottom() - fieldLine;
        C("rllDataRecebimento").Top = fieldLine + 3;
        C("rllIdentificacao").Top = fieldLine + 3;
    }
    // 6: print footer.
    L("rllSistema").Visible = !P.Sistema.empty();
    // The program's name and the user's line are hidden when empty. For the user this also hides
    // the print date, which is part of the same caption.
    L("rllSistema").Caption = P.Sistema;
    L("rllUsuario").Visible = !P.Usuario.empty();
    L("rllUsuario").Caption = "DATA / HORA DA IMPRESSÃO: " + DT(DateTime::Now()) + " - " + P.Usuario;
    // 7: homologation.
    if (N.Ide.tpAmb == taHomologacao) {
        Label& hom = L("rllHomologacao");
        hom.Visible = true;
        hom.Caption = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";
        // the mark takes the foot of the box and the text what is above it:
        // no line of the text (the taxes' among them) is printed under it
        Memo& text = static_cast<Memo&>(C("rlmDadosAdicionais"));
        // In the box of 90 the text starts at 10 and the mark is 24 high, so the text gets 90 - 10
        // - 24 - 4 = 52. This has to be done before FillAdditionalData, which cuts the text to the
        // memo's height.
        text.Height = C("RLDraw50").Bottom() - text.Top - hom.Height - 4;
        hom.Top = text.Bottom() + 1;
    }
    // 8: the document's status in the key box.
    Label& desc = L("rllDadosVariaveis3_Descricao");
    Label& status = L("rllXmotivo");
    Label& banner = L("RLLCanceladaDenegada");
    desc.Visible = true;
    C("rlbCodigoBarras").Visible = false;
    status.Visible = true;
    B("rlbCanceladaDenegada").Visible = P.Cancelada;
    const int cStat = N.procNFe.cStat;
    // The caller's cancellation flag is tested first, so it prevails over whatever status the
    // document still carries.
    if (P.Cancelada) {
        desc.Caption = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
        status.Caption = banner.Caption = "NF-e CANCELADA";
    } else if (cStat <= 0) {
        // With no status yet, a normal or SCAN document has no protocol to show, so both its
        // caption and value are hidden. Other emission types keep them visible.
        if (N.Ide.tpEmis == teNormal || N.Ide.tpEmis == teSCAN) {
            status.Caption = "NF-E NÃO ENVIADA PARA SEFAZ";
            desc.Visible = false;
            L("rllDadosVariaveis3").Visible = false;
        }
    } else if (cStat == 100) {
        C("rlbCodigoBarras").Visible = true;
        status.Visible = false;
        desc.Caption = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        status.Caption = "NF-e CANCELADA";
        desc.Caption = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        status.Caption = "NF-e DENEGADA";
        desc.Caption = "PROTOCOLO DE DENEGAÇÃO DE USO";
        // A denial is found from the status code, so the banner band, set just above from the
        // cancellation flag alone, has to be turned on here.
        B("rlbCanceladaDenegada").Visible = true;
        banner.Caption = "NF-e DENEGADA";
    } else {
        // For a status not handled above, the reason that came with it is printed, and the
        // protocol lines are hidden because they would suggest an approval.
        status.Caption = N.procNFe.xMotivo;
        desc.Visible = false;
        L("rllDadosVariaveis3").Visible = false;
    }
    // 9, 10: item columns.
    if (landscape_) FillLandscapeItemColumns();
    else FillItemColumns();
    // 11: continuous form: only the variable data prints.
    if (P.FormularioContinuo)
        for (const char* n : {"rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe",
                              "rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rliDivisao", "rliTipoEntrada",
                              "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada", "rllTipoSaida",
                              "rllEmitente", "rliLogo", "rlmEmitente", "rlmEndereco", "rliEmitente", "rllChaveAcesso",
                              "rliChave", "rliChave2", "rliChave3"})
            C(n).Visible = false;
    // 12: expanded logo.
    if (P.ExpandeLogoMarca) {
        // The enlarged logo takes the space of the name and the address. They are hidden, not
        // removed, because FillIssuer still looks them up and fills them.
        C("rlmEmitente").Visible = false;
        C("rlmEndereco").Visible = false;
        Image& logo = static_cast<Image&>(C("rliLogo"));
        if (landscape_) logo.Width = 450;
        else logo.SetBounds(2, 14, 268, 101);
        TDFeReportFortes::ApplyLogoExpansion(logo, P.ExpandeLogoMarcaConfig);
    }
    // 13: the fillers.
    ApplyFonts();
    // Runs after ApplyFonts because the cut between box and continuation is measured with the
    // final font. Filling first and changing the type afterwards would leave a text that no longer
    // matches the box.
    FillAdditionalData();
    FillHeader();
    FillIssuer();
    FillRecipient();
    FillTaxes();
    FillISSQN();
    FillTransport();
    FillPlace(N.Entrega, "RLLquadroEntrega");
    // The street decides whether a place was given. FillPlace uses the same test, so a band that
    // shows has been filled.
    B("rlbEntrega").Visible = !N.Entrega.xLgr.empty();
    FillPlace(N.Retirada, "RLLquadroRetirada");
    B("rlbRetirada").Visible = !N.Retirada.xLgr.empty();
    FillInvoice();
    FillInstalments();
    FillPayments();
    // Runs after FillHeader and FillIssuer, since the barcode stub copies the number, the series
    // and the receipt sentence from the controls they filled.
    PlaceStub();
    // 15: items.
    ItemCount = N.Det.Count();
    // 16: the additional-data box grows with its text.
    if (P.ExpandirDadosAdicionaisAuto) {
        Band& b = B("rlbDadosAdicionais");
        Memo& m = static_cast<Memo&>(C("rlmDadosAdicionais"));
        m.AutoStretch = true;
        // The memo takes the height its text needs, and everything under it is placed again from
        // its bottom: first the test mark, then the frames, the print footer and the band.
        m.Height = m.NeededHeight();
        Label& hom = L("rllHomologacao");
        if (hom.Visible) hom.Top = m.Bottom() + 1;
        // Measured from the caption, which is 9 above the memo. A text 120 high gives a frame of
        // 139; with the test mark, 24 high, under it the frame becomes 157.
        const double frame = (hom.Visible ? hom.Bottom() + 3 : m.Bottom() + 10) - C("RLLabel77").Top;
        C("RLDraw50").Height = frame;
        C("RLDraw51").Height = frame;
        C("rlmDadosFisco").Height = frame - 12;
        L("rllSistema").Top = C("RLDraw50").Bottom() + 2;
        L("rllUsuario").Top = C("RLDraw50").Bottom() + 2;
        // The band has to grow as well, or the frames and the print footer would extend past it.
        b.Height = L("rllSistema").Bottom() + 2;
    }
    // the window names the document as the clerk knows it; the print job and
    // the file saved take the key
    RLNFe.Title = "DANFe - NF-e nº " + FormatFloat("000,000,000", double(N.Ide.nNF));
    RLNFe.JobTitle = OnlyDigits(N.infNFe.Id);
    if (P.LogoemCima && !landscape_) {
        // Logo across the top, with name and address under it. It comes after FillIssuer because
        // that method sets the address's height, which would otherwise replace this one.
        C("rliLogo").SetBounds(8, 16, 258, 42);
        C("rlmEmitente").SetBounds(8, 58, 255, 28);
        C("rlmEndereco").SetBounds(8, 80, 255, 25);
    }
    // Continuation pages: from page 2 the item header says so.
    B("rlbEmitente").BeforePrint = [this](Band&, bool&) {
        if (RLNFe.PageNumber() < 2) return;
        // The stub prints only on page 1, so from page 2 the body takes its room. The change is
        // made once; widened_ keeps a third page from widening the boxes again.
        if (landscape_ && !widened_) Widen();
        Band& header = B("rlbCabecalhoItens");
        // A document without items gets no empty table header on its later pages.
        header.Visible = ItemCount > 0;
        L("rlbCabecalhoItensTitulo").Caption = "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
    };
}

void TfrlDANFeRLRetrato::ApplyFonts() {
    const TFonte& f = Printer->Fonte;
    // Set once, outside the tag rules, since the name's size has an option of its own.
    static_cast<Memo&>(C("rlmEmitente")).font.Size = f.TamanhoFonteRazaoSocial;
    for (const auto& band : RLNFe.Bands()) {
        // The item rows and their information keep the type they were built with, because the
        // columns are sized for it.
        if (band.get() == items_ || band.get() == infAd_) continue;
        for (const auto& c : band->Controls()) {
            if (c->Tag == 703) {
                c->font.Bold = f.Negrito;
                c->font.Size = f.TamanhoFonteDemaisCampos;
            }
            // Additional data texts take their size by this tag, whatever the chosen typeface.
            if (c->Tag == 20) c->font.Size = f.TamanhoFonteInformacoesComplementares;
            switch (f.Nome) {
                case nfCourierNew:
                    c->font.Name = "Courier New";
                    // Courier New is wider than the other two faces, so fields with these tags
                    // lose a point to stay inside their boxes. It also replaces the face of the
                    // additional data, which the other two choices leave as built.
                    if (c->Tag == 0 || c->Tag == 703 || c->Tag == 704) c->font.Size -= 1;
                    break;
                case nfArial:
                    if (c->Tag != 20) c->font.Name = "Arial";
                    break;
                default:
                    if (c->Tag != 20) c->font.Name = "Times New Roman";
                    break;
            }
            if (c->Tag == 703 && c->align == Align::Left && c->Name != "rlmEndereco") c->Width -= PDFWidthCorrection;
        }
    }
    if (f.Nome == nfCourierNew) {
        // The number in the DANFE box is set in a large type and needs a larger cut in Courier
        // New; moving it down by 1 keeps it near its line.
        L("rllNumNF1").font.Size -= 3;
        L("rllNumNF1").Top += 1;
        L("rllChave").font.Size -= 1;
    }
    // Comes after the loop, which gave the address the general field size and perhaps took a point
    // off for Courier New. A size of 0 or less means not configured and falls back to 7.
    static_cast<Memo&>(C("rlmEndereco")).font.Size = f.TamanhoFonteEndereco > 0 ? f.TamanhoFonteEndereco : 7;
}

void TfrlDANFeRLRetrato::FillHeader() {
    const TNFe& N = *Document;
    const TQkNFeDANFeRL& P = *Printer;
    Label& key = L("rllChave");
    key.Caption = QkDFeUtil::FormatAccessKey(OnlyDigits(N.infNFe.Id));
    // The key shrinks until it fits its frame with 10 to spare.
    const double right = C("rliChave").Right();
    // The key is centred, so its right end is Left + (Width + text width) / 2. With left 434,
    // width 306 and a frame ending at 742, a text of 250 ends at 712 and fits; one of 300 ends at
    // 737, and with the 10 to spare passes 742, so the type shrinks. It stops at 4 even if the key
    // is still too wide.
    while (key.font.Size > 4 && key.Left + (key.Width + TextWidth(key.font, key.Caption)) / 2 + 10 > right)
        key.font.Size -= 1;
    Barcode& bar = static_cast<Barcode&>(C("rlbCodigoBarras"));
    bar.Visible = true;
    bar.Caption = OnlyDigits(N.infNFe.Id);
    // Portrait pads the number with zeros, so 1234 becomes "000001234", and series 1 becomes
    // "001". Landscape groups the number by thousands and prints the series without padding.
    const std::string number = landscape_ ? "Nº " + FormatFloat("000,000,000", double(N.Ide.nNF))
                                          : "Nº " + PadLeft(std::to_string(N.Ide.nNF), 9, '0');
    const std::string series = "SÉRIE " + (landscape_ ? std::to_string(N.Ide.serie)
                                                      : PadLeft(std::to_string(N.Ide.serie), 3, '0'));
    // The stub and the DANFE box receive the same number and series from one assignment, so the
    // two parts agree after the stub is cut off.
    L("rllNumNF0").Caption = L("rllNumNF1").Caption = number;
    L("rllSERIE0").Caption = L("rllSERIE1").Caption = series;
    L("rllNatOperacao").Caption = N.Ide.natOp;
    L("rllEntradaSaida").Caption = pcnConversao::TpNFToStr(N.Ide.tpNF);
    L("rllEmissao").Caption = D(N.Ide.dEmi);
    L("rllSaida").Caption = D(N.Ide.dSaiEnt);
    // Version 2.0 has the exit time in a field of its own. In the others it is part of the exit
    // date, and a value equal to its own date carries no time, so the cell stays blank instead of
    // showing midnight.
    if (N.infNFe.GetVersao() == 2.0)
        L("rllHoraSaida").Caption = FormatDateTime("hh:nn:ss", N.Ide.hSaiEnt);
    else if (!N.Ide.dSaiEnt.IsEmpty() && N.Ide.dSaiEnt.Date() != N.Ide.dSaiEnt)
        L("rllHoraSaida").Caption = FormatDateTime("hh:nn:ss", N.Ide.dSaiEnt);

    Label& desc = L("rllDadosVariaveis3_Descricao");
    Label& var3 = L("rllDadosVariaveis3");
    // RunStart may already have written a caption that suits the status, so the standard one is
    // used only when it is empty.
    desc.Caption = desc.Caption.empty() ? "PROTOCOLO DE AUTORIZAÇÃO DE USO" : desc.Caption;
    Barcode& fs = static_cast<Barcode&>(C("rlbCodigoBarrasFS"));
    fs.Visible = N.Ide.tpEmis == teContingencia || N.Ide.tpEmis == teFSDA;
    // A first answer from the emission type alone; the EPEC case below changes it once the
    // document has its protocol.
    B("rlbAvisoContingencia").Visible = N.Ide.tpEmis != teNormal;
    L("rllAvisoContingencia").Caption = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
    Label &c1a = L("rllDadosVariaveis1a"), &c1b = L("rllDadosVariaveis1b"), &c1c = L("rllDadosVariaveis1c");
    // Landscape: two consultation lines, the second naming both sites.
    c1b.Caption = landscape_ ? P.PortalNacional + " ou no site da Sefaz autorizadora" : P.PortalNacional;
    // The three lines start hidden and each case shows those it needs, so a type that shows none,
    // such as off-line emission, needs no code for it.
    c1a.Visible = c1b.Visible = c1c.Visible = false;
    // A protocol given by the caller takes precedence over the number and receipt time in the
    // document.
    const std::string protocol =
        !P.Protocolo.empty() ? P.Protocolo : Trim(N.procNFe.nProt + " " + DT(N.procNFe.dhRecbto));
    switch (N.Ide.tpEmis) {
        case teContingencia:
        case teFSDA: {
            desc.Caption = "DADOS DA NF-E";
            // The security form contingencies print a second key, as barcode and as text, in place
            // of the protocol. Without a component to build it, the key is an empty string and
            // both stay blank.
            const std::string k = P.QkNFe() ? P.QkNFe()->BuildContingencyKey(N) : std::string();
            fs.Caption = k;
            var3.Caption = QkDFeUtil::FormatAccessKey(k);
            break;
        }
        case teDPEC:
            c1a.Visible = c1b.Visible = true;
            B("rlbAvisoContingencia").Visible = N.procNFe.nProt.empty();
            // Until the authorisation arrives, the notice shows and the EPEC record number stands
            // in the protocol's place. Afterwards the document's own protocol and receipt time
            // take over.
            if (N.procNFe.nProt.empty()) {
                L("rllAvisoContingencia").Caption =
                    "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
                desc.Caption = "NÚMERO DE REGISTRO DO EPEC";
                if (!P.Protocolo.empty()) var3.Caption = P.Protocolo;
            } else {
                var3.Caption = Trim(N.procNFe.nProt + " " + DT(N.procNFe.dhRecbto));
            }
            break;
        case teOffLine: break;
        default:
            // The invitation to consult the document appears only once it has a status.
            if (N.procNFe.cStat > 0) c1a.Visible = c1b.Visible = c1c.Visible = true;
            // In landscape the second line already names both sites, so the third would repeat it.
            c1c.Visible = c1c.Visible && !landscape_;
            var3.Caption = protocol;
            break;
    }
    // The notice needs both the moment and the reason; with only one of them the line stays empty.
    if (!N.Ide.dhCont.IsEmpty() && !N.Ide.xJust.empty())
        L("rllContingencia").Caption =
            "Data / Hora da entrada em contingência: " + DT(N.Ide.dhCont) + " Motivo contingência: " + N.Ide.xJust;
}

void TfrlDANFeRLRetrato::FillIssuer() {
    const TNFe& N = *Document;
    const TQkNFeDANFeRL& P = *Printer;
    // The placeholder is replaced in the caption itself, so this sentence is ready for PlaceStub
    // to copy.
    L("rllRecebemosDe").Caption = Replace(L("rllRecebemosDe").Caption, "%s", N.Emit.xNome);
    L("rllInscricaoEstadual").Caption = N.Emit.IE;
    L("rllInscrEstSubst").Caption = N.Emit.IEST;
    L("rllCNPJ").Caption = Doc(N.Emit.CNPJCPF, Printer->MascararDocumentos);
    Memo& em = static_cast<Memo&>(C("rlmEmitente"));
    em.Text = P.IssuerNameText(N.Emit.xNome, N.Emit.xFant);
    const TenderEmit& e = N.Emit.EnderEmit;
    Memo& en = static_cast<Memo&>(C("rlmEndereco"));
    // The address is pushed down if the name reaches below its top. Built as it is, the name ends
    // at 42 and the address stays at 44. The two logo options use layouts of their own and are
    // left out.
    if (!P.LogoemCima && !P.ExpandeLogoMarca) en.Top = std::max(en.Top, em.Bottom());
    // The complement is not passed to Street, because here it follows the number after a plain
    // space: "Rua A, 10 Sala 2 - Centro - ...". The portrait and the landscape differ only in the
    // dash before the postal code.
    std::string text = Street(e.xLgr, e.nro, "", "") + " " + (Trim(e.xCpl).empty() ? "" : Trim(e.xCpl)) + " - " +
                       Trim(e.xBairro) + (landscape_ ? " CEP:" : " - CEP:") + Cep(e.CEP) + " - " + e.xMun + " - " + e.UF;
    text += "\r\nTEL: " + Fone(e.fone) + (P.Fax.empty() ? "" : " - FAX: " + Fone(P.Fax));
    if (!P.Site.empty()) text += "\r\n" + P.Site;
    if (!P.Email.empty()) text += "\r\n" + P.Email;
    en.Text = text;
    // In the frame of 130, an address starting at 44 gets 85 and ends at 129, just inside the
    // bottom line.
    en.Height = C("rliEmitente").Height - en.Top - 15 + 14;
}

void TfrlDANFeRLRetrato::FillRecipient() {
    const TNFe& N = *Document;
    const TenderDest& e = N.Dest.EnderDest;
    // A foreign recipient's identification takes precedence, and it is printed as given, without
    // the mask for Brazilian documents.
    L("rllDestCNPJ").Caption = !N.Dest.idEstrangeiro.empty() ? N.Dest.idEstrangeiro
                                                             : Doc(N.Dest.CNPJCPF, Printer->MascararDocumentos);
    L("rllDestIE").Caption = N.Dest.IE;
    L("rllDestNome").Caption = N.Dest.xNome;
    L("rllDestEndereco").Caption = Street(e.xLgr, e.nro, e.xCpl, " ");
    L("rllDestBairro").Caption = e.xBairro;
    L("rllDestCidade").Caption = e.xMun;
    L("rllDestUF").Caption = e.UF;
    L("rllDestCEP").Caption = Cep(e.CEP);
    L("rllDestFone").Caption = Fone(e.fone);
}

void TfrlDANFeRLRetrato::FillPlace(const TLocal& p, const std::string& x) {
    // Leaves the cells blank for a place that was not informed; RunStart hides the band by the
    // same test.
    if (p.xLgr.empty()) return;
    L(x + "Nome").Caption = p.xNome;
    L(x + "Documento").Caption = Doc(p.CNPJCPF, Printer->MascararDocumentos);
    L(x + "IE").Caption = p.IE;
    L(x + "Endereco").Caption = Street(p.xLgr, p.nro, p.xCpl, " - ");
    L(x + "Bairro").Caption = p.xBairro;
    L(x + (x == "RLLquadroEntrega" ? "Cep" : "CEP")).Caption = Cep(p.CEP);
    L(x + "Municipio").Caption = p.xMun;
    L(x + "UF").Caption = p.UF;
    L(x + "Telefone").Caption = Fone(p.fone);
}

void TfrlDANFeRLRetrato::FillInvoice() {
    const TNFe& N = *Document;
    const TQkNFeDANFeRL& P = *Printer;
    Band& b = B("rlbFaturaReal");
    // A first answer for the band. The cases below may narrow it to documents that have an
    // invoice, but none shows it against the option.
    b.Visible = P.ExibeCampoFatura;
    const bool hasFat = !N.Cobr.Fat.nFat.empty();
    // Before version 4.0 the document itself says how it is paid, and that alone justifies the
    // box. "OUTROS" says too little, so in that case the box shows only with an invoice.
    if (N.infNFe.GetVersao() < 4.0) {
        switch (N.Ide.indPag) {
            case indPag0:
                L("RlbDadoPagamento").Caption = landscape_ ? "PAGAMENTO À VISTA" : "PAGAMENTO A VISTA";
                break;
            case indPag1: L("RlbDadoPagamento").Caption = "PAGAMENTO A PRAZO"; break;
            case indPag2:
                L("RlbDadoPagamento").Caption = "OUTROS";
                b.Visible = hasFat && P.ExibeCampoFatura;
                break;
            default: break;
        }
    } else {
        // From version 4.0 the cell is used as a heading for the invoice data, so its small
        // caption is removed and the box needs an invoice to appear.
        L("RLLabelPag").Caption.clear();
        L("RlbDadoPagamento").Caption = "DADOS DA FATURA";
        b.Visible = hasFat && P.ExibeCampoFatura;
    }
    if (hasFat) {
        L("RLLabelNUmero").Caption = "NÚMERO";
        L("RLLabelValor").Caption = "VALOR ORIGINAL";
        L("RLLabelDupl").Caption = "VALOR DESCONTO";
        L("RLLabelLIQ").Caption = "VALOR LÍQUIDO";
        L("RlbDadoNumero").Caption = N.Cobr.Fat.nFat;
        L("RlbDadoValorOriginal").Caption = M(N.Cobr.Fat.vOrig);
        L("RlbDadoValorDesconto").Caption = M(N.Cobr.Fat.vDesc);
        L("RlbDadoValorLiquido").Caption = M(N.Cobr.Fat.vLiq);
    }
}

void TfrlDANFeRLRetrato::FitGrid(Band& band, const std::string& frameName, int cells) {
    // gridPerRow_ cells a row: the frame takes the rows used, its dividers follow.
    const int rows = std::max(1, (cells + gridPerRow_ - 1) / gridPerRow_);
    // Rows are rounded up and are at least one: seven cells at five a row give (7 + 4) / 5 = 2,
    // and no cells still give 1, so the frame keeps its size when the band is hidden.
    Control& frame = C(frameName);
    // Two rows make a frame of 39 in landscape and 40 in portrait. The band adds 1 or 17, as the
    // portrait grid starts 12 lower, under its flat title.
    frame.Height = rows == 1 ? 27 : 27 + (landscape_ ? 12 : 13) * (rows - 1);
    band.Height = frame.Height + (landscape_ ? 1 : 17);
    for (int c = 1; c < gridPerRow_; ++c) {
        C(frameName + std::to_string(c)).Top = frame.Top;
        C(frameName + std::to_string(c)).Height = frame.Height;
    }
}

void TfrlDANFeRLRetrato::FillInstalments() {
    const TNFe& N = *Document;
    Band& b = B("rlbFatura");
    const int count = N.Cobr.Dup.Count();
    b.Visible = count > 0;
    // Instalments past the grid are not lost without notice: FillAdditionalData counts them
    // against the same limit and says how many were left out.
    const int shown = std::min(count, instalmentCells_);
    for (int i = 0; i < shown; ++i) {
        const TDupCollectionItem& d = N.Cobr.Dup.Items(i);
        // The built cells are numbered from 1 while the collection starts at 0.
        const std::string n = std::to_string(i + 1);
        L("rllFatNum" + n).Caption = d.nDup;
        L("rllFatData" + n).Caption = D(d.dVenc);
        L("rllFatValor" + n).Caption = M(d.vDup);
    }
    FitGrid(b, "rliFatura", shown);
    // Up to five cells fill a single row, and the turned title then has only 27 of height, too
    // little for the long word.
    if (landscape_) FitGridTitle(b, "rllFatura", shown < 6 ? "DUPL" : "DUPLICATA");
}

void TfrlDANFeRLRetrato::FillPayments() {
    const TNFe& N = *Document;
    Band& b = B("rlbPagamentoReal");
    const int count = N.pag.Count();
    // Payments have this box only under one setting. FillAdditionalData tests the same setting, so
    // it does not report payments as left out of a box that is not printed.
    b.Visible = Printer->ExibeCampoDePagamento == eipQuadro && count > 0;
    const int shown = std::min(count, paymentCells_);
    for (int i = 0; i < shown; ++i) {
        const TpagCollectionItem& p = N.pag.Items(i);
        // The description is cut to its first 22 characters to stay clear of the amount beside it.
        L("RLPagDescricao" + std::to_string(i)).Caption =
            Utf8Copy(pcnConversao::FormaPagamentoToDescricao(p.tPag, p.xPag), 1, 22);
        L("RLPagValor" + std::to_string(i)).Caption = M(p.vPag);
    }
    FitGrid(b, "rliPagamentoReal", shown);
    if (landscape_) FitGridTitle(b, "rllPagamento", shown < 6 ? "PAGT" : "PAGAMENTO");
}

void TfrlDANFeRLRetrato::FillTaxes() {
    const TICMSTot& t = Document->Total.ICMSTot;
    L("rllBaseICMS").Caption = M(t.vBC);
    L("rllValorICMS").Caption = M(t.vICMS);
    L("rllBaseICMSST").Caption = M(t.vBCST);
    L("rllValorICMSST").Caption = M(t.vST);
    L("rllTotalProdutos").Caption = M(t.vProd);
    L("rllValorFrete").Caption = M(t.vFrete);
    L("rllValorSeguro").Caption = M(t.vSeg);
    L("rllDescontos").Caption = M(t.vDesc);
    L("rllAcessorias").Caption = M(t.vOutro);
    L("rllValorIPI").Caption = M(t.vIPI);
    L("rllTotalNF").Caption = M(t.vNF);
    // The first row's columns, right to left from the products' total.
    const bool taxes = t.vTotTrib > Money();
    // Without the taxes' column the row has one column fewer, so each of the others is wider: 143
    // instead of 115 in portrait, 189 instead of 151 in landscape.
    const double width = landscape_ ? (taxes ? 151 : 189) : (taxes ? 115 : 143);
    Control& d4 = C("rliDivImposto4");
    Control& d5 = C("rliDivImposto5");
    d4.Visible = taxes;
    L("rllTituloTotalTributos").Visible = taxes;
    L("rllTotalTributos").Visible = taxes;
    if (taxes) {
        L("rllTotalTributos").Caption = M(t.vTotTrib);
        d4.Left = landscape_ ? X0_ + 638 : 460;
    }
    Control& d3 = C("rliDivImposto3");
    Control& d2 = C("rliDivImposto2");
    Control& d1 = C("rliDivImposto1");
    // In portrait with taxes, the divider at 460 puts the next ones at 460 - 116 = 344, then 228
    // and 112. What is left of the first goes to the ICMS base. Each step needs the one before it,
    // so the order cannot change.
    d3.Left = (taxes ? d4.Left : d5.Left) - width - 1;
    d2.Left = d3.Left - width - 1;
    d1.Left = d2.Left - width - 1;
    // Fits a caption and its value between two dividers. The caption keeps 3 free at each side and
    // the value 7 at the left and 3 at the right. It must be called after the dividers have their
    // final places.
    auto place = [&](const char* cap, const char* val, double from, double to) {
        L(cap).Left = from + 3;
        L(cap).Width = to - from - 6;
        L(val).Left = from + 7;
        L(val).Width = to - from - 10;
    };
    place("rllTituloValorICMS", "rllValorICMS", d1.Left, d2.Left);
    place("rllTituloBaseICMSST", "rllBaseICMSST", d2.Left, d3.Left);
    place("rllTituloValorICMSST", "rllValorICMSST", d3.Left, taxes ? d4.Left : d5.Left);
    if (taxes) place("rllTituloTotalTributos", "rllTotalTributos", d4.Left, d5.Left);
    place("rllTituloTotalProdutos", "rllTotalProdutos", d5.Left, X0_ + W_);
    // The first column has no divider at its left and starts after the title strip, so it is
    // placed apart from the others.
    const double first = X0_ + TL_;
    L("rllTituloBaseICMS").Left = first + 3;
    L("rllTituloBaseICMS").Width = d1.Left - first - 6;
    L("rllBaseICMS").Left = first;
    L("rllBaseICMS").Width = d1.Left - first - 10;
}

void TfrlDANFeRLRetrato::FillISSQN() {
    const TNFe& N = *Document;
    const TISSQNtot& t = N.Total.ISSQNtot;
    Band& b = B("rlbISSQN");
    // The option forces the box. Otherwise it needs both a positive sum of base, services and tax
    // and a municipal registration for the issuer.
    b.Visible = Printer->ExibeDadosISSQN || (t.vBC + t.vServ + t.vISS > Money() && !N.Emit.IM.empty());
    if (!b.Visible) return;
    L("rllISSQNInscricao").Caption = N.Emit.IM;
    L("rllISSQNValorServicos").Caption = M(t.vServ);
    L("rllISSQNBaseCalculo").Caption = M(t.vBC);
    L("rllISSQNValorISSQN").Caption = M(t.vISS);
}

void TfrlDANFeRLRetrato::FillTransport() {
    const TNFe& N = *Document;
    const TTransp& t = N.Transp;
    bool ok = false;
    // The wording of the freight type depends on the layout version of the document, so the
    // version number is converted first.
    L("rllTransModFrete").Caption =
        pcnConversaoNFe::ModFreteToDescricao(t.modFrete, pcnConversaoNFe::DblToVersaoDF(ok, N.infNFe.Versao));
    L("rllTransCNPJ").Caption = Doc(t.Transporta.CNPJCPF, Printer->MascararDocumentos);
    L("rllTransNome").Caption = t.Transporta.xNome;
    L("rllTransIE").Caption = t.Transporta.IE;
    L("rllTransEndereco").Caption = t.Transporta.xEnder;
    L("rllTransCidade").Caption = t.Transporta.xMun;
    L("rllTransUF").Caption = t.Transporta.UF;
    L("rllTransCodigoANTT").Caption = t.veicTransp.RNTC;
    L("rllTransPlaca").Caption = t.veicTransp.placa;
    L("rllTransUFPlaca").Caption = t.veicTransp.UF;
    // The order here is the one fill writes in, with the net weight before the gross, although the
    // page shows the gross first. Changing one list without the other would swap the two weights.
    const char* names[] = {"rllTransQTDE",      "rllTransEspecie",   "rllTransMarca",
                           "rllTransNumeracao", "rllTransPesoLiq",   "rllTransPesoBruto"};
    auto fill = [](const TVolCollectionItem& v, Label* const* labels) {
        // Zero quantities and weights print as blanks, so a volume that does not inform them shows
        // no false zeros.
        labels[0]->Caption = v.qVol > 0 ? std::to_string(v.qVol) : "";
        labels[1]->Caption = v.esp;
        labels[2]->Caption = v.marca;
        labels[3]->Caption = v.nVol;
        labels[4]->Caption = v.pesoL > Money() ? FormatFloat(",0.000", v.pesoL) : "";
        labels[5]->Caption = v.pesoB > Money() ? FormatFloat(",0.000", v.pesoB) : "";
    };
    Label* first[6];
    for (int i = 0; i < 6; ++i) first[i] = &L(names[i]);
    // Without volumes the row stays as built, one empty line in a frame of normal height.
    if (t.Vol.Count() == 0) return;
    fill(t.Vol.Items(0), first);
    Band& b = B("rlbTransp");
    const double lineH = first[0]->Height;
    for (int v = 1; v < t.Vol.Count(); ++v) {
        Label* more[6];
        for (int i = 0; i < 6; ++i) {
            // Each further volume gets its own labels under the first, named with its index, as in
            // "rllTransQTDE1". They copy the first line's type, so this has to run after
            // ApplyFonts to match it.
            Label& x = b.Add<Label>(std::string(names[i]) + std::to_string(v));
            x.SetBounds(first[i]->Left, first[i]->Top + v * lineH, first[i]->Width, first[i]->Height);
            x.font = first[i]->font;
            x.align = first[i]->align;
            x.Tag = first[i]->Tag;
            more[i] = &x;
        }
        fill(t.Vol.Items(v), more);
    }
    // The frame and the volume row's dividers grow with the extra rows.
    const double extra = (t.Vol.Count() - 1) * lineH;
    C("rlbTranspQuadro").Height += extra;
    for (const char* d : {"rllTransEspecieDiv", "rllTransMarcaDiv", "rllTransNumeracaoDiv", "rllTransPesoBrutoDiv",
                          "rllTransPesoLiqDiv"})
        C(d).Height += extra;
    b.Height += extra;
}

void TfrlDANFeRLRetrato::FillItemColumns() {
    const TNFe& N = *Document;
    TQkNFeDANFeRL& P = *Printer;
    Band& hb = B("rlbCabecalhoItens");
    // Code and description.
    const double code = P.LarguraCodProd;
    txtCodigo_->Width = code;
    Control& codHeader = *hb.Find("rlmCodProd");
    codHeader.Width = code;
    Control& div = *hb.Find("rlsDivProd");
    div.Left = code + 2;
    Control& div2 = *hb.Find("rlsDivProd2");
    Control& descHeader = *hb.Find("rlmDescricaoProduto");
    descHeader.Left = div.Left + 2;
    descHeader.Width = div2.Left - div.Left - 3;
    rowLines_[1]->Left = div.Left;
    rlmDescricao_->Left = div.Left + 2;
    // With the divider at 56 and the next line at 232, the text gets 232 - 56 - 24 = 152. What the
    // code column gains, the description loses.
    rlmDescricao_->Width = rowLines_[2]->Left - div.Left - 24;
    auto& cm = static_cast<Memo&>(codHeader);
    // Under 91 the heading needs two lines, so the memo is higher and starts further up; from 91
    // one line is enough and is centred. The shorter wording remains in use up to 114.
    if (codHeader.Width < 91) { cm.Top = 14; cm.Height = 14; } else { cm.Top = 18; cm.Height = 7; }
    cm.Text = codHeader.Width < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO";
    auto& dm = static_cast<Memo&>(descHeader);
    if (descHeader.Width < 129) { dm.Top = 14; dm.Height = 14; } else { dm.Top = 18; dm.Height = 7; }
    dm.Text = descHeader.Width < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO";
    // The heights were chosen for the text above, so the memos must not stretch by themselves and
    // upset them.
    cm.AutoStretch = dm.AutoStretch = false;

    // FillItem makes the same test on the issuer's tax regime, so the heading and the code under
    // it agree.
    L("lblCST").Caption = N.Emit.CRT == crt1 ? "CSOSN" : "CST";
    // The percentage discount replaces the net total for this run only.
    if (P.ImprimeDescPorPercentual) {
        L("lblPercValorDesc").Caption = "PERC.(%)";
        totalLiquido_ = false;
    } else {
        L("lblPercValorDesc").Caption = "VALOR";
    }
    // When net values are printed, the two columns change their meaning: the total column shows
    // the discount and the discount column the net value. FillItem writes its values in that
    // order.
    if (totalLiquido_) {
        L("lblValorTotal").Caption = "DESCONTO";
        L("lblPercValorDesc1").Caption = "LÍQUIDO";
    }
    // The discount column.
    discountColumn_ = P.PrintsItemDiscount(N.Total.ICMSTot.vDesc);
    // Heading, value and line of the discount must be hidden together, or a divider would remain
    // in the middle of the widened columns.
    for (const char* n : {"lblPercValorDesc", "lblPercValorDesc1", "rlsDivProd14"}) C(n).Visible = discountColumn_;
    txtValorDesconto_->Visible = discountColumn_;
    rowLines_[9]->Visible = discountColumn_;
    Label& q = L("lblQuantidade");
    Label &uSup = L("lblValorUnitarioSup"), &uInf = L("lblValorUnitarioInf");
    Label &tSup = L("lblValorTotalSup"), &tInf = L("lblValorTotal");
    if (!discountColumn_) {
        // Quantity, unit value and total share the discount's room.
        const double from = 355, to = 558;
        // The room from 355 to 558 is 203; less 12 for the gaps and divided by three it gives 63.
        // Quantity starts at 355, unit value at 422 and total at 489, and the total takes the
        // remaining 69.
        const double w = std::floor((to - from - 12) / 3);
        const double qL = from, uL = qL + w + 4, tL = uL + w + 4;
        txtQuantidade_->Left = qL + 1;
        txtQuantidade_->Width = w - 2;
        q.Left = qL;
        q.Width = w;
        // The header's divider and the row's line are moved in one assignment so that they stay in
        // line; here both go to 420.
        rowLines_[7]->Left = hb.Find("rlsDivProd7")->Left = qL + w + 2;
        txtValorUnitario_->Left = uL + 1;
        txtValorUnitario_->Width = w - 2;
        uSup.Left = uInf.Left = uL;
        uSup.Width = uInf.Width = w;
        rowLines_[8]->Left = hb.Find("rlsDivProd8")->Left = uL + w + 2;
        txtValorTotal_->Left = tL + 1;
        txtValorTotal_->Width = to - tL - 2;
        tSup.Left = tInf.Left = tL;
        tSup.Width = tInf.Width = to - tL;
    }
    // The headings follow the widths just set. The built 45 gives "QUANT.", while the shared 63
    // has room for "QUANTIDADE" and for "VALOR UNITÁRIO" on one line.
    q.Caption = q.Width < 48 ? "QUANT." : "QUANTIDADE";
    if (uInf.Width < 62) {
        uSup.Visible = true;
        uInf.Caption = "UNITÁRIO";
        uInf.Top = 24;
    } else {
        uSup.Visible = false;
        uInf.Caption = "VALOR UNITÁRIO";
        uInf.Top = 20;
    }
    // With a discount column, the total keeps its built width and the caption chosen above for net
    // or gross values, so it must not be rewritten here.
    if (!discountColumn_) {
        if (tInf.Width < 53) {
            tSup.Visible = true;
            tInf.Caption = "TOTAL";
            tInf.Top = 24;
        } else {
            tSup.Visible = false;
            tInf.Caption = "VALOR TOTAL";
            tInf.Top = 20;
        }
    }
}

void TfrlDANFeRLRetrato::FillItem() {
    const TNFe& N = *Document;
    TQkNFeDANFeRL& P = *Printer;
    const TDetCollectionItem& det = N.Det.Items(current_);
    const TProd& p = det.Prod;
    // The landscape table has a column for the EAN, so only the product's code goes here; in
    // portrait the two may share this cell.
    txtCodigo_->Text = landscape_ ? p.cProd : P.ProductCodeText(p.cEAN, p.cProd);
    // The EAN cell exists only where the layout has that column, so the pointer is tested before
    // use. The ST columns further down follow the same rule.
    if (txtEAN_) txtEAN_->Caption = p.cEAN;
    rlmDescricao_->Text = P.ProductDescriptionText(N, current_);
    txtNCM_->Caption = p.NCM;
    const TICMS& icms = det.Imposto.ICMS;
    // In portrait an item with a service code is taxed by ISSQN, so its ICMS code is left blank.
    // Otherwise the origin is followed by the CSOSN or the CST, according to the issuer's regime.
    txtCST_->Caption = !landscape_ && !det.Imposto.ISSQN.cListServ.empty() ? std::string()
                       : pcnConversao::OrigToStr(icms.orig) +
                             (N.Emit.CRT == crt1 ? pcnConversao::CSOSNToStr(icms.CSOSN)
                                                 : pcnConversao::CSTICMSToStr(icms.CST));
    txtCFOP_->Caption = p.CFOP;
    // Two units are printed only if they differ; when the commercial and the taxable unit are the
    // same, one line is enough and the row stays low.
    const bool both = P.ImprimeValor == iuComercialETributavel && p.uCom != p.uTrib;
    if (P.ImprimeValor == iuTributavel) {
        txtUnidade_->Text = p.uTrib;
        txtQuantidade_->Text = P.FormatQuantity(p.qTrib.ToDouble(), true);
        txtValorUnitario_->Text = P.FormatUnitValue(p.vUnTrib);
    } else if (both) {
        txtUnidade_->Text = P.UnitsText(p.uCom, p.uTrib);
        txtQuantidade_->Text = P.QuantitiesText(p.qCom.ToDouble(), p.qTrib.ToDouble());
        txtValorUnitario_->Text = P.UnitValuesText(p.vUnCom, p.vUnTrib);
    } else {
        txtUnidade_->Text = p.uCom;
        txtQuantidade_->Text = P.FormatQuantity(p.qCom.ToDouble(), true);
        txtValorUnitario_->Text = P.FormatUnitValue(p.vUnCom);
    }
    // The discount is worked out from the commercial quantity and price even when the taxable ones
    // are printed.
    const double d = P.DiscountValue(p.vDesc.ToDouble(), p.vUnCom, p.qCom.ToDouble());
    // With a product value of 100 and a discount of 10, the total column shows 10 and the discount
    // column 90, as their headings were changed in FillItemColumns.
    if (totalLiquido_ && discountColumn_) {
        txtValorTotal_->Caption = M(d);
        txtValorDesconto_->Caption = M(p.vProd.ToDouble() - d);
    } else if (totalLiquido_) {
        // No discount column: the total column shows the net value.
        txtValorTotal_->Caption = M(p.vProd.ToDouble() - d);
    } else {
        txtValorTotal_->Caption = M(p.vProd);
        txtValorDesconto_->Caption = M(d);
    }
    txtBaseICMS_->Caption = M(icms.vBC);
    txtValorICMS_->Caption = M(icms.vICMS);
    txtValorIPI_->Caption = M(det.Imposto.IPI.vIPI);
    txtAliqICMS_->Caption = M(icms.pICMS);
    txtAliqIPI_->Caption = M(det.Imposto.IPI.pIPI);
    if (txtBaseICMSST_) txtBaseICMSST_->Caption = M(icms.vBCST);
    if (txtValorICMSST_) txtValorICMSST_->Caption = M(icms.vICMSST);
    // The row grows with its tallest text; its lines follow.
    double hh = rowHeight_;
    // A text that needs 25 and starts at 1 makes the row 27 high. The count starts again from the
    // common height for each item, so a tall row does not enlarge the next one.
    for (const Memo* m : {txtCodigo_, rlmDescricao_, txtUnidade_, txtQuantidade_, txtValorUnitario_})
        hh = std::max(hh, m->Top + m->NeededHeight() + 1);
    items_->Height = hh;
    // The lines do not stretch with the band, so each row sets them; without this they would keep
    // the height of the row before.
    for (Line* l : rowLines_) l->Height = hh;
    rowBottom_->Top = hh;
    fundoItem_->Height = hh;
    fundoItem_->Background = HighlightColor;
    // The index starts at 0, so the second, fourth and sixth items get the coloured background. It
    // is set again for each row because the same control serves them all.
    fundoItem_->Visible = P.AlternaCoresProdutos && current_ % 2 == 1;
}

void TfrlDANFeRLRetrato::FillAdditionalData() {
    const TNFe& N = *Document;
    const TQkNFeDANFeRL& P = *Printer;
    // The notes on what the grids left out go at the end of the text. Payments count as 0 when
    // their box is not printed, so no note appears for them.
    std::string text = P.AdditionalDataText(N) +
                       LeftOutText(N.Cobr.Dup.Count(), instalmentCells_,
                                   P.ExibeCampoDePagamento == eipQuadro ? N.pag.Count() : 0, paymentCells_);
    if (StartsWith(text, "\r\n")) text = text.substr(2);
    Memo& box = static_cast<Memo&>(C("rlmDadosAdicionais"));
    Band& cont = B("rlbContinuacaoInformacoesComplementares");
    // With the growing box nothing is cut: the whole text goes in here and RunStart stretches the
    // box later. The continuation is then not needed.
    if (P.ExpandirDadosAdicionaisAuto) {
        box.Text = text;
        cont.Visible = false;
    } else {
        // Measured with the memo's present font and size, so ApplyFonts and the room taken by the
        // test mark must come first.
        auto [fit, rest] = CutAdditionalData(text, box.font, box.Width, box.Height);
        box.Text = fit;
        cont.Visible = !rest.empty();
        static_cast<Memo&>(*cont.Find("rlmContinuacaoDadosAdicionais")).Text = rest;
    }
    static_cast<Memo&>(C("rlmDadosFisco")).Text = N.procNFe.xMsg;
}

void TfrlDANFeRLRetrato::PlaceWatermark(Report& r) {
    Image& w = *watermark_;
    // Without a picture there is nothing to place, and the size computed below needs one.
    if (!w.Visible || !w.Picture) return;
    // Centred on the item rows; on page 1 between the item header and the
    // additional data, further down on the later pages.
    const Control& row = *fundoItem_;
    const double area = std::max(1.0, row.Width);
    // The picture is reduced to the width of the item rows but not enlarged, and its height
    // follows in proportion: 1000 by 500 in a width of 742 becomes 742 by 371.
    w.Width = std::min(double(w.Picture->width()), area);
    w.Height = w.Picture->height() * w.Width / std::max(1, w.Picture->width());
    w.Left = std::floor(row.Left + area / 2) - std::floor(w.Width / 2);
    // PrintedTop of these two bands is known only after they have printed, which is why this runs
    // at the end of the page.
    const Band& header = B("rlbCabecalhoItens");
    const Band& footer = B("rlbDadosAdicionais");
    // With the header printed at 400, the footer at 900 and a picture 200 high, the top is 250 +
    // 400 - 100 = 550. If either band has no printed position, the fixed top is used.
    if (r.PageNumber() == 1 && header.PrintedTop >= 0 && footer.PrintedTop >= 0)
        w.Top = std::floor((footer.PrintedTop - header.PrintedTop) / 2) + header.PrintedTop - std::floor(w.Height / 2);
    else
        w.Top = 300;
}

void TfrlDANFeRLRetrato::PlaceStub() {
    if (landscape_) return;  // the strip is placed as it is built
    const TQkNFeDANFeRL& P = *Printer;
    const TNFe& N = *Document;
    Band& standard = B("rlbReciboHeader");
    Band& bar = B("rlbReciboHeaderBarra");
    Band& cut = B("rlbDivisaoRecibo");
    Band* stub = &standard;
    // Only one form of the stub stays visible. The plain one has already been filled and arranged
    // by RunStart, so it needs nothing more.
    if (P.PosCanhotoLayout == prlPadrao) {
        bar.Visible = false;
    } else {
        standard.Visible = false;
        stub = &bar;
        // The summary line needs 20 more. The frame, the line and the barcode below are computed
        // from this height, so it is set first.
        bar.Height = P.ExibeResumoCanhoto ? 85 : 65;
        C("rlBarraiCanhoto").Height = bar.Height;
        Label& rec = L("RLBarraRecebemosDe");
        // Text and font are taken from the plain stub, which is hidden but was filled and styled
        // like the rest.
        rec.Caption = L("rllRecebemosDe").Caption;
        rec.font = L("rllRecebemosDe").font;
        Label& res = L("RLBarraResumo");
        res.Visible = P.ExibeResumoCanhoto;
        double lineTop, y;
        if (P.ExibeResumoCanhoto) {
            res.Caption = L("rllResumo").Caption;
            res.font = L("rllResumo").font;
            // The summary starts at 16, so with it the field line falls at 36 and the number and
            // series at 13. Without it the line is at 26 and they stand at the top, at 1.
            lineTop = res.Top + 20;
            y = std::floor(lineTop / 2) - 5;
        } else {
            lineTop = res.Top + 10;
            y = C("rlBarraiCanhoto").Top + 1;
        }
        C("rlBarraiCanhoto1").Top = lineTop;
        C("rlBarraiCanhoto1").Width = C("rlBarraiCanhoto").Width;
        C("rlBarraDataRecebimento").Top = C("rlBarraIdentificacao").Top = lineTop + 1;
        Barcode& code = static_cast<Barcode&>(C("RLBarraBarcode"));
        code.Caption = OnlyDigits(N.infNFe.Id);
        code.Top = lineTop + 3;
        // The barcode keeps the height of the main one, 40, if it fits. With the summary there are
        // 85 - 36 - 5 = 44, so it does; without it 65 - 26 - 5 leaves 34.
        code.Height = std::min(C("rlbCodigoBarras").Height, bar.Height - lineTop - 5);
        code.Left = 454;
        for (const char* d : {"rlBarraiCanhoto2", "rlBarraiCanhoto3"}) {
            C(d).Top = lineTop;
            C(d).Height = bar.Height - lineTop;
        }
        L("rllBarraNFe").Top = y;
        L("rllBarraNFe").Left = 450;
        L("rlBarraNumNF0").Top = y;
        L("rlBarraNumNF0").Left = 490;
        L("rlBarraNumNF0").Caption = L("rllNumNF0").Caption;
        L("rlBarraSERIE0").Top = y;
        L("rlBarraSERIE0").Left = 600;
        L("rlBarraSERIE0").Caption = L("rllSERIE0").Caption;
        C("rlBarraiCanhoto3").Left = 447;
    }
    if (P.PosCanhoto == prRodape) {
        // Below the additional data: the cut line, then the stub.
        cut.Type = BandType::PageFooter;
        // Only the visible form moves to the foot. Its page rule stays in force, so it still
        // prints on the first page only.
        stub->Type = BandType::PageFooter;
        // Bands print in their order, so the cut line has to be moved first and the stub after it;
        // the other way round the stub would stand above its own cut line.
        RLNFe.MoveBandToEnd(cut);
        RLNFe.MoveBandToEnd(*stub);
    }
}

}  // namespace qk
