#include "dfe/nfecomponent/WebServices.h"

namespace qk {

TWebServices::TWebServices(TQkNFe& owner)
    : NFeOwner(owner), statusService_(std::make_unique<TNFeStatusServico>(owner)) {}

TWebServices::~TWebServices() = default;

}  // namespace qk
