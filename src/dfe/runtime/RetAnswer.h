#pragma once
// What the answers of the authorities share: the values they open with and
// the authorisation protocol they may carry.

#include <string>
#include <string_view>

#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk {

// tpAmb as an answer writes it; any other text keeps `current`.
TpcnTipoAmbiente ReadTpAmb(TLeitor& leitor, TpcnTipoAmbiente current);

class TRetAnswer {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;

    // A service's answer before its call: empty, with the configured
    // environment and state.
    void ClearAnswer(TpcnTipoAmbiente environment, int ufCode) {
        versao.clear();
        verAplic.clear();
        cStat = 0;
        xMotivo.clear();
        tpAmb = environment;
        cUF = ufCode;
    }

protected:
    // versao of the group `root` just cut, and the five elements.
    void ReadAnswerValues(TLeitor& leitor, std::string_view root);
};

// The protocol values of an infProt group just cut; the key from `keyElement`.
template <class Protocol>
void ReadProtocolValues(TLeitor& leitor, Protocol& p, std::string& key, std::string_view keyElement) {
    p.verAplic = leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
    key = leitor.ReadField(TipoCampo::Texto, keyElement).AsString();
    p.dhRecbto = leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
    p.nProt = leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
    p.digVal = leitor.ReadField(TipoCampo::Texto, "digVal").AsString();
    p.cStat = leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
    p.xMotivo = leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
    p.cMsg = leitor.ReadField(TipoCampo::Inteiro, "cMsg").AsInteger();
    p.xMsg = leitor.ReadField(TipoCampo::Texto, "xMsg").AsString();
}

}  // namespace qk
