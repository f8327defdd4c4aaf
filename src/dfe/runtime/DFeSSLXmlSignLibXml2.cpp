/*
 * Signs XML with an enveloped XML signature, checks documents against a schema and verifies a
 * signature already present, with digests and key operations left to the owning facade. Signing
 * first tries to work on the text alone; when any check there declines by returning an empty
 * string, the document is parsed and signed in a tree. Either way the order is fixed: digest the
 * content, store it in SignedInfo, then sign SignedInfo. The last signed text, and its tree when
 * there is one, are kept so that a schema check of that same text need not parse it again.
 */
#include "dfe/runtime/DFeSSLXmlSignLibXml2.h"

#include <libxml/parser.h>

#include <algorithm>
#include <optional>

#include "dfe/runtime/CanonicalText.h"
#include "dfe/runtime/LibXml2.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

constexpr const char* kParseFailure = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";
constexpr const char* kNoRoot = "Erro: Falha ao localizar o nó Raiz";
// Serves two cases: the element to canonicalise is absent, or a document to verify holds no
// signature.
constexpr const char* kNoSignedNode = "Erro: Falha ao localizar o nó de Assinatura";
constexpr const char* kC14NFailure = "Erro ao aplicar transformação C14N";

// Accepts null, so callers can pass a neighbour or last child straight from the tree. An element
// with the right name but no namespace, or another one, does not match.
bool IsSignature(const xmlNode* node, std::string_view name, std::string_view nsUri) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && xml::NodeName(node) == name &&
           node->ns != nullptr && node->ns->href != nullptr &&
           nsUri == reinterpret_cast<const char*>(node->ns->href);
}

// A null node takes in the whole document; `excluded` is a subtree to leave out. An empty result
// counts as a failure, because the canonical form of an element holds at least its own tags, and
// digesting an empty text would hide the error.
std::string Canonical(xmlDoc* doc, xmlNode* node, xmlNode* excluded = nullptr) {
    std::string text = xml::Canonicalize(doc, node, excluded);
    if (text.empty()) throw EQkDFeException(kC14NFailure);
    return text;
}

// An empty name means the whole document; otherwise the element is looked up by its name without
// prefix. A missing element raises instead of falling back to the document, so the digest cannot
// cover something the caller did not ask for.
std::string CanonicalizeByName(xmlDoc* doc, std::string_view name, xmlNode* excluded = nullptr) {
    const std::string_view local = xml::LocalName(name);
    if (local.empty()) return Canonical(doc, nullptr, excluded);
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr) throw EQkDFeException(kNoRoot);
    xmlNode* element = xml::FindElement(root, local);
    if (element == nullptr) throw EQkDFeException(kNoSignedNode);
    return Canonical(doc, element, excluded);
}

// Returns the text after the first `open` up to the next `close`. An absent marker and an empty
// value both give an empty string, so callers cannot tell the two apart.
std::string Between(std::string_view text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    return end == std::string_view::npos ? std::string() : std::string(text.substr(from, end - from));
}

// Turns a missing part of the signature into an exception, so callers can use the node without a
// null test.
xmlNode* RequiredChild(xmlNode* signature, std::string_view name) {
    xmlNode* node = xml::FindElement(signature, name);
    if (node == nullptr) throw EQkDFeException("Node " + std::string(name) + " não encontrado");
    return node;
}

}  // namespace

