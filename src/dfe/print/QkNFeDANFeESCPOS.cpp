/*
 * Composes NFC-e, event and number-voiding receipts as lines of printer tags and hands them to the
 * attached POS printer. Each print method settles which note to use, builds the complete list of
 * lines and only then calls Print, so an error while composing leaves nothing half printed.
 * DANFCeLines, EventLines and VoidingLines share the Header and Footer blocks, and widths come
 * from Cols, which follows the printer's settings. When page mode is available, logo and QR code
 * can stand beside the text instead of above or below it. Texts from the note pass through Lit so
 * that their content cannot act as tags.
 */
#include "dfe/print/QkNFeDANFeESCPOS.h"

#include <algorithm>
#include <stdexcept>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/print/LayoutKit.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

namespace {

// A document's own text: what looks like a tag prints as text.
std::string Lit(std::string_view s) { return pos::TQkPosPrinter::TextoLiteral(s); }
// The floor of one column keeps a width computed as zero or less from reaching WrapText.
std::string Wrap(const std::string& s, int cols) { return WrapText(s, std::max(1, cols)); }
std::string N(Money v) { return FormatFloat(",0.00", v); }
std::string N(double v) { return FormatFloat(",0.00", v); }
std::string DateTimeText(const DateTime& d) { return FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }
std::string Zeros(std::int64_t v, int w) { return pcnAuxiliar::PadZeros(v, w); }

}  // namespace

// The single access point to the printer: everything that needs it comes through here, so a
// missing one ends in this exception and not in a null dereference.
pos::TQkPosPrinter& TQkNFeDANFeESCPOS::Driver() const {
    if (!PosPrinter) throw EQkNFeException("Componente PosPrinter não associado");
    return *PosPrinter;
}

// A note passed by the caller wins; otherwise the first one loaded in the linked component is
// used, and further loaded notes are ignored. The result refers to the caller's or the component's
// object, which must outlive the composing of the receipt. The text in none is the error for an
// empty list.
const TNFe& TQkNFeDANFeESCPOS::Current(const TNFe* nfe, const char* none) const {
    if (nfe) return *nfe;
    if (!QkNFe()) throw EQkNFeException("Componente QkNFe não atribuído");
    if (QkNFe()->NotasFiscais().Count() == 0) throw EQkNFeException(none);
    return QkNFe()->NotasFiscais().GetItem(0).NFe;
}

// The width every block wraps and justifies to. It is asked anew on each call, so a change of font
// or printer setting takes effect on the next receipt.
int TQkNFeDANFeESCPOS::Cols() const {
    const pos::TQkPosPrinter& d = Driver();
    return SuportaCondensado ? d.ColunasFonteCondensada() : d.ColunasFonteNormal;
}

bool TQkNFeDANFeESCPOS::PageMode() const {
    const pos::TQkPosPrinter& d = Driver();
    const auto tags = d.TagsNaoSuportadas();
    // Side-by-side regions need the condensed font, at least 48 columns and a printer model that
    // does not list "<mp>" among its unsupported tags. When one of these fails, Header and
    // DANFCeLines fall back to stacked blocks.
    return SuportaCondensado && d.Colunas() >= 48 && std::find(tags.begin(), tags.end(), "<mp>") == tags.end();
}

void TQkNFeDANFeESCPOS::Print(const std::vector<std::string>& lines) {
    pos::TQkPosPrinter& d = Driver();
    d.Ativar();
    // Replaces whatever the buffer held, so a receipt never carries lines over from an earlier
    // one.
    d.Buffer = lines;
    d.Imprimir({}, false, true, true, NumCopias());
}

// --- the DANFCe ----------------------------------------------------------------------

void TQkNFeDANFeESCPOS::ImprimirDANFE(const TNFe* nfe) {
    if (Cancelada) return ImprimirDANFEComoCancelado(nfe);
    // Called only for its check: without a printer, that error comes before any complaint about
    // the note.
    Driver();
    Print(DANFCeLines(Current(nfe, "Nenhuma nota carregada"), false));
}

void TQkNFeDANFeESCPOS::ImprimirDANFEResumido(const TNFe* nfe) {
    Driver();
    // The option belongs to the caller, so it is put back both on success and on an exception;
    // otherwise a failed summary would leave later full receipts without their items.
    const bool keep = ImprimeItens;
    ImprimeItens = false;
    try {
        Print(DANFCeLines(Current(nfe, "Nenhuma nota carregada"), true));
    } catch (...) {
        ImprimeItens = keep;
        throw;
    }
    ImprimeItens = keep;
}

