/*
 * Turns the titles of a boleto set into a report and sends it to a preview, a printer, HTML,
 * bitmaps or PDF. Layout builds the bands of the chosen layout once; while the report is prepared,
 * its DataRecord callback selects a title and the bands' BeforePrint handlers fill their controls
 * from it. The texts and logo of the current title are cached in Layout and shared by all its
 * bands. RunReport holds the order together: build, apply the settings, prepare, then output, with
 * the Layout alive throughout the preparation.
 */
#include "boleto/print/BoletoFCFortes.h"

#include "boleto/Boleto.h"
#include "boleto/print/BoletoBands.h"
#include "boleto/print/BoletoTexts.h"
#include "boleto/TipoCobranca.h"
#include "dfe/print/LayoutKit.h"
#include "platform/file/ReplacingFile.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace qk::report;
using qk::layout::D;
using qk::layout::F;
using qk::layout::HL;
using qk::layout::Lbl;
using qk::layout::VL;

double X(double mm) { return MmToPx(mm); }

// Columns of the standard layout, in millimetres from the band's left edge.
constexpr double kLeft = 7, kRight = 152, kEnd = 197;

// The boxes of one band, filled per title.
struct Boxes {
    // Pointers to controls that the band owns. The digitable line, the CIP box and the bars are
    // built in the collection form alone, the orientations and their rule in the receipt alone; in
    // the other band these stay null and must not be used.
    Label *numero, *linha = nullptr, *local, *vencimento, *beneficiario, *agencia, *dataDoc, *numDoc, *especieDoc,
        *aceite, *dataProc, *nossoNumero, *usoBanco, *cip = nullptr, *carteira, *especie, *valorDoc, *pagador,
        *pagadorEnd, *pagadorDoc, *avalista, *avalistaEnd;
    Memo *endereco, *instrucoes, *orientacoes = nullptr;
    Line* orientacoesRule = nullptr;
    Image* logo;
    Label* nomeBanco = nullptr;  // the bank's name where no logo file is installed
    Barcode* barras = nullptr;
    // Everything the CIP cell put on the band, rule and caption included, so that the whole box
    // can be hidden at once.
    std::vector<Control*> cipParts;
};

// Differences between layouts that FillBoxes applies while filling; the geometry of the boxes does
// not depend on them.
struct Style {
    // The first adds the beneficiary's modality to the wallet, for bank number 1. The second
    // leaves out the guarantor's address line. The third picks the address font by length: 73
    // characters get size 9, 74 get size 8.
    bool carteiraComModalidade = false, avalistaSoNome = false, enderecoPorTamanho = false;
};

// Serves as the TitleSource of its own ExtraBands. The handlers it installs capture its address,
// so it must not be moved or destroyed while the report can still call them.
class Layout final : public TitleSource {
public:
    Layout(TQkBoletoFCClass& printer, TQkBoleto& boleto) : p_(printer), b_(boleto) {}

