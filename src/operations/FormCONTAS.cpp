/*
 * Runs the screen for accounts payable and receivable: searching, totals, entering and editing,
 * settling, repeating instalments, and starting a boleto or a report. The rows live in QRY, whose
 * hooks fill the calculated fields and refresh the buttons on each move. The two group boxes
 * double as the mode of the form: the one that is enabled decides what ValidateRecord checks and
 * whether BTNGRAVARClick saves the row or settles the account. Settling, deleting and repeating go
 * through Engine, after which the list is read again. QRYCALCULA is a helper query shared by the
 * name lookups and the totals.
 */
#include "operations/FormCONTAS.h"

#include <algorithm>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/ExceptionHandler.h"
#include "app/Funcoes.h"
#include "boleto/screens/FormBoletoRemessa.h"
#include "boleto/screens/FormBoletoTitulo.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "operations/BusinessReports.h"
#include "operations/FiscalLinks.h"
#include "operations/FormParts.h"
#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/db/TransactionScope.h"
#include "platform/report/Output.h"
#include "platform/text/Format.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"
#include "registry/Tables.h"

namespace qk::operations {

using db::FieldKind;
using db::FieldType;
using registry::RefuseAt;

namespace {

// Declare marks these as required on the dataset, so a path that creates a row has to see that
// each is filled.
constexpr const char* kRequired[] = {"DATA_CADASTRO", "ATIVO", "ID_PESSOA", "PR", "SITUACAO", "FATURA",
                                     "PARCELA", "DATA_EMISSAO", "DATA_VENCIMENTO"};

// Passed to the base class to set up the fields of QRY. The float fields are made required as a
// group, which is why the code below turns empty amounts into zeros before saving. The CALC_
// fields have no column in CONTA and are filled by CalcFields.
void Declare(db::Dataset& q) {
    q.AddFields(tables::CONTA);
    for (const char* c : kRequired) q.FieldByName(c).Required = true;
    for (db::Field* f : q.DataFields())
        if (f->DataType == FieldType::Float) f->Required = true;
    q.AddField("CALC_PR", FieldType::String, 10, false, FieldKind::Calculated);
    q.AddField("CALC_PESSOA_NOME", FieldType::String, 200, false, FieldKind::Calculated);
    q.AddField("CALC_ATRASO", FieldType::Integer, 0, false, FieldKind::Calculated);
}

// Amounts leave the dataset as doubles and are turned into Money here, before they are added or
// compared.
qk::Money MoneyOf(const db::Dataset& q, const char* field) { return AsMoney(q.FieldByName(field).AsFloat()); }

}  // namespace

TFormContaTipo::TFormContaTipo() {
    setObjectName("FormContaTipo");
    setCaption("Tipo Conta");
    auto* l = new QVBoxLayout(this);
    auto* title = new QLabel("Incluir Conta - Selecione o Tipo da Conta", this);
    title->setObjectName("Panel1");
    l->addWidget(title);
    RadioGroupTIPOCONTA = new ui::RadioGroup(" Tipo da Conta ", {"A PAGAR", "A RECEBER"}, this);
    RadioGroupTIPOCONTA->setObjectName("RadioGroupTIPOCONTA");
    // Index 0 is payable and 1 receivable; BTNINCLUSAOClick reads the choice by this position, so
    // the order of the captions matters.
    RadioGroupTIPOCONTA->setItemIndex(1);
    l->addWidget(RadioGroupTIPOCONTA);
    l->addWidget(ChoiceButtons(*this, BTNSELECIONAR, BTNCANCELAR));
}

TFormContaRepetir::TFormContaRepetir() {
    setObjectName("FormContaRepetir");
    setCaption("Repetir a Conta");
    auto* l = new QVBoxLayout(this);
    auto* title = new QLabel("Repetir a Conta - Informe os dados necessários para gerar novas Parcelas", this);
    title->setObjectName("Panel1");
    l->addWidget(title);
    auto* g = new QGroupBox(" Repetir a Conta / Gerar Parcelas  ", this);
    auto* gl = new QFormLayout(g);
    SpinEditQTDEPARCELAS = new QSpinBox(g);
    SpinEditQTDEPARCELAS->setObjectName("SpinEditQTDEPARCELAS");
    SpinEditQTDEPARCELAS->setRange(1, 12);
    SpinEditQTDEPARCELAS->setValue(1);
    BTNDICAQTDEPARCELAS = NewButton(g, "BTNDICAQTDEPARCELAS", "?");
    gl->addRow("Quantidade de Parcelas", InRow(g, {SpinEditQTDEPARCELAS, BTNDICAQTDEPARCELAS}));
    SpinEditPRAZO = new QSpinBox(g);
    SpinEditPRAZO->setObjectName("SpinEditPRAZO");
    // One number serves both kinds of repetition: a count of days to add, or a day of the month.
    // The range is the wide one that days need, and the limit for a fixed day is checked on
    // confirming.
    SpinEditPRAZO->setRange(1, 9999);
    SpinEditPRAZO->setValue(30);
    BTNDICAPRAZO = NewButton(g, "BTNDICAPRAZO", "?");
    gl->addRow("Prazo / Dia", InRow(g, {SpinEditPRAZO, BTNDICAPRAZO}));
    RadioButtonPRAZOSOMAR = new QRadioButton("Prazo / Somar Dias", g);
    RadioButtonPRAZOSOMAR->setObjectName("RadioButtonPRAZOSOMAR");
    RadioButtonPRAZOSOMAR->setChecked(true);
    RadioButtonDIAFIXO = new QRadioButton("Dia Fixo no Mês", g);
    RadioButtonDIAFIXO->setObjectName("RadioButtonDIAFIXO");
    gl->addRow(RadioButtonPRAZOSOMAR);
    gl->addRow(RadioButtonDIAFIXO);
    l->addWidget(g);
    auto* b = new QHBoxLayout;
    BTNCONFIRMAR = NewButton(this, "BTNCONFIRMAR", "Confirmar");
    BTNCANCELAR = NewButton(this, "BTNCANCELAR", "Cancelar");
    b->addWidget(BTNCONFIRMAR);
    b->addWidget(BTNCANCELAR);
    l->addLayout(b);
    ConnectClick(BTNCONFIRMAR, [this] { BTNCONFIRMARClick(); });
    ConnectClick(BTNCANCELAR, nullptr, ui::ModalResult::Cancel);
    ConnectClick(BTNDICAQTDEPARCELAS, [] {
        ui::ShowMessage("Quantidade de Parcelas:\r\n\r\nExemplo: Ao informar a Quantidade igual a 2 (DOIS),\r\n serão "
                        "geradas as parcelas número 2 e 3.");
    });
    ConnectClick(BTNDICAPRAZO, [this] { BTNDICAPRAZOClick(); });
}

// Qt lets only one of these sibling radio buttons be checked, so reading one of them is enough.
RepeatKind TFormContaRepetir::Kind() const {
    return RadioButtonDIAFIXO->isChecked() ? RepeatKind::FixedDay : RepeatKind::AddDays;
}

// A fixed day of 31 passes and 32 is refused, while 45 is fine as a number of days to add. The
// throw comes before the modal result is set, so a refused number does not count as confirmed.
void TFormContaRepetir::BTNCONFIRMARClick() {
    if (Kind() == RepeatKind::FixedDay && SpinEditPRAZO->value() >= 32)
        throw std::runtime_error("Para a opção Dia Fixo, o Número NÃO pode ser maior que 31.");
    SetModalResult(ui::ModalResult::Ok);
}

void TFormContaRepetir::BTNDICAPRAZOClick() {
    std::string text = "Data de Vencimento:\r\n\r\n";
    // The heading is taken from the caption of the checked button, so the hint follows a change of
    // that caption.
    if (RadioButtonPRAZOSOMAR->isChecked())
        text += RadioButtonPRAZOSOMAR->text().toStdString() + "\r\n\r\n" +
                "Exemplo: Ao informar o Prazo de 30 (TRINTA) dias, cada nova \r\n parcela terá o incremento de 30 "
                "dias na data de vencimento,\r\n a partir da data de vencimento da Parcela número 1 selecionada.";
    if (RadioButtonDIAFIXO->isChecked())
        text += RadioButtonDIAFIXO->text().toStdString() + "\r\n\r\n" +
                "Ao informar um Dia Fixo, todas as parcelas geradas \r\n terão o mesmo dia na data de vencimento, "
                "\r\n incrementando apenas o mês.\r\n";
    ui::ShowMessage(text);
}

TFormCONTAS::TFormCONTAS()
    : TFormBase("FormCONTAS", "CONTA", true, &Declare),
      Engine(registry::Dm()),
      QRYCALCULA(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYCALCULA", "FormCONTAS"),
      QRYBANCO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYBANCO", "FormCONTAS"),
      QRYFORMAPGTO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYFORMAPGTO", "FormCONTAS"),
      DTSBANCO(&QRYBANCO),
      DTSFORMAPGTO(&QRYFORMAPGTO) {
    SetFormCaption("Contas a Pagar e Receber");
    SetHelpTopic("contasapagarereceber");
    SetHeaderImage(15);
    PageControl1->setTabText(0, "Consultar Contas");
    PageControl1->setTabText(1, "Manutenção Conta");
    QRYBANCO.AddFields(registry::tables::BANCO, {"ID", "NOME", "AGENCIA_NUMERO", "CONTA_NUMERO"});
    QRYFORMAPGTO.AddFields(registry::tables::FORMA_PAGAMENTO,
                           {"ID", "CODIGO_NFE", "NOME", "ID_PESSOA_CARTAO", "MOVIMENTA_CAIXA_AVISTA"});
    // The hooks are set before this class's widgets are made, so the methods they lead to test for
    // a missing widget first. Opening and scrolling both end in AfterMove, since either one can
    // change the current account.
    QRY.OnCalcFields = [this](db::Dataset& ds) { CalcFields(ds); };
    QRY.AfterOpen = [this](db::Dataset&) { AfterMove(); };
    QRY.AfterScroll = [this](db::Dataset&) { AfterMove(); };

    // search
    RadioGroupTIPOCONTA = new ui::RadioGroup(" Tipo ", {"A &PAGAR", "A &RECEBER"}, SearchPanel);
    RadioGroupTIPOCONTA->setObjectName("RadioGroupTIPOCONTA");
    RadioGroupTIPOCONTA->setItemIndex(1);
    RadioGroupSITUACAO =
        new ui::RadioGroup(" Situação ", {"Todas", "Em aberto", "Atrasado", "Quitado"}, SearchPanel);
    RadioGroupSITUACAO->setObjectName("RadioGroupSITUACAO");
    RadioGroupSITUACAO->setColumns(2);
    RadioGroupSITUACAO->setItemIndex(0);
    RadioGroupDATA_CONTA = new ui::RadioGroup(" Data ", {"Emissão", "Vencimento", "Quitação"}, SearchPanel);
    RadioGroupDATA_CONTA->setObjectName("RadioGroupDATA_CONTA");
    RadioGroupDATA_CONTA->setItemIndex(0);
    AddSearchRow("", InRow(SearchPanel, {RadioGroupTIPOCONTA, RadioGroupSITUACAO, RadioGroupDATA_CONTA}));
    DateEditINI = new ui::DateEdit;
    DateEditINI->setObjectName("DateEditINI");
    DateEditFIM = new ui::DateEdit;
    DateEditFIM->setObjectName("DateEditFIM");
    AddSearchRow("Período (inicial / final)", InRow(SearchPanel, {DateEditINI, DateEditFIM}));
    EDTPESQUISAPESSOA = new QLineEdit;
    EDTPESQUISAPESSOA->setObjectName("EDTPESQUISAPESSOA");
    EDTPESQUISAPESSOA->setReadOnly(true);
    BTNBUSCAPESSOA = NewButton(nullptr, "BTNBUSCAPESSOA", "Buscar");
    BTNLIMPAPESSOA = NewButton(nullptr, "BTNLIMPAPESSOA", "Limpar");
    AddSearchRow("Cliente / Fornecedor", InRow(SearchPanel, {EDTPESQUISAPESSOA, BTNBUSCAPESSOA, BTNLIMPAPESSOA}));
    ConnectClick(BTNBUSCAPESSOA, [this] { BTNBUSCAPESSOAClick(); });
    ConnectClick(BTNLIMPAPESSOA, [this] { BTNLIMPAPESSOAClick(); });

    DBGrid1->AddColumn("CALC_PR", "Tipo", 60);
    DBGrid1->AddColumn("PARCELA", "Parcela", 55);
    DBGrid1->AddColumn("FATURA", "Nota / Fatura", 150);
    DBGrid1->AddColumn("DATA_EMISSAO", "Emissão", 85);
    DBGrid1->AddColumn("DATA_VENCIMENTO", "Vencimento", 85);
    DBGrid1->AddColumn("VALOR_CONTA", "Valor R$", 90);
    DBGrid1->AddColumn("DATA_QUITADO", "Quitação", 85);
    DBGrid1->AddColumn("VALOR_QUITADO", "Quitado R$", 90);
    DBGrid1->AddColumn("CALC_ATRASO", "Atraso", 50);
    DBGrid1->AddColumn("CALC_PESSOA_NOME", "Cliente / Fornecedor", 250);
    auto* totals = new QWidget(TabSheetCONSULTA);
    auto* tl = new QGridLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    int col = 0;
    // Each tuple holds the address of one of the form's label pointers, so the loop both creates
    // the label and stores it where RefreshTotals will find it. An added total needs its own
    // member and its own line there.
    for (auto [member, name, caption] :
         {std::tuple{&LabelTOTALVALOR, "LabelTOTALVALOR", "Valor Total R$"},
          {&LabelTOTALABERTO, "LabelTOTALABERTO", "Total em Aberto R$"},
          {&LabelTOTALATRASADO, "LabelTOTALATRASADO", "Total Atrasado R$"},
          {&LabelTOTALQUITADO, "LabelTOTALQUITADO", "Total Quitado R$"},
          {&LabelTOTALHOJE, "LabelTOTALHOJE", "Vence HOJE R$"},
          {&LabelTOTALAMANHA, "LabelTOTALAMANHA", "A Vencer AMANHÃ R$"},
          {&LabelTOTAL5DIAS, "LabelTOTAL5DIAS", "Próximos 5 dias R$"}}) {
        tl->addWidget(new QLabel(QString::fromUtf8(caption), totals), 0, col);
        *member = new QLabel("0,00", totals);
        (*member)->setObjectName(name);
        // The caption went into grid row 0 and the value goes into row 1; col moves on only now,
        // so that both share a column.
        tl->addWidget(*member, 1, col++);
    }
    TabSheetCONSULTA->layout()->addWidget(totals);

    // edit: the account's data and its settlement
    GroupBoxDADOSCONTA = new QGroupBox(" Conta a RECEBER ", TabSheetMANUTENCAO);
    GroupBoxDADOSCONTA->setObjectName("GroupBoxDADOSCONTA");
    auto* dl = new QFormLayout(GroupBoxDADOSCONTA);
    auto edit = [&](QFormLayout* l, QWidget* parent, const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, parent);
        e->setObjectName(QString("DBEdit") + field);
        l->addRow(QString::fromUtf8(label), e);
        return e;
    };
    auto date = [&](QFormLayout* l, QWidget* parent, const char* label, const char* field) {
        auto* e = new ui::DBDateEdit(&DTS, field, parent);
        e->setObjectName(QString("DBDateEdit") + field);
        l->addRow(QString::fromUtf8(label), e);
    };
    auto lookup = [&](QWidget* parent, const char* field, ui::DataSource* list) {
        return NewLookup(parent, &DTS, field, list, "NOME");
    };
    date(dl, GroupBoxDADOSCONTA, "Data Emissão", "DATA_EMISSAO");
    date(dl, GroupBoxDADOSCONTA, "Data Vencimento", "DATA_VENCIMENTO");
    edit(dl, GroupBoxDADOSCONTA, "Valor Original R$", "VALOR_CONTA");
    edit(dl, GroupBoxDADOSCONTA, "Nro. Nota / Fatura", "FATURA");
    // Read-only, because the number is given by the program: BTNINCLUSAOClick sets 1, and further
    // instalments come from repeating the account.
    edit(dl, GroupBoxDADOSCONTA, "Nº Parcela", "PARCELA")->setReadOnly(true);
    auto* person = new ui::DBText(&DTS, "CALC_PESSOA_NOME");
    person->setObjectName("DBTextCALC_PESSOA_NOME");
    BTNBUSCAPESSOA1 = NewButton(nullptr, "BTNBUSCAPESSOA1", "Buscar");
    dl->addRow("Cliente / Fornecedor", InRow(GroupBoxDADOSCONTA, {person, BTNBUSCAPESSOA1}));
    BTNLIMPABANCO = NewButton(nullptr, "BTNLIMPABANCO", "Limpar");
    dl->addRow("Banco", InRow(GroupBoxDADOSCONTA, {lookup(nullptr, "ID_BANCO", &DTSBANCO), BTNLIMPABANCO}));
    auto* obs = new ui::DBMemo(&DTS, "OBS", GroupBoxDADOSCONTA);
    obs->setObjectName("DBMemoOBS");
    obs->setMaximumHeight(50);
    dl->addRow("Observações", obs);
    auto* key = new ui::DBEdit(&DTS, "NFE_CHAVE");
    key->setObjectName("DBEditNFE_CHAVE");
    BTNCONSULTAPORTALNFE = NewButton(nullptr, "BTNCONSULTAPORTALNFE", "Consultar");
    dl->addRow("Chave de Acesso NF-e", InRow(GroupBoxDADOSCONTA, {key, BTNCONSULTAPORTALNFE}));
    edit(dl, GroupBoxDADOSCONTA, "Valor Desconto R$", "VALOR_DESC_VENCIMENTO");
    auto* late = new ui::DBText(&DTS, "CALC_ATRASO", GroupBoxDADOSCONTA);
    late->setObjectName("DBTextCALC_ATRASO");
    dl->addRow("Atraso", late);
    AddEditRow("", GroupBoxDADOSCONTA);

    GroupBoxQUITACAO = new QGroupBox(" Quitar a Conta ", TabSheetMANUTENCAO);
    GroupBoxQUITACAO->setObjectName("GroupBoxQUITACAO");
    auto* ql = new QFormLayout(GroupBoxQUITACAO);
    for (const char* f : {"VALOR_DESCONTO", "VALOR_MULTA", "VALOR_JUROS"}) {
        const char* label = f == std::string("VALOR_DESCONTO") ? "Valor Desconto R$"
                            : f == std::string("VALOR_MULTA")  ? "Valor Multa R$"
                                                               : "Valor Juros R$";
        // Leaving any of these three boxes works out VALOR_QUITADO again. The box for
        // VALOR_QUITADO has no such hook, so an amount typed there stands until one of the three
        // is left again.
        edit(ql, GroupBoxQUITACAO, label, f)->OnExit = [this] { RecalculateSettledValue(); };
    }
    date(ql, GroupBoxQUITACAO, "Data Quitação", "DATA_QUITADO");
    edit(ql, GroupBoxQUITACAO, "Valor Quitação R$", "VALOR_QUITADO");
    BTNLIMPAFORMAPGTO = NewButton(nullptr, "BTNLIMPAFORMAPGTO", "Limpar");
    ql->addRow("Forma de Pagamento",
               InRow(GroupBoxQUITACAO, {lookup(nullptr, "ID_FORMA_QUITADO", &DTSFORMAPGTO), BTNLIMPAFORMAPGTO}));
    AddEditRow("", GroupBoxQUITACAO);

    BTNBOLETO = NewButton(nullptr, "BTNBOLETO", "Emitir Boleto");
    BTNQUITAR = NewButton(nullptr, "BTNQUITAR", "Quitar a Conta");
    BTNREPETIRCONTA = NewButton(nullptr, "BTNREPETIRCONTA", "Repetir Parcela");
    AddEditRow("", InRow(TabSheetMANUTENCAO, {new QWidget, BTNBOLETO, BTNQUITAR, BTNREPETIRCONTA}));
    BTNRELATORIO = NewButton(this, "BTNRELATORIO", "Relatório");
    // Takes the last item in the layout around BTNSAIR as the button bar and puts the report
    // button just before the help button. If that item is not a horizontal layout, the cast gives
    // null and the button is not moved into it.
    if (auto* bar = qobject_cast<QHBoxLayout*>(BTNSAIR->parentWidget()->layout()->itemAt(
            BTNSAIR->parentWidget()->layout()->count() - 1)->layout()))
        bar->insertWidget(bar->indexOf(BTNAJUDA), BTNRELATORIO);

    ConnectClick(BTNBUSCAPESSOA1, [this] { BTNBUSCAPESSOA1Click(); });
    ConnectClick(BTNLIMPABANCO, [this] { BTNLIMPABANCOClick(); });
    ConnectClick(BTNLIMPAFORMAPGTO, [this] { BTNLIMPAFORMAPGTOClick(); });
    ConnectClick(BTNCONSULTAPORTALNFE, [this] { BTNCONSULTAPORTALNFEClick(); });
    ConnectClick(BTNBOLETO, [this] { BTNBOLETOClick(); });
    ConnectClick(BTNQUITAR, [this] { BTNQUITARClick(); });
    ConnectClick(BTNREPETIRCONTA, [this] { BTNREPETIRCONTAClick(); });
    ConnectClick(BTNRELATORIO, [this] { BTNRELATORIOClick(); });
    Reopen(QRYBANCO, {"SELECT *", "FROM BANCO", "ORDER BY NOME"});
    Reopen(QRYFORMAPGTO, {"SELECT ID, CODIGO_NFE, NOME, ID_PESSOA_CARTAO,MOVIMENTA_CAIXA_AVISTA",
                          "FROM FORMA_PAGAMENTO", "WHERE ATIVO = 'S'"});
    // Both groups start locked; a button such as insert, edit or settle then opens the one it
    // needs.
    SetGroups(false, false);
    UpdateButtons();
}

void TFormCONTAS::FormShow() {
    TFormBase::FormShow();
    // The lists were already opened in the constructor; reading them again at each showing brings
    // in banks and payment methods changed since then.
    Reopen(QRYBANCO, {"SELECT *", "FROM BANCO", "ORDER BY NOME"});
    Reopen(QRYFORMAPGTO, {"SELECT ID, CODIGO_NFE, NOME, ID_PESSOA_CARTAO,MOVIMENTA_CAIXA_AVISTA",
                          "FROM FORMA_PAGAMENTO", "WHERE ATIVO = 'S'"});
}

// Runs for a row of QRY, so the person's name must be looked up through another query, QRYCALCULA.
// Code that walks QRYCALCULA must therefore not move QRY in the meantime, as this lookup would
// take the helper query over.
void TFormCONTAS::CalcFields(db::Dataset& ds) {
    const std::string pr = qk::Trim(ds.FieldByName("PR").AsString());
    ds.FieldByName("CALC_PR").SetAsString(pr == "P" ? "Pagar" : pr == "R" ? "Receber" : "");
    ds.FieldByName("CALC_PESSOA_NOME").SetAsString(PersonLine(QRYCALCULA, ds.FieldByName("ID_PESSOA").GetValue()));
    const qk::DateTime due = ds.FieldByName("DATA_VENCIMENTO").AsDateTime();
    const qk::DateTime paid = ds.FieldByName("DATA_QUITADO").AsDateTime();
    // An open account is measured up to today, a settled one up to the day it was paid. Due on 10
    // March and paid on the 15th gives 5, however long ago that was.
    const qk::DateTime until = paid.IsEmpty() ? qk::DateTime::Today() : paid.Date();
    db::Field& late = ds.FieldByName("CALC_ATRASO");
    // Not yet due, due on that very day or without a due date all give 0, and 0 is shown as blank
    // by clearing the field below. Both sides are cut to whole days, so a time of day cannot add
    // to the delay.
    const int64_t days =
        due.IsEmpty() || until.ToSerial() <= due.Date().ToSerial() ? 0 : qk::DaysBetween(due.Date(), until);
    if (days > 0)
        late.SetAsInteger(int(days));
    else
        late.Clear();
}

// More than a matter of looks: ValidateRecord, BTNGRAVARClick and the two clear buttons read the
// enabled state back to learn what is being edited. The calls in this class open at most one group
// at a time, and a new one should keep to that.
void TFormCONTAS::SetGroups(bool data, bool settlement) {
    GroupBoxDADOSCONTA->setEnabled(data);
    GroupBoxQUITACAO->setEnabled(settlement);
}

void TFormCONTAS::AfterMove() {
    // Opening or scrolling may get here before the constructor has made the group box, which the
    // null test covers. With several records under review the groups are left as InsertAccount set
    // them, so the user can move between rows and keep editing.
    if (!GroupBoxDADOSCONTA || MultiRecord()) return;
    const std::string pr = QRY.IsEmpty() ? "" : qk::Trim(QRY.FieldByName("PR").AsString());
    GroupBoxDADOSCONTA->setTitle(pr == "P" ? " Conta a PAGAR " : " Conta a RECEBER ");
    // Back in browse state, no group may stay open from an earlier edit or settlement. While a row
    // is being edited the groups are left alone.
    if (QRY.State() == db::DatasetState::Browse) SetGroups(false, false);
    UpdateButtons();
}

std::string TFormCONTAS::TipoConta() const { return RadioGroupTIPOCONTA->ItemIndex() == 0 ? "P" : "R"; }

void TFormCONTAS::UpdateButtons() {
    TFormBase::UpdateButtons();
    // The base class can ask for an update before this class has made its buttons.
    if (!BTNQUITAR) return;
    // Settling and issuing a boleto start from a stored row, so an edit in progress disables them.
    const bool browsing = QRY.State() == db::DatasetState::Browse;
    const bool rows = QRY.Active() && !QRY.IsEmpty();
    BTNQUITAR->setEnabled(browsing && rows);
    BTNBOLETO->setEnabled(browsing && rows);
    BTNREPETIRCONTA->setEnabled(rows);
}

// Entry point for other code that creates accounts, and it works in two ways. With GenerateId the
// account goes to the engine and the engine's result is returned. Without it the account is only
// appended to this screen's rows for the user to review, and the 0 returned means there is no ID
// to hand back. It may be called once for each instalment, as the setup above the branch can be
// repeated.
int TFormCONTAS::InsertAccount(const NewAccount& a) {
    EnableMultiRecordMode();
    BTNQUITAR->hide();
    BTNRELATORIO->hide();
    if (a.GenerateId) return Engine.InsertAccount(a);
    Engine.AppendTo(QRY, a);
    GroupBoxDADOSCONTA->setTitle(a.PR == "P" ? " Conta a PAGAR " : " Conta a RECEBER ");
    // the rows are reviewed and saved through their account data
    SetGroups(true, false);
    UpdateButtons();
    RefreshTotals();  // the rows under review are what the totals add
    return 0;
}

// Builds the search from fixed text and adds each condition together with its parameter, so the
// two lists stay in step. Only active accounts of one type are listed, and the inner join leaves
// out an account whose person does not exist. A situation outside 1 to 3 adds no condition.
void OpenAccountsSearch(db::Query& q, const AccountsSearch& s) {
    std::vector<std::string> sql = {"SELECT C.* FROM CONTA C", " JOIN PESSOA P ON (P.ID = C.ID_PESSOA)",
                                    "WHERE C.ATIVO = 'S' ", "AND C.PR = :TIPO"};
    Params p = {{"TIPO", s.tipo}};
    switch (s.situation) {
        case 1:
            sql.push_back("AND C.DATA_QUITADO IS NULL");
            break;
        case 2:
            sql.push_back("AND C.DATA_QUITADO IS NULL");
            // Strictly before today: an account due today is still on time, the same rule
            // RefreshTotals applies.
            sql.push_back("AND C.DATA_VENCIMENTO < :HOJE");
            p.push_back({"HOJE", qk::DateTime::Today()});
            break;
        case 3:
            sql.push_back("AND C.DATA_QUITADO IS NOT NULL");
            break;
        default:
            break;
    }
    if (s.personId > 0) {
        sql.push_back("AND P.ID = :IDPESSOA");
        p.push_back({"IDPESSOA", s.personId});
    }
    const char* columns[] = {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_QUITADO"};
    // A column name cannot be sent as a parameter, so it is joined into the SQL and has to come
    // from this fixed list. The clamp keeps the index within the list: -1 becomes 0, the issue
    // date.
    const std::string column = columns[std::clamp(s.dateKind, 0, 2)];
    // Two dates give a range that includes both ends, and a start date alone means exactly that
    // day.
    if (!s.ini.IsEmpty() && !s.fim.IsEmpty()) {
        sql.push_back("AND C." + column + " BETWEEN :DTINI AND :DTFIM");
        p.push_back({"DTINI", s.ini.Date()});
        p.push_back({"DTFIM", s.fim.Date()});
    } else if (!s.ini.IsEmpty()) {
        sql.push_back("AND C." + column + " = :DTINI");
        p.push_back({"DTINI", s.ini.Date()});
    }
    sql.push_back("");
    sql.push_back("ORDER BY C.DATA_VENCIMENTO DESC");
    Reopen(q, sql, p);
}

void TFormCONTAS::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // A radio group with nothing selected would give a negative index for the date, which is
    // raised to 0. FIdPessoa is 0 when no person is chosen, and the search then covers everyone.
    OpenAccountsSearch(QRY, {TipoConta(), RadioGroupSITUACAO->ItemIndex(), FIdPessoa,
                             std::max(0, RadioGroupDATA_CONTA->ItemIndex()), DateEditINI->Date(), DateEditFIM->Date()});
    RefreshTotals();
}

// Fills the labels from two sources. The first four add up the rows now listed; the other three
// query the database for open accounts of the chosen type and ignore the search's dates, person
// and situation. With 100 open and overdue, 50 open and due today, and 80 settled for 82, the
// first four show total 230, open 150, late 100 and paid 82.
void TFormCONTAS::RefreshTotals() {
    qk::Money total, open, late, paid;
    const qk::DateTime today = qk::DateTime::Today();
    if (QRY.Active()) {
        // The walk visits each row, so the bound controls are detached to keep them from following
        // it. It ends on the first row, which is why callers that want to stay on an account
        // locate it again afterwards.
        QRY.DisableControls();
        for (QRY.First(); !QRY.Eof(); QRY.Next()) {
            total += MoneyOf(QRY, "VALOR_CONTA");
            if (!QRY.FieldByName("DATA_QUITADO").IsNull()) {
                // The amount really paid is added here, which can differ from the account's value
                // through discount, fine or interest.
                paid += MoneyOf(QRY, "VALOR_QUITADO");
            } else {
                open += MoneyOf(QRY, "VALOR_CONTA");
                if (today.ToSerial() > QRY.FieldByName("DATA_VENCIMENTO").AsDateTime().Date().ToSerial())
                    late += MoneyOf(QRY, "VALOR_CONTA");
            }
        }
        QRY.First();
        QRY.EnableControls();
    }
    auto show = [](QLabel* l, qk::Money v) { l->setText(QString::fromStdString(qk::FormatFloat("0,.00", v))); };
    show(LabelTOTALVALOR, total);
    show(LabelTOTALABERTO, open);
    show(LabelTOTALATRASADO, late);
    show(LabelTOTALQUITADO, paid);
    // Takes the parameters by value, so adding TIPO does not touch the caller's list. The values
    // are added row by row as Money, which keeps the cents exact.
    auto sum = [&](const std::string& condition, Params p) {
        p.push_back({"TIPO", TipoConta()});
        ClosesOnExit closes(QRYCALCULA);
        Reopen(QRYCALCULA,
               {"SELECT C.VALOR_CONTA", "FROM CONTA C", "WHERE C.ATIVO = 'S' ", "AND C.PR = :TIPO",
                "AND C.DATA_QUITADO IS NULL", condition},
               p);
        qk::Money s;
        for (; !QRYCALCULA.Eof(); QRYCALCULA.Next()) s += MoneyOf(QRYCALCULA, "VALOR_CONTA");
        return s;
    };
    show(LabelTOTALHOJE, sum("AND C.DATA_VENCIMENTO = :HOJE", {{"HOJE", today}}));
    show(LabelTOTALAMANHA, sum("AND C.DATA_VENCIMENTO = :AMANHA", {{"AMANHA", today.AddDays(1)}}));
    show(LabelTOTAL5DIAS, sum("AND C.DATA_VENCIMENTO BETWEEN :DATAINI AND :DATAFIM",
                              {{"DATAINI", today.AddDays(2)}, {"DATAFIM", today.AddDays(7)}}));
}

void TFormCONTAS::BTNBUSCAPESSOAClick() {
    registry::TFormSelecionaPessoa picker(this);
    // Leaving the picker without a choice keeps the person chosen before.
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    // The search filters by this number; the text box only shows whom it stands for. The list
    // itself does not change until the next search.
    FIdPessoa = int(picker.QRY.FieldByName("ID").AsInteger());
    EDTPESQUISAPESSOA->setText(QString::fromStdString(PersonLine(QRYCALCULA, FIdPessoa)));
}

void TFormCONTAS::BTNLIMPAPESSOAClick() {
    FIdPessoa = 0;
    EDTPESQUISAPESSOA->clear();
}

void TFormCONTAS::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    TFormContaTipo dialog;
    // The new row has already been started by the base class, so giving up on the type has to
    // cancel it.
    if (!RunTypeDialog(dialog)) {
        QRY.Cancel();
        return;
    }
    const std::string pr = dialog.RadioGroupTIPOCONTA->ItemIndex() == 0 ? "P" : "R";
    QRY.FieldByName("PR").SetAsString(pr);
    GroupBoxDADOSCONTA->setTitle(pr == "P" ? " Conta a PAGAR " : " Conta a RECEBER ");
    SetGroups(true, false);
    QRY.FieldByName("SITUACAO").SetAsString("A");
    // Repeating is allowed only from instalment 1, so a new account has to begin there.
    QRY.FieldByName("PARCELA").SetAsInteger(1);
    QRY.FieldByName("DATA_EMISSAO").SetAsDateTime(qk::DateTime::Today());
    // Declare made the amounts required, so the ones the user leaves alone need a zero.
    registry::Dm().ZeroEmptyFloatFields(QRY, false);
}

