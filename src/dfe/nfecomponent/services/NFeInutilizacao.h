#pragma once
// Voids a range of NF-e/NFC-e numbers of one series at the authoriser of the
// configured state (inutNFe / retInutNFe); the request is signed. A granted
// or already granted range gives the processed voiding document.

#include <string>

#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/runtime/RetAnswer.h"
#include "platform/text/DateTime.h"

namespace qk {

// The answer's versao, tpAmb, verAplic, cStat, xMotivo and cUF are those of
// TRetAnswer.
class TNFeInutilizacao : public TNFeWebService, public TRetAnswer {
public:
    explicit TNFeInutilizacao(TQkNFe& owner);

    std::string ID;
    std::string ProtocolNumber;
    int Modelo = 55;
    int Serie = 0;
    std::string CNPJ;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    const std::string& Justificativa() const { return justificativa_; }
    // Trimmed; refuses an empty reason or one under 15 characters.
    void SetJustificativa(const std::string& reason);
    DateTime dhRecbto;
    std::string ProcInutFileName;
    std::string XmlProcInut;

    std::string GetVoidingFolder();

    void Clear() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    // True for cStat 102 (range voided).
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    // The request's Id digits: the exchange and the processed document are named by it.
    std::string GetFilePrefix() override;

private:
    std::string justificativa_;
};

}  // namespace qk