    // Bands print in the order in which they are added here, so the sequence of calls in each case
    // is the order on paper. Page size and margins come first, and a case may override them before
    // adding controls that depend on the page's size.
    void Build(Report& r) {
        r.PageSizeMm = {210, 297};
        r.LeftMargin = 4;
        r.TopMargin = 5;
        r.RightMargin = 3;
        r.BottomMargin = 5;
        using L = TQkBolLayOut;
        switch (p_.LayOut) {
        case L::lCarne:
            extras_.Carne(r);
            break;
        case L::lReciboTopo:
            style_ = {.carteiraComModalidade = true, .avalistaSoNome = true, .enderecoPorTamanho = true};
            // The page keeps 297 - 5 - 5 = 287 mm between its margins. The band added here takes
            // 52, and the form after it gets the other 235, so that the next title starts on a new
            // page.
            extras_.ReciboTopo(r);
            // the form fills the rest of the page: one title a page
            AddStandard(r, "", "RLBand5Ficha", 287 - 52);
            break;
        case L::lFaturaDetal:
            style_.enderecoPorTamanho = true;
            SideLabel(r, "txtSwHouseDet", 0);
            SideLabel(r, "txtSwHouseCentDet", r.PageWidthPx() / 2);
            extras_.FaturaDetalHeader(r);
            AddStandard(r, "RLBand6", "RLBand8");
            extras_.Verso(r);
            break;
        case L::lTermica80mm:
            // Must precede SideLabel, which reads the page height at once. With 2 mm on either
            // side, 80 mm of paper leave the 76 that the slip's band is drawn for.
            r.PageSizeMm = {80, 297};
            r.LeftMargin = r.RightMargin = 2;
            SideLabel(r, "txtSwHouse80mm", 0);
            extras_.Termica(r);
            break;
        default:
            SideLabel(r, "txtSwHouse", 0);
            // All three optional bands are built and at most one is shown; a plain layout shows
            // none. A delivery receipt of 64 mm with the 109 and 114 of the standard bands makes
            // exactly the 287 mm available.
            extras_.Entrega2(r).Visible = p_.LayOut == L::lPadraoEntrega2;
            extras_.Pix(r).Visible = p_.LayOut == L::lPadraoPIX;
            extras_.Entrega(r).Visible = p_.LayOut == L::lPadraoEntrega;
            AddStandard(r, "RLBand1", "RLBand2");
        }
        // The report counts records from 1, the list from 0. With three titles, n = 4 sets record_
        // to 3 and returns false, which ends the run. When a single title is chosen just one
        // record exists, whatever the size of the list.
        r.DataRecord = [this](int n) {
            record_ = n - 1;
            const int count = int(b_.ListadeBoletos().size());
            return p_.SingleTitleIndex() < 0 ? n <= count : n == 1;
        };
    }

    // A chosen single title wins over the running record, so record_ is ignored in that mode.
    int CurrentIndex() const { return p_.SingleTitleIndex() >= 0 ? p_.SingleTitleIndex() : record_; }
    // An index outside the list throws from at() instead of reading past the end, as it would when
    // a single title is asked of an empty list.
    const TQkTitulo& Current() const override { return *b_.ListadeBoletos().at(std::size_t(CurrentIndex())); }
    TQkBoletoFCClass& Printer() override { return p_; }
    TQkBoleto& Boleto() override { return b_; }
    bool ShowsCip() const override {
        return b_.Banco().TipoCobranca() == TQkTipoCobranca::cobBradesco ||
               b_.Banco().TipoCobranca() == TQkTipoCobranca::cobBradescoSICOOB;
    }

private:
    // Belongs to the page and not to a band, so it is independent of the titles. Being turned by
    // 90 degrees, the text runs along the height, which is read here once.
    void SideLabel(Report& r, const char* name, double left) {
        Label& sw = r.AddPageControl<Label>(name);
        sw.SetBounds(left, 0, X(4), r.PageHeightPx() - X(10));
        sw.Angle = 90;
        sw.font = F(6);
        sw.Caption = p_.SoftwareHouse;
    }

    // The payer's receipt (unless receipt is empty) and the collection form.
    void AddStandard(Report& r, const std::string& receipt, const std::string& ficha, double fichaMm = 114) {
        // Without a receipt, receipt_ keeps its null pointers; that is sound because the handler
        // that would use them is installed in this same branch.
        if (!receipt.empty()) {
            Band& b1 = r.AddBand(BandType::Detail, receipt, X(109));
            BuildBand(b1, receipt_, false);
            b1.BeforePrint = [this](Band&, bool&) { FillReceipt(); };
        }
        Band& b2 = r.AddBand(BandType::Detail, ficha, X(fichaMm));
        BuildBand(b2, ficha_, true);
        b2.BeforePrint = [this](Band&, bool&) { FillFicha(); };
        // Decided once while building, since it depends on the bank and not on the title.
        for (Control* c : ficha_.cipParts) c->Visible = ShowsCip();
    }

