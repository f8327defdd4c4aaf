/*
 * Lists and edits the payment forms of FORMA_PAGAMENTO. The constructor declares the columns,
 * builds the edit tab over the base form's data source and hooks the calculation that turns
 * ID_PESSOA_CARTAO into a readable label. Choosing or clearing the company changes only that key
 * in the row being edited, and the label is worked out from it. UpdateButtons ties the radio group
 * and the two company buttons to the editing state of QRY, and ValidateRecord asks for a name.
 */
#include "registry/FormFormaPagamento.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Funcoes.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/ProgramImages.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/Tables.h"

namespace qk::registry {

// The code is what goes into CODIGO_NFE, and the label repeats it for the screen. The constructor
// offers the entries in this order. Keep "01" in the list, since BTNINCLUSAOClick gives it to new
// rows.
const std::vector<PaymentMeans> kPaymentMeans = {
    {"01", "01=Dinheiro"},
    {"02", "02=Cheque"},
    {"03", "03=Cartão de Crédito"},
    {"04", "04=Cartão de Débito"},
    {"05", "05=Crédito Loja"},
    {"10", "10=Vale Alimentação"},
    {"11", "11=Vale Refeição"},
    {"12", "12=Vale Presente"},
    {"13", "13=Vale Combustível"},
    {"15", "15=Boleto Bancário"},
    {"16", "16=Depósito Bancário"},
    {"17", "17=Pagamento Instantâneo (PIX)"},
    {"18", "18=Transferência bancária, Carteira Digital"},
    {"19", "19=Programa de fidelidade, Cashback, Crédito Virtual"},
    {"90", "90=Sem pagamento"},
    {"99", "99=Outros"},
};

TFormFormaPagamento::TFormFormaPagamento()
    : TFormBase("FormFormaPagamento", "FORMA_PAGAMENTO", false,
                [](db::Dataset& q) {
                    q.AddFields(tables::FORMA_PAGAMENTO, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "CODIGO_NFE",
                                                          "NOME", "ID_PESSOA_CARTAO", "MOVIMENTA_CAIXA_AVISTA"});
                    // Calculated, so it is no column of the table: OnCalcFields below fills it for
                    // each row, and nothing is saved from it.
                    q.AddField("CALC_NOME_PESSOA_CARTAO", db::FieldType::String, 300, false,
                               db::FieldKind::Calculated);
                }),
      QRYPESSOA(Dm().CONEXAO, Dm().Trans, "QRYPESSOA", "FormFormaPagamento") {
    SetFormCaption("Faturamento - Formas de Pagamento");
    SetHelpTopic("formapagamento");
    SetHeaderImage(15);
    DBGrid1->AddColumn("ID", "Código", 70);
    DBGrid1->AddColumn("CODIGO_NFE", "Código NF-e", 90);
    DBGrid1->AddColumn("NOME", "Nome", 260);

    AddGeneratedIdBox();
    DBEditNOME = AddDBEdit("Nome", "NOME");
    // Two parallel lists, filled in one pass so that they stay aligned: the item "17=Pagamento
    // Instantâneo (PIX)" and the value "17" share one index.
    std::vector<std::string> items, values;
    for (auto& m : kPaymentMeans) {
        items.push_back(m.label);
        values.push_back(m.code);
    }
    RadioGroupCODIGO_NFE = new ui::DBRadioGroup(" Código para NF-e ", items, values, TabSheetMANUTENCAO);
    RadioGroupCODIGO_NFE->setObjectName("RadioGroupCODIGO_NFE");
    RadioGroupCODIGO_NFE->setColumns(2);
    RadioGroupCODIGO_NFE->setDataField("CODIGO_NFE");
    RadioGroupCODIGO_NFE->setSource(&DTS);
    AddEditRow("", RadioGroupCODIGO_NFE);

    auto* credit = new QGroupBox(" Cadastro para vendas a Prazo / Parceladas ", TabSheetMANUTENCAO);
    credit->setObjectName("GroupBoxPRAZO");
    auto* cl = new QHBoxLayout(credit);
    auto* card = new QLabel(credit);
    ui::WindowImages().AssignTo(card, 35);
    cl->addWidget(card);
    auto* inner = new QVBoxLayout;
    cl->addLayout(inner, 1);
    inner->addWidget(new QLabel("Selecione a empresa para associar ao Contas a Receber. Por exemplo: operadora da "
                                "máquina do cartão de crédito/débito.",
                                credit));
    auto* row = new QHBoxLayout;
    DBTextPESSOA_CARTAO = new ui::DBText(&DTS, "CALC_NOME_PESSOA_CARTAO", credit);
    DBTextPESSOA_CARTAO->setObjectName("DBTextPESSOA_CARTAO");
    BTNSELECIONAPESSOA = new QPushButton("Selecionar", credit);
    BTNSELECIONAPESSOA->setObjectName("BTNSELECIONAPESSOA");
    BTNLIMPAPESSOA = new QPushButton("Limpar", credit);
    BTNLIMPAPESSOA->setObjectName("BTNLIMPAPESSOA");
    for (auto* b : {BTNSELECIONAPESSOA, BTNLIMPAPESSOA}) b->setAutoDefault(false);
    row->addWidget(DBTextPESSOA_CARTAO, 1);
    row->addWidget(BTNSELECIONAPESSOA);
    row->addWidget(BTNLIMPAPESSOA);
    inner->addLayout(row);
    DBCheckBoxMOVIMENTA_CAIXA_AVISTA = new ui::DBCheckBox(
        &DTS, "MOVIMENTA_CAIXA_AVISTA",
        "Registrar automaticamente Nota Fiscal eletrônica/Pedidos A VISTA no LIVRO CAIXA ?", credit);
    DBCheckBoxMOVIMENTA_CAIXA_AVISTA->setObjectName("DBCheckBoxMOVIMENTA_CAIXA_AVISTA");
    inner->addWidget(DBCheckBoxMOVIMENTA_CAIXA_AVISTA);
    AddEditRow("", credit);
    ConnectClick(BTNSELECIONAPESSOA, [this] { BTNSELECIONAPESSOAClick(); });
    ConnectClick(BTNLIMPAPESSOA, [this] { BTNLIMPAPESSOAClick(); });

    // Set here and not in the function given to the base, because QRYPESSOA is constructed only
    // after the base constructor has ended. A null key, or one that finds no person, leaves the
    // label empty.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        db::Field& id = ds.FieldByName("ID_PESSOA_CARTAO");
        std::string label;
        if (!id.IsNull()) {
            Reopen(QRYPESSOA, {"SELECT P.ID, P.NOME, P.DOCUMENTO, P.UF_CIDADE", "FROM PESSOA P", "WHERE P.ID = :ID"},
                   {{"ID", id.GetValue()}});
            // The label is built from the open query; the guard then closes it on leaving this
            // block, ready for the next row.
            ClosesOnExit closes(QRYPESSOA);
            if (!QRYPESSOA.IsEmpty())
                label = Funcoes::DescribePerson(QRYPESSOA.FieldByName("UF_CIDADE").AsString(),
                                                QRYPESSOA.FieldByName("DOCUMENTO").AsString(),
                                                QRYPESSOA.FieldByName("NOME").AsString());
        }
        ds.FieldByName("CALC_NOME_PESSOA_CARTAO").SetAsString(label);
    };
    // Reopened now that the handler is in place, so that the rows listed at the start get their
    // labels.
    QRY.Close();
    QRY.Open();
    UpdateButtons();
}

