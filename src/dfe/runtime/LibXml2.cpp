/*
 * Wraps libxml2 for parsing, schema validation, canonicalisation, saving and small edits of XML
 * trees. Two pieces of per-thread state sit under the parsing and validation entry points: the
 * load mode, which a process-wide entity loader consults before it opens anything external, and
 * the error handler, which an ErrorCapture borrows for its lifetime. Validation goes through a
 * process-wide cache of parsed schemas, where one lock guards the map and another, kept in each
 * entry, is held while that schema is in use. Canonicalisation picks between a pass over the whole
 * document, a filtered pass and a detached copy of a small element. Results leave as copied
 * strings, and in the canonicalising and saving calls an empty string is the mark of failure.
 */
#include "dfe/runtime/LibXml2.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include "platform/text/Strings.h"

namespace qk::xml {

namespace {

// The mode is per thread while the loader is per process, so a guard on one thread leaves parses
// on other threads as they were. A thread with no guard stays at kLoadAll and reaches libxml2's
// former loader unchanged.
enum LoadMode { kLoadAll = 0, kLoadFiles = 1, kLoadNothing = 2 };
thread_local int gLoadMode = kLoadAll;
// Filled in InstallLoader before GuardedLoader is registered, so GuardedLoader does not run with
// it null.
xmlExternalEntityLoader gDefaultLoader = nullptr;

xmlParserInputPtr GuardedLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    if (gLoadMode == kLoadNothing) return nullptr;
    if (gLoadMode == kLoadFiles && url != nullptr) {
        const std::string_view u(url);
        const std::size_t scheme = u.find("://");
        if (scheme != std::string_view::npos && !SameText(u.substr(0, scheme), "file")) return nullptr;
    }
    return gDefaultLoader(url, id, ctxt);
}

// Runs its body once per process. A second run would fetch GuardedLoader itself as the default
// loader, and GuardedLoader would then call itself without end.
void InstallLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        gDefaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(GuardedLoader);
    });
}

// Keeps the last error libxml2 reports on this thread instead of letting it
// reach stderr.
class ErrorCapture {
public:
    // Remembers the handler in force so that captures can nest: the inner one receives the errors
    // until it is destroyed, then the outer one resumes. The registered context is the object's
    // own address, so a capture must stay where it was built and be destroyed on the same thread,
    // in reverse order of creation.
    ErrorCapture() : handler_(xmlStructuredError), context_(xmlStructuredErrorContext) {
        xmlSetStructuredErrorFunc(this, &ErrorCapture::Receive);
    }
    ~ErrorCapture() { xmlSetStructuredErrorFunc(context_, handler_); }
    const ParseError& Last() const { return last_; }
    const ParseError& First() const { return first_; }

    // Also handed to the schema validator as its callback, hence static with the object passed as
    // `self`. The strings are copied because libxml2 reuses its error record for the next error.
    static void Receive(void* self, xmlErrorPtr error) {
        if (error == nullptr) return;
        auto* capture = static_cast<ErrorCapture*>(self);
        ParseError& last = capture->last_;
        last.code = error->code;
        last.line = error->line;
        last.column = error->int2;
        last.message = error->message != nullptr ? TrimRight(error->message) : std::string();
        // A zero code means that nothing has been kept yet; once an error with a non-zero code is
        // stored, later ones change only `last_`.
        if (capture->first_.code == 0) capture->first_ = last;
    }

private:
    xmlStructuredErrorFunc handler_;
    void* context_;
    ParseError last_;
    ParseError first_;
};

// Deleters for libxml2's own free functions, so that each early return below releases what was
// made before it.
struct SchemaParserFree { void operator()(xmlSchemaParserCtxt* p) const { xmlSchemaFreeParserCtxt(p); } };
struct SchemaFree { void operator()(xmlSchema* p) const { xmlSchemaFree(p); } };
struct SchemaValidFree { void operator()(xmlSchemaValidCtxt* p) const { xmlSchemaFreeValidCtxt(p); } };

