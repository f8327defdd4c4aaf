#pragma once
// The second XML-signature backend: the template goes into the text before
// parsing, the signature node is chosen by an XPath with its namespace
// declarations, and the signed text is cleaned afterwards. Reached only when
// a configuration selects it directly.

#include <string>
#include <string_view>

#include "dfe/runtime/DFeSSL.h"

namespace qk {

// The signature template (without certificate) put just before the first
// "</" + docElement + ">".
std::string InsertSignatureText(const std::string& xml, const std::string& docElement,
                                const std::string& idAttribute, const std::string& idSignature, TSSLDgst digest);
// The declaration dropped unless it names UTF-8, line breaks removed, the
// certificate put into KeyInfo, and blanks removed from SignatureValue to the
// end of KeyInfo.
std::string AdjustSignedXml(const std::string& xml, const std::string& certificateData);
// Where the content of the first `name` element lies (between its start and
// end tags); false when it does not occur whole.
bool FindElementSpan(std::string_view xml, std::string_view name, std::size_t& contentStart,
                     std::size_t& contentEnd);
// Blanks, tabs and line breaks removed between the first `from` and the next
// `to`.
std::string RemoveBlanksBetween(std::string_view xml, std::string_view from, std::string_view to);

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;

    std::string ClassName() const override { return "TDFeSSLXmlSignMsXml"; }

    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                        const std::string& infElement, const std::string& SignatureNode,
                        const std::string& SelectionNamespaces, const std::string& IdSignature,
                        const std::string& IdAttribute) override;
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
    bool ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                           const std::string& SignatureNode, const std::string& SelectionNamespaces,
                           const std::string& IdSignature, const std::string& IdAttribute) override;

    // ".//ds:Signature" and the ds declaration for empty texts; the ds
    // declaration put in front of other declarations that lack it.
    static void SetMsXmlDefaults(std::string& signatureNode, std::string& selectionNamespaces);
};

}  // namespace qk
