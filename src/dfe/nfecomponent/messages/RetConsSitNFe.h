#pragma once
// Reader of the consultation answer (retConsSitNFe): the authorisation
// protocol, an old-style cancellation and the events registered for the note.

#include <memory>
#include <string>

#include "dfe/runtime/RetAnswer.h"
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/ProcNFe.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk {

class TRetCancNFe : public TRetAnswer {
public:
    std::string chNFe;
    DateTime dhRecbto;
    std::string nProt;

    void ReadInfCanc(TLeitor& leitor);
};

class TRetConsSitNFe : public TRetAnswer {
public:
    TLeitor Leitor;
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