    Label& Caption(Band& b, double l, double t, double w, const std::string& text) {
        return Lbl(b, {}, X(l) + 2, X(t) + 1, X(w) - 4, 9, text, F(6));
    }
    // A captioned box of one row: its left rule, caption and value.
    Label& Cell(Band& b, double l, double r, double t, double h, const std::string& caption,
                Align a = Align::Left, bool bold = false) {
        // The leftmost box has no rule of its own, so the form stays open at its left edge.
        if (l > kLeft) VL(b, {}, X(l), X(t), X(h));
        Caption(b, l, t, r - l, caption);
        // Returns just the value label. Rule and caption stay with the band, and a caller that
        // needs them too must look through the band's controls.
        return Lbl(b, {}, X(l) + 2, X(t + h) - 14, X(r - l) - 4, 13, "", F(9, bold), a);
    }

    // Row 1: logo, bank number, receipt caption or digitable line.
    void BuildTopRow(Band& b, Boxes& x, bool ficha) {
        x.logo = &b.Add<Image>("imgBanco");
        x.logo->SetBounds(X(kLeft), 0, X(47), X(10));
        // Lies over the logo box. The two may share the place because the fillers clear the name
        // whenever there is a logo.
        x.nomeBanco = &Lbl(b, "txtNomeBanco", X(kLeft), X(2), X(46), X(8), "", F(12, true));
        x.nomeBanco->MinFontSize = 7; // a long name shrinks within its box, clear of the bank's number
        VL(b, {}, X(kLeft + 47), X(2), X(8));
        x.numero = &Lbl(b, "txtNumeroBanco", X(kLeft + 47), X(1.5), X(23), X(8.5), "", F(22, true), Align::Center);
        VL(b, {}, X(kLeft + 70), X(2), X(8));
        // The 54 characters of the line must fit beside the bank number.
        if (ficha)
            x.linha = &Lbl(b, "txtLinhaDigitavel", X(kLeft + 71), X(3.5), X(kEnd - kLeft - 71), X(6.5), "", F(12),
                           Align::Right);
        else
            Lbl(b, {}, X(kLeft + 70), X(5), X(kEnd - kLeft - 70), X(5), "Recibo do Pagador", F(9, true), Align::Right);
    }

    // Below the payer's receipt: the cheque note, the orientations and the cut line.
    void BuildReceiptFoot(Band& b, Boxes& x, double y) {
        Memo& cheque = b.Add<Memo>();
        cheque.SetBounds(X(kLeft), X(y) + 2, X(60), X(10));
        cheque.font = F(6);
        // Without wrapping, the text keeps its own line breaks and the run of spaces that
        // positions "do banco." after the blank for the cheque number.
        cheque.WordWrap = false;
        cheque.Text = "Recebimento através do cheque número\n                                           do banco.\n"
                      "Esta quitação só terá validade após o \npagamento do cheque pelo banco sacado.";
        x.orientacoesRule = &VL(b, {}, X(kLeft + 62), X(y) + 2, X(9));
        x.orientacoes = &b.Add<Memo>("memoOrientacoes");
        x.orientacoes->SetBounds(X(kLeft + 63), X(y) + 2, X(kRight - kLeft - 63), X(10));
        x.orientacoes->font = F(6);
        x.orientacoes->align = Align::Center;
        Lbl(b, {}, X(kRight), X(y) + 1, X(kEnd - kRight), 9, "Autenticação Mecânica", F(6), Align::Right);
        // At 108 of the receipt's 109 mm, so the collection form begins just below the cut.
        Line& cut = HL(b, {}, X(kLeft), X(108), X(kEnd - kLeft));
        cut.Dotted = true;
        // Placed 10 pixels to the left of the columns, so the scissors do not cover the dotted
        // line.
        Lbl(b, {}, X(kLeft) - 10, X(108) - 6, 10, 12, "✂", F(8));
    }

