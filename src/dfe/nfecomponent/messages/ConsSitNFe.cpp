/*
 * Writes the status query for a single access key as one flat group of environment, fixed service
 * name and 44-digit key, with success meaning that no alert was raised.
 */
#include "dfe/nfecomponent/messages/ConsSitNFe.h"

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"

namespace qk {

bool TConsSitNFe::GenerateXml() {
    OpenMessage(Gerador, MessageRootTag("consSitNFe", NFeNamespaceAttribute(), Versao));
    WriteTpAmb(Gerador, "EP03", tpAmb);
    Gerador.WriteField(TipoCampo::Texto, "EP04", "xServ", 9, 9, 1, "CONSULTAR", "Serviço Solicitado");
    Gerador.WriteField(TipoCampo::Digitos, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave de Acesso da NF-e");
    Gerador.WriteGroup("/consSitNFe");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
