#pragma once

#include "registry/FormBasePessoa.h"

namespace qk::registry {

// A carrier or driver of the transport manifests.
class TFormPessoaTransportador : public TFormBasePessoa {
public:
    explicit TFormPessoaTransportador(int personId);

    void ValidateRecord() override;
};

}  // namespace qk::registry
