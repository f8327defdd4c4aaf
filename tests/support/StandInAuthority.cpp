/*
 * Runs a local TLS server that plays the tax authority for tests: it judges incoming SOAP requests
 * and answers with replies a test has scripted. Script stores the replies or a responder for a
 * service; the server passes requests to Handle, which has Judge check envelope, schema,
 * signatures and access keys, records the request with the problems found, and picks the reply
 * that Wire wraps in SOAP. A request with problems gets a 400 fault listing them, whatever was
 * scripted. The tables at the top drive the judging, so a new service or message starts with a row
 * there. Scripts, responders, served counts and recorded requests are shared between the test and
 * the server under one mutex.
 */
#include "support/StandInAuthority.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <zlib.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <string_view>

#include "platform/text/Binary.h"
#include "platform/text/CalcDigito.h"
#include "platform/text/Encoding.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace fs = std::filesystem;

namespace qk::test {

namespace {

constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kDsig = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kNFeNs = "http://www.portalfiscal.inf.br/nfe";
constexpr std::string_view kMDFeNs = "http://www.portalfiscal.inf.br/mdfe";

// What Judge needs to unwrap a request and Wire needs to wrap the answer. The last three members
// have defaults, so an NF-e row can stop after signedRequest.
struct Service {
    std::string_view name;       // last segment of the path
    std::string_view wsdl;       // after the family's WSDL namespace
    // Judge takes one step per segment, and each element must be the first one inside its parent
    // and stand in the service's WSDL namespace.
    std::string_view bodyPath;   // elements from the Body down to the message, "/" between
    // The "%" is replaced by the WSDL namespace in Wire. The closing text in resultClose must end
    // the same elements in reverse order, or the envelope is not well formed.
    std::string_view resultOpen; // what wraps the answer message in the answer's Body
    std::string_view resultClose;
    // When true, a message without a Signature is a problem. When false, a signature that is
    // present is still verified.
    bool signedRequest;
    std::string_view family = "nfe";  // the portal's path of its WSDL namespace
    bool packed = false;              // the message comes gzipped and in Base64
    std::string_view header = {};     // the header element it requires, when any
};

// A service must have a row here before Script accepts its name and before Judge goes past its
// first test.
constexpr Service kServices[] = {
    {"NfeStatusServico4", "NFeStatusServico4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>", false},
    {"NfeAutorizacao4", "NFeAutorizacao4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>", true},
    {"NfeRetAutorizacao4", "NFeRetAutorizacao4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>",
     false},
    {"NfeConsultaProtocolo4", "NFeConsultaProtocolo4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">",
     "</nfeResultMsg>", false},
    {"NfeInutilizacao4", "NFeInutilizacao4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>", true},
    {"NFeRecepcaoEvento4", "NFeRecepcaoEvento4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>",
     true},
    {"NFeDistribuicaoDFe", "NFeDistribuicaoDFe", "nfeDistDFeInteresse/nfeDadosMsg",
     "<nfeDistDFeInteresseResponse xmlns=\"%\"><nfeDistDFeInteresseResult>",
     "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>", false},
    {"CadConsultaCadastro4", "CadConsultaCadastro4", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>",
     false},
    {"CscNFCe", "CscNFCe", "nfeDadosMsg", "<nfeResultMsg xmlns=\"%\">", "</nfeResultMsg>", false},
    {"MDFeStatusServico", "MDFeStatusServico", "mdfeDadosMsg", "<mdfeStatusServicoMDFResult xmlns=\"%\">",
     "</mdfeStatusServicoMDFResult>", false, "mdfe", false, "mdfeCabecMsg"},
    {"MDFeRecepcaoSinc", "MDFeRecepcaoSinc", "mdfeDadosMsg", "<mdfeRecepcaoResult xmlns=\"%\">",
     "</mdfeRecepcaoResult>", true, "mdfe", true, "mdfeCabecMsg"},
    {"MDFeRecepcao", "MDFeRecepcao", "mdfeDadosMsg", "<mdfeRecepcaoLoteResult xmlns=\"%\">",
     "</mdfeRecepcaoLoteResult>", true, "mdfe", false, "mdfeCabecMsg"},
    {"MDFeRetRecepcao", "MDFeRetRecepcao", "mdfeDadosMsg", "<mdfeRetRecepcaoResult xmlns=\"%\">",
     "</mdfeRetRecepcaoResult>", false, "mdfe", false, "mdfeCabecMsg"},
    {"MDFeConsulta", "MDFeConsulta", "mdfeDadosMsg", "<mdfeConsultaMDFResult xmlns=\"%\">",
     "</mdfeConsultaMDFResult>", false, "mdfe", false, "mdfeCabecMsg"},
    {"MDFeConsNaoEnc", "MDFeConsNaoEnc", "mdfeDadosMsg", "<mdfeConsNaoEncResult xmlns=\"%\">",
     "</mdfeConsNaoEncResult>", false, "mdfe", false, "mdfeCabecMsg"},
    {"MDFeRecepcaoEvento", "MDFeRecepcaoEvento", "mdfeDadosMsg", "<mdfeRecepcaoEventoResult xmlns=\"%\">",
     "</mdfeRecepcaoEventoResult>", true, "mdfe", false, "mdfeCabecMsg"},
    {"MDFeDistribuicaoDFe", "MDFeDistribuicaoDFe", "mdfeDadosMsg", "<mdfeDistDFeInteresseResult xmlns=\"%\">",
     "</mdfeDistDFeInteresseResult>", false, "mdfe", false, "mdfeCabecMsg"},
};

// States whose service wants the message under other elements than the
// service's usual ones; the state is the one the message asks about (its UF).
struct StateBodyPath {
    std::string_view service;
    // Compared exactly with the text of the first NF-e UF element found in the Body.
    std::string_view uf;
    std::string_view bodyPath;
};

// A CadConsultaCadastro4 request asking about MT must wrap its message in consultaCadastro and
// then nfeDadosMsg; one asking about another state keeps the plain nfeDadosMsg of kServices.
constexpr StateBodyPath kStateBodyPaths[] = {
    {"CadConsultaCadastro4", "MT", "consultaCadastro/nfeDadosMsg"},
};

// The official schema of a message, by its root element; the events by their type.
struct MessageSchema {
    std::string_view root;
    // Compared with the first tpEvento text in the message.
    std::string_view eventType;  // empty: any
    std::string_view file;       // under the shared schemas folder
};

// The first row that fits wins, so a row with an empty event type must come after the typed rows
// of the same root. An envEvento of type 110111 takes the cancellation schema, while a type
// without a row of its own falls to envEvento_v1.00.xsd. Roots covered by kHandLayouts are settled
// before this table is read.
constexpr MessageSchema kSchemas[] = {
    {"consStatServ", "", "nfe/consStatServ_v4.00.xsd"},
    {"retConsStatServ", "", "nfe/retConsStatServ_v4.00.xsd"},
    {"enviNFe", "", "nfe/enviNFe_v4.00.xsd"},
    {"retEnviNFe", "", "nfe/retEnviNFe_v4.00.xsd"},
    {"consReciNFe", "", "nfe/consReciNFe_v4.00.xsd"},
    {"retConsReciNFe", "", "nfe/retConsReciNFe_v4.00.xsd"},
    {"consSitNFe", "", "nfe/consSitNFe_v4.00.xsd"},
    {"retConsSitNFe", "", "nfe/retConsSitNFe_v4.00.xsd"},
    {"inutNFe", "", "nfe/inutNFe_v4.00.xsd"},
    {"retInutNFe", "", "nfe/retInutNFe_v4.00.xsd"},
    {"envEvento", "110110", "nfe/envCCe_v1.00.xsd"},
    {"envEvento", "110111", "nfe-cancel/envEventoCancNFe_v1.00.xsd"},
    {"envEvento", "110140", "nfe/envEPEC_v1.00.xsd"},
    {"envEvento", "110150", "nfe-cancel/envEventoAtorInteressado_v1.00.xsd"},
    {"envEvento", "210200", "nfe/envConfRecebto_v1.00.xsd"},
    {"envEvento", "210210", "nfe/envConfRecebto_v1.00.xsd"},
    {"envEvento", "210220", "nfe/envConfRecebto_v1.00.xsd"},
    {"envEvento", "210240", "nfe/envConfRecebto_v1.00.xsd"},
    {"envEvento", "", "nfe/envEvento_v1.00.xsd"},
    {"retEnvEvento", "110111", "nfe-cancel/retEnvEventoCancNFe_v1.00.xsd"},
    {"retEnvEvento", "110140", "nfe/retEnvEPEC_v1.00.xsd"},
    {"retEnvEvento", "", "nfe/retEnvEvento_v1.00.xsd"},
    {"distDFeInt", "", "nfe/distDFeInt_v1.01.xsd"},
    {"retDistDFeInt", "", "nfe/retDistDFeInt_v1.01.xsd"},
    {"resNFe", "", "nfe/resNFe_v1.01.xsd"},
    {"resEvento", "", "nfe/resEvento_v1.01.xsd"},
    {"consStatServMDFe", "", "mdfe/consStatServMDFe_v3.00.xsd"},
    {"retConsStatServMDFe", "", "mdfe/retConsStatServMDFe_v3.00.xsd"},
    {"MDFe", "", "mdfe/mdfe_v3.00.xsd"},
    {"retMDFe", "", "mdfe/retMDFe_v3.00.xsd"},
    {"enviMDFe", "", "mdfe/enviMDFe_v3.00.xsd"},
    {"retEnviMDFe", "", "mdfe/retEnviMDFe_v3.00.xsd"},
    {"consReciMDFe", "", "mdfe/consReciMDFe_v3.00.xsd"},
    {"retConsReciMDFe", "", "mdfe/retConsReciMDFe_v3.00.xsd"},
    {"consSitMDFe", "", "mdfe/consSitMDFe_v3.00.xsd"},
    {"retConsSitMDFe", "", "mdfe/retConsSitMDFe_v3.00.xsd"},
    {"eventoMDFe", "", "mdfe/eventoMDFe_v3.00.xsd"},
    {"retEventoMDFe", "", "mdfe/retEventoMDFe_v3.00.xsd"},
    {"consMDFeNaoEnc", "", "mdfe/consMDFeNaoEnc_v3.00.xsd"},
    {"retConsMDFeNaoEnc", "", "mdfe/retConsMDFeNaoEnc_v3.00.xsd"},
};

// Messages without a published schema, checked by hand: each element in
// order, its text against a pattern, or its own elements. Occurrence: '1'
// exactly once, '?' at most once, '*' any number, 'c' one of the adjacent 'c'
// rules once ('d' likewise, for a second choice right after a first).
struct Rule {
    std::string_view name;
    std::string_view pattern;  // ECMAScript regex over the whole text; empty for a group
    char occurs;
    // A non-null pointer makes the rule a group, and the pattern is then not used. The rule keeps
    // only the pointer, so the array must outlive it, as the constexpr arrays at namespace scope
    // do.
    const Rule* children = nullptr;
    std::size_t childCount = 0;
};

// Takes the array by reference so that its length is deduced and the child count cannot drift from
// the table.
template <std::size_t N>
constexpr Rule Group(std::string_view name, char occurs, const Rule (&children)[N]) {
    return {name, "", occurs, children, N};
}

// Text that starts and ends with a non-blank: "A" and "A B" match, while an empty text, " A" and
// "A " do not. The dot does not match a line break, so the text must also stay on one line.
constexpr std::string_view kText = "[^\\s](.*[^\\s])?";
constexpr std::string_view kDateTime = "\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}([-+]\\d{2}:\\d{2})?";
constexpr std::string_view kDate = "\\d{4}-\\d{2}-\\d{2}";

// IE, CNPJ and CPF are adjacent 'c' rules and so form one choice: the query must carry exactly one
// of them, after UF.
constexpr Rule kConsCadQuery[] = {
    {"xServ", "CONS-CAD", '1'},
    {"UF", "[A-Z]{2}", '1'},
    {"IE", "ISENTO|\\d{2,14}", 'c'},
    {"CNPJ", "\\d{14}", 'c'},
    {"CPF", "\\d{11}", 'c'},
};
constexpr Rule kConsCad[] = {Group("infCons", '1', kConsCadQuery)};

// Each part may be missing, but those present must keep this order, since CheckRules moves through
// the rules only forwards.
constexpr Rule kAddress[] = {
    {"xLgr", kText, '?'}, {"nro", kText, '?'}, {"xCpl", kText, '?'}, {"xBairro", kText, '?'},
    {"cMun", "\\d{7}", '?'}, {"xMun", kText, '?'}, {"CEP", "\\d{7,8}", '?'},
};
// CNPJ and CPF form a choice here, so a registration needs exactly one of the two.
constexpr Rule kRegistration[] = {
    {"IE", "ISENTO|\\d{2,14}", '1'},
    {"CNPJ", "\\d{3,14}", 'c'},
    {"CPF", "\\d{3,11}", 'c'},
    {"UF", "[A-Z]{2}", '1'},
    {"cSit", "[01]", '1'},
    {"indCredNFe", "[0-9]", '1'},
    {"indCredCTe", "[0-9]", '1'},
    {"xNome", kText, '1'},
    {"xFant", kText, '?'},
    {"xRegApur", kText, '?'},
    {"CNAE", "\\d{6,7}", '?'},
    {"dIniAtiv", kDate, '?'},
    {"dUltSit", kDate, '?'},
    {"dBaixa", kDate, '?'},
    {"IEUnica", kText, '?'},
    {"IEAtual", kText, '?'},
    Group("ender", '?', kAddress),
};
// Unlike in kRegistration, IE, CNPJ and CPF are separate optional rules here, so the answer may
// carry none of them or several.
constexpr Rule kConsCadAnswer[] = {
    {"verAplic", kText, '1'},
    {"cStat", "\\d{3}", '1'},
    {"xMotivo", kText, '1'},
    {"UF", "[A-Z]{2}", '1'},
    {"IE", "ISENTO|\\d{2,14}", '?'},
    {"CNPJ", "\\d{3,14}", '?'},
    {"CPF", "\\d{3,11}", '?'},
    {"dhCons", kDateTime, '1'},
    {"cUF", "\\d{2}", '1'},
    Group("infCad", '*', kRegistration),
};
constexpr Rule kRetConsCad[] = {Group("infCons", '1', kConsCadAnswer)};

constexpr Rule kCscCode[] = {{"idCsc", "\\d{1,6}", '1'}, {"codigoCsc", "[0-9A-Za-z]{16,36}", '1'}};
constexpr Rule kAdmCsc[] = {
    {"tpAmb", "[12]", '1'},
    {"indOp", "[123]", '1'},
    {"raizCNPJ", "\\d{8}", '1'},
    Group("dadosCsc", '?', kCscCode),
};
// The answer may list any number of codes, where the request in kAdmCsc takes at most one.
constexpr Rule kRetAdmCsc[] = {
    {"tpAmb", "[12]", '1'},
    {"indOp", "[123]", '1'},
    {"cStat", "\\d{3}", '1'},
    {"xMotivo", kText, '1'},
    Group("dadosCsc", '*', kCscCode),
};

constexpr Rule kMDFeDistNsu[] = {{"ultNSU", "\\d{15}", '1'}};
constexpr Rule kMDFeConsNsu[] = {{"NSU", "\\d{15}", '1'}};
constexpr Rule kMDFeConsKey[] = {{"chMDFe", "\\d{44}", '1'}};
// Two choices stand side by side: who asks (CNPJ or CPF) and what is asked (distNSU, consNSU or
// consChMDFe). With 'c' on all five rules they would merge into one choice, and the distNSU after
// a CNPJ would be reported as unexpected.
constexpr Rule kMDFeDist[] = {
    {"tpAmb", "[12]", '1'},
    {"CNPJ", "\\d{14}", 'c'},
    {"CPF", "\\d{11}", 'c'},
    Group("distNSU", 'd', kMDFeDistNsu),
    Group("consNSU", 'd', kMDFeConsNsu),
    Group("consChMDFe", 'd', kMDFeConsKey),
};
// Checks just the Base64 alphabet; the packed document inside is not opened.
constexpr Rule kMDFeDocZip[] = {{"docZip", "[A-Za-z0-9+/=]+", '*'}};
constexpr Rule kMDFeRetDist[] = {
    {"tpAmb", "[12]", '1'},
    {"verAplic", kText, '1'},
    {"cStat", "\\d{3}", '1'},
    {"xMotivo", kText, '1'},
    {"dhResp", kDateTime, '1'},
    {"ultNSU", "\\d{15}", '?'},
    {"maxNSU", "\\d{15}", '?'},
    Group("loteDistDFeInt", '?', kMDFeDocZip),
};

// Ties a root element to its exact versao, its rules and the namespace that the root and the
// elements under it must have.
struct HandLayout {
    std::string_view root;
    std::string_view version;
    const Rule* rules;
    std::size_t ruleCount;
    std::string_view ns;
};

template <std::size_t N>
constexpr HandLayout Layout(std::string_view root, std::string_view version, const Rule (&rules)[N],
                            std::string_view ns = kNFeNs) {
    return {root, version, rules, N, ns};
}

// The two manifest layouts share their root names with rows of kSchemas. HandProblems tells them
// apart by namespace, so an NF-e distDFeInt still goes to its official schema.
constexpr HandLayout kHandLayouts[] = {
    Layout("ConsCad", "2.00", kConsCad),
    Layout("retConsCad", "2.00", kRetConsCad),
    Layout("admCscNFCe", "1.00", kAdmCsc),
    Layout("retAdmCscNFCe", "1.00", kRetAdmCsc),
    // The manifests' distribution is asked in the NF-e's form, in the MDF-e
    // namespace, which no published schema describes.
    Layout("distDFeInt", "1.00", kMDFeDist, kMDFeNs),
    Layout("retDistDFeInt", "1.00", kMDFeRetDist, kMDFeNs),
};

// Returns a row of the static table, valid for the whole run, or null for an unknown name. Script
// and Handle use the row's own spelling as the map key, so whatever spelling SameText accepts
// leads to the same script.
const Service* FindService(std::string_view name) {
    for (const auto& s : kServices)
        if (SameText(s.name, name)) return &s;
    return nullptr;
}

// For the MDFeConsulta row the result ends in mdfe/wsdl/MDFeConsulta. Judge expects this namespace
// on the request's wrappers and Wire writes it into the answer's.
std::string WsdlOf(const Service& s) {
    return "http://www.portalfiscal.inf.br/" + std::string(s.family) + "/wsdl/" + std::string(s.wsdl);
}

// --- libxml2 pieces ------------------------------------------------------------

struct DocFree {
    // Frees the whole tree, so node pointers taken from a Doc must not be used after it goes.
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// The local name, without a declared prefix: soap:Body gives "Body". Where the namespace matters,
// the caller must compare NsOf as well.
std::string Name(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }
std::string NsOf(const xmlNode* n) { return n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : ""; }

// Joins the text of the node and its descendants. libxml2 hands out an allocated copy, which has
// to be freed here after it is taken into the string.
std::string TextOf(xmlNode* n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
}

// The search starts at the given node itself, so callers pass a children or next pointer. Blank
// text and comments between elements are skipped, and null gives null.
xmlNode* FirstElement(xmlNode* n) {
    for (; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
}

// Looks at direct children only and ignores the namespace. A null parent gives null, which lets
// callers chain lookups and test just the last result.
xmlNode* Child(xmlNode* parent, std::string_view name) {
    for (xmlNode* c = FirstElement(parent ? parent->children : nullptr); c; c = FirstElement(c->next))
        if (Name(c) == name) return c;
    return nullptr;
}

// Visits the given node, its later siblings and their descendants in document order, a parent
// before its children. A return inside the callback ends the work on that element, not the walk.
template <class F>
void EachElement(xmlNode* n, F&& f) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        f(n);
        EachElement(n->children, f);
    }
}

// Gives a null Doc when the text is not well formed. libxml2's own messages are silenced because
// callers report the failure themselves, and the parser may not fetch anything over the network.
Doc Parse(std::string_view text) {
    return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// Writes the node without added indentation, which would change the signed content. Namespace
// declarations made on an ancestor are not carried along, so a message that leans on one from the
// envelope loses it here.
std::string Dump(xmlNode* node) {
    xmlBuffer* buf = xmlBufferCreate();
    xmlNodeDump(buf, node->doc, node, 0, 0);
    std::string s(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return s;
}

// Needed wherever free text goes into markup built by hand: "a < b" becomes "a &lt; b".
std::string Escaped(const std::string& text) {
    xmlChar* e = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(text.c_str()));
    std::string s = reinterpret_cast<const char*>(e);
    xmlFree(e);
    return s;
}

// Parsed schemas live for the whole run; libxml2 validates against one from
// several threads once it is parsed.
xmlSchema* SchemaFor(const fs::path& file) {
    static std::mutex lock;
    static std::map<fs::path, xmlSchema*> cache;
    // Held during the compilation too, so two threads asking for the same new file compile it
    // once.
    std::lock_guard guard(lock);
    auto found = cache.find(file);
    if (found != cache.end()) return found->second;
    xmlSchemaParserCtxt* ctx = xmlSchemaNewParserCtxt(file.c_str());
    xmlSchema* schema = ctx ? xmlSchemaParse(ctx) : nullptr;
    if (ctx) xmlSchemaFreeParserCtxt(ctx);
    // A failure is not cached, so the next call for the file tries again.
    if (!schema) throw std::runtime_error("stand-in authority: cannot compile " + file.string());
    cache.emplace(file, schema);
    return schema;
}

// The callback libxml2 calls for each validation error; user is the vector given when it was
// registered. The messages end in a line break, which Trim removes.
void CollectError(void* user, const xmlError* error) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    out->push_back(Trim(error->message ? error->message : "schema error"));
}

std::string FamilyOf(std::string_view ns) { return ns == kMDFeNs ? "MDF-e" : "NF-e"; }

// The elements under `parent` against the rules, in order.
void CheckRules(xmlNode* parent, const Rule* rules, std::size_t count, const std::string& where,
                std::string_view ns, std::vector<std::string>& problems) {
    // Collecting the elements first leaves out comments and blank text, so the rules can be
    // matched by a plain index.
    std::vector<xmlNode*> elements;
    for (xmlNode* c = FirstElement(parent->children); c; c = FirstElement(c->next)) elements.push_back(c);
    for (xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE && !Trim(TextOf(c)).empty() && count > 0)
            problems.push_back(where + ": text between the elements");
    // The cursor moves only when a rule takes an element. For kConsCadQuery with xServ, UF and
    // CPF, the first two rules take elements 0 and 1 and the choice takes element 2. Were UF
    // missing, it alone would be reported, because the cursor would wait at CPF for the choice.
    std::size_t at = 0;
    const auto check = [&](xmlNode* n, const Rule& rule) {
        const std::string path = where + "/" + std::string(rule.name);
        // A wrong namespace does not stop the check, so one run also reports what is wrong with
        // the content.
        if (NsOf(n) != ns) problems.push_back(path + ": outside the " + FamilyOf(ns) + " namespace");
        // A group recurses with the longer path, so a problem names its place, as in
        // ConsCad/infCons/UF. For a plain element regex_match tests the whole text, which is why
        // the patterns carry no anchors.
        if (rule.children) {
            CheckRules(n, rule.children, rule.childCount, path, ns, problems);
        } else if (!std::regex_match(TextOf(n), std::regex(std::string(rule.pattern)))) {
            problems.push_back(path + ": \"" + TextOf(n) + "\" does not match " + std::string(rule.pattern));
        }
    };
    const auto nextIs = [&](std::string_view name) { return at < elements.size() && Name(elements[at]) == name; };
    for (std::size_t r = 0; r < count; ++r) {
        const Rule& rule = rules[r];
        if (rule.occurs == 'c' || rule.occurs == 'd') {
            // Finds the end of the choice: the run of adjacent rules with the same letter. In
            // kMDFeDist, starting at CNPJ (1), it stops at CPF (2), because distNSU (3) has the
            // letter 'd'.
            std::size_t last = r;
            while (last + 1 < count && rules[last + 1].occurs == rule.occurs) ++last;
            // At most one element is taken for the choice. A second alternative stays at the
            // cursor and is reported by a later step.
            bool found = false;
            for (std::size_t k = r; k <= last && !found; ++k)
                if (nextIs(rules[k].name)) {
                    check(elements[at++], rules[k]);
                    found = true;
                }
            if (!found) problems.push_back(where + ": none of <" + std::string(rule.name) + "> and the others of its choice");
            // Skips the other rules of the choice; the loop's own increment then moves to the rule
            // after them.
            r = last;
        } else if (rule.occurs == '1') {
            if (nextIs(rule.name))
                check(elements[at++], rule);
            else
                problems.push_back(where + ": <" + std::string(rule.name) + "> missing or out of order");
        } else {
            // An absent element is no problem here. For '*' the loop runs while the name repeats;
            // for '?' it stops after one, leaving a second occurrence to be reported.
            while (nextIs(rule.name)) {
                check(elements[at++], rule);
                if (rule.occurs == '?') break;
            }
        }
    }
    // What the rules did not take is surplus, repeated or out of order.
    for (; at < elements.size(); ++at) problems.push_back(where + ": unexpected <" + Name(elements[at]) + ">");
}

// The checks by hand of a message without a published schema; false when
// there are none for its root.
bool HandProblems(xmlNode* root, std::vector<std::string>& problems) {
    for (const HandLayout& layout : kHandLayouts) {
        // An NF-e layout claims its root in whatever namespace it comes, so that a wrong one can
        // be reported below. A layout of another namespace claims the root only when the namespace
        // matches, which leaves the NF-e distDFeInt to kSchemas.
        if (layout.root != Name(root) || (NsOf(root) != layout.ns && layout.ns != kNFeNs)) continue;
        if (NsOf(root) != layout.ns) problems.push_back("<" + Name(root) + "> outside the " + FamilyOf(layout.ns) + " namespace");
        xmlChar* v = xmlGetProp(root, BAD_CAST "versao");
        // A missing versao reads as an empty string and so is reported as a wrong version.
        const std::string version = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        if (version != layout.version)
            problems.push_back("<" + Name(root) + "> versao \"" + version + "\" instead of " + std::string(layout.version));
        CheckRules(root, layout.rules, layout.ruleCount, Name(root), layout.ns, problems);
        // True says that the message was covered by a layout, not that it passed; the verdict is
        // in problems.
        return true;
    }
    return false;
}

// The schema's complaints about the document; empty when it validates.
std::vector<std::string> SchemaProblems(xmlDoc* doc) {
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) return {"empty message"};
    // A message with a hand layout ends here, even when no problem was found, because no official
    // schema is to be looked up for it.
    if (std::vector<std::string> problems; HandProblems(root, problems)) return problems;
    std::string eventType;
    EachElement(root, [&](xmlNode* n) {
        // The first tpEvento decides the schema for the whole batch, even when later events in it
        // have another type.
        if (eventType.empty() && Name(n) == "tpEvento") eventType = TextOf(n);
    });
    const MessageSchema* chosen = nullptr;
    for (const auto& s : kSchemas)
        if (s.root == Name(root) && (s.eventType.empty() || s.eventType == eventType)) {
            chosen = &s;
            break;
        }
    if (!chosen) return {"no official schema for <" + Name(root) + ">"};
    xmlSchemaValidCtxt* ctx = xmlSchemaNewValidCtxt(SchemaFor(SchemaFile(std::string(chosen->file))));
    std::vector<std::string> problems;
    // Must be registered before the validation runs, or the errors would not reach the vector.
    xmlSchemaSetValidStructuredErrors(ctx, reinterpret_cast<xmlStructuredErrorFunc>(CollectError), &problems);
    const int rc = xmlSchemaValidateDoc(ctx, doc);
    xmlSchemaFreeValidCtxt(ctx);
    // Zero means valid, a positive code invalid and a negative one an internal failure. A non-zero
    // result without a collected message still has to count as a problem, since callers look only
    // at whether the list is empty.
    if (rc != 0 && problems.empty()) problems.push_back("does not validate against " + std::string(chosen->file));
    return problems;
}

// The groups the MDF-e schemas leave unchecked (the modal, an event's
// detail), each against its own schema; the NF-e's are judged whole.
constexpr std::pair<std::string_view, std::string_view> kPartSchemas[] = {
    {"rodo", "mdfe/mdfeModalRodoviario_v3.00.xsd"},
    {"aereo", "mdfe/mdfeModalAereo_v3.00.xsd"},
    {"aquav", "mdfe/mdfeModalAquaviario_v3.00.xsd"},
    {"ferrov", "mdfe/mdfeModalFerroviario_v3.00.xsd"},
    {"evCancMDFe", "mdfe/evCancMDFe_v3.00.xsd"},
    {"evEncMDFe", "mdfe/evEncMDFe_v3.00.xsd"},
    {"evIncCondutorMDFe", "mdfe/evIncCondutorMDFe_v3.00.xsd"},
    {"evIncDFeMDFe", "mdfe/evInclusaoDFeMDFe_v3.00.xsd"},
    {"evPagtoOperMDFe", "mdfe/evPagtoOperMDFe_v3.00.xsd"},
    {"evConfirmaServMDFe", "mdfe/evConfirmaServMDFe_v3.00.xsd"},
    {"evAlteracaoPagtoServMDFe", "mdfe/evAlteracaoPagtoServMDFe_v3.00.xsd"},
};

std::vector<std::string> PartProblems(xmlNode* root) {
    std::vector<std::string> problems;
    EachElement(root, [&](xmlNode* n) {
        // The namespace test keeps an NF-e detEvento out, as its content is covered by the event's
        // own schema.
        if ((Name(n) != "infModal" && Name(n) != "detEvento") || NsOf(n) != kMDFeNs) return;
        xmlNode* part = FirstElement(n->children);
        if (!part) {
            problems.push_back("empty <" + Name(n) + ">");
            return;
        }
        const auto* row = std::find_if(std::begin(kPartSchemas), std::end(kPartSchemas),
                                       [&](const auto& r) { return r.first == Name(part); });
        if (row == std::end(kPartSchemas)) {
            problems.push_back("<" + Name(part) + "> inside <" + Name(n) + "> has no schema");
            return;
        }
        // Validation starts at a document's root, so the part is copied into a document of its
        // own. The original tree stays as it was, and the copy is freed with alone.
        Doc alone(xmlNewDoc(BAD_CAST "1.0"));
        xmlDocSetRootElement(alone.get(), xmlDocCopyNode(part, alone.get(), 1));
        // The part may use a namespace declared on an ancestor that was not copied; this makes the
        // new tree declare what its nodes use.
        xmlReconciliateNs(alone.get(), xmlDocGetRootElement(alone.get()));
        xmlSchemaValidCtxt* ctx = xmlSchemaNewValidCtxt(SchemaFor(SchemaFile(std::string(row->second))));
        std::vector<std::string> found;
        xmlSchemaSetValidStructuredErrors(ctx, reinterpret_cast<xmlStructuredErrorFunc>(CollectError), &found);
        const int rc = xmlSchemaValidateDoc(ctx, alone.get());
        xmlSchemaFreeValidCtxt(ctx);
        if (rc != 0 && found.empty()) found.push_back("does not validate against " + std::string(row->second));
        // The part's name goes in front, since the part was validated apart from the message and
        // the error would not show where it belongs.
        for (auto& f : found) problems.push_back("<" + Name(part) + ">: " + f);
    });
    return problems;
}

// A gzip member (RFC 1952) unpacked; false when the bytes are not one.
bool Gunzip(const std::string& bytes, std::string& out) {
    // A gzip member takes at least 18 bytes, 10 of header and 8 of trailer, and begins with 1f 8b.
    // The size test comes first so that both bytes can be read.
    if (bytes.size() < 18 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
        static_cast<unsigned char>(bytes[1]) != 0x8b)
        return false;
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect the gzip wrapper and check its trailer,
    // instead of a zlib header.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    char buffer[16384];
    int rc = Z_OK;
    // Each turn yields up to 16384 bytes, so 40000 bytes come out as 16384, 16384 and 7232. The
    // end of the stream or an error stops the loop; truncated input stops it too, because inflate
    // then reports that it can make no progress.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    // The stream must have ended with no input left over, so bytes after the member make the
    // result false. In that case out still holds what was unpacked.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

// --- signatures (enveloped, inclusive C14N, RSA with SHA-1 or SHA-256) ---------

bool Inside(xmlNode* node, xmlNode* ancestor) {
    // The node counts as inside itself, so the top element of a subset belongs to it.
    for (; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}

// Handed to Visible through libxml2's untyped user pointer, to tell it which nodes go into the
// canonical text.
struct Subset {
    xmlNode* top;
    xmlNode* leftOut;  // the signature itself, under the enveloped transform
};

// libxml2 asks this for each node, including attributes and namespace declarations. A declaration
// is really an xmlNs, which has no parent link to follow, so the element passed as parent stands
// in for it.
int Visible(void* user, xmlNode* node, xmlNode* parent) {
    auto* s = static_cast<Subset*>(user);
    xmlNode* element = node->type == XML_NAMESPACE_DECL ? parent : node;
    return Inside(element, s->top) && !(s->leftOut && Inside(element, s->leftOut)) ? 1 : 0;
}

// Canonicalizes a subtree in place, not a copy of it, because inclusive C14N also renders the
// namespaces the subtree inherits from its ancestors. Gives an empty text when libxml2 fails.
std::string Canonical(xmlDoc* doc, xmlNode* top, xmlNode* leftOut) {
    Subset subset{top, leftOut};
    xmlOutputBuffer* buffer = xmlAllocOutputBuffer(nullptr);
    int rc = xmlC14NExecute(doc, Visible, &subset, XML_C14N_1_0, nullptr, 0, buffer);
    std::string text;
    if (rc >= 0) {
        // The content belongs to the output buffer, so it has to be copied before the buffer is
        // closed.
        const xmlChar* content = xmlOutputBufferGetContent(buffer);
        text.assign(reinterpret_cast<const char*>(content), xmlOutputBufferGetSize(buffer));
    }
    xmlOutputBufferClose(buffer);
    return text;
}

// Testing the ending lets one function serve both kinds of identifier: "sha1" ends the digest's
// name as well as "rsa-sha1". Null stands for an algorithm that is missing or not handled.
const EVP_MD* DigestOf(const std::string& algorithm) {
    if (EndsWith(algorithm, "sha1")) return EVP_sha1();
    if (EndsWith(algorithm, "sha256")) return EVP_sha256();
    return nullptr;
}

// Returns raw bytes, 20 for SHA-1 and 32 for SHA-256; the caller puts them in Base64 for the
// comparison.
std::string Digest(const EVP_MD* md, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), out, &n, md, nullptr);
    return std::string(reinterpret_cast<char*>(out), n);
}

// Base64 inside XML may be broken over several lines, and the digest is compared as text, so
// blanks have to go first.
std::string NoBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    return text;
}

