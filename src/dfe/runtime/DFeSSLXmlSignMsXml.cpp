/*
 * Signs XML text, checks the signature of XML text and validates it against a schema, on libxml2
 * trees with the signature node picked by XPath. Signing works on text first (line breaks out,
 * signature template in), then on the parsed tree, where the digest is filled before the signature
 * value, and then on text again, where the certificate is put in. Checking goes through the same
 * node selection and the same gathered signature pieces, but compares hashes instead of writing
 * them. Hashing, keys and certificates come from the owning facade, which signing loads beforehand
 * and checking leaves unloaded.
 */
#include "dfe/runtime/DFeSSLXmlSignMsXml.h"

#include <memory>

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "dfe/runtime/DFeSSLXmlSignLibXml2.h"
#include "dfe/runtime/LibXml2.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// Doubles as a marker: Assinar compares the node path with this text to decide whether a signature
// already in the document is reused.
constexpr std::string_view kDefaultNode = ".//ds:Signature";

std::string DsDeclaration() { return "xmlns:ds=\"" + std::string(kDSigNamespace) + "\""; }

// These deleters let SelectNode return from any point without leaking the context or the result.
struct XPathContextFree { void operator()(xmlXPathContext* p) const { xmlXPathFreeContext(p); } };
struct XPathObjectFree { void operator()(xmlXPathObject* p) const { xmlXPathFreeObject(p); } };

// The first node the XPath selects from `from` (the document when null),
// with the prefixes of the "xmlns:p=\"uri\"" declarations.
xmlNode* SelectNode(xmlDoc* doc, xmlNode* from, const std::string& path, const std::string& namespaces) {
    std::unique_ptr<xmlXPathContext, XPathContextFree> ctx(xmlXPathNewContext(doc));
    if (!ctx) return nullptr;
    // A relative path such as ".//ds:Signature" starts at this node. The cast works because
    // libxml2 gives documents and nodes the same leading fields.
    ctx->node = from != nullptr ? from : reinterpret_cast<xmlNode*>(doc);
    for (std::size_t at = namespaces.find("xmlns:"); at != std::string::npos;
         at = namespaces.find("xmlns:", at + 6)) {
        // For xmlns:ds="u" at 0, eq is 8, open 9 and close 11, so the prefix is the 2 characters
        // from 6 ("ds") and the URI the 1 character from 10 ("u"). Only double quotes are
        // recognised.
        const std::size_t eq = namespaces.find('=', at);
        const std::size_t open = namespaces.find('"', eq);
        const std::size_t close = open == std::string::npos ? open : namespaces.find('"', open + 1);
        // An unfinished declaration ends the scan; prefixes registered before it stay usable.
        if (eq == std::string::npos || close == std::string::npos) break;
        const std::string prefix = namespaces.substr(at + 6, eq - at - 6);
        const std::string uri = namespaces.substr(open + 1, close - open - 1);
        xmlXPathRegisterNs(ctx.get(), reinterpret_cast<const xmlChar*>(prefix.c_str()),
                           reinterpret_cast<const xmlChar*>(uri.c_str()));
    }
    std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), ctx.get()));
    // A path that fails to evaluate, for instance through an unregistered prefix, ends up as null
    // just like one that selects nothing.
    if (!result || result->type != XPATH_NODESET || result->nodesetval == nullptr ||
        result->nodesetval->nodeNr == 0)
        return nullptr;
    // The node belongs to the document, so it outlives the result object freed here but not the
    // document.
    return result->nodesetval->nodeTab[0];
}

// A missing attribute and an empty one both give an empty text. xmlGetProp hands over an allocated
// copy, hence the xmlFree.
std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// The element whose identifier attribute holds `id`.
xmlNode* FindById(xmlNode* node, const std::string& attribute, const std::string& id) {
    // Walks the siblings and descends into each element before moving on, so the first match in
    // document order wins.
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (Attribute(node, attribute.c_str()) == id) return node;
        if (xmlNode* found = FindById(node->children, attribute, id)) return found;
    }
    return nullptr;
}