std::vector<std::string> TQkNFeDANFeESCPOS::DANFCeLines(const TNFe& nfe, bool summary) {
    std::vector<std::string> out;
    Driver();
    Header(out, nfe);
    const int cols = Cols();
    const std::string C = Cond();
    out.push_back("</ce>" + C + "<n>" + Wrap("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", cols) + "</n>");
    // The block is empty for an authorised note in production, and the test keeps it from printing
    // a blank line. The "=" draws a rule around the pending notice here, whereas the second copy
    // further down is padded with spaces.
    if (const std::string m = MessageBlock(nfe, "="); !Trim(m).empty()) out.push_back(m);
    if (ImprimeItens && !summary) Items(out, nfe);
    Totals(out, nfe);
    Payments(out, nfe);
    ConsultKey(out, nfe);
    // Fetched before the layout is chosen, since both branches need it. It may throw when the note
    // stores no QR text and no component is linked.
    const std::string qr = QRCodeText(nfe);
    // The lateral form already contains the consumer, identification, fiscal and message blocks,
    // which is why the stacked branch adds them itself and nothing after the two branches repeats
    // them.
    if (PageMode() && ImprimeQRCodeLateral) {
        Lateral(out, nfe, qr);
    } else {
        out.push_back(ConsumerBlock(nfe, false));
        out.push_back(IdentificationBlock(nfe, false));
        if (const std::string f = FiscalBlock(nfe); !Trim(f).empty()) out.push_back(f);
        if (const std::string m = MessageBlock(nfe, " "); !Trim(m).empty()) out.push_back(m);
        out.push_back(QrBlock(nfe, qr, false));
    }
    Observations(out, nfe);
    Taxes(out, nfe);
    Footer(out);
    return out;
}

void TQkNFeDANFeESCPOS::Header(std::vector<std::string>& out, const TNFe& nfe) const {
    const TEmit& e = nfe.Emit;
    const TenderEmit& a = e.EnderEmit;
    const int cols = Cols();
    const std::string C = Cond();
    const std::string cnpj = FormatCNPJ(e.CNPJCPF);
    const std::string ie = FormatIE(e.IE, a.UF);
    // Page mode puts the logo on the left and the issuer's data on the right, wrapped to half the
    // columns. The early return skips the stacked header below.
    if (PageMode() && ImprimeLogoLateral) {
        const int h = cols / 2;
        std::string t = C;
        if (!Trim(e.xFant).empty() && ImprimeNomeFantasia) t += Wrap("<n>" + Lit(e.xFant) + " </n>", h);
        t += Wrap("<n>" + Lit(e.xNome) + "</n>" + " CNPJ:" + cnpj + " IE:" + ie, h) + "\r\n";
        std::string s = Lit(Trim(a.xLgr));
        if (!Trim(a.nro).empty()) s += ", " + Lit(Trim(a.nro));
        s += " ";
        if (!Trim(a.xCpl).empty()) s += Lit(Trim(a.xCpl)) + " ";
        if (!Trim(a.xBairro).empty()) s += Lit(Trim(a.xBairro)) + " ";
        s += Lit(Trim(a.xMun)) + "-" + Lit(Trim(a.UF)) + " ";
        if (!a.fone.empty()) s += "<n>" + FormatPhone(OnlyDigits(a.fone)) + "</n>";
        t += Wrap(Trim(s), h);
        // The region needs its height before the text is sent, so the wrapped lines are counted
        // first. The height never falls below 250, however short the text is.
        const int lines = int(Split(t, '\n').size());
        const int height = std::max(250, Driver().CalcularAlturaTexto(lines));
        // The two entries form one unit: the first opens page mode with the logo region, 270 wide,
        // and the second places the text from 270 on and closes it. Both share the height, and
        // nothing may be inserted between them.
        out.push_back("</zera><mp>" + Driver().ConfigurarRegiaoModoPagina(0, 0, 270, height) + "</logo>");
        out.push_back(Driver().ConfigurarRegiaoModoPagina(270, 0, 325, height) + t + "</mp>");
        return;
    }
    out.push_back("</zera></ce></logo>");
    if (!Trim(e.xFant).empty() && ImprimeNomeFantasia) out.push_back("</ce>" + C + "<n>" + Lit(e.xFant) + "</n>");
    out.push_back("</ce>" + C + Wrap("CNPJ: " + cnpj + " <n>" + Lit(e.xNome) + "</n>", cols));
    out.push_back(C + Wrap(Lit(Trim(a.xLgr) + ", " + Trim(a.nro) + " " + Trim(a.xCpl) + " " + Trim(a.xBairro) + " " +
                               Trim(a.xMun) + "-" + Trim(a.UF) + " " + layout::Cep(a.CEP)),
                           cols));
    // Without a phone number the state registration stands alone, so no empty "Fone:" label
    // appears.
    if (a.fone.empty())
        out.push_back("</ce></fn>" + C + "I.E.: " + ie);
    else
        out.push_back("</ce></fn>" + C + Wrap("Fone:<n>" + FormatPhone(OnlyDigits(a.fone)) + "</n> I.E.:" + ie, cols));
}

