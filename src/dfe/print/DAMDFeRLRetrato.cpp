/*
 * Prints a cargo manifest on a portrait A4 page in two stages. The constructor calls Build once,
 * which creates the bands and controls with fixed captions and no manifest data. When the report
 * is about to print, its BeforePrint handler applies the margins and runs Fill, which looks the
 * controls up by name, writes the values and hides the bands of the other transport modes. Fill
 * also leaves in rows_ the list that the documents' sub-detail walks, with row_ as its cursor. A
 * control renamed in Build must be renamed in the Fill methods and handlers that look for it.
 */
#include "dfe/print/DAMDFeRLRetrato.h"

#include <cctype>
#include <stdexcept>

#include "dfe/mdfe/MDFe.h"
#include "dfe/mdfe/pmdfeConversaoMDFe.h"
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

const Font kHeading = F(7, true);
const Font kLines = F(7);
const Font kDocuments = F(7, false, "Courier New");

// Joins with a break between entries and none after the last: {"a", "b"} gives "a\r\nb", and an
// empty list gives an empty text, which blanks the memo it is assigned to.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
    return text;
}

// A memo that holds one entry per line, inset 2 units from each side of its column so the text
// stays off the rules. Word wrap is off because neighbouring columns are read across: a long name
// that wrapped would push the later names below their CPF.
Memo& Column(Band& b, const std::string& name, double l, double t, double w, double h) {
    Memo& m = b.Add<Memo>(name);
    m.SetBounds(l + 2, t, w - 4, h);
    m.font = kLines;
    m.WordWrap = false;
    return m;
}

}  // namespace

// --- rules that are plain functions -------------------------------------------------------

std::string TfrlDAMDFeRLRetrato::ObservationText(const std::string& infCpl) {
    // The tags are replaced first, then the semicolons, and the two leave different breaks:
    // "A<br>B;C" becomes "A\r\nB\rC". The memo that shows this text has to accept both as line
    // ends.
    return Replace(ReplaceIgnoringCase(infCpl, "<BR>", "\r\n"), ";", "\r");
}

// The first mark tells of the environment, or that nothing was sent; the second tells of the
// manifest's own state. They are independent, so a cancelled test manifest carries both. The
// caller's flags let a manifest be marked whose stored status does not show the event yet.
std::pair<std::string, std::string> TfrlDAMDFeRLRetrato::StatusMarks(const mdfe::TMDFe& m, bool cancelled,
                                                                     bool closed) {
    const int cStat = m.procMDFe.cStat;
    // A status below 1 means that no answer is stored. The return comes before the other tests, so
    // neither the test environment mark nor the cancelled and closed flags show on such a
    // manifest.
    if (cStat < 1) return {"MDF-E NÃO ENVIADO PARA SEFAZ", {}};
    std::pair<std::string, std::string> marks;
    if (m.Ide.tpAmb == taHomologacao) marks.first = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    // The three tests share one mark and the last that holds wins. With status 100 and both flags
    // set, "CANCELADO" is written and then replaced by "ENCERRADO"; status 110 replaces a
    // cancelled flag's text in the same way. Reordering these lines changes what prints.
    if (cStat == 101 || cancelled) marks.second = "MDF-e CANCELADO";
    if (cStat == 100 && closed) marks.second = "MDF-e ENCERRADO";
    if (cStat == 110) marks.second = "MDF-e DENEGADO";
    return marks;
}

// The input is trimmed and put in upper case before the test, so " abc1234 " gives "ABC-1234".
// "ABC1D23" comes back without a hyphen, since its last four characters are not all digits.
std::string TfrlDAMDFeRLRetrato::FormatPlate(const std::string& plate) {
    const std::string p = UpperCase(Trim(plate));
    // The length test must stay first: it stops the evaluation before the indexes and substr(3)
    // are reached on a short or empty plate. The casts are needed because isalpha is undefined for
    // a negative char, which an accented byte can be.
    const bool old = p.size() == 7 && std::isalpha(static_cast<unsigned char>(p[0])) &&
                     std::isalpha(static_cast<unsigned char>(p[1])) && std::isalpha(static_cast<unsigned char>(p[2])) &&
                     OnlyDigits(p.substr(3)) == p.substr(3);
    return old ? p.substr(0, 3) + "-" + p.substr(3) : p;
}