// What is wrong with one signature; empty when it holds.
std::string CheckSignature(xmlDoc* doc, xmlNode* signature) {
    // The checks run from the reference's digest to the signature value, and the first fault found
    // is the one returned. Child passes null along, so a missing SignedInfo or KeyInfo shows up in
    // the single test below.
    xmlNode* signedInfo = Child(signature, "SignedInfo");
    xmlNode* reference = Child(signedInfo, "Reference");
    xmlNode* signatureValue = Child(signature, "SignatureValue");
    xmlNode* certificate = Child(Child(Child(signature, "KeyInfo"), "X509Data"), "X509Certificate");
    if (!reference || !signatureValue || !certificate) return "incomplete signature";
    xmlChar* uri = xmlGetProp(reference, BAD_CAST "URI");
    std::string id = uri ? reinterpret_cast<const char*>(uri) : "";
    xmlFree(uri);
    if (!StartsWith(id, "#")) return "signature reference without a local URI";
    // Drops the "#", leaving the bare value to compare with the Id attributes.
    id.erase(0, 1);
    xmlNode* referenced = nullptr;
    // libxml2 indexes just the attributes it knows to be IDs, from a DTD or as xml:id, so a plain
    // Id has to be found by walking the message.
    EachElement(xmlDocGetRootElement(doc), [&](xmlNode* n) {
        xmlChar* v = xmlGetProp(n, BAD_CAST "Id");
        if (v && id == reinterpret_cast<const char*>(v)) referenced = n;
        xmlFree(v);
    });
    if (!referenced) return "signature reference #" + id + " names no element";

    auto algorithmOf = [](xmlNode* n) {
        xmlChar* a = n ? xmlGetProp(n, BAD_CAST "Algorithm") : nullptr;
        std::string s = a ? reinterpret_cast<const char*>(a) : "";
        xmlFree(a);
        return s;
    };
    const EVP_MD* referenceDigest = DigestOf(algorithmOf(Child(reference, "DigestMethod")));
    const EVP_MD* signatureDigest = DigestOf(algorithmOf(Child(signedInfo, "SignatureMethod")));
    if (!referenceDigest || !signatureDigest) return "unknown signature algorithm";
    // The signature sits inside the document it signs, so it is left out here; with it the digest
    // would have to cover its own value.
    const std::string digest = Digest(referenceDigest, Canonical(doc, referenced, signature));
    if (EncodeBase64(digest) != NoBlanks(TextOf(Child(reference, "DigestValue"))))
        return "digest of #" + id + " differs from the one signed";

    const std::string der = DecodeBase64(NoBlanks(TextOf(certificate)));
    // d2i_X509 moves the pointer it is given past the bytes it read, so it gets a separate
    // variable.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())), X509_free);
    if (!cert) return "signature certificate unreadable";
    // Borrowed from the certificate, so it is not freed here and cert must outlive its use.
    EVP_PKEY* key = X509_get0_pubkey(cert.get());
    // The signature value covers the canonical SignedInfo, which holds the digest checked above.
    // The two checks together tie the value to the referenced element.
    const std::string canonicalInfo = Canonical(doc, signedInfo, nullptr);
    const std::string value = DecodeBase64(NoBlanks(TextOf(signatureValue)));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // OpenSSL returns 1 for success and zero or a negative number for failure, hence the
    // comparison with 1 instead of a plain truth test.
    const bool ok = key && EVP_DigestVerifyInit(ctx.get(), nullptr, signatureDigest, nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(value.data()), value.size(),
                                     reinterpret_cast<const unsigned char*>(canonicalInfo.data()),
                                     canonicalInfo.size()) == 1;
    return ok ? "" : "signature value does not verify";
}

