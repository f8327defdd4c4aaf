#pragma once
// Asks the authoriser of the configured state and environment whether its
// NF-e/NFC-e services are in operation (consStatServ / retConsStatServ).

#include <string>

#include "dfe/nfecomponent/NFeWebService.h"
#include "platform/text/DateTime.h"

namespace qk {

class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TQkNFe& owner);

    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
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