std::string TQkNFeDANFeESCPOS::MessageBlock(const TNFe& nfe, const std::string& fill) const {
    const pos::TQkPosPrinter& d = Driver();
    // No fill character means the narrow column beside the QR code, with half the width. In the
    // other case fill holds at least one character, which makes the fill[0] below valid.
    const bool lateral = fill.empty();
    const int cols = Cols(), w = lateral ? cols / 2 : cols;
    const std::string C = Cond();
    std::vector<std::string> lines;
    if (nfe.Ide.tpAmb == taHomologacao)
        lines.push_back("</ce>" + C + "<n>" + Wrap("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", w) + "</n>");
    // The contingency notice disappears once the note has a protocol, even though its emission
    // type stays the same.
    if (nfe.Ide.tpEmis != teNormal && nfe.procNFe.nProt.empty()) {
        const std::string text = "EMITIDA EM CONTINGÊNCIA";
        // Expanded letters are used only from 46 normal columns up; a narrower roll gets the same
        // text in bold at normal size, and the side column wraps to half the normal width.
        if (lateral)
            lines.push_back("</ce></fn><n>" + Wrap(text, d.ColunasFonteNormal / 2) + "</n>");
        else if (d.ColunasFonteNormal >= 46)
            lines.push_back("</ce></fn><e><n>" + Wrap(text, d.ColunasFonteExpandida()) + "</n></e>");
        else
            lines.push_back("</ce></fn><n>" + Wrap(text, d.ColunasFonteNormal) + "</n>");
        if (lateral)
            lines.push_back("</ce>" + C + "<n>Pendente de autorização</n>");
        else
            lines.push_back(C + "<n>" + PadCenter(" Pendente de autorização ", cols, fill[0]) + "</n>");
    }
    return Join(lines, "\r\n");
}

