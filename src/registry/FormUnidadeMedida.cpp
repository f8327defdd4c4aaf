/*
 * Maintains the units of measure and, on a second tab, the factors that convert the selected unit
 * into others. The constructor declares the columns and SQL, builds both tabs, and only then
 * attaches the handlers and reopens the unit list. From there, each scroll in QRY reloads
 * QRYCONVERSAO for the current unit, and state changes of the conversion source refresh its
 * buttons. Conversions can be changed only while the unit itself is in browse state, so the two
 * records are not edited together. The standard unit table is held in memory and serves as a
 * reference beside the editors.
 */
#include "registry/FormUnidadeMedida.h"

#include "registry/FormHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/text/Strings.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "registry/Tables.h"

namespace qk::registry {

// FillStandardUnits copies these pairs into MEMUNIDADES; nothing here writes them to
// UNIDADE_MEDIDA. Each code keeps to the 6 characters ValidateRecord allows for a SIGLA, which is
// why some are cut, such as BANDEJ for BANDEJA. A new entry must also fit the 10 and 100 character
// fields declared in the constructor.
const std::vector<StandardUnit> kStandardUnits = {
    {"AMPOLA", "AMPOLA"},   {"BALDE", "BALDE"},
    {"BANDEJ", "BANDEJA"},  {"BARRA", "BARRA"},
    {"BISNAG", "BISNAGA"},  {"BLOCO", "BLOCO"},
    {"BOBINA", "BOBINA"},   {"BOMB", "BOMBONA"},
    {"CAPS", "CAPSULA"},    {"CART", "CARTELA"},
    {"CENTO", "CENTO"},     {"CJ", "CONJUNTO"},
    {"CM", "CENTIMETRO"},   {"CM2", "CENTIMETRO QUADRADO"},
    {"CX", "CAIXA"},        {"CX2", "CAIXA COM 2 UNIDADES"},
    {"CX3", "CAIXA COM 3 UNIDADES"},   {"CX5", "CAIXA COM 5 UNIDADES"},
    {"CX10", "CAIXA COM 10 UNIDADES"}, {"CX15", "CAIXA COM 15 UNIDADES"},
    {"CX20", "CAIXA COM 20 UNIDADES"}, {"CX25", "CAIXA COM 25 UNIDADES"},
    {"CX50", "CAIXA COM 50 UNIDADES"}, {"CX100", "CAIXA COM 100 UNIDADES"},
    {"DISP", "DISPLAY"},    {"DUZIA", "DUZIA"},
    {"EMBAL", "EMBALAGEM"}, {"FARDO", "FARDO"},
    {"FOLHA", "FOLHA"},     {"FRASCO", "FRASCO"},
    {"GALAO", "GALÃO"},     {"GF", "GARRAFA"},
    {"GRAMAS", "GRAMAS"},   {"JOGO", "JOGO"},
    {"KG", "QUILOGRAMA"},   {"KIT", "KIT"},
    {"LATA", "LATA"},       {"LITRO", "LITRO"},
    {"M", "METRO"},         {"M2", "METRO QUADRADO"},
    {"M3", "METRO CÚBICO"}, {"MILHEI", "MILHEIRO"},
    {"ML", "MILILITRO"},    {"MWH", "MEGAWATT HORA"},
    {"PACOTE", "PACOTE"},   {"PALETE", "PALETE"},
    {"PARES", "PARES"},     {"PC", "PEÇA"},
    {"POTE", "POTE"},       {"K", "QUILATE"},
    {"RESMA", "RESMA"},     {"ROLO", "ROLO"},
    {"SACO", "SACO"},       {"SACOLA", "SACOLA"},
    {"TAMBOR", "TAMBOR"},   {"TANQUE", "TANQUE"},
    {"TON", "TONELADA"},    {"TUBO", "TUBO"},
    {"UNID", "UNIDADE"},    {"VASIL", "VASILHAME"},
    {"VIDRO", "VIDRO"},
};

namespace {

// SIGLA belongs to the destination unit and comes from the join in ReloadConversions. It is
// declared here so the grid can show it, but neither the insert nor the update statement stores
// it.
void DeclareConversionColumns(db::Dataset& q) {
    q.AddFields(tables::UNIDADE_CONVERSAO, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "ID_UNIDADE_ORIGEM",
                                            "ID_UNIDADE_DESTINO", "FATOR_MULTIPLICA"});
    q.AddFields(tables::UNIDADE_MEDIDA, {"SIGLA"});
}

// ULTIMA_EDICAO is left out because a new conversion has not been edited yet;
// BTNALTERACAO_CONVERSAOClick fills it later.
const char* const kConversionInsert[] = {
    "INSERT INTO UNIDADE_CONVERSAO (ID,DATA_CADASTRO,ATIVO,ID_UNIDADE_ORIGEM,ID_UNIDADE_DESTINO,FATOR_MULTIPLICA)",
    "VALUES(:ID,:DATA_CADASTRO,:ATIVO,:ID_UNIDADE_ORIGEM,:ID_UNIDADE_DESTINO,:FATOR_MULTIPLICA)",
};
// DATA_CADASTRO is absent on purpose of the statement's result: an edit leaves the creation date
// in the database as it was. The row is found by ID alone, so ID must not change during an edit.
const char* const kConversionUpdate[] = {
    "UPDATE UNIDADE_CONVERSAO SET",
    " ULTIMA_EDICAO = :ULTIMA_EDICAO, ",
    " ATIVO = :ATIVO, ",
    " ID_UNIDADE_ORIGEM = :ID_UNIDADE_ORIGEM, ",
    " ID_UNIDADE_DESTINO = :ID_UNIDADE_DESTINO, ",
    " FATOR_MULTIPLICA = :FATOR_MULTIPLICA",
    "WHERE ID = :ID",
};

// Captions and stored values pair up by position, so both lists must keep the same length and
// order. The second caption, for a label holding the quantity, goes with "Q".
const std::vector<std::string> kScaleItems = {"Não", "Sim, etiqueta contém \"Quantidade\"",
                                              "Sim, etiqueta contém \"Valor Total\""};
const std::vector<std::string> kScaleValues = {"N", "Q", "V"};
const std::vector<std::string> kVolumeItems = {"Opcional (não obriga informar nem avisa)",
                                               "Avisar/Confirmar quando não foi informado",
                                               "Preenchimento Obrigatório"};
// Paired by position with kVolumeItems: "A" only warns about a missing volume, while "S" makes it
// mandatory.
const std::vector<std::string> kVolumeValues = {"N", "A", "S"};

}  // namespace

