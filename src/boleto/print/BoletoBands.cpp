/*
 * Builds the bands that stand beside or instead of the standard receipt and collection form, and
 * fills them title by title. A builder runs once: it adds its band to the report, places fixed
 * texts, ruled cells and empty controls, and hangs a BeforePrint handler on the band. When the
 * band comes up for a title, the handler copies that title's texts, logo and barcode into the
 * controls through the TitleSource. The handlers keep this object's pointer and references to the
 * controls, so both must live until the report has been prepared.
 */
#include "boleto/print/BoletoBands.h"

#include <QImage>

#include "boleto/Boleto.h"
#include "dfe/print/LayoutKit.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk::boleto {

using namespace qk::report;
using qk::layout::F;
using qk::layout::HL;
using qk::layout::Lbl;
using qk::layout::VL;
using T = BoletoTexts;

namespace {

// Turns millimetres into the report's pixels. The drawing calls below take pixels, so a bare
// number added to a result, as in X(x) + 2, is a pixel offset and does not grow with the cell.
double X(double mm) { return MmToPx(mm); }

// Laid out three to a row, so the nine fill a 3 by 3 grid. A tenth would open a fourth row, which
// in DeliveryTexts starts at top + 16 and runs into the signature line at top + 17.
constexpr const char* kMotivos[] = {"[   ] Mudou-se",     "[   ] Recusado",          "[   ] Desconhecido",
                                    "[   ] Ausente",      "[   ] Não procurado",     "[   ] Falecido",
                                    "[   ] Não existe nº. indicado", "[   ] Endereço insuficiente",
                                    "[   ] Outros (anotar no verso)"};


}  // namespace

// Takes millimetres and returns the placed label, so that a builder can still change its alignment
// or keep the reference for its BeforePrint handler; an empty text makes a label to be filled
// later.
Label& ExtraBands::Text(Band& b, double left, double top, double width, double height, const std::string& text,
                        double size, bool bold) {
    return Lbl(b, {}, X(left), X(top), X(width), X(height), text, F(size, bold));
}

// For values of several lines, which the handlers join with "\n". The font set here is a default
// that a caller may replace afterwards, as the booklet does for its instructions.
Memo& ExtraBands::MemoAt(Band& b, double left, double top, double width, double height, double size) {
    Memo& m = b.Add<Memo>();
    m.SetBounds(X(left), X(top), X(width), X(height));
    m.font = F(size);
    return m;
}

// Places an empty picture box. The image is assigned in BeforePrint, because the title, and with
// it the logo, is not known while the bands are being built.
Image& ExtraBands::Logo(Band& b, double left, double top, double width, double height) {
    Image& i = b.Add<Image>();
    i.SetBounds(X(left), X(top), X(width), X(height));
    return i;
}

// Mixed units: left and width are already pixels, while top is in millimetres. A caller with a
// position in millimetres must convert left itself, as in Bars(b, X(50), y + 1, 432); a plain 50
// would land far too far to the left.
Barcode& ExtraBands::Bars(Band& b, double left, double top, double width) {
    Barcode& bars = b.Add<Barcode>();
    bars.Kind = Symbology::Interleaved2of5;
    bars.SetBounds(left, X(top), width, X(13));
    return bars;
}

// The vertical position comes first, before left and width, unlike the order of the other helpers;
// all three are millimetres.
void ExtraBands::CutLine(Band& b, double at, double left, double width) {
    Line& cut = HL(b, {}, X(left), X(at), X(width));
    cut.Dotted = true;
}