void TFormCONTAS::BTNALTERACAOClick() {
    TFormBase::BTNALTERACAOClick();
    // Editing opens the account's data only; settlement values are changed through BTNQUITARClick.
    SetGroups(true, false);
}

void TFormCONTAS::BTNCANCELARClick() {
    TFormBase::BTNCANCELARClick();
    // The row may still be in edit after the base class returns, and its group then has to stay
    // open.
    if (!QRY.IsEditing()) SetGroups(false, false);
}

void TFormCONTAS::BTNEXCLUSAOClick() {
    ClearFocusedControl();
    // Only a row with a positive ID can be handed to the engine for deletion.
    if (QRY.IsEmpty() || QRY.FieldByName("ID").AsInteger() <= 0)
        throw std::runtime_error("NÃO é permitido Excluir este Registro !");
    if (!ui::Confirm("Confirma Exclusão do Cadastro ?")) return;
    // a note's instalment, a boleto or a cash entry may point to the account:
    // it leaves the lists instead of the database
    db::TransactionScope work(registry::Dm().Trans);
    Engine.DeleteAccount(int(QRY.FieldByName("ID").AsInteger()));
    // Reached only if the engine did not throw. The search is then run again, and since it asks
    // for active accounts the deleted one is no longer listed.
    work.Commit();
    BTNBUSCAClick();
}