// --- access keys ----------------------------------------------------------------

bool KeyDigitHolds(const std::string& key) {
    if (key.size() != 44 || !IsDigits(key)) return false;
    TQkCalcDigito calc;
    // The digit computed from the first 43 must equal the 44th; subtracting '0' turns that
    // character into its number, '7' into 7.
    return calc.CalculateStandard(key.substr(0, 43)) == key[43] - '0';
}

// Looks at keys in both places they occur: as the text of chNFe and chMDFe, and inside the Id of
// infNFe and infMDFe. Other elements are passed over.
void CheckAccessKeys(xmlNode* root, std::vector<std::string>& problems) {
    EachElement(root, [&](xmlNode* n) {
        std::string key;
        if (Name(n) == "chNFe" || Name(n) == "chMDFe") {
            key = TextOf(n);
        } else if ((Name(n) == "infNFe" || Name(n) == "infMDFe") && xmlHasProp(n, BAD_CAST "Id")) {
            // A manifest's infNFe lists a carried note by its chNFe, without an Id.
            xmlChar* v = xmlGetProp(n, BAD_CAST "Id");
            key = v ? reinterpret_cast<const char*>(v) : "";
            xmlFree(v);
            // The Id carries a prefix before the key: "NFe" and 44 digits make 47 characters,
            // "MDFe" and 44 digits make 48. What is left must be exactly the 44 digits.
            if (StartsWith(key, "NFe")) key.erase(0, 3);
            if (StartsWith(key, "MDFe")) key.erase(0, 4);
        } else {
            return;
        }
        if (!KeyDigitHolds(key)) problems.push_back("access key " + key + ": wrong check digit or size");
    });
}

