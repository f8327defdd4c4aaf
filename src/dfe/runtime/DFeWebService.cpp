/*
 * Carries one SOAP call from the service's definitions to its judged answer. The steps pass data
 * through the public string members, so each relies on the one before: DadosMsg is wrapped into
 * SoapEnvelope, SendData trades that for SoapAnswer, and the concrete TratarResposta has to fill
 * AnswerBody, which this base only clears. Failures up to the certificate check leave Execute with
 * their own type; later ones go to the owner's log and raise EQkDFeTransitError when it does not
 * take them. The owner's hooks may replace the transport or ask for another try.
 */
#include "dfe/runtime/DFeWebService.h"

#include "dfe/runtime/TransitError.h"

#include "dfe/runtime/Configuracoes.h"
#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/QkDFe.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/ServiceLogDisplay.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/DateTime.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// The soap12 prefix declared here must match the SoapPrefix set in the constructor. A service that
// changes one has to change the other, or its envelope uses an undeclared prefix.
constexpr std::string_view kEnvelopeAttributes =
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";

}  // namespace

TDFeWebService::TDFeWebService(TQkDFe& owner)
    : SoapPrefix("soap12"),
      EnvelopeAttributes(kEnvelopeAttributes),
      HeaderElement("nfeCabecMsg"),
      BodyElement("nfeDadosMsg"),
      Configuracoes(owner.Configuracoes()),
      DFeOwner(owner) {
    // Virtual dispatch stops at this class during construction, so an override of Clear would not
    // run here; the qualified name shows it.
    TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

void TDFeWebService::WriteLog(const std::string& line, bool show) {
    if (line.empty()) return;
    // A line the owner's handler takes is not displayed as well. Display also needs both the
    // caller's show and the Visualizar setting.
    const bool handled = DFeOwner.WriteLog(line);
    if (!handled && show && Configuracoes.WebServices().Visualizar) ServiceLogPort->ShowLogLine(line);
}

void TDFeWebService::RaiseError(const std::string& message) { DFeOwner.RaiseError(message); }

void TDFeWebService::RaiseError(const std::string& message, const std::exception& cause) {
    DFeOwner.RaiseError(message, cause);
}

// RaiseError returns when the owner's handler takes the message, which is why callers with a
// result still return a value after this call.
void TDFeWebService::RaiseNotImplemented(std::string_view step) {
    RaiseError(std::string(step) + " não implementado para: " + ClassName());
}

void TDFeWebService::InitializeService() {
    // Clear resets message, answer and status, but not URL, Servico or SoapAction: those keep the
    // values of a former run until the steps below set them.
    Clear();
    DefinirURL();
    if (URL.empty()) RaiseError("URL não definida para: " + ClassName());
    DefinirServicoEAction();
    if (Servico.empty()) RaiseError("Servico não definido para: " + ClassName());
    if (SoapAction.empty()) RaiseError("SoapAction não definido para: " + ClassName());
    // An empty SoapAction counts as forgotten above, so a service that wants none sets "*", which
    // passes that check and is emptied here.
    if (SoapAction == "*") SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
    Servico.clear();
    SoapAction.clear();
    RaiseNotImplemented("DefinirServicoEAction");
}

void TDFeWebService::DefinirURL() { RaiseNotImplemented("DefinirURL"); }

void TDFeWebService::DefinirDadosMsg() {
    DadosMsg.clear();
    RaiseNotImplemented("DefinirDadosMsg");
}

void TDFeWebService::BuildSoapEnvelope() {
    const std::string& p = SoapPrefix;
    // Built in a local and moved at the end, so a raise while the header content is made leaves
    // the former SoapEnvelope as it was.
    std::string envelope(xml::kUtf8Declaration);
    envelope += "<" + p + ":Envelope " + EnvelopeAttributes + ">";
    // BuildSoapHeaderContent is called just for envelopes with a header, so a service that empties
    // HeaderElement need not override GerarVersaoDadosSoap.
    if (!HeaderElement.empty()) {
        envelope += "<" + p + ":Header><" + HeaderElement + " xmlns=\"" + Servico + "\">" + BuildSoapHeaderContent() +
                    "</" + HeaderElement + "></" + p + ":Header>";
    }
    // DadosMsg goes in as it stands, without escaping: it must be well-formed XML and carry no
    // declaration of its own, which is not allowed inside an element.
    envelope += "<" + p + ":Body><" + BodyElement + " xmlns=\"" + Servico + "\">" + DadosMsg + "</" + BodyElement +
                "></" + p + ":Body>";
    envelope += "</" + p + ":Envelope>";
    SoapEnvelope = std::move(envelope);
}

void TDFeWebService::SaveRequest() {
    if (RequestFileSuffix.empty()) return;
    // Taken once, so the message file and the envelope file share a prefix even if the clock moves
    // on between the two saves.
    const std::string prefix = GetFilePrefix();
    if (Configuracoes.Geral().Salvar)
        DFeOwner.SaveXmlFile(prefix + "-" + RequestFileSuffix + ".xml", DadosMsg, {}, QkDFeUtil::IsXmlSigned(DadosMsg));
    if (Configuracoes.WebServices().Salvar)
        DFeOwner.SaveXmlFile(prefix + "-" + RequestFileSuffix + "-soap.xml", SoapEnvelope, {},
                             QkDFeUtil::IsXmlSigned(SoapEnvelope));
}

void TDFeWebService::SaveResponse() {
    if (ResponseFileSuffix.empty()) return;
    const std::string prefix = GetFilePrefix();
    // No answer, no answer file: a file of a bare declaration would pass for one.
    if (Configuracoes.Geral().Salvar && !AnswerBody.empty())
        DFeOwner.SaveXmlFile(prefix + "-" + ResponseFileSuffix + ".xml", AnswerBody);
    if (Configuracoes.WebServices().Salvar && !SoapAnswer.empty())
        DFeOwner.SaveXmlFile(prefix + "-" + ResponseFileSuffix + "-soap.xml", SoapAnswer);
}

void TDFeWebService::CheckCertificate() {
    // the client certificate is read before anything leaves: a file or setting
    // missing is told as itself, not as a failed exchange
    if (!DFeOwner.OnTransmit && DFeOwner.SSL().UseCertificateHTTP) DFeOwner.SSL().LoadCertificateIfNeeded();
    const TCertificadosConf& certificates = Configuracoes.Certificados();
    const bool configured =
        !certificates.NumeroSerie().empty() || !certificates.DadosPFX().empty() || !certificates.ArquivoPFX().empty();
    if (configured && certificates.VerificarValidade) {
        const DateTime expiry = DFeOwner.SSL().GetCertificateExpiry();
        // The comparison is with the present moment, not the day: a certificate that expires later
        // today still passes.
        if (expiry < DateTime::Now())
            throw EQkDFeException("Data de Validade do Certificado já expirou: " + FormatDateTime("dd/mm/yyyy", expiry));
    }
}

void TDFeWebService::SendData() {
    AnswerBody.clear();
    SoapAnswer.clear();

    // A signed envelope is left byte for byte as it is. An empty MimeType counts as XML here
    // because the facade then falls back to its SOAP type.
    if ((MimeType.empty() || LowerCase(MimeType).find("xml") != std::string::npos) &&
        !QkDFeUtil::IsXmlSigned(SoapEnvelope))
        SoapEnvelope = WithUtf8Declaration(SoapEnvelope);

    TDFeSSL& ssl = DFeOwner.SSL();
    bool retry = false;
    do {
        // Both flags start false on each turn, so OnTransmitError must ask anew every time; how
        // many tries there are is up to that hook.
        retry = false;
        bool handled = false;
        AnswerBody.clear();
        SoapAnswer.clear();
        std::int32_t httpCode = 0;
        std::int32_t internalCode = 0;
        try {
            // OnTransmit takes the place of the facade: it fills the answer and both codes itself.
            // A non-zero internal code becomes an exception, so it follows the same error path as
            // a failed ssl.Send.
            if (DFeOwner.OnTransmit) {
                DFeOwner.OnTransmit(SoapEnvelope, URL, SoapAction, MimeType, SoapAnswer, httpCode, internalCode);
                if (internalCode != 0) throw EQkDFeException("Erro ao Transmitir");
            } else {
                try {
                    SoapAnswer = ssl.Send(SoapEnvelope, URL, SoapAction, MimeType, AuthorizationHeader);
                } catch (...) {
                    // Copied before the exception goes on, because OnTransmitError is given these
                    // codes.
                    httpCode = ssl.HTTPResultCode();
                    internalCode = ssl.InternalErrorCode();
                    throw;
                }
                httpCode = ssl.HTTPResultCode();
                internalCode = ssl.InternalErrorCode();
            }
        } catch (const std::exception&) {
            if (!DFeOwner.OnTransmitError) throw;
            DFeOwner.OnTransmitError(httpCode, internalCode, URL, SoapEnvelope, SoapAction, retry, handled);
            // With neither flag set the failure goes on to the caller. With retry the loop sends
            // again, whatever handled says. With handled alone the loop ends and the run continues
            // with an empty SoapAnswer.
            if (!retry && !handled) throw;
            if (!retry) SoapAnswer.clear();
        }
    } while (retry);

    // Some authorities still answer in Latin-1; inside the program every text is UTF-8.
    if (!IsValidUtf8(SoapAnswer)) SoapAnswer = Cp1252ToUtf8(SoapAnswer);
}

bool TDFeWebService::TratarResposta() {
    RaiseNotImplemented("TratarResposta");
    return false;
}

void TDFeWebService::FinalizeService() {}

void TDFeWebService::CheckResponse() {
    // Text of blanks alone counts as no answer. Execute does not make this check itself; a
    // concrete TratarResposta that needs a body has to call it.
    if (!TrimView(AnswerBody).empty()) return;
    std::string message = "Erro ao obter resposta do webservice.";
    if (!SoapAnswer.empty()) message += "\r\n" + SoapAnswer;
    throw EQkDFeException(message);
}

std::string TDFeWebService::GetWsdlNamespace() { return DFeOwner.GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::SignMessage(const std::string& xml, const std::string& docElement,
                                 const std::string& infElement, const std::string& errorPrefix,
                                 const std::string& signatureNode, const std::string& selectionNamespaces,
                                 const std::string& idSignature) {
    std::string failure;
    try {
        // DadosMsg is assigned once signing has succeeded, so after a failure it keeps its former
        // text.
        DadosMsg = DFeOwner.SSL().Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces,
                                          idSignature, {});
        return;
    } catch (const std::exception& e) {
        failure = errorPrefix.empty() ? std::string(e.what()) : errorPrefix + "\r\n" + e.what();
    }
    RaiseError(failure);
}

std::string TDFeWebService::BuildLogMessage() { return {}; }

std::string TDFeWebService::BuildErrorMessage(const std::exception&) { return {}; }

std::string TDFeWebService::BuildSoapHeaderContent() { return BuildCUFElement() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarVersaoDadosSoap() {
    RaiseNotImplemented("GerarVersaoDadosSoap");
    return {};
}

std::string TDFeWebService::BuildCUFElement() {
    return "<cUF>" + IntToStr(Configuracoes.WebServices().UFCodigo()) + "</cUF>";
}

// Asked anew for each save: a request saved at 10:15:07 and its answer at 10:15:09 get different
// prefixes unless a service overrides this.
std::string TDFeWebService::GetFilePrefix() { return FormatDateTime("yyyymmddhhnnss", DateTime::Now()); }

void TDFeWebService::Clear() {
    DadosMsg.clear();
    SoapAnswer.clear();
    AnswerBody.clear();
    StatusMessage.clear();
}

bool TDFeWebService::Execute() {
    WriteLog("Inicio " + ClassName(), false);
    InitializeService();
    bool result = false;
    // The outer try is there for FinalizeService, which runs on success and on failure alike once
    // InitializeService has returned. When InitializeService itself raises, it does not run.
    try {
        DefinirDadosMsg();
        BuildSoapEnvelope();
        SaveRequest();
        CheckCertificate();
        try {
            SendData();
            // A failure to read the answer is held back until the log line and the answer files
            // are written, so the answer that caused it can still be looked up. It is then raised
            // again and reported like a failed send.
            std::exception_ptr answerFailure;
            try {
                result = TratarResposta();
            } catch (...) {
                answerFailure = std::current_exception();
            }
            WriteLog(BuildLogMessage(), true);
            SaveResponse();
            if (answerFailure) std::rethrow_exception(answerFailure);
        } catch (const std::exception& e) {
            result = false;
            // A service without its own first line reports the failure alone.
            const std::string line = BuildErrorMessage(e);
            const std::string message = line.empty() ? std::string(e.what()) : line + "\r\n" + e.what();
            // When the handler takes the line, Execute returns false instead of raising.
            if (!DFeOwner.WriteLog("ERRO: " + message)) throw EQkDFeTransitError(message);
        }
    } catch (...) {
        FinalizeService();
        throw;
    }
    FinalizeService();
    return result;
}

void TDFeWebService::ConfigureWriter(TGeradorOpcoes& options) {
    options.FormatoAlerta = Configuracoes.Geral().FormatoAlerta();
    options.RetirarAcentos = Configuracoes.Geral().RetirarAcentos;
    options.RetirarEspacos = Configuracoes.Geral().RetirarEspacos;
    options.IdentarXML = Configuracoes.Geral().IdentarXML;
    options.QuebraLinha = Configuracoes.WebServices().QuebradeLinha;
    // This goes to a setting outside `options`, so it also reaches writers other than the one
    // being configured.
    pcnAuxiliar::GetTimeZoneConf().Assign(Configuracoes.WebServices().TimeZoneConf);
}

}  // namespace qk