void TQkNFeDANFeESCPOS::Items(std::vector<std::string>& out, const TNFe& nfe) {
    const int cols = Cols();
    const std::string C = Cond();
    out.push_back("</ae>" + C + JustifyColumns("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total", cols));
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem& det = nfe.Det.Items(i);
        const TProd& p = det.Prod;
        const std::string n = Zeros(p.nItem, 3);
        const std::string code = Lit(ProductCodeText(p.cEAN, p.cProd));
        std::string d = Lit(ProductDescriptionText(nfe, i));
        const std::string q = FormatQuantity(p.qCom.ToDouble(), false);
        const std::string u = Lit(Trim(p.uCom));
        const std::string v = FormatUnitValue(p.vUnCom);
        const std::string t = N(p.vProd);
        // With neither line option switched on, the item takes two lines.
        bool twoLines = !ImprimeEmUmaLinha();
        if (!twoLines) {
            // The placeholder holds the description's position while the rest of the line is
            // measured.
            std::string s = n + " " + code + " " + "[DesProd]" + " " + q + " " + u + " X " + v + " " + t;
            // The room left is the width less the fixed text; the 9 gives back the placeholder's
            // own length. With 48 columns and a 40-character line including the placeholder, 48 -
            // 40 + 9 leaves 17 for the description. Lengths are in UTF-8 characters, because
            // accented letters take more than one byte and would shrink the room.
            const int k = cols - Utf8Length(s) + 9;
            // No room left for the description: the item takes two lines.
            if (k < 1) {
                twoLines = true;
            } else {
                std::string r;
                // Only the description's first line fits in the column. What follows the first
                // break is kept apart and printed underneath; left in place, it would tear
                // quantity and total away from the item.
                if (const auto br = d.find("\r\n"); br != std::string::npos) {
                    r = d.substr(br + 2);
                    d = d.substr(0, br);
                }
                const std::size_t at = s.find("[DesProd]");
                // The description's column counted from 1, so the continuation is indented by p0 -
                // 1 spaces. After "001 123 " the placeholder is at offset 8, p0 is 9 and the text
                // starts under the description.
                const int p0 = Utf8Length(s.substr(0, at)) + 1;
                // Cut and then padded to exactly k characters, so the total ends at the right edge
                // whatever the length of the description.
                s.replace(at, 9, PadRight(Utf8Copy(d, 1, k), k));
                if (!r.empty()) s += "\r\n" + std::string(std::size_t(p0 - 1), ' ') + r;
                out.push_back("</ae>" + C + s);
            }
        }
        // Tested again instead of using an else, since the one-line attempt may have given up
        // above. In that case the description has not yet been split and prints whole.
        if (twoLines) {
            out.push_back("</ae>" + C + n + " " + code + " " + d);
            // From 48 columns up the fields get fixed widths: 15 + 1 + 6 + 3 + 13 = 38, which
            // leaves 10 of 48 for the total. A narrower roll cannot spare that, so JustifyColumns
            // spreads the parts instead.
            std::string s = cols < 48 ? q + "|" + u + " X " + v
                                      : PadRight(q, 15) + " " + PadRight(u, 6) + " X " + PadRight(v, 13);
            s += "|" + t;
            out.push_back("</ae>" + C + JustifyColumns(s, cols));
        }
        if (ImprimeDescAcrescItem) {
            // Other charges and insurance print as a single surcharge.
            const Money a = p.vOutro + p.vSeg;
            // The item's net value: 2 units at 10.00 with 1.00 of surcharge, 5.00 of freight and
            // 3.00 of discount give 23.00.
            const double net = p.vUnCom * p.qCom.ToDouble() + a.ToDouble() + p.vFrete.ToDouble() - p.vDesc.ToDouble();
            // The net value goes only on the last adjustment line of the item. The discount line
            // shows it when neither freight nor surcharge follows, the freight line when no
            // surcharge follows, and the surcharge line in every case.
            if (p.vDesc > Money())
                out.push_back("</ae>" + C +
                              JustifyColumns("Desconto " + PadLeft(FormatFloat("-,0.00", p.vDesc), 15) +
                                                 (a + p.vFrete > Money() ? std::string() : "|" + N(net)),
                                             cols));
            if (p.vFrete > Money())
                out.push_back("</ae>" + C +
                              JustifyColumns("Frete " + PadLeft(FormatFloat("+,0.00", p.vFrete), 15) +
                                                 (a > Money() ? std::string() : "|" + N(net)),
                                             cols));
            if (a > Money())
                out.push_back("</ae>" + C +
                              JustifyColumns("Acréscimo " + PadLeft(FormatFloat("+,0.00", a), 15) + "|" + N(net), cols));
        }
        if (ExibeInforAdicProduto == infSeparadamente && !Trim(det.infAdProd).empty())
            out.push_back(C + Lit(det.infAdProd));
    }
}

void TQkNFeDANFeESCPOS::Totals(std::vector<std::string>& out, const TNFe& nfe) const {
    const int cols = Cols();
    const std::string C = Cond();
    const TICMSTot& t = nfe.Total.ICMSTot;
    // Below 46 columns the expanded tags are dropped. Where they are used a letter takes double
    // width, so the line is justified to half the columns: 24 of 48.
    const bool narrow = cols < 46;
    const std::string eOn = narrow ? "" : "<e>", eOff = narrow ? "" : "</e>";
    const int divisor = narrow ? 1 : 2;
    const std::string suffix = ImprimeDescAcrescItem ? " total" : "";
    // Decides which line is emphasised. With products of 100 and a discount of 10, the 100 prints
    // plain, the discount follows and the 90 to pay is expanded; without adjustments the total
    // itself is expanded and no amount to pay is added.
    const bool adjust = t.vDesc > Money() || t.vFrete + t.vOutro + t.vSeg > Money();
    // Services are totalled apart from products in the note, so both are added for the gross
    // value.
    const Money total = nfe.Total.ISSQNtot.vServ + t.vProd;
    out.push_back(C + JustifyColumns("Qtde. total de itens|" + Zeros(nfe.Det.Count(), 3), cols));
    if (adjust)
        out.push_back(C + JustifyColumns("Valor total R$|" + N(total), cols));
    else
        out.push_back("</ae>" + C + eOn + JustifyColumns("Valor total R$|" + N(total), cols / divisor) + eOff);
    if (t.vDesc > Money()) out.push_back(C + JustifyColumns("Desconto" + suffix + "|" + FormatFloat("-,0.00", t.vDesc), cols));
    if (t.vSeg + t.vOutro > Money())
        out.push_back(C + JustifyColumns("Acréscimo" + suffix + "|" + FormatFloat("+,0.00", t.vSeg + t.vOutro), cols));
    if (t.vFrete > Money()) out.push_back(C + JustifyColumns("Frete" + suffix + "|" + FormatFloat("+,0.00", t.vFrete), cols));
    if (adjust)
        out.push_back("</ae>" + C + eOn + JustifyColumns("Valor a Pagar R$|" + N(t.vNF), cols / divisor) + eOff);
}

