#pragma once
// A failure after the request left for the authority (the exchange or its
// answer): the authority may hold the document, so sending again is a question
// for the user. Anything raised before is told as itself.

#include "dfe/runtime/QkDFeException.h"

namespace qk {

class EQkDFeTransitError : public EQkDFeException {
public:
    using EQkDFeException::EQkDFeException;
};

}  // namespace qk
