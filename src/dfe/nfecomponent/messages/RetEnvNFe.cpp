/*
 * Reads a batch answer and its receipt from the single group retEnviNFe; a missing group or a
 * std::exception gives false, and values set before the exception stay in the object.
 */
#include "dfe/nfecomponent/messages/RetEnvNFe.h"

#include <exception>

namespace qk {

bool TretEnvNFe::ReadXml() {
    try {
        if (Leitor.ExtractGroup(1, "retEnviNFe").empty()) return false;
        ReadAnswerValues(Leitor, "retEnviNFe");
        infRec.nRec = Leitor.ReadField(TipoCampo::Texto, "nRec").AsString();
        infRec.dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        infRec.tMed = Leitor.ReadField(TipoCampo::Inteiro, "tMed").AsInteger();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