// `idSignature` is pasted straight after the xmlns attribute, so it must bring its own leading
// space, as in ` Id="abc"`. There is no white space between the elements, since any inside
// SignedInfo would become part of the signed bytes. With `withCertificate` false, KeyInfo stays
// empty.
std::string SignatureTemplate(std::string_view uri, bool withCertificate, std::string_view idSignature,
                              TSSLDgst digest) {
    std::string signatureMethod;
    std::string digestMethod;
    switch (digest) {
        case dgstSHA256:
            // The SHA-2 names are spread over two namespaces, one for the signature method and
            // another for the digest method, while the SHA-1 pair below shares the base signature
            // namespace.
            signatureMethod = std::string(kDSigMoreNamespace) + "rsa-sha256";
            digestMethod = std::string(kXmlEncNamespace) + "sha256";
            break;
        case dgstSHA512:
            signatureMethod = std::string(kDSigMoreNamespace) + "rsa-sha512";
            digestMethod = std::string(kXmlEncNamespace) + "sha512";
            break;
        default:
            signatureMethod = std::string(kDSigNamespace) + "rsa-sha1";
            digestMethod = std::string(kDSigNamespace) + "sha1";
            break;
    }
    const std::string ns(kDSigNamespace);
    const std::string c14n(kC14N10);
    // An empty `uri` gives URI="", the reference to the whole document; otherwise NFe35 becomes
    // URI="#NFe35". WithEndTags relies on the space before each "/>", so keep that spelling when
    // editing these strings.
    return "<Signature xmlns=\"" + ns + "\"" + std::string(idSignature) + ">" + "<SignedInfo>" +
           "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />" + "<SignatureMethod Algorithm=\"" +
           signatureMethod + "\" />" + "<Reference URI=\"" + (uri.empty() ? "" : "#" + std::string(uri)) +
           "\">" + "<Transforms>" + "<Transform Algorithm=\"" + ns + "enveloped-signature\" />" +
           "<Transform Algorithm=\"" + c14n + "\" />" + "</Transforms>" + "<DigestMethod Algorithm=\"" +
           digestMethod + "\" />" + "<DigestValue></DigestValue>" + "</Reference>" + "</SignedInfo>" +
           "<SignatureValue></SignatureValue>" + "<KeyInfo>" +
           (withCertificate ? "<X509Data><X509Certificate></X509Certificate></X509Data>" : "") + "</KeyInfo>" +
           "</Signature>";
}

// Reads the identifier from the raw text, searching from the start tag of `docElement`. An empty
// result, when the element or the attribute is absent, makes Assinar sign the whole document; an
// attribute without its quotes raises instead.
std::string ExtractReferenceUri(std::string_view xml, std::string_view docElement, std::string_view idAttribute) {
    const std::string attribute = std::string(idAttribute.empty() ? "Id" : idAttribute) + "=";
    std::size_t start = 0;
    if (!docElement.empty()) {
        start = xml.find("<" + std::string(docElement));
        if (start == std::string_view::npos) return {};
    }
    const std::size_t at = xml.find(attribute, start);
    if (at == std::string_view::npos) return {};
    // The search starts on the equals sign. In `<infNFe Id="NFe35">` the attribute is found at 8,
    // the quotes at 11 and 17, and the 5 characters from 12 give NFe35.
    const std::size_t open = xml.find('"', at + attribute.size() - 1);
    if (open == std::string_view::npos) throw EQkDFeException("Não encontrei inicio do URI: aspas inicial");
    const std::size_t close = xml.find('"', open + 1);
    if (close == std::string_view::npos) throw EQkDFeException("Não encontrei inicio do URI: aspas final");
    return std::string(xml.substr(open + 1, close - open - 1));
}

// Takes the algorithm from the SignatureMethod text, not from the tree, and accepts the three
// names SignatureTemplate can write. Any other name raises.
TSSLDgst ReadSignatureDigest(std::string_view signature) {
    std::string method =
        LowerCase(Between(signature, "SignatureMethod Algorithm=\"" + std::string(kDSigNamespace), "\""));
    // The first search expects the base namespace, where rsa-sha1 lives; the SHA-2 names are found
    // only under this second one. Both markers include the namespace, so what remains is the bare
    // method name.
    if (method.empty())
        method = LowerCase(Between(signature, "SignatureMethod Algorithm=\"" + std::string(kDSigMoreNamespace), "\""));
    if (method.empty()) throw EQkDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
    if (method == "rsa-sha1") return dgstSHA1;
    if (method == "rsa-sha256") return dgstSHA256;
    if (method == "rsa-sha512") return dgstSHA512;
    throw EQkDFeException("Digest Algorithm, \"" + method + "\" não suportado");
}