// Lays the rows from top to bottom, drawing a rule above each and one below the last, and returns
// that last position so that the caller can go on from it. Four rows of the default 7.5 mm
// starting at 10 return 40. Labels with a field are appended to bound, so several calls can share
// one list.
double ExtraBands::Rows(Band& b, std::vector<Bound>& bound, double left, double top, double width,
                        std::initializer_list<std::initializer_list<Cell>> rows, double h) {
    double y = top;
    for (const auto& row : rows) {
        HL(b, {}, X(left), X(y), X(width));
        // A cell of width 0 gets the row's width less the sum of the fixed ones: in a 190 mm row
        // with cells of 50, 40 and 20, it gets 80. One such cell per row is the limit, since two
        // would each take the whole remainder and run past the right edge.
        double fixed = 0;
        for (const Cell& c : row) fixed += c.width;
        double x = left;
        for (const Cell& c : row) {
            const double w = c.width > 0 ? c.width : width - fixed;
            // The first cell gets no rule on its left, so the block stays open at its outer edges.
            if (x > left) VL(b, {}, X(x), X(y), X(h));
            // The caption hangs from the row's top and the value stands on its bottom, 14 pixels
            // up. A change of h therefore alters just the gap between them, but a row too low
            // would make them overlap.
            Lbl(b, {}, X(x) + 2, X(y) + 1, X(w) - 4, 9, c.caption, F(6));
            Label& v = Lbl(b, {}, X(x) + 2, X(y + h) - 14, X(w) - 4, 13, c.fixed ? c.fixed : "", F(8, c.bold), c.align);
            // A cell without a field keeps the caption it was built with, either its fixed text
            // such as "R$" or an empty box, and no later fill touches it.
            if (c.field) bound.push_back({&v, c.field});
            x += w;
        }
        y += h;
    }
    HL(b, {}, X(left), X(y), X(width));
    return y;
}

// Reads each text through its member pointer from the current title, so it belongs in a
// BeforePrint handler and not in a builder. It overwrites every bound label, and an empty text
// clears what the previous title left there.
void ExtraBands::Fill(const std::vector<Bound>& bound) {
    const BoletoTexts& t = src_.Texts();
    for (const Bound& b : bound) b.label->Caption = t.*(b.field);
}

// Needs 21 mm below top, the signature line being the lowest at top + 17 with a height of 4. The
// reasons start 62 mm to the right of left and span three columns of 42, so with left at 7 they
// end at 195.
void ExtraBands::DeliveryTexts(Band& b, double left, double top) {
    Text(b, left, top, 60, 4, "Recebemos o Titulo ", 7);
    Text(b, left, top + 3.5, 60, 4, "com as características acima", 7);
    Text(b, left + 62, top, 120, 4, "Motivo de nao entrega. (Para uso da empresa entregadora)", 7, true);
    int i = 0;
    for (const char* m : kMotivos) {
        // The remainder gives the column and the quotient the row: index 4 goes to column 1, row
        // 1, which is left + 104 and top + 8.
        Text(b, left + 62 + (i % 3) * 42, top + 4 + (i / 3) * 4, 42, 4, m, 7);
        ++i;
    }
    Text(b, left, top + 12, 40, 4, "Data: ____/____/______", 7);
    Text(b, left + 62, top + 17, 60, 4, "Assinatura: ______________________________", 7);
}

Band& ExtraBands::Entrega(Report& r) {
    // as tall as leaves the standard bands room on the same page
    Band& b = r.AddBand(BandType::Detail, "RLBand4", X(64));
    // Shared, because the handler runs long after this function has returned; a plain local list
    // would be gone by then.
    auto bound = std::make_shared<std::vector<Bound>>();
    Image& logo = Logo(b, 7, 0);
    Label& numero = Lbl(b, {}, X(48), X(1.5), X(23), X(7), "", F(18, true), Align::Center);
    Text(b, 72, 3, 125, 6, "Comprovante de Entrega", 11, true).align = Align::Right;
    // The four rows end at 40, the delivery texts start at 42 and end at 63, and the cut line
    // follows at 63.5 in a band of 64. One more row would push the texts through the cut line and
    // out of the band.
    const double y = Rows(b, *bound, 7, 10, 190,
                          {{{"Local de Pagamento", 0, &T::local}, {"Vencimento", 45, &T::vencimentoSempre, true, Align::Right}},
                           {{"Beneficiário", 0, &T::beneficiario}, {"Agência / Código Beneficiário", 45, &T::agencia, false, Align::Right}},
                           {{"Número do Documento", 50, &T::numDoc}, {"Data do Processamento", 40, &T::dataProc},
                            {"Espécie", 20, nullptr, false, Align::Left, "R$"},
                            {"Nosso Número", 0, &T::nossoNumero, false, Align::Right}},
                           {{"Pagador", 0, &T::pagador}, {"( = ) Valor do Documento", 45, &T::valorSempre, true, Align::Right}}});
    DeliveryTexts(b, 7, y + 2);
    CutLine(b, 63.5, 7, 190);
    // The controls belong to the band, so the references stay good after the builder returns. The
    // local list is captured by value as a shared pointer for the opposite reason.
    b.BeforePrint = [this, bound, &logo, &numero](Band&, bool&) {
        Fill(*bound);
        logo.Picture = src_.BankLogo();
        numero.Caption = src_.Texts().numero;
    };
    return b;
}