void TQkNFeDANFeESCPOS::Payments(std::vector<std::string>& out, const TNFe& nfe) const {
    const int cols = Cols();
    const std::string C = Cond();
    out.push_back(C + JustifyColumns("FORMA DE PAGAMENTO | VALOR PAGO R$", cols));
    for (int i = 0; i < nfe.pag.Count(); ++i) {
        const TpagCollectionItem& p = nfe.pag.Items(i);
        out.push_back(C + JustifyColumns(Lit(PaymentDescriptionText(p)) + "|" + N(p.vPag), cols));
    }
    // The change recorded in the note goes first; ValorTroco serves notes that carry none. If both
    // are zero, no line prints.
    const Money change = nfe.pag.vTroco > Money() ? nfe.pag.vTroco : ValorTroco;
    if (change > Money()) out.push_back(C + JustifyColumns("Troco R$|" + N(change), cols));
}

void TQkNFeDANFeESCPOS::ConsultKey(std::vector<std::string>& out, const TNFe& nfe) const {
    const int cols = Cols();
    const std::string C = Cond();
    out.push_back("</ce>" + C + "<n>Consulte pela Chave de Acesso em</n>");
    const std::string url = ConsultationURLText(nfe);
    out.push_back("</ce>" + C + Wrap(Lit(url), cols));
    // The note's Id has letters before the key, so only its digits go on to be formatted.
    out.push_back("</ce>" + C + Wrap(QkDFeUtil::FormatAccessKey(OnlyDigits(nfe.infNFe.Id)), cols));
}

std::string TQkNFeDANFeESCPOS::ConsumerBlock(const TNFe& nfe, bool lateral) const {
    const int cols = Cols(), w = lateral ? cols / 2 : cols;
    const std::string C = Cond();
    const TDest& d = nfe.Dest;
    std::vector<std::string> lines;
    // A foreign identification comes before the CPF or CNPJ. Without either, the name and address
    // are not printed, even if the note has them.
    if (!d.idEstrangeiro.empty() || !Trim(d.CNPJCPF).empty()) {
        // CPF or CNPJ by the count of characters, whatever the stored mask.
        const std::string i = !d.idEstrangeiro.empty() ? "CONSUMIDOR - Id. Estrangeiro " + Lit(d.idEstrangeiro)
                              : !ReadsAsCnpj(d.CNPJCPF) ? "CONSUMIDOR - CPF " + FormatCPF(d.CNPJCPF)
                                                        : "CONSUMIDOR - CNPJ " + FormatCNPJ(d.CNPJCPF);
        lines.push_back("</ce>" + C + "<n>" + Wrap(i, w) + "</n> ");
        lines.push_back(Wrap(Lit(Trim(d.xNome)), w));
        const TenderDest& e = d.EnderDest;
        // The house number is dropped when there is no street to go with it. The joining spaces
        // remain for blank fields, hence the Trim before testing whether there is an address.
        const std::string a = Trim(e.xLgr) + " " + (Trim(e.xLgr).empty() ? std::string() : Trim(e.nro)) + " " +
                              Trim(e.xCpl) + " " + Trim(e.xBairro) + " " + Trim(e.xMun) + " " + Trim(e.UF);
        if (!Trim(a).empty()) lines.push_back(C + Wrap(Lit(Trim(a)), w));
    } else {
        lines.push_back(C + "CONSUMIDOR NÃO IDENTIFICADO");
    }
    return Join(lines, "\r\n");
}

std::string TQkNFeDANFeESCPOS::IdentificationBlock(const TNFe& nfe, bool lateral) const {
    const int cols = Cols(), w = lateral ? cols / 2 : cols;
    const std::string C = Cond();
    const std::string sep = lateral ? "\r\n" : " ";
    // The "|" marks a soft separation: a line break in the narrow column, a space on the full
    // width. The replacement comes before wrapping so that the wrap sees the real lines.
    auto part = [&](const std::string& text) { return Wrap(Replace(text, "|", sep), w) + "\r\n"; };
    std::string s = "</ce>" + C + "<n>";
    std::string first = "NFC-e nº " + Zeros(nfe.Ide.nNF, 9) + " Série " + Zeros(nfe.Ide.serie, 3) + "|" +
                        DateTimeText(nfe.Ide.dEmi) + "</n>";
    // The copy is named only while the note has no protocol; an authorised note carries no such
    // mark.
    if (nfe.procNFe.nProt.empty()) first += CopiaConsumidor ? "|Via Consumidor" : "|Via Empresa";
    s += part(first);
    // An offline note awaiting authorisation has no protocol yet, so the section is left out; once
    // the protocol arrives, it prints like the others.
    if (nfe.Ide.tpEmis != teOffLine || !nfe.procNFe.nProt.empty()) {
        s += part(C + "<n>" + "Protocolo de Autorização:" + "</n>|" + Lit(Trim(nfe.procNFe.nProt)));
        if (!nfe.procNFe.dhRecbto.IsEmpty())
            s += part(C + "<n>" + "Data de Autorização" + "</n>|" + DateTimeText(nfe.procNFe.dhRecbto));
    }
    return s + "</fn>";
}

