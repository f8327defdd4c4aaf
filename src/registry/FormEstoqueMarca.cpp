/*
 * Defines two registrations that differ only in the specification handed to the common name form:
 * distributors and brands, and kinds of stock movement.
 */
#include "registry/FormEstoqueMarca.h"

#include "registry/Tables.h"

namespace qk::registry {

namespace {

constexpr NameFormSpec kMarca = {
    "FormEstoqueMarca", &tables::ESTOQUE_MARCA, "NOME", "Nome", true, "Estoque - Distribuidores / Marcas", "", -1, true,
    false, "Informe o Nome!", "Nome já cadastrado em outro registro !",
};

// Here the name lives in DESCRICAO, not NOME, so both messages speak of "Nome / Descrição".
constexpr NameFormSpec kTipoMovimento = {
    "FormEstoqueTipoMovimento",
    &tables::ESTOQUE_TIPOMOVIMENTO,
    "DESCRICAO",
    "Descrição",
    false,
    "Estoque - Tipos de Movimentos",
    "",
    -1,
    true,
    false,
    "Informe o Nome / Descrição !",
    "Nome / Descrição já cadastrado em outro registro !",
};

}  // namespace

TFormEstoqueMarca::TFormEstoqueMarca() : TFormCadastroNome(kMarca) {}

TFormEstoqueTipoMovimento::TFormEstoqueTipoMovimento() : TFormCadastroNome(kTipoMovimento) {}

}  // namespace qk::registry
