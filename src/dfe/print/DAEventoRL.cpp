/*
 * Builds and prints the A4 page of an NF-e event, on paper or as a PDF. The static entry points
 * make a short-lived form; when the report starts, its BeforePrint hook applies the margins, Build
 * creates the bands and controls, and Fill finds them by name and puts in the event's data. Fill
 * also shows the bands that suit the event type and picks the band that guides the watermark.
 * PlaceWatermark runs at the end of a page, once the bands have their printed positions. Control
 * names are therefore the contract between Build and Fill.
 */
#include "dfe/print/DAEventoRL.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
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

const Font kTitle = F(7, true);

// Adds a three-row band for one party, issuer or recipient. The prefix p makes the control names
// distinct, so "rllEmit" gives "rllEmitNome", the name Fill rebuilds from the same prefix.
void Party(Report& r, const std::string& band, const std::string& title, const std::string& p) {
    // The c_str() pointers come from temporaries that die when this statement ends, so they must
    // not be kept beyond the Grid call.
    Grid(r, band, title,
         {{{(p + "Nome").c_str(), "NOME / RAZÃO SOCIAL", 0, 520}, {(p + "CNPJ").c_str(), "CNPJ / CPF", 520, kPortraitWidth}},
          {{(p + "Endereco").c_str(), "ENDEREÇO", 0, 420},
           {(p + "Bairro").c_str(), "BAIRRO / DISTRITO", 420, 620},
           {(p + "CEP").c_str(), "CEP", 620, kPortraitWidth}},
          {{(p + "Municipio").c_str(), "MUNICÍPIO", 0, 360},
           {(p + "Fone").c_str(), "FONE / FAX", 360, 520},
           {(p + "UF").c_str(), "UF", 520, 570},
           {(p + "IE").c_str(), "INSCRIÇÃO ESTADUAL", 570, kPortraitWidth}}});
}

}  // namespace

std::string TfrlDANFeEventoRLRetrato::ConditionsText(const std::string& conditions) {
    // The text "usos: I - a; II - b" becomes three lines, "usos:", "I - a" and " II - b"; the
    // space after the semicolon stays. The second pattern matches a colon, a space and a capital
    // I, whatever follows.
    return Replace(Replace(conditions, ";", "\r\n"), ": I", ":\r\nI");
}

// Keeps references to the printer and the event and a plain pointer to the document, so all of
// them must outlive the form. A null document is allowed and leaves out the two parties.
TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event,
                                                   const TNFe* document)
    : printer_(printer), event_(event), document_(document) {
    RLEvento.PageSizeMm = QSizeF(210, 297);
    RLEvento.Title = "Danfe Retrato ";
    RLEvento.Creator = "QK52";
    // Nothing is laid out until printing starts. Build has to precede Fill, which dereferences the
    // controls it looks up. The hooks capture this, so the form must stay in place while the
    // report runs.
    RLEvento.BeforePrint = [this](Report&) {
        TDFeReportFortes::ApplyMargins(RLEvento, printer_);
        Build();
        Fill();
    };
    RLEvento.OnPageEnd = [this](Report&) { PlaceWatermark(); };
}

