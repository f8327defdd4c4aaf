/*
 * Builds the editor of the seller role: three flags, two of which are filled in when they have no
 * value.
 */
#include "registry/FormPessoaVendedor.h"

#include "registry/Tables.h"

#include <QFormLayout>
#include <QGroupBox>

#include <stdexcept>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormBase.h"

namespace qk::registry {


namespace {

// Goes by the value rather than by whether the row is new: an older row with an empty flag gets
// "N" too, while a stored "S" stays.
void DefaultWhenEmpty(db::Query& q, const char* field, const char* value) {
    if (q.FieldByName(field).AsString().empty()) q.FieldByName(field).SetAsString(value);
}

}  // namespace

TFormPessoaVendedor::TFormPessoaVendedor(int personId)
    : TFormBasePessoa("FormPessoaVendedor", personId, registry::tables::VENDEDOR) {
    setCaption("Vendedor / Representante");
    SetHeaderText("Vendedor / Representante");
    AddDBCheckBox("ATIVO", "Ativo / Em uso ?");
    AddDBCheckBox("EXTERNO", "Vendedor / Representante Externo ?");
    AddDBCheckBox("EXIBIR_NOME_OBSNFE",
             "Exibir Nome do Vendedor / Representante nas Observações da Nota Fiscal Eletrônica ?");
    DefaultWhenEmpty(QRY, "EXTERNO", "N");
    DefaultWhenEmpty(QRY, "EXIBIR_NOME_OBSNFE", "N");
}

}  // namespace qk::registry
