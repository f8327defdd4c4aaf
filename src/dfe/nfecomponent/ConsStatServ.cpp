/*
 * Builds the service status request and the small text helpers for message root tags. The helpers
 * are shared with other messages, which pass their own name, namespace and version.
 */
#include "dfe/nfecomponent/ConsStatServ.h"

namespace qk {

std::string MessageRootTag(const std::string& name, const std::string& namespaceAttribute,
                           const std::string& version) {
    return name + " " + namespaceAttribute + " versao=\"" + version + "\"";
}

std::string NamespaceAttribute(const std::string& uri) { return "xmlns=\"" + uri + "\""; }

// The suffix goes into both the opening and the closing tag, so a variant of the message stays
// well formed.
TConsStatServ::TConsStatServ(std::string version, bool writeCUF, std::string tagSuffix,
                             std::string namespaceAttribute)
    : Versao(std::move(version)), NameSpace(std::move(namespaceAttribute)), TagSuffix(std::move(tagSuffix)),
      WriteCUF(writeCUF) {}

bool TConsStatServ::GenerateXml() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    Gerador.WriteGroup(MessageRootTag("consStatServ" + TagSuffix, NameSpace, Versao));
    Gerador.WriteField(TipoCampo::Texto, "FP03", "tpAmb", 1, 1, 1, pcnConversao::TpAmbToStr(tpAmb),
                       "Identificação do Ambiente");
    // cUF is written only for message variants that asked for it at construction.
    if (WriteCUF) Gerador.WriteField(TipoCampo::Inteiro, "FP04", "cUF", 2, 2, 1, cUF, "Código da UF");
    Gerador.WriteField(TipoCampo::Texto, "FP05", "xServ", 6, 6, 1, "STATUS", "Serviço Solicitado");
    Gerador.WriteGroup("/consStatServ" + TagSuffix);
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
