/*
 * Builds the landscape parts of the DANFE form: a receipt stub turned on its side and the table of
 * items. BuildLandscapeItems makes the headings, dividers and row controls from kColumns without
 * horizontal positions, and FillLandscapeItemColumns places them once the document and the
 * printer's options are known. Widen gives the stub's space back to the grids; it measures the
 * placed columns, so it has to follow that step. X0_ and W_, the left edge and width of the grids,
 * tie these steps together.
 */
#include "dfe/print/DANFeRLPaisagem.h"

#include <algorithm>
#include <cmath>

#include "dfe/print/LayoutKit.h"

namespace qk {

using namespace report;
using namespace layout;

namespace {

// Width of the stub and of the strip in which it is cut off. Together they are the 73 units that
// Widen hands back to the grids.
constexpr double kStub = 57, kCut = 16;
constexpr double kHeaderTop = 10, kHeaderH = 34;

// The item table's columns, left to right; the description takes what the
// others leave.
struct Column {
    const char* row;     // the row's control
    const char* top;     // header captions
    // Empty when the heading is a single caption. Both the building and the placing loop test for
    // that before they use the name.
    const char* bottom;
    const char* topText;
    const char* bottomText;
    // Zero for the two columns whose width is worked out at print time: the code's comes from the
    // printer and the description takes the remainder.
    double width;
    Align align;
    // Decides whether the row control is a Memo, which wraps and stretches, or a Label of fixed
    // height. The casts at the end of BuildLandscapeItems must agree with it.
    bool memo;
};

// The order here is the order on the page. The names are also keys: the dividers are called
// "rlsDiv" and "Linha" plus the row's name, and the filling step compares several of these names
// literally.
const Column kColumns[] = {
    {"txtCodigo", "rlmCodProd", "", "CÓDIGO DO PROD. / SERV.", "", 0, Align::Left, true},
    {"txtEAN", "rllEAN", "", "EAN", "", 70, Align::Center, false},
    {"rlmDescricao", "rlmDescricaoProduto", "", "DESCRIÇÃO DO PRODUTO / SERVIÇO", "", 0, Align::Left, true},
    {"txtNCM", "lblNCM", "", "NCM / SH", "", 45, Align::Center, false},
    {"txtCST", "lblCST", "", "CST", "", 23, Align::Center, false},
    {"txtCFOP", "lblCFOP", "", "CFOP", "", 27, Align::Center, false},
    {"txtUnidade", "lblUnidade", "", "UNID.", "", 28, Align::Center, true},
    {"txtQuantidade", "lblqtd", "", "QUANTIDADE", "", 51, Align::Right, true},
    {"txtValorUnitario", "lblValorUnit", "lblValorUnitarioInf", "VALOR", "UNITÁRIO", 62, Align::Right, true},
    {"txtValorTotal", "lblValorTotalSup", "lblValorTotal", "VALOR", "TOTAL", 50, Align::Right, false},
    {"txtValorDesconto", "lblPercValorDesc", "lblPercValorDesc1", "VALOR", "DESCONTO", 47, Align::Right, false},
    {"txtBaseICMS", "lblBaseICMS", "lblBaseICMS1", "BASE", "CÁLC. ICMS", 52, Align::Right, false},
    {"txtValorICMS", "lblValorICMS", "lblValorICMS1", "VALOR", "I.C.M.S.", 45, Align::Right, false},
    {"txtBaseICMSST", "lblBaseICMSST", "lblBaseICMSST1", "BASE CALC", "ICMS S.T.", 52, Align::Right, false},
    {"txtValorICMSST", "lblValorICMSST", "lblValorICMSST1", "VALOR", "ICMS S.T.", 45, Align::Right, false},
    {"txtValorIPI", "lblValorIPI", "lblValorIPI1", "VALOR", "I.P.I.", 40, Align::Right, false},
    {"txtAliqICMS", "lblAliqICMS", "lblAliqICMS1", "ALÍQ.", "ICMS", 26, Align::Right, false},
    {"txtAliqIPI", "lblAliqIPI", "lblAliqIPI1", "ALÍQ.", "IPI", 26, Align::Right, false},
};

}  // namespace

void TfrlDANFeRLRetrato::BuildSideStub() {
    Band& b = B("rlbEmitente");
    const double height = RLNFe.PageHeightPx() - MmToPx(RLNFe.TopMargin + RLNFe.BottomMargin);
    const bool right = Printer->PosCanhoto == prRodape;
    // On the left the stub covers 0 to 57 and the cutting strip 57 to 73, with the dotted line at
    // 65. On the right the strip starts at W_, the line is at W_ + 8 and the stub begins at W_ +
    // 16.
    const double x = right ? W_ + kCut : 0, cut = right ? W_ : kStub;
    // Lengths along the page's height: the number's box takes the first 120 units and the receipt
    // date the last 155. The signature gets what lies between, so on a height of 700 its caption
    // has 700 - 155 - 120 - 4 = 421.
    const double box = 120, date = 155;
    Box(b, "rliCanhoto", x, 0, kStub, height);
    // Width and height describe the upright box on the page, not the direction of the text, hence
    // the narrow widths and long heights in the calls below.
    auto turned = [&](const char* name, double l, double t, double w, double hh, const std::string& text,
                      const Font& f, Align a, int tag) {
        Lbl(b, name, l, t, w, hh, text, f, a, tag).Angle = 90;
    };
    HL(b, "rliCanhoto3", x, box, kStub);
    turned("rllNFe", x + 3, 0, 14, box, "NF-e", F(11, true), Align::Center, 1);
    turned("rllNumNF0", x + 20, 0, 12, box, "", F(8, true), Align::Center, 1);
    turned("rllSERIE0", x + 34, 0, 12, box, "", F(8, true), Align::Center, 1);
    turned("rllRecebemosDe", x + 2, box + 2, 10, height - box - 4,
           "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", F(6), Align::Left, 1);
    turned("rllResumo", x + 12, box + 2, 10, height - box - 4, "", F(6), Align::Left, 1);
    VL(b, "rliCanhoto1", x + 25, box, height - box);
    HL(b, "rliCanhoto2", x + 25, height - date, kStub - 25);
    turned("rllDataRecebimento", x + 28, height - date + 2, 8, date - 4, "DATA DE RECEBIMENTO", F(5.5),
           Align::Left, 10);
    turned("rllIdentificacao", x + 28, box + 2, 8, height - date - box - 4, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR",
           F(5.5), Align::Left, 10);
    Line& l = b.Add<Line>("rliDivisao");
    l.SetBounds(cut + kCut / 2, 0, 0, height);
    l.Dotted = true;
}

void TfrlDANFeRLRetrato::BuildLandscapeItems() {
    Report& r = RLNFe;
    Band& hb = r.AddBand(BandType::ColumnHeader, "rlbCabecalhoItens", kHeaderTop + kHeaderH + 2);
    Lbl(hb, "rlbCabecalhoItensTitulo", X0_, 0, W_, 10, "DADOS DO PRODUTO / SERVIÇOS", F(6, true), Align::Left, 30);
    Label& grey = Lbl(hb, "rllCinza", X0_, kHeaderTop, W_, kHeaderH, "", F(6));
    grey.Transparent = false;
    grey.Background = 0xF0F0F0;
    Box(hb, "rllborda", X0_, kHeaderTop, W_, kHeaderH);

    Band& b = AddItemRow();
    // Everything in this loop is created at x = 0, the body columns with no width. The real places
    // depend on which columns print, so they are found again by name and set in
    // FillLandscapeItemColumns.
    for (const Column& c : kColumns) {
        const std::string top = c.top, bottom = c.bottom;
        if (top == "rlmCodProd" || top == "rlmDescricaoProduto") {
            Memo& m = hb.Add<Memo>(top);
            m.font = F(5.5);
            m.align = Align::Center;
            m.Tag = 10;
            m.Text = c.topText;
            m.SetBounds(0, 18, 0, 7);
        } else {
            // A single caption sits in the middle of the heading at 22; a pair is placed around it
            // at 15 and 24.
            Lbl(hb, top, 0, bottom.empty() ? 22 : 15, 0, 8, c.topText, F(5.5), Align::Center, 10);
            if (!bottom.empty()) Lbl(hb, bottom, 0, 24, 0, 8, c.bottomText, F(5.5), Align::Center, 10);
        }
        VL(hb, std::string("rlsDiv") + c.row, 0, kHeaderTop, kHeaderH);
        Control* row;
        if (c.memo) {
            Memo& m = b.Add<Memo>(c.row);
            m.AutoStretch = true;
            m.WordWrap = true;
            row = &m;
        } else {
            row = &Lbl(b, c.row, 0, 1, 0, 10, "", F(6), c.align, 705);
        }
        row->SetBounds(0, 1, 0, 10);
        row->font = F(6);
        row->align = c.align;
        row->Tag = 705;
        rowLines_.push_back(&VL(b, std::string("Linha") + c.row, 0, 0, 12));
    }
    // Each column brings only its left rule, so one more is needed to close the table at its right
    // edge.
    rowLines_.push_back(&VL(b, "LinhaFimItens", X0_ + W_, 0, 12));
    rowBottom_ = &HL(b, "LinhaFimItem", X0_, 12, W_);
    // These casts are unchecked. The five Memo fields match the five rows of kColumns with the
    // memo flag set and the rest are Labels; changing a flag in the table without changing its
    // cast here is undefined behaviour.
    txtCodigo_ = &static_cast<Memo&>(*b.Find("txtCodigo"));
    rlmDescricao_ = &static_cast<Memo&>(*b.Find("rlmDescricao"));
    txtUnidade_ = &static_cast<Memo&>(*b.Find("txtUnidade"));
    txtQuantidade_ = &static_cast<Memo&>(*b.Find("txtQuantidade"));
    txtValorUnitario_ = &static_cast<Memo&>(*b.Find("txtValorUnitario"));
    auto label = [&](const char* n) { return &static_cast<Label&>(*b.Find(n)); };
    txtEAN_ = label("txtEAN");
    txtNCM_ = label("txtNCM");
    txtCST_ = label("txtCST");
    txtCFOP_ = label("txtCFOP");
    txtValorTotal_ = label("txtValorTotal");
    txtValorDesconto_ = label("txtValorDesconto");
    txtBaseICMS_ = label("txtBaseICMS");
    txtValorICMS_ = label("txtValorICMS");
    txtBaseICMSST_ = label("txtBaseICMSST");
    txtValorICMSST_ = label("txtValorICMSST");
    txtValorIPI_ = label("txtValorIPI");
    txtAliqICMS_ = label("txtAliqICMS");
    txtAliqIPI_ = label("txtAliqIPI");
}

void TfrlDANFeRLRetrato::FillLandscapeItemColumns() {
    const TNFe& N = *Document;
    TQkNFeDANFeRL& P = *Printer;
    Band& hb = B("rlbCabecalhoItens");
    Label& cst = L("lblCST");
    cst.Caption = N.Emit.CRT == crt1 ? "CSOSN" : "CST";
    cst.font.Size = N.Emit.CRT == crt1 ? 4 : 5;
    // Has to come before the test of totalLiquido_: a discount shown as a percentage switches the
    // net total off, so the captions below are not overwritten.
    if (P.ImprimeDescPorPercentual) {
        L("lblPercValorDesc").Caption = "PERC.(%)";
        totalLiquido_ = false;
    }
    // The top captions stay "VALOR", so the total's column now reads as the discount and the
    // discount's column as the net value.
    if (totalLiquido_) {
        L("lblValorTotal").Caption = "DESCONTO";
        L("lblPercValorDesc1").Caption = "LÍQUIDO";
    }
    discountColumn_ = P.PrintsItemDiscount(N.Total.ICMSTot.vDesc);
    const bool ean = P.ExibeEAN();
    // Widths: the code's by the printer, the hidden discount's shared by
    // quantity, unit value and total, the rest to the description.
    double widths[std::size(kColumns)];
    bool shown[std::size(kColumns)];
    double fixed = 0;
    // When the discount is hidden its 47 units are split in whole units: 15 each for quantity,
    // unit value and total. The 2 left over end up in the description. The 47 repeats the width in
    // kColumns and must change with it.
    const double share = discountColumn_ ? 0 : std::floor(47.0 / 3);
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        const std::string row = kColumns[i].row;
        shown[i] = !(row == "txtEAN" && !ean) && !(row == "txtValorDesconto" && !discountColumn_);
        // The 2 units added to the code's width make up for the inset applied below, so the text
        // itself gets exactly the width the printer asked for.
        widths[i] = row == "txtCodigo" ? P.LarguraCodProd + 2 : kColumns[i].width;
        if (row == "txtQuantidade" || row == "txtValorUnitario" || row == "txtValorTotal") widths[i] += share;
        if (shown[i] && row != "rlmDescricao") fixed += widths[i];
    }
    double x = X0_;
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        const Column& c = kColumns[i];
        const std::string row = c.row;
        // Hidden columns are not in the sum. With the discount shown, no EAN and a code of 60, the
        // fixed columns take 619 + 62 = 681, so a W_ of 1000 would leave 319 for the description;
        // showing the EAN would take 70 of that.
        const double w = row == "rlmDescricao" ? W_ - fixed : widths[i];
        for (const std::string& n : {std::string(c.top), std::string(c.bottom), std::string(c.row),
                                     std::string("rlsDiv") + c.row, std::string("Linha") + c.row}) {
            if (n.empty()) continue;
            Control& ctl = *RLNFe.Find<Control>(n);
            ctl.Visible = shown[i];
            // Rules stand exactly on the column's edge, texts one unit inside it on both sides.
            // Rules also keep their own width, because giving them the column's would slant or
            // stretch them.
            if (n.rfind("rlsDiv", 0) == 0 || n.rfind("Linha", 0) == 0) {
                ctl.Left = x;
            } else {
                ctl.Left = x + 1;
                ctl.Width = w - 2;
            }
        }
        // A hidden column leaves x where it was, so the next visible one starts at the same edge
        // and no gap remains.
        if (shown[i]) x += w;
    }
    // The first divider is the frame's own edge.
    hb.Find("rlsDivtxtCodigo")->Visible = false;
    auto& cm = static_cast<Memo&>(*hb.Find("rlmCodProd"));
    // Below 91 units the heading gets two lines, 14 high from 14; otherwise one line of 7 at 18.
    // The longer wording is used from 114 up. Both depend on the width set in the loop above.
    if (cm.Width < 91) { cm.Top = 14; cm.Height = 14; } else { cm.Top = 18; cm.Height = 7; }
    cm.Text = cm.Width < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO";
    auto& dm = static_cast<Memo&>(*hb.Find("rlmDescricaoProduto"));
    if (dm.Width < 129) { dm.Top = 14; dm.Height = 14; } else { dm.Top = 18; dm.Height = 7; }
    // The additional text starts under the description and runs to 4 units before the table's
    // right edge, across the value columns. It follows the description's place, so it must be set
    // after the loop.
    rlMemoInfAd_->Left = rlmDescricao_->Left;
    rlMemoInfAd_->Width = X0_ + W_ - rlmDescricao_->Left - 4;
}

