#pragma once
// The authority's authorisation protocol of a processed NF-e (protNFe), and
// the assembly of the processed NF-e (nfeProc) from a signed note and it.

#include <string>

#include "dfe/runtime/Gerador.h"
#include "platform/text/DateTime.h"

namespace qk {

// The protocol's values, copied freely between notes, answers and readers.
class TProcNFeValues {
public:
    std::string Versao;
    int tpAmb = 0;  // the environment's ordinal: 0 production, 1 homologation
    std::string verAplic;
    std::string chNFe;
    DateTime dhRecbto;
    std::string dhRecbtoOffset;  // as read; empty: the configured time zone
    std::string Id;              // the Id of infProt, when it had one
    std::string nProt;  // empty while the document is not authorised
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    // The signed NF-e the processed document is assembled from.
    std::string XML_NFe;
    // The authority's protNFe element as received; when present the processed
    // document carries it unchanged.
    std::string XML_Prot;
};

class TProcNFe : public TProcNFeValues {
public:
    TProcNFe() = default;
    // A copy takes the values; its writer starts empty.
    TProcNFe(const TProcNFe& other) : TProcNFeValues(other) {}
    TProcNFe& operator=(const TProcNFe& other) {
        TProcNFeValues::operator=(other);
        return *this;
    }

    TGerador Gerador;

    // nfeProc into Gerador.ArquivoFormatoXML: the NFe element cut out of
    // XML_NFe (whatever encloses it dropped) and XML_Prot unchanged. Nothing
    // is assembled while either is missing; true when no alert was raised.
    bool GenerateXml();
};

}  // namespace qk