// --- the request as an authority judges it --------------------------------------

void Judge(AuthorityRequest& r, const Service* service) {
    // Reads r.http and r.service, which Handle sets beforehand, and fills r.message and
    // r.problems. Problems pile up as long as judging can go on; the early returns stand where the
    // next step would have nothing to work on.
    auto& problems = r.problems;
    if (!service) {
        problems.push_back("no such service: " + r.service);
        return;
    }
    if (r.http.method != "POST") problems.push_back("method " + r.http.method + " instead of POST");

    const std::string type = r.http.Header("Content-Type");
    const std::vector<std::string> parts = Split(type, ';');
    // Parameters start at index 1, after the media type, and may come in any order. The count has
    // to end at one, so a missing charset is refused just like a repeated one.
    int charsets = 0;
    for (size_t i = 1; i < parts.size(); ++i)
        if (StartsWith(LowerCase(Trim(parts[i])), "charset=")) {
            ++charsets;
            if (!SameText(Trim(parts[i]), "charset=utf-8")) problems.push_back("charset other than utf-8: " + type);
        }
    if (parts.empty() || !SameText(Trim(parts[0]), "application/soap+xml") || charsets != 1)
        problems.push_back("Content-Type is not SOAP 1.2 with one utf-8 charset: \"" + type + "\"");

    // Owns the nodes that the pointers below refer to, so it has to stay alive until the message
    // has been taken out.
    Doc envelope = Parse(r.http.body);
    xmlNode* root = envelope ? xmlDocGetRootElement(envelope.get()) : nullptr;
    if (!root) {
        problems.push_back("the body is not XML");
        return;
    }
    // A SOAP 1.1 envelope has the same local name, so only the namespace tells the two versions
    // apart.
    if (Name(root) != "Envelope" || NsOf(root) != kSoap12) {
        problems.push_back("not a SOAP 1.2 envelope: <" + Name(root) + " xmlns=\"" + NsOf(root) + "\">");
        return;
    }
    const std::string wsdl = WsdlOf(*service);
    // A Header is optional for a service that requires no element in it, but whatever stands there
    // must be in the service's namespace.
    if (xmlNode* header = Child(root, "Header")) {
        for (xmlNode* h = FirstElement(header->children); h; h = FirstElement(h->next))
            if (NsOf(h) != wsdl) problems.push_back("header <" + Name(h) + "> outside the service namespace");
    }
    // The required element must hold cUF with two digits and versaoDados in the form of "3.00". A
    // missing Header also ends up in the first message, since Child accepts null.
    if (!service->header.empty()) {
        xmlNode* cabec = Child(Child(root, "Header"), service->header);
        xmlNode* cuf = Child(cabec, "cUF");
        xmlNode* version = Child(cabec, "versaoDados");
        if (!cabec)
            problems.push_back("no <" + std::string(service->header) + "> in the SOAP Header");
        else if (!cuf || !std::regex_match(TextOf(cuf), std::regex("\\d{2}")) || !version ||
                 !std::regex_match(TextOf(version), std::regex("\\d\\.\\d{2}")))
            problems.push_back("<" + std::string(service->header) + "> without cUF and versaoDados");
    }
    xmlNode* at = Child(root, "Body");
    if (!at || NsOf(at) != kSoap12) {
        problems.push_back("envelope without a SOAP 1.2 Body");
        return;
    }
    std::string_view bodyPath = service->bodyPath;
    std::string askedState;
    // The state has to be read before the wrappers are followed, because it may change which
    // wrappers are expected.
    EachElement(at->children, [&](xmlNode* n) {
        if (askedState.empty() && Name(n) == "UF" && NsOf(n) == kNFeNs) askedState = TextOf(n);
    });
    for (const StateBodyPath& p : kStateBodyPaths)
        if (SameText(p.service, service->name) && p.uf == askedState) bodyPath = p.bodyPath;
    // For NFeDistribuicaoDFe this goes from the Body to nfeDistDFeInteresse and then to
    // nfeDadosMsg. After the loop, at is the element that directly holds the message.
    for (const std::string& step : Split(bodyPath, '/')) {
        xmlNode* next = FirstElement(at->children);
        if (!next || Name(next) != step || NsOf(next) != wsdl) {
            problems.push_back("the Body holds no <" + step + " xmlns=\"" + wsdl + "\">");
            return;
        }
        at = next;
    }
    // A packed message is text, not child elements: Base64 around a gzip member. Unpacking gives
    // the XML that the other branch gets by writing out the node.
    if (service->packed) {
        if (!Gunzip(DecodeBase64(Trim(TextOf(at))), r.message)) {
            problems.push_back("<" + Name(at) + "> holds no gzip member in Base64");
            return;
        }
    } else {
        xmlNode* messageNode = FirstElement(at->children);
        if (!messageNode) {
            problems.push_back("empty <" + Name(at) + ">");
            return;
        }
        // The message goes on as a document of its own, as the authority stores it.
        r.message = Dump(messageNode);
    }
    // Parsed again from its own text, so that schema, digests and Ids are judged without the
    // envelope around it.
    Doc message = Parse(r.message);
    if (!message) {
        problems.push_back("the message does not stand as a document of its own");
        return;
    }
    // Schema problems do not end the judging, so the test also sees signature and key problems in
    // the same list.
    for (auto& p : SchemaProblems(message.get())) problems.push_back("schema: " + p);
    for (auto& p : PartProblems(xmlDocGetRootElement(message.get()))) problems.push_back("schema: " + p);
    std::vector<xmlNode*> signatures;
    EachElement(xmlDocGetRootElement(message.get()), [&](xmlNode* n) {
        if (Name(n) == "Signature" && NsOf(n) == kDsig) signatures.push_back(n);
    });
    if (service->signedRequest && signatures.empty()) problems.push_back("the message is not signed");
    // Runs for the signatures that are there, including those in a message whose service does not
    // ask for one.
    for (xmlNode* s : signatures)
        if (std::string fault = CheckSignature(message.get(), s); !fault.empty()) problems.push_back(fault);
    CheckAccessKeys(xmlDocGetRootElement(message.get()), problems);
}

