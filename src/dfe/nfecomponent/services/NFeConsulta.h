#pragma once
// Asks the authoriser for the situation of one NF-e/NFC-e by its access key
// (consSitNFe / retConsSitNFe): its protocol, a cancellation and the events
// registered for it. A note of that key loaded in the collection takes the
// answer: its protocol and, for an authorised note, its XML as a processed
// NF-e.

#include <memory>
#include <string>

#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/runtime/RetAnswer.h"
#include "dfe/nfecomponent/messages/RetConsSitNFe.h"
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/runtime/ProcNFe.h"
#include "platform/text/DateTime.h"

namespace qk {

class NotaFiscal;
class TNotasFiscais;

// The answer's versao, tpAmb, verAplic, cStat, xMotivo and cUF are those of
// TRetAnswer.
class TNFeConsulta : public TNFeWebService, public TRetAnswer {
public:
    TNFeConsulta(TQkNFe& owner, TNotasFiscais& notes);

    const std::string& AccessKey() const { return accessKey_; }
    // Refuses a text whose digits are not a valid access key; keeps the digits.
    void SetAccessKey(const std::string& key);
    bool ExtractEvents = false;  // saving each event as a file is not offered
    TNotasFiscais& NotasFiscais;
    std::string ProtocolNumber;
    DateTime ProtocolDate;
    std::string NFeDFeXml;
    TProcNFe& Protocol() const { return *protocol_; }
    TRetCancNFe& Cancellation() const { return *cancellation_; }
    TRetEventoNFeCollection& Events() const { return *events_; }

    void Clear() override;
    void DefinirURL() override;
    std::string BuildCUFElement() override;
    void DefinirDadosMsg() override;
    // True for a processed or cancelled note.
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override { return accessKey_; }

private:
    void UpdateNote(NotaFiscal& note, const TRetConsSitNFe& answer);
    // The note's signed text and a protocol as its processed NF-e.
    void Wrap(NotaFiscal& note, const std::string& protNFe, const std::string& version);

    std::string accessKey_;
    std::unique_ptr<TProcNFe> protocol_;
    std::unique_ptr<TRetCancNFe> cancellation_;
    std::unique_ptr<TRetEventoNFeCollection> events_;
};

}  // namespace qk
