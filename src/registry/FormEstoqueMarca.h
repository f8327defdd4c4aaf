#pragma once

#include "registry/FormCadastroNome.h"

namespace qk::registry {

// Distributors and brands of the products.
class TFormEstoqueMarca : public TFormCadastroNome {
public:
    TFormEstoqueMarca();
};

// The kinds of stock movement.
class TFormEstoqueTipoMovimento : public TFormCadastroNome {
public:
    TFormEstoqueTipoMovimento();
};

}  // namespace qk::registry
