#pragma once
// The NF-e (model 55) and NFC-e (model 65) component: the notes collection,
// the link to one document printer, the activity status, the NFC-e QR code,
// consultation URL and contingency data, and the service, schema and version
// look-ups of the NF-e services.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/nfe/NFe.h"
#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/ConfiguracoesNFe.h"
#include "dfe/nfecomponent/NFePrinter.h"
#include "dfe/runtime/QkDFe.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk {

// The NF-e family's failures.
class EQkNFeException : public EQkDFeException {
public:
    using EQkDFeException::EQkDFeException;
};

// What the component is doing; 5, 10, 12 and 13 are never set.
enum TNFeComponentStatus : std::uint8_t {
    stIdle = 0,
    stNFeStatusServico = 1,
    stNFeRecepcao = 2,
    stNFeRetRecepcao = 3,
    stNFeConsulta = 4,
    stNFeInutilizacao = 6,
    stNFeRecibo = 7,
    stNFeCadastro = 8,
    stNFeEmail = 9,
    stNFeEvento = 11,
    stAdmCSCNFCe = 14,
    stDistDFeInt = 15,
    stEnvioWebService = 16,
};

class TEventoNFe;
class TNotasFiscais;
class TWebServices;
class TinutNFe;

class TQkNFe : public TQkDFe {
public:
    TQkNFe();
    ~TQkNFe() override;

    TConfiguracoesNFe& Configuracoes() const {
        return static_cast<TConfiguracoesNFe&>(TQkDFe::Configuracoes());
    }
    TConfiguracoesNFe& GetConfiguracoes() const { return Configuracoes(); }

    TNotasFiscais& NotasFiscais() const { return *notasFiscais_; }
    // The events the next batch sends (cancellation, correction letter...).
    TEventoNFe& EventoNFe() const { return *eventoNFe_; }
    // The services, one object each (status, ...).
    TWebServices& WebServices() const { return *webServices_; }
    // The number-range voiding document that PrintNumberVoiding prints.
    TinutNFe& InutNFe() const { return *inutNFe_; }

    TQkNFePrinter* DANFE() const { return danfe_; }
    // Links both ways; unchanged links do nothing.
    void SetDANFE(TQkNFePrinter* printer);

    TNFeComponentStatus Status() const { return status_; }
    // Fires OnStatusChange when the status changes.
    void SetStatus(TNFeComponentStatus status);

    std::string GetModelName() const override;  // "NFCe" or "NFe"
    // The namespace of the published NF-e schemas.
    static constexpr std::string_view kNameSpaceURI = "http://www.portalfiscal.inf.br/nfe";
    std::string GetNameSpaceURI() const override;
    std::string GetSchemaNameOfService(const std::string& service) const override;
    // Status 9 while it sends, back to 0 also when the send fails.
    void SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                   const std::vector<std::string>& cc, const std::vector<std::string>& attachmentFiles,
                   const std::string* attachment, const std::string& attachmentName,
                   const std::vector<std::string>& replyTo) override;

    static bool IsConfirmedStatus(int cStat);  // 100, 110, 150, 301, 302, 303
    static bool IsProcessedStatus(int cStat);
    static bool IsCancelledStatus(int cStat);  // 101, 135, 151, 155
    static bool UsesAuthorisationService(double layoutVersion, TpcnModeloDF model, int ufCode);

    std::string GetSchemaFileOfLayout(TpcnServicoNFe layout, double version);
    std::string GetEventSchemaFileName(TSchemaNFe eventSchema, double version);
    // The configured layout's version of the service in the table, "4.00".
    std::string GetServiceVersionText(TpcnServicoNFe layout);
    static TpcnVersaoQrCode EffectiveQRCodeVersion(TpcnVersaoQrCode configured, double layoutVersion);
    // The authority by the emission type (SVC-AN, SVC-RS or the state), at
    // the configured layout version; `version` receives the version found.
    void LookupNFeServiceParams(TpcnServicoNFe layout, double& version, std::string& url, std::string& service,
                                std::string& soapAction);

    // --- NFC-e and contingency --------------------------------------------------
    // The 36-digit data of the printed contingency forms.
    std::string BuildContingencyKey(const TNFe& nfe) const;
    // Modulus 11 over exactly 35 digits (weights 2 to 9 from the right); 0
    // for any other text.
    static int ContingencyKeyCheckDigit(std::string_view digits);
    std::string GetNFCeConsultationURL(int cUF, TpcnTipoAmbiente environment, double layoutVersion);
    // The QR text of an NFC-e; refuses to build it without the CSC, which the
    // authority would reject.
    std::string GetNFCeQRCodeURL(int cUF, TpcnTipoAmbiente environment, const std::string& accessKey,
                                 const std::string& recipientDocument, const DateTime& dhEmi, Money vNF, Money vICMS,
                                 const std::string& digestValue, double layoutVersion);

    // --- events -------------------------------------------------------------------
    // Sends the 1 to 20 loaded events as one batch: each event takes its
    // environment, sequence 1 when unset, and from its loaded note (when notes
    // are loaded) the issuer, the key and, for a cancellation, the protocol.
    // A refusal raises the authority's words.
    bool SendEvents(std::int64_t batchId);
    // Prints InutNFe through the linked printer.
    void PrintNumberVoiding();

    // --- documents addressed to the company -----------------------------------------
    // By last NSU, by one NSU or by access key; a refusal raises the authority's words.
    bool QueryDFeDistribution(int authorUFCode, const std::string& cnpjCpf, const std::string& lastNSU,
                              const std::string& nsu, const std::string& accessKey);

private:
    static std::unique_ptr<TConfiguracoes> CreateConfiguracoes(TQkDFe& owner);

    std::unique_ptr<TNotasFiscais> notasFiscais_;
    std::unique_ptr<TEventoNFe> eventoNFe_;
    std::unique_ptr<TWebServices> webServices_;
    std::unique_ptr<TinutNFe> inutNFe_;
    TQkNFePrinter* danfe_ = nullptr;
    TNFeComponentStatus status_ = stIdle;
};

}  // namespace qk
