/*
 * Reads an event text in two independent passes over the same Leitor: first the request in
 * "evento", then the authority's answer. The helpers rely on the group their caller has just cut,
 * and the level numbers follow the nesting: event or answer at 1, infEvento and Signature at 2,
 * detEvento at 3, its dest and autXML at 4. Each deeper cut moves the reader, so a group's plain
 * fields are read before its subgroups are opened. Enumerated values that cannot be converted
 * leave the field as it was.
 */
#include "dfe/nfecomponent/messages/RetEventoNFe.h"

#include <exception>

#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/RetAnswer.h"
#include "platform/text/Format.h"

namespace qk {

namespace {


// The caller passes the field's present value and gets it back when the code is absent or unknown,
// so a failed conversion does not overwrite the type with an arbitrary one.
TpcnTipoEvento ReadEventType(TLeitor& leitor, TpcnTipoEvento current) {
    bool ok = false;
    const TpcnTipoEvento type =
        pcnConversaoNFe::StrToTpEventoNFe(ok, leitor.ReadField(TipoCampo::Texto, "tpEvento").AsString());
    return ok ? type : current;
}

std::string Text(TLeitor& leitor, std::string_view tag, std::string_view stopTag = {}) {
    return leitor.ReadField(TipoCampo::Texto, tag, stopTag).AsString();
}

int Integer(TLeitor& leitor, std::string_view tag) { return leitor.ReadField(TipoCampo::Inteiro, tag).AsInteger(); }

DateTime When(TLeitor& leitor, std::string_view tag) {
    return leitor.ReadField(TipoCampo::DataHora, tag).AsDateTime();
}

// The detEvento group just cut.
void ReadDetail(TLeitor& leitor, TDetEvento& det) {
    det.descEvento = Text(leitor, "descEvento");
    det.xCorrecao = Text(leitor, "xCorrecao");
    det.SetUsageConditions(Text(leitor, "xCondUso"));
    det.nProt = Text(leitor, "nProt");
    det.xJust = Text(leitor, "xJust");
    det.cOrgaoAutor = Integer(leitor, "cOrgaoAutor");
    // This flag is reused by the conversions below; each one sets it anew and is tested before the
    // next call.
    bool ok = false;
    const TpcnTipoAutor author = pcnConversao::StrToTpAutor(ok, Text(leitor, "tpAutor"));
    if (ok) det.tpAutor = author;
    det.verAplic = Text(leitor, "verAplic");
    det.dhEmi = When(leitor, "dhEmi");
    const TpcnTipoNFe tpNF = pcnConversao::StrToTpNF(ok, Text(leitor, "tpNF"));
    if (ok) det.tpNF = tpNF;
    det.IE = Text(leitor, "IE", "dest");  // the recipient's IE is not the issuer's
    det.dhEntrega = When(leitor, "dhEntrega");
    det.nDoc = Text(leitor, "nDoc");
    det.xNome = Text(leitor, "xNome");
    det.latGPS = leitor.ReadField(TipoCampo::Dec6, "latGPS").AsFloat();
    det.longGPS = leitor.ReadField(TipoCampo::Dec6, "longGPS").AsFloat();
    det.hashComprovante = Text(leitor, "hashComprovante");
    det.dhHashComprovante = When(leitor, "dhHashComprovante");
    det.nProtEvento = Text(leitor, "nProtEvento");
    const TpcnTpAutorizacao authorisation = pcnConversaoNFe::StrToTpAutorizacao(ok, Text(leitor, "tpAutorizacao"));
    if (ok) det.tpAutorizacao = authorisation;
    // Taken from detEvento as a whole for details without a dest group; when dest exists, the
    // totals found there replace these.
    det.vNF = leitor.ReadField(TipoCampo::Dec2, "vNF").AsMoney();
    det.vICMS = leitor.ReadField(TipoCampo::Dec2, "vICMS").AsMoney();
    det.vST = leitor.ReadField(TipoCampo::Dec2, "vST").AsMoney();

    // From here on the reader stands in dest, so every field of detEvento itself has to be read
    // above this cut.
    if (!leitor.ExtractGroup(4, "dest").empty()) {
        det.dest.UF = Text(leitor, "UF");
        det.dest.CNPJCPF = leitor.ReadCNPJCPF();
        det.dest.idEstrangeiro = Text(leitor, "idEstrangeiro");
        det.dest.IE = Text(leitor, "IE");
        det.vNF = leitor.ReadField(TipoCampo::Dec2, "vNF").AsMoney();
        det.vICMS = leitor.ReadField(TipoCampo::Dec2, "vICMS").AsMoney();
        det.vST = leitor.ReadField(TipoCampo::Dec2, "vST").AsMoney();
    }
    // Emptied first so that a second read does not add the same parties again.
    det.autXML.clear();
    for (int i = 1; !leitor.ExtractGroup(4, "autXML", {}, i).empty(); ++i) det.autXML.push_back({leitor.ReadCNPJCPF()});
}

// The "evento" group just cut: its infEvento, detail and signature.
void ReadEvent(TLeitor& leitor, TInfEvento& event, TSignature& signature) {
    if (!leitor.ExtractGroup(2, "infEvento").empty()) {
        event.Id = leitor.ReadAttribute("Id", "infEvento");
        event.cOrgao = Integer(leitor, "cOrgao");
        // The present environment is handed in, as with the event type, to serve as the value to
        // fall back on.
        event.tpAmb = ReadTpAmb(leitor, event.tpAmb);
        event.CNPJ = leitor.ReadCNPJCPF("detEvento");  // an interested party's CNPJ is not the author's
        event.chNFe = Text(leitor, "chNFe");
        event.dhEvento = When(leitor, "dhEvento");
        event.tpEvento = ReadEventType(leitor, event.tpEvento);
        event.nSeqEvento = Integer(leitor, "nSeqEvento");
        const std::string version = Text(leitor, "verEvento", "detEvento");
        // Passing through a number gives one spelling to versions written differently, such as
        // "1.0" and "1.00". An absent version skips the conversion and stays empty.
        event.versaoEvento = version.empty() ? std::string() : FloatToStr(TLeitor::TextToFloat(version));
        if (!leitor.ExtractGroup(3, "detEvento").empty()) ReadDetail(leitor, event.detEvento);
    }
    // Signature is a sibling of infEvento, so it is cut at level 2 again, out of the evento group
    // and not out of the detail read above.
    if (!leitor.ExtractGroup(2, "Signature").empty()) {
        signature.URI = leitor.ReadAttribute("Reference URI=", "");
        signature.DigestValue = Text(leitor, "DigestValue");
        signature.SignatureValue = Text(leitor, "SignatureValue");
        signature.X509Certificate = Text(leitor, "X509Certificate");
    }
}

// The infEvento group of one answer item, just cut.
void ReadAnswerItem(TLeitor& leitor, TRetInfEvento& item) {
    // The item's own text has to be taken now: the chNFePend cuts at the end of this function
    // replace the current group.
    item.XML = std::string(xml::kUtf8Declaration) + leitor.Grupo();
    item.Id = leitor.ReadAttribute("Id", "infEvento");
    item.tpAmb = ReadTpAmb(leitor, item.tpAmb);
    item.verAplic = Text(leitor, "verAplic");
    item.cOrgao = Integer(leitor, "cOrgao");
    item.cStat = Integer(leitor, "cStat");
    item.xMotivo = Text(leitor, "xMotivo");
    item.chNFe = Text(leitor, "chNFe");
    item.tpEvento = ReadEventType(leitor, item.tpEvento);
    item.xEvento = Text(leitor, "xEvento");
    item.nSeqEvento = Integer(leitor, "nSeqEvento");
    item.CNPJDest = Text(leitor, "CNPJDest");
    // One field holds either kind of recipient number; the CPF is looked for only when there is no
    // CNPJ.
    if (item.CNPJDest.empty()) item.CNPJDest = Text(leitor, "CPFDest");
    item.emailDest = Text(leitor, "emailDest");
    item.cOrgaoAutor = Integer(leitor, "cOrgaoAutor");
    item.dhRegEvento = When(leitor, "dhRegEvento");
    item.nProt = Text(leitor, "nProt");
    item.chNFePend.clear();
    // The cut group still includes its own tag, which is why the value is read by the same name.
    for (int k = 1; !leitor.ExtractGroup(3, "chNFePend", {}, k).empty(); ++k)
        item.chNFePend.push_back(Text(leitor, "chNFePend"));
}

}  // namespace

bool TRetEventoNFe::ReadXml() {
    bool result = false;
    try {
        if (!Leitor.ExtractGroup(1, "evento").empty()) {
            ReadEvent(Leitor, InfEvento, Signature);
            result = true;
        }
        std::string_view root = "retEnvEvento";
        // The batch envelope is tried before the lone answer, because it can hold several
        // retEvento elements and cutting one of those first would lose the rest.
        if (Leitor.ExtractGroup(1, root).empty()) {
            root = "retEvento";
            // With no answer in the text, success depends on the request: true for a lone
            // "evento", false when neither was found.
            if (Leitor.ExtractGroup(1, root).empty()) return result;
        }
        versao = Leitor.ReadAttribute("versao", root);
        idLote = Leitor.ReadField(TipoCampo::Inteiro64, "idLote").AsInt64();
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        verAplic = Text(Leitor, "verAplic");
        cOrgao = Integer(Leitor, "cOrgao");
        cStat = Integer(Leitor, "cStat");
        xMotivo = Text(Leitor, "xMotivo");
        for (int i = 1; !Leitor.ExtractGroup(2, "infEvento", {}, i).empty(); ++i)
            ReadAnswerItem(Leitor, retEvento.AddNew().RetInfEvento);
        return true;
    } catch (const std::exception&) {
        // This holds even if the request was read before the exception; InfEvento may then be
        // filled although the result is false.
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
