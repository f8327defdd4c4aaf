/*
 * Reads a service-status answer by cutting its root group and taking first the shared values and
 * then the service's own from it. An exception on the way becomes false, and fields already
 * assigned keep what was read.
 */
#include "dfe/runtime/RetConsStatServ.h"

#include <exception>

namespace qk {

bool TRetConsStatServ::ReadXml() {
    try {
        const std::string root = "retConsStatServ" + TagSuffix;
        if (Leitor.ExtractGroup(1, root).empty()) return false;
        ReadAnswerValues(Leitor, root);
        dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        tMed = Leitor.ReadField(TipoCampo::Inteiro, "tMed").AsInteger();
        dhRetorno = Leitor.ReadField(TipoCampo::DataHora, "dhRetorno").AsDateTime();
        xObs = Leitor.ReadField(TipoCampo::Texto, "xObs").AsString();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