// Stretches a grid's title and its separator over the band, less one unit at the bottom. It reads
// the band's height at the moment of the call, so a later change of height needs another call. The
// separator is found as the title's name plus "Sep".
void TfrlDANFeRLRetrato::FitGridTitle(Band& band, const std::string& title, const std::string& caption) {
    Label& t = L(title);
    t.Caption = caption;
    t.Top = 0;
    t.Height = band.Height - 1;
    Control& sep = C(title + "Sep");
    sep.Top = 0;
    sep.Height = band.Height - 1;
}

// Meant to run once per form: a second call would find X0_ at zero and shift nothing, but would
// widen everything by another 73 units.
void TfrlDANFeRLRetrato::Widen() {
    widened_ = true;
    const double shift = X0_, grow = kStub + kCut;
    for (const char* n : {"rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rllNFe", "rllNumNF0",
                          "rllSERIE0", "rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao",
                          "rliDivisao"})
        C(n).Visible = false;
    // What straddles the split grows, what lies right of it moves: the key
    // box in the header, the description in the item table, the middle
    // elsewhere.
    Control& key = C("rliChave");
    Control& desc = C("rlmDescricaoProduto");
    // All splits are measured before anything moves and are given in coordinates after the shift.
    // The few units added put the split just inside the key box and the description, so these
    // count as straddling it and grow, while the rule at their left edge stays.
    const double keySplit = key.Left - shift + 3, descSplit = desc.Left - shift + 1, middle = W_ / 2;
    auto widen = [&](Band& band) {
        const double split = band.Name == "rlbEmitente" ? keySplit
                             : band.Name == "rlbCabecalhoItens" || band.Name == "rlbItens" ? descSplit
                                                                                            : middle;
        for (const auto& c : band.Controls()) {
            c->Left -= shift;
            // With a split at 500, a control from 480 to 520 becomes 480 to 593, one starting at
            // 500 moves to 573, and one ending at 500 is left alone. The comparisons decide where
            // a rule exactly on the split goes: to the right.
            if (c->Left < split && c->Right() > split) c->Width += grow;
            else if (c->Left >= split) c->Left += grow;
        }
    };
    for (const auto& band : RLNFe.Bands()) widen(*band);
    // The barcodes stay in the middle of the wider key box.
    C("rlbCodigoBarras").Left -= grow / 2;
    // The loop has moved both codes by the full 73 while the centre of the grown box moved by half
    // of that, so 36.5 is taken back.
    C("rlbCodigoBarrasFS").Left -= grow / 2;
    // Updated last, because the shift and the splits above were worked out from the old values.
    // Later layout steps then see the full width starting at zero.
    X0_ -= shift;
    W_ += grow;
}

}  // namespace qk