    void BuildBand(Band& b, Boxes& x, bool ficha) {
        BuildTopRow(b, x, ficha);
        // The top of the current row in millimetres. Each block draws its rule at y, places its
        // boxes and then advances y by the row's height; the blocks together bring it from 10 to
        // 86, leaving the collection form room for its bars at 88 to 101.
        double y = 10;
        auto rule = [&](double at) { HL(b, {}, X(kLeft), X(at), X(kEnd - kLeft)); };
        auto right = [&](double t, double h, const std::string& caption, bool bold = false) -> Label& {
            return Cell(b, kRight, kEnd, t, h, caption, Align::Right, bold);
        };
        rule(y);
        Caption(b, kLeft, y, kRight - kLeft, "Local de Pagamento");
        x.local = &Lbl(b, {}, X(kLeft) + 2, X(y) + 9, X(kRight - kLeft) - 4, X(7.5) - 9, "", F(9));
        x.vencimento = &right(y, 7.5, "Vencimento", true);
        y += 7.5;
        rule(y);
        Caption(b, kLeft, y, kRight - kLeft, "Beneficiário");
        x.beneficiario = &Lbl(b, {}, X(kLeft) + 2, X(y) + 9, X(kRight - kLeft) - 4, 13, "", F(9));
        x.endereco = &b.Add<Memo>();
        // The name above it takes pixels 9 to 22 of the row; the address gets the rest of the 11
        // mm and stops one pixel short of the next rule.
        x.endereco->SetBounds(X(kLeft) + 2, X(y) + 22, X(kRight - kLeft) - 4, X(11) - 23);
        x.endereco->font = F(7);
        x.agencia = &right(y, 11, "Agência / Código Beneficiário");
        y += 11;
        rule(y);
        x.dataDoc = &Cell(b, kLeft, kLeft + 28, y, 7.5, "Data do Documento");
        x.numDoc = &Cell(b, kLeft + 28, kLeft + 68, y, 7.5, ficha ? "Número do Documento" : "Numero do Documento");
        x.especieDoc = &Cell(b, kLeft + 68, kLeft + 88, y, 7.5, ficha ? "Espécie Doc." : "Especie Doc.");
        x.aceite = &Cell(b, kLeft + 88, kLeft + 103, y, 7.5, "Aceite");
        x.dataProc = &Cell(b, kLeft + 103, kRight, y, 7.5, "Data do Processamento");
        x.nossoNumero = &right(y, 7.5, "Nosso Número");
        y += 7.5;
        rule(y);
        if (ficha) {
            x.usoBanco = &Cell(b, kLeft, kLeft + 22, y, 7.5, "Uso do Banco");
            // Cell returns only the value label, so the count taken before the call marks where
            // the controls it adds begin. Nothing else may be added between the two, or it would
            // be hidden along with the CIP box.
            const std::size_t before = b.Controls().size();
            x.cip = &Cell(b, kLeft + 22, kLeft + 34, y, 7.5, "CIP");
            for (std::size_t i = before; i < b.Controls().size(); ++i) x.cipParts.push_back(b.Controls()[i].get());
            x.carteira = &Cell(b, kLeft + 34, kLeft + 50, y, 7.5, "Carteira");
            x.especie = &Cell(b, kLeft + 50, kLeft + 70, y, 7.5, "Espécie Moeda");
        } else {
            x.usoBanco = &Cell(b, kLeft, kLeft + 28, y, 7.5, "Uso do Banco");
            x.carteira = &Cell(b, kLeft + 28, kLeft + 50, y, 7.5, "Carteira");
            x.especie = &Cell(b, kLeft + 50, kLeft + 70, y, 7.5, "Especie");
        }
        Cell(b, kLeft + 70, kLeft + 110, y, 7.5, "Quantidade");
        Cell(b, kLeft + 110, kRight, y, 7.5, "Valor");
        x.valorDoc = &right(y, 7.5, "( = ) Valor do Documento", true);
        y += 7.5;
        rule(y);
        Caption(b, kLeft, y, kRight - kLeft, "Instruções (Texto de responsabilidade do beneficiário.)");
        x.instrucoes = &b.Add<Memo>("memoInstrucoes");
        // The 32.5 mm are the five boxes of 6.5 mm in the right column, which share this stretch.
        // Adding or removing a box there means changing this height as well.
        x.instrucoes->SetBounds(X(kLeft) + 2, X(y) + 10, X(kRight - kLeft) - 4, X(32.5) - 11);
        x.instrucoes->font = F(8, false, "Courier New");
        for (const char* c : {"( - ) Desconto / Abatimento", "( - ) Outras Deducoes", "( + ) Mora / Multa / Juros",
                              "( + ) Outros Acrescimos", "( = ) Valor Cobrado"}) {
            // The value labels are not kept, so these boxes print empty. Advancing y here also
            // carries it past the instructions, to 77 in all.
            right(y, 6.5, c);
            y += 6.5;
            // Spans the right column alone, so that the rules between the amounts do not cut
            // through the instructions.
            HL(b, {}, X(kRight), X(y), X(kEnd - kRight));
        }
        rule(y);
        Caption(b, kLeft, y, kRight - kLeft, ficha ? "Pagador" : "Pagador:");
        x.pagador = &Lbl(b, {}, X(kLeft) + 2, X(y) + 9, X(kRight - kLeft) - 4, 13, "", F(9));
        x.pagadorEnd = &Lbl(b, {}, X(kLeft) + 2, X(y) + 23, X(kRight - kLeft) - 4, 13, "", F(8));
        x.pagadorDoc = &right(y, 11, "CPF / CNPJ");
        y += 11;
        rule(y);
        Caption(b, kLeft, y, 20, "Beneficiário");
        Lbl(b, {}, X(kLeft) + 2, X(y) + 9, X(20), 9, "Final:", F(6));
        x.avalista = &Lbl(b, {}, X(kLeft + 20), X(y) + 1, X(kRight - kLeft - 20) - 2, 13, "", F(8));
        x.avalistaEnd = &Lbl(b, {}, X(kLeft + 20), X(y) + 15, X(kRight - kLeft - 20) - 2, 13, "", F(8));
        right(y, 9, "Código de Baixa");
        y += 9;
        rule(y);
        if (ficha) {
            Lbl(b, {}, X(kRight - 40), X(y) + 1, X(kEnd - kRight + 40), 9,
                "Autenticação Mecânica - Ficha de Compensação", F(6), Align::Right);
            x.barras = &b.Add<Barcode>("imgCodigoBarra");
            x.barras->Kind = Symbology::Interleaved2of5;
            x.barras->SetBounds(X(kLeft) + 5, X(y + 2), 432, X(13));
            return;
        }
        BuildReceiptFoot(b, x, y);
    }