// Checks just the group that is open, so a plain edit is not asked for a payment date and a
// settlement does not check the account's data again. Amounts are zeroed where empty before
// anything is compared.
void TFormCONTAS::ValidateRecord() {
    TFormBase::ValidateRecord();
    registry::Dm().ZeroEmptyFloatFields(QRY, true);
    if (GroupBoxDADOSCONTA->isEnabled()) {
        // The person is chosen through a picker and not typed, so the refusal points to its
        // button.
        if (QRY.FieldByName("ID_PESSOA").IsNull()) RefuseAt(BTNBUSCAPESSOA1, "Selecione o Cliente / Fornecedor.");
        if (qk::Trim(QRY.FieldByName("FATURA").AsString()).empty())
            RefuseAt(ControlOf("FATURA"), "Informe os dados da Fatura.");
        if (QRY.FieldByName("DATA_EMISSAO").AsDateTime().IsEmpty())
            RefuseAt(ControlOf("DATA_EMISSAO"), "Informe a Data de Emissão.");
        if (QRY.FieldByName("DATA_VENCIMENTO").AsDateTime().IsEmpty())
            RefuseAt(ControlOf("DATA_VENCIMENTO"), "Informe a Data de Vencimento.");
        if ((MoneyOf(QRY, "VALOR_CONTA").IsNegative() || MoneyOf(QRY, "VALOR_CONTA").IsZero()))
            RefuseAt(ControlOf("VALOR_CONTA"), "Informe o Valor Original da Conta.");
        const std::string key = QRY.FieldByName("NFE_CHAVE").AsString();
        // The key is optional: an empty one passes, but one that is filled in has to be valid.
        if (!key.empty() && !pcnAuxiliar::IsValidAccessKey(key))
            RefuseAt(ControlOf("NFE_CHAVE"), "Chave de Acesso da Nota Fiscal é inválida.");
    }
    if (GroupBoxQUITACAO->isEnabled()) {
        if (QRY.FieldByName("DATA_QUITADO").AsDateTime().IsEmpty())
            RefuseAt(ControlOf("DATA_QUITADO"), "Informe a Data da Quitação!");
        // A discount equal to the original value passes, so 100 off an account of 100 is allowed
        // and 100.01 is not.
        if (MoneyOf(QRY, "VALOR_DESCONTO") > MoneyOf(QRY, "VALOR_CONTA"))
            RefuseAt(ControlOf("VALOR_DESCONTO"), "Valor do Desconto não pode ser Maior que o Valor Original.");
        if ((MoneyOf(QRY, "VALOR_QUITADO").IsNegative() || MoneyOf(QRY, "VALOR_QUITADO").IsZero()) && !Funcoes::ConfirmContinue("Valor da Quitação igual a ZERO!"))
            app::Abort();
        // A missing payment method is worth a question only if some active method moves cash. The
        // loop stops at the first one marked "S"; if there is none, the settlement goes on without
        // asking.
        if (QRY.FieldByName("ID_FORMA_QUITADO").IsNull()) {
            bool movesCash = false;
            for (QRYFORMAPGTO.First(); !QRYFORMAPGTO.Eof() && !movesCash; QRYFORMAPGTO.Next())
                movesCash = qk::Trim(QRYFORMAPGTO.FieldByName("MOVIMENTA_CAIXA_AVISTA").AsString()) == "S";
            if (movesCash && !Funcoes::ConfirmContinue("Quitação sem Forma de Pagamento selecionada!")) app::Abort();
        }
    }
}

