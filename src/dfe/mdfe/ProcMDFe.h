#pragma once
// The authority's authorisation protocol of a manifest (protMDFe): the values
// the model, the answers and the readers copy between them, and the assembly
// of the processed manifest (mdfeProc) from a signed manifest and it.

#include <string>

#include "dfe/runtime/Gerador.h"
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

class TProcMDFe : public TProcMDFeValues {
public:
    TProcMDFe() = default;
    // A copy takes the values; its writer starts empty.
    TProcMDFe(const TProcMDFe& other) : TProcMDFeValues(other) {}
    TProcMDFe& operator=(const TProcMDFe& other) {
        TProcMDFeValues::operator=(other);
        return *this;
    }

    TGerador Gerador;

    // mdfeProc into Gerador.ArquivoFormatoXML: the MDFe element cut out of
    // MDFeXmlText and ProtocolXmlText unchanged. With either text missing
    // nothing is written and the answer is false, with alerts saying which.
    bool GenerateXml();
};

}  // namespace qk::mdfe
