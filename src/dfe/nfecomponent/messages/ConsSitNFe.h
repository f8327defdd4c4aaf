#pragma once
// The consultation of one NF-e by its access key (consSitNFe).

#include <string>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TConsSitNFe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string chNFe;
    std::string Versao;

    bool GenerateXml();
};

}  // namespace qk
