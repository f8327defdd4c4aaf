#pragma once

#include "registry/FormBasePessoa.h"

namespace qk::registry {

// The technical responsible named in every NF-e.
class TFormPessoaResponsTecnico : public TFormBasePessoa {
public:
    explicit TFormPessoaResponsTecnico(int personId);

};

}  // namespace qk::registry
