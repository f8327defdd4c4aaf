#pragma once
// Reader of the authorisation batch answer (retEnviNFe) with its receipt.

#include <string>

#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk {

class TInfREC {
public:
    std::string nRec;
    DateTime dhRecbto;
    int tMed = 0;
};

class TretEnvNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TInfREC infRec;

    bool ReadXml();
};

}  // namespace qk
