/*
 * Reads the service-status answer from the root named by the tag suffix, copying its values into
 * the reader's own fields. A missing root or an exception gives false; any status code gives true,
 * so callers check cStat to learn whether the service is running.
 */
#include "dfe/nfecomponent/RetConsStatServ.h"

#include <exception>

#include "dfe/nfecomponent/RetInutNFe.h"

namespace qk {

bool TRetConsStatServ::ReadXml() {
    try {
        // With the suffix "NFe" the root sought is retConsStatServNFe.
        const std::string root = "retConsStatServ" + TagSuffix;
        if (Leitor.ExtractGroup(1, root).empty()) return false;
        versao = Leitor.ReadAttribute("versao", root);
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
        cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
        xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
        cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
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
