/*
 * Reads a batch answer in two stages: the root group's own values first, then, for a processed
 * batch, its protocols one by one into ProtDFe.
 */
#include "dfe/runtime/RetConsReciDFe.h"

#include <exception>

namespace qk {

bool TRetConsReciDFe::ReadXml() {
    try {
        const std::string root = "retConsReci" + TagSuffix;
        if (Leitor.ExtractGroup(1, root).empty()) return false;
        ReadAnswerValues(Leitor, root);
        nRec = Leitor.ReadField(TipoCampo::Texto, "nRec").AsString();
        cMsg = Leitor.ReadField(TipoCampo::Inteiro, "cMsg").AsInteger();
        xMsg = Leitor.ReadField(TipoCampo::Texto, "xMsg").AsString();
        if (cStat != 104) return true;
        const std::string item = "prot" + TagSuffix;
        // Occurrences count from 1 and the first empty cut ends the list, so two protocols take
        // three passes.
        for (int i = 1;; ++i) {
            const std::string protocol = Leitor.ExtractGroup(1, item, {}, i);
            if (protocol.empty()) break;
            TProtDFeCollectionItem& prot = ProtDFe.New();
            prot.XMLprotDFe = protocol;
            // Without infProt the item stays in the list with its XML and default values.
            if (Leitor.ExtractGroup(2, "infProt").empty()) continue;
            prot.Id = Leitor.ReadAttribute("Id", "infProt");
            prot.tpAmb = ReadTpAmb(Leitor, prot.tpAmb);
            ReadProtocolValues(Leitor, prot, prot.chDFe, "ch" + TagSuffix);
        }
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
