/*
 * Lays out and fills the A4 page for one manifest event. The constructor builds the bands and
 * controls with fixed captions; the values come later, when the report's BeforePrint handler
 * applies the margins and calls Fill. Fill finds the controls by name, so a name changed in Build
 * must change there too. The event's kind selects the headings from a table and the detail lines
 * in DescriptionText, while the manifest pointer may be null and then its bands are hidden.
 */
#include "dfe/print/MDFeDAEventoRLRetrato.h"

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/MDFe.h"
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

// The page's titles by event kind: the big title, its two lines and the
// event band's own name.
struct EventTitles {
    TpcnTipoEvento type;
    const char* title;
    const char* line1;
    const char* line2;
    // Shown in the event band; for the inclusion of documents it is shorter than the big title.
    const char* band;
};

// These are the same five kinds that DescriptionText has a case for. Fill shows the description
// band for a kind listed here, so a row added without a matching case would print that band with
// an empty memo.
constexpr EventTitles kTitles[] = {
    {teCancelamento, "CANCELAMENTO",
     "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "CANCELAMENTO"},
    {teEncerramento, "ENCERRAMENTO",
     "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "ENCERRAMENTO"},
    {teInclusaoCondutor, "INCLUSÃO DE CONDUTOR",
     "Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE CONDUTOR NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE CONDUTOR"},
    {teEvento110115, "INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS",
     "Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE DF-e"},
    {teEvento110116, "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
     "Não possui valor fiscal, simples representação do Pagamento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO PAGAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"},
};

// Returns a pointer into the static table, or null for a kind without a row, which makes Fill keep
// the general headings.
const EventTitles* TitlesOf(TpcnTipoEvento type) {
    for (const EventTitles& t : kTitles)
        if (t.type == type) return &t;
    return nullptr;
}

}  // namespace

std::string TfrmMDFeDAEventoRLRetrato::DescriptionText(const mdfe::TInfEvento& e) {
    const mdfe::TDetEvento& d = e.detEvento;
    switch (e.tpEvento) {
        case teCancelamento:
            // The blanks before the colons bring the labels to the same 27 characters, so the
            // colons line up in the memo's Courier New font. A reworded label needs its padding
            // counted again.
            return "Protocolo do MDFe Cancelado: " + d.nProt + "\r\nMotivo do Cancelamento     : " + d.xJust;
        case teEncerramento:
            return "Protocolo do MDFe Encerrado: " + d.nProt + "\r\nData do Encerramento       : " + D(d.dtEnc) +
                   "\r\nCódigo da UF               : " + std::to_string(d.cUF) +
                   "\r\nCódigo do Município        : " + std::to_string(d.cMun);
        case teInclusaoCondutor:
            return "Dados do Motorista\r\nCPF : " + FormatCPF(OnlyDigits(d.CPF)) + "\r\nNome: " + d.xNome;
        case teEvento110115: {
            std::string text = "Chaves das NF-e - Local de Carregamento: " + d.xMunCarrega;
            // Adds one line for each document, its unloading city and formatted key. Without
            // documents only the line with the loading city remains.
            for (int i = 0; i < d.infDoc.Count(); ++i)
                text += "\r\n" + d.infDoc.Items(i).xMunDescarga + " - " +
                        QkDFeUtil::FormatAccessKey(d.infDoc.Items(i).chNFe);
            return text;
        }
        case teEvento110116: return "Protocolo do MDFe Pago: " + d.nProt;
        default: return {};
    }
}

TfrmMDFeDAEventoRLRetrato::TfrmMDFeDAEventoRLRetrato(TQkMDFeDAMDFeRL& printer,
                                                     const mdfe::TInfEventoCollectionItem& event,
                                                     const mdfe::TMDFe* manifest)
    : TfrmMDFeDAEventoRL(printer, event, manifest) {
    RLMDFeEvento.PageSizeMm = QSizeF(210, 297);
    RLMDFeEvento.Title = "Evento: " + FormatFloat("000,000,000", double(event.InfEvento.nSeqEvento));
    // The handler runs when the report starts, after Build has made the controls that Fill looks
    // up. It captures this, so the page object must outlive the run.
    RLMDFeEvento.BeforePrint = [this](Report&) {
        TDFeReportFortes::ApplyMargins(RLMDFeEvento, printer_);
        Fill();
    };
    Build();
}

void TfrmMDFeDAEventoRLRetrato::Build() {
    Report& r = RLMDFeEvento;
    {
        Band& b = r.AddBand(BandType::Title, "rlbTitulo", 74);
        Box(b, "rliTitulo", 0, 0, kPortraitWidth, 70);
        b.Add<Image>("rliLogo").SetBounds(4, 4, 78, 62);
        Lbl(b, "rllTituloEvento", 8, 8, 730, 20, "EVENTO", F(14, true), Align::Center);
        // This line and the next are general wording, which stays on the page for event kinds that
        // have no row in kTitles.
        Lbl(b, "rllLinha1", 8, 32, 730, 12, "Não possui valor fiscal, simples representação do evento indicado abaixo.",
            F(8), Align::Center);
        Lbl(b, "rllLinha2", 8, 46, 730, 12, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", F(8),
            Align::Center);
    }
    {
        Band& b = Grid(r, "rlbDocumento", "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e",
                       {{{"rllModelo", "MODELO", 0, 70},
                         {"rllSerie", "SÉRIE", 70, 130},
                         {"rllNumero", "NÚMERO", 130, 250},
                         {"rllEmissao", "DATA E HORA DE EMISSÃO", 250, 400},
                         {"rllChave", "CHAVE DE ACESSO", 400, kPortraitWidth}}});
        // A grid of one row is 44 high with its frame ending at 38. The extra 46 make room for the
        // barcode from 42 to 82, centred at (742 - 280) / 2 = 231.
        b.Height += 46;
        b.Add<Barcode>("rlbCodigoBarras").SetBounds(231, 42, 280, 40);
    }
    Grid(r, "rlbEmitente", "EMITENTE",
         {{{"rllEmitNome", "NOME / RAZÃO SOCIAL", 0, 520}, {"rllEmitCNPJ", "CNPJ", 520, kPortraitWidth}},
          {{"rllEmitEndereco", "ENDEREÇO", 0, 420},
           {"rllEmitBairro", "BAIRRO / DISTRITO", 420, 620},
           {"rllEmitCEP", "CEP", 620, kPortraitWidth}},
          {{"rllEmitMunicipio", "MUNICÍPIO", 0, 360},
           {"rllEmitFone", "FONE / FAX", 360, 520},
           {"rllEmitIE", "INSCRIÇÃO ESTADUAL", 520, kPortraitWidth}}});
    Grid(r, "rlbEvento", "EVENTO",
         {{{"rllNomeEvento", "EVENTO", 0, kPortraitWidth}},
          {{"rllOrgao", "ORGÃO", 0, 90},
           {"rllTipoAmbiente", "AMBIENTE", 90, 420},
           {"rllEmissaoEvento", "DATA E HORA DO EVENTO", 420, kPortraitWidth}},
          {{"rllTipoEvento", "EVENTO", 0, 90},
           {"rllDescricaoEvento", "DESCRIÇÃO DO EVENTO", 90, 580},
           {"rllSequenciaEvento", "SEQUÊNCIA DO EVENTO", 580, kPortraitWidth}},
          {{"rllStatus", "STATUS", 0, 420}, {"rllProtocolo", "PROTOCOLO", 420, kPortraitWidth}}});
    {
        Band& b = r.AddBand(BandType::Title, "rlbDescricao", 40);
        // The band grows with the memo, whose AutoStretch makes it as tall as its text needs.
        b.AutoExpand = true;
        Lbl(b, "rllDescricaoTitulo", 0, 2, kPortraitWidth, 10, "DESCRIÇÃO", F(7, true));
        Lbl(b, "rllHomologacao", 0, 14, kPortraitWidth, 16, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", F(11, true),
            Align::Center)
            .MinFontSize = 7;
        Memo& m = b.Add<Memo>("rlmDescricao");
        m.SetBounds(4, 32, kPortraitWidth - 8, 12);
        m.font = F(8, false, "Courier New");
        m.AutoStretch = true;
        // Without the homologation line the memo moves up from 32 to 14 and closes the gap. This
        // relies on the visibility that Fill sets. The memo is captured by reference and must live
        // as long as the band.
        b.BeforePrint = [&m](Band& band, bool&) {
            m.Top = band.Find("rllHomologacao")->Visible ? 32 : 14;
        };
    }
    {
        Band& b = r.AddBand(BandType::PageFooter, "rlbRodape", 14);
        b.AlignToBottom = true;
        Lbl(b, "rllSistemaUsuario", 0, 2, kPortraitWidth, 10, "", F(6), Align::Right);
    }
}

void TfrmMDFeDAEventoRLRetrato::Fill() {
    Report& r = RLMDFeEvento;
    const mdfe::TInfEvento& e = event_.InfEvento;
    const mdfe::TRetInfEvento& a = event_.RetInfEvento;
    // The result of Find is dereferenced unchecked, so each name passed here must belong to a
    // Label created in Build.
    auto L = [&r](const char* name) -> Label& { return *r.Find<Label>(name); };

    // LoadLogo clears the image first, so a run without a usable logo leaves no earlier picture
    // behind.
    const bool logo = TDFeReportFortes::LoadLogo(*r.Find<Image>("rliLogo"), printer_.Logo);
    for (const char* n : {"rllTituloEvento", "rllLinha1", "rllLinha2"}) {
        // With a logo the headings start right of the picture, which ends at 82. Both settings
        // share a right edge: 88 + 650 and 8 + 730 are 738.
        L(n).Left = logo ? 88 : 8;
        L(n).Width = logo ? 650 : 730;
    }
    const EventTitles* titles = TitlesOf(e.tpEvento);
    if (titles) {
        L("rllTituloEvento").Caption = titles->title;
        L("rllLinha1").Caption = titles->line1;
        L("rllLinha2").Caption = titles->line2;
        L("rllNomeEvento").Caption = titles->band;
    } else {
        // A kind outside the table has no band title, so the event's own description stands in;
        // the three heading lines keep the captions from Build.
        L("rllNomeEvento").Caption = e.EventDescription();
    }

    // Both bands take their values from the manifest alone, so they are shown or hidden together.
    r.FindBand("rlbDocumento")->Visible = r.FindBand("rlbEmitente")->Visible = mdfe_ != nullptr;
    if (mdfe_) {
        // The barcode needs the bare digits of the Id; the printed key is a formatted copy of the
        // same digits.
        const std::string key = OnlyDigits(mdfe_->infMDFe.Id);
        L("rllModelo").Caption = mdfe_->Ide.mod;
        // Series 1 is printed as "001"; longer numbers keep their digits.
        L("rllSerie").Caption = PadLeft(std::to_string(mdfe_->Ide.serie), 3, '0');
        L("rllNumero").Caption = FormatFloat("000,000,000", double(mdfe_->Ide.nMDF));
        L("rllEmissao").Caption = DT(mdfe_->Ide.dhEmi);
        L("rllChave").Caption = QkDFeUtil::FormatAccessKey(key);
        r.Find<Barcode>("rlbCodigoBarras")->Caption = key;
        const mdfe::Temit& em = mdfe_->Emit;
        L("rllEmitNome").Caption = em.xNome;
        L("rllEmitCNPJ").Caption = Doc(em.CNPJCPF, printer_.MascararDocumentos);
        L("rllEmitEndereco").Caption = em.enderEmit.xLgr + ", " + em.enderEmit.nro;
        L("rllEmitBairro").Caption = em.enderEmit.xBairro;
        L("rllEmitCEP").Caption = Cep(em.enderEmit.CEP);
        L("rllEmitMunicipio").Caption = em.enderEmit.xMun + " - " + em.enderEmit.UF;
        // An empty phone stays blank and is not put through the mask.
        L("rllEmitFone").Caption = em.enderEmit.fone.empty() ? "" : FormatPhone(OnlyDigits(em.enderEmit.fone));
        L("rllEmitIE").Caption = em.IE;
    }

    L("rllOrgao").Caption = std::to_string(e.cOrgao());
    // Each value other than taProducao gets the homologation wording.
    L("rllTipoAmbiente").Caption = e.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    L("rllEmissaoEvento").Caption = DT(e.dhEvento);
    L("rllTipoEvento").Caption = e.EventCodeText();
    L("rllDescricaoEvento").Caption = e.EventDescription();
    L("rllSequenciaEvento").Caption = std::to_string(e.nSeqEvento);
    L("rllStatus").Caption = std::to_string(a.cStat) + " - " + a.xMotivo;
    // The registration time is formatted only when the answer has one; otherwise the protocol
    // number stands alone.
    L("rllProtocolo").Caption = a.nProt + " " + (a.dhRegEvento.IsEmpty() ? std::string() : DT(a.dhRegEvento));

    const bool homologation = e.tpAmb == taHomologacao;
    // The band carries both the details and the homologation warning, so either one is reason to
    // show it. A kind without titles in homologation gets the warning above an empty memo.
    r.FindBand("rlbDescricao")->Visible = titles != nullptr || homologation;
    L("rllHomologacao").Visible = homologation;
    r.Find<Memo>("rlmDescricao")->Text = DescriptionText(e);

    L("rllSistemaUsuario").Caption = printer_.Sistema + " - " + printer_.Usuario;
}

}  // namespace qk