// The message goes inside an envelope that has its own declaration, and XML allows one only at the
// very start of a document. Text without a declaration is just trimmed.
std::string WithoutDeclaration(const std::string& xml) {
    std::string_view v = TrimView(xml);
    if (StartsWith(v, "<?xml")) {
        auto end = v.find("?>");
        if (end != std::string_view::npos) v.remove_prefix(end + 2);
    }
    return std::string(TrimView(v));
}

// The code is appended to the soap: prefix, so it must be a SOAP 1.2 fault code such as Sender or
// Receiver. The reason is escaped because the problem texts contain element names in angle
// brackets.
std::string Fault(std::string_view code, const std::string& reason) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + std::string(kSoap12) +
           "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:" + std::string(code) +
           "</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt-BR\">" + Escaped(reason) +
           "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
}

CannedReply Wire(const AuthorityReply& reply, const Service& service) {
    CannedReply out;
    out.delayMs = reply.delayMs;
    out.hangUp = reply.hangUp;
    out.status = reply.httpStatus;
    const bool soap11 = reply.envelope == AuthorityReply::Envelope::Soap11;
    // Comes before the other cases: a status of 500 or more sends a generic fault, and the
    // scripted message and envelope kind are not used.
    if (reply.httpStatus >= 500) {
        out.body = Fault("Receiver", "Server was unable to process request.");
        out.headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
        return out;
    }
    if (reply.hangUp) return out;
    const std::string soapNs(soap11 ? kSoap11 : kSoap12);
    std::string open = Replace(service.resultOpen, "%", WsdlOf(service));
    // The declared encoding, the bytes and the charset in Content-Type have to agree, so all three
    // follow reply.latin1.
    std::string body = std::string("<?xml version=\"1.0\" encoding=\"") + (reply.latin1 ? "ISO-8859-1" : "utf-8") +
                       "\"?><soap:Envelope xmlns:soap=\"" + soapNs +
                       "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>" +
                       open + WithoutDeclaration(reply.message) + std::string(service.resultClose) +
                       "</soap:Body></soap:Envelope>";
    // Converted after the envelope is complete, so that wrapper and message end up in the same
    // encoding.
    if (reply.latin1) body = Utf8ToCp1252(body);
    const std::string charset = reply.latin1 ? "iso-8859-1" : "utf-8";
    out.headers = {{"Content-Type", (soap11 ? "text/xml; charset=" : "application/soap+xml; charset=") + charset}};
    out.body = std::move(body);
    return out;
}

}  // namespace

