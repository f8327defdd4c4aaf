#pragma once
// The NFC-e security code administration request (admCscNFCe): consult,
// ask for a new code, or revoke one.

#include <string>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TAdmCSCNFCe {
public:
    TGerador Gerador;
    std::string Versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TpcnIndOperacao indOp = indOp1;
    std::string raizCNPJ;
    int idCsc = 0;
    std::string codigoCsc;

    bool GenerateXml();
};

}  // namespace qk
