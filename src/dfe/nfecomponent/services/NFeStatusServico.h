#pragma once
// Asks the authoriser of the configured state and environment whether its
// NF-e/NFC-e services are in operation (consStatServ / retConsStatServ).

#include <string>

#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/runtime/RetAnswer.h"
#include "platform/text/DateTime.h"

namespace qk {

// The answer's versao, tpAmb, verAplic, cStat, xMotivo and cUF are those of
// TRetAnswer.
class TNFeStatusServico : public TNFeWebService, public TRetAnswer {
public:
    explicit TNFeStatusServico(TQkNFe& owner);

    DateTime dhRecbto;
    int TMed = 0;  // seconds
    DateTime dhRetorno;
    std::string xObs;

    // The host of the RS virtual authoriser, whose clock has been seen an
    // hour off outside summer time.
    std::string RSVirtualHost = "svrs.rs.gov.br";

    void Clear() override;
    void DefinirDadosMsg() override;
    // True for cStat 107 (in operation).
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string BuildErrorMessage(const std::exception& cause) override;
};

}  // namespace qk
