#pragma once
// The authority's authorisation protocol of a manifest (protMDFe): the values
// the model, the answers and the readers copy between them.

#include <string>

#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk::mdfe {

class TProcMDFeValues {
public:
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chMDFe;
    DateTime dhRecbto;
    std::string nProt;  // empty while the manifest is not authorised
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string versao;  // of protMDFe and mdfeProc
    int cMsg = 0;
    std::string xMsg;
    // The signed manifest the processed document is assembled from.
    std::string MDFeXmlText;
    // The authority's protMDFe element as received; when present a processed
    // manifest carries it unchanged instead of one rebuilt from the values.
    std::string ProtocolXmlText;
};

}  // namespace qk::mdfe
