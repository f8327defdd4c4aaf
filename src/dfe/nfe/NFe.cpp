/*
 * Formats the version attribute; an unset version gives versao="2.00".
 */
#include "dfe/nfe/NFe.h"

#include "platform/text/Format.h"

namespace qk {

std::string TInfNFe::VersaoAttribute() const { return "versao=\"" + FormatDecimal(GetVersao(), 2) + "\""; }

}  // namespace qk
