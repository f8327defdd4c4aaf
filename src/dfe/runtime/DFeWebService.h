#pragma once
// The base of every SOAP call to a tax authority. One run of Execute calls
// the steps below in a fixed order: the concrete service defines its URL,
// namespace and action, builds its message and reads the answer; the base
// builds the SOAP 1.2 envelope, checks the certificate, sends through the
// security facade, saves request and answer and turns failures into the
// owner's error.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace qk {

class TConfiguracoes;
class TGeradorOpcoes;
class TQkDFe;

class TDFeWebService {
public:
    explicit TDFeWebService(TQkDFe& owner);
    virtual ~TDFeWebService();
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    std::string SoapPrefix;
    std::string EnvelopeAttributes;
    std::string HeaderElement;  // empty: the envelope has no Header
    std::string BodyElement;
    std::string DadosMsg;
    std::string SoapEnvelope;
    std::string SoapAnswer;
    std::string AnswerBody;
    std::string StatusMessage;
    std::string URL;
    std::string ServiceVersion;  // "4.00"
    TConfiguracoes& Configuracoes;
    TQkDFe& DFeOwner;
    std::string RequestFileSuffix;   // empty: the request is not saved
    std::string ResponseFileSuffix;  // empty: the answer is not saved
    std::string Servico;
    std::string SoapAction;  // "*": sent without a SOAPAction
    std::string MimeType;    // empty: the facade's SOAP 1.2 type
    std::string AuthorizationHeader;

    // The concrete class's own name, as the messages name it.
    virtual std::string ClassName() const { return "TDFeWebService"; }

    virtual void WriteLog(const std::string& line, bool show);
    // Raises unless the owner's log handler takes the line.
    virtual void RaiseError(const std::string& message);
    virtual void RaiseError(const std::string& message, const std::exception& cause);
    virtual void InitializeService();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void BuildSoapEnvelope();
    virtual void SaveRequest();
    // What the request needs before it leaves: the client certificate, valid.
    void CheckCertificate();
    virtual void SendData();
    virtual bool TratarResposta();
    virtual void SaveResponse();
    virtual void FinalizeService();
    // Raises "Erro ao obter resposta do webservice." when no answer body came.
    virtual void CheckResponse();
    virtual std::string GetWsdlNamespace();
    virtual void SignMessage(const std::string& xml, const std::string& docElement, const std::string& infElement,
                             const std::string& errorPrefix, const std::string& signatureNode = {},
                             const std::string& selectionNamespaces = {}, const std::string& idSignature = {});
    virtual std::string BuildLogMessage();
    virtual std::string BuildErrorMessage(const std::exception& cause);
    virtual std::string BuildSoapHeaderContent();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string BuildCUFElement();
    // "yyyymmddhhnnss" of now.
    virtual std::string GetFilePrefix();
    virtual void Clear();
    // True when TratarResposta judged the answer a success, or false when a
    // failure was handled by the owner's log handler; any other failure raises.
    virtual bool Execute();

    // The owner's writer options (alerts, accents, blanks, indentation, line
    // break) into a message writer, and its time-zone setting into the
    // runtime's one.
    void ConfigureWriter(TGeradorOpcoes& options);

protected:
    // Fails with "<step> não implementado para: <class>".
    void RaiseNotImplemented(std::string_view step);
};

}  // namespace qk
