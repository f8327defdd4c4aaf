#pragma once
// The authority's authorisation protocol of a processed NF-e (protNFe).

#include <string>

#include "platform/text/DateTime.h"

namespace qk {

class TProcNFe {
public:
    std::string Versao;
    int tpAmb = 0;  // the environment's ordinal: 0 production, 1 homologation
    std::string verAplic;
    std::string chNFe;
    DateTime dhRecbto;
    std::string nProt;  // empty while the document is not authorised
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    // The authority's protNFe element as received; when present the processed
    // document carries it unchanged.
    std::string XML_Prot;
};

}  // namespace qk
