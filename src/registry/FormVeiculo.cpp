/*
 * Builds the vehicle registration form and decides whether a vehicle may be saved. The constructor
 * lists the table's columns, then binds edits, combo boxes and radio groups to them by column
 * name, with the owner's data in a group of its own. ValidateRecord runs the base checks,
 * normalises the state registration, requires the vehicle's columns and checks the owner only when
 * a document was given. A refusal leaves by exception, so the first problem found is the one
 * reported.
 */
#include "registry/FormVeiculo.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Funcoes.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

// The value is what the column stores and the label what the user sees, so a label can be reworded
// freely while a changed value would no longer match saved rows.
struct Choice {
    const char* value;
    const char* label;
};
const std::vector<Choice> kWheelTypes = {{"1", "01 - Truck"}, {"2", "02 - Toco"}, {"3", "03 - Cavalo Mecânico"},
                                         {"4", "04 - VAN"},   {"5", "05 - Utilitário"}, {"6", "06 - Outros"}};
// Here "0" is a real choice. It passes the required check on TPCAR, which refuses only an empty
// text.
const std::vector<Choice> kBodyTypes = {{"0", "00 - não aplicável"}, {"1", "01 - Aberta"},
                                        {"2", "02 - Fechada/Baú"},   {"3", "03 - Granelera"},
                                        {"4", "04 - Porta Container"}, {"5", "05 - Sider"}};
const std::vector<Choice> kOwnerTypes = {{"0", "0 - TAC-Agregado;"}, {"1", "1 - TAC-Independente;"},
                                         {"2", "2 - Outros."}};

// The columns that must be filled, in the order they are checked.
struct Required {
    const char* field;
    const char* message;
};
// PLACA is missing here because ValidateRecord tests its length before it walks this table. A
// column added here must also be among those the constructor lists, since it is looked up by name.
constexpr Required kRequired[] = {
    {"DESCRICAO", "Informe a Descrição do Veículo!"},
    {"RENAVAM", "Informe o Número do RENAVAM do Veículo!"},
    {"TARA", "Informe a Tara do Veículo!"},
    {"CAPKG", "Informe a Capacidade em KG!"},
    {"CAPM3", "Informe a Capacidade em M³ !"},
    {"UFLICENCIADO", "Informe a UF de Licenciamento !"},
    {"TPROD", "Informe o Tipo do Rodado !"},
    {"TPCAR", "Informe o Tipo da Carroceria !"},
};

// Splits the choices into two parallel lists, where the item at one position belongs to the value
// at the same position. The group comes back unbound: the caller still has to set its name, field
// and source.
ui::DBRadioGroup* ChoiceGroup(const char* caption, const std::vector<Choice>& choices, QWidget* parent) {
    std::vector<std::string> items, values;
    for (auto& c : choices) {
        items.push_back(c.label);
        values.push_back(c.value);
    }
    auto* g = new ui::DBRadioGroup(caption, items, values, parent);
    g->setColumns(3);
    return g;
}

// Passes each typed key through the digit filter, which works on a single char and changes it in
// place. Keys from 0x80 up are replaced by 0 without reaching it, because narrowing could turn
// them into a digit: 0x131 cut to one byte is 0x31, the character "1".
void DigitsOnly(ui::DBEdit* e) {
    e->OnKeyPress = [](char32_t& key) {
        if (key < 0x80) {
            char c = char(key);
            Funcoes::FilterDigitKey(c);
            key = char32_t(static_cast<unsigned char>(c));
        } else {
            key = 0;
        }
    };
}

}  // namespace