    // The current title's texts and bank logo, computed once per record.
    const BoletoTexts& Texts() override {
        // Several bands ask for the same title, and this keeps the work to one pass each. The key
        // is the title's index, so a title changed after its first band was filled is not read
        // again.
        if (preparedRecord_ != CurrentIndex()) {
            texts_ = TextsOf(p_, b_, Current());
            QImage logo;
            p_.LoadBankLogo(logo, b_.Banco().Numero());
            logo_ = logo.isNull() ? nullptr : std::make_shared<const QImage>(logo);
            // Set last: if building the texts throws, the record does not count as prepared.
            preparedRecord_ = CurrentIndex();
        }
        return texts_;
    }
    std::shared_ptr<const QImage> BankLogo() override {
        // Called for its effect, so that logo_ belongs to the current record even when the logo is
        // asked for before any text.
        Texts();
        return logo_;
    }

    // Prefers the display name in the bank's row and falls back to its ordinary name when that is
    // null.
    std::string NomeDoBanco() const {
        const char* nome = b_.Banco().Row().nomeNaTela;
        return nome ? nome : b_.Banco().Nome();
    }

    void FillBoxes(Boxes& x) {
        const TQkTitulo& t = Current();
        // Must come before logo_ is read below, since this call is what loads it.
        const BoletoTexts& v = Texts();
        x.logo->Picture = logo_;
        x.nomeBanco->Caption = logo_ ? std::string() : NomeDoBanco();
        // Covers the boxes that both bands have; those of one band are left to FillReceipt and
        // FillFicha. The style adjustments below overwrite some of these captions, so they have to
        // follow the loop.
        for (auto [to, from] :
             {std::pair{x.numero, &v.numero}, {x.local, &v.local}, {x.vencimento, &v.vencimento},
              {x.beneficiario, &v.beneficiario}, {x.agencia, &v.agencia}, {x.dataDoc, &v.dataDoc},
              {x.numDoc, &v.numDoc}, {x.especieDoc, &v.especieDoc}, {x.aceite, &v.aceite}, {x.dataProc, &v.dataProc},
              {x.nossoNumero, &v.nossoNumero}, {x.usoBanco, &v.usoBanco}, {x.carteira, &v.carteira},
              {x.especie, &v.especie}, {x.valorDoc, &v.valor}, {x.pagador, &v.pagador},
              {x.pagadorEnd, &v.pagadorEnd}, {x.pagadorDoc, &v.pagadorDoc}, {x.avalista, &v.avalista},
              {x.avalistaEnd, &v.avalistaEnd}})
            to->Caption = *from;
        // The modality goes through a number and so loses its leading zeros: wallet "17" with
        // modality "019" gives "17/19". A blank modality leaves the plain wallet text.
        if (style_.carteiraComModalidade && b_.Banco().Numero() == 1 && !Trim(b_.Cedente().Modalidade).empty())
            x.carteira->Caption = t.Carteira() + "/" + std::to_string(ParseInt(b_.Cedente().Modalidade));
        if (style_.avalistaSoNome) {
            x.avalista->Caption = v.avalistaNome;
            x.avalistaEnd->Caption.clear();
        }
        x.endereco->Text = v.endereco;
        // a long address takes the smaller font
        if (style_.enderecoPorTamanho) x.endereco->font = F(Utf8Length(v.endereco) < 74 ? 9 : 8);
        x.instrucoes->Text = v.instrucoes;
    }