// Differs from Entrega in splitting the width: names with full addresses on the left in two memos,
// ruled cells on the right. It also prints the digitable line where Entrega has its heading.
Band& ExtraBands::Entrega2(Report& r) {
    Band& b = r.AddBand(BandType::Detail, "rlbndComprovanteEntrega2", X(64));
    auto bound = std::make_shared<std::vector<Bound>>();
    Image& logo = Logo(b, 7, 0);
    Label& numero = Lbl(b, {}, X(48), X(1.5), X(23), X(7), "", F(18, true), Align::Center);
    Label& linha = Lbl(b, {}, X(72), X(3), X(125), X(6), "", F(11), Align::Right);
    Lbl(b, {}, X(7), X(10.5), X(100), 9, "Beneficiário", F(6));
    Memo& cedente = MemoAt(b, 7, 13, 100, 9);
    Lbl(b, {}, X(7), X(22.5), X(100), 9, "Pagador", F(6));
    Memo& pagador = MemoAt(b, 7, 25, 100, 9);
    // Starts at 110 and is 87 wide, so it ends at 197, the same right edge as the 190 mm wide
    // bands that start at 7. The memos on the left end at 107 and stay clear of it.
    const double y = Rows(b, *bound, 110, 10, 87,
                          {{{"Vencimento", 40, &T::vencimento, true}, {"Agência / Código Beneficiário", 0, &T::agencia}},
                           {{"Número do Documento", 40, &T::numDoc}, {"Data do Documento", 0, &T::dataDoc}},
                           {{"Data do Processamento", 40, &T::dataProc}, {"Nosso Número", 0, &T::nossoNumero}},
                           {{"Espécie", 20, nullptr, false, Align::Left, "R$"},
                            {"( = ) Valor do Documento", 0, &T::valorSempre, true, Align::Right}}});
    DeliveryTexts(b, 7, y + 2);
    CutLine(b, 63.5, 7, 190);
    b.BeforePrint = [this, bound, &logo, &numero, &linha, &cedente, &pagador](Band&, bool&) {
        Fill(*bound);
        const BoletoTexts& t = src_.Texts();
        const TQkCedente& c = src_.Boleto().Cedente();
        const TQkSacado& s = src_.Current().Sacado;
        logo.Picture = src_.BankLogo();
        numero.Caption = t.numero;
        linha.Caption = t.linha;
        cedente.Text = t.beneficiario + "\n" + c.Logradouro + " " + c.NumeroRes + " - " + c.Complemento + " " +
                       c.Bairro + ", " + c.Cidade + " / " + c.UF + " - " + c.CEP;
        // a CPF typed with its dots and dash is still a CPF: the digits decide
        pagador.Text = s.NomeSacado + " - " + (ReadsAsCnpj(s.CNPJCPF) ? "CNPJ: " : "CPF: ") + t.pagadorDoc + "\n" +
                       t.pagadorEnd;
    };
    return b;
}