// Flattens the municipalities and their documents into printable lines, so that the sub-detail
// needs a single counter. A municipality with three documents gives three rows: its heading, a
// pair, and a row whose right side is empty. One without documents still gives its heading.
std::vector<TfrlDAMDFeRLRetrato::DocumentRow> TfrlDAMDFeRLRetrato::DocumentRows(const mdfe::TMDFe& m) {
    std::vector<DocumentRow> rows;
    const mdfe::TinfMunDescargaCollection& places = m.infDoc.infMunDescarga;
    for (int i = 0; i < places.Count(); ++i) {
        const mdfe::TinfMunDescargaCollectionItem& place = places.Items(i);
        rows.push_back({true, "Município de Descarregamento: " + place.xMunDescarga + " ", {}});
        // Gathers the five kinds in a fixed order, CT-e, CT, NF-e, NF and MDF-e, before they are
        // paired. Pairing runs over the joined list, so the last CT-e and the first NF-e may share
        // a row. The padding after each kind brings the keys to the same column in the fixed-pitch
        // font.
        std::vector<std::string> docs;
        for (int d = 0; d < place.infCTe.Count(); ++d)
            docs.push_back("CT-e          " + QkDFeUtil::FormatAccessKey(place.infCTe.Items(d).chCTe));
        for (int d = 0; d < place.infCT.Count(); ++d) {
            const mdfe::TinfCTCollectionItem& ct = place.infCT.Items(d);
            // The paper CT is identified by the manifest issuer's own document number, whereas the
            // paper NF below carries the CNPJ of its own entry. Both are followed by series and
            // number.
            docs.push_back("CT            " + Doc(m.Emit.CNPJCPF, false) + " - " + std::to_string(ct.serie) + "-" +
                           ct.nCT);
        }
        for (int d = 0; d < place.infNFe.Count(); ++d)
            docs.push_back("NF-e          " + QkDFeUtil::FormatAccessKey(place.infNFe.Items(d).chNFe));
        for (int d = 0; d < place.infNF.Count(); ++d) {
            const mdfe::TinfNFCollectionItem& nf = place.infNF.Items(d);
            docs.push_back("NF            " + Doc(nf.CNPJ, false) + " - " + std::to_string(nf.serie) + "-" +
                           std::to_string(nf.nNF));
        }
        for (int d = 0; d < place.infMDFeTransp.Count(); ++d)
            docs.push_back("MDF-e         " + QkDFeUtil::FormatAccessKey(place.infMDFeTransp.Items(d).chMDFe));
        // Left column first; the columns start afresh at each municipality.
        for (std::size_t d = 0; d < docs.size(); d += 2)
            rows.push_back({false, docs[d], d + 1 < docs.size() ? docs[d + 1] : std::string()});
    }
    return rows;
}

// --- the form -------------------------------------------------------------------------------

TfrlDAMDFeRLRetrato::TfrlDAMDFeRLRetrato(TQkMDFeDAMDFeRL& printer, const mdfe::TMDFe& manifest)
    : TfrlDAMDFeRL(printer, manifest) {
    RLMDFe.PageSizeMm = QSizeF(210, 297);
    RLMDFe.Title = "Manifesto Eletrônico de Documentos Fiscais - MDF-e";
    // as the DANFE's: the print job and a PDF saved from the preview take the key
    RLMDFe.JobTitle = OnlyDigits(manifest.infMDFe.Id);
    // Gives the report a single master record: record 1 exists and record 2 ends the run. The
    // documents repeat through the sub-detail, not through this counter.
    RLMDFe.DataRecord = [](int rec) { return rec == 1; };
    // The filling waits until printing starts, so printer settings changed after construction
    // still take effect. The handler refers to this object, which must stay alive and in place
    // while the report can print.
    RLMDFe.BeforePrint = [this](Report&) {
        TDFeReportFortes::ApplyMargins(RLMDFe, printer_);
        Fill();
    };
    // Has to run before the report can print, because Fill dereferences the result of Find for
    // controls that are created here.
    Build();
}

