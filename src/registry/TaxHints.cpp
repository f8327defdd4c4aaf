/*
 * Builds the hint texts by giving ListText a heading and a code list of pcnConversao, so a change
 * in those lists shows here by itself; the base modes alone are typed in.
 */
#include "registry/TaxHints.h"

#include <span>

#include "dfe/runtime/CodeItems.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk::registry {

namespace {

// The \r goes before each entry, so none follows the last one, and an empty list gives just the
// heading.
std::string ListText(const char* heading, std::span<const codes::CodeText> list) {
    std::string text = heading;
    for (auto& d : list) text += "\r" + codes::CodeCaption(d);
    return text;
}

}  // namespace

std::string OriginCodesHint() { return ListText("Código da Origem da Mercadoria:", pcnConversao::OrigDescricoes()); }
std::string IcmsCstHint() { return ListText("Códigos da Situação Tributária:", pcnConversao::CSTICMSDescricoes()); }
std::string CsosnHint() {
    return ListText("Códigos do CSOSN (Código de Situação da Operação – Simples Nacional):",
                    pcnConversao::CSOSNDescricoes());
}
std::string PisCofinsCstHint() {
    return ListText("Códigos de Tributação PIS e COFINS:", pcnConversao::CSTPISCOFINSDescricoes());
}
std::string BaseModeHint() {
    return "Modalidade de Determinação da BC:\r0 - Margem Valor Agregado (%)\r1 - Pauta (Valor)\r2 - Preço Tabelado "
           "Máx. (valor)\r3 - Valor da operação";
}

}  // namespace qk::registry
