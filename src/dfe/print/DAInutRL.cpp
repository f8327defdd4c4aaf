/*
 * Builds and prints the A4 page that reports the voiding of a range of NF-e numbers, on paper or
 * as a PDF. The static entry points make a temporary form, and the report's BeforePrint hook
 * applies the margins, then runs Build to create the controls and Fill to write the values into
 * them by name. The values come from the authority's reply in the voiding object. The optional
 * document matters for PDF output alone, where it supplies the title and keywords.
 */
#include "dfe/print/DAInutRL.h"

#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/print/DFeReportFortes.h"
#include "dfe/print/LayoutKit.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

using namespace report;
using namespace layout;

namespace {

// The frames, rules and centred texts all take this width, so the fixed column positions in Build
// have to stay within it.
constexpr double kWidth = 718;
// The design's type sizes in pixels, as points.
double Px(double px) { return px * 0.75; }
// Takes pixels, as the positions in Build do: Times(19) gives a font of 14.25 points.
Font Times(double px, bool bold = false) { return F(Px(px), bold, "Times New Roman"); }

// A caption over its value, as every field of the grid.
Label& Field(Band& b, const std::string& value, const std::string& caption, double left, double top, double width,
             Align a = Align::Left, bool bold = false) {
    // The caption takes 9 from top + 1 and the value 18 from top + 11, so a field ends at 29 and
    // fits a row of 32. The value label starts empty under the plain name, which is the one Fill
    // looks up.
    Lbl(b, value + "Caption", left, top + 1, width, 9, caption, Times(7), Align::Left, 10);
    return Lbl(b, value, left, top + 11, width, 18, "", Times(13, bold), a, 70);
}

}  // namespace

// Keeps references to the printer and the voiding and a pointer to the document, so they must
// outlive the form; document may be null.
TfrmNFeDAInutRLRetrato::TfrmNFeDAInutRLRetrato(TQkNFeDANFeRL& printer, const TinutNFe& voiding,
                                                 const TNFe* document)
    : printer_(printer), voiding_(voiding), document_(document) {
    RLNFeInut.PageSizeMm = QSizeF(210, 297);
    RLNFeInut.Creator = "QK52";
    // The hook captures this, and Fill needs the controls Build adds, so neither the order nor the
    // form's lifetime can change freely.
    RLNFeInut.BeforePrint = [this](Report&) {
        TDFeReportFortes::ApplyMargins(RLNFeInut, printer_);
        Build();
        Fill();
    };
}

void TfrmNFeDAInutRLRetrato::Build() {
    Report& r = RLNFeInut;
    {
        Band& b = r.AddBand(BandType::Title, "rlb_01_Titulo", 66);
        Box(b, "rlb_01_TituloQuadro", 0, 0, kWidth, 62);
        Lbl(b, "rllTitulo", 0, 6, kWidth, 22, "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", Times(19, true), Align::Center, 40);
        Lbl(b, "rllTexto1", 0, 30, kWidth, 13, "Não possui valor fiscal, simples representação do fato indicado abaixo.",
            Times(11), Align::Center, 40);
        Lbl(b, "rllTexto2", 0, 44, kWidth, 13, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", Times(11),
            Align::Center, 40);
    }
    {
        const double row = 32, top1 = 18;
        // With three rows of 32 below the 18 of the heading, the band is 18 + 96 + 101 = 215 high
        // and its frame 211. The 4 left over separate it from what follows.
        Band& b = r.AddBand(BandType::Title, "rlb_03_Inutilizacao", top1 + 3 * row + 101);
        Box(b, "rlb_03_InutilizacaoQuadro", 0, 0, kWidth, top1 + 3 * row + 97);
        Lbl(b, "rllTituloEvento", 4, 3, 400, 14, "INUTILIZAÇÃO DE NUMERAÇÃO", Times(11, true), Align::Left, 30);
        // Four rules, at 18, 50, 82 and 114, close the heading and the three rows; the last one
        // opens the justification area.
        for (int i = 0; i < 4; ++i) HL(b, "rliLinha" + std::to_string(i), 0, top1 + i * row, kWidth);
        // The offset t moves down one row at a time, so the fields and their vertical rules share
        // the same top.
        double t = top1;
        Field(b, "rllOrgao", "ORGÃO", 4, t, 36, Align::Center);
        VL(b, "rliOrgao", 43, t, row);
        Field(b, "rllTipoAmbiente", "AMBIENTE", 50, t, 660, Align::Left, true);
        t += row;
        Field(b, "rllAno", "ANO", 4, t, 62, Align::Center);
        VL(b, "rliAno", 70, t, row);
        Field(b, "rllModelo", "MODELO", 76, t, 58, Align::Center);
        VL(b, "rliModelo", 138, t, row);
        Field(b, "rllSerie", "SÉRIE", 144, t, 42, Align::Center);
        VL(b, "rliSerie", 190, t, row);
        Field(b, "rllNumeracao", "NÚMERAÇÃO INUTILIZADA", 194, t, 520);
        t += row;
        Field(b, "rllStatus", "STATUS", 4, t, 438);
        VL(b, "rliStatus", 446, t, row);
        Field(b, "rllProtocolo", "Nº PROTOCOLO", 450, t, 265, Align::Center);
        t += row;
        Lbl(b, "rllJustificativaCaption", 4, t + 1, 300, 9, "JUSTIFICATIVA", Times(7), Align::Left, 10);
        Memo& m = b.Add<Memo>("rllJustificativa");
        // Here t is 114, so the memo runs from 125 to 201 and stays inside the frame. No
        // AutoStretch is set here.
        m.SetBounds(4, t + 11, 699, 87 - 11);
        m.font = Times(13);
        m.Tag = 70;
        m.WordWrap = true;
    }
    {
        Band& b = r.AddBand(BandType::PageFooter, "rlb_07_Rodape", 16);
        b.AlignToBottom = true;
        HL(b, "rliRodape", 0, 0, kWidth);
        Lbl(b, "rllDataHoraImpressao", 0, 3, 420, 12, "DATA E HORA DA IMPRESSÃO: ", Times(9));
        Lbl(b, "rllblSistema", kWidth - 291, 3, 291, 12, "", Times(9), Align::Right);
    }
    // Fonts by the printer's choice; the designed weights stay.
    for (const auto& band : r.Bands())
        for (const auto& c : band->Controls()) {
            // Replaces the typeface that Times() gave, so it has to follow the creation of all
            // controls.
            switch (printer_.Fonte.Nome) {
                case nfCourierNew:
                    c->font.Name = "Courier New";
                    c->font.Size -= 1;
                    break;
                case nfArial: c->font.Name = "Arial"; break;
                default: c->font.Name = "Times New Roman"; break;
            }
        }
}