TFormVeiculo::TFormVeiculo()
    : TFormBase("FormVeiculo", "VEICULO", false,
                [](db::Dataset& q) {
                    // Every column that a control below binds to or that ValidateRecord reads has
                    // to be in this list.
                    q.AddFields(tables::VEICULO,
                                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "PLACA", "RENAVAM", "DESCRICAO", "TARA",
                                 "CAPKG", "CAPM3", "TPROD", "TPCAR", "UFLICENCIADO", "PROP_DOCUMENTO", "PROP_RNTRC",
                                 "PROP_NOME", "PROP_IE", "PROP_TPPROP", "PROP_UF", "INCLUIR_AUTOMATICO"});
                }) {
    SetFormCaption("Veículos");
    // the image of its action on the main window, as the other registrations
    SetHeaderImage(39);
    DBGrid1->AddColumn("ID", "Código", 70);
    DBGrid1->AddColumn("PLACA", "Placa", 90);
    DBGrid1->AddColumn("DESCRICAO", "Descrição", 260);
    DBGrid1->AddColumn("UFLICENCIADO", "UF", 40);

    TypeUpperCase(AddDBEdit("Placa", "PLACA"));
    DigitsOnly(AddDBEdit("RENAVAM", "RENAVAM"));
    AddDBEdit("Descrição", "DESCRICAO");
    AddDBEdit("Tara (KG)", "TARA");
    AddDBEdit("Capacidade (KG)", "CAPKG");
    AddDBEdit("Capacidade (M³)", "CAPM3");
    auto* uf = AddEditRow("UF de Licenciamento", new ui::DBComboBox(&DTS, "UFLICENCIADO", States(), TabSheetMANUTENCAO));
    uf->setObjectName("DBComboBoxUFLICENCIADO");
    // The row label is empty because the radio group carries its own caption.
    auto* rodado = AddEditRow("", ChoiceGroup("Tipo do Rodado", kWheelTypes, TabSheetMANUTENCAO));
    rodado->setObjectName("RadioGroupTPROD");
    rodado->setDataField("TPROD");
    rodado->setSource(&DTS);
    auto* carroceria = AddEditRow("", ChoiceGroup("Tipo da Carroceria", kBodyTypes, TabSheetMANUTENCAO));
    carroceria->setObjectName("RadioGroupTPCAR");
    carroceria->setDataField("TPCAR");
    carroceria->setSource(&DTS);
    auto* auto_ = new ui::DBCheckBox(&DTS, "INCLUIR_AUTOMATICO", "Incluir automaticamente no MDF-e ?", TabSheetMANUTENCAO);
    auto_->setObjectName("DBCheckBoxINCLUIR_AUTOMATICO");
    AddEditRow("", auto_);

    auto* owner = new QGroupBox(" Proprietário ", TabSheetMANUTENCAO);
    auto* ol = new QFormLayout(owner);
    ol->addRow(new QLabel("Só preenchido quando o veículo não pertencer à empresa emitente do MDF-e.", owner));
    // The owner's edits go into the group's own layout, so this helper names and binds them
    // itself, PROP_NOME becoming "DBEditPROP_NOME". It captures local variables by reference and
    // must not be kept beyond the constructor.
    auto ownerEdit = [&](const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, owner);
        e->setObjectName(QString("DBEdit") + field);
        ol->addRow(QString::fromUtf8(label), e);
        return e;
    };
    DigitsOnly(ownerEdit("CNPJ / CPF", "PROP_DOCUMENTO"));
    ownerEdit("Nome", "PROP_NOME");
    ownerEdit("Inscrição Estadual", "PROP_IE");
    ownerEdit("RNTRC", "PROP_RNTRC");
    auto* propUf = new ui::DBComboBox(&DTS, "PROP_UF", States(), owner);
    propUf->setObjectName("DBComboBoxPROP_UF");
    ol->addRow("UF", propUf);
    auto* tipo = ChoiceGroup("Tipo do Proprietário", kOwnerTypes, owner);
    tipo->setObjectName("RadioGroupPROP_TPPROP");
    tipo->setDataField("PROP_TPPROP");
    tipo->setSource(&DTS);
    ol->addRow(tipo);
    AddEditRow("", owner);
}

void TFormVeiculo::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // There is no WHERE, so a search brings the whole table, in no guaranteed order.
    Reopen(QRY, {"SELECT * FROM VEICULO"});
}

void TFormVeiculo::ValidateRecord() {
    TFormBase::ValidateRecord();
    db::Field& ie = QRY.FieldByName("PROP_IE");
    // Rewritten before any check, so the record already holds the reduced number even when a later
    // check refuses it: "12.345-6" becomes "123456".
    ie.SetAsString(OnlyDigits(ie.AsString()));
    // Counts characters, not bytes, and wants exactly seven: "ABC1D23" passes, "ABC-1234" has
    // eight and is refused, and so is an empty plate.
    if (Utf8Length(QRY.FieldByName("PLACA").AsString()) != 7) RefuseAt(ControlOf("PLACA"), "Informe a Placa do Veículo!");
    // RefuseAt throws, so the loop ends at the first empty column. Only emptiness is tested: a
    // weight of "0" gets through.
    for (auto& r : kRequired)
        if (QRY.FieldByName(r.field).AsString().empty()) RefuseAt(ControlOf(r.field), r.message);

    const std::string document = QRY.FieldByName("PROP_DOCUMENTO").AsString();
    // No document means no owner to check, so a name or state typed without one is not looked at.
    if (document.empty()) return;
    // The length chooses the check: 11 digits are a CPF, 14 a CNPJ, and any other length is
    // refused at the field.
    if (document.size() == 11)
        Funcoes::CheckCpf(document);
    else if (document.size() == 14)
        Funcoes::CheckCnpj(document);
    else
        RefuseAt(ControlOf("PROP_DOCUMENTO"), "Informe o Documento (CNPJ ou CPF) do Proprietário!");
    if (QRY.FieldByName("PROP_NOME").AsString().empty())
        RefuseAt(ControlOf("PROP_NOME"), "Informe o Nome do Proprietário!");
    const std::string uf = QRY.FieldByName("PROP_UF").AsString();
    // The check depends on the state, so it is left out when either part is empty. The field
    // reference gives the text as rewritten above.
    if (!ie.AsString().empty() && !uf.empty()) Funcoes::CheckStateRegistration(ie.AsString(), uf);
}

}  // namespace qk::registry