// Puts the current account into settlement mode; nothing is written until BTNGRAVARClick. An
// account already settled can be settled again, but only after the user confirms it.
void TFormCONTAS::BTNQUITARClick() {
    if (QRY.IsEmpty()) return;
    PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
    const bool settled = !QRY.FieldByName("DATA_QUITADO").IsNull();
    if (settled && !ui::Confirm("Conta já foi Quitada!\r\nDeseja Alterar a Quitação ?")) return;
    // Both values have to be taken before the edit and the recalculation below overwrite them in
    // the row. Settle passes them to the engine beside the new ones, as what the user saw when
    // starting.
    seenDataQuitado_ = QRY.FieldByName("DATA_QUITADO").AsDateTime();
    seenValorQuitado_ = MoneyOf(QRY, "VALOR_QUITADO");
    SetGroups(false, true);
    QRY.Edit();
    if (settled) QRY.FieldByName("DATA_QUITADO").SetAsDateTime(qk::DateTime::Today());
    if (QWidget* w = ControlOf("DATA_QUITADO")) w->setFocus();
    // The settled value is worked out afresh even for an account settled before, so from here the
    // earlier amount is kept only in seenValorQuitado_.
    RecalculateSettledValue();
}

void TFormCONTAS::RecalculateSettledValue() {
    // Leaving one of the value boxes can call this while the row is only being viewed, and then no
    // field may be written.
    if (!QRY.IsEditing()) return;
    QRY.FieldByName("VALOR_QUITADO")
        .SetAsFloat(SettledValue(MoneyOf(QRY, "VALOR_CONTA"), MoneyOf(QRY, "VALOR_DESCONTO"),
                                 MoneyOf(QRY, "VALOR_MULTA"), MoneyOf(QRY, "VALOR_JUROS"))
                        .ToDouble());
}

