#pragma once

#include "registry/FormBasePessoa.h"

namespace qk::registry {

// A seller or representative.
class TFormPessoaVendedor : public TFormBasePessoa {
public:
    explicit TFormPessoaVendedor(int personId);

};

}  // namespace qk::registry