void TfrlDANFeEventoRLRetrato::Build() {
    Report& r = RLEvento;
    watermark_ = &r.AddPageControl<Image>("rliMarcaDagua1");
    // Stays hidden until Fill has loaded a picture.
    watermark_->Visible = false;
    {
        Band& b = r.AddBand(BandType::PageHeader, "rlbCabecalho", 74);
        Box(b, "rlbCabecalhoQuadro", 0, 0, kPortraitWidth, 70);
        Image& logo = b.Add<Image>("rliLogo");
        logo.SetBounds(4, 4, 78, 62);
        Lbl(b, "rllTitulo", 8, 8, 730, 20, "NOME DO EVENTO", F(14, true), Align::Center, 40);
        Lbl(b, "rllLinha1", 8, 32, 730, 12, "Não possui valor fiscal. Simples representação do evento indicado abaixo.",
            F(8), Align::Center, 40);
        Lbl(b, "rllLinha2", 8, 46, 730, 12, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", F(8),
            Align::Center, 40);
    }
    {
        Band& b = Grid(r, "rlbNFe", "NOTA FISCAL ELETRÔNICA",
                       {{{"rllModelo", "MODELO", 0, 90},
                         {"rllSerie", "SÉRIE", 90, 180},
                         {"rllNumNF", "NÚMERO", 180, 330},
                         {"rllEmissao", "MÊS / ANO DA EMISSÃO", 330, 470},
                         {"rllChave", "CHAVE DE ACESSO", 470, kPortraitWidth}}});
        // The extra height makes room under the grid row for the barcode, which is 40 high and
        // starts at 42.
        b.Height += 46;
        Barcode& bc = b.Add<Barcode>("rlbCodigoBarras");
        bc.SetBounds(231, 42, 280, 40);
    }
    Grid(r, "rlbEvento", "EVENTO",
         {{{"rllNomeEvento", "NOME DO EVENTO", 0, kPortraitWidth}},
          {{"rllOrgao", "ORGAO", 0, 90}, {"rllTipoAmbiente", "AMBIENTE", 90, 420}, {"rllEmissaoEvento", "DATA / HORA DO EVENTO", 420, kPortraitWidth}},
          {{"rllTipoEvento", "EVENTO", 0, 90},
           {"rllDescricaoEvento", "DESCRIÇÃO DO EVENTO", 90, 420},
           {"rllSequenciaEvento", "SEQUÊNCIA DO EVENTO", 420, 580},
           {"rllVersaoEvento", "VERSÃO DO EVENTO", 580, kPortraitWidth}},
          {{"rllStatus", "STATUS", 0, 420}, {"rllProtocolo", "PROTOCOLO", 420, 580}, {"rllDataHoraRegistro", "DATA / HORA DO REGISTRO", 580, kPortraitWidth}}});
    // Adds a band with a caption and a memo below it, and returns both so that the caller can
    // adjust them. AutoStretch lets the memo grow with its text and AutoExpand lets the band
    // follow. Tag 70 marks the memo as a value whose weight the printer's bold setting decides.
    auto memoBand = [&](BandType type, const std::string& band, const std::string& title, const std::string& memo) {
        Band& b = r.AddBand(type, band, 40);
        b.AutoExpand = true;
        Label& t = Lbl(b, band + "Titulo", 0, 2, kPortraitWidth, 10, title, kTitle, Align::Left, 30);
        Memo& m = b.Add<Memo>(memo);
        m.SetBounds(4, 14, kPortraitWidth - 8, 22);
        m.font = F(8);
        m.Tag = 70;
        m.AutoStretch = true;
        return std::pair<Label*, Memo*>(&t, &m);
    };
    memoBand(BandType::Title, "rlbJustificativa", "JUSTIFICATIVA", "rlmJustificativa");
    Party(r, "rlbEmitente", "EMITENTE", "rllEmit");
    Party(r, "rlbDestinatario", "DESTINATÁRIO / REMETENTE", "rllDest");
    {
        auto [title, memo] = memoBand(BandType::Title, "rlbCondUso", "CONDIÇÕES DE USO", "rlmCondUso");
        // Fill changes this caption by the name "RLLabel21", because EPEC uses the same band under
        // another heading.
        title->Name = "RLLabel21";
        // The starting layout stacks the memo from 14 to 38 and the correction caption from 40 to
        // 50, inside a band of 52.
        r.FindBand("rlbCondUso")->Height = 52;
        Lbl(*r.FindBand("rlbCondUso"), "rllCorrecao", 0, 40, kPortraitWidth, 10, "CORREÇÃO", kTitle, Align::Left, 30);
        memo->Height = 24;
        // The caption below the conditions follows their lines.
        r.FindBand("rlbCondUso")->BeforePrint = [conditions = memo](Band& b, bool&) {
            // With the memo at 14 and 60 of needed height, bottom is 74, the caption goes to 76
            // and the band becomes 88 high. The caption is 10 high, so 2 are left below it.
            const double bottom = conditions->Top + conditions->NeededHeight();
            b.Find("rllCorrecao")->Top = bottom + 2;
            b.Height = bottom + 14;
        };
    }
    {
        // The correction text sits in the Summary band, apart from its "CORREÇÃO" caption, which
        // closes the conditions band. Its own title is empty for that reason.
        memoBand(BandType::Summary, "rlbCorrecao", "", "rlmCorrecao");
        Band& b = *r.FindBand("rlbCorrecao");
        Frame& frame = Box(b, "rlbCorrecaoQuadro", 0, 0, kPortraitWidth, 0);
        // The frame takes the height the correction's lines give the band.
        b.BeforePrint = [&frame](Band& band, bool&) {
            // Zeroed before measuring so that a height left from before cannot count in
            // PrintHeight. The 1 taken off keeps the frame's lower edge inside the band. The hook
            // captures the frame control itself, which belongs to the band and not to this block.
            frame.Height = 0;
            frame.Height = band.PrintHeight() - 1;
        };
    }
    {
        Band& b = r.AddBand(BandType::PageFooter, "rlbUsuario", 14);
        b.AlignToBottom = true;
        Lbl(b, "rllUsuario", 0, 2, 370, 10, "", F(6));
        Lbl(b, "rllSistema", 372, 2, 370, 10, "", F(6), Align::Right);
    }
    // Runs after the last band is added, since it overrides the typeface given to the controls
    // above. Courier New has wide fixed-width letters, so its size drops by one.
    for (const auto& band : r.Bands())
        for (const auto& c : band->Controls()) {
            switch (printer_.Fonte.Nome) {
                case nfCourierNew:
                    c->font.Name = "Courier New";
                    c->font.Size -= 1;
                    break;
                case nfArial: c->font.Name = "Arial"; break;
                default: c->font.Name = "Times New Roman"; break;
            }
            // Sets the weight both ways: a value designed bold turns regular when Negrito is off.
            // Controls with other tags keep their designed weight.
            if (c->Tag == 70) c->font.Bold = printer_.Fonte.Negrito;
        }
}