// The three additional queries use the same connection and transaction objects, so their work
// belongs to one transaction context.
TFormUnidadeMedida::TFormUnidadeMedida()
    : TFormBase("FormUnidadeMedida", "UNIDADE_MEDIDA", false,
                [](db::Dataset& q) {
                    q.AddFields(tables::UNIDADE_MEDIDA,
                                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "SIGLA", "NOME", "BALANCA_INTEGRACAO",
                                 "NFE_INFORMA_VOLUME", "DECIMAIS_QUANTIDADE", "DECIMAIS_VALORUNITARIO"});
                    // The item count is a calculated field, not a column of UNIDADE_MEDIDA, so its
                    // type is given by hand instead of being taken from the table description.
                    q.AddField("QTDE_ITENS", db::FieldType::Integer, 0, false, db::FieldKind::Calculated);
                }),
      QRYCONVERSAO(Dm().CONEXAO, Dm().Trans, "QRYCONVERSAO", "FormUnidadeMedida"),
      QRYDESTINO(Dm().CONEXAO, Dm().Trans, "QRYDESTINO", "FormUnidadeMedida"),
      QRYCONTA(Dm().CONEXAO, Dm().Trans, "QRYCONTA", "FormUnidadeMedida") {
    SetFormCaption("Estoque - Tabela de Unidades de Medida");
    SetHelpTopic("unidademedida");
    SetHeaderImage(34);
    DBGrid1->AddColumn("ID", "Código", 70);
    DBGrid1->AddColumn("SIGLA", "Sigla", 80);
    DBGrid1->AddColumn("NOME", "Nome", 260);
    DBGrid1->AddColumn("QTDE_ITENS", "Qtde Itens", 80);

    DeclareConversionColumns(QRYCONVERSAO);
    for (auto* l : kConversionInsert) QRYCONVERSAO.InsertSQL.Add(l);
    for (auto* l : kConversionUpdate) QRYCONVERSAO.UpdateSQL.Add(l);
    Dm().BuildDeleteSQL(QRYCONVERSAO, "UNIDADE_CONVERSAO", "ID");
    MEMUNIDADES.AddField("UNIDADE", db::FieldType::String, 10);
    MEMUNIDADES.AddField("DESCRICAO", db::FieldType::String, 100);

    // Both tabs must exist before the handlers below are attached, because those handlers enable
    // and disable the tab's buttons and grid.
    BuildEditTab();
    BuildConversionTab();

    CountItemsPerRow(QRY, QRYCONTA, "ID_UNIDADE");
    // Moving to another unit replaces the conversion rows, which keeps the second tab in step with
    // the list.
    QRY.AfterScroll = [this](db::Dataset&) { ReloadConversions(); };
    DTSCONVERSAO.OnStateChange = [this](ui::DataSource&) { UpdateConversionButtons(); };
    // Reopening after the handlers are in place makes this load run with the item count and the
    // conversion reload active.
    QRY.Close();
    QRY.Open();
    UpdateButtons();
}

