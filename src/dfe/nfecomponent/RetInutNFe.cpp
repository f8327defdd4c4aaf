/*
 * Reads the answer to a number-range voiding, from either a full answer or a bare infInut group.
 * False means neither was found or the reading failed.
 */
#include "dfe/nfecomponent/RetInutNFe.h"

#include <exception>

namespace qk {

bool TRetInutNFe::ReadXml() {
    try {
        // When the text also holds the request, the Id comes from there; otherwise Id keeps its
        // value.
        if (!Leitor.ExtractGroup(1, "inutNFe").empty()) Id = Leitor.ReadAttribute("Id", "infInut");
        std::string root = "retInutNFe";
        if (Leitor.ExtractGroup(1, root).empty()) {
            root = "infInut";
            if (Leitor.ExtractGroup(1, root).empty()) return false;
        }
        ReadAnswerValues(Leitor, root);
        ano = Leitor.ReadField(TipoCampo::Inteiro, "ano").AsInteger();
        // State 51 goes through the reader that takes a CNPJ or a CPF.
        CNPJ = cUF == 51 ? Leitor.ReadCNPJCPF() : Leitor.ReadField(TipoCampo::Texto, "CNPJ").AsString();
        mod = Leitor.ReadField(TipoCampo::Inteiro, "mod").AsInteger();
        serie = Leitor.ReadField(TipoCampo::Inteiro, "serie").AsInteger();
        nNFIni = Leitor.ReadField(TipoCampo::Inteiro, "nNFIni").AsInteger();
        nNFFin = Leitor.ReadField(TipoCampo::Inteiro, "nNFFin").AsInteger();
        dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        nProt = Leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
        // The justification sits in its own group; without it xJust is left unchanged.
        if (!Leitor.ExtractGroup(1, "infInut").empty())
            xJust = Leitor.ReadField(TipoCampo::Texto, "xJust").AsString();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
