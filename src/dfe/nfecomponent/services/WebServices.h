#pragma once
// The NF-e component's services, one object each for the component's life.

#include <memory>

#include "dfe/nfecomponent/services/AdministrarCSCNFCe.h"
#include "dfe/nfecomponent/services/DistribuicaoDFe.h"
#include "dfe/nfecomponent/services/NFeConsulta.h"
#include "dfe/nfecomponent/services/NFeConsultaCadastro.h"
#include "dfe/nfecomponent/services/NFeEnvEvento.h"
#include "dfe/nfecomponent/services/NFeEnvioWebService.h"
#include "dfe/nfecomponent/services/NFeInutilizacao.h"
#include "dfe/nfecomponent/services/NFeRecepcao.h"
#include "dfe/nfecomponent/services/NFeStatusServico.h"

namespace qk {

class TQkNFe;

class TWebServices {
public:
    explicit TWebServices(TQkNFe& owner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TQkNFe& NFeOwner;
    TNFeStatusServico& StatusService() const { return *statusService_; }
    // The invoice engine sets BatchNumber (and Synchronous for an NFC-e),
    // runs the batch, and for a receipt hands its number to ReceiptPolling.
    TNFeRecepcao& BatchSend() const { return *batchSend_; }
    TNFeRetRecepcao& ReceiptPolling() const { return *receiptPolling_; }
    TNFeRecibo& ReceiptQuery() const { return *receiptQuery_; }
    TNFeConsulta& Consultation() const { return *consultation_; }
    TNFeInutilizacao& Voiding() const { return *voiding_; }
    TNFeConsultaCadastro& RegistryQuery() const { return *registryQuery_; }
    // Sends the component's events list (TQkNFe::SendEvents prepares it).
    TNFeEnvEvento& EventSend() const { return *eventSend_; }
    TAdministrarCSCNFCe& CscAdministration() const { return *cscAdministration_; }
    TDistribuicaoDFe& Distribution() const { return *distribution_; }
    // A message built entirely by the caller, to the URL and action it gives.
    TNFeEnvioWebService& GenericSend() const { return *genericSend_; }

    // Voids the range through Voiding; a refusal raises the authority's words.
    void VoidNumberRange(const std::string& cnpj, const std::string& reason, int year, int model, int series,
                         int first, int last);

private:
    std::unique_ptr<TNFeStatusServico> statusService_;
    std::unique_ptr<TNFeRecepcao> batchSend_;
    std::unique_ptr<TNFeRetRecepcao> receiptPolling_;
    std::unique_ptr<TNFeRecibo> receiptQuery_;
    std::unique_ptr<TNFeConsulta> consultation_;
    std::unique_ptr<TNFeInutilizacao> voiding_;
    std::unique_ptr<TNFeConsultaCadastro> registryQuery_;
    std::unique_ptr<TNFeEnvEvento> eventSend_;
    std::unique_ptr<TAdministrarCSCNFCe> cscAdministration_;
    std::unique_ptr<TDistribuicaoDFe> distribution_;
    std::unique_ptr<TNFeEnvioWebService> genericSend_;
};

}  // namespace qk