// Coordinates are relative to each band, and a band is usually 4 units taller than its frame to
// leave a gap below: 124 against 120 in the first. Cell takes its left and right edges, not a left
// and a width, then top and height, so the model cell runs from 0 to 60 and ends at 84 + 36 = 120.
void TfrlDAMDFeRLRetrato::Build() {
    Report& r = RLMDFe;
    {
        Band& b = r.AddBand(BandType::PageHeader, "rlb_1_DadosManifesto", 124);
        Box(b, "rliDadosManifesto", 0, 0, kPortraitWidth, 120);
        b.Add<Image>("rliLogo").SetBounds(4, 4, 100, 76);
        Lbl(b, "rllRazaoEmitente", 108, 4, 328, 14, "", F(9, true));
        Memo& issuer = b.Add<Memo>("rlmDadosEmitente");
        issuer.SetBounds(108, 20, 328, 62);
        issuer.font = kLines;
        VL(b, "rliDivisaoTitulo", 440, 0, 84);
        Lbl(b, "rllDAMDFE", 440, 8, 182, 18, "DAMDFE", F(14, true), Align::Center);
        Memo& subtitle = b.Add<Memo>("rlmDocumentoAuxiliar");
        subtitle.SetBounds(446, 32, 170, 30);
        subtitle.font = kLines;
        subtitle.align = Align::Center;
        subtitle.Text = "Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais";
        VL(b, "rliDivisaoQRCode", 622, 0, 120);
        b.Add<QRCode>("rliQRCode").SetBounds(626, 4, 112, 112);
        HL(b, "rliLinhaIdentificacao", 0, 84, 622);
        Cell(b, "rllModelo", "MODELO", 0, 60, 84, 36);
        Cell(b, "rllSerie", "SÉRIE", 60, 110, 84, 36);
        Cell(b, "rllNumero", "NÚMERO", 110, 220, 84, 36);
        Cell(b, "rllFolha", "FOLHA", 220, 290, 84, 36);
        // The cell is made for its caption and divider; its value label is hidden because two page
        // fields print in its place. They meet at 254, the current page ending there on the right
        // and the last page starting there with its slash, which reads as "2/5".
        b.Find("rllFolha")->Visible = false;
        PageField& page = b.Add<PageField>("rllPageNumber");
        page.SetBounds(222, 107, 32, 12);
        page.font = F(8);
        page.align = Align::Right;
        PageField& last = b.Add<PageField>("rllLastPage");
        last.SetBounds(254, 107, 34, 12);
        last.font = F(8);
        last.Kind = PageFieldKind::LastPageNumber;
        last.Prefix = "/";
        Cell(b, "rllEmissao", "DATA E HORA DE EMISSÃO", 290, 450, 84, 36);
        Cell(b, "rllUFCarrega", "UF Carrega", 450, 536, 84, 36);
        Cell(b, "rllUFDescarrega", "UF Descar.", 536, 622, 84, 36);
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_2_Chave", 150);
        Box(b, "rliChave", 0, 0, kPortraitWidth, 146);
        Cap(b, "rllControleFisco", 0, 0, 400, "Controle do Fisco");
        b.Add<Barcode>("rlbCodigoBarras").SetBounds(20, 12, 360, 42);
        Cap(b, "rllChaveCaption", 0, 58, 400, "Chave de acesso");
        Lbl(b, "rllChave", 4, 68, 392, 14, "", F(9, true), Align::Center);
        Lbl(b, "rllConsulteEm", 4, 86, 56, 10, "Consulte em:", kLines);
        Lbl(b, "rllConsulta", 62, 86, 334, 10, "", kLines);
        VL(b, "rliDivisaoProtocolo", 400, 0, 100);
        Cap(b, "rllProtocoloCaption", 400, 0, 342, "Protocolo de autorização de uso");
        // A grey ground without a border, set behind the protocol text. FillKey shows it for a
        // contingency notice and hides it when an authorisation is printed.
        Frame& panel = Box(b, "rliContingencia", 402, 11, 338, 86);
        panel.Pen = 0;
        panel.Filled = true;
        panel.Fill = kLightGrey;
        Memo& protocol = b.Add<Memo>("rlmProtocolo");
        protocol.SetBounds(406, 14, 330, 80);
        protocol.font = F(8, true);
        protocol.align = Align::Center;
        HL(b, "rliLinhaModal", 0, 100, kPortraitWidth);
        Lbl(b, "rllModal", 0, 103, kPortraitWidth, 14, "", F(10, true), Align::Center);
        HL(b, "rliLinhaTotais", 0, 118, kPortraitWidth);
        Cell(b, "rllqCTe", "QTDE CT-e", 0, 150, 118, 28);
        Cell(b, "rllqNFe", "QTDE NF-e", 150, 300, 118, 28);
        Cell(b, "rllPesoTotal", "PESO TOTAL (Kg)", 300, 480, 118, 28);
        // FillKey can hide the value cell together with its divider. This rule is not among the
        // controls it hides, so the weight cell stays closed at 480 either way.
        VL(b, "rliFimTotais", 480, 118, 28);
        Cell(b, "rllValorTotal", "VALOR TOTAL (R$)", 480, 611, 118, 28);
        Cell(b, "rllHoraSaida", "HORA DA SAÍDA", 611, kPortraitWidth, 118, 28);
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_3_Rodo", 208);
        Box(b, "rliRodo", 0, 0, kPortraitWidth, 204);
        VL(b, "rliDivisaoRodo", 371, 0, 152);
        Lbl(b, "rllVeiculo", 4, 2, 363, 10, "Veículo", kHeading);
        Cap(b, "rllPlaca", 0, 13, 185, "Placa");
        Cap(b, "rllRNTRC", 185, 13, 186, "RNTRC");
        // Plates and registries are two separate memos that form one table. They share top, height
        // and font, so line n of one stands beside line n of the other; the vouchers, drivers and
        // insurers below rely on the same arrangement.
        Column(b, "rlmPlaca", 0, 23, 185, 62);
        Column(b, "rlmRNTRC", 185, 23, 186, 62);
        HL(b, "rliLinhaValePedagio", 0, 86, 371);
        Lbl(b, "rllValePedagio", 4, 88, 363, 10, "Vale Pedágio", kHeading);
        Cap(b, "rllRespCNPJ", 0, 99, 124, "Responsável CNPJ");
        Cap(b, "rllFornCNPJ", 124, 99, 124, "Fornecedor CNPJ");
        Cap(b, "rllNumComprovante", 248, 99, 123, "N. Comprovante");
        Column(b, "rlmRespCNPJ", 0, 109, 124, 42);
        Column(b, "rlmFornCNPJ", 124, 109, 124, 42);
        Column(b, "rlmNumComprovante", 248, 109, 123, 42);
        Lbl(b, "rllCondutor", 375, 2, 363, 10, "Condutor", kHeading);
        Cap(b, "rllCPF", 371, 13, 110, "CPF");
        Cap(b, "rllNome", 481, 13, kPortraitWidth - 481, "Nome");
        Column(b, "rlmCPF", 371, 23, 110, 128);
        Column(b, "rlmCondutor", 481, 23, kPortraitWidth - 481, 128);
        HL(b, "rliLinhaSeguro", 0, 152, kPortraitWidth);
        Lbl(b, "rllResponsavelSeguro", 4, 154, 734, 10, "Responsável pelo Seguro - ", kHeading);
        Cap(b, "rllSeguradora", 0, 165, 371, "Nome da Seguradora");
        Cap(b, "rllApolice", 371, 165, 371, "Número da Apólice");
        VL(b, "rliDivisaoSeguro", 371, 165, 39);
        Column(b, "rlmSeguradora", 0, 175, 371, 28);
        Column(b, "rlmApolice", 371, 175, 371, 28);
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_4_Aereo", 54);
        Box(b, "rliAereo", 0, 0, kPortraitWidth, 50);
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_5_Aquav", 121);
        Box(b, "rliAquav", 0, 0, kPortraitWidth, 117);
        Cell(b, "rllCodEmbar", "Código da Embarcação", 0, 200, 0, 30);
        Cell(b, "rllNomeEmbar", "Nome da Embarcação", 200, kPortraitWidth, 0, 30);
        HL(b, "rliLinhaTerminais", 0, 30, kPortraitWidth);
        Cap(b, "rllTermCarreg", 0, 31, 371, "Terminal de Carregamento");
        Cap(b, "rllTermDescarreg", 371, 31, 371, "Terminal de Descarregamento");
        VL(b, "rliDivisaoTerminais", 371, 30, 87);
        Column(b, "rlmTermCarreg", 0, 41, 371, 74);
        Column(b, "rlmTermDescarreg", 371, 41, 371, 74);
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_6_Ferrov", 60);
        Box(b, "rliFerrov", 0, 0, kPortraitWidth, 56);
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_7_Observacao", 60);
        b.AutoExpand = true;
        HL(b, "rliLinhaObservacao", 0, 2, kPortraitWidth);
        Cap(b, "rllObservacao", 0, 3, kPortraitWidth, "Observação");
        // Both marks start at the places they take when both print, 18 units apart. The handler
        // below moves them for each print, so these tops are only starting values.
        for (auto [name, top] : {std::pair{"rllMsg1", 14.0}, {"rllMsg2", 32.0}}) {
            Label& mark = Lbl(b, name, 4, top, kPortraitWidth - 8, 18, "", F(12, true), Align::Center);
            mark.font.Color = kRed;
            mark.MinFontSize = 7;
        }
        Memo& obs = b.Add<Memo>("rlmObservacao");
        obs.SetBounds(4, 50, kPortraitWidth - 8, 12);
        obs.font = kLines;
        obs.AutoStretch = true;
        Lbl(b, "rllDataHoraImpressao", 4, 64, 440, 10, "", F(6));
        Lbl(b, "rllSistema", 446, 64, kPortraitWidth - 450, 10, "", F(6), Align::Right);
        // Marks that do not print give their place to the text; the
        // printing date follows its last line.
        b.BeforePrint = [this](Band& band, bool&) {
            double top = 14;
            for (const char* mark : {"rllMsg1", "rllMsg2"}) {
                Label& l = *RLMDFe.Find<Label>(mark);
                l.Visible = !l.Caption.empty();
                if (!l.Visible) continue;
                l.Top = top;
                top += 18;
            }
            Memo& text = *RLMDFe.Find<Memo>("rlmObservacao");
            text.Top = top;
            // An empty observation counts as no height at all, so the printing date moves up
            // directly under the marks or the caption.
            const double bottom = top + (text.Text.empty() ? 0 : text.NeededHeight());
            band.Find("rllDataHoraImpressao")->Top = band.Find("rllSistema")->Top = bottom + 2;
            band.Height = bottom + 14;
        };
    }
    {
        Band& b = r.AddBand(BandType::Title, "rlb_8_DocumentosTitulo", 18);
        HL(b, "rliLinhaDocumentos", 0, 2, kPortraitWidth);
        Lbl(b, "rllRelacaoDocumentos", 0, 4, kPortraitWidth, 12, "Relação dos Documentos Fiscais Eletrônicos", F(8, true),
            Align::Center);
    }
    {
        SubDetail& sub = r.AddSubDetail("subDocumentos");
        // The report counts from 1 and rows_ from 0, hence n - 1. The index is stored before the
        // range test, and the two bands below read rows_[row_] only for a record that was accepted
        // here. With an empty list the first call already returns false and nothing prints.
        sub.DataRecord = [this](int n) {
            row_ = std::size_t(n - 1);
            return row_ < rows_.size();
        };
        Band& heading = r.AddSubDetailBand(sub, BandType::Detail, "rlbMunicipio", 16);
        Lbl(heading, "rllMunicipio", 4, 3, kPortraitWidth - 8, 11, "", kHeading);
        // Both detail bands are offered each record and test the same flag in opposite senses, so
        // exactly one of them prints per row. This lets headings and documents have different
        // heights and fonts within one list.
        heading.BeforePrint = [this](Band& band, bool& print) {
            print = rows_[row_].heading;
            if (print) static_cast<Label*>(band.Find("rllMunicipio"))->Caption = rows_[row_].left;
        };
        Band& docs = r.AddSubDetailBand(sub, BandType::Detail, "rlbDocumentos", 11);
        Lbl(docs, "rllDocumentoEsquerda", 4, 0, 363, 11, "", kDocuments);
        Lbl(docs, "rllDocumentoDireita", 375, 0, 363, 11, "", kDocuments);
        docs.BeforePrint = [this](Band& band, bool& print) {
            print = !rows_[row_].heading;
            // Leaves before the labels are touched, so a heading's text never enters the
            // documents' band.
            if (!print) return;
            static_cast<Label*>(band.Find("rllDocumentoEsquerda"))->Caption = rows_[row_].left;
            static_cast<Label*>(band.Find("rllDocumentoDireita"))->Caption = rows_[row_].right;
        };
    }
}