// A null `top` means the whole document, and a null `excluded` means that nothing is left out.
struct Visibility {
    xmlNode* top;
    xmlNode* excluded;
};

// A node counts as within itself; a null node is within nothing.
bool Within(const xmlNode* node, const xmlNode* top) {
    for (; node != nullptr; node = node->parent)
        if (node == top) return true;
    return false;
}

// The callback libxml2 asks about each node during canonicalisation. A namespace node is really an
// xmlNs, which has no parent link to climb, so the test must start from `parent` for it. Exclusion
// is tested first and therefore wins over lying under `top`. The answer costs a climb through the
// ancestors for every node, which is why Canonicalize avoids this route when it can.
int IsVisible(void* user, xmlNodePtr node, xmlNodePtr parent) {
    const auto* v = static_cast<const Visibility*>(user);
    // Namespace and attribute nodes belong where their element is.
    const xmlNode* subject =
        (node == nullptr || node->type == XML_NAMESPACE_DECL || node->type == XML_ATTRIBUTE_NODE) ? parent : node;
    if (v->excluded != nullptr && Within(subject, v->excluded)) return 0;
    if (v->top == nullptr) return 1;
    return Within(subject, v->top) ? 1 : 0;
}

// Closing an output buffer also frees it, so its content has to be copied out first.
struct OutputClose { void operator()(xmlOutputBuffer* p) const { xmlOutputBufferClose(p); } };
struct BufferFree { void operator()(xmlBuffer* p) const { xmlBufferFree(p); } };

}  // namespace

// A guard can tighten the mode but not loosen a full ban: inside a guard built with true, one
// built with false still loads nothing. The destructor puts back the mode found here, so guards
// must end in reverse order of creation, as local variables do.
ExternalLoadGuard::ExternalLoadGuard(bool noFiles) : previous_(gLoadMode) {
    InstallLoader();
    gLoadMode = noFiles ? kLoadNothing : (previous_ == kLoadNothing ? kLoadNothing : kLoadFiles);
}

ExternalLoadGuard::~ExternalLoadGuard() { gLoadMode = previous_; }

// Returns null on failure and fills `error` if one was given; on success `error` is left as it
// was. Without the recover option, a text that is not well formed gives no document at all, not a
// partial one.
DocPtr ParseSafe(std::string_view text, ParseError* error) {
    ExternalLoadGuard guard(true);
    ErrorCapture capture;
    DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOWARNING));
    if (doc && (doc->intSubset != nullptr || doc->extSubset != nullptr)) {
        doc.reset();
        if (error != nullptr) *error = ParseError{0, 1, 1, "DOCTYPE não é aceito em documentos fiscais"};
        return doc;
    }
    // The first error is preferred because the later ones are often only its consequences. The
    // last one serves when no error with a non-zero code was kept.
    if (!doc && error != nullptr) {
        *error = capture.First().code != 0 ? capture.First() : capture.Last();
        // An empty text fails without a word from the parser.
        if (error->code == 0 && error->message.empty() && TrimView(text).empty())
            *error = ParseError{XML_ERR_DOCUMENT_EMPTY, 1, 1, "Document is empty"};
    }
    return doc;
}