namespace {

// The signature to replace or to check, looked for next to the signed
// element first.
xmlNode* FindSignatureNode(xmlDoc* doc, TDFeSSLXmlSignLibXml2& signer, std::string signatureNode,
                           std::string_view infElement, std::string selectionNamespaces) {
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr) return nullptr;
    // The two strings are taken by value because this call overwrites them, whatever the caller
    // passed; the lambda below then compares with the overwritten values.
    signer.SetSignatureDefaults(signatureNode, selectionNamespaces);
    const auto matches = [&](const xmlNode* n) { return IsSignature(n, signatureNode, selectionNamespaces); };
    const std::string_view local = xml::LocalName(infElement);
    xmlNode* signedElement = local.empty() ? nullptr : xml::FindElement(root, local);
    if (signedElement != nullptr && signedElement->parent != nullptr && signedElement->parent->name != nullptr) {
        // Walks back from the parent's last child and stops at the signed element, so the last
        // matching sibling after it wins. This is skipped when the parent has no name, as when the
        // signed element is the root.
        for (xmlNode* n = signedElement->parent->last; n != nullptr && n != signedElement; n = n->prev)
            if (matches(n)) return n;
    }
    if (signedElement != nullptr)
        for (xmlNode* n = signedElement->next; n != nullptr; n = n->next)
            if (matches(n)) return n;
    // Without a signed element, or with no match beside it, the signature may still close the root
    // element or follow the root at the top level.
    if (matches(root->last)) return root->last;
    for (xmlNode* n = root->next; n != nullptr; n = n->next)
        if (matches(n)) return n;
    return nullptr;
}

// Returns the inserted signature, which the document now owns. It is the last child of the first
// `docElement`, because the template has a single top element and is appended at the end.
xmlNode* InsertSignature(xmlDoc* doc, const std::string& templateText, std::string_view docElement) {
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* target = xml::FindElement(root, xml::LocalName(docElement));
    if (target == nullptr) throw EQkDFeException("Nenhum elemento encontrado");
    xmlNode* nodes = nullptr;
    // Parsing in the context of the target gives the new nodes the document's own dictionary and
    // namespaces in scope. Until xmlAddChildList takes them they belong to this function, hence
    // the free on failure.
    if (xmlParseInNodeContext(target, templateText.data(), static_cast<int>(templateText.size()), XML_PARSE_NONET,
                              &nodes) != XML_ERR_OK ||
        nodes == nullptr) {
        xmlFreeNodeList(nodes);
        throw EQkDFeException("Nenhum elemento encontrado");
    }
    xmlAddChildList(target, nodes);
    return target->last;
}

// The signed document as the text it was parsed from with the signature's
// text put where the tree has it, at the end of the first `docElement`:
// writing the whole tree out again would cost as much as parsing it. Empty
// when the text may differ from the tree (a character reference could have
// carried a line break the tree lost; a comment, a section or a prefix could
// hide the element), so that the caller writes the tree.
std::string SplicedSignature(const std::string& text, std::string_view docElement, xmlNode* target,
                             const std::string& signatureText) {
    if (signatureText.empty() || docElement.empty() || text.find("&#") != std::string::npos ||
        (target->ns != nullptr && target->ns->prefix != nullptr))
        return {};
    const std::string name(xml::LocalName(docElement));
    const auto startOf = [&](std::size_t from) {
        for (std::size_t at = text.find("<" + name, from); at != std::string::npos; at = text.find("<" + name, at + 1)) {
            // The character after the name must end it: looking for NFe, `<NFeProc>` is passed
            // over because P follows, while `<NFe ` and `<NFe>` match.
            const char next = at + 1 + name.size() < text.size() ? text[at + 1 + name.size()] : '\0';
            if (next == ' ' || next == '>' || next == '/') return at;
        }
        return std::string::npos;
    };
    const std::size_t start = startOf(0);
    if (start == std::string::npos || text.rfind("<!", start) != std::string::npos) return {};
    const std::size_t close = text.find("</" + name + ">", start);
    // A second start tag before the end tag means nesting, where the first end tag closes the
    // inner element. When there is no second one, npos is larger than any position and the test
    // lets the text through.
    if (close == std::string::npos || startOf(start + 1) < close) return {};
    std::string out;
    out.reserve(text.size() + signatureText.size());
    out.append(text, 0, close).append(signatureText).append(text, close);
    return out;
}