// Works on controls that already exist and may only be called after Build. The bands' own handlers
// run later and use what is set here: the marks and text for the observation's height, and rows_
// for the documents.
void TfrlDAMDFeRLRetrato::Fill() {
    FillHeader();
    FillKey();
    const mdfe::TModalMDFe modal = mdfe_.Ide.modal;
    // All four mode bands are built every time and at most one stays visible. Each is set to shown
    // or hidden explicitly, so a mode that matches none of them hides them all.
    RLMDFe.FindBand("rlb_3_Rodo")->Visible = modal == mdfe::mdlRodoviario;
    RLMDFe.FindBand("rlb_4_Aereo")->Visible = modal == mdfe::mdlAereo;
    RLMDFe.FindBand("rlb_5_Aquav")->Visible = modal == mdfe::mdlAquaviario;
    RLMDFe.FindBand("rlb_6_Ferrov")->Visible = modal == mdfe::mdlFerroviario;
    if (modal == mdfe::mdlRodoviario) FillRoad();
    if (modal == mdfe::mdlAquaviario) FillWaterway();
    FillObservation();
    // Without the list, rows_ is emptied as well as the title hidden; otherwise the sub-detail
    // would go on printing rows below a missing title.
    const bool documents = printer_.ImprimeRelacaoDFe();
    rows_ = documents ? DocumentRows(mdfe_) : std::vector<DocumentRow>();
    RLMDFe.FindBand("rlb_8_DocumentosTitulo")->Visible = documents;
}

