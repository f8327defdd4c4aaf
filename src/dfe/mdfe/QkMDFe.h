#pragma once
// The transport manifest (model 58) component: the manifests in memory, the
// events to send, the link to one DAMDFE printer, the activity status, the QR
// code text and the service, schema and version look-ups of the MDF-e
// services.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/mdfe/ConfiguracoesMDFe.h"
#include "dfe/mdfe/MDFePrinter.h"
#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/runtime/QkDFe.h"

namespace qk::mdfe {

// The MDF-e family's own failures.
class EQkMDFeException : public EQkDFeException {
public:
    using EQkDFeException::EQkDFeException;
};

enum TMDFeStatus : std::uint8_t {
    msIdle,
    msStatusServico,
    msRecepcao,
    msRetRecepcao,
    msConsulta,
    msRecibo,
    msEmail,
    msEvento,
    msDistribuicao,
    msEnvioWebService,
};

class TEventoMDFe;
class TManifestos;
class TWebServices;

class TQkMDFe : public TQkDFe {
public:
    TQkMDFe();
    ~TQkMDFe() override;

    TConfiguracoesMDFe& Configuracoes() const {
        return static_cast<TConfiguracoesMDFe&>(TQkDFe::Configuracoes());
    }

    TManifestos& Manifestos() const { return *manifestos_; }
    TEventoMDFe& EventoMDFe() const { return *eventoMDFe_; }
    TWebServices& WebServices() const { return *webServices_; }

    TQkMDFePrinter* DAMDFE() const { return damdfe_; }
    // Links both ways; the same printer again changes nothing.
    void SetDAMDFE(TQkMDFePrinter* printer);

    // How the receipt polling waits; the window's host sets one that keeps
    // its event loop turning. Unset: the thread sleeps.
    std::function<void(std::uint32_t ms)> OnAguardar;
    void Aguardar(std::uint32_t ms) const;

    TMDFeStatus Status() const { return status_; }
    // Fires OnStatusChange when the status changes.
    void SetStatus(TMDFeStatus status);

    static constexpr std::string_view kModelName = "MDFe";
    std::string GetModelName() const override { return std::string(kModelName); }
    std::string GetNameSpaceURI() const override { return std::string(kNamespaceMDFe); }
    std::string GetSchemaNameOfService(const std::string& service) const override;
    // Status msEmail while it sends, back to msIdle also when the send fails.
    void SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                   const std::vector<std::string>& cc, const std::vector<std::string>& attachmentFiles,
                   const std::string* attachment, const std::string& attachmentName,
                   const std::vector<std::string>& replyTo) override;

    static bool IsConfirmedStatus(int cStat);  // 100, 150
    static bool IsProcessedStatus(int cStat);  // 100, 110, 150, 301, 302
    static bool IsCancelledStatus(int cStat);  // 101, 151, 155

    // The portal's QR text of a manifest; in contingency it carries the key
    // signed with the certificate.
    std::string GetQRCodeURL(int cUF, TpcnTipoAmbiente environment, const std::string& accessKey,
                             TpcnTipoEmissao emission, double layoutVersion);
    std::string GetSchemaFileName(TLayOutMDFe layout, double version);
    // "" for version 0.
    std::string GetEventSchemaFileName(TSchemaMDFe schema, double version) const;
    std::string GetServiceVersionText(TLayOutMDFe layout);
    // The configured state, environment and layout version.
    void LookupServiceOfLayout(TLayOutMDFe layout, double& version, std::string& url);

    // Sends the one loaded event: it takes the environment, sequence 1 when
    // unset, and from its loaded manifest (when manifests are loaded) the
    // issuer, the key and, for a cancellation, the protocol (consulted when
    // the manifest has none). A refusal raises the authority's words.
    bool SendEvents(std::int64_t batchId);

private:
    static std::unique_ptr<TConfiguracoes> CreateConfiguracoes(TQkDFe& owner);

    std::unique_ptr<TManifestos> manifestos_;
    std::unique_ptr<TEventoMDFe> eventoMDFe_;
    std::unique_ptr<TWebServices> webServices_;
    TQkMDFePrinter* damdfe_ = nullptr;
    TMDFeStatus status_ = msIdle;
};

}  // namespace qk::mdfe
