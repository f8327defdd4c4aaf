/*
 * Searches the issued notes and acts on the selected one. The controls are read into a Filter,
 * SearchSql turns it into SQL lines and parameters, and QRY is reopened with both; a series given
 * to the constructor narrows model and series beforehand. Consultation and cancellation go through
 * DM_DFE, store the answer with a short-lived NotaEngine and run the search again to show the
 * stored state at the same note. Preview and correction letter leave the list as it is.
 */
#include "invoicing/FormSelecionaNota.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormNotaCartaCorrecao.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NoteSituation.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::invoicing {

namespace {

const char* const kSelectNote = "Selecione uma Nota Fiscal!";
const char* const kNoProtocol = "A Nota Fiscal selecionada NÃO possui Protocolo de Autorização!";

// Declares the columns that SearchSql selects plus three calculated ones, so a column added to the
// SELECT and read by name here belongs in this list too.
void DeclareColumns(db::Dataset& q) {
    using db::FieldType;
    for (const char* c : {"ID", "MODELO", "SERIE", "NUMERO"}) q.AddField(c, FieldType::Integer);
    q.AddField("SITUACAO", FieldType::FixedChar, 1);
    q.AddField("ES", FieldType::FixedChar, 1);
    q.AddField("NFE_CHAVE", FieldType::String, 44);
    q.AddField("NFE_PROTOCOLO", FieldType::String, 20);
    q.AddField("CFOP1", FieldType::String, 4);
    q.AddField("CFOP2", FieldType::String, 4);
    q.AddField("NATUREZA_OPERACAO", FieldType::String, 100);
    q.AddField("DATA_EMISSAO", FieldType::Date);
    q.AddField("HORA_EMISSAO", FieldType::FixedChar, 5);
    q.AddField("VALOR_TOTAL_NOTA", FieldType::Float);
    for (const char* c : {"OBS_COMPLEMENTAR", "NFE_XML", "NFE_XML_CANCELA"}) q.AddField(c, FieldType::Memo);
    q.AddField("OBS_CANCELAMENTO", FieldType::String, 255);
    q.AddField("UF_CIDADE", FieldType::FixedChar, 2);
    q.AddField("ID_CIDADE", FieldType::Integer);
    q.AddField("ID_PAIS", FieldType::Integer);
    q.AddField("CALC_DESTINATARIO", FieldType::String, 200, false, db::FieldKind::Calculated);
    q.AddField("CALC_DESTINATARIO_CEP", FieldType::String, 10, false, db::FieldKind::Calculated);
    q.AddField("CALC_SITUACAO", FieldType::String, 20, false, db::FieldKind::Calculated);
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    // Qt makes buttons in a dialog autoDefault, and Enter in a search field could then press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

QSpinBox* NumberEdit(const char* name, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // A spin box stops at 99 unless told otherwise; nine digits are the width of the number in a
    // note's access key. Zero stands for no number given.
    s->setRange(0, 999999999);
    return s;
}

}  // namespace

TFormSelecionaNota::TFormSelecionaNota(int seriesId, QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaNota", parent),
      QRYDESTINATARIO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYDESTINATARIO", "FormSelecionaNota"),
      seriesId_(seriesId) {
    SetHeaderText("Selecionar Nota Fiscal Eletrônica");
    // Both ports get their real dialogs here and can be replaced afterwards, since the actions
    // call them through the function objects.
    InputQuery = &registry::QtInputQuery;
    ShowCorrectionLetter = [](int noteId) {
        TFormNotaCartaCorrecao form(noteId);
        form.ShowModal();
    };
    DeclareColumns(QRY);
    // Runs one recipient query for each row calculated. The guard closes the shared query on every
    // way out, and a note without a recipient row gets blank texts instead of a failed field read.
    QRY.OnCalcFields = [this](db::Dataset& q) {
        db::Query& recipient = QRYDESTINATARIO;
        registry::ClosesOnExit closes(recipient);
        registry::Reopen(recipient,
                         {"SELECT ID,NOME,DOCUMENTO,UF_CIDADE,CEP", "FROM NOTA_DESTINATARIO", "WHERE ID_NOTA = :IDNOTA"},
                         {{"IDNOTA", db::Value(int64_t(q.FieldByName("ID").AsInteger()))}});
        q.FieldByName("CALC_DESTINATARIO")
            .SetAsString(recipient.IsEmpty() ? ""
                                             : Funcoes::DescribePerson(recipient.FieldByName("UF_CIDADE").AsString(),
                                                                       recipient.FieldByName("DOCUMENTO").AsString(),
                                                                       recipient.FieldByName("NOME").AsString()));
        q.FieldByName("CALC_DESTINATARIO_CEP")
            .SetAsString(recipient.IsEmpty() ? "" : OnlyDigits(recipient.FieldByName("CEP").AsString()));
        q.FieldByName("CALC_SITUACAO").SetAsString(SituationText(q));
    };

    SpinEditNUMINI = registry::AddRowTo(SearchLayout, "Número Inicial", NumberEdit("SpinEditNUMINI", GroupBox1));
    SpinEditNUMFIM = registry::AddRowTo(SearchLayout, "Número Final", NumberEdit("SpinEditNUMFIM", GroupBox1));
    DateEditINI = registry::AddRowTo(SearchLayout, "Data Inicial", new ui::DateEdit(GroupBox1));
    DateEditINI->setObjectName("DateEditINI");
    DateEditFIM = registry::AddRowTo(SearchLayout, "Data Final", new ui::DateEdit(GroupBox1));
    DateEditFIM->setObjectName("DateEditFIM");
    auto* person = new QWidget(GroupBox1);
    auto* personRow = new QHBoxLayout(person);
    personRow->setContentsMargins(0, 0, 0, 0);
    EDTPESQUISAPESSOA = new QLineEdit(person);
    EDTPESQUISAPESSOA->setObjectName("EDTPESQUISAPESSOA");
    registry::AcceptDigitsOnly(EDTPESQUISAPESSOA);
    BTNBUSCAPESSOA = Button("BTNBUSCAPESSOA", "...", person);
    personRow->addWidget(EDTPESQUISAPESSOA, 1);
    personRow->addWidget(BTNBUSCAPESSOA);
    registry::AddLabelledRow(SearchLayout, "CNPJ / CPF do Destinatário", person);

    DBGrid1->AddColumn("MODELO", "Modelo");
    DBGrid1->AddColumn("SERIE", "Série");
    DBGrid1->AddColumn("NUMERO", "Número");
    DBGrid1->AddColumn("ES", "E/S");
    DBGrid1->AddColumn("DATA_EMISSAO", "Data Emissão");
    DBGrid1->AddColumn("HORA_EMISSAO", "Hora");
    DBGrid1->AddColumn("VALOR_TOTAL_NOTA", "Valor Nota R$");
    DBGrid1->AddColumn("CALC_DESTINATARIO", "Destinatário (Cliente / Fornecedor)");
    DBGrid1->AddColumn("NATUREZA_OPERACAO", "Natureza da Operação");
    DBGrid1->AddColumn("CALC_SITUACAO", "Situação");

    auto* actions = new QHBoxLayout;
    BTNCONSULTARDOCUMENTOWS = Button("BTNCONSULTARDOCUMENTOWS", "Consultar Documento", this);
    BTNCONSULTAPORTALNFE = Button("BTNCONSULTAPORTALNFE", "Consultar NF-e no Portal", this);
    BTNPREVIEWNFE = Button("BTNPREVIEWNFE", "Visualizar DANF-e", this);
    BTNACAONFE = Button("BTNACAONFE", "", this);
    for (QPushButton* b : {BTNCONSULTARDOCUMENTOWS, BTNCONSULTAPORTALNFE, BTNPREVIEWNFE, BTNACAONFE})
        actions->addWidget(b);
    actions->addStretch(1);
    BelowGrid->addLayout(actions);
    BTNACAONFE->hide();
    BTNCONSULTARDOCUMENTOWS->hide();
    ConnectClick(BTNBUSCAPESSOA, [this] { BTNBUSCAPESSOAClick(); });
    ConnectClick(BTNCONSULTARDOCUMENTOWS, [this] { BTNCONSULTARDOCUMENTOWSClick(); });
    ConnectClick(BTNCONSULTAPORTALNFE, [this] { BTNCONSULTAPORTALNFEClick(); });
    ConnectClick(BTNPREVIEWNFE, [this] { BTNPREVIEWNFEClick(); });
    // The button serves two actions and looks up the kind at the click, so SetAction may be called
    // after the form is built. With kind 0 a click does nothing.
    ConnectClick(BTNACAONFE, [this] {
        if (actionKind_ == 1) CancelSelectedNote();
        if (actionKind_ == 2) OpenCorrectionLetter();
    });

    // With a series the search is confined to its model and number, and the consultation is
    // offered. If the series row is not found, the defaults stay: model 55 and any series.
    if (seriesId_ > 0) {
        BTNCONSULTARDOCUMENTOWS->show();
        db::Query& series = registry::Dm().QRYVALIDA;
        registry::ClosesOnExit closes(series);
        registry::Reopen(series, {"SELECT MODELO, SERIE ", "FROM SERIE", "WHERE ID = :IDSERIE"},
                         {{"IDSERIE", db::Value(int64_t(seriesId_))}});
        if (!series.IsEmpty()) {
            modelFilter_ = series.FieldByName("MODELO").AsInteger();
            seriesFilter_ = series.FieldByName("SERIE").AsInteger();
        }
    }
}

void TFormSelecionaNota::SetAction(int kind) {
    // In this mode the form acts on notes itself instead of returning one, so the select button
    // goes and cancel becomes the exit. Kinds other than 1 and 2 also hide the action button.
    BTNSELECIONAR->hide();
    BTNCANCELAR->setText("Sair");
    actionKind_ = kind;
    BTNACAONFE->setVisible(kind == 1 || kind == 2);
    BTNACAONFE->setText(kind == 1 ? "Cancelar NF-e" : kind == 2 ? "Carta de Correção" : "");
}

void TFormSelecionaNota::FormShow() {
    registry::TFormBaseSeleciona::FormShow();
    SpinEditNUMINI->setFocus();
}

// Builds the text and fills params together, replacing what params held; each condition is added
// along with its own parameter, so the two must be changed in step. Values are bound and never
// written into the text.
std::vector<std::string> TFormSelecionaNota::SearchSql(const Filter& f, registry::Params& params) {
    std::vector<std::string> sql{"SELECT N.ID,N.MODELO,N.SERIE,N.NUMERO,N.SITUACAO,N.ES, N.NFE_CHAVE,N.NFE_PROTOCOLO, ",
                                 "  N.CFOP1,N.CFOP2,N.NATUREZA_OPERACAO,N.DATA_EMISSAO,N.HORA_EMISSAO, ",
                                 "  N.VALOR_TOTAL_NOTA, N.OBS_COMPLEMENTAR, N.OBS_CANCELAMENTO, ",
                                 "  N.NFE_XML,N.NFE_XML_CANCELA, ND.UF_CIDADE,ND.ID_CIDADE,ND.ID_PAIS",
                                 "FROM NOTA N",
                                 " LEFT JOIN NOTA_DESTINATARIO ND ON (ND.ID_NOTA = N.ID)",
                                 "WHERE N.ATIVO = 'S' ",
                                 " AND  N.MODELO = :MODELO"};
    params = {{"MODELO", db::Value(int64_t(f.model))}};
    // Series 0 is a real filter value; a negative one means any series.
    if (f.series >= 0) {
        sql.push_back(" AND  N.SERIE = :SERIE");
        params.emplace_back("SERIE", db::Value(int64_t(f.series)));
    }
    // Reduced to digits, so "12.345" and "12345" search alike. With this condition, notes that the
    // LEFT JOIN kept without a recipient drop out.
    const std::string document = OnlyDigits(f.recipient);
    if (!document.empty()) {
        sql.push_back("AND ND.DOCUMENTO = :DOCPESSOA");
        params.emplace_back("DOCPESSOA", db::Value(document));
    }
    // First 10 and last 20 give BETWEEN 10 AND 20; first 10 with last 0 or 10 gives NUMERO = 10.
    // The last number counts only together with a first one.
    if (f.first > 0) {
        if (f.last != 0 && f.last != f.first) {
            if (f.last > 0) {
                sql.push_back("AND (N.NUMERO BETWEEN :NUMINI AND :NUMFIM)");
                params.emplace_back("NUMINI", db::Value(int64_t(f.first)));
                params.emplace_back("NUMFIM", db::Value(int64_t(f.last)));
            }
        } else {
            sql.push_back("AND (N.NUMERO = :NUMERO)");
            params.emplace_back("NUMERO", db::Value(int64_t(f.first)));
        }
    }
    // Dates follow the same pattern: a start without an end, or with the same end, searches that
    // single day, and an end without a start adds no condition.
    if (!f.from.IsEmpty()) {
        if (!f.to.IsEmpty() && f.to != f.from) {
            sql.push_back("AND (N.DATA_EMISSAO BETWEEN :DTINI AND :DTFIM)");
            params.emplace_back("DTINI", db::Value(f.from));
            params.emplace_back("DTFIM", db::Value(f.to));
        } else {
            sql.push_back("AND (N.DATA_EMISSAO = :DTINI)");
            params.emplace_back("DTINI", db::Value(f.from));
        }
    }
    sql.push_back("");
    sql.push_back("ORDER BY NUMERO DESC");
    return sql;
}

void TFormSelecionaNota::BTNBUSCAClick() {
    Filter f;
    f.model = modelFilter_;
    f.series = seriesFilter_;
    f.recipient = EDTPESQUISAPESSOA->text().toStdString();
    f.first = SpinEditNUMINI->value();
    f.last = SpinEditNUMFIM->value();
    // A blank field leaves the filter's date empty, which SearchSql reads as no date condition.
    if (!Trim(DateEditINI->text().toStdString()).empty()) f.from = DateEditINI->Date();
    if (!Trim(DateEditFIM->text().toStdString()).empty()) f.to = DateEditFIM->Date();
    registry::Params params;
    const std::vector<std::string> sql = SearchSql(f, params);
    // The money formats are applied while the query is closed, before the new text opens it.
    QRY.Close();
    registry::Dm().SetMoneyFormats(QRY);
    registry::Reopen(QRY, sql, params);
}

void TFormSelecionaNota::BTNBUSCAPESSOAClick() {
    registry::TFormSelecionaPessoa search(this);
    // Backing out of the person search leaves the typed document as it was.
    if (search.ShowModal() != ui::ModalResult::Ok) return;
    EDTPESQUISAPESSOA->setText(QString::fromStdString(search.QRY.FieldByName("DOCUMENTO").AsString()));
}

void TFormSelecionaNota::RequireNote() const {
    // An unopened query counts the same as an empty result, so the actions can be clicked before
    // any search.
    if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error(kSelectNote);
}

// Trimmed so that padding or blanks in a column do not hide an empty value or spoil a comparison
// such as SITUACAO with "C".
std::string TFormSelecionaNota::Column(const char* name) const { return Trim(QRY.FieldByName(name).AsString()); }

void TFormSelecionaNota::ReopenAt(int noteId) {
    // The search runs with the filter now in the controls. If it was changed since the last search
    // and no longer matches the note, Locate does not find it.
    BTNBUSCAClick();
    QRY.Locate("ID", {db::Value(int64_t(noteId))});
}

void TFormSelecionaNota::BTNCONSULTAPORTALNFEClick() {
    // Leaves quietly when there is no note or no key, whereas the other actions report a missing
    // selection.
    if (!QRY.Active() || QRY.IsEmpty() || Column("NFE_CHAVE").empty()) return;
    ui::BrowserPort->OpenUrl(DM_DFE->GetPortalConsultUrl(Column("NFE_CHAVE")));
}

// Asks the authority about the note and stores the protocol if the answer is an authorisation or a
// denial. A note that already has a protocol is consulted again only after the user confirms.
void TFormSelecionaNota::BTNCONSULTARDOCUMENTOWSClick() {
    RequireNote();
    if (!Column("NFE_PROTOCOLO").empty() &&
        !Funcoes::ConfirmContinue("Nota Fiscal já possui Protocolo de Autorização!"))
        return;
    // Storing the answer needs an engine for a series, so the consultation is refused before the
    // service is called when the form has none.
    if (seriesId_ < 1) throw std::runtime_error("Consulta Desativada neste momento!");
    TDM_DFE& dfe = *DM_DFE;
    // The ID is read up front because storing and searching again come after the service call and
    // must still mean this note.
    const int noteId = QRY.FieldByName("ID").AsInteger();
    dfe.ConsultNFe(Column("NFE_CHAVE"));
    TNFeConsulta& consult = dfe.QkNFe1.WebServices().Consultation();
    const TProcNFe& protocol = consult.Protocol();
    const std::string text = "Código: " + IntToStr(consult.cStat) + "\r\n" + "Mensagem: " + consult.xMotivo;
    // only an authorisation or a denial is a note's protocol to store
    if (protocol.nProt.empty() || !(NotaEngine::IsAuthorisation(protocol.cStat) || NotaEngine::IsDenial(protocol.cStat))) {
        dfe.ShowStatus(false, consult.xMotivo, text);
        return;
    }
    dfe.ShowStatus(true, "Gravando Protocolo " + protocol.nProt, text);
    // The XML is taken from the component's first note, if it holds one; otherwise an empty text
    // is passed on.
    const std::string xml =
        dfe.QkNFe1.NotasFiscais().Count() > 0 ? dfe.QkNFe1.NotasFiscais().GetItem(0).Xml : std::string();
    {
        // The engine lives for this block alone and is gone before the list is searched again.
        NotaEngine engine(registry::Dm(), dfe, seriesId_);
        engine.PostAuthorizedNote(noteId, protocol.cStat, protocol.xMotivo, protocol.nProt,
                                  FormatDateTime("yyyy-mm-dd hh:nn", protocol.dhRecbto), xml);
    }
    ReopenAt(noteId);
}

void TFormSelecionaNota::BTNPREVIEWNFEClick() {
    RequireNote();
    const bool cancelled = Column("SITUACAO") == "C";
    // The stored XML is preferred; a note without one is looked up as a file by its access key.
    // The cancelled flag goes along in both cases.
    const std::string xml = QRY.FieldByName("NFE_XML").AsString();
    if (!xml.empty())
        DM_DFE->PreviewNFeFromXml(xml, cancelled);
    else
        DM_DFE->PreviewNFeFromFile(Column("NFE_CHAVE"), cancelled);
}

// Cancels an authorised note in the order: reason, authority, database, print, new search. For a
// note already cancelled it only offers to print the stored event.
void TFormSelecionaNota::CancelSelectedNote() {
    RequireNote();
    if (Column("NFE_PROTOCOLO").empty()) throw std::runtime_error(kNoProtocol);
    TDM_DFE& dfe = *DM_DFE;
    if (Column("SITUACAO") == "C") {
        if (!ui::Confirm("Nota Fiscal já está CANCELADA !\r\n\r\nDeseja imprimir evento de cancelamento ?")) return;
        // Events left from an earlier operation are removed first, so that the stored one is the
        // one at hand for printing.
        dfe.QkNFe1.EventoNFe().Evento.Clear();
        dfe.QkNFe1.EventoNFe().LoadFromString(QRY.FieldByName("NFE_XML_CANCELA").AsString());
        dfe.PrintNFeEvent();
        return;
    }
    std::string reason;
    if (!InputQuery("Cancelar NF-e",
                    "Informe o Motivo / Justificativa do Cancelamento:\r\nNo mínimo 15 (QUINZE) caracteres.", reason))
        return;
    // Trimmed before the length check, so blanks at either end do not count towards the limits and
    // are not sent.
    reason = Trim(reason);
    TDM_DFE::CheckJustification(reason, "Motivo / Justitificativa deve ter mais de 15 (QUINZE) caracteres!",
                                "Motivo / Justitificativa NÃO pode ter mais de 255 caracteres!");
    const int noteId = QRY.FieldByName("ID").AsInteger();
    // When the cancellation is not accepted, nothing is stored and the list stays as it is.
    if (!dfe.CancelNFe(Column("NFE_CHAVE"), reason)) return;
    // This is a reference into the component's event list, so that list must not be cleared before
    // StoreCancellation has used it.
    const TRetInfEvento& answer = dfe.QkNFe1.EventoNFe().Evento.GetItem(0).RetInfEvento;
    dfe.ShowStatus(true, answer.xMotivo, "");
    {
        NotaEngine engine(registry::Dm(), dfe, seriesId_);
        engine.StoreCancellation(noteId, reason, answer.XML);
    }
    // Printed after the cancellation is stored, so a failing printout cannot lose it.
    dfe.PrintNFeEvent();
    ReopenAt(noteId);
}

void TFormSelecionaNota::OpenCorrectionLetter() {
    RequireNote();
    // A correction letter is refused for a note without a protocol, before the form is opened.
    if (Column("NFE_PROTOCOLO").empty()) throw std::runtime_error(kNoProtocol);
    ShowCorrectionLetter(QRY.FieldByName("ID").AsInteger());
}

}  // namespace qk::invoicing