// Both handlers capture this and reach queries and widgets of the form. Members are destroyed
// after this body ends, so a scroll or state change during teardown would otherwise call into a
// partly destroyed object.
TFormUnidadeMedida::~TFormUnidadeMedida() {
    QRY.AfterScroll = nullptr;
    DTSCONVERSAO.OnStateChange = nullptr;
}

// The editors are bound to DTS and so act on the current unit. The grid at the bottom is bound to
// DTSUNIDADES instead, and choosing a row there does not fill the editors.
void TFormUnidadeMedida::BuildEditTab() {
    DBEditSIGLA = AddDBEdit("Sigla", "SIGLA");
    TypeUpperCase(DBEditSIGLA);
    DBEditNOME = AddDBEdit("Nome", "NOME");

    RadioGroupBALANCA = new ui::DBRadioGroup(" Imprime etiqueta na balança ? ", kScaleItems, kScaleValues, TabSheetMANUTENCAO);
    RadioGroupBALANCA->setObjectName("RadioGroupBALANCA");
    RadioGroupBALANCA->setDataField("BALANCA_INTEGRACAO");
    RadioGroupBALANCA->setSource(&DTS);
    AddEditRow("", RadioGroupBALANCA);
    auto* scaleNote = new QLabel(
        "(Ao exportar o arquivo para Integração com Balança,\r\n serão feitas validações no Código dos Itens)",
        TabSheetMANUTENCAO);
    AddEditRow("", scaleNote);

    RadioGroupVOLUME = new ui::DBRadioGroup(" Informar Volumes na NF-e ? ", kVolumeItems, kVolumeValues, TabSheetMANUTENCAO);
    RadioGroupVOLUME->setObjectName("RadioGroupVOLUME");
    RadioGroupVOLUME->setDataField("NFE_INFORMA_VOLUME");
    RadioGroupVOLUME->setSource(&DTS);
    AddEditRow("", RadioGroupVOLUME);

    auto* decimals = new QGroupBox(" Fracionar / Decimais ", TabSheetMANUTENCAO);
    auto* dl = new QFormLayout(decimals);
    // Quantities take 0 to 4 decimals and unit prices 2 to 8. BTNINCLUSAOClick starts a new unit
    // at the lower ends, 0 and 2, so changed limits need matching defaults there.
    SpinEditDECIMAIS_QUANTIDADE = new ui::DBSpinEdit(&DTS, "DECIMAIS_QUANTIDADE", 0, 4, decimals);
    SpinEditDECIMAIS_QUANTIDADE->setObjectName("SpinEditDECIMAIS_QUANTIDADE");
    SpinEditDECIMAIS_VALORUNITARIO = new ui::DBSpinEdit(&DTS, "DECIMAIS_VALORUNITARIO", 2, 8, decimals);
    SpinEditDECIMAIS_VALORUNITARIO->setObjectName("SpinEditDECIMAIS_VALORUNITARIO");
    dl->addRow("Decimais na Quantidade", SpinEditDECIMAIS_QUANTIDADE);
    dl->addRow("Decimais no Valor Unitário", SpinEditDECIMAIS_VALORUNITARIO);
    AddEditRow("", decimals);

    auto* table = new QGroupBox("Tabela Padrão de Unidades de Medidas Comerciais", TabSheetMANUTENCAO);
    auto* tl = new QVBoxLayout(table);
    DBGridUNIDADES = new ui::DBGrid(&DTSUNIDADES, table);
    DBGridUNIDADES->setObjectName("DBGridUNIDADES");
    DBGridUNIDADES->AddColumn("UNIDADE", "Unidade", 80);
    DBGridUNIDADES->AddColumn("DESCRICAO", "Descrição", 220);
    tl->addWidget(DBGridUNIDADES);
    tl->addWidget(new QLabel("Fonte: Portal Nacional da NF-e", table));
    AddEditRow("", table);
}

