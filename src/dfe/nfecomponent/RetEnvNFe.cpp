/*
 * Reads the answer to a sent batch: general values first, then the receipt number, time and
 * average wait into infRec. True means readable, not accepted, so cStat must still be checked.
 */
#include "dfe/nfecomponent/RetEnvNFe.h"

#include <exception>

#include "dfe/nfecomponent/RetInutNFe.h"

namespace qk {

bool TretEnvNFe::ReadXml() {
    try {
        if (Leitor.ExtractGroup(1, "retEnviNFe").empty()) return false;
        versao = Leitor.ReadAttribute("versao", "retEnviNFe");
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
        cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
        xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
        cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
        // The receipt values are read straight from the root group, without extracting a group of
        // their own.
        infRec.nRec = Leitor.ReadField(TipoCampo::Texto, "nRec").AsString();
        infRec.dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        infRec.tMed = Leitor.ReadField(TipoCampo::Inteiro, "tMed").AsInteger();
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
