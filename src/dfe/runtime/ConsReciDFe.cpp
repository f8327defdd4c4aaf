/*
 * Builds the XML request that asks for a batch result by receipt number, writing the environment
 * and the number into Gerador and reporting success when its alert list is empty.
 */
#include "dfe/runtime/ConsReciDFe.h"

#include "dfe/runtime/ConsStatServ.h"

namespace qk {

TConsReciDFe::TConsReciDFe(std::string version, std::string tagSuffix, std::string namespaceAttribute)
    : Versao(std::move(version)), NameSpace(std::move(namespaceAttribute)), TagSuffix(std::move(tagSuffix)) {}

bool TConsReciDFe::GenerateXml() {
    OpenMessage(Gerador, MessageRootTag("consReci" + TagSuffix, NameSpace, Versao));
    WriteTpAmb(Gerador, "BP03", tpAmb);
    Gerador.WriteField(TipoCampo::Digitos, "BP04", "nRec", 15, 15, 1, nRec, "Número do Recibo");
    // Repeats the suffix of the opening tag so that both names match.
    Gerador.WriteGroup("/consReci" + TagSuffix);
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