// Copies the settlement from the edited row into a plain structure and leaves the writing to the
// engine. QRY serves only as the input form here and is never posted.
void TFormCONTAS::Settle() {
    Settlement s;
    s.Id = int(QRY.FieldByName("ID").AsInteger());
    s.DataQuitado = QRY.FieldByName("DATA_QUITADO").AsDateTime();
    s.ValorDesconto = MoneyOf(QRY, "VALOR_DESCONTO");
    s.ValorMulta = MoneyOf(QRY, "VALOR_MULTA");
    s.ValorJuros = MoneyOf(QRY, "VALOR_JUROS");
    s.ValorQuitado = MoneyOf(QRY, "VALOR_QUITADO");
    s.IdFormaQuitado = int(QRY.FieldByName("ID_FORMA_QUITADO").AsInteger());
    s.Obs = QRY.FieldByName("OBS").AsString();
    s.SeenDataQuitado = seenDataQuitado_;
    s.SeenValorQuitado = seenValorQuitado_;
    // the settlement and its cash entry are one commit of the engine's
    Engine.Settle(s);
    // Posting the row as well would write the account a second time, so the edit is dropped. If
    // the engine throws, this line is not reached and the values typed stay in the row.
    QRY.Cancel();
}

void TFormCONTAS::BTNGRAVARClick() {
    // Read before anything is saved, because the end of an edit can bring AfterMove in, which
    // locks both groups.
    const bool settling = GroupBoxQUITACAO->isEnabled();
    if (settling) {
        // Leaving a discount, fine or interest box is what recalculates the settled value, so the
        // focus is taken away first. Otherwise the check could judge an amount from before the
        // last typing.
        ClearFocusedControl();
        ValidateRecord();
        Settle();
    } else {
        TFormBase::BTNGRAVARClick();
        // When the screen was opened for one insertion or for a batch under review, the base
        // class's save is all that is needed, and the list is not refreshed.
        if (SingleInsert() || MultiRecord()) return;
    }
    SetGroups(false, false);
    // Kept now, because reopening the query and adding up the totals both move away from the
    // current row.
    const int id = int(QRY.FieldByName("ID").AsInteger());
    // a settlement is written by the engine, so the list is read again; a plain
    // save keeps the rows as they are: the search that opened them (or none, on a
    // new account) may not list the account just saved
    if (settling && QRY.Active()) {
        QRY.Close();
        QRY.Open();
    }
    RefreshTotals();
    // Returns to the account just handled. After a settlement it may be missing from the list, for
    // instance when the search asked for open accounts only.
    QRY.Locate("ID", {id});
    UpdateButtons();
}