// What the signature's Reference covers, canonical, the signature itself left
// out (the enveloped-signature transform).
std::string ReferencedContent(xmlDoc* doc, xmlNode* signature, const std::string& idAttribute) {
    xmlNode* reference = xml::FindElement(signature, "Reference");
    const std::string uri = reference != nullptr ? Attribute(reference, "URI") : "";
    xmlNode* target = nullptr;
    // "#x1" looks for the identifier "x1". An identifier that is not found yields empty content,
    // which Complete() then rejects; a URI without "#" leaves the target null.
    if (StartsWith(uri, "#")) {
        target = FindById(xmlDocGetRootElement(doc), idAttribute.empty() ? "Id" : idAttribute, uri.substr(1));
        if (target == nullptr) return {};
    }
    return xml::Canonicalize(doc, target, signature);
}

// The pieces of a signature that signing fills and checking reads.
struct SignatureParts {
    // The content is canonicalised right here, so changes to the tree outside the signature must
    // come first. The node pointers lead into `doc`, which must outlive this object.
    SignatureParts(xmlDoc* doc, xmlNode* signature, const std::string& idAttribute)
        : digest(ReadSignatureDigest(xml::DumpNode(doc, signature))),
          content(ReferencedContent(doc, signature, idAttribute)),
          digestValue(xml::FindElement(signature, "DigestValue")),
          signedInfo(xml::FindElement(signature, "SignedInfo")),
          signatureValue(xml::FindElement(signature, "SignatureValue")) {}
    bool Complete() const {
        return !content.empty() && digestValue != nullptr && signedInfo != nullptr && signatureValue != nullptr;
    }

    // One algorithm, taken from SignatureMethod, serves both the content digest and the SignedInfo
    // signature.
    TSSLDgst digest;
    std::string content;
    xmlNode* digestValue;
    xmlNode* signedInfo;
    xmlNode* signatureValue;
};

}  // namespace

std::string InsertSignatureText(const std::string& xml, const std::string& docElement,
                                const std::string& idAttribute, const std::string& idSignature, TSSLDgst digest) {
    const std::string uri = ExtractReferenceUri(xml, docElement, idAttribute);
    const std::string end = "</" + docElement + ">";
    const std::size_t at = xml.find(end);
    if (at == std::string::npos) throw EQkDFeException("Não encontrei final do elemento: " + end);
    // The signature becomes the last child of the element: with docElement "a", "<a><b/></a>" is
    // split at 7, just before "</a>". The certificate is left out at this stage because
    // AdjustSignedXml adds it after signing.
    return xml.substr(0, at) + SignatureTemplate(uri, false, idSignature, digest) + xml.substr(at);
}

bool FindElementSpan(std::string_view xml, std::string_view name, std::size_t& contentStart,
                     std::size_t& contentEnd) {
    const std::string open = "<" + std::string(name);
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        const std::size_t after = at + open.size();
        // Skips longer names that merely begin with `name`: searching "KeyInfo" passes over
        // "<KeyInfoX>".
        if (after >= xml.size() || (xml[after] != '>' && xml[after] != ' ')) continue;
        const std::size_t gt = xml.find('>', after);
        // A self-closing element has no content to point at. The output positions stay untouched
        // on every false return.
        if (gt == std::string_view::npos || xml[gt - 1] == '/') return false;
        const std::size_t close = xml.find("</" + std::string(name) + ">", gt);
        if (close == std::string_view::npos) return false;
        // For "<a>xy</a>" and name "a", gt is 2 and close is 5, giving the span 3 to 5.
        contentStart = gt + 1;
        contentEnd = close;
        return true;
    }
    return false;
}

