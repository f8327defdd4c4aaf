/*
 * Writes a registry query for one taxpayer in one state: it opens the message, fills infCons,
 * closes both groups and reports success only when the generator collected no alert.
 */
#include "dfe/nfecomponent/messages/ConsCad.h"

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"

namespace qk {

bool TConsCad::GenerateXml() {
    OpenMessage(Gerador, MessageRootTag("ConsCad", NFeNamespaceAttribute(), Versao));
    Gerador.WriteGroup("infCons");
    Gerador.WriteField(TipoCampo::Texto, "GP04", "xServ", 8, 8, 1, "CONS-CAD", "Serviço Solicitado");
    Gerador.WriteField(TipoCampo::Texto, "GP05", "UF", 2, 2, 1, UF, "Sigla da UF consultada");
    // At most one identifier goes out: with IE and CNPJ both set, only IE is written.
    if (!IE.empty())
        Gerador.WriteField(TipoCampo::Texto, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
    else if (!CNPJ.empty())
        Gerador.WriteCNPJCPFField("GP07", "GP07", CNPJ, true);
    else if (!CPF.empty())
        Gerador.WriteCNPJCPFField("GP08", "GP08", CPF, true);
    Gerador.WriteGroup("/infCons");
    Gerador.WriteGroup("/ConsCad");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
