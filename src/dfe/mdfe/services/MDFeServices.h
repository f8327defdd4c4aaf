#pragma once
// The MDF-e web services, one object each, held by TWebServices: status,
// reception (synchronous or batch), receipt result with polling, single
// receipt query, consult by key, the not-closed query and the event send.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/ProcMDFe.h"
#include "dfe/mdfe/RetMDFe.h"
#include "dfe/mdfe/services/MDFeWebService.h"
#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/RetConsReciDFe.h"
#include "dfe/runtime/RetDistDFeInt.h"
#include "platform/text/DateTime.h"

namespace qk::mdfe {

class TMDFeStatusServico : public TMDFeWebService, public TRetAnswer {
public:
    explicit TMDFeStatusServico(TQkMDFe& owner);

    DateTime dhRecbto;
    int tMed = 0;
    DateTime dhRetorno;
    std::string xObs;

    void Clear() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;  // cStat 107
    std::string BuildLogMessage() override;
    std::string BuildErrorMessage(const std::exception& cause) override;
};

class TMDFeRecepcao : public TMDFeWebService, public TRetAnswer {
public:
    explicit TMDFeRecepcao(TQkMDFe& owner);

    std::string BatchId;
    bool Synchronous = false;
    DateTime dhRecbto;
    int tMed = 0;
    std::string ReceiptNumber;
    std::string Protocol;
    std::string AccessKey;
    TVersaoMDFe VersaoDF = ve300;
    std::string UncompressedData;  // the synchronous message before packing

    std::string GetBatchId() const;
    void Clear() override;
    void InitializeService() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override;

private:
    std::unique_ptr<TRetConsSitMDFe> syncAnswer_;
    std::unique_ptr<TretEnvMDFe> batchAnswer_;
};

// What the receipt-result query and the single receipt query share: the
// request by receipt number and its answer.
class TMDFeReceiptQuery : public TMDFeWebService, public TRetAnswer {
public:
    std::string ReceiptNumber;
    int cMsg = 0;
    std::string xMsg;
    TRetConsReciDFe& MDFeRetorno() const { return *answer_; }

    void DefinirDadosMsg() override;
    std::string BuildLogMessage() override;

protected:
    TMDFeReceiptQuery(TQkMDFe& owner, const MDFeServiceInfo& info) : TMDFeWebService(owner, info) {}
    void ClearReceipt();
    // The answer read into the fields; its cStat.
    int ReadReceipt();

    std::unique_ptr<TRetConsReciDFe> answer_;
};

class TMDFeRetRecepcao : public TMDFeReceiptQuery {
public:
    explicit TMDFeRetRecepcao(TQkMDFe& owner);

    std::string Protocol;
    std::string AccessKey;
    TVersaoMDFe VersaoDF = ve300;

    // Waits, then polls while the batch is in processing (cStat 105), at most
    // 1 + Tentativas times; true when a manifest ended confirmed.
    bool Execute() override;
    void Clear() override;
    void InitializeService() override;
    void DefinirURL() override;
    bool TratarResposta() override;  // true while in processing
    void FinalizeService() override {}
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override;

private:
    bool ProcessProtocols();
};

class TMDFeRecibo : public TMDFeReceiptQuery {
public:
    explicit TMDFeRecibo(TQkMDFe& owner);

    void Clear() override;
    bool TratarResposta() override;  // cStat 104
};

class TMDFeConsulta : public TMDFeWebService, public TRetAnswer {
public:
    explicit TMDFeConsulta(TQkMDFe& owner);

    bool ExtractEvents = false;
    std::string Protocol;
    DateTime dhRecbto;
    TProcMDFe ProtMDFe;
    std::unique_ptr<TRetEventoMDFeCollection> ProcEventoMDFe;
    std::string MDFeDFeXml;

    const std::string& AccessKey() const { return key_; }
    // Keeps the digits; raises "Chave \"<value>\" inválida." for a key that is no access key.
    void SetAccessKey(const std::string& value);

