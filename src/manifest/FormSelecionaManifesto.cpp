/*
 * Searches the stored manifests and works on the one selected: picks it, queries its state,
 * previews it, cancels it, closes it or adds a driver. SearchSql turns the filter boxes into a
 * statement whose rows fill the grid, and the actions read the current row through Column. An
 * action checks that row, asks the user for what it needs and calls the fiscal module. Cancelling
 * and closing then record the result through a short-lived ManifestoEngine and repeat the search
 * on the same row. SetActionMode decides which action the window offers.
 */
#include "manifest/FormSelecionaManifesto.h"

#include <QApplication>
#include <QFontMetrics>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Funcoes.h"
#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "invoicing/DM_DFE.h"
#include "manifest/ManifestoEngine.h"
#include "manifest/Tables.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaCidade.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"
#include "dfe/mdfe/QkMDFe.h"

namespace qk::manifest {

namespace {

// Must name the same columns as the SELECT in SearchSql: these become the fields of QRY, and that
// statement fills them.
constexpr std::string_view kListColumns[] = {
    "ID",          "SERIE",           "NUMERO",        "DATA_EMISSAO",      "HORA_EMISSAO", "CHAVE",
    "TPEMIT",      "TPTRANSP",        "TPEMIS",        "UFINI",             "UFFIM",        "LISTA_UF_PERCURSO",
    "DATA_INIVIAGEM", "HORA_INIVIAGEM", "QTDE_CTE",    "QTDE_NFE",          "QTDE_MDFE",    "VALOR_CARGA",
    "PESOBRUTO_CARGA", "UNID_CARGA",   "CSTAT",         "XMOTIVO",           "DHRECBTO",     "NPROT",
    "DIGVAL",      "SITUACAO",        "CANCELA_MOTIVO", "ENCERRA_ID_CIDADE", "ENCERRA_ID_PAIS", "ARQ_XML"};

invoicing::TDM_DFE& FiscalModule() {
    if (!invoicing::DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    return *invoicing::DM_DFE;
}

QSpinBox* NumberEdit(const char* name, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // 0 is the value that means no number was given, so it has to stay within the range.
    s->setRange(0, 999999999);
    return s;
}

// The hidden manifest form's work, on the search's series.
ManifestoEngine Manifests(int seriesId) {
    invoicing::TDM_DFE& dfe = FiscalModule();
    return ManifestoEngine(registry::Dm(), dfe, dfe.QkMDFe1, seriesId);
}

// The event registered: its first result's reason, in green.
void ShowRegistered(invoicing::TDM_DFE& dfe) {
    // Reads the answer of the last event sent, so it has to run right after that event. Without a
    // result the reason shown is empty.
    const auto& results = dfe.QkMDFe1.WebServices().EnvEvento.EventoRetorno().retEvento;
    dfe.ShowStatus(true, results.Count() > 0 ? results.Items(0).RetInfEvento.xMotivo : std::string(), "");
}

}  // namespace

TFormSelecionaManifesto::TFormSelecionaManifesto(int seriesId, QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaManifesto", parent), seriesId_(seriesId) {
    // Set before the minimum width, which measures the window title: a title 400 pixels wide gives
    // 400 * 3 / 2 + 160 = 760.
    setCaption("Selecionar Manifesto de Documentos Fiscais (MDF-e)");
    SetHeaderText("Selecionar Manifesto de Documentos Fiscais (MDF-e)");
    // wide enough for the whole title beside the frame's buttons
    setMinimumWidth(QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) * 3 / 2 + 160);
    InputQuery = &registry::QtInputQuery;
    // Gives back the city and its country together, since closing a manifest stores both. A City
    // left at its defaults means nothing was chosen, and CloseManifest stops on its ID 0.
    PickClosingCity = [this] {
        registry::TFormSelecionaCidade picker(this);
        picker.SetHeaderText("Selecione o Município de ENCERRAMENTO");
        if (picker.ShowModal() != ui::ModalResult::Ok || !picker.QRY.Active() || picker.QRY.IsEmpty()) return City{};
        return City{picker.QRY.FieldByName("ID").AsInteger(), picker.QRY.FieldByName("ID_PAIS").AsInteger()};
    };
    PickNaturalPerson = [this] {
        registry::TFormSelecionaPessoa picker(this);
        picker.FilterNaturalPersons();
        if (picker.ShowModal() != ui::ModalResult::Ok || !picker.QRY.Active() || picker.QRY.IsEmpty()) return 0;
        return picker.QRY.FieldByName("ID").AsInteger();
    };