void TfrlDAMDFeRLRetrato::FillHeader() {
    Report& r = RLMDFe;
    const mdfe::Temit& e = mdfe_.Emit;
    const mdfe::TenderEmit& a = e.enderEmit;
    Image& logo = *r.Find<Image>("rliLogo");
    Label& name = *r.Find<Label>("rllRazaoEmitente");
    Memo& data = *r.Find<Memo>("rlmDadosEmitente");
    // Three layouts follow. With a normal logo the texts keep their place from 108 to 436. Without
    // one they start at 4 and take 432, which ends at the same 436. An expanded logo takes that
    // whole width itself, and the name and address are hidden because they would lie under it.
    const bool hasLogo = TDFeReportFortes::LoadLogo(logo, printer_.Logo);
    logo.Visible = hasLogo;
    if (!hasLogo) {
        name.Left = data.Left = 4;
        name.Width = data.Width = 432;
    } else if (printer_.ExpandeLogoMarca) {
        logo.SetBounds(4, 4, 432, 76);
        TDFeReportFortes::ApplyLogoExpansion(logo, printer_.ExpandeLogoMarcaConfig);
        name.Visible = data.Visible = false;
    }
    name.Caption = e.xNome;
    std::vector<std::string> lines;
    std::string street = a.xLgr;
    // The district is put before the number, giving "Rua A, Centro, 10". A number of "0" stands
    // for none and is left out together with its comma.
    if (!Trim(a.xBairro).empty()) street += ", " + a.xBairro;
    if (Trim(a.nro) != "0") street += ", " + a.nro;
    lines.push_back(street);
    if (!Trim(a.xCpl).empty()) lines.push_back(a.xCpl);
    lines.push_back(a.xMun + " - " + a.UF + "   CEP: " + Cep(a.CEP));
    lines.push_back("CNPJ: " + Doc(e.CNPJCPF, printer_.MascararDocumentos) + "   IE: " + e.IE);
    lines.push_back("TEL.: " + (a.fone.empty() ? std::string() : FormatPhone(OnlyDigits(a.fone))));
    // Trimming serves the test alone: with site and e-mail both empty, the two separating spaces
    // would otherwise count as text and add a blank line.
    const std::string contact = Trim(printer_.Site + "  " + printer_.Email);
    if (!contact.empty()) lines.push_back(printer_.Site + "  " + printer_.Email);
    data.Text = Lines(lines);

    const mdfe::TIde& ide = mdfe_.Ide;
    r.Find<Label>("rllModelo")->Caption = ide.mod;
    r.Find<Label>("rllSerie")->Caption = PadLeft(std::to_string(ide.serie), 3, '0');
    // Nine zero placeholders pad the number to a fixed width in groups of three, so 1234 prints
    // with five leading zeros. The series above is padded in the same spirit: 1 prints as "001".
    r.Find<Label>("rllNumero")->Caption = FormatFloat("000,000,000", double(ide.nMDF));
    r.Find<Label>("rllEmissao")->Caption = DT(ide.dhEmi);
    r.Find<Label>("rllUFCarrega")->Caption = ide.UFIni;
    r.Find<Label>("rllUFDescarrega")->Caption = ide.UFFim;
    QRCode& qr = *r.Find<QRCode>("rliQRCode");
    // Trimmed before the emptiness test, so a code made of blanks hides the symbol instead of
    // encoding spaces.
    qr.Caption = Trim(mdfe_.infMDFeSupl.qrCodMDFe);
    qr.Visible = !qr.Caption.empty();
}