    void FillReceipt() {
        FillBoxes(receipt_);
        // Reads texts_ directly, which is right only because FillBoxes has just brought it to the
        // current title.
        receipt_.orientacoes->Text = texts_.orientacoes;
        // Without orientations the upright rule would stand beside an empty space.
        receipt_.orientacoesRule->Visible = !texts_.orientacoes.empty();
    }

    void FillFicha() {
        FillBoxes(ficha_);
        if (ficha_.cip) ficha_.cip->Caption = b_.Banco().CIP;
        ficha_.linha->Caption = texts_.linha;
        // the second logo box loads the logo again over a copy of the first
        QImage logo;
        // Starting from a copy means the first logo remains if the second load leaves the image as
        // it is. The copy also keeps the shared picture in logo_, which the receipt uses, from
        // being altered.
        if (logo_) logo = *logo_;
        p_.LoadBankLogo(logo, b_.Banco().Numero());
        ficha_.logo->Picture = logo.isNull() ? nullptr : std::make_shared<const QImage>(logo);
        // Decided again by the second load, replacing what FillBoxes set from logo_, so that name
        // and logo never overlap.
        ficha_.nomeBanco->Caption = logo.isNull() ? NomeDoBanco() : std::string();
        ficha_.barras->Caption = texts_.codigo;
    }

    TQkBoletoFCClass& p_;
    TQkBoleto& b_;
    int record_ = 0;
    // The braces set the pointers that have no default of their own to null.
    Boxes receipt_{}, ficha_{};
    BoletoTexts texts_;
    // No valid index is -1, so the first request always prepares the texts.
    int preparedRecord_ = -1;
    std::shared_ptr<const QImage> logo_;
    Style style_;
    ExtraBands extras_{*this};
};

