/*
 * Builds the editor of a login and turns a typed password into a hash on save. The login name is
 * bound to the row, but the password box is not: its text reaches the row only through
 * BTNGRAVARClick.
 */
#include "registry/FormPessoaOperador.h"

#include "app/Tables.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <stdexcept>

#include "app/PasswordHash.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormBase.h"

namespace qk::registry {


TFormPessoaOperador::TFormPessoaOperador(int personId)
    : TFormBasePessoa("FormPessoaOperador", personId, app::tables::OPERADOR) {
    setCaption("Operador do Sistema");
    SetHeaderText("Operador do Sistema");
    DBEditLOGIN = AddDBEdit("Nome de acesso (apelido/login)", "LOGIN");
    TypeUpperCase(DBEditLOGIN);
    // A plain box, since a bound one would show the stored hash and write the typed text into the
    // row.
    EditSENHA = new QLineEdit(GroupBoxENTIDADE);
    EditSENHA->setObjectName("EditSENHA");
    EditSENHA->setEchoMode(QLineEdit::Password);
    EntityLayout->addRow("Senha de acesso", EditSENHA);
    AddDBCheckBox("ATIVO", "Ativo / Em uso ?");
    AddDBEdit("Data e Hora do Último Acesso", "ULTIMO_ACESSO")->setEnabled(false);
}

void TFormPessoaOperador::ValidateRecord() {
    if (QRY.FieldByName("LOGIN").AsString().empty())
        RefuseAt(DBEditLOGIN, "Informe o Nome de acesso (apelido/login).");
    if (EditSENHA->text().isEmpty() && QRY.FieldByName("SENHA").AsString().empty())
        RefuseAt(EditSENHA, "Informe a Senha de acesso.");
}

void TFormPessoaOperador::BTNGRAVARClick() {
    ClearFocusedControl();
    // Validation precedes the hashing, so a record refused by exception leaves SENHA as it was;
    // the base save comes last to store the new hash.
    ValidateRecord();
    if (!EditSENHA->text().isEmpty())
        QRY.FieldByName("SENHA").SetAsString(app::PasswordHash::Hash(EditSENHA->text().toStdString()));
    TFormBasePessoa::BTNGRAVARClick();
}

}  // namespace qk::registry
