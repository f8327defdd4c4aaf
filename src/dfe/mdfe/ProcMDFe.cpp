#include "dfe/mdfe/ProcMDFe.h"

#include "dfe/mdfe/MDFe.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/LibXml2.h"

namespace qk::mdfe {

bool TProcMDFe::GenerateXml() {
    Gerador.ListaDeAlertas.clear();
    Gerador.ArquivoFormatoXML.clear();
    // One text alone would make an mdfeProc without its manifest or without
    // its protocol, and the caller would store that over the manifest.
    if (MDFeXmlText.empty()) {
        chMDFe.clear();
        nProt.clear();
        Gerador.WriteAlert("XR04", "MDFe", "Arquivo não encontrado", "MDFe");
        Gerador.WriteAlert("XR01", "ID/MDFe", "Nenhum valor informado", "Numero da chave do MDFe");
    }
    if (ProtocolXmlText.empty())
        Gerador.WriteAlert("XR06", "RECIBO/SITUAÇÃO", "Arquivo não encontrado", "RECIBO/SITUAÇÃO");
    if (!Gerador.ListaDeAlertas.empty()) return false;

    const std::string_view manifest = VisibleElement(MDFeXmlText, "<MDFe xmlns", "</MDFe>");
    if (manifest.empty()) {
        Gerador.WriteAlert("XR04", "MDFe", "Arquivo não encontrado", "MDFe");
        return false;
    }
    std::string& out = Gerador.ArquivoFormatoXML;
    out += xml::kUtf8Declaration;
    out += "<mdfeProc versao=\"" + versao + "\" xmlns=\"" + std::string(kNamespaceMDFe) + "\">";
    out += manifest;
    out += ProtocolXmlText;
    out += "</mdfeProc>";
    return true;
}

}  // namespace qk::mdfe
