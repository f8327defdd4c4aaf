#pragma once
// The NF-e namespace as the messages write it on their root element.

#include <string>

namespace qk {

// xmlns="<the NF-e namespace of TQkNFe::GetNameSpaceURI>"
std::string NFeNamespaceAttribute();

}  // namespace qk