// Creates further instalments from instalment 1. As the dialog's hint tells the user, a quantity
// of 2 gives instalments 2 and 3. The dialog's Kind tells the engine whether the second number is
// a count of days or a fixed day.
void TFormCONTAS::BTNREPETIRCONTAClick() {
    if (QRY.IsEmpty()) return;
    if (QRY.FieldByName("PARCELA").AsInteger() != 1) throw std::runtime_error("Selecione a Parcela Número 1.");
    TFormContaRepetir dialog;
    if (!RunRepeatDialog(dialog)) return;
    const int id = int(QRY.FieldByName("ID").AsInteger());
    Engine.RepeatInstalment(id, dialog.SpinEditQTDEPARCELAS->value(), dialog.SpinEditPRAZO->value(), dialog.Kind());
    // Runs the same search again, so that new instalments matching it appear in the list.
    QRY.Close();
    QRY.Open();
    RefreshTotals();
    QRY.Locate("ID", {id});
}

void TFormCONTAS::BTNBUSCAPESSOA1Click() {
    // The chosen person is written into the row, so the button does nothing unless the row is
    // being edited.
    if (!QRY.IsEditing()) return;
    registry::TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    QRY.FieldByName("ID_PESSOA").SetValue(picker.QRY.FieldByName("ID").GetValue());
    // A person's own bank becomes the account's bank, but a person without one does not erase a
    // bank chosen earlier.
    if (!picker.QRY.FieldByName("ID_BANCO").IsNull())
        QRY.FieldByName("ID_BANCO").SetValue(picker.QRY.FieldByName("ID_BANCO").GetValue());
    // Written here with the same PersonLine call that CalcFields uses, so the new name reads the
    // same in either case.
    QRY.FieldByName("CALC_PESSOA_NOME").SetAsString(PersonLine(QRYCALCULA, QRY.FieldByName("ID_PESSOA").GetValue()));
}

