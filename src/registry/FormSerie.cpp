/*
 * Maintains the numbering series of fiscal documents per user: model, series, last issued number
 * and payment options, plus the number ranges declared void. QRY holds the series of the user
 * chosen in the search box, and its events call ReopenVoidings so that QRYSERIE_INUTILIZA shows
 * the ranges of the current series; deletion relies on that link. The model radio group decides
 * which edit rows are visible, and its first two positions have to stay 55 and 65. ValidateRecord
 * checks and completes a record, while voiding and previews are handed to SeriesVoiding and
 * FiscalPort.
 */
#include "registry/InputPrompt.h"
#include "registry/FormSerie.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/ProgramImages.h"
#include "registry/CfopRules.h"
#include "registry/FiscalServices.h"
#include "registry/FormCFOP.h"
#include "registry/FormHelpers.h"
#include "registry/SeriesVoiding.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

using db::FieldKind;
using db::FieldType;

void DeclareColumns(db::Dataset& q) {
    q.AddFields(tables::SERIE,
                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "ID_USUARIO", "NUMERO_CAIXA", "MODELO", "SERIE",
                 "ULTIMO_NUMERO", "SUGERE_CFOP", "PRAZO_ACEITA", "PRAZO_ACEITA_ENTRADA", "PRAZO_CONFISSAO_DIVIDA",
                 "PRAZO_CONFISSAO_DIVIDA_TEXTO", "ACESSO_CADGERAL", "SENHA1", "INCLUIR_CADGERAL"});
    // The two calculated columns are not in SERIE: OnCalcFields, set in the constructor, fills
    // them with the model's caption and the count of active notes.
    q.AddField("CALC_MODELO", db::FieldType::String, 100, false, db::FieldKind::Calculated);
    q.AddField("CALC_QTDE_NOTAS", db::FieldType::Integer, 0, false, db::FieldKind::Calculated);
}

void DeclareVoidingColumns(db::Dataset& q) {
    q.AddFields(tables::SERIE_INUTILIZA,
                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "ID_SERIE", "ANO", "MODELO", "SERIE", "NUMERO_INI",
                 "NUMERO_FIM", "JUSTIFICATIVA", "ARQ_XML"});
    // Tells in the grid whether a voided range has its XML stored, without showing the XML itself.
    q.AddField("CALC_XMLOK", db::FieldType::String, 10, false, db::FieldKind::Calculated);
}

struct Default {
    const char* column;
    // Kept as text for numeric columns too, since BTNINCLUSAOClick writes each value with
    // SetAsString.
    const char* value;
};
// A new record starts as model 55, series 0, with 0 as the last issued number. The user and the
// till number have no fixed default: the user is set by BTNINCLUSAOClick and the till by the
// operator or ValidateRecord.
constexpr Default kNewSeries[] = {
    {"MODELO", "55"},          {"SERIE", "0"},
    {"ULTIMO_NUMERO", "0"},    {"PRAZO_ACEITA", "S"},
    {"PRAZO_ACEITA_ENTRADA", "S"}, {"PRAZO_CONFISSAO_DIVIDA", "S"},
    {"PRAZO_CONFISSAO_DIVIDA_TEXTO",
     "CONFISSAO DE DIVIDA\r\nRECEBI OS PRODUTOS REFERENTE A ESTA NOTA E\r\nCOMPROMETO-ME A PAGAR A IMPORTANCIA "
     "ABAIXO,\r\nDENTRO DO PRAZO ESTABELECIDO:"},
    {"ACESSO_CADGERAL", "S"},  {"INCLUIR_CADGERAL", "S"},
};

// The columns that must be filled, in the order they are checked.
struct Required {
    const char* column;
    const char* message;
};
// The first empty column stops the check, so its message is the only one shown.
constexpr Required kRequired[] = {
    {"ID_USUARIO", "Informe o Usuário do Sistema !"},
    {"NUMERO_CAIXA", "Informe o Número do Caixa !"},
    {"MODELO", "Informe o Modelo do documento !"},
    {"SERIE", "Informe o Número da Série !"},
    {"ULTIMO_NUMERO", "Informe o Número do Último documento emitido !"},
};