// Writes one numbered file per page, counting from 1: the base name "carne" gives "carne001.bmp",
// "carne002.bmp" and so on. If a page fails, the files of the pages before it remain.
void WriteBitmaps(const PreparedReport& pages, const std::string& baseName) {
    int i = 0;
    for (const Page& page : pages.pages) {
        QImage img(int(std::lround(page.sizePx.width())), int(std::lround(page.sizePx.height())), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the page is painted onto this ground.
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&img);
            PaintPage(painter, page, kDpi);
        }
        const std::string file = baseName + PadLeft(std::to_string(++i), 3, '0') + ".bmp";
        QByteArray bytes;
        // Encoding goes to memory first, so a failure throws before the target file is opened.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!img.save(&buffer, "BMP")) throw std::runtime_error("Não foi possível gravar o arquivo " + file);
        ReplacingFile out(file);
        out.Write(std::string_view(bytes.constData(), size_t(bytes.size())));
        out.Commit();
    }
}

}  // namespace

void TQkBoletoFCFortes::Imprimir() {
    TQkBoletoFCClass::Imprimir();
    RunReport(nullptr);
}

void TQkBoletoFCFortes::Imprimir(std::ostream* stream) {
    TQkBoletoFCClass::Imprimir(stream);
    // The other outputs write to files, a printer or the screen and would ignore the stream, so
    // they are refused before anything is built.
    if (Filtro != TQkBoletoFCFiltro::fiPDF) throw std::runtime_error("Impressão por Stream apenas para o Filtro PDF.");
    RunReport(stream);
}

// A null stream means the output goes wherever Filtro and the file name say.
void TQkBoletoFCFortes::RunReport(std::ostream* stream) {
    if (LayOut == TQkBolLayOut::lPrestaServicos)
        throw std::runtime_error("Layout de prestação de serviços não disponível para impressão de boletos.");
    TQkBoleto& b = *QkBoleto();
    Report report;
    // Declared in this scope because Prepare calls back into it for every record and band.
    Layout layout(*this, b);
    layout.Build(report);
    // Zero copies or fewer leave the report's own number in place.
    if (NumCopias() > 0 && report.Copies != NumCopias()) report.Copies = NumCopias();
    report.PrintDialog = MostrarSetup;
    report.ShowProgress = MostrarProgresso;
    report.Title = ReportTitle();
    report.JobTitle = JobTitle();
    if (!PrinterName.empty()) report.PrinterName = PrinterName;
    // Lays out all pages with the settings made so far; the outputs below work on the finished
    // pages.
    PreparedReport pages = report.Prepare();
    const StatusFn status = ProgressTo(MostrarProgresso);
    switch (Filtro) {
    case TQkBoletoFCFiltro::fiNenhum:
        if (MostrarPreview) {
            pages.Title = TituloPreview;
            Preview(pages);
        } else {
            Print(pages, PrintOptionsOf(report), status);
        }
        break;
    case TQkBoletoFCFiltro::fiHTML: {
        ReplacingFile out(NomeArquivo());
        out.Write(ToHTML(pages));
        out.Commit();
        break;
    }
    case TQkBoletoFCFiltro::fiJPG: {
        // Drops the extension because WriteBitmaps appends a number and ".bmp": "carne.jpg"
        // becomes "carne", then "carne001.bmp". The shortened name stays set on this object after
        // the run.
        SetNomeArquivo(std::filesystem::path(NomeArquivo()).replace_extension().string());
        WriteBitmaps(pages, NomeArquivo());
        break;
    }
    // Takes PDF and any filter without a case of its own. The stream wins over the file name when
    // both are present.
    default:
        pages.DocumentTitle = report.Title;
        if (stream) WritePDF(pages, *stream, status);
        else SavePDF(pages, NomeArquivo(), status);
    }
}

}  // namespace qk::boleto
