#pragma once
// The authorisation of the loaded notes: the batch (enviNFe), answered at
// once with each note's protocol or with a receipt; the polling of a receipt
// until the batch is processed, which writes each protocol into its note and
// makes the note a processed NF-e; and a single receipt query.

#include <memory>
#include <string>

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/RetConsReciDFe.h"
#include "dfe/nfecomponent/messages/RetConsSitNFe.h"
#include "dfe/nfecomponent/messages/RetEnvNFe.h"
#include "dfe/runtime/ProcNFe.h"
#include "platform/text/DateTime.h"

namespace qk {

class NotaFiscal;
class TNotasFiscais;

// What the three services share: the first loaded note decides the layout
// version, the model, the state and the SOAP header; the configuration only
// when no note is loaded.
class TNFeAuthorisationService : public TNFeWebService {
public:
    TNFeAuthorisationService(TQkNFe& owner, TNotasFiscais& notes, const NFeServiceInfo& info);

    TNotasFiscais& NotasFiscais;
    TpcnVersaoDF DocumentVersion = ve400;

    void InitializeService() override;
    // Refuses a first note of another environment than the configured one.
    void DefinirURL() override;

protected:
    // The first note's protocol members, and for a processed one its XML as a
    // processed NF-e, saved where the file settings ask.
    void WriteProtocol(NotaFiscal& note, const TProcNFeValues& protocol, bool polling);
    // The digits of a batch or receipt number, else the timestamp.
    std::string FilePrefixOf(const std::string& number);
    // The first loaded note of that key (digits only), or null.
    NotaFiscal* NoteOfKey(const std::string& key) const;

private:
    bool batch_;
};

// The answer's versao, tpAmb, verAplic, cStat, xMotivo and cUF are those of
// TRetAnswer.
class TNFeRecepcao : public TNFeAuthorisationService, public TRetAnswer {
public:
    TNFeRecepcao(TQkNFe& owner, TNotasFiscais& notes);

    std::string BatchNumber;
    std::string ReceiptNumber;  // of an asynchronous batch
    DateTime dhRecbto;
    int tMed = 0;  // seconds
    std::string ProtocolNumber;  // of a synchronous answer
    bool Synchronous = false;

    TRetConsSitNFe& SyncAnswerReader() const { return *syncReader_; }
    TretEnvNFe& BatchAnswerReader() const { return *batchReader_; }

    std::string GetBatchNumber() const;
    std::string GetReceiptNumber() const;

    void Clear() override;
    // Raises beyond 512,000 bytes, the authorities' limit.
    void DefinirDadosMsg() override;
    // Asynchronous: true for 103 (received). Synchronous: true when the batch
    // was processed (104) and its note authorised; that note takes the protocol.
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override;

private:
    bool SynchronousPath() const;

    std::unique_ptr<TRetConsSitNFe> syncReader_;
    std::unique_ptr<TretEnvNFe> batchReader_;
};

// The receipt query both receipt services send, and its answer.
class TNFeReceiptService : public TNFeAuthorisationService, public TRetAnswer {
public:
    TNFeReceiptService(TQkNFe& owner, TNotasFiscais& notes, const NFeServiceInfo& info);

    std::string ReceiptNumber;
    int cMsg = 0;
    std::string xMsg;

    TRetConsReciDFe& ReceiptAnswerReader() const { return *reader_; }
    std::string GetReceiptNumber() const;

    void Clear() override;
    void DefinirDadosMsg() override;
    // Reads the answer; the services judge its cStat.
    bool TratarResposta() override;

protected:
    std::string ReceiptLog() const;

    std::unique_ptr<TRetConsReciDFe> reader_;
};

class TNFeRetRecepcao : public TNFeReceiptService {
public:
    TNFeRetRecepcao(TQkNFe& owner, TNotasFiscais& notes);

    std::string ProtocolNumber;  // of the first protocol
    std::string AccessKey;

    // Also empties the protocols an earlier poll wrote into the notes.
    void Clear() override;
    // Polls while the batch is in process (105), at most Tentativas + 1
    // times; true when the batch was processed (104) and a loaded note was
    // confirmed by it.
    bool Execute() override;
    bool TratarResposta() override;  // true for 105: poll again
    // Leaves the component's activity to the polling loop.
    void FinalizeService() override;
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override { return FilePrefixOf(GetReceiptNumber()); }

private:
    bool ApplyProtocols();
};

class TNFeRecibo : public TNFeReceiptService {
public:
    TNFeRecibo(TQkNFe& owner, TNotasFiscais& notes);

    bool TratarResposta() override;  // true for 104; the notes are left alone
    std::string BuildLogMessage() override;
};

}  // namespace qk