    QRY.AddFields(tables::MANIFESTO, kListColumns);
    QRY.AddField("CALC_SITUACAO", db::FieldType::String, 20, false, db::FieldKind::Calculated);
    // Situation "N" covers two cases, told apart by the protocol: empty gives "Não enviado",
    // filled gives "Normal". "C" and "E" have their own texts, and another value shows nothing.
    QRY.OnCalcFields = [](db::Dataset& q) {
        const std::string s = Trim(q.FieldByName("SITUACAO").AsString());
        q.FieldByName("CALC_SITUACAO")
            .SetAsString(s == "N" ? (Trim(q.FieldByName("NPROT").AsString()).empty() ? "Não enviado" : "Normal")
                         : s == "C" ? "Cancelado"
                         : s == "E" ? "Encerrado"
                                    : "");
    };

    DateEditINI = registry::AddRowTo(SearchLayout, "Data Inicial", new ui::DateEdit(GroupBox1));
    DateEditINI->setObjectName("DateEditINI");
    DateEditFIM = registry::AddRowTo(SearchLayout, "Data Final", new ui::DateEdit(GroupBox1));
    DateEditFIM->setObjectName("DateEditFIM");
    SpinEditNUMINI = registry::AddRowTo(SearchLayout, "Número Inicial", NumberEdit("SpinEditNUMINI", GroupBox1));
    SpinEditNUMFIM = registry::AddRowTo(SearchLayout, "Número Final", NumberEdit("SpinEditNUMFIM", GroupBox1));

    DBGrid1->AddColumn("SERIE", "Série");
    DBGrid1->AddColumn("NUMERO", "Número");
    DBGrid1->AddColumn("DATA_EMISSAO", "Data Emissão");
    DBGrid1->AddColumn("HORA_EMISSAO", "Hora");
    DBGrid1->AddColumn("QTDE_NFE", "Qtde NF-e");
    DBGrid1->AddColumn("CHAVE", "Chave de Acesso");

    auto* detail = new QWidget(this);
    // Bound to the same source as the grid, so the panel follows the selected row.
    QGridLayout* panel = registry::AddFieldPanel(detail, &DTS,
                                                 {{"Chave de Acesso", "CHAVE"},
                                                  {"Protocolo de Autorização", "NPROT"},
                                                  {"Data e Hora Previsto para início da viagem", "DATA_INIVIAGEM"},
                                                  {"", "HORA_INIVIAGEM"},
                                                  {"Situação", "CALC_SITUACAO"},
                                                  {"Motivo Cancelamento", "CANCELA_MOTIVO"}});
    (void)panel;
    BelowGrid->addWidget(detail);

    auto* actions = new QHBoxLayout;
    BTNCONSULTARDOCUMENTOWS = registry::NewButton("BTNCONSULTARDOCUMENTOWS", "Consultar Documento", this);
    BTNPREVIEWMDFE = registry::NewButton("BTNPREVIEWMDFE", "Visualizar DAMDF-e", this);
    BTNACAOMDFE = registry::NewButton("BTNACAOMDFE", "Ação MDF-e....", this);
    for (QPushButton* b : {BTNCONSULTARDOCUMENTOWS, BTNPREVIEWMDFE, BTNACAOMDFE}) actions->addWidget(b);
    actions->addStretch(1);
    BelowGrid->addLayout(actions);
    // Stays hidden until SetActionMode chooses an action. The query button beside it appears only
    // when a series was given.
    BTNACAOMDFE->hide();
    BTNCONSULTARDOCUMENTOWS->hide();
    ConnectClick(BTNCONSULTARDOCUMENTOWS, [this] { BTNCONSULTARDOCUMENTOWSClick(); });
    ConnectClick(BTNPREVIEWMDFE, [this] { BTNPREVIEWMDFEClick(); });
    // The mode is read at the moment of the click, so SetActionMode can be called after the window
    // is built. A mode without an action here does nothing.
    ConnectClick(BTNACAOMDFE, [this] {
        if (actionMode_ == 0) CancelManifest();
        if (actionMode_ == 1) CloseManifest();
        if (actionMode_ == 3) AddDriver();
    });