// Puts the event, the authority's answer and the parties into the controls Build made. The lookups
// dereference what they find, so a control renamed in Build has to be renamed here too.
void TfrlDANFeEventoRLRetrato::Fill() {
    const TInfEvento& e = event_.InfEvento;
    const TRetInfEvento& a = event_.RetInfEvento;
    auto L = [this](const std::string& name) -> Label& { return *RLEvento.Find<Label>(name); };
    auto M = [this](const char* name) -> Memo& { return *RLEvento.Find<Memo>(name); };
    auto B = [this](const char* name) -> Band& { return *RLEvento.FindBand(name); };
    B("rlbEmitente").Visible = B("rlbDestinatario").Visible = document_ != nullptr;
    // The three text bands start hidden and the switch turns on those the event type needs. An
    // event type without a case prints none of them.
    B("rlbJustificativa").Visible = B("rlbCondUso").Visible = B("rlbCorrecao").Visible = false;
    switch (e.tpEvento) {
        case teCCe:
            // The conditions band brings the correction caption with it, so these two bands belong
            // together.
            B("rlbCondUso").Visible = B("rlbCorrecao").Visible = true;
            watermarkBand_ = "rlbCorrecao";
            break;
        case teCancelamento:
        case teManifDestConfirmacao:
        case teManifDestCiencia:
        case teManifDestDesconhecimento:
        case teManifDestOperNaoRealizada:
        case teCancelamentoPorSubstituicao:
            B("rlbJustificativa").Visible = true;
            // Without a document this band is hidden, and PlaceWatermark then falls back to the
            // last printed band.
            watermarkBand_ = "rlbDestinatario";
            break;
        case teEPECNFe:
            B("rlbCondUso").Visible = true;
            // EPEC borrows the conditions band for its summary, so the correction caption in it
            // has to go.
            L("rllCorrecao").Visible = false;
            // This band stays hidden for EPEC, so the watermark ends up placed by the last band
            // that did print.
            watermarkBand_ = "rlbCorrecao";
            break;
        default: break;
    }
    Image& mark = *watermark_;
    std::error_code ec;
    // The error_code overload returns false for a path that cannot be examined, where the other
    // overload would throw. A missing picture thus leaves the page without a watermark.
    if (!printer_.MarcadAgua.empty() && std::filesystem::is_regular_file(printer_.MarcadAgua, ec))
        mark.Visible = mark.LoadFromFile(printer_.MarcadAgua);
    const bool logo = TDFeReportFortes::LoadLogo(*RLEvento.Find<Image>("rliLogo"), printer_.Logo);
    for (const char* n : {"rllTitulo", "rllLinha1", "rllLinha2"}) {
        // With a logo the texts start at 88, clear of the picture, which ends at 82. Both settings
        // end at 738, so the right edge does not move.
        L(n).Left = logo ? 88 : 8;
        L(n).Width = logo ? 650 : 730;
    }
    // The note's identification from its key: only a whole key has those parts.
    const std::string key = OnlyDigits(e.chNFe);
    // Two tests are needed: a key with spaces between its groups still yields 44 digits but
    // differs from the trimmed original, so it is refused. The substr calls below rely on this
    // length. The exception leaves through the BeforePrint hook.
    if (key.size() != 44 || key != Trim(e.chNFe))
        throw EQkNFeException("Chave de acesso do evento inválida: \"" + e.chNFe + "\" (são 44 dígitos)");
    L("rllModelo").Caption = key.substr(20, 2);
    L("rllSerie").Caption = key.substr(22, 3);
    // Takes the nine digits from offset 25 in groups of three: "000001234" prints as
    // "000.001.234".
    L("rllNumNF").Caption = key.substr(25, 3) + "." + key.substr(28, 3) + "." + key.substr(31, 3);
    // The key holds the year before the month, so "2405" at offset 2 prints as "05/24".
    L("rllEmissao").Caption = key.substr(4, 2) + "/" + key.substr(2, 2);
    L("rllChave").Caption = QkDFeUtil::FormatAccessKey(key);
    RLEvento.Find<Barcode>("rlbCodigoBarras")->Caption = key;
    L("rllOrgao").Caption = std::to_string(e.GetOrgaoCode());
    // Any environment other than production prints the notice that the event has no fiscal value.
    L("rllTipoAmbiente").Caption = e.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    L("rllEmissaoEvento").Caption = DT(e.dhEvento);
    L("rllTipoEvento").Caption = e.GetEventTypeCode();
    L("rllDescricaoEvento").Caption = e.GetEventDescription();
    L("rllSequenciaEvento").Caption = std::to_string(e.nSeqEvento);
    L("rllVersaoEvento").Caption = e.versaoEvento;
    L("rllStatus").Caption = std::to_string(a.cStat) + " - " + a.xMotivo;
    L("rllProtocolo").Caption = a.nProt;
    L("rllDataHoraRegistro").Caption = DT(a.dhRegEvento);
    // Without a document the party captions are left alone; their bands were hidden above.
    if (document_) {
        auto party = [&](const std::string& p, const std::string& name, const std::string& doc, const TEndereco& d,
                         const std::string& ie) {
            L(p + "Nome").Caption = name;
            L(p + "CNPJ").Caption = Doc(doc, printer_.MascararDocumentos);
            // The complement brings its own leading space, so an address without one has no
            // trailing blank.
            L(p + "Endereco").Caption = d.xLgr + ", " + d.nro + (d.xCpl.empty() ? "" : " " + d.xCpl);
            L(p + "Bairro").Caption = d.xBairro;
            L(p + "CEP").Caption = Cep(d.CEP);
            L(p + "Municipio").Caption = d.xMun;
            L(p + "Fone").Caption = d.fone.empty() ? "" : FormatPhone(OnlyDigits(d.fone));
            L(p + "UF").Caption = d.UF;
            L(p + "IE").Caption = ie;
        };
        party("rllEmit", document_->Emit.xNome, document_->Emit.CNPJCPF, document_->Emit.EnderEmit, document_->Emit.IE);
        party("rllDest", document_->Dest.xNome, document_->Dest.CNPJCPF, document_->Dest.EnderDest, document_->Dest.IE);
    }
    const TDetEvento& d = e.detEvento;
    Label& title = L("rllTitulo");
    // This second switch writes the texts for the bands the first one showed, so a new event type
    // needs a case in both.
    switch (e.tpEvento) {
        case teCCe:
            title.Caption = "CARTA DE CORREÇÃO ELETRÔNICA";
            L("RLLabel21").Caption = "CONDIÇÕES DE USO";
            M("rlmCondUso").Text = ConditionsText(d.xCondUso());
            // A correction holding several items separated by semicolons prints one item per line.
            M("rlmCorrecao").Text = Replace(d.xCorrecao, ";", "\r\n");
            break;
        case teCancelamento:
            title.Caption = "CANCELAMENTO DE NF-E";
            M("rlmJustificativa").Text = d.xJust;
            break;
        case teManifDestConfirmacao: title.Caption = "CONFIRMAÇÃO DA OPERAÇÃO"; break;
        case teManifDestCiencia: title.Caption = "CIÊNCIA DA EMISSÃO/OPERAÇÃO"; break;
        case teManifDestDesconhecimento: title.Caption = "DESCONHECIMENTO DA OPERAÇÃO"; break;
        case teManifDestOperNaoRealizada:
            title.Caption = "OPERAÇÃO NÃO REALIZADA";
            M("rlmJustificativa").Text = d.xJust;
            break;
        case teEPECNFe:
            title.Caption = "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC";
            L("RLLabel21").Caption = "DESCRIÇÃO";
            // The padded names line the colons up in a fixed-width font such as Courier New; in a
            // proportional font they are only roughly aligned.
            M("rlmCondUso").Text = "Destinatário    : " + Doc(d.dest.CNPJCPF, printer_.MascararDocumentos) +
                                   "\r\nValor da Nota   : " + FormatFloat("#,###,###,###,##0.00", d.vNF) +
                                   "\r\nValor do ICMS   : " + FormatFloat("#,###,###,###,##0.00", d.vICMS) +
                                   "\r\nValor do ICMS ST: " + FormatFloat("#,###,###,###,##0.00", d.vST);
            break;
        case teCancelamentoPorSubstituicao:
            title.Caption = "CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO";
            // The key in chNFeRef follows the reason on its own line.
            M("rlmJustificativa").Text = d.xJust + "\r\n" + d.chNFeRef;
            break;
        default: break;
    }
    // Copied after the switch so that both places show the same name. An event type without a case
    // keeps Build's "NOME DO EVENTO" in both.
    L("rllNomeEvento").Caption = title.Caption;
    L("rllSistema").Visible = !printer_.Sistema.empty();
    L("rllSistema").Caption = printer_.Sistema;
    // The print time shares this label, so an empty user name hides the time as well.
    L("rllUsuario").Visible = !printer_.Usuario.empty();
    L("rllUsuario").Caption = "DATA / HORA DA IMPRESSÃO: " + DT(DateTime::Now()) + " - " + printer_.Usuario;
}

