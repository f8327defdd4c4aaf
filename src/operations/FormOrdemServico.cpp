/*
 * Handles service orders one at a time, with a picker window to find a stored one. LoadOrder is
 * the common entry: it opens QRYSERVICO on a single id, and id 0 gives the empty state from which
 * an insert starts. The dataset's state then decides which buttons are enabled and whether the
 * window may close. The customer's name is not bound to the dataset, so methods that change the
 * order or its customer must call ShowCustomer themselves.
 */
#include "operations/FormOrdemServico.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/DM.h"
#include "operations/FormParts.h"
#include "operations/OperationsCommon.h"
#include "operations/ReportOrdemServico.h"
#include "operations/Tables.h"
#include "platform/text/Format.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormSelecionaPessoa.h"
#include "app/Tables.h"

namespace qk::operations {

using db::FieldType;

// The declared columns have to match the SELECT in BTNBUSCAClick, including the alias NOME_CLIENTE
// given to the customer's NOME.
TFormSelecionaOrdemServico::TFormSelecionaOrdemServico(QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaOrdemServico", parent) {
    setCaption("Selecionar Ordem de Serviço");
    SetHeaderText("Selecionar Ordem de Serviço");
    QRY.AddFields(tables::SERVICO, {"ID", "DATA_CADASTRO", "DATA_EMISSAO", "TIPO", "SITUACAO", "VALOR_SERVICO",
                                    "OBS_PROBLEMA", "OBS_SERVICO"});
    QRY.AddFields(app::tables::PESSOA, {"NOME AS NOME_CLIENTE", "DOCUMENTO", "UF_CIDADE"});
    registry::Dm().SetMoneyFormats(QRY);
    DBGrid1->AddColumn("ID", "Número OS", 80);
    DBGrid1->AddColumn("DATA_EMISSAO", "Emissão", 90);
    DBGrid1->AddColumn("VALOR_SERVICO", "Valor R$", 90);
    DBGrid1->AddColumn("NOME_CLIENTE", "Cliente", 300);
    DBGrid1->AddColumn("DOCUMENTO", "CNPJ/CPF", 130);
}

void TFormSelecionaOrdemServico::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    // Lists the orders with the highest number first. The inner join leaves out an order whose
    // customer is not in PESSOA, and the condition 0 = 0 is always true, so it filters nothing.
    Reopen(QRY, {"SELECT S.ID, S.DATA_CADASTRO, S.DATA_EMISSAO, S.TIPO, S.SITUACAO, ",
                 " S.VALOR_SERVICO, S.OBS_PROBLEMA, S.OBS_SERVICO, ", " C.NOME NOME_CLIENTE, C.DOCUMENTO, C.UF_CIDADE",
                 "FROM SERVICO S", " JOIN PESSOA C ON (C.ID = S.ID_CLIENTE)", "WHERE 0 = 0", "", "ORDER BY ID DESC"});
}

