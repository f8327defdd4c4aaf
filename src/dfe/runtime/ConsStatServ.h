#pragma once
// The service-status request (consStatServ). The tag suffix, namespace and
// version come from the caller so that the MDF-e services use it too.

#include <string>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TConsStatServ {
public:
    // `namespaceAttribute` is the whole text xmlns="...".
    TConsStatServ(std::string version, bool writeCUF, std::string tagSuffix, std::string namespaceAttribute);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    std::string Versao;
    std::string NameSpace;
    std::string TagSuffix;
    bool WriteCUF;

    // True when the writer raised no alert; the text is Gerador.ArquivoFormatoXML.
    bool GenerateXml();
};

// The root's start tag text: name, namespace attribute and versao.
std::string MessageRootTag(const std::string& name, const std::string& namespaceAttribute,
                           const std::string& version);
// xmlns="uri"
std::string NamespaceAttribute(const std::string& uri);
// Empties the writer and opens the message's root element.
void OpenMessage(TGerador& gerador, const std::string& rootTag);
void WriteTpAmb(TGerador& gerador, std::string_view id, TpcnTipoAmbiente tpAmb);

}  // namespace qk