// Joins the system and user names for the footer: "X" and "Y" give "X - Y", and one alone stands
// without the dash. The fixed text appears when both are empty. The system name is trimmed, the
// user name is not.
std::string TfrmNFeDAInutRLRetrato::SystemText(const std::string& sistema, const std::string& usuario) {
    std::string text = Trim(sistema);
    if (!usuario.empty()) text = text.empty() ? usuario : text + " - " + usuario;
    return text.empty() ? "Impresso pelo QK52" : text;
}

// Reads the reply's fields, not those of the request, so the page shows what the authority
// answered.
void TfrmNFeDAInutRLRetrato::Fill() {
    const TRetInutNFe& v = voiding_.RetInutNFe;
    auto L = [this](const char* name) -> Label& { return *RLNFeInut.Find<Label>(name); };
    RLNFeInut.Title = "Inutilização";
    L("rllOrgao").Caption = std::to_string(v.cUF);
    L("rllTipoAmbiente").Caption = v.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    L("rllAno").Caption = std::to_string(v.ano);
    L("rllModelo").Caption = std::to_string(v.mod);
    L("rllSerie").Caption = std::to_string(v.serie);
    // A range of one number still prints both ends, as in "10 a 10".
    L("rllNumeracao").Caption = std::to_string(v.nNFIni) + " a " + std::to_string(v.nNFFin);
    L("rllStatus").Caption = std::to_string(v.cStat) + " - " + v.xMotivo;
    L("rllProtocolo").Caption = v.nProt + " " + DT(v.dhRecbto);
    RLNFeInut.Find<Memo>("rllJustificativa")->Text = v.xJust;
    // Writes the whole caption again, label included, over the text Build put there.
    L("rllDataHoraImpressao").Caption = "DATA E HORA DA IMPRESSÃO: " + DT(DateTime::Now());
    L("rllblSistema").Caption = SystemText(printer_.Sistema, printer_.Usuario);
}

// Needs the document for its number, date and recipient; without one the PDF keeps its earlier
// title and keywords.
void TfrmNFeDAInutRLRetrato::SetPDFDocumentInfo() {
    if (!document_) return;
    const std::string number = FormatFloat("000,000,000", double(document_->Ide.nNF));
    RLNFeInut.DocumentTitle = "Inutilização - Nota fiscal nº " + number;
    RLNFeInut.Keywords = "Número:" + number + "; Data de emissão: " + D(document_->Ide.dEmi) +
                         "; Destinatário: " + document_->Dest.xNome + "; CNPJ: " + document_->Dest.CNPJCPF;
}

void TfrmNFeDAInutRLRetrato::PrintVoiding(TQkNFeDANFeRL& printer, const TinutNFe& voiding, const TNFe* document) {
    TfrmNFeDAInutRLRetrato form(printer, voiding, document);
    // SetPDFDocumentInfo is not called on this path, so the document has no effect on the printed
    // page.
    TDFeReportFortes::PreviewOrPrint(form.RLNFeInut, printer);
}

void TfrmNFeDAInutRLRetrato::SaveVoidingPDFToFile(TQkNFeDANFeRL& printer, const TinutNFe& voiding,
                                                  const TNFe* document, const std::string& file) {
    TfrmNFeDAInutRLRetrato form(printer, voiding, document);
    // Has to come before the save, which writes the report out with its title and keywords.
    form.SetPDFDocumentInfo();
    TDFeReportFortes::SaveReportPDF(form.RLNFeInut, form.RLPDFFilter1, printer, file);
}

void TfrmNFeDAInutRLRetrato::SaveVoidingPDFToStream(TQkNFeDANFeRL& printer, const TinutNFe& voiding,
                                                    const TNFe* document, std::ostream& out) {
    // The form must last until WriteReportPDF returns, because the layout is built by a hook that
    // points into it.
    TfrmNFeDAInutRLRetrato form(printer, voiding, document);
    form.SetPDFDocumentInfo();
    TDFeReportFortes::WriteReportPDF(form.RLNFeInut, form.RLPDFFilter1, printer, out);
}

}  // namespace qk
