#include "dfe/runtime/Signature.h"

namespace qk {

namespace {

constexpr std::string_view kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

}  // namespace

bool TSignature::GenerateXml() {
    TGerador& g = Gerador;
    // Each run writes the element afresh, so that a second run after a value
    // changed reports on that run alone.
    g.ArquivoFormatoXML.clear();
    g.ListaDeAlertas.clear();
    g.TagNivel.clear();
    g.Opcoes.NivelIdentacao = 0;
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    // The self-closing elements below are written as groups, which would raise
    // the indentation level; these tags take it back down.
    g.ListaTagsDiminuiNivel =
        "|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR|/Transforms|/Reference|";

    g.WriteGroup("Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"", "XS01");
    g.WriteGroup("SignedInfo", "XS02");
    g.WriteGroup("CanonicalizationMethod Algorithm=\"" + std::string(kC14N) + "\"/", "XS03");
    g.WriteGroup("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/", "XS05");
    g.WriteGroup("Reference URI=\"" + URI + "\"", "XS07");
    g.WriteGroup("Transforms", "XS10");
    g.WriteGroup("Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/", "SX12");
    g.WriteGroup("Transform Algorithm=\"" + std::string(kC14N) + "\"/", "SX12");
    g.WriteGroup("/Transforms");
    g.WriteGroup("DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/", "XS15");
    g.WriteField(TipoCampo::Texto, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
    g.WriteGroup("/Reference");
    g.WriteGroup("/SignedInfo");
    g.WriteField(TipoCampo::Texto, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value", false);
    g.WriteGroup("KeyInfo", "XS19");
    g.WriteGroup("X509Data", "XS20");
    g.WriteField(TipoCampo::Texto, "XS21", "X509Certificate", 0, 999, 1, X509Certificate, "X509 Certificate",
                 false);
    g.WriteGroup("/X509Data");
    g.WriteGroup("/KeyInfo");
    g.WriteGroup("/Signature");
    return g.ListaDeAlertas.empty();
}

}  // namespace qk