void TFormFormaPagamento::UpdateButtons() {
    TFormBase::UpdateButtons();
    // The pointer is null until the constructor creates the group; a call that comes earlier stops
    // after the base's part.
    if (!RadioGroupCODIGO_NFE) return;
    const bool editing = QRY.IsEditing();
    RadioGroupCODIGO_NFE->setEnabled(editing);
    BTNSELECIONAPESSOA->setEnabled(editing);
    BTNLIMPAPESSOA->setEnabled(editing);
}

void TFormFormaPagamento::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM FORMA_PAGAMENTO"});
}

void TFormFormaPagamento::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    DBEditNOME->setFocus(Qt::OtherFocusReason);
    // The defaults are written after the base call, which has to have opened the new row: cash as
    // the payment means, and no automatic entry in the cash book.
    QRY.FieldByName("CODIGO_NFE").SetAsString("01");
    QRY.FieldByName("MOVIMENTA_CAIXA_AVISTA").SetAsString("N");
}

void TFormFormaPagamento::ValidateRecord() {
    if (QRY.FieldByName("NOME").AsString().empty()) throw std::runtime_error("Informe o Nome!");
}

void TFormFormaPagamento::BTNSELECIONAPESSOAClick() {
    // The button is disabled outside editing, but the method is public, so it checks again before
    // writing to the row.
    if (!QRY.IsEditing()) return;
    // The picker is a local object, so its query can still be read for the chosen ID once the
    // window has closed.
    TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok) return;
    // the label follows: it is calculated from the key
    QRY.FieldByName("ID_PESSOA_CARTAO").SetValue(picker.QRY.FieldByName("ID").GetValue());
}

void TFormFormaPagamento::BTNLIMPAPESSOAClick() {
    if (!QRY.IsEditing()) return;
    // Leaves the key null, which OnCalcFields shows as an empty label.
    QRY.FieldByName("ID_PESSOA_CARTAO").Clear();
}

}  // namespace qk::registry
