/*
 * Formats the component's NF-e namespace URI as an xmlns attribute for message roots.
 */
#include "dfe/nfecomponent/NFeNamespace.h"

#include "dfe/nfecomponent/ConsStatServ.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk {

std::string NFeNamespaceAttribute() { return NamespaceAttribute(std::string(TQkNFe::kNameSpaceURI)); }

}  // namespace qk
