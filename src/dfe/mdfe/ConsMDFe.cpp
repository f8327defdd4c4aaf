/*
 * Builds two consult messages as XML in each object's own Gerador: a root tag with namespace and
 * version, the environment, a fixed service text and the number asked about. Success means that
 * this Gerador holds no alerts.
 */
#include "dfe/mdfe/ConsMDFe.h"

#include "dfe/mdfe/MDFe.h"
#include "dfe/runtime/ConsStatServ.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {

std::string Root(const std::string& name, const std::string& versao) {
    return MessageRootTag(name, NamespaceAttribute(std::string(kNamespaceMDFe)), versao);
}

}  // namespace

bool TConsSitMDFe::GenerateXml() {
    OpenMessage(Gerador, Root("consSitMDFe", versao));
    WriteTpAmb(Gerador, "CP03", tpAmb);
    Gerador.WriteField(TipoCampo::Texto, "CP04", "xServ", 9, 9, 1, "CONSULTAR", "Descrição do serviço");
    // Punctuation is dropped once here, so the field and the validity check see the same bare
    // digits.
    const std::string key = OnlyDigits(chMDFe);
    Gerador.WriteField(TipoCampo::Digitos, "CP05", "chMDFe", 44, 44, 1, key, "Chave do CTe");
    if (!pcnAuxiliar::IsValidAccessKey(key)) Gerador.WriteAlert("CP05", "chMDFe", "Chave do MDFe inválida");
    Gerador.WriteGroup("/consSitMDFe");
    return Gerador.ListaDeAlertas.empty();
}

bool TConsMDFeNaoEnc::GenerateXml() {
    OpenMessage(Gerador, Root("consMDFeNaoEnc", versao));
    WriteTpAmb(Gerador, "CP03", tpAmb);
    Gerador.WriteField(TipoCampo::Texto, "CP04", "xServ", 24, 24, 1, "CONSULTAR NÃO ENCERRADOS",
                       "Descrição do serviço");
    // Reduced to digits first, so a formatted number works as well as a bare one.
    Gerador.WriteCNPJCPFField("CP05", "CP05a", OnlyDigits(CNPJCPF), true, false);
    Gerador.WriteGroup("/consMDFeNaoEnc");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk::mdfe
