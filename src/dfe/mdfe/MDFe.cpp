/*
 * Turns the numeric layout version into the versao attribute, with two decimals.
 */
#include "dfe/mdfe/MDFe.h"

#include "platform/text/Format.h"

namespace qk::mdfe {

std::string TinfMDFe::VersaoAttribute() const {
    return "versao=\"" + (versao > 0 ? FormatDecimal(versao, 2) : std::string("1.00")) + "\"";
}

}  // namespace qk::mdfe