    void Clear() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string BuildCUFElement() override;
    std::string GetFilePrefix() override { return key_; }

private:
    void SaveEvents(const std::string& text);
    std::string key_;
};

class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService, public TRetAnswer {
public:
    explicit TMDFeConsultaMDFeNaoEnc(TQkMDFe& owner);

    std::string CNPJCPF;
    std::string StatusText;
    TRetInfMDFeCollection& InfMDFe() const { return *open_; }

    void Clear() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;  // cStat 111 or 112
    std::string BuildLogMessage() override;
    std::string BuildErrorMessage(const std::exception& cause) override;

private:
    std::unique_ptr<TRetInfMDFeCollection> open_;
};

class TMDFeEnvEvento : public TMDFeWebService {
public:
    explicit TMDFeEnvEvento(TQkMDFe& owner);

    std::int64_t BatchId = 0;
    int cStat = 0;
    std::string xMotivo;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TRetEventoMDFe& EventoRetorno() const { return *answer_; }

    void Clear() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;  // cStat 135 or 136
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override { return std::to_string(BatchId); }

private:
    std::unique_ptr<TRetEventoMDFe> answer_;
};

// The manifests and their events addressed to a CNPJ/CPF, from the national
// distribution: after the last NSU, one NSU, or one key.
class TDistribuicaoDFe : public TMDFeWebService {
public:
    explicit TDistribuicaoDFe(TQkMDFe& owner);

    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string chMDFe;
    std::string DocFileName;  // the last document's name
    TRetDistDFeInt& RetDistDFeInt() const { return *answer_; }
    const std::vector<std::string>& FileNames() const { return *fileNames_; }

    // A processed manifest is its key + "-mdfe.xml", a processed event the
    // digits of its Id + "-procEventoMDFe.xml"; empty for any other document,
    // and for a key or an Id that is not all digits of its length, so that
    // nothing the answer says can lead a file out of its folder.
    static std::string DocumentFileName(const TdocZipCollectionItem& item);
    std::string GetDocumentFolder(const TdocZipCollectionItem& item);

    void Clear() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;  // cStat 137 or 138
    std::string BuildLogMessage() override;
    std::string BuildErrorMessage(const std::exception& cause) override;

private:
    std::unique_ptr<TRetDistDFeInt> answer_;
    std::unique_ptr<std::vector<std::string>> fileNames_;
};

// Posts a ready message to a given URL under a given SOAP action (the
// action is also the namespace of the header and body elements).
class TMDFeEnvioWebService : public TMDFeWebService {
public:
    explicit TMDFeEnvioWebService(TQkMDFe& owner);

    std::string XmlToSend;
    std::string UrlToSend;
    std::string ResponseData;  // the SOAP body of the answer

    void Clear() override;
    void DefinirURL() override { URL = UrlToSend; }
    void DefinirServicoEAction() override { Servico = SoapAction; }
    void DefinirDadosMsg() override;
    bool TratarResposta() override;  // whenever an answer arrives
    std::string BuildErrorMessage(const std::exception& cause) override;
};

class TWebServices {
public:
    explicit TWebServices(TQkMDFe& owner)
        : StatusServico(owner),
          Recepcao(owner),
          RetRecepcao(owner),
          Recibo(owner),
          Consulta(owner),
          EnvEvento(owner),
          ConsultaMDFeNaoEnc(owner),
          EnvioWebService(owner),
          DistribuicaoDFe(owner) {}

    TMDFeStatusServico StatusServico;
    TMDFeRecepcao Recepcao;
    TMDFeRetRecepcao RetRecepcao;
    TMDFeRecibo Recibo;
    TMDFeConsulta Consulta;
    TMDFeEnvEvento EnvEvento;
    TMDFeConsultaMDFeNaoEnc ConsultaMDFeNaoEnc;
    TMDFeEnvioWebService EnvioWebService;
    TDistribuicaoDFe DistribuicaoDFe;
};

}  // namespace qk::mdfe
