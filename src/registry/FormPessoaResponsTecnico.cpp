/*
 * Builds the editor of the technical responsible role, which adds a single flag, ATIVO, to what
 * the shared person-role form offers; it needs no defaults or checks of its own.
 */
#include "registry/FormPessoaResponsTecnico.h"

#include "registry/Tables.h"

#include <QFormLayout>
#include <QGroupBox>

#include <stdexcept>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormBase.h"

namespace qk::registry {


TFormPessoaResponsTecnico::TFormPessoaResponsTecnico(int personId)
    : TFormBasePessoa("FormPessoaResponsTecnico", personId, registry::tables::RESPONSTECNICO) {
    setCaption("Responsável Técnico NF-e");
    SetHeaderText("Responsável Técnico NF-e");
    AddDBCheckBox("ATIVO", "Ativo / Em uso - Informar Responsável Técnico na Nota Fiscal Eletrônica ?");
}

}  // namespace qk::registry