// Sets up the dataset before the controls bound to it, and ends with no order loaded.
TFormOrdemServico::TFormOrdemServico()
    : QRYSERVICO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYSERVICO", "FormOrdemServico"),
      QRYVENDEDOR(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYVENDEDOR", "FormOrdemServico"),
      QRYCALCULA(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYCALCULA", "FormOrdemServico"),
      DTSSERVICO(&QRYSERVICO),
      DTSVENDEDOR(&QRYVENDEDOR) {
    setObjectName("FormOrdemServico");
    setCaption("Ordem de Serviço");
    auto& dm = registry::Dm();
    QRYSERVICO.AddFields(tables::SERVICO);
    // A save needs all of these. BTNINCLUSAOClick supplies the ones with a fixed starting value;
    // the customer has to be picked.
    for (const char* c : {"DATA_CADASTRO", "ATIVO", "ID_CLIENTE", "SITUACAO", "TIPO", "DATA_EMISSAO", "HORA_EMISSAO",
                          "VALOR_SERVICO"})
        QRYSERVICO.FieldByName(c).Required = true;
    // The statements are built after the fields are declared. Updates find their row by ID.
    dm.BuildInsertSQL(QRYSERVICO, "SERVICO");
    dm.BuildUpdateSQL(QRYSERVICO, "SERVICO", "ID");
    dm.SetMoneyFormats(QRYSERVICO);
    OpenSellers(QRYVENDEDOR);
    // Any change of state refreshes the buttons, so Append, Edit and Cancel need no call of their
    // own. It can fire before the buttons exist, which UpdateButtons allows for.
    DTSSERVICO.OnStateChange = [this](ui::DataSource&) { UpdateButtons(); };

    auto* root = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto* number = new ui::DBText(&DTSSERVICO, "ID", this);
    number->setObjectName("DBTextID");
    head->addRow("Número OS", number);
    auto* created = new ui::DBText(&DTSSERVICO, "DATA_CADASTRO", this);
    created->setObjectName("DBTextDATA_CADASTRO");
    head->addRow("Data Cadastro", created);
    EditCLIENTE = new QLineEdit;
    EditCLIENTE->setObjectName("EditCLIENTE");
    // The customer is stored as ID_CLIENTE and chosen through the picker; this box only shows the
    // text that ShowCustomer puts there.
    EditCLIENTE->setReadOnly(true);
    BTNBUSCAPESSOA = NewButton(nullptr, "BTNBUSCAPESSOA", "Buscar");
    head->addRow("Cliente", InRow(this, {EditCLIENTE, BTNBUSCAPESSOA}));
    root->addLayout(head);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("PageControl1");
    auto* description = new QWidget;
    auto* dl = new QFormLayout(description);
    for (auto [label, field] : {std::pair{"Problema / Situação descrita pelo Cliente", "OBS_PROBLEMA"},
                                {"Serviço realizado", "OBS_SERVICO"}}) {
        auto* memo = new ui::DBMemo(&DTSSERVICO, field, description);
        memo->setObjectName(QString("DBMemo") + field);
        dl->addRow(QString::fromUtf8(label), memo);
    }
    auto* value = new ui::DBEdit(&DTSSERVICO, "VALOR_SERVICO", description);
    value->setObjectName("DBEditVALOR_SERVICO");
    dl->addRow("Valor Total OS R$", value);
    tabs->addTab(description, "Descrição do Serviço");
    auto* more = new QWidget;
    auto* ml = new QFormLayout(more);
    ml->addRow("Vendedor / Representante", NewLookup(more, &DTSSERVICO, "ID_VENDEDOR", &DTSVENDEDOR, "NOME"));
    auto* date = new ui::DBDateEdit(&DTSSERVICO, "DATA_EMISSAO", more);
    date->setObjectName("DBDateEditDATA_EMISSAO");
    ml->addRow("Data Emissão", date);
    auto* hour = new ui::DBEdit(&DTSSERVICO, "HORA_EMISSAO", more);
    hour->setObjectName("DBEditHORA_EMISSAO");
    ml->addRow("Hora", hour);
    auto* kind = new ui::DBRadioGroup(" Tipo de Serviço ", {"Normal", "Teste"}, {"N", "T"}, more);
    kind->setObjectName("DBRadioGroupTIPO");
    kind->Bind(&DTSSERVICO, "TIPO");
    ml->addRow(kind);
    auto* situation = new ui::DBRadioGroup(" Situação ", {"Nova", "Teste"}, {"N", "T"}, more);
    situation->setObjectName("DBRadioGroupSITUACAO");
    situation->Bind(&DTSSERVICO, "SITUACAO");
    ml->addRow(situation);
    tabs->addTab(more, "Complemento");
    root->addWidget(tabs, 1);

    // ButtonBar fills the button pointers and connects the actions. BTNEXCLUSAO gets no action, in
    // keeping with UpdateButtons, which leaves it disabled.
    root->addWidget(ButtonBar(*this, {{&BTNINCLUSAO, "BTNINCLUSAO", "Incluir", [this] { BTNINCLUSAOClick(); }},
                                      {&BTNALTERACAO, "BTNALTERACAO", "Alterar", [this] { BTNALTERACAOClick(); }},
                                      {&BTNEXCLUSAO, "BTNEXCLUSAO", "Excluir", nullptr},
                                      {&BTNCANCELAR, "BTNCANCELAR", "Cancelar", [this] { BTNCANCELARClick(); }},
                                      {&BTNGRAVAR, "BTNGRAVAR", "Gravar", [this] { BTNGRAVARClick(); }},
                                      {&BTNCONSULTA, "BTNCONSULTA", "Consultar", [this] { BTNCONSULTAClick(); }},
                                      {&BTNIMPRIMIR, "BTNIMPRIMIR", "Imprimir", [this] { BTNIMPRIMIRClick(); }},
                                      {&BTNSAIR, "BTNSAIR", "Sair", [this] { Close(); }}}));
    ConnectClick(BTNBUSCAPESSOA, [this] { BTNBUSCAPESSOAClick(); });
    // Opens the query without a row, which puts it in browse and so enables Incluir and Consultar.
    LoadOrder(0);
}

// Replaces whatever was loaded, so call it only when no edit is pending. The customer text and the
// buttons are refreshed by hand, because moving from one loaded order to another need not change
// the state.
void TFormOrdemServico::LoadOrder(int id) {
    Reopen(QRYSERVICO, {"SELECT * FROM SERVICO", "WHERE ID = :ID"}, {{"ID", id}});
    ShowCustomer();
    UpdateButtons();
}

void TFormOrdemServico::ShowCustomer() {
    // Without a loaded or typed row there is no ID_CLIENTE to read, so a null id is looked up
    // instead of the field's value.
    const db::Value id = QRYSERVICO.IsEmpty() && !QRYSERVICO.IsEditing() ? db::Value()
                                                                           : QRYSERVICO.FieldByName("ID_CLIENTE").GetValue();
    EditCLIENTE->setText(QString::fromStdString(PersonLine(QRYCALCULA, id)));
}

void TFormOrdemServico::UpdateButtons() {
    // BTNIMPRIMIR is the last in the ButtonBar list of the buttons used below, so once it is set
    // the others are taken to be there too.
    if (!BTNIMPRIMIR) return;
    const bool browsing = QRYSERVICO.State() == db::DatasetState::Browse;
    const bool editing = QRYSERVICO.IsEditing();
    // Browsing alone is enough to search or insert, but altering and printing also need an order
    // on the screen.
    const bool loaded = browsing && !QRYSERVICO.IsEmpty();
    BTNCONSULTA->setEnabled(browsing);
    BTNINCLUSAO->setEnabled(browsing);
    BTNALTERACAO->setEnabled(loaded);
    BTNIMPRIMIR->setEnabled(loaded);
    BTNCANCELAR->setEnabled(editing);
    BTNGRAVAR->setEnabled(editing);
    // orders are never deleted
    BTNEXCLUSAO->setEnabled(false);
}

// An order being typed has to be saved or cancelled before the window can close.
bool TFormOrdemServico::CanClose() { return !QRYSERVICO.IsEditing(); }

void TFormOrdemServico::BTNINCLUSAOClick() {
    // Starting from the empty result means the new row is the only one, and after a cancel the
    // screen returns to no order rather than to the previous one.
    LoadOrder(0);
    QRYSERVICO.Append();
    QRYSERVICO.FieldByName("ATIVO").SetAsString("S");
    QRYSERVICO.FieldByName("DATA_CADASTRO").SetAsString(NowText());
    QRYSERVICO.FieldByName("TIPO").SetAsString("N");
    QRYSERVICO.FieldByName("SITUACAO").SetAsString("N");
    // provisional: nothing is reserved until the save
    QRYSERVICO.FieldByName("ID").SetAsInteger(registry::Dm().NextId("SERVICO", 0) + 1);
    QRYSERVICO.FieldByName("DATA_EMISSAO").SetAsDateTime(qk::DateTime::Today());
    // In this format nn stands for minutes, so five past two in the afternoon is stored as 14:05.
    QRYSERVICO.FieldByName("HORA_EMISSAO").SetAsString(qk::FormatDateTime("hh:nn", qk::DateTime::Now()));
    // VALOR_SERVICO is required, so it must not be left null when the user types no amount.
    registry::Dm().ZeroEmptyFloatFields(QRYSERVICO, false);
    ShowCustomer();
}

void TFormOrdemServico::BTNALTERACAOClick() {
    if (QRYSERVICO.IsEmpty()) return;
    QRYSERVICO.Edit();
    // The edit stamp is written into the row now, so it is saved with the other changes and
    // dropped with them on cancel.
    QRYSERVICO.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
}

void TFormOrdemServico::BTNCANCELARClick() {
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    QRYSERVICO.Cancel();
    // The customer may have been changed during the edit; this puts back the stored one, or clears
    // the box after a cancelled insert.
    ShowCustomer();
}

void TFormOrdemServico::BTNGRAVARClick() {
    // Leaving the focused control first lets text still being typed reach its field before the row
    // is checked and posted.
    ClearFocusedControl();
    if (QRYSERVICO.FieldByName("ID_CLIENTE").IsNull()) throw std::runtime_error("Selecione o Cliente!");
    // The real number is taken here and replaces the provisional one. If the screen showed 42 and
    // another station saved its order first, this one becomes 43. An altered order keeps its
    // number.
    if (QRYSERVICO.State() == db::DatasetState::Insert)
        QRYSERVICO.FieldByName("ID").SetAsInteger(registry::Dm().NextId("SERVICO", 1));
    registry::PostAndApply(QRYSERVICO);
    ShowCustomer();
    UpdateButtons();
}

void TFormOrdemServico::BTNCONSULTAClick() {
    TFormSelecionaOrdemServico picker(this);
    // Giving up the search, or finding nothing, leaves the order on the screen as it was.
    if (!RunSearch(picker) || picker.QRY.IsEmpty()) return;
    LoadOrder(int(picker.QRY.FieldByName("ID").AsInteger()));
}

void TFormOrdemServico::BTNBUSCAPESSOAClick() {
    // The customer can be changed only on an order that is being typed or altered, since the
    // choice is written straight into the row.
    if (!QRYSERVICO.IsEditing()) return;
    registry::TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    QRYSERVICO.FieldByName("ID_CLIENTE").SetValue(picker.QRY.FieldByName("ID").GetValue());
    ShowCustomer();
}

void TFormOrdemServico::BTNIMPRIMIRClick() {
    // The button is disabled without a loaded order, but the method checks again for calls that do
    // not come from it.
    if (QRYSERVICO.IsEmpty() || QRYSERVICO.FieldByName("ID").IsNull())
        throw std::runtime_error("Selecione uma Ordem de Serviço!");
    // The report is given only the order's number, not the row on the screen.
    TFormReportOrdemServico1 report(registry::Dm(), int(QRYSERVICO.FieldByName("ID").AsInteger()));
    report.PrintOrder();
}

}  // namespace qk::operations
