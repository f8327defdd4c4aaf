/*
 * Builds the editor of the carrier role, where one flag also makes the person a driver added to
 * manifests automatically. That flag starts as "N" in a new row and is checked against the kind of
 * person.
 */
#include "registry/FormPessoaTransportador.h"

#include "registry/Tables.h"

#include <QFormLayout>
#include <QGroupBox>

#include <stdexcept>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormBase.h"

namespace qk::registry {


TFormPessoaTransportador::TFormPessoaTransportador(int personId)
    : TFormBasePessoa("FormPessoaTransportador", personId, registry::tables::TRANSPORTADOR) {
    setCaption("Transportador / Condutor");
    SetHeaderText("Transportador / Condutor");
    AddDBCheckBox("ATIVO", "Ativo / Em uso ?");
    AddDBCheckBox("MANIFESTO_CONDUTOR_INCAUTOM",
             "Incluir Automaticamente como Condutor no Manifesto de Documentos Fiscais (MDF-e) ?");
    if (IsNewRow()) QRY.FieldByName("MANIFESTO_CONDUTOR_INCAUTOM").SetAsString("N");
}

void TFormPessoaTransportador::ValidateRecord() {
    // "S" passes only with kind "F"; with "N" every kind of person is accepted.
    if (QRY.FieldByName("MANIFESTO_CONDUTOR_INCAUTOM").AsString() == "S" && PersonKind() != "F")
        throw std::runtime_error("Condutor Deve ser Pessoa Física!");
}

}  // namespace qk::registry