void TFormCONTAS::BTNLIMPABANCOClick() {
    // Settling also puts the row in edit, so the state alone is not enough: the bank may be
    // cleared only while the account's data is open.
    if (QRY.IsEditing() && GroupBoxDADOSCONTA->isEnabled()) QRY.FieldByName("ID_BANCO").Clear();
}

void TFormCONTAS::BTNLIMPAFORMAPGTOClick() {
    // The counterpart for settlement mode: in a plain edit the payment method stays as it is.
    if (QRY.IsEditing() && GroupBoxQUITACAO->isEnabled()) QRY.FieldByName("ID_FORMA_QUITADO").Clear();
}

void TFormCONTAS::BTNCONSULTAPORTALNFEClick() {
    const std::string key = QRY.IsEmpty() ? "" : QRY.FieldByName("NFE_CHAVE").AsString();
    // Without a key there is no note to consult, and the button does nothing.
    if (key.empty()) return;
    ui::BrowserPort->OpenUrl(FiscalLinksPort->PortalConsultUrl(key));
}

// Issues a boleto for a receivable, open account that has a bank. The checks on the account come
// first; then the title is built and checked while the bank's remittance is being opened, and only
// after that does the user see it and confirm. Any refusal along the way is thrown as an
// exception, so the later steps do not run.
void TFormCONTAS::BTNBOLETOClick() {
    if (QRY.IsEmpty()) return;
    if (qk::Trim(QRY.FieldByName("PR").AsString()) != "R")
        throw std::runtime_error("Deve selecionar uma Conta A RECEBER !");
    if (QRY.FieldByName("ID_BANCO").IsNull()) throw std::runtime_error("Deve ser informado o Banco!");
    if (!QRY.FieldByName("DATA_QUITADO").IsNull()) throw std::runtime_error("Conta já foi Quitada !");
    const db::Value bank = QRY.FieldByName("ID_BANCO").GetValue();
    // what the bank row lacks the title's check names, with its field
    if (!QRYBANCO.Locate("ID", {bank})) throw std::runtime_error("Dados bancários não encontrados!");
    boleto::TFormBoletoRemessa remessa;
    boleto::TFormBoletoTitulo titulo(0);
    const int id = QRY.FieldByName("ID").AsInteger();
    // Checked before a remittance is asked for, so an account that already has a boleto does not
    // open one.
    if (titulo.ContaTemBoleto(id)) throw std::runtime_error("Boleto já foi emitido!");
    const int idBanco = static_cast<int>(bank.AsInt64());
    // the title is made of the bank's row the remittance is opened with (a new one's, the row its
    // number's raise holds) and checked before that opening is committed: the boleto's and the file's
    // check of it, its bank's settings and the remittance's refuses it with no remittance opened nor
    // its number raised
    const int idRemessa = remessa.GetOpenRemessa(idBanco, [&](const boleto::RemessaDados& dados, const db::Dataset& row) {
        // Runs inside GetOpenRemessa with the remittance's data and the bank's row. An exception
        // thrown by either call leaves through GetOpenRemessa, so idRemessa gets no value and the
        // dialog is not shown.
        titulo.InserirTituloDaConta(idBanco, 0, QRY.FieldByName("ID_PESSOA").AsInteger(), id,
                                    QRY.FieldByName("DATA_EMISSAO").AsDateTime(),
                                    QRY.FieldByName("DATA_VENCIMENTO").AsDateTime(), MoneyOf(QRY, "VALOR_CONTA"),
                                    QRY.FieldByName("FATURA").AsString(), &row);
        remessa.Engine.ChecaTitulo(dados, titulo.QRY);
    });
    // The title was built before the remittance's ID was returned, so the link between the two can
    // only be set now.
    titulo.QRY.FieldByName("ID_REMESSA").SetAsInteger(idRemessa);
    // Posts only a confirmed title that is still waiting to be inserted; if the dialog has already
    // taken it out of insert state, posting it here would be one time too many.
    if (titulo.ShowModal() == ui::ModalResult::Ok && titulo.QRY.State() == db::DatasetState::Insert)
        registry::PostAndApply(titulo.QRY);
    registry::Dm().CommitRetaining();
}

void TFormCONTAS::BTNRELATORIOClick() {
    // An unopened query and an empty one get the same message, before any report is built.
    if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error("Nenhum registro encontrado!");
    // the report lists what this screen lists
    TFormRelatContas1 report(registry::Dm());
    // These two calls only set the heading and the filter line. The rows come from QRY as it
    // stands, so no second search is run.
    report.SetTitle(RadioGroupTIPOCONTA->ItemIndex());
    report.SetFilters(RadioGroupSITUACAO->ItemIndex(), DateEditINI->Date(), DateEditFIM->Date(),
                      RadioGroupDATA_CONTA->ItemIndex());
    report.PrepareFrom(QRY);
    report::Preview(report.Pages);
}

}  // namespace qk::operations