struct Model {
    const char* caption;
    const char* value;
};
// The order matters: DBRadioGroupMODELOChange and BTNPREVIEWMODELOClick take index 0 as model 55
// and index 1 as model 65.
constexpr Model kModels[] = {{"NF-e (55)", "55"}, {"NFC-e (65)", "65"}};
// Kept out of kModels because the constructor offers it only when the company carries its own
// cargo. Appended last, it gets index 2 and leaves the other two positions unchanged.
constexpr Model kManifestModel = {"MDF-e (58)", "58"};

struct NFCeOption {
    const char* column;
    const char* caption;
};
constexpr NFCeOption kNFCeOptions[] = {
    {"PRAZO_ACEITA_ENTRADA", "A PRAZO - Aceitar Valor de Entrada ?"},
    {"PRAZO_CONFISSAO_DIVIDA", "A PRAZO - Imprimir Termo de Confissão de Dívida ?"},
    {"ACESSO_CADGERAL", "Permitir Acesso ao Cadastro Geral ?"},
    {"INCLUIR_CADGERAL", "Permitir Incluir no Cadastro Geral ?"},
};

// Shared by the last number of a series and both ends of a voided range. It fits in an int, which
// is why AskNumber can narrow its 64-bit value after the range check.
constexpr int64_t kLastNumberLimit = 999999999;
const char* const kVoidingTitle = "Inutilizar Numeração";
const char* const kInvalidNumber = "Número informado é inválido!";

// An edit with its hint beside it, as one row of the edit tab.
QWidget* WithHint(QWidget* parent, QWidget* control, const char* hint) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    control->setParent(row);
    l->addWidget(control);
    l->addWidget(new QLabel(QString::fromUtf8(hint), row), 1);
    return row;
}

}  // namespace

