#pragma once
// The web-service template of the MDF-e services: endpoint and version from
// the services table, the mdfeCabecMsg header with versaoDados, the
// component's activity while a call runs, and the step that stores an
// authorisation in a manifest.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/mdfe/QkMDFe.h"
#include "dfe/runtime/DFeWebService.h"

namespace qk::mdfe {

class Manifesto;
class TProcMDFeValues;

// What each MDF-e service shows, calls and saves.
struct MDFeServiceInfo {
    std::string_view className;
    TMDFeStatus status;
    TLayOutMDFe layout;
    std::string_view requestSuffix;
    std::string_view responseSuffix;
    std::string_view service;  // after the WSDL namespace
    std::string_view action;   // after the service namespace
};

inline constexpr std::array<MDFeServiceInfo, 9> kMDFeServices{{
    {"TMDFeStatusServico", msStatusServico, lmStatusServico, "ped-sta", "sta", "MDFeStatusServico",
     "/mdfeStatusServicoMDF"},
    {"TMDFeRecepcao", msRecepcao, lmRecepcao, "env-lot", "rec", "MDFeRecepcao", "/mdfeRecepcaoLote"},
    {"TMDFeRetRecepcao", msRetRecepcao, lmRetRecepcao, "ped-rec", "pro-rec", "MDFeRetRecepcao", "/mdfeRetRecepcao"},
    {"TMDFeRecibo", msRecibo, lmRetRecepcao, "ped-rec", "pro-rec", "MDFeRetRecepcao", "/mdfeRetRecepcao"},
    {"TMDFeConsulta", msConsulta, lmConsulta, "ped-sit", "sit", "MDFeConsulta", "/mdfeConsultaMDF"},
    {"TMDFeConsultaMDFeNaoEnc", msConsulta, lmConsNaoEnc, "ped-cons", "cons", "MDFeConsNaoEnc", "/mdfeConsNaoEnc"},
    {"TMDFeEnvEvento", msEvento, lmEvento, "ped-eve", "eve", "MDFeRecepcaoEvento", "/mdfeRecepcaoEvento"},
    {"TMDFeEnvioWebService", msEnvioWebService, lmStatusServico, "", "", "", ""},
    {"TDistribuicaoDFe", msDistribuicao, lmDistDFeInt, "con-dist-dfe", "dist-dfe", "MDFeDistribuicaoDFe",
     "/mdfeDistDFeInteresse"},
}};

// The row of a service class; raises std::out_of_range for a class not listed.
const MDFeServiceInfo& MDFeServiceInfoOf(std::string_view className);

class TMDFeWebService : public TDFeWebService {
public:
    TMDFeWebService(TQkMDFe& owner, const MDFeServiceInfo& info);

    TLayOutMDFe Layout = lmStatusServico;
    TMDFeStatus Status = msIdle;
    TConfiguracoesMDFe& ConfiguracoesMDFe;
    TQkMDFe& MDFeOwner;

    std::string ClassName() const override { return std::string(info_.className); }

    void Clear() override;
    void InitializeService() override;
    void FinalizeService() override;
    // The configured state at the configured layout version.
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    std::string GerarVersaoDadosSoap() override;

protected:
    // AnswerBody := the answer message the first candidate's content carries
    // (AnswerMessage); then CheckResponse.
    void ReadAnswerBody(std::initializer_list<std::string_view> candidates);
    // The shared look-up for that state and environment: URL and version text.
    void LookUp(const std::string& uf, TpcnTipoAmbiente environment, double version);
    // The first manifest's state, with its environment checked against the
    // configured one (the reception and the receipt queries).
    std::string FirstManifestState();
    // Stores the authority's protocol in the manifest: digest check, the
    // protocol values, the processed document and, when configured, its file.
    void StoreProtocol(Manifesto& manifest, const TProcMDFeValues& protocol, const std::string& protocolXml,
                       bool buildProcessed, bool configureWriter);

    const MDFeServiceInfo& info_;
};

}  // namespace qk::mdfe
