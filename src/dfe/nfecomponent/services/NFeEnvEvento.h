#pragma once
// Sends the component's events as one batch (envEvento / retEnvEvento):
// each event signed on its own and checked against the schemas of its own
// type; every event the authority registers gets its processed event
// document (procEventoNFe), saved when the file settings ask for it.

#include <cstdint>
#include <memory>
#include <string>

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

// The schema of an event type's detail; schErro for a type without one.
TSchemaNFe EventSchema(TpcnTipoEvento type);

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TQkNFe& owner, TEventoNFe& events);

    std::int64_t idLote = 0;  // kept between runs
    TEventoNFe& EventoNFe;
    int cStat = 0;
    std::string xMotivo;
    TpcnTipoAmbiente tpAmb = taHomologacao;  // of the first event
    std::string CNPJ;                        // of the first event
    std::string IE;                          // of the first event's detail
    TRetEventoNFe& AnswerReader() const { return *answerReader_; }

    void Clear() override;
    // The key's state, the national environment ("AN") for the events that
    // are not the state's, or the EPEC service of an NFC-e of state 35.
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    // True when the batch was processed (128); each event's answer is then in
    // the events list.
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string GetFilePrefix() override;

private:
    // Each event's type has a schema; the batch, then each event's detail,
    // validate against their schemas.
    void Validate(const std::string& unsignedBatch);
    std::string ProcessedEvent(int eventIndex, int answerIndex, const std::string& version) const;

    std::unique_ptr<TRetEventoNFe> answerReader_;
};

}  // namespace qk