// Keeps its labels by reference instead of using Rows and a bound list, since most of its values
// come straight from the beneficiary and the title.
Band& ExtraBands::Pix(Report& r) {
    Band& b = r.AddBand(BandType::Detail, "RLBandPix", X(40));
    Label& nome = Text(b, 7, 2, 140, 5, "", 10, true);
    Label& doc = Text(b, 7, 7.5, 140, 4.5, "", 8);
    Label& endereco = Text(b, 7, 12, 140, 4.5, "", 8);
    Text(b, 7, 19, 60, 4, "Valor do Documento", 7);
    Label& valor = Text(b, 7, 23, 80, 6, "", 12, true);
    QRCode& qr = b.Add<QRCode>("imgQRCodePix");
    // The position is in millimetres but the side is 105 pixels, set directly so that the code
    // stays square.
    qr.SetBounds(X(165), X(2), 105, 105);
    Label& pague = Text(b, 120, 32, 77, 4, "Pague esta cobrança com PIX", 8, true);
    pague.align = Align::Right;
    CutLine(b, 39, 7, 190);
    b.BeforePrint = [this, &nome, &doc, &endereco, &valor, &qr, &pague](Band&, bool&) {
        const TQkCedente& c = src_.Boleto().Cedente();
        const TQkTitulo& t = src_.Current();
        nome.Caption = UpperCase(c.Nome);
        doc.Caption = c.CNPJCPF();
        endereco.Caption = c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  " + "CEP: " + c.CEP + ",  " +
                           c.Bairro + ", " + c.Cidade + " " + c.UF;
        valor.Caption = src_.Texts().valorReais;
        // A text of blanks alone counts as no PIX text. The test uses the trimmed copy, while the
        // code is drawn from the text exactly as it stands in the title.
        const bool pix = !Trim(t.TextoPix).empty();
        qr.Caption = pix ? t.TextoPix : "";
        // The invitation and the code appear together or not at all. Both values are set for every
        // title, because the same controls serve all of them and would otherwise keep the previous
        // title's state.
        qr.Visible = pague.Visible = pix;
    };
    return b;
}