std::string TQkNFeDANFeESCPOS::FiscalBlock(const TNFe& nfe) const {
    const std::string C = Cond();
    std::vector<std::string> lines;
    if (!Trim(nfe.InfAdic.infAdFisco).empty()) lines.push_back(C + Replace(Lit(nfe.InfAdic.infAdFisco), ";", "\r\n"));
    if (!Trim(nfe.procNFe.xMsg).empty()) lines.push_back(C + Lit(nfe.procNFe.xMsg));
    return Join(lines, "\r\n");
}

// Only the event receipt asks for the extras, the rules and protocol around the code. In the sale
// receipt IdentificationBlock already prints the protocol, and repeating it here would double it.
std::string TQkNFeDANFeESCPOS::QrBlock(const TNFe& nfe, const std::string& qr, bool extras) const {
    const std::string C = Cond();
    std::vector<std::string> lines;
    if (extras) {
        lines.emplace_back("</fn></linha_simples>");
        lines.emplace_back("</ce>Consulta via leitor de QR Code");
    }
    lines.push_back("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>" +
                    std::to_string(Driver().ConfigQRCode.LarguraModulo) + "</qrcode_largura>" + "<qrcode>" + qr +
                    "</qrcode>");
    if (extras) {
        lines.push_back(C + "Protocolo de Autorização");
        lines.push_back(C + Lit(Trim(nfe.procNFe.nProt)) + " " +
                        (nfe.procNFe.dhRecbto.IsEmpty() ? std::string() : DateTimeText(nfe.procNFe.dhRecbto)) + "</fn>");
        lines.emplace_back("</linha_simples>");
    }
    return Join(lines, "\r\n");
}

void TQkNFeDANFeESCPOS::Lateral(std::vector<std::string>& out, const TNFe& nfe, const std::string& qr) const {
    pos::TQkPosPrinter& d = Driver();
    out.emplace_back(" ");
    const std::string text = "\r\n" + ConsumerBlock(nfe, true) + IdentificationBlock(nfe, true) + FiscalBlock(nfe) +
                             MessageBlock(nfe, "");
    // The line ends are reduced to a single character first, so that each break counts once.
    const int lines = int(Split(Replace(text, "\r\n", "\n"), '\n').size());
    const int q = d.CalcularAlturaQRCodeAlfaNumerico(qr);
    // The taller of text and QR code sets the height of both regions, so neither is cut off.
    const int h = std::max(d.CalcularAlturaTexto(lines), q);
    // Centres the code in the left area, whose right edge stays at 270. A size of 200 gives m =
    // 170, left = 85 and a width of 185. From 540 up m is 0 and the region starts at the edge.
    const int m = std::max(0, 270 - q / 2);
    const int left = m / 2;
    // As in the header, the first entry opens page mode and the second closes it; they must stay
    // together and in this order.
    out.push_back("<mp>" + d.ConfigurarRegiaoModoPagina(left, 0, 270 - left, h) + QrBlock(nfe, qr, false));
    out.push_back(d.ConfigurarRegiaoModoPagina(270, 0, 325, h) + text + "</mp>");
}

void TQkNFeDANFeESCPOS::Observations(std::vector<std::string>& out, const TNFe& nfe) const {
    const std::string C = Cond();
    // The option covers only the contributor's labelled observations; the complementary
    // information below prints whenever it is filled.
    if (ImprimeInfContr)
        for (int i = 0; i < nfe.InfAdic.obsCont.Count(); ++i) {
            const TobsItem& o = nfe.InfAdic.obsCont.Items(i);
            out.push_back(C + Replace(Lit(Trim(o.xCampo) + ": " + Trim(o.xTexto)), ";", "\r\n"));
        }
    if (!Trim(nfe.InfAdic.infCpl).empty()) {
        // Lit must run before the marks are exchanged for commands: in the reverse order it would
        // turn those commands into printed text.
        std::string s = Replace(Lit(nfe.InfAdic.infCpl), ";", "\r\n");
        // The document's own line-feed and cut marks are the only commands it may hold.
        if (s.find("|CT|") != std::string::npos) {
            // Line-feed marks count only in a text that also has a cut mark; elsewhere they print
            // as they are. Just the first cut mark becomes a cut.
            s = Replace(s, "|PL|", "</pular_linhas>");
            s.replace(s.find("|CT|"), 4, "</corte_total>");
        }
        out.push_back(C + s);
    }
}