// The bar code and the printed key both come from the digits of the manifest's Id, so its letter
// prefix reaches neither and the two cannot differ.
void TfrlDAMDFeRLRetrato::FillKey() {
    Report& r = RLMDFe;
    const std::string key = OnlyDigits(mdfe_.infMDFe.Id);
    r.Find<Barcode>("rlbCodigoBarras")->Caption = key;
    r.Find<Label>("rllChave")->Caption = QkDFeUtil::FormatAccessKey(key);
    r.Find<Label>("rllConsulta")->Caption = printer_.ConsultaMDFe;
    static constexpr const char* kModal[] = {"MODAL RODOVIÁRIO DE CARGA", "MODAL AÉREO DE CARGA",
                                             "MODAL AQUAVIÁRIO DE CARGA", "MODAL FERROVIÁRIO DE CARGA"};
    // The mode is used as an index, so these texts must keep the order of the enumeration. The
    // limit of 3 keeps a larger value inside the array; it would print the last text.
    r.Find<Label>("rllModal")->Caption = kModal[std::min<std::size_t>(mdfe_.Ide.modal, 3)];

    const mdfe::Ttot& tot = mdfe_.tot;
    r.Find<Label>("rllqCTe")->Caption = std::to_string(tot.qCTe);
    // One cell serves two counts. With 2 manifests and 5 NF-e it prints 2 under "QTDE MDF-e" and
    // the 5 does not appear; with no manifests it shows the NF-e count, even when that is zero.
    const bool manifests = tot.qMDFe > 0;
    r.Find<Label>("rllqNFeCaption")->Caption = manifests ? "QTDE MDF-e" : "QTDE NF-e";
    r.Find<Label>("rllqNFe")->Caption = std::to_string(manifests ? tot.qMDFe : tot.qNFe);
    r.Find<Label>("rllPesoTotalCaption")->Caption = tot.cUnid == cUnid02 ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)";
    r.Find<Label>("rllPesoTotal")->Caption = FormatFloat(",#0.0000", tot.qCarga);
    // the cargo's value and the departure time print only when the printer asks for them
    const bool value = (printer_.ImprimeDadosExtras & deValorTotal) != 0;
    // Divider, caption and value have to be switched together, or an empty titled cell would
    // remain. The caption text below is assigned regardless, which has no effect on the page while
    // the label is hidden.
    for (const char* name : {"rllValorTotalDiv", "rllValorTotalCaption", "rllValorTotal"})
        r.Find<Control>(name)->Visible = value;
    r.Find<Label>("rllValorTotal")->Caption = M(tot.vCarga);
    const bool departure = printer_.ImprimeHoraSaida;
    for (const char* name : {"rllHoraSaidaDiv", "rllHoraSaidaCaption", "rllHoraSaida"})
        r.Find<Control>(name)->Visible = departure;
    r.Find<Label>("rllHoraSaida")->Caption = Trim(printer_.ImprimeHoraSaida_Hora);

    const mdfe::TProcMDFeValues& proc = mdfe_.procMDFe;
    // A protocol text given by the printer replaces the manifest's own. Otherwise number and
    // receipt time are joined by three spaces, and the trim removes those spaces when either part
    // is missing.
    auto authorisation = [&] {
        if (!Trim(printer_.Protocolo).empty()) return printer_.Protocolo;
        return Trim(proc.nProt + "   " + (proc.dhRecbto.IsEmpty() ? std::string() : DT(proc.dhRecbto)));
    };
    // The notice needs both conditions: an emission type other than normal and no protocol number
    // in the manifest. Once the number arrives the authorisation prints, although the emission
    // type is unchanged. A protocol text set on the printer does not lift the notice.
    const bool contingency = mdfe_.Ide.tpEmis != teNormal && Trim(proc.nProt).empty();
    r.Find<Frame>("rliContingencia")->Visible = contingency;
    r.Find<Memo>("rlmProtocolo")->Text =
        contingency ? "EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (" +
                          FormatDateTime("dd/mm/yyyy hh:nn", mdfe_.Ide.dhEmi) + ")"
                    : authorisation();
}