TFormSerie::TFormSerie()
    : TFormBase("FormSerie", "SERIE", true, DeclareColumns),
      QRYSERIE_INUTILIZA(Dm().CONEXAO, Dm().Trans, "QRYSERIE_INUTILIZA", "FormSerie"),
      DTSSERIE_INUTILIZA(&QRYSERIE_INUTILIZA),
      QRYUSUARIO(Dm().CONEXAO, Dm().Trans, "QRYUSUARIO", "FormSerie"),
      DTSUSUARIO(&QRYUSUARIO),
      QRYCALCULA(Dm().CONEXAO, Dm().Trans, "QRYCALCULA", "FormSerie") {
    // The prompts of the voiding dialog go through this replaceable function, so they can be
    // answered without a Qt window.
    InputQuery = &QtInputQuery;
    SetFormCaption("Modelos, Séries e Números emitidos");
    SetHelpTopic("serie");
    SetHeaderImage(22);

    DeclareVoidingColumns(QRYSERIE_INUTILIZA);
    QRYSERIE_INUTILIZA.OnCalcFields = [](db::Dataset& ds) {
        ds.FieldByName("CALC_XMLOK").SetAsString(ds.FieldByName("ARQ_XML").AsString().empty() ? "" : "OK");
    };

    DBLookupComboBoxUSUARIO1 = AddSearchRow("Usuário do Sistema", new ui::DBLookupComboBox(SearchPanel));
    DBLookupComboBoxUSUARIO1->setObjectName("DBLookupComboBoxUSUARIO1");
    DBLookupComboBoxUSUARIO1->setListSource(&DTSUSUARIO);
    DBLookupComboBoxUSUARIO1->setKeyField("ID");
    DBLookupComboBoxUSUARIO1->setListField("NOME");

    DBGrid1->AddColumn("NUMERO_CAIXA", "Nº Caixa", 60);
    DBGrid1->AddColumn("CALC_MODELO", "Modelo", 100);
    DBGrid1->AddColumn("SERIE", "Série", 50);
    DBGrid1->AddColumn("ULTIMO_NUMERO", "Último Número", 90);
    DBGrid1->AddColumn("CALC_QTDE_NOTAS", "Qtde Notas Emitidas", 120);
    DBGrid1->AddColumn("SUGERE_CFOP", "Sugere CFOP", 80);
    DBGrid1->AddColumn("ATIVO", "Ativo ?", 50);

    // The tabs are built before the manifest item and the handlers below, which use
    // DBRadioGroupMODELO.
    BuildEditTab();
    BuildVoidingTab();

    if (Dm().QRYUSUARIO.Active() && !Dm().QRYUSUARIO.IsEmpty() &&
        Dm().QRYUSUARIO.FieldByName("TRANSPORTA_CARGA_PROPRIA").AsString() == "S") {
        // Caption and value are added as a pair, because OnCalcFields finds the caption by the
        // position of the value.
        DBRadioGroupMODELO->AddItem(kManifestModel.caption);
        DBRadioGroupMODELO->Values.push_back(kManifestModel.value);
    }

    // A model that is not among the radio items, such as 58 when the manifest is not offered, gets
    // an empty caption. The count of notes is queried only for 55 and 65, and it runs once for
    // each row calculated.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        const std::string model = ds.FieldByName("MODELO").AsString();
        std::string caption;
        for (size_t i = 0; i < DBRadioGroupMODELO->Values.size(); ++i)
            if (DBRadioGroupMODELO->Values[i] == model) caption = DBRadioGroupMODELO->Items()[i];
        ds.FieldByName("CALC_MODELO").SetAsString(caption);
        if (model == "55" || model == "65")
            ds.FieldByName("CALC_QTDE_NOTAS")
                .SetAsInteger(CountRows(QRYCALCULA,
                                        {"SELECT COUNT(*) CONTA", "FROM NOTA", "WHERE ATIVO = 'S' ",
                                         "AND SERIE = :SERIE", "AND MODELO = :MODELO"},
                                        {{"SERIE", ds.FieldByName("SERIE").GetValue()},
                                         {"MODELO", ds.FieldByName("MODELO").GetValue()}}));
    };
    // From here on the voidings follow the series on screen, whether the list is opened again or
    // the user moves to another row.
    QRY.AfterOpen = [this](db::Dataset&) { ReopenVoidings(); };
    QRY.AfterScroll = [this](db::Dataset&) { ReopenVoidings(); };
    // a new row and leaving it do not scroll, yet change the series on screen
    QRY.AfterInsert = [this](db::Dataset&) { ReopenVoidings(); };
    QRY.AfterCancel = [this](db::Dataset&) { ReopenVoidings(); };
    // No series has been loaded yet, so this opens the voidings with no rows and gives their grid
    // an open dataset from the start.
    ReopenVoidings();

    Reopen(QRYUSUARIO, {"SELECT P.ID, P.TIPO, P.DOCUMENTO, P.NOME, P.UF_CIDADE", "FROM PESSOA P",
                        "JOIN USUARIO U ON (U.ID_PESSOA = P.ID)"});
    // The first user is selected and searched at once, so the form opens with a filled list. This
    // comes after the handlers are set, so the calculated columns and voidings are ready for it.
    if (!QRYUSUARIO.IsEmpty()) {
        DBLookupComboBoxUSUARIO1->setCurrentIndex(0);
        BTNBUSCAClick();
    }
    UpdateButtons();
}

// The handlers capture this form, while QRY belongs to the base class and outlives the members
// declared here. Clearing them keeps an event raised during the base's destruction from reaching
// queries and controls that are already gone.
TFormSerie::~TFormSerie() {
    QRY.AfterOpen = nullptr;
    QRY.AfterScroll = nullptr;
    QRY.AfterInsert = nullptr;
    QRY.AfterCancel = nullptr;
    QRY.OnCalcFields = nullptr;
}