void TQkNFeDANFeESCPOS::Taxes(std::vector<std::string>& out, const TNFe& nfe) const {
    const int cols = Cols();
    const std::string C = Cond();
    if (ImprimeTributos == trbNenhum) return;
    // These three amounts are options set by the caller, not values read from the note.
    const Money sum = ValorTributosFederais + ValorTributosEstaduais + ValorTributosMunicipais;
    // The split is printed only if at least some of it was supplied. With the sum at zero, the
    // separate mode falls through to the note's single total, and a note without that total gets
    // no tax line.
    if (ImprimeTributos == trbSeparadamente && sum > Money()) {
        out.push_back(C + Wrap("Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + N(sum) + " Federal R$ " +
                                   N(ValorTributosFederais) + " Estadual R$ " + N(ValorTributosEstaduais) +
                                   " Municipal R$ " + N(ValorTributosMunicipais),
                               cols));
    } else if (nfe.Total.ICMSTot.vTotTrib > Money()) {
        out.push_back(C + Wrap("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + N(nfe.Total.ICMSTot.vTotTrib),
                               cols));
    }
}

void TQkNFeDANFeESCPOS::Footer(std::vector<std::string>& out) const {
    const int cols = Cols();
    const std::string C = Cond();
    if (!Sistema.empty()) out.push_back("</ce>" + C + Wrap(Lit(Sistema), cols));
    if (!Site.empty()) out.push_back("</ce>" + C + Wrap(Lit(Site), cols));
    // Has to stay the last entry, since it ends the paper: a cut when the printer is set to cut,
    // otherwise a feed.
    out.emplace_back(Driver().CortaPapel ? "</corte>" : "</pular_linhas>");
}

// --- the event and voiding receipts ----------------------------------------------------

void TQkNFeDANFeESCPOS::ImprimirDANFEComoCancelado(const TNFe* nfe) {
    const std::vector<std::string> lines = EventLines(Current(nfe, "XML da NFe não informado, obrigatório para o modelo ESCPOS"));
    Print(lines);
}

// A cancellation is itself an event, so the cancelled note and the event receipt share one layout.
void TQkNFeDANFeESCPOS::ImprimirEVENTO(const TNFe* nfe) { ImprimirDANFEComoCancelado(nfe); }

void TQkNFeDANFeESCPOS::ImprimirINUTILIZACAO(const TNFe* nfe) { Print(VoidingLines(nfe)); }