// Puts two documents side by side in one band: the stub from 2 to 46 mm and the boleto from 50 to
// 197, parted by a dotted vertical line at 48. One bound list serves both, so a single Fill covers
// the two blocks.
void ExtraBands::Carne(Report& r) {
    Band& b = r.AddBand(BandType::Detail, "RLBand3", X(95));
    auto bound = std::make_shared<std::vector<Bound>>();
    // the stub
    Image& logoStub = Logo(b, 2, 0, 40, 8);
    // Six rows of 6.5 mm from 9 end at 48, which leaves the payer memo 49 to 61 within the 95 mm
    // band.
    double y = Rows(b, *bound, 2, 9, 44,
                    {{{"Parcela", 0, &T::parcela}},
                     {{"Vencimento", 0, &T::vencimento, true}},
                     {{"Agência / Código Beneficiário", 0, &T::agencia}},
                     {{"( = ) Valor do Documento", 0, &T::valorSempre, true}},
                     {{"Nosso Número", 0, &T::nossoNumero}},
                     {{"CPF/CNPJ", 0, &T::pagadorDoc}}},
                    6.5);
    Memo& pagadorStub = MemoAt(b, 2, y + 1, 44, 12);
    VL(b, {}, X(48), 0, X(92)).Dotted = true;
    // the boleto
    Image& logo = Logo(b, 50, 0, 40, 8);
    Label& numero = Lbl(b, {}, X(91), X(1), X(20), X(7), "", F(14, true), Align::Center);
    Label& linha = Lbl(b, {}, X(112), X(2.5), X(85), X(5), "", F(9), Align::Right);
    // Four rows of 7 mm from 9 end at 37. In the third and fourth rows the fixed cells add up to
    // 118 of 147, so the cell of width 0 gets 29. The "Beneficiário" cell has no field because a
    // memo is laid over it.
    y = Rows(b, *bound, 50, 9, 147,
             {{{"Local de Pagamento", 0, &T::local}, {"Vencimento", 38, &T::vencimento, true, Align::Right}},
              {{"Beneficiário", 0, nullptr}, {"Agência / Código Beneficiário", 38, &T::agencia, false, Align::Right}},
              {{"Data do Documento", 22, &T::dataDoc}, {"Número do Documento", 30, &T::numDoc},
               {"Espécie Doc.", 16, &T::especieDoc}, {"Aceite", 12, &T::aceite}, {"Data do Processamento", 0, &T::dataProc},
               {"Nosso Número", 38, &T::nossoNumero, false, Align::Right}},
              {{"Parcela", 22, &T::parcela}, {"Carteira", 20, &T::carteira}, {"Espécie", 16, &T::especie},
               {"Quantidade", 22, nullptr}, {"Valor", 0, nullptr},
               {"( = ) Valor do Documento", 38, &T::valorSempre, true, Align::Right}}},
             7);
    // The second row starts at 9 + 7 = 16, so 18.7 puts the memo just under that cell's caption.
    // If the first rows change height, this position has to be moved by hand, as it is not derived
    // from y.
    Memo& beneficiario = MemoAt(b, 51, 16.5 + 2.2, 106, 4.5, 6);
    Lbl(b, {}, X(50) + 2, X(y) + 1, X(100), 9, "Instruções (Texto de responsabilidade do beneficiário.)", F(6));
    Memo& instrucoes = MemoAt(b, 51, y + 3, 106, 18, 7);
    // Replaces the font MemoAt has set. A fixed-pitch font keeps instruction lines aligned when
    // they are padded with spaces.
    instrucoes.font = F(7, false, "Courier New");
    y += 21;
    HL(b, {}, X(50), X(y), X(147));
    Lbl(b, {}, X(50) + 2, X(y) + 1, X(30), 9, "Pagador", F(6));
    Label& pagador = Text(b, 51, y + 3, 140, 4, "", 8);
    Label& pagadorEnd = Text(b, 51, y + 6.5, 140, 4, "", 7);
    Label& pagadorCidade = Text(b, 51, y + 9.5, 100, 4, "", 7);
    Label& pagadorDoc = Text(b, 150, y + 9.5, 47, 4, "", 7);
    Label& avalista = Text(b, 51, y + 13, 146, 4, "", 6);
    y += 17;
    HL(b, {}, X(50), X(y), X(147));
    // By now y is 75: the bars run from 76 to 89, the caption below starts at 89.5 and the cut
    // line lies at 94. Adding height further up moves the bars towards that fixed cut line.
    Barcode& bars = Bars(b, X(50), y + 1, 432);
    Lbl(b, {}, X(140), X(y + 14.5), X(57), 9, "Autenticação Mecânica - Ficha de Compensação", F(6), Align::Right);
    CutLine(b, 94, 2, 195);
    b.BeforePrint = [this, bound, &logoStub, &pagadorStub, &logo, &numero, &linha, &beneficiario, &instrucoes, &pagador,
                     &pagadorEnd, &pagadorCidade, &pagadorDoc, &avalista, &bars](Band&, bool&) {
        Fill(*bound);
        const BoletoTexts& t = src_.Texts();
        const TQkCedente& c = src_.Boleto().Cedente();
        const TQkSacado& s = src_.Current().Sacado;
        const TQkSacadoAvalista& a = s.SacadoAvalista;
        logoStub.Picture = logo.Picture = src_.BankLogo();
        numero.Caption = t.numero;
        linha.Caption = t.linha;
        pagadorStub.Text = "Pagador: " + s.NomeSacado;
        const std::string address =
            c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + " " + c.Bairro + " " + c.Cidade + " " + c.UF + " " + c.CEP;
        beneficiario.Text = "Beneficiário: " + c.Nome + " - " + address + " " + t.cedenteDoc;
        instrucoes.Text = t.instrucoes;
        pagador.Caption = s.NomeSacado;
        pagadorEnd.Caption = t.pagadorLinhas;
        pagadorCidade.Caption = t.pagadorCidadeLinha;
        pagadorDoc.Caption = "CPF/CNPJ: " + t.pagadorDoc;
        // Without a guarantor's name the label is emptied; otherwise the spaces between the empty
        // address parts would still be joined into a text.
        avalista.Caption = t.avalistaNome.empty()
                               ? ""
                               : t.avalista + " " + a.Logradouro + " " + a.Numero + " " + a.Complemento + " " + a.Bairro +
                                     " " + a.Cidade + " " + a.UF + " " + a.CEP;
        bars.Caption = t.codigo;
    };
}

