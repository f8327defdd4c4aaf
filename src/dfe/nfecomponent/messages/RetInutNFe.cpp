/*
 * Reads a voiding from an answer or from a request, whichever the text holds. The Id comes from
 * the request alone and its absence is no failure; the common values come from retInutNFe, or from
 * infInut when there is no answer. ReadVoidingRange works on whichever group was cut last.
 */
#include "dfe/nfecomponent/messages/RetInutNFe.h"

#include <exception>

namespace qk {

void ReadVoidingRange(TLeitor& leitor, int cUF, int& ano, std::string& document, int& model, int& serie,
                      int& first, int& last) {
    ano = leitor.ReadField(TipoCampo::Inteiro, "ano").AsInteger();
    document = cUF == 51 ? leitor.ReadCNPJCPF() : leitor.ReadField(TipoCampo::Texto, "CNPJ").AsString();
    model = leitor.ReadField(TipoCampo::Inteiro, "mod").AsInteger();
    serie = leitor.ReadField(TipoCampo::Inteiro, "serie").AsInteger();
    first = leitor.ReadField(TipoCampo::Inteiro, "nNFIni").AsInteger();
    last = leitor.ReadField(TipoCampo::Inteiro, "nNFFin").AsInteger();
}

bool TRetInutNFe::ReadXml() {
    try {
        if (!Leitor.ExtractGroup(1, "inutNFe").empty()) Id = Leitor.ReadAttribute("Id", "infInut");
        std::string root = "retInutNFe";
        if (Leitor.ExtractGroup(1, root).empty()) {
            root = "infInut";
            if (Leitor.ExtractGroup(1, root).empty()) return false;
        }
        // cUF has to be known before the range is read, since it decides how the document number
        // is looked for.
        ReadAnswerValues(Leitor, root);
        ReadVoidingRange(Leitor, cUF, ano, CNPJ, mod, serie, nNFIni, nNFFin);
        dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        nProt = Leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
        // A separate cut for the justification; without it xJust keeps its value and the read
        // still succeeds.
        if (!Leitor.ExtractGroup(1, "infInut").empty())
            xJust = Leitor.ReadField(TipoCampo::Texto, "xJust").AsString();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