// One problem per line, and empty when the request was accepted; Handle sends this text as the
// reason of its 400 fault.
std::string AuthorityRequest::Problems() const { return Join(problems, "\n"); }

AuthorityReply AuthorityReply::Answer(std::string message) {
    AuthorityReply r;
    r.message = std::move(message);
    return r;
}

// Turning the schema check off lets Script and Handle pass on an answer that a real schema would
// refuse.
AuthorityReply AuthorityReply::Hostile(std::string message) {
    AuthorityReply r = Answer(std::move(message));
    r.schemaChecked = false;
    return r;
}

AuthorityReply AuthorityReply::Slow(std::string message, int delayMs) {
    AuthorityReply r = Answer(std::move(message));
    r.delayMs = delayMs;
    return r;
}

// The message stays empty, so the schema check is skipped, and Wire returns before it builds a
// body.
AuthorityReply AuthorityReply::Dropped() {
    AuthorityReply r;
    r.hangUp = true;
    return r;
}

// The 500 makes Wire answer with its generic Receiver fault.
AuthorityReply AuthorityReply::ServerError() {
    AuthorityReply r;
    r.httpStatus = 500;
    return r;
}

StandInAuthority::StandInAuthority(const fs::path& folder, ServerCertificate serverCertificate) {
    // Untrusted gets a self-signed identity and WrongHost one issued for another host name, so a
    // client can be tested for refusing either; the remaining case uses the default host.
    TlsIdentity identity = serverCertificate == ServerCertificate::Untrusted ? MakeSelfSignedIdentity(folder)
                           : serverCertificate == ServerCertificate::WrongHost
                               ? MakeServerIdentity(folder, "outro.servidor.invalid")
                               : MakeServerIdentity(folder);
    identity.clientCa = TestCaPem();
    CertificateSpec spec;
    spec.commonName = "EMPRESA TESTE LTDA:11222333000181";
    spec.otherNameCnpj = "11222333000181";
    clientPfx_ = MakePfx(MakeCertificate(folder, "cliente", spec), ClientPassword(), false);
    // Created last because its callback uses this object, whose other members must be ready by
    // then. The callback keeps the this pointer, so the object must stay at its address while the
    // server exists.
    server_ = std::make_unique<LocalHttpServer>([this](const RecordedRequest& r) { return Handle(r); },
                                                std::move(identity));
}

