/*
 * Builds the editor of the company that issues the fiscal documents: its tax regime, whether it
 * carries its own goods, and a button leading to its digital certificate. Regime and flag are
 * bound to the role's row, while the certificate dialog works from the document number in the
 * person's row.
 */
#include "registry/FormPessoaUsuario.h"

#include "app/Tables.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

#include <stdexcept>

#include "app/FormConfigCertificado.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/FormBase.h"

namespace qk::registry {


TFormPessoaUsuario::TFormPessoaUsuario(int personId)
    : TFormBasePessoa("FormPessoaUsuario", personId, app::tables::USUARIO) {
    setCaption("Usuário do Sistema");
    SetHeaderText("Usuário do Sistema / Emitente de Nota Fiscal");
    // Labels and stored values pair up by position: choosing the third label stores "3".
    // TFormSelecionaEstoqueItem tests the regime for "1", so these values must keep their meaning.
    RadioGroupREGIME = new ui::DBRadioGroup(" Regime Tributário ",
                                            {"1 - Simples Nacional", "2 - Simples Nacional, excesso sublimite de receita bruta",
                                             "3 - Regime Normal / Geral"},
                                            {"1", "2", "3"}, GroupBoxENTIDADE);
    RadioGroupREGIME->setObjectName("RadioGroupREGIME");
    RadioGroupREGIME->setSource(&DTS);
    RadioGroupREGIME->setDataField("REGIME_TRIBUTARIO");
    EntityLayout->addRow(RadioGroupREGIME);
    AddDBCheckBox("TRANSPORTA_CARGA_PROPRIA",
             "Transporta Carga Própria ? Marque esta opção para habilitar emissão de MDF-e...");
    BTNCERTIFICADODIGITAL = new QPushButton("Certificado Digital", GroupBoxENTIDADE);
    BTNCERTIFICADODIGITAL->setObjectName("BTNCERTIFICADODIGITAL");
    EntityLayout->addRow(BTNCERTIFICADODIGITAL);
    ConnectClick(BTNCERTIFICADODIGITAL, [this] { BTNCERTIFICADODIGITALClick(); });
    if (IsNewRow()) {
        QRY.FieldByName("REGIME_TRIBUTARIO").SetAsInteger(1);
        QRY.FieldByName("TRANSPORTA_CARGA_PROPRIA").SetAsString("N");
    }
}

void TFormPessoaUsuario::BTNCERTIFICADODIGITALClick() {
    // The document is read at the click, not when the form is built, and the dialog is destroyed
    // when this handler returns.
    app::TFormConfigCertificadoDigital f(QRYPESSOA.FieldByName("DOCUMENTO").AsString());
    f.ShowModal();
}

}  // namespace qk::registry