// Sets the PDF's title and keywords from the note. Without a document it returns at once and the
// report keeps the values it had.
void TfrlDANFeEventoRLRetrato::SetPDFDocumentInfo() {
    if (!document_) return;
    const std::string number = FormatFloat("000,000,000", double(document_->Ide.nNF));
    RLEvento.DocumentTitle = "Evento - Nota fiscal nº " + number;
    RLEvento.Keywords = "Número:" + number + "; Data de emissão: " + D(document_->Ide.dEmi) + "; Destinatário: " +
                        document_->Dest.xNome + "; CNPJ: " + document_->Dest.CNPJCPF +
                        "; Valor total: " + FormatFloat(",0.00", document_->Total.ICMSTot.vNF);
}

void TfrlDANFeEventoRLRetrato::PrintEvent(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event,
                                          const TNFe* document) {
    // The form lives on the stack, and the hooks point into it, so it has to last until
    // PreviewOrPrint returns.
    TfrlDANFeEventoRLRetrato form(printer, event, document);
    // OnlyDigits drops the letters at the front of the note's Id and leaves the key's digits;
    // without a document an empty text is passed.
    TDFeReportFortes::PreviewOrPrint(form.RLEvento, printer, document ? OnlyDigits(document->infNFe.Id) : std::string());
}

