#pragma once
// Reader of the authorisation batch answer (retEnviNFe) with its receipt.

#include <string>

#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/Leitor.h"
#include "platform/text/DateTime.h"

namespace qk {

class TInfREC {
public:
    std::string nRec;
    DateTime dhRecbto;
    int tMed = 0;
};

class TretEnvNFe : public TRetAnswer {
public:
    TLeitor Leitor;
    TInfREC infRec;

    bool ReadXml();
};

}  // namespace qk
