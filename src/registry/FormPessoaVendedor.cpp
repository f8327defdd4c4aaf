#include "registry/FormPessoaVendedor.h"

#include <QFormLayout>
#include <QGroupBox>

#include <stdexcept>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormBase.h"

namespace qk::registry {

using db::FieldType;

namespace {

void DefaultWhenEmpty(db::Query& q, const char* field, const char* value) {
    if (q.FieldByName(field).AsString().empty()) q.FieldByName(field).SetAsString(value);
}

}  // namespace

TFormPessoaVendedor::TFormPessoaVendedor(int personId)
    : TFormBasePessoa("FormPessoaVendedor", personId, "VENDEDOR",
                      {{"EXTERNO", FieldType::FixedChar, 1}, {"EXIBIR_NOME_OBSNFE", FieldType::FixedChar, 1}}) {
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