void TFormSerie::BuildEditTab() {
    DBLookupComboBoxUSUARIO = new ui::DBLookupComboBox(TabSheetMANUTENCAO);
    DBLookupComboBoxUSUARIO->setObjectName("DBLookupComboBoxUSUARIO");
    DBLookupComboBoxUSUARIO->setSource(&DTS);
    DBLookupComboBoxUSUARIO->setDataField("ID_USUARIO");
    DBLookupComboBoxUSUARIO->setListSource(&DTSUSUARIO);
    DBLookupComboBoxUSUARIO->setKeyField("ID");
    DBLookupComboBoxUSUARIO->setListField("NOME");
    AddEditRow("Usuário do Sistema", DBLookupComboBoxUSUARIO);

    std::vector<std::string> items, values;
    for (const Model& m : kModels) {
        items.push_back(m.caption);
        values.push_back(m.value);
    }
    DBRadioGroupMODELO = new ui::DBRadioGroup(" Modelo do Documento ", items, values, TabSheetMANUTENCAO);
    DBRadioGroupMODELO->setObjectName("DBRadioGroupMODELO");
    DBRadioGroupMODELO->setColumns(3);
    DBRadioGroupMODELO->setSource(&DTS);
    DBRadioGroupMODELO->setDataField("MODELO");
    // Visibility of the dependent rows is worked out in one place, which FormShow also calls for
    // the first display.
    DBRadioGroupMODELO->OnChange = [this] { DBRadioGroupMODELOChange(); };
    AddEditRow("", DBRadioGroupMODELO);

    auto edit = [this](const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, TabSheetMANUTENCAO);
        e->setObjectName(QString("DBEdit") + field);
        return e;
    };
    DBEditSERIE = edit("SERIE");
    AddEditRow("Série", WithHint(TabSheetMANUTENCAO, DBEditSERIE, "(Número entre 0 e 999, com exceção de 890 a 899)"));
    DBEditULTIMO_NUMERO = edit("ULTIMO_NUMERO");
    AddEditRow("Último Número", WithHint(TabSheetMANUTENCAO, DBEditULTIMO_NUMERO,
                                         "(Número do último documento emitido, entre 0 e 999.999.999)"));

    auto* cfopRow = new QWidget(TabSheetMANUTENCAO);
    auto* cfopLayout = new QHBoxLayout(cfopRow);
    cfopLayout->setContentsMargins(0, 0, 0, 0);
    DBEditSUGERE_CFOP = edit("SUGERE_CFOP");
    // DBRadioGroupMODELOChange hides the whole row, with button and hint, through this edit's
    // parentWidget, so the edit has to remain a direct child of cfopRow.
    DBEditSUGERE_CFOP->setParent(cfopRow);
    BTNTABELACFOP = NewButton("BTNTABELACFOP", "CFOP", cfopRow);
    cfopLayout->addWidget(DBEditSUGERE_CFOP);
    cfopLayout->addWidget(BTNTABELACFOP);
    cfopLayout->addWidget(
        new QLabel("(Opcional - Ao iniciar uma Nota Fiscal, esta CFOP será selecionada automaticamente)", cfopRow), 1);
    AddEditRow("Sugere CFOP", cfopRow);
    ConnectClick(BTNTABELACFOP, [this] { BTNTABELACFOPClick(); });

    DBEditNUMERO_CAIXA = AddEditRow("Nº do Caixa", edit("NUMERO_CAIXA"));

    DBRadioGroupPRAZO_ACEITA =
        new ui::DBRadioGroup("Aceitar Operação A Prazo ?", {"Sim", "Não"}, {"S", "N"}, TabSheetMANUTENCAO);
    DBRadioGroupPRAZO_ACEITA->setObjectName("DBRadioGroupPRAZO_ACEITA");
    DBRadioGroupPRAZO_ACEITA->setColumns(2);
    DBRadioGroupPRAZO_ACEITA->setSource(&DTS);
    DBRadioGroupPRAZO_ACEITA->setDataField("PRAZO_ACEITA");
    AddEditRow("", DBRadioGroupPRAZO_ACEITA);

    GroupBoxNFCe = new QGroupBox(" NFC-e (modelo 65) ", TabSheetMANUTENCAO);
    GroupBoxNFCe->setObjectName("GroupBoxNFCe");
    auto* nfce = new QVBoxLayout(GroupBoxNFCe);
    for (const NFCeOption& o : kNFCeOptions) {
        auto* c = new ui::DBCheckBox(&DTS, o.column, QString::fromUtf8(o.caption), GroupBoxNFCe);
        c->setObjectName(QString("DBCheckBox") + o.column);
        nfce->addWidget(c);
    }
    nfce->addWidget(new QLabel("Texto do Termo de Confissâo de Dívida", GroupBoxNFCe));
    DBMemoPRAZO_CONFISSAO_DIVIDA_TEXTO = new ui::DBMemo(&DTS, "PRAZO_CONFISSAO_DIVIDA_TEXTO", GroupBoxNFCe);
    DBMemoPRAZO_CONFISSAO_DIVIDA_TEXTO->setObjectName("DBMemoPRAZO_CONFISSAO_DIVIDA_TEXTO");
    nfce->addWidget(DBMemoPRAZO_CONFISSAO_DIVIDA_TEXTO);
    AddEditRow("", GroupBoxNFCe);

    AddEditRow("", NewActiveCheckBox(*this));
    BTNPREVIEWMODELO = AddEditRow("", NewButton("BTNPREVIEWMODELO", "Modelo DANF-e", TabSheetMANUTENCAO));
    ConnectClick(BTNPREVIEWMODELO, [this] { BTNPREVIEWMODELOClick(); });

    // Created after the controls that UpdateButtons switches, because that method takes this
    // button's presence as the sign that they exist.
    BTNINUTILIZAR = NewButton("BTNINUTILIZAR", "Inutilizar Números", this);
    // among the base's buttons, before "Ajuda" and "Sair"
    if (auto* item = layout()->itemAt(layout()->count() - 1))
        if (auto* buttons = qobject_cast<QBoxLayout*>(item->layout()))
            buttons->insertWidget(buttons->count() - 2, BTNINUTILIZAR);
    ConnectClick(BTNINUTILIZAR, [this] { BTNINUTILIZARClick(); });
}