// Admits ASCII letters, digits and the characters in `allowed`, none of which need escaping in the
// places this is used. An empty text passes, so the names and the identifier are tested for
// emptiness separately.
bool PlainToken(std::string_view s, std::string_view allowed) {
    return std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               allowed.find(c) != std::string_view::npos;
    });
}

// The template's empty elements with their end tags, as the serialiser
// writes them.
std::string WithEndTags(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 128);
    std::size_t i = 0;
    // For `<Transform Algorithm="x" />` the copy stops before the space, then adds
    // `></Transform>`, the name being read back from the nearest `<`. Skipping 3 characters steps
    // over " />". Canonical XML has no self-closing tags, so the digest of SignedInfo depends on
    // this form.
    for (std::size_t at = text.find(" />"); at != std::string_view::npos; at = text.find(" />", i)) {
        const std::size_t open = text.rfind('<', at);
        const std::size_t nameEnd = text.find(' ', open);
        out.append(text, i, at - i).append("></").append(text, open + 1, nameEnd - open - 1).append(">");
        i = at + 3;
    }
    out.append(text, i);
    return out;
}

// Fills the first empty element of that name and does nothing when there is none. The offset is
// the length of the start tag: for DigestValue, 11 letters and two brackets make 13.
void FillElement(std::string& text, std::string_view name, std::string_view value) {
    const std::string empty = "<" + std::string(name) + "></" + std::string(name) + ">";
    const std::size_t at = text.find(empty);
    if (at != std::string::npos) text.insert(at + name.size() + 2, value);
}

// Where the signature goes in a plain text: before the end tag of the first
// `name` element, which holds no element of its own name.
std::size_t SignaturePlace(const std::string& text, std::string_view name) {
    const auto startOf = [&](std::size_t from) {
        for (std::size_t at = text.find("<" + std::string(name), from); at != std::string::npos;
             at = text.find("<" + std::string(name), at + 1)) {
            const char next = at + 1 + name.size() < text.size() ? text[at + 1 + name.size()] : '\0';
            if (next == ' ' || next == '>' || next == '/') return at;
        }
        return std::string::npos;
    };
    const std::size_t start = startOf(0);
    if (start == std::string::npos) return std::string::npos;
    const std::size_t close = text.find("</" + std::string(name) + ">", start);
    // Returning npos sends the document to the tree. That covers a self-closing element, which has
    // no end tag to insert before, and an element nested in one of its own name.
    if (close == std::string::npos || startOf(start + 1) < close) return std::string::npos;
    return close;
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL& owner) : TDFeSSLXmlSignClass(owner) {}

