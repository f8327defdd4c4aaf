#pragma once
// The consult request of one manifest (consSitMDFe) and the query for the
// manifests of an issuer not yet closed (consMDFeNaoEnc).

#include <string>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk::mdfe {

class TConsSitMDFe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string versao;
    std::string chMDFe;

    // True when no alert was raised; an invalid key is written and alerted.
    bool GenerateXml();
};

class TConsMDFeNaoEnc {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string versao;
    std::string CNPJCPF;

    bool GenerateXml();
};

}  // namespace qk::mdfe
