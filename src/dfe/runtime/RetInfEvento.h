#pragma once
#include <string>
#include <vector>

#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk {

// The authority's answer to one event.
class TRetInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chNFe;  // the document's key, also of a distributed CT-e's event
    TpcnTipoEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;  // or the CPF
    std::string emailDest;
    int cOrgaoAutor = 0;
    DateTime dhRegEvento;
    std::string nProt;
    std::vector<std::string> chNFePend;
    std::string XML;
    std::string NomeArquivo;  // the processed event's file, when saved
};

}  // namespace qk