// Signs without building a tree, and returns an empty string whenever the text falls outside the
// simple shape it handles. That is not an error: Assinar then takes the tree route, so a new check
// here should decline in the same way and not throw.
std::string TDFeSSLXmlSignLibXml2::SignPlainText(const std::string& text, const std::string& docElement,
                                                 const std::string& infElement, std::string signatureNode,
                                                 std::string selectionNamespaces, const std::string& idSignature,
                                                 const std::string& uri) {
    const std::string_view doc = docElement, inf = infElement;
    // The colon is not among the allowed characters, so prefixed element names go to the tree. An
    // empty `uri` does too, since signing the whole document is not handled here.
    if (uri.empty() || !PlainToken(uri, "_.-") || doc.empty() || inf.empty() || !PlainToken(doc, "_.-") ||
        !PlainToken(inf, "_.-"))
        return {};
    // Accepts only one attribute written as ` Id="abc"`. There `eq` is 3, the name is the 2
    // characters from 1, and the value is the 3 characters from 5 (size 9 less 3 less 3).
    if (!idSignature.empty()) {
        const std::size_t eq = idSignature.find("=\"");
        if (idSignature[0] != ' ' || eq == std::string::npos || idSignature.back() != '"' ||
            !PlainToken(std::string_view(idSignature).substr(1, eq - 1), "_") ||
            !PlainToken(std::string_view(idSignature).substr(eq + 2, idSignature.size() - eq - 3), "_.-"))
            return {};
    }
    // a signature to replace is the tree's work
    SetSignatureDefaults(signatureNode, selectionNamespaces);
    if (text.find("<" + std::string(xml::LocalName(signatureNode))) != std::string::npos) return {};
    const std::string& certificate = owner_.GetCertificateData().CertificateData;
    // The certificate goes into the text unescaped, so it must hold nothing but Base64 characters;
    // line breaks inside it also send the work to the tree.
    if (!PlainToken(certificate, "+/=")) return {};
    const std::size_t place = SignaturePlace(text, doc);
    if (place == std::string::npos) return {};
    const std::optional<std::string> content = xml::CanonicalElement(text, inf);
    if (!content) return {};

    std::string signature = WithEndTags(SignatureTemplate(uri, true, idSignature, owner_.SSLDgst));
    // The digest has to be in place before SignedInfo is copied out below, because the signature
    // covers the digest value.
    FillElement(signature, "DigestValue", owner_.CalcHashOfText(*content, owner_.SSLDgst, hofBase64, false));
    // 12 is the length of the `<SignedInfo>` tag, so `from` points at its content.
    const std::size_t from = signature.find("<SignedInfo>") + 12;
    const std::size_t to = signature.find("</SignedInfo>");
    // Canonicalised on its own, SignedInfo carries the namespace it inherits from Signature, so
    // the signed bytes need the xmlns here. The text placed in the document keeps the plain tag,
    // because the parent already declares it.
    const std::string signedInfo = "<SignedInfo xmlns=\"" + std::string(kDSigNamespace) + "\">" +
                                   signature.substr(from, to - from) + "</SignedInfo>";
    FillElement(signature, "SignatureValue", owner_.CalcHashOfText(signedInfo, owner_.SSLDgst, hofBase64, true));
    FillElement(signature, "X509Certificate", certificate);

    std::string out;
    out.reserve(text.size() + signature.size());
    out.append(text, 0, place).append(signature).append(text, place);
    return out;
}

