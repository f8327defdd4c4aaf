#pragma once
// The request of the documents of interest (distDFeInt): by NSU, by access
// key, or everything after the last NSU received. Names and namespace come
// from the caller so that the MDF-e uses it too.

#include <string>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TDistDFeInt {
public:
    TDistDFeInt(std::string version, bool writeCUFAutor, std::string keyElement, std::string keyGroup,
                std::string outerGroup, std::string namespaceAttribute);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string Chave;
    std::string Versao;
    std::string NameSpace;
    std::string OuterGroup;
    std::string KeyGroup;
    std::string KeyElement;
    bool WriteCUFAutor;

    bool GenerateXml();
};

}  // namespace qk
