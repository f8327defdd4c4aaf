/*
 * Creates the component's service objects once, hands out references to them, and frees them with
 * itself. VoidNumberRange shows the usual path: it checks the input, fills the shared voiding
 * service, runs it and turns a failure into an exception.
 */
#include "dfe/nfecomponent/services/WebServices.h"

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk {

TWebServices::TWebServices(TQkNFe& owner)
    : NFeOwner(owner),
      statusService_(std::make_unique<TNFeStatusServico>(owner)),
      batchSend_(std::make_unique<TNFeRecepcao>(owner, owner.NotasFiscais())),
      receiptPolling_(std::make_unique<TNFeRetRecepcao>(owner, owner.NotasFiscais())),
      receiptQuery_(std::make_unique<TNFeRecibo>(owner, owner.NotasFiscais())),
      consultation_(std::make_unique<TNFeConsulta>(owner, owner.NotasFiscais())),
      voiding_(std::make_unique<TNFeInutilizacao>(owner)),
      registryQuery_(std::make_unique<TNFeConsultaCadastro>(owner)),
      eventSend_(std::make_unique<TNFeEnvEvento>(owner, owner.EventoNFe())),
      cscAdministration_(std::make_unique<TAdministrarCSCNFCe>(owner)),
      distribution_(std::make_unique<TDistribuicaoDFe>(owner)),
      genericSend_(std::make_unique<TNFeEnvioWebService>(owner)) {}

// Freed in the order they were made.
TWebServices::~TWebServices() {
    // Without these explicit resets the members would be destroyed in reverse order of
    // declaration, genericSend_ first.
    statusService_.reset();
    batchSend_.reset();
    receiptPolling_.reset();
    receiptQuery_.reset();
    consultation_.reset();
    voiding_.reset();
    registryQuery_.reset();
    eventSend_.reset();
    cscAdministration_.reset();
    distribution_.reset();
    genericSend_.reset();
}

void TWebServices::VoidNumberRange(const std::string& cnpj, const std::string& reason, int year, int model,
                                   int series, int first, int last) {
    const std::string digits = OnlyDigits(cnpj);
    // The check comes before Voiding() is touched, so a rejected number leaves the service's
    // earlier values as they were.
    if (!pcnAuxiliar::IsValidCnpjOrCpf(digits)) throw EQkNFeException("CNPJ: " + digits + ", inválido.");
    // This is the same object that callers reach through Voiding(), so the values set here stay in
    // it after the call.
    TNFeInutilizacao& voiding = Voiding();
    voiding.CNPJ = digits;
    voiding.Modelo = model;
    voiding.Serie = series;
    voiding.Ano = year;
    voiding.NumeroInicial = first;
    voiding.NumeroFinal = last;
    voiding.SetJustificativa(reason);
    // StatusMessage is read after Execute has returned false, so it carries the outcome of this
    // run.
    if (!voiding.Execute()) voiding.RaiseError(voiding.StatusMessage);
}

}  // namespace qk