std::vector<std::string> TQkNFeDANFeESCPOS::EventLines(const TNFe& nfe) {
    // The event is read from the component even when the caller passes the note, so the component
    // is required in both cases.
    if (!QkNFe()) throw EQkNFeException("Arquivo de Evento não informado!");
    const std::string C = Cond();
    std::vector<std::string> out;
    Header(out, nfe);
    TInfEventoCollection& events = QkNFe()->EventoNFe().Evento;
    // With no event loaded the receipt still comes out, with header, consumer and QR code, but
    // without the event's data. When several are loaded, only the first is printed.
    const bool any = events.Count() > 0;
    if (any) {
        const TInfEvento& e = events.GetItem(0).InfEvento;
        const TRetInfEvento& r = events.GetItem(0).RetInfEvento;
        // Labels are padded to 11 characters so that the values line up.
        auto field = [](const std::string& label, const std::string& value) { return PadRight(label, 11) + value; };
        out.emplace_back("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
        out.push_back("Número: " + Zeros(nfe.Ide.nNF, 9) + " Série: " + Zeros(nfe.Ide.serie, 3));
        out.push_back("Emissão: " + DateTimeText(nfe.Ide.dEmi) + "</n>");
        if (nfe.Total.ICMSTot.vNF > Money()) out.push_back("Valor Documento: R$ " + N(nfe.Total.ICMSTot.vNF) + "</n>");
        out.emplace_back(" ");
        out.push_back(C + "CHAVE ACESSO");
        out.push_back(QkDFeUtil::FormatAccessKey(OnlyDigits(nfe.infNFe.Id)));
        out.emplace_back("</linha_simples>");
        out.emplace_back("</fn><n>EVENTO</n>");
        out.push_back("</fn></ae>" + field("Evento:", e.GetEventTypeCode()));
        out.push_back(field("Descrição:", e.GetEventDescription()));
        out.push_back(field("Orgão:", std::to_string(e.GetOrgaoCode())));
        // Anything but production is declared as having no fiscal value. The environment comes
        // from the reply to the event, not from the note.
        out.push_back(field("Ambiente:", r.tpAmb == taProducao ? "PRODUCAO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
        out.push_back(field("Emissão:", DateTimeText(e.dhEvento)));
        out.push_back(field("Sequencia:", std::to_string(e.nSeqEvento)));
        out.push_back(field("Versão:", Lit(e.versaoEvento)));
        out.push_back(field("Status:", Lit(r.xMotivo)));
        out.push_back(field("Protocolo:", Lit(r.nProt)));
        out.push_back(field("Registro:", DateTimeText(r.dhRegEvento)));
        out.emplace_back("</linha_simples>");
    }
    out.push_back(ConsumerBlock(nfe, false));
    if (any) {
        const TDetEvento& d = events.GetItem(0).InfEvento.detEvento;
        // A justification takes precedence over a correction text; an event with neither gets no
        // such section.
        if (!d.xJust.empty()) {
            out.emplace_back("</linha_simples>");
            out.emplace_back("</fn></ce><n>JUSTIFICATIVA</n>");
            out.push_back("</fn></ae>" + Lit(d.xJust));
        } else if (!d.xCorrecao.empty()) {
            out.emplace_back("</linha_simples>");
            out.push_back(std::string("</fn></ce><n>") + "CORREÇÃO" + "</n>");
            out.push_back("</fn></ae>" + Lit(d.xCorrecao));
        }
    }
    out.push_back(QrBlock(nfe, QRCodeText(nfe), true));
    Footer(out);
    return out;
}

std::vector<std::string> TQkNFeDANFeESCPOS::VoidingLines(const TNFe* nfe) {
    const TNFe* doc = nfe;
    if (!doc) {
        if (!QkNFe()) throw EQkNFeException("Componente QkNFe não atribuído");
        // No note loaded: the receipt has no header (never the last print's).
        if (QkNFe()->NotasFiscais().Count() > 0) doc = &QkNFe()->NotasFiscais().GetItem(0).NFe;
    }
    // Needed even after the check above, which is passed over when the caller supplies a note: the
    // voiding data lives in the component.
    if (!QkNFe()) throw EQkNFeException("Objeto de inutilização não atribuído.");
    // All the printed figures come from the reply to the voiding request, so it must have been
    // received before this receipt is made.
    const TRetInutNFe& r = QkNFe()->InutNFe().RetInutNFe;
    const int cols = Cols();
    const std::string C = Cond();
    std::vector<std::string> out;
    out.push_back("</ce>" + C + "<n>" + Wrap("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", cols) + "</n>");
    out.emplace_back("</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.");
    out.emplace_back("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA");
    out.emplace_back("</linha_simples>");
    // The note serves only for the issuer's header; the voiding itself does not depend on it.
    if (doc) {
        Header(out, *doc);
        out.emplace_back("</linha_simples>");
    }
    auto field = [](const std::string& label, const std::string& value) { return PadRight(label, 18) + value; };
    out.emplace_back("</fn></ce><n>INUTILIZAÇÃO</n>");
    out.push_back("</fn></ae>" + field("ÓRGÃO:", std::to_string(r.cUF)));
    out.push_back(field("AMBIENTE:", r.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    out.push_back(field("ANO:", std::to_string(r.ano)));
    out.push_back(field("MODELO:", std::to_string(r.mod)));
    out.push_back(field("SERIE:", std::to_string(r.serie)));
    // The voided numbers form a range, and a single number shows the same value twice, as in "15 a
    // 15".
    out.push_back(field("NUM. INUTILIZADA:", std::to_string(r.nNFIni) + " a " + std::to_string(r.nNFFin)));
    out.push_back(field("STATUS:", std::to_string(r.cStat) + " - " + Lit(r.xMotivo)));
    out.push_back(field("NÚM. PROTOCOLO:", Lit(r.nProt) + " " + DateTimeText(r.dhRecbto)));
    out.emplace_back("</linha_simples>");
    // The section is left out along with its rule when no justification came back, so no heading
    // stands over nothing.
    if (!r.xJust.empty()) {
        out.emplace_back("</fn></ce><n>JUSTIFICATIVA</n>");
        out.push_back("</fn></ae>" + Lit(r.xJust));
        out.emplace_back("</linha_simples>");
    }
    Footer(out);
    return out;
}

}  // namespace qk