// Takes 52 mm of the page. The collection form that follows is given the page's remaining height,
// so a change of this height must be made in its caller too.
void ExtraBands::ReciboTopo(Report& r) {
    Band& b = r.AddBand(BandType::Detail, "RLBand5", X(52));
    auto bound = std::make_shared<std::vector<Bound>>();
    Image& logo = Logo(b, 7, 0);
    Label& numero = Lbl(b, {}, X(48), X(1.5), X(23), X(7), "", F(18, true), Align::Center);
    Label& linha = Lbl(b, {}, X(72), X(3), X(125), X(6), "", F(11), Align::Right);
    // The last row has no fields: its two captioned boxes stay empty on paper. The rows end at 40,
    // which leaves 10 mm before the cut line.
    Rows(b, *bound, 7, 10, 190,
         {{{"Beneficiário", 0, &T::beneficiario}, {"Agência / Código Beneficiário", 45, &T::agencia, false, Align::Right}},
          {{"Pagador", 0, &T::pagador}, {"Vencimento", 45, &T::vencimento, true, Align::Right}},
          {{"Número do Documento", 50, &T::numDoc}, {"Nosso Número", 0, &T::nossoNumero},
           {"( = ) Valor do Documento", 45, &T::valor, true, Align::Right}},
          {{"Recibo do Pagador", 0, nullptr}, {"Autenticação Mecânica", 45, nullptr}}});
    CutLine(b, 50, 7, 190);
    b.BeforePrint = [this, bound, &logo, &numero, &linha](Band&, bool&) {
        Fill(*bound);
        logo.Picture = src_.BankLogo();
        numero.Caption = src_.Texts().numero;
        linha.Caption = src_.Texts().linha;
    };
}

void ExtraBands::FaturaDetalHeader(Report& r) {
    // the four bands of a title fill one page
    Band& h = r.AddBand(BandType::Detail, "RLBandReciboPagDetal", X(36));
    auto bound = std::make_shared<std::vector<Bound>>();
    Image& logo = Logo(h, 7, 0, 40, 14);
    Label& cedente = Text(h, 50, 0.5, 147, 4.5, "", 9, true);
    Label& cedenteEnd = Text(h, 50, 5, 147, 4, "", 8);
    Label& cedenteCep = Text(h, 50, 9, 147, 4, "", 8);
    Label& pagador = Text(h, 7, 14, 190, 4.5, "", 9, true);
    Label& pagadorEnd = Text(h, 7, 18.5, 190, 4, "", 8);
    Label& pagadorCep = Text(h, 7, 22.5, 190, 4, "", 8);
    // Five fixed cells take 154 of the 190 mm, leaving 36 for "Código de Baixa". The single row of
    // 9 mm ends at 35.5, half a millimetre inside the band.
    Rows(h, *bound, 7, 26.5, 190,
         {{{"Data do Documento", 28, &T::dataDoc}, {"Competência", 28, &T::competencia},
           {"Valor", 35, &T::valorReais, true},
           {"Vencimento", 28, &T::vencimento, true}, {"Número do Documento", 35, &T::numDoc},
           {"Código de Baixa", 0, &T::nossoNumero}}},
         9);
    // With the 109 mm receipt and the 114 mm collection form, the title needs 36 + 27 + 109 + 114
    // = 286 mm of the 287 between the margins. Two more millimetres in any of them would break the
    // title over two pages.
    Band& d = r.AddBand(BandType::Detail, "RLBandDetalhamento", X(27));
    Text(d, 7, 1, 100, 4, "Detalhamento do Boleto:", 8, true);
    Memo& detalhe = MemoAt(d, 7, 5.5, 190, 20, 8);
    h.BeforePrint = [this, bound, &logo, &cedente, &cedenteEnd, &cedenteCep, &pagador, &pagadorEnd,
                     &pagadorCep](Band&, bool&) {
        Fill(*bound);
        const BoletoTexts& t = src_.Texts();
        const TQkTitulo& title = src_.Current();
        QImage picture;
        // The picture here is the title's own logo and not the bank's. When none is loaded the box
        // gets a null picture, which also removes the one of the previous title.
        title.LoadLogo(picture);
        logo.Picture = picture.isNull() ? nullptr : std::make_shared<const QImage>(picture);
        cedente.Caption = t.beneficiario;
        cedenteEnd.Caption = t.cedenteEnderecoLinha;
        cedenteCep.Caption = t.cedenteCepCidade;
        pagador.Caption = t.pagador;
        pagadorEnd.Caption = t.pagadorLinhas;
        pagadorCep.Caption = t.pagadorCepCidade;
    };
    d.BeforePrint = [this, &detalhe](Band&, bool&) {
        std::string text;
        // The line break goes in front of a line once there is text before it, so the result has
        // none at its end. Blank lines at the start vanish for the same reason: "", "A", "", "B"
        // becomes "A", a blank line and "B".
        for (const auto& l : src_.Current().Detalhamento) text += (text.empty() ? "" : "\n") + l;
        detalhe.Text = text;
    };
}

