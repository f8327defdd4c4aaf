#pragma once
// The root of every electronic fiscal document component (NF-e/NFC-e, MDF-e):
// it owns the configuration tree, the security facade, the services table
// with its endpoint look-up and the list of schema files; it saves XML files,
// mails through a linked mailer and raises the runtime's one exception class,
// offering every error line to a log handler first.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/runtime/Configuracoes.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/QkDFeException.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/QkMail.h"

namespace qk {

class TQkIntegrador;

// Lets the host perform a transmission itself.
using TQkDFeOnTransmit =
    std::function<void(const std::string& Dados, const std::string& URL, const std::string& SoapAction,
                       const std::string& MimeType, std::string& Resposta, std::int32_t& HTTPResultCode,
                       std::int32_t& InternalErrorCode)>;
using TQkDFeOnTransmitError =
    std::function<void(std::int32_t HttpError, std::int32_t InternalError, const std::string& URL,
                       const std::string& DadosEnviados, const std::string& SoapAction, bool& Retentar,
                       bool& Tratado)>;
// Receives every error line before it is raised; Tratado suppresses it.
using TQkGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

class TQkDFe {
public:
    TQkDFe();
    virtual ~TQkDFe();
    TQkDFe(const TQkDFe&) = delete;
    TQkDFe& operator=(const TQkDFe&) = delete;

    // Links the host keeps alive while they are set.
    TQkMail* MAIL = nullptr;
    TQkIntegrador* Integrador = nullptr;

    TQkDFeOnTransmit OnTransmit;
    TQkDFeOnTransmitError OnTransmitError;
    std::function<void()> OnStatusChange;
    TQkGravarLog OnGerarLog;
    // Held by the security facade.
    const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return ssl_->AntesDeAssinar; }
    void setOnAntesDeAssinar(TDFeSSLAntesDeAssinar handler) { ssl_->AntesDeAssinar = std::move(handler); }

    TConfiguracoes& Configuracoes() const { return *configuracoes_; }
    TDFeSSL& SSL() const { return *ssl_; }

    // --- files, mail and errors ------------------------------------------------
    // Writes the text as UTF-8 with its declaration, creating the folder; the
    // folder is the file name's own, else `folder`, else Arquivos.PathSalvar.
    // Failures go to RaiseError("Erro ao salvar.", ...): false when handled.
    bool SaveXmlFile(const std::string& fileName, const std::string& xml, const std::string& folder = {},
                     bool utf8 = true);
    // `attachment`, when given, is attached under `attachmentName`; of the
    // reply-to addresses the mailer takes the first.
    virtual void SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                           const std::vector<std::string>& cc, const std::vector<std::string>& attachmentFiles,
                           const std::string* attachment, const std::string& attachmentName,
                           const std::vector<std::string>& replyTo);
    // Offers "ERRO: " + message to the log handler; raises EQkDFeException
    // unless the handler marked it handled, in which case it returns.
    void RaiseError(const std::string& message);
    void RaiseError(const std::string& message, const std::exception& cause);
    // True when the log handler took the line.
    bool WriteLog(const std::string& line);

    // --- the document family ---------------------------------------------------
    virtual std::string GetModelName() const { return {}; }
    virtual std::string GetNameSpaceURI() const { return {}; }
    // The schema stem of a service name; empty when the family has none.
    virtual std::string GetSchemaNameOfService(const std::string& service) const { return {}; }

    // --- services table ----------------------------------------------------------
    // The table comes from WebServices.Params, else the file Arquivos.IniServicos,
    // else the built-in resource; once loaded it stays until a forced reload.
    virtual void LoadServicesIni(bool onlyIfNotLoaded = true);
    bool IniParamsLoaded() const { return iniParamsLoaded_; }
    const MemIniFile& IniParams() const { return iniParams_; }

    // The URL, WSDL service and SOAP action of a service at the highest
    // version not above `version`, following "Usar" redirections; `version`
    // receives the version found (or of the best installed schema file).
    void LookupServiceParams(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                             const std::string& service, double& version, std::string& url,
                             std::string& wsdlService, std::string& soapAction);
    void LookupServiceParams(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                             const std::string& service, double& version, std::string& url);
    virtual double LookupServiceVersion(const std::string& model, const std::string& uf,
                                        TpcnTipoAmbiente environment, const std::string& service, double version);
    virtual std::string LookupServiceUrl(const std::string& model, const std::string& uf,
                                         TpcnTipoAmbiente environment, const std::string& service, double version);
    // The value of service_<version> in the section, or of the highest lower
    // version, or of the bare service key; `version` becomes the one found (0
    // for the bare key). A missing section leaves both as they are.
    void LookupKeyByVersion(const std::string& section, const std::string& service, std::string& value,
                            double& version);

    // --- schema files --------------------------------------------------------------
    std::vector<std::string> SchemaFiles;  // "*.xsd" names of SchemaFilesFolder, sorted
    std::string SchemaFilesFolder;
    std::string SchemaVersionSeparator = "_v";
    // stem_vX.XX.xsd in Arquivos.PathSchemas, or the highest version of the
    // stem not above `version` (which then becomes that version).
    virtual std::string FindSchemaFile(const std::string& stem, double& version);
    virtual std::string ExtractSchemaVersion(const std::string& fileName) const;
    virtual std::string FormatVersion(double version) const;  // "4.00"; empty for 0
    virtual double ParseVersion(const std::string& text) const;

protected:
    using ConfigFactory = std::unique_ptr<TConfiguracoes> (*)(TQkDFe& owner);
    // A document family gives the factory of its own configuration tree.
    explicit TQkDFe(ConfigFactory createConfiguracoes);

private:
    std::unique_ptr<TDFeSSL> ssl_;
    std::unique_ptr<TConfiguracoes> configuracoes_;
    MemIniFile iniParams_;
    bool iniParamsLoaded_ = false;
};

// The UTF-8 declaration in front of the text, unless its first 50 characters
// declare UTF-8; a declaration of another encoding is replaced, not doubled.
std::string WithUtf8Declaration(const std::string& xml);

}  // namespace qk
