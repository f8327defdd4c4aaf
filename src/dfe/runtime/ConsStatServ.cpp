/*
 * Builds the service-status request in a TGerador. GenerateXml empties the writer while opening
 * the root, writes the environment, the state code when WriteCUF is set and the fixed service
 * name, then closes the root. Its result depends on the alerts gathered since that emptying, so
 * OpenMessage has to come first.
 */
#include "dfe/runtime/ConsStatServ.h"

namespace qk {

std::string MessageRootTag(const std::string& name, const std::string& namespaceAttribute,
                           const std::string& version) {
    return name + " " + namespaceAttribute + " versao=\"" + version + "\"";
}

std::string NamespaceAttribute(const std::string& uri) { return "xmlns=\"" + uri + "\""; }

void OpenMessage(TGerador& gerador, const std::string& rootTag) {
    gerador.ArquivoFormatoXML.clear();
    gerador.ListaDeAlertas.clear();
    gerador.WriteGroup(rootTag);
}

void WriteTpAmb(TGerador& gerador, std::string_view id, TpcnTipoAmbiente tpAmb) {
    gerador.WriteField(TipoCampo::Texto, id, "tpAmb", 1, 1, 1, pcnConversao::TpAmbToStr(tpAmb),
                       "Identificação do Ambiente");
}

TConsStatServ::TConsStatServ(std::string version, bool writeCUF, std::string tagSuffix,
                             std::string namespaceAttribute)
    : Versao(std::move(version)), NameSpace(std::move(namespaceAttribute)), TagSuffix(std::move(tagSuffix)),
      WriteCUF(writeCUF) {}

bool TConsStatServ::GenerateXml() {
    // The suffix is part of the element name, so the closing group below must add the same one or
    // the tags would not match.
    OpenMessage(Gerador, MessageRootTag("consStatServ" + TagSuffix, NameSpace, Versao));
    WriteTpAmb(Gerador, "FP03", tpAmb);
    if (WriteCUF) Gerador.WriteField(TipoCampo::Inteiro, "FP04", "cUF", 2, 2, 1, cUF, "Código da UF");
    Gerador.WriteField(TipoCampo::Texto, "FP05", "xServ", 6, 6, 1, "STATUS", "Serviço Solicitado");
    Gerador.WriteGroup("/consStatServ" + TagSuffix);
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