void TFormSerie::BuildVoidingTab() {
    TabSheetINUTILIZAR = new QWidget;
    TabSheetINUTILIZAR->setObjectName("TabSheetINUTILIZAR");
    PageControl1->addTab(TabSheetINUTILIZAR, "Inutilizar Números");
    auto* layout = new QVBoxLayout(TabSheetINUTILIZAR);
    auto* panel = new QWidget(TabSheetINUTILIZAR);
    AddFieldPanel(panel, &DTS, {{"Série", "SERIE"}, {"Modelo", "CALC_MODELO"}});
    layout->addWidget(panel);
    DBGridINUTILIZA = new ui::DBGrid(&DTSSERIE_INUTILIZA, TabSheetINUTILIZAR);
    DBGridINUTILIZA->setObjectName("DBGridINUTILIZA");
    DBGridINUTILIZA->AddColumn("NUMERO_INI", "Número Inicial", 100);
    DBGridINUTILIZA->AddColumn("NUMERO_FIM", "Número Final", 100);
    DBGridINUTILIZA->AddColumn("JUSTIFICATIVA", "Justificativa", 400);
    DBGridINUTILIZA->AddColumn("CALC_XMLOK", "OK", 40);
    layout->addWidget(DBGridINUTILIZA, 1);
    BTNPREVIEWINUTILIZA = NewButton("BTNPREVIEWINUTILIZA", "Imprimir Inutilização", TabSheetINUTILIZAR);
    layout->addWidget(BTNPREVIEWINUTILIZA, 0, Qt::AlignLeft);
    ConnectClick(BTNPREVIEWINUTILIZA, [this] { BTNPREVIEWINUTILIZAClick(); });
}

// Applies the row visibility for the model on screen before the user has changed anything.
void TFormSerie::FormShow() {
    TFormBase::FormShow();
    DBRadioGroupMODELOChange();
}

// Reads the current row of QRYUSUARIO, the list behind the user combos, and gives empty text when
// the list is closed or has no rows.
std::string TFormSerie::CompanyUserText(const char* column) const {
    return QRYUSUARIO.Active() && !QRYUSUARIO.IsEmpty() ? QRYUSUARIO.FieldByName(column).AsString() : std::string();
}

// With no series, or a new one that has no ID yet, it opens the same query with "WHERE ID = 0" to
// show an empty list, so ranges of the previous series do not stay on screen.
void TFormSerie::ReopenVoidings() {
    if (QRY.IsEmpty() || QRY.FieldByName("ID").IsNull())
        Reopen(QRYSERIE_INUTILIZA, {"SELECT * FROM SERIE_INUTILIZA", "WHERE ID = 0", "ORDER BY NUMERO_INI"});
    else
        Reopen(QRYSERIE_INUTILIZA,
               {"SELECT * FROM SERIE_INUTILIZA", "WHERE ID_SERIE = :IDSERIE", "ORDER BY NUMERO_INI"},
               {{"IDSERIE", QRY.FieldByName("ID").GetValue()}});
}

