/*
 * Joins a signed note and its protocol into one nfeProc text by plain string cutting, with no XML
 * parse, so the signed NFe element is not re-serialised on the way.
 */
#include "dfe/runtime/ProcNFe.h"
#include "dfe/runtime/LibXml2.h"

#include <string_view>

namespace qk {

namespace {

// Stops before the namespace value, so xmlns must be the first attribute.
constexpr std::string_view kNFeOpen = "<NFe xmlns";
constexpr std::string_view kNFeClose = "</NFe>";

}  // namespace

bool TProcNFe::GenerateXml() {
    Gerador.ListaDeAlertas.clear();
    Gerador.ArquivoFormatoXML.clear();
    if (XML_NFe.empty() || XML_Prot.empty()) return true;
    const std::size_t start = XML_NFe.find(kNFeOpen);
    // A missing opening tag is carried into end, so one test covers both tags.
    const std::size_t end = start == std::string::npos ? start : XML_NFe.find(kNFeClose, start);
    // Without an NFe element there is nothing to process; the caller sees the empty text.
    if (end == std::string::npos) return true;
    Gerador.WriteRawText(xml::kUtf8Declaration);
    Gerador.WriteRawText("<nfeProc versao=\"" + Versao + "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
    Gerador.WriteRawText(std::string_view(XML_NFe).substr(start, end + kNFeClose.size() - start));
    Gerador.WriteRawText(XML_Prot);
    Gerador.WriteRawText("</nfeProc>");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
