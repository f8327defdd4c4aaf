/*
 * Ties the message roots to the one namespace constant held by TQkNFe.
 */
#include "dfe/nfecomponent/messages/NFeNamespace.h"

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk {

std::string NFeNamespaceAttribute() { return NamespaceAttribute(std::string(TQkNFe::kNameSpaceURI)); }

}  // namespace qk