void TFormSerie::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // Without a search combo or a chosen user the key is null, and the list is then opened empty
    // instead of showing the series of all users.
    const db::Value user = DBLookupComboBoxUSUARIO1 ? DBLookupComboBoxUSUARIO1->KeyValue() : db::Value();
    if (user.IsNull())
        Reopen(QRY, {"SELECT * FROM SERIE", "WHERE ID = 0", "ORDER BY MODELO, SERIE"});
    else
        Reopen(QRY, {"SELECT * FROM SERIE", "WHERE ID_USUARIO = :IDUSUARIO", "ORDER BY MODELO, SERIE"},
               {{"IDUSUARIO", user}});
}

void TFormSerie::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // Runs after the base has begun the insert, since the values need a new row to go into.
    for (const Default& d : kNewSeries) QRY.FieldByName(d.column).SetAsString(d.value);
    db::Value user = DBLookupComboBoxUSUARIO1->KeyValue();
    // Without a choice in the search box the current row of the user list is taken. If that list
    // is empty too, ID_USUARIO stays null and ValidateRecord refuses the record.
    if (user.IsNull() && !QRYUSUARIO.IsEmpty()) user = QRYUSUARIO.FieldByName("ID").GetValue();
    QRY.FieldByName("ID_USUARIO").SetValue(user);
}

void TFormSerie::BTNALTERACAOClick() {
    TFormBase::BTNALTERACAOClick();
    // the model and series of a series with issued documents stay as they are
    const bool free = QRY.FieldByName("CALC_QTDE_NOTAS").AsInteger() < 1;
    // UpdateButtons leaves both controls off outside an insert, so they are released here, after
    // the base call. A series with 0 notes can change model and number, one with a single note
    // cannot.
    DBRadioGroupMODELO->setEnabled(free);
    DBEditSERIE->setEnabled(free);
}

void TFormSerie::UpdateButtons() {
    TFormBase::UpdateButtons();
    // The button is still null until BuildEditTab has created it, and until then the controls
    // below cannot be used either.
    if (!BTNINUTILIZAR) return;
    const bool inserting = QRY.State() == db::DatasetState::Insert;
    // Voiding works on a saved series, so it is offered only while no insert or edit is open.
    BTNINUTILIZAR->setEnabled(QRY.State() == db::DatasetState::Browse);
    // The user is fixed once the series exists, whereas BTNALTERACAOClick may release model and
    // series again.
    DBLookupComboBoxUSUARIO->setEnabled(inserting);
    DBRadioGroupMODELO->setEnabled(inserting);
    DBEditSERIE->setEnabled(inserting);
    GroupBoxNFCe->setEnabled(QRY.IsEditing());
}

// Index 1 (model 65) shows the consumer receipt group and the till row, indexes 0 and 1 show CFOP
// and credit terms, and any other index, such as the manifest's 2, hides them all and disables the
// preview.
void TFormSerie::DBRadioGroupMODELOChange() {
    const int index = DBRadioGroupMODELO->ItemIndex();
    GroupBoxNFCe->setVisible(index == 1);
    // a till issues consumer receipts only
    EditLayout->setRowVisible(DBEditNUMERO_CAIXA, index == 1);
    // a manifest has no operation nature nor payment terms
    const bool invoices = index == 0 || index == 1;
    EditLayout->setRowVisible(DBEditSUGERE_CFOP->parentWidget(), invoices);
    EditLayout->setRowVisible(DBRadioGroupPRAZO_ACEITA, invoices);
    BTNPREVIEWMODELO->setEnabled(index == 0 || index == 1);
}