void TfrlDANFeEventoRLRetrato::SaveEventPDFToFile(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event,
                                                  const TNFe* document, const std::string& file) {
    TfrlDANFeEventoRLRetrato form(printer, event, document);
    // The document information has to be set before the report is written out.
    form.SetPDFDocumentInfo();
    TDFeReportFortes::SaveReportPDF(form.RLEvento, form.RLPDFFilter1, printer, file);
}

void TfrlDANFeEventoRLRetrato::SaveEventPDFToStream(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event,
                                                    const TNFe* document, std::ostream& out) {
    TfrlDANFeEventoRLRetrato form(printer, event, document);
    form.SetPDFDocumentInfo();
    TDFeReportFortes::WriteReportPDF(form.RLEvento, form.RLPDFFilter1, printer, out);
}

// Scales the picture down to the page width if it is wider, keeps its proportions, and centres it.
// A picture twice as wide as kPortraitWidth is halved in both directions; a narrower one keeps its
// size.
void TfrlDANFeEventoRLRetrato::PlaceWatermark() {
    Image* mark = watermark_;
    if (!mark || !mark->Visible || !mark->Picture) return;
    mark->Width = std::min(double(mark->Picture->width()), kPortraitWidth);
    // The lower limit of 1 avoids a division by zero for a picture without width.
    mark->Height = mark->Picture->height() * mark->Width / std::max(1, mark->Picture->width());
    mark->Left = std::floor((kPortraitWidth - mark->Width) / 2);
    // Centred between the page top and the bottom of its band; a band that
    // did not print (or another type's) gives the last printed band's bottom.
    double bottom = -1;
    // An empty band name takes the fallback below, as an unprinted band does.
    const Band* own = watermarkBand_.empty() ? nullptr : RLEvento.FindBand(watermarkBand_);
    if (own && own->PrintedTop >= 0) {
        bottom = own->PrintedTop + own->PrintHeight();
    } else {
        // The page footer is left out because it is aligned to the page bottom and would win the
        // comparison.
        for (const auto& b : RLEvento.Bands())
            if (b->PrintedTop >= 0 && b->Type != BandType::PageFooter)
                bottom = std::max(bottom, b->PrintedTop + b->PrintHeight());
    }
    // With bottom at 700 and a mark 300 high, the top is 200. A mark taller than bottom would give
    // a negative top, which becomes 0; so does a page where no band counted and bottom is still
    // -1.
    mark->Top = std::max(0.0, std::floor((bottom - mark->Height) / 2));
}

}  // namespace qk