namespace {

struct ParseFault {
    int code;
    const char* text;
};
// The faults a file written by hand or cut short shows; the rest by number.
constexpr ParseFault kParseFaults[] = {
    {XML_ERR_DOCUMENT_EMPTY, "o arquivo está vazio"},
    {XML_ERR_DOCUMENT_START, "o arquivo não começa por um elemento XML"},
    {XML_ERR_DOCUMENT_END, "há conteúdo depois do fim do documento"},
    {XML_ERR_EXTRA_CONTENT, "há conteúdo depois do fim do documento"},
    {XML_ERR_NOT_WELL_BALANCED, "os elementos não se fecham na ordem em que se abrem"},
    {XML_ERR_TAG_NAME_MISMATCH, "a marca de fechamento não corresponde à de abertura"},
    {XML_ERR_TAG_NOT_FINISHED, "o arquivo termina antes de um elemento se fechar"},
    {XML_ERR_LTSLASH_REQUIRED, "falta a marca de fechamento de um elemento"},
    {XML_ERR_GT_REQUIRED, "falta o \">\" que fecha uma marca"},
    {XML_ERR_LT_REQUIRED, "falta o \"<\" que abre uma marca"},
    {XML_ERR_NAME_REQUIRED, "falta o nome de um elemento ou atributo"},
    {XML_ERR_SPACE_REQUIRED, "falta um espaço entre atributos"},
    {XML_ERR_EQUAL_REQUIRED, "falta o \"=\" de um atributo"},
    {XML_ERR_STRING_NOT_STARTED, "o valor de um atributo não está entre aspas"},
    {XML_ERR_ATTRIBUTE_NOT_STARTED, "o valor de um atributo não está entre aspas"},
    {XML_ERR_ATTRIBUTE_NOT_FINISHED, "as aspas do valor de um atributo não se fecham"},
    {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, "um atributo não tem valor"},
    {XML_ERR_ATTRIBUTE_REDEFINED, "um atributo aparece duas vezes no mesmo elemento"},
    {XML_ERR_LT_IN_ATTRIBUTE, "há um \"<\" no valor de um atributo"},
    {XML_ERR_INVALID_CHAR, "há um caractere que o XML não aceita"},
    {XML_ERR_INVALID_CHARREF, "há uma referência a um caractere que o XML não aceita"},
    {XML_ERR_INVALID_ENCODING, "o texto não está na codificação que o arquivo declara"},
    {XML_ERR_UNKNOWN_ENCODING, "o arquivo declara uma codificação desconhecida"},
    {XML_ERR_UNSUPPORTED_ENCODING, "o arquivo declara uma codificação não suportada"},
    {XML_ERR_UNDECLARED_ENTITY, "há uma entidade (\"&...;\") desconhecida"},
    {XML_WAR_UNDECLARED_ENTITY, "há uma entidade (\"&...;\") desconhecida"},
    {XML_ERR_ENTITYREF_SEMICOL_MISSING, "falta o \";\" de uma entidade (\"&...;\")"},
    {XML_ERR_COMMENT_NOT_FINISHED, "um comentário não se fecha"},
    {XML_ERR_CDATA_NOT_FINISHED, "uma seção CDATA não se fecha"},
    {XML_ERR_PI_NOT_FINISHED, "uma instrução de processamento não se fecha"},
    {XML_ERR_XMLDECL_NOT_FINISHED, "a declaração XML não se fecha"},
    {XML_NS_ERR_UNDEFINED_NAMESPACE, "um prefixo de espaço de nomes não foi declarado"},
};

}  // namespace

std::string DescribeParseError(const ParseError& error) {
    std::string reason;
    for (const ParseFault& f : kParseFaults)
        if (f.code == error.code) reason = f.text;
    // Code 0 is a refusal of this program's own, already in Portuguese.
    if (reason.empty())
        reason = error.code == 0 && !error.message.empty()
                     ? error.message
                     : "o texto não é um XML bem formado (erro " + std::to_string(error.code) + ")";
    return "linha " + std::to_string(error.line) + ", coluna " + std::to_string(error.column) + ": " + reason;
}