// At 287 mm it takes a whole page between margins of 5 mm, and so must come after the title's
// other bands to land on the back. The recipient's panel begins at the top and the sender's at 150
// mm.
void ExtraBands::Verso(Report& r) {
    Band& v = r.AddBand(BandType::Detail, "rlVerso", X(287));
    Image& logo1 = Logo(v, 7, 5, 50, 20);
    Image& logo2 = Logo(v, 7, 150, 50, 20);
    Label& fantasia1 = Text(v, 60, 10, 137, 6, "", 12, true);
    Label& fantasia2 = Text(v, 60, 155, 137, 6, "", 12, true);
    Text(v, 7, 40, 60, 5, "Destinatário", 9, true);
    Memo& destinatario = MemoAt(v, 7, 46, 190, 25, 10);
    Text(v, 7, 185, 60, 5, "Remetente", 9, true);
    Memo& remetente = MemoAt(v, 7, 191, 190, 25, 10);
    Text(v, 7, 90, 190, 5, "Para uso dos Correios", 8, true);
    int i = 0;
    for (const char* m : kMotivos) {
        // The same grid with wider steps: index 7 goes to column 1, row 2, at 69 mm across and 106
        // down.
        Text(v, 7 + (i % 3) * 62, 96 + (i / 3) * 5, 62, 5, m, 8);
        ++i;
    }
    v.BeforePrint = [this, &logo1, &logo2, &fantasia1, &fantasia2, &destinatario, &remetente](Band&, bool& print) {
        const TQkTitulo& t = src_.Current();
        // Clearing print drops the page for this title. The early return then leaves the controls
        // with older values, which does no harm as they are not drawn and are set anew for the
        // next title that prints a back page.
        print = t.Verso;
        if (!print) return;
        QImage picture;
        t.LoadLogo(picture);
        logo1.Picture = logo2.Picture = picture.isNull() ? nullptr : std::make_shared<const QImage>(picture);
        const TQkCedente& c = src_.Boleto().Cedente();
        fantasia1.Caption = fantasia2.Caption = c.FantasiaCedente;
        const TQkSacado& s = t.Sacado;
        destinatario.Text = s.NomeSacado + "\n" + s.Logradouro + " " + s.Numero + " " + s.Complemento + "\n" + s.Bairro +
                            "\n" + s.Cidade + " / " + s.UF + "\n" + s.CEP;
        remetente.Text = c.FantasiaCedente + "  " + c.Telefone + "\n" + c.Logradouro + " " + c.NumeroRes + " " +
                         c.Complemento + "\n" + c.Bairro + "\n" + c.Cidade + " / " + c.UF + "\n" + c.CEP;
    };
}

