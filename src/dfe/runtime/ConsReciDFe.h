#pragma once
// The batch-result request by receipt number (consReci + suffix).

#include <string>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TConsReciDFe {
public:
    TConsReciDFe(std::string version, std::string tagSuffix, std::string namespaceAttribute);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string nRec;
    std::string Versao;
    std::string NameSpace;
    std::string TagSuffix;

    bool GenerateXml();
};

}  // namespace qk