// Sets both values regardless of what they held, so the search for a signature and the check for
// an existing one agree on name and namespace.
void TDFeSSLXmlSignLibXml2::SetSignatureDefaults(std::string& signatureNode, std::string& nameSpace) {
    signatureNode = "Signature";
    nameSpace = std::string(kDSigNamespace);
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string& SignatureNode,
                                           const std::string& SelectionNamespaces, const std::string& IdSignature,
                                           const std::string& IdAttribute) {
    // A text that does not declare UTF-8 gets that declaration for the work in between and loses
    // it again at the end, so it is returned with no declaration at all.
    const bool utf8 = xml::DeclaresUtf8(ConteudoXML);
    // Line breaks go before anything is digested, so that the text sent is
    // the text signed.
    const std::string text = xml::WithoutLineBreaks(
        utf8 ? ConteudoXML : std::string(xml::kUtf8Declaration) + xml::WithoutDeclaration(ConteudoXML));
    const std::string uri = ExtractReferenceUri(text, docElement, IdAttribute);

    // A plain document, as our writers make, is signed from its text; any
    // other goes through the tree.
    if (std::string out = SignPlainText(text, docElement, infElement, SignatureNode, SelectionNamespaces,
                                        IdSignature, uri);
        !out.empty()) {
        if (!utf8) out = xml::WithoutDeclaration(out);
        lastSigned_ = out;
        // Clearing the tree tells Validar that this text was signed without one, and keeps the
        // tree of an earlier document from being paired with it.
        lastSignedDoc_.reset();
        return out;
    }

    xml::DocPtr doc = xml::ParseSafe(text);
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) throw EQkDFeException(kParseFailure);
    // The text has no breaks left; only a character reference can put one in the tree.
    if (text.find("&#") != std::string::npos) xml::RemoveLineBreaks(xmlDocGetRootElement(doc.get()));

    xmlNode* old = FindSignatureNode(doc.get(), *this, SignatureNode, infElement, SelectionNamespaces);
    const bool replacing = old != nullptr;
    if (old != nullptr) {
        // The old signature must go before the content is canonicalised, or a whole-document
        // digest would cover it. It is unlinked first because xmlFreeNode does not detach the node
        // from its neighbours.
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    // Taken before the new signature is inserted, which has the effect of the enveloped-signature
    // transform named in the template.
    const std::string content = uri.empty() ? Canonical(doc.get(), nullptr) : CanonicalizeByName(doc.get(), infElement);

    xmlNode* signature =
        InsertSignature(doc.get(), SignatureTemplate(uri, true, IdSignature, owner_.SSLDgst), docElement);
    xml::SetNodeText(RequiredChild(signature, "DigestValue"),
                     owner_.CalcHashOfText(content, owner_.SSLDgst, hofBase64, false));
    // Canonicalised only after DigestValue is filled; changing SignedInfo after this point would
    // invalidate the signature. SignatureValue and X509Certificate lie outside it and can be
    // filled later.
    const std::string signedInfo = Canonical(doc.get(), RequiredChild(signature, "SignedInfo"));
    xml::SetNodeText(RequiredChild(signature, "SignatureValue"),
                     owner_.CalcHashOfText(signedInfo, owner_.SSLDgst, hofBase64, true));
    xml::SetNodeText(RequiredChild(signature, "X509Certificate"), owner_.GetCertificateData().CertificateData);

    // After a replacement the source text still contains the old signature, so it cannot be
    // spliced and the tree is written out instead.
    std::string out = replacing ? std::string()
                                : SplicedSignature(text, docElement, signature->parent,
                                                   xml::DumpElement(doc.get(), signature));
    if (out.empty()) {
        // Only the serialiser's breaks (after the declaration, at the end)
        // are left: the document itself carries none.
        out = xml::WithoutLineBreaks(xml::Dump(doc.get()));
    }
    if (!utf8) out = xml::WithoutDeclaration(out);
    lastSigned_ = out;
    // Moved last, since `signature` points into this tree. It stays alive for a Validar call on
    // the same text.
    lastSignedDoc_ = std::move(doc);
    return out;
}