    if (seriesId_ != 0) {
        BTNCONSULTARDOCUMENTOWS->show();
        db::Query& series = registry::Dm().QRYVALIDA;
        // QRYVALIDA belongs to the shared data module and other code reuses it, so it is closed on
        // every way out of this block.
        registry::ClosesOnExit closes(series);
        registry::Reopen(series, {"SELECT MODELO, SERIE ", "FROM SERIE", "WHERE ID = :IDSERIE"},
                         {{"IDSERIE", db::Value(int64_t(seriesId_))}});
        // The ID of the series and its number are different things: the search filters M.SERIE by
        // the number, while the engine is opened with the ID.
        if (!series.IsEmpty()) seriesNumber_ = series.FieldByName("SERIE").AsInteger();
    }
}

void TFormSelecionaManifesto::SetActionMode(int mode) {
    // The window now acts on a manifest instead of returning one, so the select button goes and
    // the cancel button merely leaves.
    BTNSELECIONAR->hide();
    BTNCANCELAR->setText("Sair");
    actionMode_ = mode;
    const char* caption = mode == 0 ? "Cancelar MDF-e" : mode == 1 ? "Encerrar MDF-e" : mode == 3 ? "Incluir Condutor" : "";
    BTNACAOMDFE->setText(QString::fromUtf8(caption));
    // Repeats the modes that have a caption above. Another mode, such as 2, would show a button
    // without text, so it is hidden.
    BTNACAOMDFE->setVisible(mode == 0 || mode == 1 || mode == 3);
}

// Adds a condition only for a filter that is filled in, with its values as parameters, so text and
// parameters have to be added in pairs.
std::vector<std::string> TFormSelecionaManifesto::SearchSql(const Filter& f, registry::Params& params) {
    std::vector<std::string> sql{"SELECT M.ID,M.SERIE,M.NUMERO,M.DATA_EMISSAO,M.HORA_EMISSAO,M.CHAVE,",
                                 " M.TPEMIT, M.TPTRANSP,M.TPEMIS,M.UFINI,M.UFFIM,M.LISTA_UF_PERCURSO,",
                                 " M.DATA_INIVIAGEM,M.HORA_INIVIAGEM,M.QTDE_CTE,M.QTDE_NFE,M.QTDE_MDFE,",
                                 " M.VALOR_CARGA,M.PESOBRUTO_CARGA,M.UNID_CARGA,",
                                 " M.CSTAT, M.XMOTIVO, M.DHRECBTO, M.NPROT, M.DIGVAL, M.SITUACAO,",
                                 " M.CANCELA_MOTIVO,M.ENCERRA_ID_CIDADE,M.ENCERRA_ID_PAIS, M.ARQ_XML ",
                                 "FROM MANIFESTO M",
                                 "WHERE M.ATIVO = 'S' "};
    params.clear();
    // Series 0 is a real filter; only a negative number searches every series.
    if (f.series >= 0) {
        sql.push_back(" AND  M.SERIE = :SERIE");
        params.emplace_back("SERIE", db::Value(int64_t(f.series)));
    }
    // First 10 with last 0 or 10 looks for number 10 alone; first 10 with last 20 looks from 10 to
    // 20, both included. Without a first number the last one is ignored.
    if (f.first > 0) {
        if (f.last == 0 || f.last == f.first) {
            sql.push_back("AND (M.NUMERO = :NUMERO)");
            params.emplace_back("NUMERO", db::Value(int64_t(f.first)));
        } else if (f.last > 0) {
            sql.push_back("AND (M.NUMERO BETWEEN :NUMINI AND :NUMFIM)");
            params.emplace_back("NUMINI", db::Value(int64_t(f.first)));
            params.emplace_back("NUMFIM", db::Value(int64_t(f.last)));
        }
    }
    if (!f.from.IsEmpty()) {
        // The dates follow the numbers' rule: a start alone, or the same day twice, means that
        // single day, and an end without a start filters nothing.
        if (f.to.IsEmpty() || f.to.Date() == f.from.Date()) {
            sql.push_back("AND (M.DATA_EMISSAO = :DTINI)");
            params.emplace_back("DTINI", db::Value(f.from.Date()));
        } else {
            sql.push_back("AND (M.DATA_EMISSAO BETWEEN :DTINI AND :DTFIM)");
            params.emplace_back("DTINI", db::Value(f.from.Date()));
            params.emplace_back("DTFIM", db::Value(f.to.Date()));
        }
    }
    sql.push_back("ORDER BY M.NUMERO DESC");
    return sql;
}

void TFormSelecionaManifesto::BTNBUSCAClick() {
    Filter f;
    f.series = seriesNumber_;
    f.first = SpinEditNUMINI->value();
    f.last = SpinEditNUMFIM->value();
    // The date is read only when the box holds text; otherwise the filter's date stays empty and
    // adds no condition.
    if (!Trim(DateEditINI->text().toStdString()).empty()) f.from = DateEditINI->Date();
    if (!Trim(DateEditFIM->text().toStdString()).empty()) f.to = DateEditFIM->Date();
    registry::Params params;
    const std::vector<std::string> sql = SearchSql(f, params);
    // Closed first, so that the money formats are set on a closed query before the new statement
    // opens it.
    QRY.Close();
    registry::Dm().SetMoneyFormats(QRY);
    registry::Reopen(QRY, sql, params);
}

// Gives an empty text when there is no row, so callers can test a column without checking the
// query first.
std::string TFormSelecionaManifesto::Column(const char* name) const {
    return QRY.Active() && !QRY.IsEmpty() ? Trim(QRY.FieldByName(name).AsString()) : std::string();
}

// Runs the whole search again, so the row shows what was just stored, then returns to the same
// manifest instead of the top of the list.
void TFormSelecionaManifesto::ReopenAt(int manifestId) {
    BTNBUSCAClick();
    QRY.Locate("ID", {db::Value(int64_t(manifestId))});
}

void TFormSelecionaManifesto::RequireOpenAuthorisedManifest() const {
    // Tested first, so with nothing selected this is the message shown, because Column then
    // returns an empty text.
    if (Column("NPROT").empty())
        throw std::runtime_error("O Manifesto selecionado NÃO possui Protocolo de Autorização!");
    if (Column("SITUACAO") == "C") throw std::runtime_error("O Manifesto selecionado Está Cancelado !");
    if (Column("SITUACAO") == "E") throw std::runtime_error("O Manifesto selecionado Está Encerrado !");
}

void TFormSelecionaManifesto::BTNCONSULTARDOCUMENTOWSClick() {
    if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error("Selecione um Manifesto !");
    if (!Column("NPROT").empty() && !Funcoes::ConfirmContinue("O Manifesto já possui Protocolo de Autorização!"))
        return;
    // Storing the answer needs an engine on a real series, so without one the query is not sent at
    // all.
    if (seriesId_ < 1) throw std::runtime_error("Consulta Desativada neste momento!");
    invoicing::TDM_DFE& dfe = FiscalModule();
    // Kept in a variable because the search is run again at the end, and the row has to be found
    // by this ID.
    const int manifestId = QRY.FieldByName("ID").AsInteger();
    dfe.ConsultMDFe(Column("CHAVE"));
    const mdfe::TMDFeConsulta& consult = dfe.QkMDFe1.WebServices().Consulta;
    const std::string text = "Código: " + IntToStr(consult.cStat) + "\r\n" + "Mensagem: " + consult.xMotivo;
    // An answer without a protocol is shown as a failure, and nothing is written to the manifest.
    if (consult.Protocol.empty()) {
        dfe.ShowStatus(false, consult.xMotivo, text);
        return;
    }
    dfe.ShowStatus(true, "Gravando Protocolo " + consult.Protocol, text);
    const mdfe::TManifestos& manifests = dfe.QkMDFe1.Manifestos();
    const std::string xml = manifests.Count() > 0 ? manifests.Items(0).XmlText() : std::string();
    {
        // The engine lives only inside this block and is gone before ReopenAt runs the search
        // again.
        ManifestoEngine engine = Manifests(seriesId_);
        // a cancelled or closed manifest answers with its event's protocol: NPROT keeps the authorisation's
        const DateTime authorised = consult.ProtMDFe.dhRecbto;
        // A receipt on 5 March 2024 at 14:07 is passed as "2024-03-05 14:07"; in this format "nn"
        // stands for the minutes. A missing date goes as an empty text, not as a zero date.
        engine.StoreConsultation(manifestId, consult.cStat, xml,
                                 authorised.IsEmpty() ? std::string() : FormatDateTime("yyyy-mm-dd hh:nn", authorised),
                                 consult.ProtMDFe.nProt, consult.xMotivo);
    }
    ReopenAt(manifestId);
}

void TFormSelecionaManifesto::BTNPREVIEWMDFEClick() {
    if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error("Selecione um Manifesto!");
    // Read as stored, without trimming, because this text is what gets printed. The trimmed copy
    // only serves to see whether there is one.
    const std::string xml = QRY.FieldByName("ARQ_XML").AsString();
    if (!Trim(xml).empty()) {
        FiscalModule().PrintMDFeFromXml(xml, Column("SITUACAO") == "C");
        return;
    }
    // never authorised: drawn from its rows, marked as not sent (as the DANFE of a note not sent)
    if (seriesId_ < 1)
        throw std::runtime_error("O Manifesto selecionado ainda NÃO foi autorizado: para visualizá-lo, abra "
                                 "F5 > Imprimir MDF-e na série do Manifesto.");
    // Declared outside the block so that the XML outlives the engine that produced it.
    std::string built;
    {
        ManifestoEngine engine = Manifests(seriesId_);
        engine.LoadManifest(QRY.FieldByName("ID").AsInteger());
        engine.BuildMDFe();
        // the QR code of the manifest printed, as its sent XML holds it
        mdfe::Manifesto& manifest = FiscalModule().QkMDFe1.Manifestos().Items(0);
        // Must come before GenerateXml, or the XML would be written without the code composed
        // here.
        manifest.ComposeQRCode();
        built = manifest.GenerateXml();
    }
    FiscalModule().PrintMDFeFromXml(built, false);
}

void TFormSelecionaManifesto::CancelManifest() {
    RequireOpenAuthorisedManifest();
    const int manifestId = QRY.FieldByName("ID").AsInteger();
    std::string reason;
    if (!InputQuery("Cancelar MDF-e",
                    "Informe o Motivo / Justificativa do Cancelamento:\r\nNo mínimo 15 (QUINZE) caracteres.", reason))
        return;
    // Trimmed before the length check, so spaces at the ends do not count towards the minimum.
    reason = Trim(reason);
    invoicing::TDM_DFE::CheckJustification(reason, "Motivo / Justitificativa deve ter mais de 15 (QUINZE) caracteres!",
                                           "Motivo / Justitificativa NÃO pode ter mais de 255 caracteres!");
    invoicing::TDM_DFE& dfe = FiscalModule();
    // If the event is not accepted the method ends here and the stored manifest keeps its
    // situation.
    if (!dfe.CancelMDFe(Column("CHAVE"), reason)) return;
    ShowRegistered(dfe);
    // Marked only after the event was registered, so the table does not show a cancellation that
    // was not accepted.
    Manifests(seriesId_).MarkCancelled(manifestId, reason);
    ReopenAt(manifestId);
}

void TFormSelecionaManifesto::CloseManifest() {
    RequireOpenAuthorisedManifest();
    const int manifestId = QRY.FieldByName("ID").AsInteger();
    const City city = PickClosingCity();
    // No city chosen: nothing has been sent or stored yet, so the method can simply leave.
    if (city.id == 0) return;
    invoicing::TDM_DFE& dfe = FiscalModule();
    if (!dfe.CloseMDFe(Column("CHAVE"), city.id)) return;
    ShowRegistered(dfe);
    // Stores the country as well, although the event itself is sent with the city alone.
    Manifests(seriesId_).MarkClosed(manifestId, city.id, city.country);
    ReopenAt(manifestId);
}

void TFormSelecionaManifesto::AddDriver() {
    RequireOpenAuthorisedManifest();
    const int personId = PickNaturalPerson();
    if (personId == 0) return;
    db::Query& person = registry::Dm().QRYVALIDA;
    // The name and document are read from this query up to the call that sends them, so it is
    // closed only when the method ends.
    registry::ClosesOnExit closes(person);
    registry::Reopen(person, {"SELECT TIPO, DOCUMENTO, NOME FROM PESSOA WHERE ID = :ID"},
                     {{"ID", db::Value(int64_t(personId))}});
    // Checked again although the picker already filters, since PickNaturalPerson can be replaced
    // and may return another kind of person.
    if (person.IsEmpty() || Trim(person.FieldByName("TIPO").AsString()) != "F")
        throw std::runtime_error("Deve selecionar Pessoa Física!");
    invoicing::TDM_DFE& dfe = FiscalModule();
    // The document goes without punctuation: "123.456.789-09" is sent as "12345678909". No
    // manifest row is changed afterwards, so the search is not repeated.
    if (!dfe.AddMDFeDriver(Column("CHAVE"), OnlyDigits(person.FieldByName("DOCUMENTO").AsString()),
                           Trim(person.FieldByName("NOME").AsString())))
        return;
    ShowRegistered(dfe);
}

}  // namespace qk::manifest
