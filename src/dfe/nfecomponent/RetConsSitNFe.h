#pragma once
// Reader of the consultation answer (retConsSitNFe): the authorisation
// protocol, an old-style cancellation and the events registered for the note.

#include <memory>
#include <string>

#include "dfe/nfecomponent/RetEventoNFe.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/ProcNFe.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk {

class TRetCancNFe {
public:
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chNFe;
    DateTime dhRecbto;
    std::string nProt;
};

class TRetConsSitNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    DateTime dhRecbto;
    std::string chNFe;
    std::string nRec;
    TProcNFe protNFe;
    std::string XMLprotNFe;  // the whole protNFe element
    TRetCancNFe retCancNFe;
    std::unique_ptr<TRetEventoNFeCollection> procEventoNFe = std::make_unique<TRetEventoNFeCollection>();

    bool ReadXml();
};

}  // namespace qk
