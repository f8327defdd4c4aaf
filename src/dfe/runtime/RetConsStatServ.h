#pragma once
// Reader of the service-status answer (retConsStatServ + suffix).

#include <string>

#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/Leitor.h"
#include "platform/text/DateTime.h"

namespace qk {

class TRetConsStatServ : public TRetAnswer {
public:
    explicit TRetConsStatServ(std::string tagSuffix) : TagSuffix(std::move(tagSuffix)) {}

    TLeitor Leitor;
    DateTime dhRecbto;
    int tMed = 0;
    DateTime dhRetorno;
    std::string xObs;
    std::string TagSuffix;

    // False when the root element is missing or the reading failed.
    bool ReadXml();
};

}  // namespace qk
