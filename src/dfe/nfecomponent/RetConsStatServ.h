#pragma once
// Reader of the service-status answer (retConsStatServ + suffix).

#include <string>

#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk {

class TRetConsStatServ {
public:
    explicit TRetConsStatServ(std::string tagSuffix) : TagSuffix(std::move(tagSuffix)) {}

    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    DateTime dhRecbto;
    int tMed = 0;
    DateTime dhRetorno;
    std::string xObs;
    std::string TagSuffix;

    // False when the root element is missing or the reading failed.
    bool ReadXml();
};

}  // namespace qk
