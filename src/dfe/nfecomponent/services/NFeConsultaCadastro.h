#pragma once
// Asks a state's taxpayer registry for a taxpayer by state registration, CNPJ
// or CPF (ConsCad / retConsCad); the answer lists the registrations found.

#include <memory>
#include <string>

#include "dfe/nfecomponent/services/NFeWebService.h"
#include "dfe/nfecomponent/messages/RetConsCad.h"
#include "platform/text/DateTime.h"

namespace qk {

class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TQkNFe& owner);

    std::string SavedBodyElement;
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    // Two letters; empty takes the services' state, which then stays.
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    int cUF = 0;
    DateTime dhCons;
    TRetConsCad& AnswerReader() const { return *answerReader_; }

    void Clear() override;
    // MT at layout 4.00 wants the message inside consultaCadastro.
    void InitializeService() override;
    void FinalizeService() override;
    void DefinirURL() override;
    std::string BuildCUFElement() override;
    void DefinirDadosMsg() override;
    // True for cStat 111 and 112 (one or more registrations found).
    bool TratarResposta() override;
    std::string BuildLogMessage() override;

private:
    bool WrapsForMT() const;

    std::unique_ptr<TRetConsCad> answerReader_;
};

}  // namespace qk