void TfrlDAMDFeRLRetrato::FillRoad() {
    Report& r = RLMDFe;
    const mdfe::Trodo& rodo = mdfe_.rodo;
    // From layout version 3 the issuer's registry is read from the infANTT group, before that from
    // the road group itself. A vehicle whose owner has a registry shows the owner's; the others
    // fall back to this one.
    const std::string issuerRNTRC = mdfe_.infMDFe.versao >= 3 ? rodo.infANTT.RNTRC : rodo.RNTRC;
    auto rntrc = [&](const mdfe::Tprop& owner) { return Trim(owner.RNTRC).empty() ? issuerRNTRC : owner.RNTRC; };
    // The towing vehicle is always the first line and the trailers follow. Each step pushes to
    // both lists, even when a registry is empty, which keeps the two the same length.
    std::vector<std::string> plates{FormatPlate(rodo.veicTracao.placa) + " - " + rodo.veicTracao.UF};
    std::vector<std::string> registries{rntrc(rodo.veicTracao.prop)};
    for (int i = 0; i < rodo.veicReboque.Count(); ++i) {
        const mdfe::TveicReboqueCollectionItem& trailer = rodo.veicReboque.Items(i);
        plates.push_back(FormatPlate(trailer.placa) + " - " + trailer.UF);
        registries.push_back(rntrc(trailer.prop));
    }
    r.Find<Memo>("rlmPlaca")->Text = Lines(plates);
    r.Find<Memo>("rlmRNTRC")->Text = Lines(registries);

    std::vector<std::string> cpfs, names;
    for (int i = 0; i < rodo.veicTracao.condutor.Count(); ++i) {
        const mdfe::TcondutorCollectionItem& driver = rodo.veicTracao.condutor.Items(i);
        cpfs.push_back(FormatCPF(OnlyDigits(driver.CPF), printer_.MascararDocumentos));
        names.push_back(driver.xNome);
    }
    r.Find<Memo>("rlmCPF")->Text = Lines(cpfs);
    r.Find<Memo>("rlmCondutor")->Text = Lines(names);

    // The two places where vouchers may be stored are alternatives and are never merged: one entry
    // in the road group is enough to ignore infANTT. With neither filled the loop does not run and
    // the three columns are cleared.
    const mdfe::TdispCollection& vouchers = rodo.valePed.disp.Count() > 0 ? rodo.valePed.disp : rodo.infANTT.valePed.disp;
    std::vector<std::string> payers, suppliers, receipts;
    for (int i = 0; i < vouchers.Count(); ++i) {
        const mdfe::TdispCollectionItem& v = vouchers.Items(i);
        payers.push_back(Doc(v.CNPJPg, printer_.MascararDocumentos));
        suppliers.push_back(Doc(v.CNPJForn, printer_.MascararDocumentos));
        receipts.push_back(v.nCompra);
    }
    r.Find<Memo>("rlmRespCNPJ")->Text = Lines(payers);
    r.Find<Memo>("rlmFornCNPJ")->Text = Lines(suppliers);
    r.Find<Memo>("rlmNumComprovante")->Text = Lines(receipts);

    std::vector<std::string> insurers, policies;
    for (int i = 0; i < mdfe_.seg.Count(); ++i) {
        insurers.push_back(mdfe_.seg.Items(i).xSeg);
        policies.push_back(mdfe_.seg.Items(i).nApol);
    }
    // There is one line for the responsible party, so it is taken from the first policy, while
    // insurers and policy numbers are listed for every entry. Without insurance the caption ends
    // after its dash.
    r.Find<Label>("rllResponsavelSeguro")->Caption =
        "Responsável pelo Seguro - " +
        (mdfe_.seg.Count() > 0 ? mdfe::RspSeguroToDescription(mdfe_.seg.Items(0).respSeg) : std::string());
    r.Find<Memo>("rlmSeguradora")->Text = Lines(insurers);
    r.Find<Memo>("rlmApolice")->Text = Lines(policies);
}