namespace {

// A parsed schema is kept while its file stays as it was: parsing the NF-e
// schemas costs far more than validating a note against them.
struct CachedSchema {
    // Time and size together are the stamp that SchemaOf compares; a difference in either one
    // causes a new parse.
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::unique_ptr<xmlSchema, SchemaFree> schema;
    // Held for a whole validation, so one schema serves one validation at a time while different
    // schemas can be used in parallel.
    std::mutex use;
};

// Covers lookup, parse and insertion together: threads that want the same new schema wait and then
// find it cached instead of parsing it again. It is released before an entry's own lock is taken,
// so a long validation does not block lookups.
std::mutex gSchemaCacheLock;
std::map<std::string, std::shared_ptr<CachedSchema>> gSchemaCache;

// Returns null and sets `failure` when the schema cannot be had. The shared pointer keeps an entry
// alive for a validation still using it after a newer parse has replaced it in the map.
std::shared_ptr<CachedSchema> SchemaOf(const std::string& schemaPath, SchemaResult& failure) {
    std::error_code ec;
    // The stamp is read before the parse. If the file changes in between, the entry carries the
    // old stamp, the next call sees a difference and parses again. The error_code forms do not
    // throw for a missing file; the parser is left to report it.
    const auto written = std::filesystem::last_write_time(schemaPath, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(schemaPath, ec);
    std::lock_guard lock(gSchemaCacheLock);
    if (!ec) {
        const auto found = gSchemaCache.find(schemaPath);
        if (found != gSchemaCache.end() && found->second->written == written && found->second->size == size)
            return found->second;
    }
    // Schemas include and import one another, so local files must load here, while other URL
    // schemes are refused.
    ExternalLoadGuard guard(false);
    // Nothing reads this capture: the caller learns only which step failed.
    ErrorCapture capture;
    std::unique_ptr<xmlSchemaParserCtxt, SchemaParserFree> parser(xmlSchemaNewParserCtxt(schemaPath.c_str()));
    if (!parser) {
        failure = SchemaResult::NoParserContext;
        return nullptr;
    }
    auto entry = std::make_shared<CachedSchema>();
    entry->schema.reset(xmlSchemaParse(parser.get()));
    if (!entry->schema) {
        failure = SchemaResult::InvalidSchema;
        return nullptr;
    }
    entry->written = written;
    entry->size = size;
    // Without a readable stamp there is nothing to compare later, so the schema serves this call
    // alone.
    if (!ec) gSchemaCache[schemaPath] = entry;
    return entry;
}

// `run` on a validation context of the schema, its errors captured; what it
// returns is libxml2's outcome (0 for valid).
template <class Run>
SchemaResult RunValidation(const std::string& schemaPath, int& code, std::string& message, Run run) {
    // Cleared first, so that only an Invalid result can carry a code and message and nothing
    // remains from an earlier call.
    code = 0;
    message.clear();
    SchemaResult failure = SchemaResult::InvalidSchema;
    // The order of these locals matters. The lock is on a mutex inside the entry, so the entry is
    // declared first and destroyed last; the validation context is freed while both still hold.
    const std::shared_ptr<CachedSchema> entry = SchemaOf(schemaPath, failure);
    if (!entry) return failure;
    std::lock_guard use(entry->use);
    std::unique_ptr<xmlSchemaValidCtxt, SchemaValidFree> valid(xmlSchemaNewValidCtxt(entry->schema.get()));
    if (!valid) return SchemaResult::NoValidContext;
    ErrorCapture validation;
    xmlSchemaSetValidStructuredErrors(valid.get(), &ErrorCapture::Receive, &validation);
    // Any outcome other than 0 reads as Invalid, libxml2's internal error of -1 included. The
    // caller gets the last error reported, where ParseSafe prefers the first.
    if (run(valid.get()) == 0) return SchemaResult::Valid;
    code = validation.Last().code;
    message = validation.Last().message;
    return SchemaResult::Invalid;
}

}  // namespace

SchemaResult ValidateSchema(xmlDoc* doc, const std::string& schemaPath, int& code, std::string& message) {
    return RunValidation(schemaPath, code, message, [doc](xmlSchemaValidCtxt* valid) {
        return xmlSchemaValidateDoc(valid, doc);
    });
}

// Validates while reading, without building a tree, so there is no document for the caller to
// keep.
SchemaResult ValidateSchemaText(std::string_view text, const std::string& schemaPath, int& code,
                                std::string& message) {
    return RunValidation(schemaPath, code, message, [text](xmlSchemaValidCtxt* valid) {
        // Set inside the callback, after SchemaOf has returned: the ban covers the text being
        // validated and does not stop the schema's own includes from loading.
        ExternalLoadGuard guard(true);
        // the validator owns the buffer from here, and frees it
        xmlParserInputBuffer* input =
            xmlParserInputBufferCreateMem(text.data(), static_cast<int>(text.size()), XML_CHAR_ENCODING_NONE);
        if (input == nullptr) return -1;
        return xmlSchemaValidateStream(valid, input, XML_CHAR_ENCODING_NONE, nullptr, nullptr);
    });
}

namespace {

// Inclusive C14N 1.0 with comments left out. A null `visibility` installs no callback and takes in
// the whole document.
std::string RunC14N(xmlDoc* doc, const Visibility* visibility) {
    std::unique_ptr<xmlOutputBuffer, OutputClose> out(xmlAllocOutputBuffer(nullptr));
    if (!out) return {};
    const int rc = xmlC14NExecute(doc, visibility != nullptr ? &IsVisible : nullptr, const_cast<Visibility*>(visibility),
                                  XML_C14N_1_0, nullptr, 0, out.get());
    if (rc < 0) return {};
    // Moves what is still pending into the buffer, so that the content and size read next are
    // complete.
    xmlOutputBufferFlush(out.get());
    const xmlChar* content = xmlOutputBufferGetContent(out.get());
    const std::size_t size = xmlOutputBufferGetSize(out.get());
    return content != nullptr ? std::string(reinterpret_cast<const char*>(content), size) : std::string();
}

// Few enough elements that copying them out costs less than a pass over the
// whole document (a SignedInfo, not a signed document's body).
bool IsSmall(const xmlNode* node) {
    // The node itself is not counted. The 64th element below it brings the budget to 0, so 63
    // still count as small, and on a large body the walk ends there instead of visiting the rest.
    int budget = 64;
    const xmlNode* n = node->children;
    while (n != nullptr) {
        if (n->type == XML_ELEMENT_NODE && --budget == 0) return false;
        if (n->type == XML_ELEMENT_NODE && n->children != nullptr) {
            n = n->children;
            continue;
        }
        // After a last child, climbs until some ancestor has a next sibling. Reaching `node` ends
        // the walk before its own siblings could be taken for its content.
        while (n != nullptr && n->next == nullptr) {
            n = n->parent;
            if (n == node) return true;
        }
        if (n != nullptr) n = n->next;
    }
    return true;
}

// Attributes in the xml namespace are inherited by inclusive C14N from the
// ancestors; a subtree copied on its own would lose them.
bool AncestorsCarryXmlAttributes(const xmlNode* node) {
    // Starts at the parent, since the node's own attributes are copied along with it, and ends at
    // the document node, which is not an element.
    for (const xmlNode* a = node->parent; a != nullptr && a->type == XML_ELEMENT_NODE; a = a->parent)
        for (const xmlAttr* attr = a->properties; attr != nullptr; attr = attr->next)
            if (attr->ns != nullptr && attr->ns->prefix != nullptr &&
                std::string_view(reinterpret_cast<const char*>(attr->ns->prefix)) == "xml")
                return true;
    return false;
}

// A small element (the SignedInfo) canonicalised as the document's C14N of
// it would be, but without visiting the whole document: copied alone with
// every namespace in scope declared on it.
std::string CanonicalCopy(xmlDoc* doc, xmlNode* node) {
    DocPtr copy(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!copy) return {};
    xmlNode* root = xmlDocCopyNode(node, copy.get(), 1);
    if (root == nullptr) return {};
    xmlDocSetRootElement(copy.get(), root);
    // Inclusive C14N writes the namespaces in scope on the top element even when nothing below
    // uses them, so the copy needs those declared on ancestors as well. Only the list is freed
    // afterwards: the namespaces in it belong to the document.
    if (xmlNs** inScope = xmlGetNsList(doc, node)) {
        for (xmlNs** ns = inScope; *ns != nullptr; ++ns) {
            // A prefix the copied root already declares is skipped, so its own declaration wins
            // and none appears twice. The default namespace has a null prefix, and xmlStrEqual
            // takes two nulls as equal, so it is matched like the others.
            bool declared = false;
            for (const xmlNs* d = root->nsDef; d != nullptr && !declared; d = d->next)
                declared = xmlStrEqual(d->prefix, (*ns)->prefix);
            if (!declared) xmlNewNs(root, (*ns)->href, (*ns)->prefix);
        }
        xmlFree(inScope);
    }
    return RunC14N(copy.get(), nullptr);
}

}  // namespace

// A null `node` stands for the whole document. The root element with nothing excluded is treated
// the same way, which spares the callback; a small element goes through CanonicalCopy; a large
// one, one under xml: attributes, or any call with an exclusion takes the filtered pass.
std::string Canonicalize(xmlDoc* doc, xmlNode* node, xmlNode* excluded) {
    if (node == xmlDocGetRootElement(doc) && excluded == nullptr) node = nullptr;
    if (node == nullptr && excluded == nullptr) return RunC14N(doc, nullptr);
    if (node != nullptr && excluded == nullptr && IsSmall(node) && !AncestorsCarryXmlAttributes(node))
        return CanonicalCopy(doc, node);
    // Lives on the stack and is passed by address, which suffices because the canonicalisation
    // finishes within the call.
    const Visibility visibility{node, excluded};
    return RunC14N(doc, &visibility);
}

namespace {

// The document, or one of its elements, as xmlSave writes it: empty elements
// with their end tag.
std::string Saved(xmlDoc* doc, xmlNode* node, int options) {
    // Declared before the save context that writes into it, and read only after that context is
    // closed.
    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_EMPTY | options);
    if (save == nullptr) return {};
    if (node != nullptr)
        xmlSaveTree(save, node);
    else
        xmlSaveDoc(save, doc);
    // Closing flushes the pending output into `buffer`; read earlier, the text could be cut short.
    xmlSaveClose(save);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace

std::string Dump(xmlDoc* doc) { return Saved(doc, nullptr, 0); }

// The XML declaration is left out, so the text can be placed inside another document. A null
// document or node gives an empty string.
std::string DumpElement(xmlDoc* doc, xmlNode* node) {
    return doc != nullptr && node != nullptr ? Saved(doc, node, XML_SAVE_NO_DECL) : std::string();
}

// Unlike DumpElement it does not ask for end tags on empty elements, so under libxml2's defaults
// they come out in the short self-closing form. Anything that compares or hashes the text must
// keep to one of the two.
std::string DumpNode(xmlDoc* doc, xmlNode* node) {
    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (xmlNodeDump(buffer.get(), doc, node, 0, 0) < 0) return {};
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

// "ds:Signature" gives "Signature", and a name without a colon comes back whole. The result is a
// view into the caller's text and lives no longer than it.
std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// `name` is compared exactly and without a prefix, since libxml2 keeps the prefix apart from the
// node's name. An empty `nsUri` accepts any namespace; a blank `name` returns `start` unsearched.
// `start` itself can be the match, but its siblings cannot.
xmlNode* FindElement(xmlNode* start, std::string_view name, std::string_view nsUri) {
    if (start == nullptr || Trim(name).empty()) return start;
    const auto matches = [&](const xmlNode* n) {
        if (n->type != XML_ELEMENT_NODE || NodeName(n) != name) return false;
        if (nsUri.empty()) return true;
        return n->ns != nullptr && n->ns->href != nullptr && nsUri == reinterpret_cast<const char*>(n->ns->href);
    };
    if (matches(start)) return start;
    // Depth-first in document order, without recursion.
    xmlNode* n = start->children;
    while (n != nullptr) {
        if (matches(n)) return n;
        // Descends into elements only. The children of an entity reference lead to the entity's
        // declaration, outside this subtree, and the climb below would not come back to `start`.
        if (n->children != nullptr && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (n != nullptr && n->next == nullptr) {
            n = n->parent;
            if (n == start) return nullptr;
        }
        if (n != nullptr) n = n->next;
    }
    return nullptr;
}

std::string NodeName(const xmlNode* node) {
    return node != nullptr && node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
}

// Joins the text of all descendants. libxml2 allocates the result, so it is copied and then
// released with xmlFree.
std::string NodeText(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

// Two steps because they treat text differently: setting content on an element parses entity
// references in it, while adding content takes it literally. "A & B" is thus stored as it stands
// and escaped only on saving. The first call, with null, just drops the old content.
void SetNodeText(xmlNode* node, std::string_view text) {
    xmlNodeSetContent(node, nullptr);
    xmlNodeAddContentLen(node, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
}

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

bool HasLineBreak(std::string_view text) {
    return std::find_if(text.begin(), text.end(), IsBreak) != text.end();
}

}  // namespace

// Breaks are removed, not replaced by a space: "ab", CR, LF, "cd" gives "abcd".
std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Whole runs between breaks: a written note carries almost none. A plain
    // scan, since find_first_of looks each character up in the set.
    auto from = text.begin();
    for (auto at = std::find_if(from, text.end(), IsBreak); at != text.end(); at = std::find_if(from, text.end(), IsBreak)) {
        out.append(from, at);
        from = at + 1;
    }
    out.append(from, text.end());
    return out;
}

// Works in place on everything below `node`, recursing once per element level. Attribute values
// and comments keep their breaks, since attributes are not in the child list and comments match
// neither branch.
void RemoveLineBreaks(xmlNode* node) {
    for (xmlNode* child = node != nullptr ? node->children : nullptr; child != nullptr; child = child->next) {
        const bool text = child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ||
                          child->type == XML_PI_NODE;
        if (text && child->content != nullptr) {
            const std::string_view content(reinterpret_cast<const char*>(child->content));
            if (!HasLineBreak(content)) continue;
            // Must be a separate string: `content` is a view of the node's own buffer, which the
            // next call replaces.
            const std::string clean = WithoutLineBreaks(content);
            xmlNodeSetContentLen(child, reinterpret_cast<const xmlChar*>(clean.data()), static_cast<int>(clean.size()));
        } else if (child->type == XML_ELEMENT_NODE) {
            RemoveLineBreaks(child);
        }
    }
}

// Asks whether the encoding is stated, not whether the text is UTF-8: a declaration without an
// encoding gives false, although XML then defaults to UTF-8. The search for "utf-8" starts at
// "encoding", so an earlier mention does not count.
bool DeclaresUtf8(std::string_view text) {
    if (!StartsWith(text, "<?")) return false;
    const std::string head = LowerCase(Utf8Copy(text, 1, 50));
    const std::size_t encoding = head.find("encoding");
    return encoding != std::string::npos && head.find("utf-8", encoding) != std::string::npos;
}

// Empty when the text does not begin with the mark itself, leading blanks included, or when the
// closing "?>" is absent.
std::string_view Declaration(std::string_view text) {
    if (!StartsWith(text, "<?")) return {};
    const std::size_t end = text.find("?>");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 2);
}

// Since an absent declaration has size 0, such a text comes back whole. A line break after the
// declaration is kept.
std::string WithoutDeclaration(std::string_view text) {
    return std::string(text.substr(Declaration(text).size()));
}

}  // namespace qk::xml
