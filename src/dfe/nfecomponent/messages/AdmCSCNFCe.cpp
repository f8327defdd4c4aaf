/*
 * Writes the CSC administration request and returns true only when the generator has no alerts;
 * the XML is written to the end either way.
 */
#include "dfe/nfecomponent/messages/AdmCSCNFCe.h"

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "dfe/runtime/pcnAuxiliar.h"

namespace qk {

bool TAdmCSCNFCe::GenerateXml() {
    OpenMessage(Gerador, MessageRootTag("admCscNFCe", NFeNamespaceAttribute(), Versao));
    WriteTpAmb(Gerador, "AP03", tpAmb);
    Gerador.WriteField(TipoCampo::Texto, "AP04", "indOp", 1, 1, 1, pcnConversao::IndOpToStr(indOp),
                       "Tipo de Operação");
    Gerador.WriteField(TipoCampo::Texto, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
    // Only this operation names an existing code, so the others omit the group. An idCsc of 1 is
    // written 000001 to fill the six required places.
    if (indOp == indOp3) {
        Gerador.WriteGroup("dadosCsc");
        Gerador.WriteField(TipoCampo::Texto, "AP07", "idCsc", 6, 6, 1, pcnAuxiliar::PadZeros(idCsc, 6),
                           "Identificador do CSC");
        Gerador.WriteField(TipoCampo::Texto, "AP08", "codigoCsc", 16, 16, 1, codigoCsc, "Código do CSC");
        Gerador.WriteGroup("/dadosCsc");
    }
    Gerador.WriteGroup("/admCscNFCe");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