// The server goes first, before the mutex and maps that its callback uses are destroyed.
StandInAuthority::~StandInAuthority() { server_.reset(); }

// A list of one reply, which Handle then repeats for each request.
void StandInAuthority::Script(const std::string& service, AuthorityReply reply) {
    Script(service, std::vector<AuthorityReply>{std::move(reply)});
}

void StandInAuthority::Script(const std::string& service, std::vector<AuthorityReply> replies) {
    const Service* known = FindService(service);
    if (!known) throw std::invalid_argument("stand-in authority: no service " + service);
    // Checked before anything is changed, so an answer that breaks its schema throws and leaves
    // the earlier script in place. Empty messages and those marked as unchecked are let through.
    for (const auto& r : replies)
        if (!r.message.empty() && r.schemaChecked) CheckAgainstSchema(r.message);
    std::lock_guard lock(mutex_);
    const std::string key(known->name);
    // A service has either a list or a responder. Handle looks for a responder first, so an old
    // one left here would hide the new list.
    responders_.erase(key);
    scripts_[key] = std::move(replies);
    // Starts the new list at its first reply, however many were served from the old one.
    served_[key] = 0;
}

// The answers are not known yet, so their schema check waits until Handle has called the
// responder.
void StandInAuthority::Script(const std::string& service, Responder responder) {
    const Service* known = FindService(service);
    if (!known) throw std::invalid_argument("stand-in authority: no service " + service);
    std::lock_guard lock(mutex_);
    scripts_.erase(std::string(known->name));
    responders_[std::string(known->name)] = std::move(responder);
}

