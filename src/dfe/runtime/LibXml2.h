#pragma once
// The program's one layer over libxml2: owning handles, a parser that never
// reaches outside the text it is given, canonical XML of a subtree, element
// search, and the XML declaration rules of the fiscal runtime.

#include <memory>
#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace qk::xml {

struct DocFree { void operator()(xmlDoc* p) const { xmlFreeDoc(p); } };
struct NodeFree { void operator()(xmlNode* p) const { xmlFreeNode(p); } };
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;
using NodePtr = std::unique_ptr<xmlNode, NodeFree>;

struct ParseError {
    int code = 0;
    int line = 0;
    int column = 0;
    std::string message;
};

// Parses with no network, no entity substitution and no DTD loading; a text
// carrying a document type declaration is refused, so no entity can pull in a
// file or an address. Null on any failure, `error` (when given) saying why:
// the first fault found, the one the others follow from.
DocPtr ParseSafe(std::string_view text, ParseError* error = nullptr);
// The fault in Portuguese with its place: "linha 3, coluna 7: ...".
std::string DescribeParseError(const ParseError& error);

// Validation against an XSD file (its includes read from local files only).
enum class SchemaResult { Valid, NoParserContext, InvalidSchema, NoValidContext, Invalid };
// For Invalid, the last error libxml2 reported (code 0 and an empty message
// when it reported none).
SchemaResult ValidateSchema(xmlDoc* doc, const std::string& schemaPath, int& code, std::string& message);
// The same for a text, checked as the parser reads it with no tree built; a
// text that does not parse is Invalid with the parser's error. No external
// resource is loaded.
SchemaResult ValidateSchemaText(std::string_view text, const std::string& schemaPath, int& code,
                                std::string& message);

// While one lives on a thread, libxml2 loads no external resource on it
// except local files (the includes of a schema); with `noFiles`, none at all.
class ExternalLoadGuard {
public:
    explicit ExternalLoadGuard(bool noFiles);
    ~ExternalLoadGuard();
    ExternalLoadGuard(const ExternalLoadGuard&) = delete;
    ExternalLoadGuard& operator=(const ExternalLoadGuard&) = delete;

private:
    int previous_;
};

// Canonical XML 1.0 without comments of `node`'s subtree (the whole document
// for null), with the namespaces in scope; `excluded`'s subtree left out (the
// enveloped signature). Empty on failure.
std::string Canonicalize(xmlDoc* doc, xmlNode* node, xmlNode* excluded = nullptr);

// The whole document as text, UTF-8 with its declaration, empty elements
// written with start and end tag.
std::string Dump(xmlDoc* doc);
std::string DumpNode(xmlDoc* doc, xmlNode* node);
// One element written as Dump writes it inside its document (empty elements
// with their end tag).
std::string DumpElement(xmlDoc* doc, xmlNode* node);

// The local name: what follows the first ":" ("nfe:infNFe" -> "infNFe").
std::string_view LocalName(std::string_view name);
// `start` when `name` is blank; else the first element at or below `start`,
// depth-first in document order, with that exact name (and namespace, when
// one is given).
xmlNode* FindElement(xmlNode* start, std::string_view name, std::string_view nsUri = {});
std::string NodeName(const xmlNode* node);
std::string NodeText(const xmlNode* node);
void SetNodeText(xmlNode* node, std::string_view text);
// Line breaks taken out of every text of the subtree.
void RemoveLineBreaks(xmlNode* node);
// The text without CR and LF.
std::string WithoutLineBreaks(std::string_view text);

// --- the XML declaration ---------------------------------------------------
inline constexpr std::string_view kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The text begins with a declaration naming UTF-8 ("encoding" and later
// "utf-8" within its first 50 characters, any case).
bool DeclaresUtf8(std::string_view text);
// The leading "<?" ... "?>", or empty.
std::string_view Declaration(std::string_view text);
std::string WithoutDeclaration(std::string_view text);

}  // namespace qk::xml
