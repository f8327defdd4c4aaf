/*
 * Turns a distribution answer into typed values and a list of unpacked documents. ReadXml takes
 * the answer's own values from the outer reader, then walks the docZip elements and hands each new
 * item to ReadDocument, which decodes it and reads it with a second reader of its own. Field reads
 * work on the group cut last, so the order of group cuts and field reads matters throughout.
 * Errors are handled at two levels: one in the answer's own values stops the reading, while one in
 * a document costs only that document.
 */
#include "dfe/runtime/RetDistDFeInt.h"

#include <exception>
#include <stdexcept>

#include "dfe/runtime/QkDFe.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/zip/Inflate.h"

namespace qk {

namespace {

// The protocol's status code and the document situation it gives.
struct SituationOfStatus {
    int cStat;
    TpcnSituacaoDFe situation;
};
constexpr SituationOfStatus kSituations[] = {
    {100, cSitNFe1}, {110, cSitNFe2}, {101, cSitNFe3}, {132, cSitNFe4}};

std::string Text(TLeitor& leitor, std::string_view tag) { return leitor.ReadField(TipoCampo::Texto, tag).AsString(); }
int Integer(TLeitor& leitor, std::string_view tag) { return leitor.ReadField(TipoCampo::Inteiro, tag).AsInteger(); }
DateTime When(TLeitor& leitor, std::string_view tag) { return leitor.ReadField(TipoCampo::DataHora, tag).AsDateTime(); }

// Converts a code through one of the pcnConversao functions and falls back to the value passed in.
// Callers pass the field itself as current, so an absent or unknown code leaves the field's
// default in place instead of raising.
template <class Enum>
Enum Converted(Enum current, Enum (*convert)(bool&, std::string_view), const std::string& code) {
    bool ok = false;
    const Enum value = convert(ok, code);
    return ok ? value : current;
}

// The document name goes along with the code because event codes are registered per document. A
// code that the conversion does not accept gives teNaoMapeado, so an event of an unknown type is
// still read and kept.
TpcnTipoEvento EventOf(const std::string& code, const std::string& documentName) {
    bool ok = false;
    const TpcnTipoEvento value = pcnConversao::StrToTpEventoDFe(ok, code, documentName);
    return ok ? value : teNaoMapeado;
}

}  // namespace

// The caller registers its document's event codes (RegisterStrToTpEventoDFe).
TRetDistDFeInt::TRetDistDFeInt(std::string documentName) : documentName_(std::move(documentName)) {}

bool TRetDistDFeInt::ReadXml() {
    try {
        // The raw text is stored before anything is parsed, so it is at hand even when the root
        // element is missing and the result is false.
        XML = Leitor.Arquivo();
        if (Leitor.ExtractGroup(1, "retDistDFeInt").empty()) return false;
        versao = Leitor.ReadAttribute("versao", "retDistDFeInt");
        tpAmb = Converted(tpAmb, &pcnConversao::StrToTpAmb, Text(Leitor, "tpAmb"));
        verAplic = Text(Leitor, "verAplic");
        cStat = Integer(Leitor, "cStat");
        xMotivo = Text(Leitor, "xMotivo");
        dhResp = When(Leitor, "dhResp");
        ultNSU = Text(Leitor, "ultNSU");
        maxNSU = Text(Leitor, "maxNSU");
    } catch (const std::exception& e) {
        // Only the message survives here: whatever the exception's type was, the caller sees a
        // std::runtime_error.
        throw std::runtime_error(e.what());
    }
    // This loop is outside the try block above, so that a failing document is dealt with below and
    // does not end the reading. Occurrences count from 1 and the first empty cut ends the loop.
    for (int i = 1;; ++i) {
        const std::string group = Leitor.ExtractGroup(1, "docZip", {}, i);
        if (group.empty()) break;
        // Copied into a local because the catch branch needs the number after the item has been
        // deleted.
        const std::string nsu = Leitor.ReadAttribute("NSU", "docZip");
        TdocZipCollectionItem& item = docZip.New();
        item.NSU = nsu;
        try {
            // An exception from the schema conversion is caught like a damaged document, so the
            // item is dropped before its content is unpacked.
            item.schema = pcnConversao::StrToSchemaDFe(Leitor.ReadAttribute("schema", "docZip"));
            ReadDocument(item);
        } catch (const std::exception& e) {
            // The item was appended just before the try, so it is the last one. Deleting it keeps
            // half-read documents out of docZip, and the item reference must not be used
            // afterwards.
            docZip.Delete(docZip.Count() - 1);
            SkippedDocuments.push_back("Documento NSU " + nsu + " ignorado: " + e.what());
        }
    }
    // True means that the answer itself was read. Documents may still have been left out, which
    // only SkippedDocuments tells.
    return true;
}

// Undoes the packing (Base64, then inflate) and tries the known document shapes in turn: summary,
// event summary, processed document and processed event. The shape is recognised by its element
// names, not by item.schema. A text that matches none leaves XML empty and the item in the list.
// Exceptions are left to ReadXml, which removes the item.
void TRetDistDFeInt::ReadDocument(TdocZipCollectionItem& item) {
    // Grupo is the docZip group just cut.
    item.InfZip = Leitor.ReadField(TipoCampo::Texto, "docZip").AsString();
    const std::string& N = documentName_;
    // The wrapper of a processed document begins with the name in lower case: "NFe" gives
    // "nfeProc", while the summary above it is "resNFe".
    const std::string n = LowerCase(N);

    TLeitor document;
    document.setArquivo(InflateBytes(DecodeBase64(item.InfZip)));
    TresDFe& res = item.resDFe;
    // Stores the group that was matched, with a declaration in front, rather than the whole
    // unpacked text. If more than one shape matched, the last one would stay.
    const auto takeXml = [&](const std::string& text) { item.XML = WithUtf8Declaration(text); };

    if (const std::string& g = document.ExtractGroup(1, "res" + N); !g.empty()) {
        takeXml(g);
        res.chDFe = Text(document, "ch" + N);
        res.CNPJCPF = document.ReadCNPJCPF();
        res.xNome = Text(document, "xNome");
        res.IE = Text(document, "IE");
        res.dhEmi = When(document, "dhEmi");
        res.tpNF = Converted(res.tpNF, &pcnConversao::StrToTpNF, Text(document, "tpNF"));
        res.vNF = document.ReadField(TipoCampo::Dec2, "vNF").AsMoney();
        res.digVal = Text(document, "digVal");
        res.dhRecbto = When(document, "dhRecbto");
        res.nProt = Text(document, "nProt");
        res.cSitDFe = Converted(res.cSitDFe, &pcnConversao::StrToSituacaoDFe, Text(document, "cSitNFe"));
    }

    if (const std::string& g = document.ExtractGroup(1, "resEvento"); !g.empty()) {
        takeXml(g);
        TresEvento& ev = item.resEvento;
        ev.cOrgao = Integer(document, "cOrgao");
        ev.CNPJCPF = document.ReadCNPJCPF();
        ev.chDFe = Text(document, "ch" + N);
        ev.dhEvento = When(document, "dhEvento");
        ev.tpEvento = EventOf(Text(document, "tpEvento"), N);
        ev.nSeqEvento = Integer(document, "nSeqEvento");
        ev.xEvento = Text(document, "xEvento");
        ev.dhRecbto = When(document, "dhRecbto");
        ev.nProt = Text(document, "nProt");
    }

    std::string processed = document.ExtractGroup(1, n + "Proc");
    // Second spelling of the wrapper: for "CTe" this looks for "cteOSProc" once "cteProc" was not
    // found.
    if (processed.empty()) processed = document.ExtractGroup(1, n + "OSProc");
    if (!processed.empty()) {
        takeXml(processed);
        // The CT-e writes its inner element as infCte, with a small "te", so the name cannot be
        // formed from documentName as it is for infNFe.
        const std::string infTag = N == "CTe" ? "infCte" : "inf" + N;
        // the key is the document's Id attribute, in either quotes, past any comment
        if (!document.ExtractGroup(2, infTag).empty()) {
            const std::string id = document.ReadAttribute("Id=", infTag);
            // The Id is the document name followed by the key: "NFe" plus 44 digits loses its
            // first three characters and leaves the 44 digits. An Id with another prefix leaves
            // chDFe untouched.
            if (id.starts_with(N)) res.chDFe = id.substr(N.size());
        }
        // From here each part is cut on its own at level 2 before its fields are read. This keeps
        // names such as xNome and IE, which other parties of the document also carry, tied to the
        // issuer.
        if (!document.ExtractGroup(2, "emit").empty()) {
            res.CNPJCPF = document.ReadCNPJCPF();
            res.xNome = Text(document, "xNome");
            res.IE = Text(document, "IE");
        }
        if (!document.ExtractGroup(2, "ide").empty()) {
            res.dhEmi = When(document, "dhEmi");
            // Layouts without dhEmi give the issue date in dEmi, which has no time of day.
            if (res.dhEmi.IsEmpty()) res.dhEmi = document.ReadField(TipoCampo::Data, "dEmi").AsDateTime();
            res.tpNF = Converted(res.tpNF, &pcnConversao::StrToTpNF, Text(document, "tpNF"));
        }
        if (!document.ExtractGroup(2, "total").empty()) res.vNF = document.ReadField(TipoCampo::Dec2, "vNF").AsMoney();
        // A document without a total, or with a zero one, takes its value from the CT-e's service
        // amount, vTPrest inside vPrest.
        if (res.vNF.IsZero() && !document.ExtractGroup(2, "vPrest").empty())
            res.vNF = document.ReadField(TipoCampo::Dec2, "vTPrest").AsMoney();
        if (!document.ExtractGroup(2, "infProt").empty()) {
            res.digVal = Text(document, "digVal");
            res.dhRecbto = When(document, "dhRecbto");
            res.nProt = Text(document, "nProt");
            const int status = Integer(document, "cStat");
            // Status 101 gives cSitNFe3 and 110 gives cSitNFe2. A status outside the table changes
            // nothing, so the field keeps its initial cSitNFe1.
            for (const SituationOfStatus& s : kSituations)
                if (s.cStat == status) res.cSitDFe = s.situation;
        }
    }

    if (const std::string& g = document.ExtractGroup(1, "procEvento" + N); !g.empty()) {
        takeXml(g);
        TprocEvento& ev = item.procEvento;
        ev.Id = document.ReadAttribute("Id", "");
        // The event's own fields are read while the whole procEvento group is current. They must
        // stay ahead of the detEvento cut, which narrows later reads to the details.
        ev.cOrgao = Integer(document, "cOrgao");
        ev.tpAmb = Converted(ev.tpAmb, &pcnConversao::StrToTpAmb, Text(document, "tpAmb"));
        ev.CNPJ = Text(document, "CNPJ");
        ev.chDFe = Text(document, "ch" + N);
        ev.dhEvento = When(document, "dhEvento");
        ev.tpEvento = EventOf(Text(document, "tpEvento"), N);
        ev.nSeqEvento = Integer(document, "nSeqEvento");
        ev.verEvento = Text(document, "verEvento");
        if (const std::string& det = document.ExtractGroup(2, "detEvento"); !det.empty()) {
            TprocEvento_DetEvento& d = ev.detEvento;
            d.versao = document.ReadAttribute("versao", "detEvento");
            d.nProt = Text(document, "nProt");
            d.xJust = Text(document, "xJust");
            d.xCorrecao = Text(document, "xCorrecao");
            d.descEvento = Text(document, "descEvento");
            d.tpAutor = Converted(d.tpAutor, &pcnConversao::StrToTpAutor, Text(document, "tpAutor"));
            d.verAplic = Text(document, "verAplic");
            // The detail's direct fields are read above, before these level 3 cuts, because each
            // cut moves the reader to a smaller group that repeats names such as nProt.
            if (!document.ExtractGroup(3, "CTe").empty()) {
                d.CTe.chCTe = Text(document, "chCTe");
                d.CTe.modal = Converted(d.CTe.modal, &pcnConversao::StrToModal, Text(document, "modal"));
                d.CTe.dhEmi = When(document, "dhEmi");
                d.CTe.nProt = Text(document, "nProt");
                d.CTe.dhRecbto = When(document, "dhRecbto");
            }
            if (!document.ExtractGroup(3, "emit").empty()) {
                d.emit.CNPJ = Text(document, "CNPJ");
                d.emit.IE = Text(document, "IE");
                d.emit.xNome = Text(document, "xNome");
            }
            // Each pass cuts the next itensAverbados element and ends at the first one missing, so
            // an event without them adds no item.
            for (int i = 1; !document.ExtractGroup(3, "itensAverbados", {}, i).empty(); ++i) {
                TitensAverbadosCollectionItem& a = d.itensAverbados.New();
                a.dhEmbarque = When(document, "dhEmbarque");
                a.dhAverbacao = When(document, "dhAverbacao");
                a.nDue = Text(document, "nDue");
                a.nItem = Integer(document, "nItem");
                a.nItemDue = Integer(document, "nItemDue");
                a.qItem = document.ReadField(TipoCampo::Dec4, "qItem").AsFloat();
                a.motAlteracao = Integer(document, "motAlteracao");
            }
        }
        // The authority's reply sits beside the event in the same group, so it is cut at level 2
        // again. It is named either retEvento or, with the document name added, for example
        // retEventoCTe. Without either, RetInfEvento keeps its defaults.
        std::string answer = document.ExtractGroup(2, "retEvento");
        if (answer.empty()) answer = document.ExtractGroup(2, "retEvento" + N);
        if (!answer.empty()) {
            TRetInfEvento& r = ev.RetInfEvento;
            r.Id = document.ReadAttribute("Id", "infEvento");
            r.tpAmb = Converted(r.tpAmb, &pcnConversao::StrToTpAmb, Text(document, "tpAmb"));
            r.verAplic = Text(document, "verAplic");
            r.cOrgao = Integer(document, "cOrgao");
            r.cStat = Integer(document, "cStat");
            r.xMotivo = Text(document, "xMotivo");
            // Despite the field's name, the element read follows the document: chCTe for "CTe".
            r.chNFe = Text(document, "ch" + N);
            r.tpEvento = EventOf(Text(document, "tpEvento"), N);
            r.xEvento = Text(document, "xEvento");
            r.nSeqEvento = Integer(document, "nSeqEvento");
            r.CNPJDest = Text(document, "CNPJDest");
            r.dhRegEvento = When(document, "dhRegEvento");
            r.nProt = Text(document, "nProt");
        }
    }
}

// Builds one text with a line for each value, each ended by CRLF. The response time is blank when
// the answer had none.
std::string DistributionLogMessage(const TRetDistDFeInt& answer) {
    return "Versão Layout: " + answer.versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(answer.tpAmb) +
           " \r\nVersão Aplicativo: " + answer.verAplic + " \r\nStatus Código: " + IntToStr(answer.cStat) +
           " \r\nStatus Descrição: " + answer.xMotivo + " \r\nResposta: " +
           QkDFeUtil::AnswerTime(answer.dhResp) +
           " \r\nÚltimo NSU: " + answer.ultNSU + " \r\nMáximo NSU: " + answer.maxNSU + " \r\n";
}

}  // namespace qk
