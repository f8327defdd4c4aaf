#pragma once
// Asks the authoriser to consult, create or revoke the taxpayer's NFC-e
// security codes (CSC) used in the QR codes (admCscNFCe / retAdmCscNFCe).

#include <memory>
#include <string>

#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/nfecomponent/messages/RetAdmCSCNFCe.h"

namespace qk {

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TQkNFe& owner);

    std::string RaizCNPJ;
    TpcnIndOperacao indOp = indOp1;
    int idCsc = 0;
    std::string codigoCsc;
    TRetAdmCSCNFCe& AnswerReader() const { return *answerReader_; }

    void Clear() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True for cStat 150 to 153.
    bool TratarResposta() override;
    std::string BuildLogMessage() override;
    std::string BuildErrorMessage(const std::exception& cause) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> answerReader_;
};

}  // namespace qk