// Returns true only for a valid document; each other outcome leaves its reason in MsgErro.
bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
    MsgErro.clear();
    int code = 0;
    std::string message;
    xml::SchemaResult result;
    // The whole text is compared, so a document edited after signing does not match and is parsed
    // afresh.
    const bool justSigned = !lastSigned_.empty() && ConteudoXML == lastSigned_;
    if (justSigned && !lastSignedDoc_ && ConteudoXML.find("<!DOCTYPE") == std::string::npos) {
        // a plain document signed from its text: checked as it is read, with
        // no second tree
        result = xml::ValidateSchemaText(ConteudoXML, ArqSchema, code, message);
    } else {
        // Owns only a tree parsed here; `doc` may instead borrow the one kept by Assinar, which
        // must not be freed.
        xml::DocPtr parsed;
        xmlDoc* doc = justSigned ? lastSignedDoc_.get() : nullptr;
        if (doc == nullptr) {
            parsed = xml::ParseSafe(ConteudoXML);
            doc = parsed.get();
        }
        if (doc == nullptr || xmlDocGetRootElement(doc) == nullptr) {
            MsgErro = kParseFailure;
            return false;
        }
        result = xml::ValidateSchema(doc, ArqSchema, code, message);
    }
    switch (result) {
        case xml::SchemaResult::Valid: return true;
        case xml::SchemaResult::NoParserContext:
            MsgErro = "Error: não foi possivel criar um contexto de validação para o Schema";
            break;
        case xml::SchemaResult::InvalidSchema: MsgErro = "Erro: Schema inválido"; break;
        case xml::SchemaResult::NoValidContext:
            MsgErro = "Erro: Não foi possivel criar um contexto para o Schema";
            break;
        case xml::SchemaResult::Invalid:
            // The general message appears only when there is neither a code nor a text; otherwise
            // the two are joined, so code 1871 gives "1871 - " and the message.
            MsgErro = message.empty() && code == 0 ? "Erro indefinido, ao validar o Documento com o Schema"
                                                   : IntToStr(code) + " - " + message;
            break;
    }
    return false;
}

// Checks in two stages: the content against DigestValue, then SignedInfo against SignatureValue
// with the certificate found in the document. Exceptions from any step become MsgErro and a false
// result.
bool TDFeSSLXmlSignLibXml2::ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                              const std::string& infElement, const std::string& SignatureNode,
                                              const std::string& SelectionNamespaces, const std::string&,
                                              const std::string&) {
    MsgErro.clear();
    // Created outside the try block, so its destructor runs on each way out, the early returns and
    // the caught exceptions alike.
    const UnloadOnExit unload{owner_};
    try {
        xml::DocPtr doc = xml::ParseSafe(ConteudoXML);
        if (!doc) {
            MsgErro = kParseFailure;
            return false;
        }
        if (xmlDocGetRootElement(doc.get()) == nullptr) {
            MsgErro = kNoRoot;
            return false;
        }
        xmlNode* signature = FindSignatureNode(doc.get(), *this, SignatureNode, infElement, SelectionNamespaces);
        if (signature == nullptr) {
            MsgErro = kNoSignedNode;
            return false;
        }
        const std::string signatureText = xml::DumpNode(doc.get(), signature);
        const std::string uri = Between(signatureText, "<Reference URI=\"", "\"");
        // The digest named by SignatureMethod serves both checks below, matching the pairs
        // SignatureTemplate writes.
        const TSSLDgst digest = ReadSignatureDigest(signatureText);
        const std::string digestValue = DecodeBase64(xml::NodeText(RequiredChild(signature, "DigestValue")));
        // With an empty URI the whole document is digested with the signature left out, as it was
        // before signing. Here the signature is excluded rather than removed, because its values
        // are still to be read from the tree.
        const std::string content = uri.empty() ? Canonical(doc.get(), nullptr, signature)
                                                : CanonicalizeByName(doc.get(), infElement);
        if (!owner_.ValidarHashOfText(content, digest, digestValue, false)) {
            MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
            return false;
        }
        // Must come before the signed check below, which verifies under the certificate loaded in
        // the facade.
        owner_.CarregarCertificadoPublico(Trim(xml::NodeText(RequiredChild(signature, "X509Certificate"))));
        const std::string signedInfo = Canonical(doc.get(), RequiredChild(signature, "SignedInfo"));
        const std::string signatureValue = DecodeBase64(xml::NodeText(RequiredChild(signature, "SignatureValue")));
        // A signature that does not match returns false with MsgErro still empty, unlike the
        // failures above, which set a text.
        return owner_.ValidarHashOfText(signedInfo, digest, signatureValue, true);
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

}  // namespace qk