// Runs from filling in to checking: a till number is supplied first, then presence, ranges,
// uniqueness and CFOP are checked, and the credit options are aligned last. A refusal throws, and
// the later steps are then not reached.
void TFormSerie::ValidateRecord() {
    const bool receipts = QRY.FieldByName("MODELO").AsString() == "65";
    db::Field& till = QRY.FieldByName("NUMERO_CAIXA");
    // the column is never empty; a series of notes or manifests has no till
    if (!receipts && till.AsString().empty()) till.SetAsInteger(0);
    // Comes after the till default, or a model 55 series with an empty NUMERO_CAIXA would be
    // refused for a field its form does not show.
    for (const Required& r : kRequired)
        if (QRY.FieldByName(r.column).AsString().empty()) throw std::runtime_error(r.message);
    const int64_t series = QRY.FieldByName("SERIE").AsInteger();
    if (series < 0 || series > 999)
        throw std::runtime_error("Número da Série inválido !\r\rDeve ser um número entre 0 (ZERO) e 999.");
    // Both ends belong to the reserved block: 889 and 900 are accepted, 890 and 899 are not.
    if (series >= 890 && series <= 899)
        throw std::runtime_error("Número da Série inválido !\r\rIntrvalo entre 890 e 899 reservado pelo Fisco.");
    // the next number is taken from this one and must still fit the 9 digits of a document number
    const int64_t last = QRY.FieldByName("ULTIMO_NUMERO").AsInteger();
    if (last < 0 || last > kLastNumberLimit)
        throw std::runtime_error(
            "Número do Último documento emitido inválido !\r\rDeve ser um número entre 0 (ZERO) e 999.999.999.");
    // User, model and series form the key together, so one user may have series 1 for model 55 and
    // again for model 65, and another user may repeat both.
    if (CountOtherRows("WHERE ID_USUARIO = :IDUSUARIO AND MODELO = :MODELO AND SERIE = :SERIE",
                       {{"IDUSUARIO", QRY.FieldByName("ID_USUARIO").GetValue()},
                        {"MODELO", QRY.FieldByName("MODELO").GetValue()},
                        {"SERIE", QRY.FieldByName("SERIE").GetValue()}}) > 0)
        throw std::runtime_error("Modelo e Série já cadastrados em outro registro !");

    const std::string cfop = QRY.FieldByName("SUGERE_CFOP").AsString();
    // The suggested CFOP is optional. When given, it is checked from cheap to costly: length, then
    // first digit, then a query for its existence, so 4102 fails on its first digit without
    // touching the database.
    if (!cfop.empty()) {
        if (cfop.size() != 4) RefuseAt(DBEditSUGERE_CFOP, "CFOP deve ser informado com 4 (QUATRO) caracteres numéricos!");
        if (!CfopRules::IsValidFirstDigit(cfop[0]))
            RefuseAt(DBEditSUGERE_CFOP,
                     "O primeiro dígito do CFOP é Inválido!\r\n\r\nDeve ser iniciado por algum destes números: 1, "
                     "2, 3, 5, 6 ou 7.");
        if (CountRows(Dm().QRYVALIDA, {"SELECT COUNT(*) CONTA FROM NATUREZA_OPERACAO", "WHERE CFOP = :CFOP"},
                      {{"CFOP", QRY.FieldByName("SUGERE_CFOP").GetValue()}}) == 0)
            throw std::runtime_error("CFOP Não está cadastrada !");
    }
    // A down payment and a debt confession make sense only for credit sales. New series start with
    // both set to "S", so they are turned off here when credit is refused.
    if (QRY.FieldByName("PRAZO_ACEITA").AsString() == "N") {
        QRY.FieldByName("PRAZO_ACEITA_ENTRADA").SetAsString("N");
        QRY.FieldByName("PRAZO_CONFISSAO_DIVIDA").SetAsString("N");
    }
}

void TFormSerie::BTNEXCLUSAOClick() {
    // The voidings list belongs to the series on screen, so a single row there means this series
    // has voided numbers and has to be kept. The tab is switched first to show the user the reason
    // behind the message.
    if (!QRYSERIE_INUTILIZA.IsEmpty()) {
        PageControl1->setCurrentWidget(TabSheetINUTILIZAR);
        throw std::runtime_error(
            "Não é possível excluir, pois existe registro de Inutilização de Numeração!\r\nDesmarque a opção "
            "\"Ativo / Em uso ?\" para desativar.");
    }
    TFormBase::BTNEXCLUSAOClick();
}