// Two sources meet on this tab: the heading reads the unit's SIGLA and NOME from DTS, while the
// editors and the grid work on DTSCONVERSAO.
void TFormUnidadeMedida::BuildConversionTab() {
    TabSheetCONVERSAO = new QWidget;
    TabSheetCONVERSAO->setObjectName("TabSheetCONVERSAO");
    PageControl1->addTab(TabSheetCONVERSAO, "Conversão Padrão de Unidades");
    auto* root = new QVBoxLayout(TabSheetCONVERSAO);
    auto* form = new QFormLayout;
    root->addLayout(form);

    auto* unit = new QWidget(TabSheetCONVERSAO);
    auto* ul = new QHBoxLayout(unit);
    ul->setContentsMargins(0, 0, 0, 0);
    auto* sigla = new ui::DBText(&DTS, "SIGLA", unit);
    sigla->setObjectName("DBTextSIGLA");
    auto* nome = new ui::DBText(&DTS, "NOME", unit);
    nome->setObjectName("DBTextNOME");
    ul->addWidget(sigla);
    ul->addWidget(nome, 1);
    form->addRow("Unidade de Medida", unit);

    // The list comes from QRYDESTINO through DTSDESTINO and shows SIGLA, but the value kept in the
    // conversion is the unit's ID.
    DBLookupComboBoxDESTINO = new ui::DBLookupComboBox(TabSheetCONVERSAO);
    DBLookupComboBoxDESTINO->setObjectName("DBLookupComboBoxDESTINO");
    DBLookupComboBoxDESTINO->setListSource(&DTSDESTINO);
    DBLookupComboBoxDESTINO->setKeyField("ID");
    DBLookupComboBoxDESTINO->setListField("SIGLA");
    DBLookupComboBoxDESTINO->setDataField("ID_UNIDADE_DESTINO");
    DBLookupComboBoxDESTINO->setSource(&DTSCONVERSAO);
    form->addRow("Unidade de Medida Destino", DBLookupComboBoxDESTINO);

    auto* factor = new QWidget(TabSheetCONVERSAO);
    auto* fl = new QHBoxLayout(factor);
    fl->setContentsMargins(0, 0, 0, 0);
    DBEditFATOR = new ui::DBEdit(&DTSCONVERSAO, "FATOR_MULTIPLICA", factor);
    DBEditFATOR->setObjectName("DBEditFATOR");
    fl->addWidget(DBEditFATOR);
    fl->addWidget(new QLabel("(Multiplicação)", factor), 1);
    form->addRow("Fator de Conversão", factor);

    DBGridCONVERSAO = new ui::DBGrid(&DTSCONVERSAO, TabSheetCONVERSAO);
    DBGridCONVERSAO->setObjectName("DBGridCONVERSAO");
    DBGridCONVERSAO->AddColumn("SIGLA", "Unidade Destino", 120);
    DBGridCONVERSAO->AddColumn("FATOR_MULTIPLICA", "Fator", 100);
    root->addWidget(DBGridCONVERSAO, 1);

    auto* buttons = new QHBoxLayout;
    BTNINCLUSAO_CONVERSAO = NewButton("BTNINCLUSAO_CONVERSAO", "Incluir", TabSheetCONVERSAO, 0);
    BTNALTERACAO_CONVERSAO = NewButton("BTNALTERACAO_CONVERSAO", "Alterar", TabSheetCONVERSAO, 1);
    BTNEXCLUSAO_CONVERSAO = NewButton("BTNEXCLUSAO_CONVERSAO", "Excluir", TabSheetCONVERSAO, 2);
    BTNCANCELAR_CONVERSAO = NewButton("BTNCANCELAR_CONVERSAO", "Cancelar", TabSheetCONVERSAO, 3);
    BTNGRAVAR_CONVERSAO = NewButton("BTNGRAVAR_CONVERSAO", "Gravar", TabSheetCONVERSAO, 4);
    for (auto* b : {BTNINCLUSAO_CONVERSAO, BTNALTERACAO_CONVERSAO, BTNEXCLUSAO_CONVERSAO, BTNCANCELAR_CONVERSAO,
                    BTNGRAVAR_CONVERSAO})
        buttons->addWidget(b);
    root->addLayout(buttons);
    ConnectClick(BTNINCLUSAO_CONVERSAO, [this] { BTNINCLUSAO_CONVERSAOClick(); });
    ConnectClick(BTNALTERACAO_CONVERSAO, [this] { BTNALTERACAO_CONVERSAOClick(); });
    ConnectClick(BTNEXCLUSAO_CONVERSAO, [this] { BTNEXCLUSAO_CONVERSAOClick(); });
    ConnectClick(BTNCANCELAR_CONVERSAO, [this] { BTNCANCELAR_CONVERSAOClick(); });
    ConnectClick(BTNGRAVAR_CONVERSAO, [this] { BTNGRAVAR_CONVERSAOClick(); });
}

