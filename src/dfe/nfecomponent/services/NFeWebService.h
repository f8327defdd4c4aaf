#pragma once
// The web-service template for the NF-e/NFC-e services: endpoint and version
// from the services table, no SOAP Header at layout 4.00, the versaoDados
// element, the component's activity while a call runs, and the shared
// settings restored after every call.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/DFeWebService.h"

namespace qk {

// What each NF-e service shows, calls and saves.
struct NFeServiceInfo {
    std::string_view className;
    TNFeComponentStatus status;
    TpcnServicoNFe layout;
    std::string_view requestSuffix;
    std::string_view responseSuffix;
    std::string_view service;  // after the WSDL namespace, layout 4.00
    std::string_view action;   // after the service namespace, layout 4.00
};

inline constexpr std::array<NFeServiceInfo, 10> kNFeServices{{
    {"TNFeStatusServico", stNFeStatusServico, srvNfeStatusServico, "ped-sta", "sta", "NFeStatusServico4",
     "/nfeStatusServicoNF"},
    {"TNFeRecepcao", stNFeRecepcao, srvNfeAutorizacao, "env-lot", "rec", "NFeAutorizacao4", "/nfeAutorizacaoLote"},
    {"TNFeRetRecepcao", stNFeRetRecepcao, srvNfeRetAutorizacao, "ped-rec", "pro-rec", "NFeRetAutorizacao4",
     "/nfeRetAutorizacaoLote"},
    {"TNFeRecibo", stNFeRecibo, srvNfeRetAutorizacao, "ped-rec", "pro-rec", "NFeRetAutorizacao4",
     "/nfeRetAutorizacaoLote"},
    {"TNFeConsulta", stNFeConsulta, srvNfeConsultaProtocolo, "ped-sit", "sit", "NFeConsultaProtocolo4",
     "/nfeConsultaNF"},
    {"TNFeInutilizacao", stNFeInutilizacao, srvNfeInutilizacao, "ped-inu", "inu", "NFeInutilizacao4",
     "/nfeInutilizacaoNF"},
    {"TNFeConsultaCadastro", stNFeCadastro, srvNfeConsultaCadastro, "ped-cad", "cad", "CadConsultaCadastro4",
     "/consultaCadastro"},
    {"TNFeEnvEvento", stNFeEvento, srvRecepcaoEventoUF, "ped-eve", "eve", "NFeRecepcaoEvento4",
     "/nfeRecepcaoEvento"},
    {"TAdministrarCSCNFCe", stAdmCSCNFCe, srvAdministrarCSCNFCe, "ped-csc", "csc", "CscNFCe", "/admCscNFCe"},
    {"TDistribuicaoDFe", stDistDFeInt, srvNFeDistribuicaoDFe, "con-dist-dfe", "dist-dfe", "NFeDistribuicaoDFe",
     "/nfeDistDFeInteresse"},
}};

// The row of a service class; raises std::out_of_range for a class not listed.
const NFeServiceInfo& NFeServiceInfoOf(std::string_view className);

class TNFeWebService : public TDFeWebService {
public:
    TNFeWebService(TQkNFe& owner, const NFeServiceInfo& info);

    TSSLType SavedSSLType = LT_all;
    std::string SavedHeaderElement;
    TNFeComponentStatus Status = stIdle;
    TpcnServicoNFe Layout = srvNfeStatusServico;
    TConfiguracoesNFe& ConfiguracoesNFe;
    TQkNFe& NFeOwner;

    std::string ClassName() const override { return std::string(info_.className); }

    void Clear() override;
    void InitializeService() override;
    void FinalizeService() override;
    void DefinirURL() override;
    // The table's namespace and action, else the defaults of the service.
    void DefinirServicoEAction() override;
    std::string GerarVersaoDadosSoap() override;

    // The model of the key's positions 21-22, else the configured one.
    TpcnModeloDF ModelFromKey(std::string_view accessKey) const;

protected:
    // AnswerBody := the answer message the first candidate's content carries
    // (AnswerMessage); then CheckResponse.
    void ReadAnswerBody(std::initializer_list<std::string_view> candidates);

    const NFeServiceInfo& info_;
};

}  // namespace qk