// Returns false only when the prompt is cancelled, which ends the voiding silently. Text that is
// not a number, or one outside 1 to 999999999, throws, and number is then left unchanged.
bool TFormSerie::AskNumber(const std::string& prompt, int& number) {
    std::string text;
    if (!InputQuery(kVoidingTitle, prompt, text)) return false;
    int64_t value = 0;
    // a document number has at most 9 digits
    if (!TryParseInt(text, value) || value < 1 || value > kLastNumberLimit) throw std::runtime_error(kInvalidNumber);
    number = int(value);
    return true;
}

// Asks for first number, last number and justification in turn; cancelling any of them leaves
// everything as it was. The shared head repeats document, model and series in each prompt, so the
// user can see which series is affected.
void TFormSerie::BTNINUTILIZARClick() {
    if (QRY.IsEmpty()) throw std::runtime_error("Selecione um registro!");
    const int model = int(QRY.FieldByName("MODELO").AsInteger());
    if (model != 55 && model != 65) throw std::runtime_error("Opção disponível apenas para modelos 55 e 65.");
    const std::string series = QRY.FieldByName("SERIE").AsString();
    const std::string head = "CNPJ: " + CompanyUserText("DOCUMENTO") + "\r\n" + "Modelo: " + IntToStr(model) +
                             " Série: " + series + "\r\n";
    int first = 0, last = 0;
    if (!AskNumber(head + "Numero Inicial:", first)) return;
    if (!AskNumber(head + "Numero Final:", last)) return;
    // Equal numbers are allowed and void a single one: 15 to 15 is a range of one, 15 to 14 is
    // refused.
    if (last < first) throw std::runtime_error("Número Final deve ser Maior que Número Inicial!");
    std::string justification;
    if (!InputQuery(kVoidingTitle,
                    head + "Número Inicial: " + IntToStr(first) + " Número Final: " + IntToStr(last) + "\r\n" +
                        "Justificativa:",
                    justification))
        return;
    // The year is the current one at the time of the request, not one the user enters.
    const VoidedRange range{QRY.FieldByName("ID").AsInteger(), model, int(QRY.FieldByName("SERIE").AsInteger()),
                            DateTime::Now().Year(), first, last, justification};
    const std::optional<int> recorded = SeriesVoiding(Dm()).Void(range);
    // An empty result means there is no new record to show, so the list and its position stay as
    // they are.
    if (!recorded) return;
    ReopenVoidings();
    // The reopened list is ordered by NUMERO_INI, so the new range may land anywhere in it and is
    // located by its ID.
    QRYSERIE_INUTILIZA.Locate("ID", {*recorded});
}

void TFormSerie::BTNPREVIEWINUTILIZAClick() {
    // An empty list and a range without stored XML are treated alike: both give empty text and the
    // same message.
    const std::string xml =
        QRYSERIE_INUTILIZA.IsEmpty() ? std::string() : QRYSERIE_INUTILIZA.FieldByName("ARQ_XML").AsString();
    if (xml.empty()) throw std::runtime_error("XML não encontrado!");
    FiscalPort->PrintVoiding(xml);
}

void TFormSerie::BTNPREVIEWMODELOClick() {
    const int index = DBRadioGroupMODELO->ItemIndex();
    // Tested here as well as by the disabled button, since any index other than 0 would otherwise
    // be previewed as model 65.
    if (index != 0 && index != 1) return;
    const int model = index == 0 ? 55 : 65;
    std::string confession;
    // The confession text is passed only for a consumer receipt whose option is "S"; otherwise it
    // stays empty. Values come from QRY, so changes still being edited appear in the preview once
    // the controls have written them.
    if (model == 65 && QRY.FieldByName("PRAZO_CONFISSAO_DIVIDA").AsString() == "S")
        confession = QRY.FieldByName("PRAZO_CONFISSAO_DIVIDA_TEXTO").AsString();
    FiscalPort->PreviewLayout(model, QRY.FieldByName("SERIE").AsString(), confession);
}

// The CFOP table is opened for consultation: the dialog's result is not used, and SUGERE_CFOP
// keeps its value.
void TFormSerie::BTNTABELACFOPClick() {
    auto form = std::make_unique<TFormCFOP>();
    form->ShowModal();
}

}  // namespace qk::registry