// Each row is posted before the next is appended, and First puts the cursor back at the top of the
// grid after the loop has left it on the last row.
void TFormUnidadeMedida::FillStandardUnits() {
    MEMUNIDADES.CreateDataset();
    for (auto& u : kStandardUnits) {
        MEMUNIDADES.Append();
        MEMUNIDADES.FieldByName("UNIDADE").SetAsString(std::string(u.code));
        MEMUNIDADES.FieldByName("DESCRICAO").SetAsString(std::string(u.description));
        MEMUNIDADES.Post();
    }
    MEMUNIDADES.First();
}

// The reference table and the destination list are filled before the base class completes the
// showing.
void TFormUnidadeMedida::FormShow() {
    FillStandardUnits();
    ReopenDestinations();
    TFormBase::FormShow();
}

// The current unit is in this list too; choosing it as its own destination is refused on saving.
// The insert and edit handlers call this again so that units added since the last load can be
// chosen.
void TFormUnidadeMedida::ReopenDestinations() { Reopen(QRYDESTINO, {"SELECT ID,SIGLA FROM UNIDADE_MEDIDA", "ORDER BY SIGLA"}); }

// Only conversions that start from the current unit are listed. With unit 7 selected, a row from 7
// to 9 appears, but one from 9 to 7 does not. The inner join supplies the destination's SIGLA and
// drops a conversion whose destination unit is not found.
void TFormUnidadeMedida::ReloadConversions() {
    std::vector<std::string> lines = {"SELECT UC.*, UD.SIGLA", "FROM UNIDADE_CONVERSAO UC",
                                      " JOIN UNIDADE_MEDIDA UD ON (UD.ID = UC.ID_UNIDADE_DESTINO)"};
    Params params;
    // Without a current unit there is no ID to bind, so the query runs with a fixed condition and
    // no parameter. It still opens with its columns, which the grid and the editors are bound to.
    if (QRY.IsEmpty()) {
        lines.push_back("WHERE UC.ID = 0");
    } else {
        lines.push_back("WHERE UC.ID_UNIDADE_ORIGEM = :IDUNIDADE");
        params.emplace_back("IDUNIDADE", QRY.FieldByName("ID").GetValue());
    }
    Reopen(QRYCONVERSAO, lines, params);
    // The buttons depend on whether rows were found as well as on the dataset state, so they are
    // refreshed after the new rows are in.
    UpdateConversionButtons();
}