std::string RemoveBlanksBetween(std::string_view xml, std::string_view from, std::string_view to) {
    const std::size_t start = xml.find(from);
    if (start == std::string_view::npos) return std::string(xml);
    // The search for `to` starts past `from`. When either marker is missing, the text comes back
    // unchanged.
    const std::size_t end = xml.find(to, start + from.size());
    if (end == std::string_view::npos) return std::string(xml);
    std::string out(xml.substr(0, start));
    // Blanks inside tags go as well, so the span must hold no start tag with attributes. From
    // "<S>" to "</K>", "a <S>1 2</S> </K> b" becomes "a <S>12</S></K> b".
    for (char c : xml.substr(start, end - start))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    out += xml.substr(end);
    return out;
}

std::string AdjustSignedXml(const std::string& xml, const std::string& certificateData) {
    std::string out = xml::DeclaresUtf8(xml) ? xml : xml::WithoutDeclaration(xml);
    out = xml::WithoutLineBreaks(out);
    if (out.find("<SignatureValue>") != std::string::npos) {
        const std::string certificate = "<X509Certificate>" + certificateData + "</X509Certificate>";
        std::size_t start = 0;
        std::size_t end = 0;
        // An existing X509Data has its whole content replaced; otherwise the content of KeyInfo
        // gives way to a new X509Data. With neither present, no certificate is added. KeyInfo lies
        // outside SignedInfo, so this late edit does not disturb the signature value.
        if (FindElementSpan(out, "X509Data", start, end))
            out = out.substr(0, start) + certificate + out.substr(end);
        else if (FindElementSpan(out, "KeyInfo", start, end))
            out = out.substr(0, start) + "<X509Data>" + certificate + "</X509Data>" + out.substr(end);
    }
    return RemoveBlanksBetween(out, "<SignatureValue>", "</KeyInfo>");
}

void TDFeSSLXmlSignMsXml::SetMsXmlDefaults(std::string& signatureNode, std::string& selectionNamespaces) {
    if (signatureNode.empty()) signatureNode = std::string(kDefaultNode);
    // The ds declaration has to be there because ValidarAssinatura uses the ds prefix in its own
    // certificate path, whatever node path the caller gives.
    if (selectionNamespaces.empty())
        selectionNamespaces = DsDeclaration();
    else if (!StartsWith(selectionNamespaces, DsDeclaration()))
        selectionNamespaces = DsDeclaration() + " " + selectionNamespaces;
}

std::string TDFeSSLXmlSignMsXml::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                         const std::string&, const std::string& SignatureNode,
                                         const std::string& SelectionNamespaces, const std::string& IdSignature,
                                         const std::string& IdAttribute) {
    owner_.LoadCertificateIfNeeded();
    std::string node = SignatureNode;
    std::string namespaces = SelectionNamespaces;
    SetMsXmlDefaults(node, namespaces);
    // Line breaks go before the digest, so that the cleaned text still verifies.
    std::string text = xml::WithoutLineBreaks(ConteudoXML);
    // Only the default path together with a "<Signature" already in the text skips the template. A
    // caller's own path gets a new template even if the document holds another signature.
    if (!(text.find("<Signature") != std::string::npos && node == kDefaultNode))
        text = InsertSignatureText(text, docElement, IdAttribute, IdSignature, owner_.SSLDgst);

    xml::DocPtr doc = xml::ParseSafe(text);
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr)
        throw EQkDFeException("Não foi possível carregar XML\r\n" + text);
    // Must run before SignatureParts is built, since that canonicalises the content to be
    // digested.
    xml::RemoveLineBreaks(xmlDocGetRootElement(doc.get()));
    xmlNode* signature = SelectNode(doc.get(), nullptr, node, namespaces);
    if (signature == nullptr) throw EQkDFeException("Erro ao encontrar nó para Assinatura");

    const SignatureParts parts(doc.get(), signature, IdAttribute);
    if (!parts.Complete()) throw EQkDFeException("Assinatura Falhou.");
    // DigestValue sits inside SignedInfo, so it must be filled before SignedInfo is canonicalised
    // and signed; in the other order the signature would cover an empty digest. The last argument
    // selects a plain digest (false) or a signature (true).
    xml::SetNodeText(parts.digestValue, owner_.CalcHashOfText(parts.content, parts.digest, hofBase64, false));
    const std::string value =
        owner_.CalcHashOfText(xml::Canonicalize(doc.get(), parts.signedInfo), parts.digest, hofBase64, true);
    if (value.empty()) throw EQkDFeException("Assinatura Falhou.");
    xml::SetNodeText(parts.signatureValue, value);
    return AdjustSignedXml(xml::Dump(doc.get()), owner_.GetCertificateData().CertificateData);
}

