/*
 * Builds the editor of a person's accountant role: a council registration with its state, and
 * three yes/no flags. The constructor lays out the controls bound to the role's row and puts
 * defaults into a new one; ValidateRecord later judges that row, not the widgets.
 */
#include "registry/FormPessoaContabilista.h"

#include "registry/Tables.h"

#include <QFormLayout>
#include <QGroupBox>

#include <stdexcept>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormBase.h"

namespace qk::registry {


TFormPessoaContabilista::TFormPessoaContabilista(int personId)
    : TFormBasePessoa("FormPessoaContabilista", personId, registry::tables::CONTABILISTA) {
    setCaption("Contabilista");
    SetHeaderText("Escritório de Contabilidade ou Contador responsável");
    DBEditREGISTRO_CONSELHO = AddDBEdit("Número do Registro", "REGISTRO_CONSELHO");
    DBComboBoxREGISTRO_CONSELHO_UF =
        new ui::DBComboBox(&DTS, "REGISTRO_CONSELHO_UF", kStatesAndAbroad, GroupBoxENTIDADE);
    DBComboBoxREGISTRO_CONSELHO_UF->setObjectName("DBComboBoxREGISTRO_CONSELHO_UF");
    EntityLayout->addRow("UF do Registro", DBComboBoxREGISTRO_CONSELHO_UF);
    AddDBCheckBox("ENVIA_EMAIL_XML_MES", "Enviar E-mail com arquivos XML das NF-e emitidas no Mês anterior ?");
    AddDBCheckBox("XML_AUTORIZADO", "Pessoa autorizada a acessar arquivo XML da NF-e ? (campo auxML)");
    AddDBCheckBox("ATIVO", "Ativo / Em uso ?");
    // A stored row keeps its values. A new one starts with the state of the person's city, so "SP"
    // there gives "SP" here; without a person row it stays empty and ValidateRecord asks for it.
    if (IsNewRow()) {
        QRY.FieldByName("REGISTRO_CONSELHO_UF")
            .SetAsString(QRYPESSOA.IsEmpty() ? "" : QRYPESSOA.FieldByName("UF_CIDADE").AsString());
        QRY.FieldByName("ENVIA_EMAIL_XML_MES").SetAsString("N");
        QRY.FieldByName("XML_AUTORIZADO").SetAsString("N");
    }
}

void TFormPessoaContabilista::ValidateRecord() {
    // The number is demanded of kind "F" alone, the state of every kind.
    if (PersonKind() == "F" && QRY.FieldByName("REGISTRO_CONSELHO").AsString().empty())
        RefuseAt(DBEditREGISTRO_CONSELHO, "Informe o Número do Registro no Conselho.");
    if (QRY.FieldByName("REGISTRO_CONSELHO_UF").AsString().empty())
        RefuseAt(DBComboBoxREGISTRO_CONSELHO_UF, "Informe a UF do Registro no Conselho.");
}

}  // namespace qk::registry
