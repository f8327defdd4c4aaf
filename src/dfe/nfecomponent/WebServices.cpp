/*
 * Creates the status, consultation and voiding services for one owner, whose notes must already
 * exist because the consultation takes them.
 */
#include "dfe/nfecomponent/WebServices.h"

#include "dfe/nfecomponent/QkNFe.h"

namespace qk {

TWebServices::TWebServices(TQkNFe& owner)
    : NFeOwner(owner),
      statusService_(std::make_unique<TNFeStatusServico>(owner)),
      consultation_(std::make_unique<TNFeConsulta>(owner, owner.NotasFiscais())),
      voiding_(std::make_unique<TNFeInutilizacao>(owner)) {}

TWebServices::~TWebServices() = default;

}  // namespace qk
