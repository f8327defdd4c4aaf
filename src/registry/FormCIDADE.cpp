/*
 * Searches and edits the cities, whose key is typed by the user instead of generated. That key
 * shapes the rest: UpdateButtons opens the code box only for a row not yet stored, and saving goes
 * straight from ValidateRecord to PostAndApply. Deleting is switched off.
 */
#include "registry/FormCIDADE.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Tables.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registry/FormSelecionaCidade.h"

namespace qk::registry {

TFormCIDADE::TFormCIDADE() : TFormBase("FormCIDADE", "CIDADE", true, [](db::Dataset& q) {
          q.AddFields(app::tables::CIDADE, {"ID", "ID_PAIS", "NOME", "UF", "ATIVO"});
      }) {
    SetFormCaption("Tabela de Cidades");
    SetHelpTopic("tabelacidades");
    SetHeaderImage(33);

    ComboBoxUF = AddSearchRow("Estado", StateList(SearchPanel));
    EDTPESQUISA = AddSearchRow("Nome Cidade", new QLineEdit(SearchPanel));
    EDTPESQUISA->setObjectName("EDTPESQUISA");
    DBGrid1->AddColumn("ID", "Código IBGE", 90);
    DBGrid1->AddColumn("NOME", "Nome da Cidade", 300);
    DBGrid1->AddColumn("UF", "UF", 40);
    DBGrid1->AddColumn("ID_PAIS", "Código País IBGE", 110);

    DBEditID = AddDBEdit("Código IBGE", "ID");
    AddDBEdit("Código País IBGE", "ID_PAIS");
    TypeUpperCase(AddDBEdit("Nome da Cidade", "NOME"));
    auto* uf = new ui::DBComboBox(&DTS, "UF", kStatesAndAbroad, TabSheetMANUTENCAO);
    uf->setObjectName("DBComboBoxUF");
    AddEditRow("Estado / UF", uf);

    auto* abroad = new QGroupBox(" Para incluir cidades do Exterior", TabSheetMANUTENCAO);
    abroad->setObjectName("GroupBoxEXTERIOR");
    auto* note = new QVBoxLayout(abroad);
    note->addWidget(new QLabel(
        "Devem ser informados os seguintes valores:\r\n Código IBGE = 9999999\r\n Nome da Cidade = Nome correto da "
        "cidade\r\n Estado / UF = EX\r\n Código País IBGE = Código do respectivo país na tabela do IBGE",
        abroad));
    AddEditRow("", abroad);
    // During the base constructor a virtual call does not reach this class, so the state of
    // DBEditID is set here, once the box exists.
    UpdateButtons();
}

// Deliberately empty and without a call to the base, so none of the checks of TFormBase run for a
// city.
void TFormCIDADE::ValidateRecord() {}

void TFormCIDADE::UpdateButtons() {
    TFormBase::UpdateButtons();
    // the code is the key: changing it on an altered row would update no row;
    // a new row whose save was refused is still new, and its code typable
    const bool isNew = QRY.State() == db::DatasetState::Insert ||
                       (QRY.State() == db::DatasetState::Edit && QRY.RowStatus() == db::UpdateStatus::Inserted);
    // The pointer is null until the constructor has created the box, and an earlier call must not
    // use it.
    if (DBEditID) DBEditID->setEnabled(isNew);
}

void TFormCIDADE::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Params params;
    auto lines = CitySearch(*ComboBoxUF, *EDTPESQUISA, params);
    Reopen(QRY, lines, params);
}

// Replaces the base's save instead of extending it, so a step added there does not reach this
// form.
void TFormCIDADE::BTNGRAVARClick() {
    ClearFocusedControl();
    ValidateRecord();
    PostAndApply(QRY);
    UpdateButtons();
}

// Throws before anything is touched, whatever row is selected.
void TFormCIDADE::BTNEXCLUSAOClick() { throw std::runtime_error("Opção desativada!"); }

}  // namespace qk::registry