bool TDFeSSLXmlSignMsXml::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                  std::string& MsgErro) {
    MsgErro.clear();
    xml::ParseError error;
    xml::DocPtr doc = xml::ParseSafe(ConteudoXML, &error);
    if (!doc) {
        const std::string code = IntToStr(error.code);
        MsgErro = "Não foi possível carregar o arquivo." + code + "\r\n" + "Err: " + code + ", " +
                  "Lin: " + IntToStr(error.line) + ", " + "Pos: " + IntToStr(error.column) + " - " + error.message;
        return false;
    }
    int code = 0;
    std::string message;
    switch (xml::ValidateSchema(doc.get(), ArqSchema, code, message)) {
        case xml::SchemaResult::Valid: return true;
        case xml::SchemaResult::Invalid: MsgErro = message; break;
        // Any result other than Valid or Invalid is reported as a schema problem, and the text in
        // `message` is dropped.
        default: MsgErro = "Erro: Schema inválido"; break;
    }
    return false;
}

bool TDFeSSLXmlSignMsXml::ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                            const std::string&, const std::string& SignatureNode,
                                            const std::string& SelectionNamespaces, const std::string&,
                                            const std::string& IdAttribute) {
    MsgErro.clear();
    std::string node = SignatureNode;
    std::string namespaces = SelectionNamespaces;
    SetMsXmlDefaults(node, namespaces);
    // Declared outside the try, so it runs on early returns and after the catch too. A certificate
    // the caller had loaded before is also gone afterwards.
    const UnloadOnExit unload{owner_};
    try {
        xml::DocPtr doc = xml::ParseSafe(ConteudoXML);
        if (!doc) {
            MsgErro = "Não foi possível carregar o arquivo.";
            return false;
        }
        xmlNode* signature = SelectNode(doc.get(), nullptr, node, namespaces);
        if (signature == nullptr) {
            MsgErro = "Não foi possível ler o nó de Assinatura (" + node + ")";
            return false;
        }
        // Searched from the signature node, so the certificate comes from this signature and not
        // from another one in the document.
        xmlNode* certificate =
            SelectNode(doc.get(), signature, ".//ds:KeyInfo/ds:X509Data/ds:X509Certificate", namespaces);
        if (certificate == nullptr) {
            MsgErro = "Erro ao ler <X509Data> da Assinatura";
            return false;
        }
        // Must succeed before the SignatureValue check below, which needs the public key of this
        // certificate.
        if (!owner_.CarregarCertificadoPublico(Trim(xml::NodeText(certificate)))) {
            MsgErro = "Erro obter a Chave Publica de <X509Certificate>";
            return false;
        }
        const SignatureParts parts(doc.get(), signature, IdAttribute);
        // Returns false with MsgErro still empty, as does a hash mismatch below, so callers must
        // go by the result and not by the message.
        if (!parts.Complete()) return false;
        // Both checks are needed: the first ties the content to DigestValue, the second ties
        // SignedInfo, which holds that DigestValue, to the key. The second is skipped when the
        // first fails.
        return owner_.ValidarHashOfText(parts.content, parts.digest, DecodeBase64(xml::NodeText(parts.digestValue)),
                                        false) &&
               owner_.ValidarHashOfText(xml::Canonicalize(doc.get(), parts.signedInfo), parts.digest,
                                        DecodeBase64(xml::NodeText(parts.signatureValue)), true);
    } catch (const std::exception& e) {
        // Failures thrown while checking become a false result with a message, whereas Assinar
        // lets its exceptions reach the caller.
        MsgErro = e.what();
        return false;
    }
}

}  // namespace qk
