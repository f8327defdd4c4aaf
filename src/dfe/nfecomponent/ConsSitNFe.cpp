/*
 * Builds the consSitNFe request, which queries a note by its 44-digit access key.
 */
#include "dfe/nfecomponent/ConsSitNFe.h"

#include "dfe/nfecomponent/ConsStatServ.h"
#include "dfe/nfecomponent/NFeNamespace.h"

namespace qk {

bool TConsSitNFe::GenerateXml() {
    Gerador.ArquivoFormatoXML.clear();
    // Alerts of an earlier run are dropped because the return value is true only when this run
    // raised none.
    Gerador.ListaDeAlertas.clear();
    Gerador.WriteGroup(MessageRootTag("consSitNFe", NFeNamespaceAttribute(), Versao));
    Gerador.WriteField(TipoCampo::Texto, "EP03", "tpAmb", 1, 1, 1, pcnConversao::TpAmbToStr(tpAmb),
                       "Identificação do Ambiente");
    Gerador.WriteField(TipoCampo::Texto, "EP04", "xServ", 9, 9, 1, "CONSULTAR", "Serviço Solicitado");
    Gerador.WriteField(TipoCampo::Digitos, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave de Acesso da NF-e");
    Gerador.WriteGroup("/consSitNFe");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