// The SIGLA can be typed only while a unit is being inserted; an edit leaves it locked. The null
// check allows a call before BuildEditTab has created the editor.
void TFormUnidadeMedida::UpdateButtons() {
    TFormBase::UpdateButtons();
    if (DBEditSIGLA) DBEditSIGLA->setEnabled(QRY.State() == db::DatasetState::Insert);
    UpdateConversionButtons();
}

void TFormUnidadeMedida::UpdateConversionButtons() {
    // The save button is the last control of its tab to be created, so once it exists the other
    // buttons and the grid used below exist too. Keep that order in BuildConversionTab.
    if (!BTNGRAVAR_CONVERSAO) return;
    // A unit being inserted or edited turns off all five buttons and the grid. With a browsed unit
    // that has no conversions, only the insert button is on; during a conversion insert or edit,
    // only cancel and save are.
    const bool unitReady = !QRY.IsEmpty() && QRY.State() == db::DatasetState::Browse;
    const bool browsing = QRYCONVERSAO.State() == db::DatasetState::Browse;
    const bool editing = QRYCONVERSAO.IsEditing();
    BTNINCLUSAO_CONVERSAO->setEnabled(unitReady && browsing);
    BTNALTERACAO_CONVERSAO->setEnabled(unitReady && browsing && !QRYCONVERSAO.IsEmpty());
    BTNEXCLUSAO_CONVERSAO->setEnabled(unitReady && browsing && !QRYCONVERSAO.IsEmpty());
    BTNCANCELAR_CONVERSAO->setEnabled(unitReady && editing);
    BTNGRAVAR_CONVERSAO->setEnabled(unitReady && editing);
    // Locking the grid during an edit keeps the user from moving to another conversion with the
    // current one unsaved.
    DBGridCONVERSAO->setEnabled(unitReady && browsing);
}

// The query is replaced by one without a condition, so a search brings back the whole table.
void TFormUnidadeMedida::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM UNIDADE_MEDIDA"});
}

// The base step comes first because the defaults belong to the new record it starts. "N" has a
// different meaning in each field: no scale label in BALANCA_INTEGRACAO, and an optional volume in
// NFE_INFORMA_VOLUME.
void TFormUnidadeMedida::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    DBEditSIGLA->setFocus(Qt::OtherFocusReason);
    QRY.FieldByName("BALANCA_INTEGRACAO").SetAsString("N");
    QRY.FieldByName("NFE_INFORMA_VOLUME").SetAsString("N");
    QRY.FieldByName("DECIMAIS_QUANTIDADE").SetAsInteger(0);
    QRY.FieldByName("DECIMAIS_VALORUNITARIO").SetAsInteger(2);
}

// Focus goes to the name because UpdateButtons keeps the SIGLA disabled outside an insert.
void TFormUnidadeMedida::BTNALTERACAOClick() {
    TFormBase::BTNALTERACAOClick();
    DBEditNOME->setFocus(Qt::OtherFocusReason);
}

// Units cannot be deleted from this form: the override throws before any base class deletion could
// run.
void TFormUnidadeMedida::BTNEXCLUSAOClick() { throw std::runtime_error("Opção desativada!"); }

// The first failed check throws and ends the validation, so the user sees one message at a time.
void TFormUnidadeMedida::ValidateRecord() {
    db::Field& sigla = QRY.FieldByName("SIGLA");
    if (sigla.AsString().empty()) throw std::runtime_error("Informe a Sigla !");
    if (QRY.FieldByName("NOME").AsString().empty()) throw std::runtime_error("Informe o Nome!");
    // The limit counts characters, not bytes: "PORÇÃO" has 6 characters but takes 8 bytes in
    // UTF-8, and it passes.
    if (Utf8Length(sigla.AsString()) > 6)
        throw std::runtime_error("Sigla deve ser informada com no máximo 6 (SEIS) caracteres !");
    // the code is typed in capitals; a pasted one is stored the same way
    sigla.SetAsString(UpperCase(sigla.AsString()));
    // Uniqueness is checked after the conversion to capitals, so a pasted "cx" is tested as "CX",
    // the form that will be stored.
    CheckUnique("SIGLA", "SIGLA já cadastrada em outro registro !");
}

