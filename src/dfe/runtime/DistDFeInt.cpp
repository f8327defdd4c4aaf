/*
 * Builds the distDFeInt request in its own field writer and returns true only if writing it raised
 * no alert. One query goes into each request, chosen by the first filled value: NSU, then Chave,
 * and with both empty everything after ultNSU.
 */
#include "dfe/runtime/DistDFeInt.h"

#include <cstdint>
#include <limits>

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"

namespace qk {

namespace {

// The authority counts NSUs in fifteen digits, past any 32-bit number: a
// value cut short would ask again from the start. A text that is no such
// number asks from the start.
std::string Nsu15(const std::string& text) {
    std::int64_t value = 0;
    // The upper bound is fifteen nines, the largest value the padded field can hold; "123" becomes
    // "000000000000123", and "abc" or "-1" becomes fifteen zeros.
    if (!TryParseInt(text, value) || value < 0 || value > 999999999999999) value = 0;
    return pcnAuxiliar::PadZeros(value, 15);
}

}  // namespace

TDistDFeInt::TDistDFeInt(std::string version, bool writeCUFAutor, std::string keyElement, std::string keyGroup,
                         std::string outerGroup, std::string namespaceAttribute)
    : Versao(std::move(version)), NameSpace(std::move(namespaceAttribute)), OuterGroup(std::move(outerGroup)),
      KeyGroup(std::move(keyGroup)), KeyElement(std::move(keyElement)), WriteCUFAutor(writeCUFAutor) {}

// Both buffers are cleared first, since the result is read from the alert list and an alert left
// from an earlier call would turn it false.
bool TDistDFeInt::GenerateXml() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    if (!OuterGroup.empty()) Gerador.WriteGroup(OuterGroup);
    Gerador.WriteGroup(MessageRootTag("distDFeInt", NameSpace, Versao));
    WriteTpAmb(Gerador, "A03", tpAmb);
    if (WriteCUFAutor)
        Gerador.WriteField(TipoCampo::Inteiro, "A04", "cUFAutor", 2, 2, 0, cUFAutor, "Código da UF do Autor");
    Gerador.WriteCNPJCPFField("A05", "A06", CNPJCPF, true);
    // NSU wins when Chave is filled too; the key is then ignored without an alert.
    if (!NSU.empty()) {
        Gerador.WriteGroup("consNSU");
        Gerador.WriteField(TipoCampo::Texto, "A10", "NSU", 1, 15, 1, Nsu15(NSU), "Número Sequencial Único");
        Gerador.WriteGroup("/consNSU");
    } else if (!Chave.empty()) {
        Gerador.WriteGroup(KeyGroup);
        Gerador.WriteField(TipoCampo::Texto, "A12", KeyElement, 44, 44, 1, Chave, "Chave do DFe");
        // A key that fails the check is still written to the XML; the alert only makes the method
        // return false.
        if (!pcnAuxiliar::IsValidAccessKey(Chave)) Gerador.WriteAlert("A12", KeyElement, "Chave do DFe inválida");
        Gerador.WriteGroup("/" + KeyGroup);
    } else {
        Gerador.WriteGroup("distNSU");
        Gerador.WriteField(TipoCampo::Texto, "A08", "ultNSU", 1, 15, 1, Nsu15(ultNSU), "Último NSU recebido");
        Gerador.WriteGroup("/distNSU");
    }
    Gerador.WriteGroup("/distDFeInt");
    if (!OuterGroup.empty()) Gerador.WriteGroup("/" + OuterGroup);
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