void TfrlDAMDFeRLRetrato::FillWaterway() {
    Report& r = RLMDFe;
    const mdfe::Taquav& aquav = mdfe_.aquav;
    r.Find<Label>("rllCodEmbar")->Caption = aquav.cEmbar;
    r.Find<Label>("rllNomeEmbar")->Caption = aquav.xEmbar;
    // Loading and unloading terminals are independent lists that may differ in length; unlike the
    // road columns, lines at the same height have no relation to each other.
    std::vector<std::string> loading, unloading;
    for (int i = 0; i < aquav.infTermCarreg.Count(); ++i)
        loading.push_back(aquav.infTermCarreg.Items(i).cTermCarreg + " - " + aquav.infTermCarreg.Items(i).xTermCarreg);
    for (int i = 0; i < aquav.infTermDescarreg.Count(); ++i)
        unloading.push_back(aquav.infTermDescarreg.Items(i).cTermDescarreg + " - " +
                            aquav.infTermDescarreg.Items(i).xTermDescarreg);
    r.Find<Memo>("rlmTermCarreg")->Text = Lines(loading);
    r.Find<Memo>("rlmTermDescarreg")->Text = Lines(unloading);
}

void TfrlDAMDFeRLRetrato::FillObservation() {
    Report& r = RLMDFe;
    r.Find<Memo>("rlmObservacao")->Text = ObservationText(mdfe_.infAdic.infCpl);
    const auto [first, second] = StatusMarks(mdfe_, printer_.Cancelada, printer_.Encerrado);
    r.Find<Label>("rllMsg1")->Caption = first;
    r.Find<Label>("rllMsg2")->Caption = second;
    // The time is read while the report is being filled, so printing the same form again gives a
    // new time. The user is added only when it is more than blanks.
    std::string printed = "DATA / HORA DA IMPRESSÃO: " + DT(DateTime::Now());
    if (!Trim(printer_.Usuario).empty()) printed += " - " + printer_.Usuario;
    r.Find<Label>("rllDataHoraImpressao")->Caption = printed;
    r.Find<Label>("rllSistema")->Caption = printer_.Sistema;
}

}  // namespace qk
