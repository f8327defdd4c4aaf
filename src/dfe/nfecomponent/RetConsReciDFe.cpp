/*
 * Reads the answer to a batch receipt query into the fields of the reader, then adds one ProtDFe
 * item for each protocol found. The tag suffix selects the document family, so the same code
 * serves several root, protocol and key tags. True means that the answer could be read, not that
 * the batch was accepted; callers must judge cStat, both of the batch and of each item.
 */
#include "dfe/nfecomponent/RetConsReciDFe.h"

#include <exception>

#include "dfe/nfecomponent/RetInutNFe.h"

namespace qk {

bool TRetConsReciDFe::ReadXml() {
    try {
        const std::string root = "retConsReci" + TagSuffix;
        if (Leitor.ExtractGroup(1, root).empty()) return false;
        versao = Leitor.ReadAttribute("versao", root);
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
        nRec = Leitor.ReadField(TipoCampo::Texto, "nRec").AsString();
        cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
        xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
        cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
        cMsg = Leitor.ReadField(TipoCampo::Inteiro, "cMsg").AsInteger();
        xMsg = Leitor.ReadField(TipoCampo::Texto, "xMsg").AsString();
        // Only 104, batch processed, brings protocols; with other codes the answer is complete
        // here and no item is added.
        if (cStat != 104) return true;
        const std::string item = "prot" + TagSuffix;
        // Groups are numbered from 1, and the first empty one ends the list.
        for (int i = 1;; ++i) {
            const std::string protocol = Leitor.ExtractGroup(1, item, {}, i);
            if (protocol.empty()) break;
            TProtDFeCollectionItem& prot = ProtDFe.New();
            prot.XMLprotDFe = protocol;
            // The item is already in the list, so a protocol without infProt stays there with its
            // text and default values.
            if (Leitor.ExtractGroup(2, "infProt").empty()) continue;
            prot.Id = Leitor.ReadAttribute("Id", "infProt");
            prot.tpAmb = ReadTpAmb(Leitor, prot.tpAmb);
            prot.verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
            prot.chDFe = Leitor.ReadField(TipoCampo::Texto, "ch" + TagSuffix).AsString();
            prot.dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
            prot.nProt = Leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
            prot.digVal = Leitor.ReadField(TipoCampo::Texto, "digVal").AsString();
            prot.cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
            prot.xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
            prot.cMsg = Leitor.ReadField(TipoCampo::Inteiro, "cMsg").AsInteger();
            prot.xMsg = Leitor.ReadField(TipoCampo::Texto, "xMsg").AsString();
        }
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