// The origin is taken from the current unit, which the button rules keep in browse state. ID stays
// empty until the save, so cancelling a fresh insert does not request a number.
void TFormUnidadeMedida::BTNINCLUSAO_CONVERSAOClick() {
    ClearFocusedControl();
    ReopenDestinations();
    QRYCONVERSAO.Insert();
    QRYCONVERSAO.FieldByName("ATIVO").SetAsString("S");
    QRYCONVERSAO.FieldByName("ID_UNIDADE_ORIGEM").SetValue(QRY.FieldByName("ID").GetValue());
    QRYCONVERSAO.FieldByName("DATA_CADASTRO").SetAsString(NowText());
}

// The edit time is set in the record at once but reaches the table only if the edit is saved.
void TFormUnidadeMedida::BTNALTERACAO_CONVERSAOClick() {
    ClearFocusedControl();
    ReopenDestinations();
    QRYCONVERSAO.Edit();
    QRYCONVERSAO.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
}

// The row is removed through the delete statement the constructor built on ID; the unit itself is
// not touched.
void TFormUnidadeMedida::BTNEXCLUSAO_CONVERSAOClick() {
    ClearFocusedControl();
    ConfirmAndDelete(QRYCONVERSAO);
}

void TFormUnidadeMedida::BTNCANCELAR_CONVERSAOClick() {
    ClearFocusedControl();
    // Answering no returns with the conversion still open for editing and its values kept.
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    QRYCONVERSAO.Cancel();
    // a conversion kept after a failed save is not in the database
    if (QRYCONVERSAO.UpdatesPending()) QRYCONVERSAO.CancelUpdates();
}

// Missing values are checked before any comparison. The destination must differ from the origin,
// and the factor must be above zero: 0 and -2 are refused, 0.5 is accepted.
void TFormUnidadeMedida::BTNGRAVAR_CONVERSAOClick() {
    ClearFocusedControl();
    db::Field& destino = QRYCONVERSAO.FieldByName("ID_UNIDADE_DESTINO");
    db::Field& fator = QRYCONVERSAO.FieldByName("FATOR_MULTIPLICA");
    if (destino.IsNull()) RefuseAt(DBLookupComboBoxDESTINO, "Informe a Unidade de Medida de Destino !");
    if (fator.IsNull()) RefuseAt(DBEditFATOR, "Informe o Fator de Conversão / Multiplicação !");
    if (destino.AsInteger() == QRYCONVERSAO.FieldByName("ID_UNIDADE_ORIGEM").AsInteger())
        RefuseAt(DBLookupComboBoxDESTINO, "Unidade de Destino deve ser DIFERENTE da Unidade de Origem!");
    if (fator.AsFloat() <= 0) RefuseAt(DBEditFATOR, "Fator de Conversão / Multiplicação deve ser Maior que ZERO!");
    db::Field& id = QRYCONVERSAO.FieldByName("ID");
    // A number is requested only for an insert that has none. A save repeated after a failure
    // keeps the ID it was given the first time, and an edited conversion keeps its own.
    if (QRYCONVERSAO.State() == db::DatasetState::Insert && id.IsNull())
        id.SetAsInteger(Dm().NextId("UNIDADE_CONVERSAO", 1));
    db::Field& code = QRYDESTINO.FieldByName("SIGLA");
    // The SIGLA normally comes from the join, so it is copied from the destination list to let the
    // grid show it without a reload. The field is read after Locate has moved to the chosen unit,
    // and the copy is made before posting, while the record can still be changed. If the unit is
    // not found, SIGLA stays as it was.
    if (QRYDESTINO.Locate("ID", {destino.GetValue()})) QRYCONVERSAO.FieldByName("SIGLA").SetAsString(code.AsString());
    PostAndApply(QRYCONVERSAO);
}

}  // namespace qk::registry