// A single column from top to bottom: the stub, a cut line, then the boleto. Its height follows
// from y, which is carried through the blocks, so inserting a row shifts everything below it; the
// content ends near 171 mm in a band of 270.
void ExtraBands::Termica(Report& r) {
    // 76 mm of printable width
    Band& b = r.AddBand(BandType::Detail, "RLBand7", X(270));
    auto bound = std::make_shared<std::vector<Bound>>();
    // Cells of 38 mm split the 76 mm width in half. Five rows of 7 mm from 1 end at 36, where the
    // beneficiary's memo follows.
    double y = Rows(b, *bound, 0, 1, 76,
                    {{{"Vencimento", 38, &T::vencimento, true}, {"( = ) Valor do Documento", 0, &T::valorSempre, true}},
                     {{"Agência / Código Beneficiário", 0, &T::agencia}},
                     {{"Número do Documento", 38, &T::numDoc}, {"Nosso Número", 0, &T::nossoNumero}},
                     {{"Pagador", 0, &T::pagador}},
                     {{"CPF / CNPJ", 38, &T::pagadorDoc}, {"Parcela", 0, &T::parcela}}},
                    7);
    Memo& stubCedente = MemoAt(b, 0, y + 1, 76, 9, 6);
    y += 11;
    CutLine(b, y, 0, 76);
    y += 2;
    Image& logo = Logo(b, 0, y, 35, 8);
    Label& numero = Lbl(b, {}, X(36), X(y) + 2, X(40), X(6), "", F(14, true), Align::Right);
    y += 9;
    // Size 6.5 is far smaller than in the wide layouts, because the whole digitable line has to
    // fit in 76 mm.
    Label& linha = Lbl(b, {}, 0, X(y), X(76), X(5), "", F(6.5));
    y += 9;
    y = Rows(b, *bound, 0, y, 76,
             {{{"Local de Pagamento", 0, &T::local}},
              {{"Beneficiário", 0, &T::beneficiario}},
              {{"Vencimento", 38, &T::vencimento, true}, {"Agência / Código Beneficiário", 0, &T::agencia}},
              {{"Data do Documento", 38, &T::dataDoc}, {"Número do Documento", 0, &T::numDoc}},
              {{"Espécie Doc.", 19, &T::especieDoc}, {"Aceite", 19, &T::aceite}, {"Data do Processamento", 0, &T::dataProc}},
              {{"Nosso Número", 38, &T::nossoNumero}, {"Carteira", 19, &T::carteira}, {"Espécie", 0, &T::especie}},
              {{"Parcela", 38, &T::parcela}, {"( = ) Valor do Documento", 0, &T::valorSempre, true}}},
             7);
    Lbl(b, {}, 2, X(y) + 1, X(72), 9, "Instruções (Texto de responsabilidade do beneficiário.)", F(6));
    Memo& instrucoes = MemoAt(b, 0, y + 3, 76, 20, 6);
    y += 24;
    y = Rows(b, *bound, 0, y, 76, {{{"Pagador", 0, &T::pagador}}, {{"CPF / CNPJ", 0, &T::pagadorDoc}}}, 7);
    Lbl(b, {}, 2, X(y) + 1, X(72), 9, "Autenticação Mecânica - Ficha de Compensação", F(6), Align::Right);
    // The width is the full 76 mm converted to pixels, as Bars expects; left is 0 in either unit.
    Barcode& bars = Bars(b, 0, y + 4, X(76));
    b.BeforePrint = [this, bound, &stubCedente, &logo, &numero, &linha, &instrucoes, &bars](Band&, bool&) {
        Fill(*bound);
        const BoletoTexts& t = src_.Texts();
        stubCedente.Text = t.beneficiario + " " + t.endereco;
        logo.Picture = src_.BankLogo();
        numero.Caption = t.numero;
        linha.Caption = t.linha;
        instrucoes.Text = t.instrucoes;
        bars.Caption = t.codigo;
    };
}

}  // namespace qk::boleto