// The name is not checked here, so a test can also address an unknown service and see it refused.
std::string StandInAuthority::Url(const std::string& service) const { return server_->BaseUrl() + "/ws/" + service; }
std::uint16_t StandInAuthority::Port() const { return server_->Port(); }
void StandInAuthority::Stop() { server_->Stop(); }
void StandInAuthority::Restart() { server_->Restart(); }
fs::path StandInAuthority::CaFile() const { return TestCaPem(); }

// Returns a copy made under the lock, so the caller can read it while the server records further
// requests.
std::vector<AuthorityRequest> StandInAuthority::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

CannedReply StandInAuthority::Handle(const RecordedRequest& http) {
    AuthorityRequest request;
    request.http = http;
    // Drops the query and keeps the last segment: "/ws/NfeStatusServico4?wsdl" gives
    // NfeStatusServico4. Without a "?" find returns npos and the whole target is kept.
    std::string path = http.target.substr(0, http.target.find('?'));
    request.service = path.substr(path.rfind('/') + 1);
    const Service* service = FindService(request.service);
    // Done before the lock is taken, so slow schema and signature work does not hold up other
    // requests or the test.
    Judge(request, service);

    AuthorityReply reply;
    Responder responder;
    bool scripted = false;
    {
        // The reply or responder is copied out and the lock released before it is used, since a
        // responder may call Requests or Script, which take the same mutex.
        std::lock_guard lock(mutex_);
        // Recorded before the verdict is acted on, so refused requests and their problems are
        // visible to the test as well.
        requests_.push_back(request);
        if (service) {
            const std::string key(service->name);
            if (auto r = responders_.find(key); r != responders_.end()) {
                responder = r->second;
            } else if (auto s = scripts_.find(key); s != scripts_.end() && !s->second.empty()) {
                size_t& n = served_[key];
                // After the last reply the list stays on it: with two replies the counts 0, 1 and
                // 2 give the indexes 0, 1 and 1. The count also advances for a request that is
                // refused below.
                reply = s->second[std::min(n, s->second.size() - 1)];
                ++n;
                scripted = true;
            }
        }
    }
    if (!request.problems.empty()) {
        CannedReply refused(400, Fault("Sender", request.Problems()));
        refused.headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
        return refused;
    }
    if (responder) {
        reply = responder(request);
        // An answer that breaks its schema throws here instead of going out to the client.
        if (!reply.message.empty() && reply.schemaChecked) CheckAgainstSchema(reply.message);
    } else if (!scripted) {
        // Reached when the service has no script or an empty list of replies.
        CannedReply unscripted(500, Fault("Receiver", "no answer scripted for " + request.service));
        unscripted.headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
        return unscripted;
    }
    // The service cannot be null here, because Judge records a problem for an unknown one and the
    // request was then refused above.
    return Wire(reply, *service);
}

// Only xMotivo is escaped; dhRecbto goes in as it stands and must already have the date and time
// form the schema asks for.
std::string StandInAuthority::StatusAnswer(int cStat, const std::string& xMotivo, int cUF, int tpAmb,
                                           const std::string& dhRecbto, int tMed) {
    return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" +
           std::to_string(tpAmb) + "</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>" + Escaped(xMotivo) + "</xMotivo><cUF>" + std::to_string(cUF) + "</cUF><dhRecbto>" +
           dhRecbto + "</dhRecbto><tMed>" + std::to_string(tMed) + "</tMed></retConsStatServ>";
}

// Applies the same SchemaProblems as for requests, hand layouts included, but not the signature
// and access-key checks. Throws with the complaints, one per line, so that a faulty answer shows
// up in the test that supplied it.
void StandInAuthority::CheckAgainstSchema(const std::string& xml) {
    Doc doc = Parse(xml);
    if (!doc) throw std::invalid_argument("stand-in authority: the answer is not XML:\n" + xml);
    const auto problems = SchemaProblems(doc.get());
    if (!problems.empty())
        throw std::invalid_argument("stand-in authority: the answer breaks its schema:\n" + Join(problems, "\n"));
}

}  // namespace qk::test
