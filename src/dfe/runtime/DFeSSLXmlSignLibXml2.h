#pragma once
// The XML-signature backend over libxml2: the enveloped XML-DSig signature of
// fiscal documents (Canonical XML 1.0, RSA with SHA-1, SHA-256 or SHA-512),
// the check of an existing signature, and XSD schema validation. Digests and
// signatures come from the facade's crypto backend.

#include <string>
#include <string_view>

#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/LibXml2.h"

namespace qk {

inline constexpr std::string_view kDSigNamespace = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr std::string_view kC14N10 = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kDSigMoreNamespace = "http://www.w3.org/2001/04/xmldsig-more#";
inline constexpr std::string_view kXmlEncNamespace = "http://www.w3.org/2001/04/xmlenc#";

// The Signature element as one line, with empty DigestValue and
// SignatureValue; `idSignature` goes verbatim into the start tag (" Id=\"x\"").
std::string SignatureTemplate(std::string_view uri, bool withCertificate, std::string_view idSignature,
                              TSSLDgst digest);
// The value of the first IdAttribute ("Id" when empty) after the start of
// `docElement` (the whole text when empty); empty when there is none.
std::string ExtractReferenceUri(std::string_view xml, std::string_view docElement, std::string_view idAttribute);
// The digest that the Signature's SignatureMethod names.
TSSLDgst ReadSignatureDigest(std::string_view signature);

// Checking a signature loads its certificate into the facade; it leaves
// unloaded whatever happens.
struct UnloadOnExit {
    TDFeSSL& ssl;
    ~UnloadOnExit() { ssl.UnloadCertificate(); }
};

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL& owner);

    std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                        const std::string& infElement, const std::string& SignatureNode,
                        const std::string& SelectionNamespaces, const std::string& IdSignature,
                        const std::string& IdAttribute) override;
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
    bool ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                           const std::string& SignatureNode, const std::string& SelectionNamespaces,
                           const std::string& IdSignature, const std::string& IdAttribute) override;

    // Whatever it receives: "Signature" in the XML Signature namespace.
    virtual void SetSignatureDefaults(std::string& signatureNode, std::string& nameSpace);

private:
    // The signed text of a plain document, made without a tree: the same
    // bytes the tree would give. Empty when the document needs the tree.
    std::string SignPlainText(const std::string& text, const std::string& docElement, const std::string& infElement,
                              std::string signatureNode, std::string selectionNamespaces,
                              const std::string& idSignature, const std::string& uri);

    // The last signed text and its tree: a note is validated right after it
    // is signed, and parsing it again would cost as much as the check.
    std::string lastSigned_;
    xml::DocPtr lastSignedDoc_;
};

}  // namespace qk
