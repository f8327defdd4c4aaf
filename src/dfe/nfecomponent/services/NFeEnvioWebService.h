#pragma once
// Sends a message that the caller built entirely to the URL and SOAP action
// the caller gives, and hands back the answer's SOAP body as it came. Nothing
// is saved.

#include <string>

#include "dfe/nfecomponent/services/NFeWebService.h"

namespace qk {

class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TQkNFe& owner);

    std::string MessageXml;
    std::string SendUrl;
    // The versao attribute of the message's root, for the SOAP header.
    std::string MessageVersion;

    void Clear() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarVersaoDadosSoap() override;
    // True whenever an answer body arrived.
    bool TratarResposta() override;
    std::string BuildErrorMessage(const std::exception& cause) override;
};

}  // namespace qk
