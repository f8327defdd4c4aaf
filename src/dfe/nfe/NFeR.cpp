/*
 * Fills a TNFe object from the XML text of an electronic invoice, one group of elements at a time.
 * ReadXml starts a single pass whose steps share a cursor: Group or Each picks the element to look
 * in, and the field calls that follow search that element, so a parent's own fields have to be
 * read before its sub-groups are chosen. The version is read first because later steps branch on
 * it, and the identification group comes before the items because the IPI default depends on it.
 * Items are read through a second reader swapped in for the duration. Missing mandatory parts end
 * the pass with an exception.
 */
#include "dfe/nfe/NFeR.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/LeitorCursor.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

using TC = TipoCampo;
using namespace pcnConversao;
using namespace pcnConversaoNFe;

// std::string and std::string_view report a failed search with the same value, so this one name
// serves for both kinds of search below.
constexpr auto npos = std::string_view::npos;

// A product or tax group in a text outside every item would be lost.
// Between `from` and `to` of the text.
void RefuseGroupsOutsideItems(const HiddenMarkup& markup, std::size_t from, std::size_t to) {
    // Looking at the first match is enough: if it ends past `to`, a later one does too. A tag
    // counts only when it lies wholly inside the range. The product tag has 6 characters, so with
    // `to` at 100 a match at 94 is refused and a match at 95 is left alone.
    for (const std::string_view group : {"<prod>", "<imposto>"})
        if (const std::size_t at = markup.Find(group, from); at != npos && at + group.size() <= to)
            throw std::runtime_error("Grupo " + std::string(group) + " fora de um item <det>");
}

// One reading of one text: the reader's cursor over the document.
class Reading : TLeitorCursor {
public:
    // The target is held by reference and written field by field, so it must outlive the pass, and
    // an exception halfway leaves in it what was read up to then.
    Reading(TLeitor& leitor, TNFe& nfe) : TLeitorCursor(leitor), N(nfe) {}

    void Run();

private:
    // The second tag is tried whenever the first gives empty text, and the result is empty only if
    // both are.
    std::string TextOr(std::string_view tag, std::string_view other) {
        std::string value = Text(tag);
        return value.empty() ? Text(other) : value;
    }
    // Codes the layout writes as numbers ("1", "01") are compared as numbers.
    template <class E>
    E CodedNumber(E (*convert)(bool&, std::string_view), std::string_view tag) {
        const std::string code = Trim(Text(tag));
        // A blank code is converted as "0" and the flag is not looked at, so leaving the element
        // out is not treated as a bad code.
        if (code.empty()) {
            bool ok = false;
            return convert(ok, "0");
        }
        // Going through Int makes the spellings equal before the lookup: "01" is read as 1 and
        // handed on as "1".
        return CodeOf(convert, tag, IntToStr(Int(tag)));
    }
    // Meaningful only after ReadRequiredAttributes has stored the version; the comparisons with
    // 3.0 and 4.0 in the other methods rely on it.
    double Version() const { return N.infNFe.GetVersao(); }

    void ReadRequiredAttributes();
    void ReadIde();
    void ReadNFref();
    void ReadEmit();
    void ReadAvulsa();
    void ReadDest();
    template <class Address>
    void ReadAddress(Address& a);
    void ReadPartyAddress(TEndereco& a);
    void ReadLocal(std::string_view name, TLocal& local);
    void ReadAutXML();
    void ReadItems(const std::string& whole);
    void ReadItem(std::string_view text);
    void ReadProd(TProd& p);
    void ReadProdLists(TProd& p);
    void ReadComb(TComb& c);
    void ReadImposto(TDetCollectionItem& det);
    void ReadICMS(TICMS& icms);
    void ReadIPI(TIPI& ipi);
    void ReadPisCofins(TImposto& imposto);
    template <class Tax, class Cst>
    void ReadContribution(Tax& t, Cst (*cst)(bool&, std::string_view), Money Tax::*rate, Money Tax::*value,
                          std::string_view name);
    template <class Tax, class Ind>
    void ReadContributionST(Tax& t, Ind Tax::*sum, Ind (*convert)(bool&, std::string_view), Money Tax::*rate,
                            Money Tax::*value, std::string_view name);
    void ReadISSQN(TISSQN& iss);
    void ReadItemTail(TDetCollectionItem& det);
    void ReadTotal();
    void ReadTransp();
    void ReadCobr();
    void ReadPag();
    void ReadClosingGroups();
    void ReadInfAdic();
    void ReadCana();
    void ReadSignature(const std::string& whole);
    void ReadProtocol();

    TNFe& N;
    // Quote character that encloses attribute values in this document. Run sets it before the
    // items are read, and ReadItem uses it to find where the item number ends.
    char quote_ = '"';
};

void Reading::Run() {
    // ReadItems and ReadSignature search this full text directly instead of going through the
    // cursor's groups.
    const std::string& whole = L->Arquivo();
    L->setGrupoArquivo();
    // The choice is made once for the whole document: if versao is not found with a double quote
    // after it, single quotes are assumed everywhere.
    quote_ = whole.find("versao=\"") != npos ? '"' : '\'';
    ReadRequiredAttributes();
    // Must stay ahead of ReadItems, since ReadIPI looks at tpNF to choose the situation of an item
    // that states none.
    ReadIde();
    ReadEmit();
    ReadAvulsa();
    ReadDest();
    ReadLocal("retirada", N.Retirada);
    ReadLocal("entrega", N.Entrega);
    ReadAutXML();
    ReadItems(whole);
    ReadTotal();
    ReadTransp();
    ReadCobr();
    ReadPag();
    ReadClosingGroups();
    ReadSignature(whole);
    if (Group(1, "infNFeSupl")) {
        std::string qr = Text("qrCode");
        // The opening and closing CDATA markers are removed separately, each at its first
        // occurrence, so the address between them stays and a value without markers passes
        // unchanged.
        for (std::string_view marker : {"<![CDATA[", "]]>"})
            if (const auto p = qr.find(marker); p != std::string::npos) qr.erase(p, marker.size());
        N.infNFeSupl.qrCode = qr;
        N.infNFeSupl.urlChave = Text("urlChave");
    }
    ReadProtocol();
}

void Reading::ReadRequiredAttributes() {
    // The attribute is looked for after the name infNFe, so that the version
    // of a wrapping nfeProc is not taken for the document's.
    N.infNFe.Id = L->ReadAttribute("Id=", "infNFe");
    // An Id without a single digit is reported as missing. This test comes before the prefix test
    // so that an empty Id gets the message about absence, not the one about how it begins.
    if (OnlyDigits(N.infNFe.Id).empty()) throw std::runtime_error("Não encontrei o atributo: Id");
    if (!N.infNFe.Id.starts_with("NFe"))
        throw std::runtime_error("O atributo Id de <infNFe> não começa por \"NFe\": " + N.infNFe.Id);
    // The second argument, -1, is the value that marks a missing version, which the next line
    // turns into an exception. Nothing is stored in Versao until that test has passed.
    const double version = TLeitor::TextToFloat(L->ReadAttribute("versao=", "infNFe"), -1);
    if (version == -1) throw std::runtime_error("Não encontrei o atributo: versao");
    N.infNFe.Versao = version;
}

// --- identification and parties ---------------------------------------------

void Reading::ReadIde() {
    // An absent group leaves its part of the target as it was. Most of the group readers below
    // begin with the same early return.
    if (!Group(1, "ide")) return;
    TIde& ide = N.Ide;
    ide.cUF = Int("cUF");
    ide.SetcNFRead(Int("cNF"));
    ide.natOp = Text("natOp");
    ide.indPag = Coded(StrToIndPag, "indPag");
    ide.modelo = Int("mod");
    ide.serie = Int("serie");
    ide.nNF = Int("nNF");
    // Layouts before 3.0 give the dates and the exit time in separate elements. From 3.0 on each
    // moment is one element holding date and time, and its zone offset is stored in a field of its
    // own.
    if (Version() < 3.0) {
        ide.dEmi = Date("dEmi");
        ide.dSaiEnt = Date("dSaiEnt");
        ide.hSaiEnt = L->ReadField(TC::Hora, "hSaiEnt").AsDateTime();
    } else {
        ide.dEmi = Stamp("dhEmi", ide.dEmiOffset);
        ide.dSaiEnt = Stamp("dhSaiEnt", ide.dSaiEntOffset);
    }
    ide.tpNF = Coded(StrToTpNF, "tpNF");
    // Elements that came with a later layout are read only from that version on; for an older
    // document the field keeps the value it already had.
    if (Version() >= 3.0) ide.idDest = Coded(StrToIdDest, "idDest");
    ide.cMunFG = Int("cMunFG");
    ide.tpImp = Coded(StrToTpImp, "tpImp");
    ide.tpEmis = Coded(StrToTpEmis, "tpEmis");
    ide.cDV = Int("cDV");
    ide.tpAmb = Coded(StrToTpAmb, "tpAmb");
    ide.finNFe = Coded(StrToFinNFe, "finNFe");
    if (Version() >= 3.0) {
        ide.indFinal = Coded(StrToIndFinal, "indFinal");
        ide.indPres = Coded(StrToIndPres, "indPres");
    }
    if (Version() >= 4.0) ide.indIntermed = Coded(StrToIndIntermed, "indIntermed");
    ide.procEmi = Coded(StrToProcEmi, "procEmi");
    ide.verProc = Text("verProc");
    ide.dhCont = Stamp("dhCont", ide.dhContOffset);
    ide.xJust = Text("xJust");
    // Comes last because it moves the cursor into the NFref entries, where the fields of ide
    // itself would no longer be found.
    ReadNFref();
}

void Reading::ReadNFref() {
    // Emptying the list first keeps a second reading into the same object from adding to the
    // entries of the first. The other lists are cleared for the same reason.
    N.Ide.NFref.Clear();
    Each(2, "NFref", [&] {
        TNFrefCollectionItem& ref = N.Ide.NFref.New();
        ref.refNFe = Raw("refNFe");
        // The kind of reference is told by which inner element has content. The fields are then
        // searched in the whole NFref entry, so these tests decide which record receives cUF,
        // serie and the other names that the kinds share.
        if (!Trim(Raw("refNF")).empty()) {
            ref.RefNF.cUF = Int("cUF");
            ref.RefNF.AAMM = Raw("AAMM");
            ref.RefNF.CNPJ = Raw("CNPJ");
            const std::string model = Trim(Text("mod"));
            // A missing or blank mod counts as 55. Otherwise the number is stored, so "01" becomes
            // 1.
            ref.RefNF.modelo = model.empty() ? 55 : Int("mod");
            ref.RefNF.serie = Int("serie");
            ref.RefNF.nNF = Int("nNF");
        }
        if (!Trim(Raw("refNFP")).empty()) {
            ref.RefNFP.cUF = Int("cUF");
            ref.RefNFP.AAMM = Raw("AAMM");
            ref.RefNFP.CNPJCPF = L->ReadCNPJCPF();
            ref.RefNFP.IE = Raw("IE");
            // The round trip through a number drops leading zeros: "04" is kept as "4".
            ref.RefNFP.modelo = IntToStr(Int("mod"));
            ref.RefNFP.serie = Int("serie");
            ref.RefNFP.nNF = Int("nNF");
        }
        ref.refCTe = Raw("refCTe");
        // The printer's model is read for every entry; only a refECF's own
        // mod must be a printer model (another reference's 55 or 01 is not).
        if (Present("refECF")) {
            ref.RefECF.modelo = Coded(StrToModECF, "mod");
        } else {
            bool ok = false;
            ref.RefECF.modelo = StrToModECF(ok, Text("mod"));
        }
        ref.RefECF.nECF = Text("nECF");
        ref.RefECF.nCOO = Text("nCOO");
    });
}

// The address elements, which the parties' addresses and the pickup and
// delivery places share.
template <class Address>
void Reading::ReadAddress(Address& a) {
    a.xLgr = Text("xLgr");
    a.nro = Text("nro");
    a.xCpl = Text("xCpl");
    a.xBairro = Text("xBairro");
    a.cMun = Int("cMun");
    a.xMun = Text("xMun");
    a.UF = Text("UF");
    // Held as a number, so a leading zero is not kept: "01310100" becomes 1310100.
    a.CEP = Int("CEP");
    a.cPais = Int("cPais");
    a.xPais = Text("xPais");
    a.fone = Text("fone");
}

// Adds the country defaults that ReadAddress leaves out. Code and name are filled independently,
// each only when it is missing. ReadLocal calls ReadAddress directly, so pickup and delivery
// places keep a missing country as missing.
void Reading::ReadPartyAddress(TEndereco& a) {
    ReadAddress(a);
    if (a.cPais == 0) a.cPais = 1058;
    if (a.xPais.empty()) a.xPais = "BRASIL";
}

void Reading::ReadEmit() {
    if (!Group(1, "emit")) return;
    TEmit& e = N.Emit;
    e.CNPJCPF = L->ReadCNPJCPF();
    e.xNome = Text("xNome");
    e.xFant = Text("xFant");
    e.IE = Text("IE");
    e.IEST = Text("IEST");
    e.IM = Text("IM");
    e.CNAE = Text("CNAE");
    e.CRT = Coded(StrToCRT, "CRT");
    // The address is selected after the issuer's own fields, because from here on searches run
    // inside enderEmit.
    if (Group(2, "enderEmit")) ReadPartyAddress(e.EnderEmit);
}

void Reading::ReadAvulsa() {
    if (!Group(1, "avulsa")) return;
    TAvulsa& a = N.Avulsa;
    a.CNPJ = Text("CNPJ");
    a.xOrgao = Text("xOrgao");
    a.matr = Text("matr");
    a.xAgente = Text("xAgente");
    a.fone = Text("fone");
    a.UF = Text("UF");
    a.nDAR = Text("nDAR");
    a.dEmi = Date("dEmi");
    a.vDAR = Dec("vDAR");
    // The amount alone cannot show whether the element was written as zero or left out, so its
    // presence is recorded separately. The other fields ending in Lido that are set from Present
    // serve the same purpose.
    a.vDARLido = Present("vDAR");
    a.repEmi = Text("repEmi");
    a.dPag = Date("dPag");
}

void Reading::ReadDest() {
    TDest& d = N.Dest;
    if (!Group(1, "dest")) {
        // Without a recipient group this indicator is still given a definite value; the rest of
        // Dest stays untouched.
        d.indIEDest = indIEDest9;
        return;
    }
    d.CNPJCPF = L->ReadCNPJCPF();
    if (Version() >= 3.0) d.idEstrangeiro = Text("idEstrangeiro");
    d.xNome = Text("xNome");
    if (Version() >= 3.0) d.indIEDest = Coded(StrToIndIEDest, "indIEDest");
    d.IE = Text("IE");
    d.ISUF = Text("ISUF");
    if (Version() >= 3.0) d.IM = Text("IM");
    d.email = Text("email");
    // Selected last, since the address becomes the searched group and the recipient's fields are
    // outside it.
    if (Group(2, "enderDest")) ReadPartyAddress(d.EnderDest);
}

// Serves both the pickup and the delivery place; the caller gives the group name and the record
// that belongs to it.
void Reading::ReadLocal(std::string_view name, TLocal& local) {
    if (!Group(1, name)) return;
    local.CNPJCPF = L->ReadCNPJCPF();
    local.xNome = Text("xNome");
    ReadAddress(local);
    // ReadAddress selects no group of its own, so email and IE are still searched in the place's
    // group.
    local.email = Text("email");
    local.IE = Text("IE");
}

void Reading::ReadAutXML() {
    N.autXML.Clear();
    Each(1, "autXML", [&] { N.autXML.New().CNPJCPF = L->ReadCNPJCPF(); });
}

// --- items ------------------------------------------------------------------

// Each item is read from its own text, so that no field search runs over the
// other items; the items stand between the first det and the totals.
void Reading::ReadItems(const std::string& whole) {
    N.Det.Clear();
    const std::string_view text(whole);
    const HiddenMarkup markup(text);
    constexpr std::string_view kOpen = "<det nItem=", kClose = "</det>";
    const std::size_t first = markup.Find(kOpen);
    if (first == npos) {
        // With no item at all the whole text is checked, so a stray product or tax group raises an
        // error instead of yielding an invoice that silently has no items.
        RefuseGroupsOutsideItems(markup, 0, text.size());
        return;
    }
    RefuseGroupsOutsideItems(markup, 0, first);
    // Items may stand only before the totals. The search starts at the first item, and when there
    // are no totals the area runs to the end of the text.
    const std::size_t total = markup.Find("<total", first);
    const std::size_t areaEnd = total == npos ? text.size() : total;
    // A reader of their own keeps the document's text, and its tag index, as
    // they are while the items are read.
    TLeitor items;
    // The cursor's helpers read through L, so pointing it at the local reader redirects all the
    // item methods at once. The document's reader is kept here to be put back afterwards.
    TLeitor* const document = L;
    L = &items;
    std::size_t start = first;
    try {
        while (start != npos) {
            const std::size_t end = markup.Find(kClose, start);
            if (end == npos || end + kClose.size() > areaEnd) break;
            // The slice includes both the opening and the closing tag, so it is a complete det
            // element. With start at 100 and end at 400 its length is 400 + 6 - 100 = 306.
            ReadItem(text.substr(start, end + kClose.size() - start));
            start = markup.Find(kOpen, end + kClose.size());
            // An opening tag found past the area does not start an item; the loop ends there.
            if (start != npos && start + kOpen.size() > areaEnd) start = npos;
            // Checks the gap up to the next item or, after the last one, up to the end of the
            // area, so content between two items cannot be skipped unnoticed.
            RefuseGroupsOutsideItems(markup, end + kClose.size(), start == npos ? areaEnd : start);
        }
    } catch (...) {
        // The local reader is destroyed when the exception leaves this function, so L must stop
        // pointing at it before the rethrow.
        L = document;
        throw;
    }
    L = document;
    // Covers the remainder after the items. Without totals the area already reached the end of the
    // text, and the gap check after the last item covered it.
    if (total != npos) RefuseGroupsOutsideItems(markup, total, text.size());
}

void Reading::ReadItem(std::string_view text) {
    L->setArquivo(std::string(text));
    // The 7 skips the six characters of nItem= and the opening quote. With the attribute name at
    // position 5 the number starts at 12, and for item 12 the closing quote is at 14, which gives
    // "12". The name is always found, because ReadItems passes only texts that begin with it.
    const std::size_t open = text.find("nItem=") + 7;
    const std::size_t close = text.find(quote_, open);
    const std::string number(text.substr(open, close == npos ? npos : close - open));
    const int nItem = static_cast<int>(ParseInt(number));

    // The entry joins the list before its content is read, and the reference stays in use until
    // the method ends, so no other item may be added in between.
    TDetCollectionItem& det = N.Det.New();
    det.Prod.nItem = nItem;
    if (!Group(1, "det")) return;
    // This field and the presence test after it are done while the whole det is selected, before
    // prod or imposto narrows the search.
    det.infAdProd = Text("infAdProd");
    det.Imposto.vTotTribLido = Present("vTotTrib");
    if (Group(2, "prod")) {
        ReadProd(det.Prod);
        // Runs after ReadProd because it moves the cursor into the sub-groups of prod, where the
        // plain product fields are not found.
        ReadProdLists(det.Prod);
    }
    // An item may lack prod but not imposto. The message quotes the item number as it was written,
    // not the converted one.
    if (!Group(2, "imposto")) throw std::runtime_error("Item " + number + " sem o grupo <imposto>");
    ReadImposto(det);
    ReadItemTail(det);
}

void Reading::ReadProd(TProd& p) {
    p.cProd = Text("cProd");
    p.cEAN = Text("cEAN");
    p.cEANLido = Present("cEAN");
    p.cBarra = Text("cBarra");
    p.xProd = Text("xProd");
    p.NCM = Text("NCM");
    p.CEST = Text("CEST");
    // These elements belong to layout 4.0, and the presence flag of cBenef is likewise set only
    // from that version on.
    if (Version() >= 4.0) {
        p.indEscala = Coded(StrToIndEscala, "indEscala");
        p.CNPJFab = Text("CNPJFab");
        p.cBenef = Text("cBenef");
        p.cBenefLido = Present("cBenef");
    }
    p.EXTIPI = Text("EXTIPI");
    p.SetCFOP(Raw("CFOP"));
    p.uCom = Text("uCom");
    p.qCom = Dec("qCom", TC::Dec4);
    // Unit prices are read through Float with TC::Dec10, unlike the quantities and amounts around
    // them, which go through Dec.
    p.vUnCom = Float("vUnCom", TC::Dec10);
    p.vProd = Dec("vProd");
    p.cEANTrib = Text("cEANTrib");
    p.cEANTribLido = Present("cEANTrib");
    p.cBarraTrib = Text("cBarraTrib");
    p.uTrib = Text("uTrib");
    p.qTrib = Dec("qTrib", TC::Dec4);
    p.vUnTrib = Float("vUnTrib", TC::Dec10);
    p.vFrete = Dec("vFrete");
    p.vSeg = Dec("vSeg");
    p.vDesc = Dec("vDesc");
    p.vOutro = Dec("vOutro");
    p.indTot = Coded(StrToIndTot, "indTot");
    p.xPed = Text("xPed");
    p.nItemPed = Text("nItemPed");
    p.nFCI = Text("nFCI");
    p.nRECOPI = Text("nRECOPI");
}

// The sub-groups of prod, each cut at level 3 out of prod (level 2).
void Reading::ReadProdLists(TProd& p) {
    Each(3, "NVE", [&] { p.NVE.New().NVE = Text("NVE"); });
    Each(3, "DI", [&] {
        TDICollectionItem& di = p.DI.New();
        di.nDI = Text("nDI");
        di.dDI = Date("dDI");
        di.xLocDesemb = Text("xLocDesemb");
        di.UFDesemb = Text("UFDesemb");
        di.dDesemb = Date("dDesemb");
        // Import codes may be written with or without a leading zero, so this field and
        // tpIntermedio go through CodedNumber instead of Coded.
        di.tpViaTransp = CodedNumber(StrToTipoViaTransp, "tpViaTransp");
        di.vAFRMM = Dec("vAFRMM");
        di.tpIntermedio = CodedNumber(StrToTipoIntermedio, "tpIntermedio");
        di.CNPJ = L->ReadCNPJCPF();
        di.UFTerceiro = Text("UFTerceiro");
        di.cExportador = Text("cExportador");
        // The adi entries are cut at level 4 from the DI being read, after its own fields, so each
        // one is stored under the declaration it belongs to.
        Each(4, "adi", [&] {
            TAdiCollectionItem& adi = di.adi.New();
            adi.nAdicao = Int("nAdicao");
            adi.nSeqAdic = Int("nSeqAdic");
            adi.cFabricante = Text("cFabricante");
            adi.vDescDI = Dec("vDescDI");
            adi.nDraw = Text("nDraw");
        });
    });
    Each(3, "detExport", [&] {
        TdetExportCollectionItem& e = p.detExport.New();
        e.nDraw = Text("nDraw");
        // The inner group is optional; without it the entry keeps only nDraw and the initial
        // values of the rest.
        if (Group(4, "exportInd")) {
            e.nRE = Text("nRE");
            e.chNFe = Raw("chNFe");
            e.qExport = Dec("qExport", TC::Dec4);
        }
    });
    Each(3, "rastro", [&] {
        TRastroCollectionItem& r = p.rastro.New();
        r.nLote = Text("nLote");
        r.qLote = Dec("qLote", TC::Dec3);
        r.dFab = Date("dFab");
        r.dVal = Date("dVal");
        r.cAgreg = Text("cAgreg");
    });
    // The vehicle group, like comb below, fills a single record of the product, so Group is used
    // here and not Each with a list.
    if (Group(3, "veicProd")) {
        TveicProd& v = p.veicProd;
        v.tpOp = Coded(StrToTpOp, "tpOp");
        v.chassi = Text("chassi");
        v.cCor = Text("cCor");
        v.xCor = Text("xCor");
        v.pot = Text("pot");
        // The layouts name the capacities cilin and CMT; some writers have
        // used CM3 and CMKG for them, which are read when those are absent.
        v.cilin = TextOr("cilin", "CM3");
        v.pesoL = Text("pesoL");
        v.pesoB = Text("pesoB");
        v.nSerie = Text("nSerie");
        v.tpComb = Text("tpComb");
        v.nMotor = Text("nMotor");
        v.CMT = TextOr("CMT", "CMKG");
        v.dist = Text("dist");
        v.anoMod = Int("anoMod");
        v.anoFab = Int("anoFab");
        v.tpPint = Text("tpPint");
        v.tpVeic = Int("tpVeic");
        v.espVeic = Int("espVeic");
        v.VIN = Text("VIN");
        v.condVeic = Coded(StrToCondVeic, "condVeic");
        v.cMod = Text("cMod");
        v.cCorDENATRAN = Text("cCorDENATRAN");
        v.lota = Int("lota");
        v.tpRest = Int("tpRest");
    }
    Each(3, "med", [&] {
        TmedCollectionItem& m = p.med.New();
        m.cProdANVISA = Text("cProdANVISA");
        m.xMotivoIsencao = Text("xMotivoIsencao");
        m.nLote = Text("nLote");
        m.qLote = Dec("qLote", TC::Dec3);
        m.dFab = Date("dFab");
        m.dVal = Date("dVal");
        m.vPMC = Dec("vPMC");
    });
    Each(3, "arma", [&] {
        TarmaCollectionItem& a = p.arma.New();
        a.tpArma = Coded(StrToTpArma, "tpArma");
        a.nSerie = Text("nSerie");
        a.nCano = Text("nCano");
        a.descr = Text("descr");
    });
    if (Group(3, "comb")) ReadComb(p.comb);
}

void Reading::ReadComb(TComb& c) {
    // The fields of comb itself come first; each level 4 group selected further down replaces comb
    // as the place that is searched.
    c.cProdANP = Int("cProdANP");
    c.pMixGN = Dec("pMixGN", TC::Dec4);
    c.descANP = Text("descANP");
    c.pGLP = Dec("pGLP", TC::Dec4);
    c.pGNn = Dec("pGNn", TC::Dec4);
    c.pGNi = Dec("pGNi", TC::Dec4);
    c.vPart = Dec("vPart");
    c.CODIF = Raw("CODIF");
    c.qTemp = Dec("qTemp", TC::Dec4);
    c.UFCons = Text("UFCons");
    if (Group(4, "CIDE")) {
        c.CIDE.qBCProd = Dec("qBCProd", TC::Dec4);
        c.CIDE.vAliqProd = Dec("vAliqProd", TC::Dec4);
        c.CIDE.vCIDE = Dec("vCIDE");
    }
    if (Group(4, "encerrante")) {
        c.encerrante.nBico = Int("nBico");
        c.encerrante.nBomba = Int("nBomba");
        c.encerrante.nTanque = Int("nTanque");
        c.encerrante.vEncIni = Dec("vEncIni", TC::Dec3);
        c.encerrante.vEncFin = Dec("vEncFin", TC::Dec3);
    }
    if (Group(4, "ICMSComb")) {
        c.ICMSComb.vBCICMS = Dec("vBCICMS");
        c.ICMSComb.vICMS = Dec("vICMS");
        c.ICMSComb.vBCICMSST = Dec("vBCICMSST");
        c.ICMSComb.vICMSST = Dec("vICMSST");
    }
    if (Group(4, "ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = Dec("vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = Dec("vICMSSTDest");
    }
    if (Group(4, "ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = Dec("vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = Dec("vICMSSTCons");
        // UFCons exists both in comb and in this group. Selecting ICMSCons first makes this call
        // return the inner one, while the earlier call filled the outer field.
        c.ICMSCons.UFCons = Text("UFCons");
    }
}

void Reading::ReadImposto(TDetCollectionItem& det) {
    TImposto& t = det.Imposto;
    // Has to precede the tax groups, while imposto itself is still selected. Whether the element
    // was present was already noted by ReadItem.
    t.vTotTrib = Dec("vTotTrib");
    if (Group(3, "ICMS")) ReadICMS(t.ICMS);
    if (Group(3, "ICMSUFDest")) {
        TICMSUFDest& u = t.ICMSUFDest;
        u.vBCUFDest = Dec("vBCUFDest");
        u.vBCFCPUFDest = Dec("vBCFCPUFDest");
        u.pFCPUFDest = Dec("pFCPUFDest", TC::Dec4);
        u.pICMSUFDest = Dec("pICMSUFDest", TC::Dec4);
        u.pICMSInter = Dec("pICMSInter");
        u.pICMSInterPart = Dec("pICMSInterPart", TC::Dec4);
        u.vFCPUFDest = Dec("vFCPUFDest");
        u.vICMSUFDest = Dec("vICMSUFDest");
        u.vICMSUFRemet = Dec("vICMSUFRemet");
    }
    // ReadIPI and ReadPisCofins select their own groups, whereas ReadICMS and ReadISSQN expect the
    // caller to have done so.
    ReadIPI(t.IPI);
    if (Group(3, "II")) {
        t.II.vBC = Dec("vBC");
        t.II.vDespAdu = Dec("vDespAdu");
        t.II.vII = Dec("vII");
        t.II.vIOF = Dec("vIOF");
    }
    ReadPisCofins(t);
    if (Group(3, "ISSQN")) ReadISSQN(t.ISSQN);
}

// ICMS is read as the outer group: every element whatever the inner group,
// which only tells the partilha and repasse situations apart.
void Reading::ReadICMS(TICMS& i) {
    i.orig = Coded(StrToOrig, "orig");
    i.CST = Coded(StrToCSTICMS, "CST");
    // A tax group carries either CST or CSOSN, yet both are read for every item. A missing CSOSN
    // takes the blank path of CodedNumber and is converted as "0".
    i.CSOSN = CodedNumber(StrToCSOSN, "CSOSN");
    i.modBC = Coded(StrToModBC, "modBC");
    i.pRedBC = Dec("pRedBC", TC::Dec4);
    i.vBC = Dec("vBC");
    i.pICMS = Dec("pICMS", TC::Dec4);
    i.vICMS = Dec("vICMS");
    i.modBCST = Coded(StrToModBCST, "modBCST");
    i.pMVAST = Dec("pMVAST", TC::Dec4);
    i.pMVASTLido = Present("pMVAST");
    i.pRedBCST = Dec("pRedBCST", TC::Dec4);
    i.vBCST = Dec("vBCST");
    i.pICMSST = Dec("pICMSST", TC::Dec4);
    i.vICMSST = Dec("vICMSST");
    i.UFST = Text("UFST");
    i.pBCOp = Dec("pBCOp", TC::Dec4);
    i.vBCSTRet = Dec("vBCSTRet");
    i.vICMSSTRet = Dec("vICMSSTRet");
    // The presence of vBCSTRet alone sets this flag; the other retained amounts are not consulted.
    i.retidoLido = Present("vBCSTRet");
    i.vICMSSubstitutoLido = Present("vICMSSubstituto");
    i.motDesICMS = Coded(StrToMotDesICMS, "motDesICMS");
    i.pCredSN = Dec("pCredSN", TC::Dec4);
    i.vCredICMSSN = Dec("vCredICMSSN");
    i.vBCSTDest = Dec("vBCSTDest");
    i.vICMSSTDest = Dec("vICMSSTDest");
    i.vICMSDeson = Dec("vICMSDeson");
    i.vICMSOp = Dec("vICMSOp");
    i.pDif = Dec("pDif", TC::Dec4);
    i.vICMSDif = Dec("vICMSDif");
    i.vBCFCP = Dec("vBCFCP");
    i.pFCP = Dec("pFCP", TC::Dec4);
    i.vFCP = Dec("vFCP");
    i.vBCFCPST = Dec("vBCFCPST");
    i.pFCPST = Dec("pFCPST", TC::Dec4);
    i.vFCPST = Dec("vFCPST");
    i.vBCFCPSTRet = Dec("vBCFCPSTRet");
    i.pFCPSTRet = Dec("pFCPSTRet", TC::Dec4);
    i.vFCPSTRet = Dec("vFCPSTRet");
    i.pST = Dec("pST", TC::Dec4);
    i.pRedBCEfet = Dec("pRedBCEfet", TC::Dec4);
    i.vBCEfet = Dec("vBCEfet");
    i.pICMSEfet = Dec("pICMSEfet", TC::Dec4);
    i.vICMSEfet = Dec("vICMSEfet");
    i.vICMSSubstituto = Dec("vICMSSubstituto");
    i.vICMSSTDeson = Dec("vICMSSTDeson");
    i.motDesICMSST = Coded(StrToMotDesICMS, "motDesICMSST");
    i.vFCPDif = Dec("vFCPDif");
    i.vFCPEfet = Dec("vFCPEfet");
    i.pFCPDif = Dec("pFCPDif", TC::Dec4);
    // ICMSPart shares the codes 10 and 90 with the ordinary groups, so only the group name tells
    // them apart: cst10 becomes cst10part. It is tested after all the fields are read, because a
    // successful Group moves the cursor.
    if (Group(4, "ICMSPart")) {
        if (i.CST == cst10) i.CST = cst10part;
        if (i.CST == cst90) i.CST = cst90part;
    } else if (Group(4, "ICMSST")) {
        // ICMSST does the same with the codes 41 and 60; a different code keeps its ordinary
        // value.
        if (i.CST == cst41) i.CST = cst41rep;
        if (i.CST == cst60) i.CST = cst60rep;
    }
}

void Reading::ReadIPI(TIPI& ipi) {
    if (!Group(3, "IPI")) return;
    // These elements belong to IPI itself and are read before IPITrib or IPINT takes its place at
    // the same level.
    ipi.clEnq = Text("clEnq");
    ipi.CNPJProd = Text("CNPJProd");
    ipi.cSelo = Text("cSelo");
    ipi.qSelo = Int("qSelo");
    ipi.cEnq = Text("cEnq");
    // Without IPITrib or IPINT the situation is the untaxed one of the
    // document's direction: entry codes run 00 to 49, exit codes 50 to 99.
    ipi.CST = N.Ide.tpNF == tpNF0 ? ipi03 : ipi53;
    if (Group(3, "IPITrib")) {
        ipi.CST = Coded(StrToCSTIPI, "CST");
        ipi.vBC = Dec("vBC");
        ipi.qUnid = Dec("qUnid", TC::Dec4);
        ipi.vUnid = Dec("vUnid", TC::Dec4);
        ipi.pIPI = Dec("pIPI", TC::Dec4);
        ipi.vIPI = Dec("vIPI");
    }
    // The untaxed form states nothing but its situation, so only the code is taken and the amounts
    // keep the values they had.
    if (Group(3, "IPINT")) ipi.CST = Coded(StrToCSTIPI, "CST");
}

// PIS and COFINS (and their ST groups) have the same elements under their
// own rate and value names.
template <class Tax, class Cst>
void Reading::ReadContribution(Tax& t, Cst (*cst)(bool&, std::string_view), Money Tax::*rate, Money Tax::*value,
                               std::string_view name) {
    t.CST = Coded(cst, "CST");
    t.vBC = Dec("vBC");
    // The tax name completes the tags: "PIS" gives pPIS and vPIS. The member pointers say which
    // fields of the record receive the rate and the value.
    t.*rate = Dec("p" + std::string(name), TC::Dec4);
    t.*value = Dec("v" + std::string(name));
    t.qBCProd = Dec("qBCProd", TC::Dec4);
    t.vAliqProd = Dec("vAliqProd", TC::Dec4);
}

template <class Tax, class Ind>
void Reading::ReadContributionST(Tax& t, Ind Tax::*sum, Ind (*convert)(bool&, std::string_view), Money Tax::*rate,
                                 Money Tax::*value, std::string_view name) {
    t.vBC = Dec("vBC");
    t.*rate = Dec("p" + std::string(name), TC::Dec4);
    t.qBCProd = Dec("qBCProd", TC::Dec4);
    t.vAliqProd = Dec("vAliqProd", TC::Dec4);
    t.*value = Dec("v" + std::string(name));
    // The indicator's tag takes the ST ending, unlike the rate and the value: "COFINS" gives
    // indSomaCOFINSST but pCOFINS and vCOFINS.
    t.*sum = Coded(convert, "indSoma" + std::string(name) + "ST");
}

void Reading::ReadPisCofins(TImposto& t) {
    if (Group(3, "PIS")) ReadContribution(t.PIS, StrToCSTPIS, &TPIS::pPIS, &TPIS::vPIS, "PIS");
    // The group is PISST, but the name passed on is "PIS", because the elements inside it are
    // still called pPIS and vPIS. COFINSST follows the same pattern.
    if (Group(3, "PISST"))
        ReadContributionST(t.PISST, &TPISST::indSomaPISST, StrToIndSomaPISST, &TPISST::pPIS, &TPISST::vPIS, "PIS");
    if (Group(3, "COFINS"))
        ReadContribution(t.COFINS, StrToCSTCOFINS, &TCOFINS::pCOFINS, &TCOFINS::vCOFINS, "COFINS");
    if (Group(3, "COFINSST"))
        ReadContributionST(t.COFINSST, &TCOFINSST::indSomaCOFINSST, StrToIndSomaCOFINSST, &TCOFINSST::pCOFINS,
                           &TCOFINSST::vCOFINS, "COFINS");
}

void Reading::ReadISSQN(TISSQN& s) {
    s.vBC = Dec("vBC");
    s.vAliq = Dec("vAliq", TC::Dec4);
    s.vISSQN = Dec("vISSQN");
    s.cMunFG = Int("cMunFG");
    s.cListServ = Text("cListServ");
    s.cSitTrib = Coded(StrToISSQNcSitTrib, "cSitTrib");
    s.vDeducao = Dec("vDeducao");
    s.vOutro = Dec("vOutro");
    s.vDescIncond = Dec("vDescIncond");
    s.vDescCond = Dec("vDescCond");
    s.vISSRet = Dec("vISSRet");
    s.indISS = Coded(StrToIndISS, "indISS");
    s.cServico = Text("cServico");
    s.cMun = Int("cMun");
    s.cPais = Int("cPais");
    s.nProcesso = Text("nProcesso");
    s.indIncentivo = Coded(StrToIndIncentivo, "indIncentivo");
}

void Reading::ReadItemTail(TDetCollectionItem& det) {
    // impostoDevol and obsItem stand beside imposto in the item, so they are selected at level 2
    // and searched in det.
    if (Group(2, "impostoDevol")) {
        det.pDevol = Dec("pDevol");
        // This IPI group has the same name as the tax read by ReadIPI. Having impostoDevol
        // selected at level 2 keeps the two apart.
        if (Group(3, "IPI")) det.vIPIDevol = Dec("vIPIDevol");
    }
    if (Group(2, "obsItem")) {
        // Each group name is paired with the address of the record it fills. Both records must be
        // of one type, or the braced list would not compile.
        for (auto [name, obs] : {std::pair{"obsCont", &det.obsCont}, std::pair{"obsFisco", &det.obsFisco}})
            if (Group(3, name)) {
                // xCampo is an attribute of the group's tag, while xTexto is an element inside it,
                // hence the two different calls.
                obs->xCampo = L->ReadAttribute("xCampo", "");
                obs->xTexto = Text("xTexto");
            }
    }
}

// --- totals, transport, billing, payment ------------------------------------

void Reading::ReadTotal() {
    if (!Group(1, "total")) return;
    if (Group(2, "ICMSTot")) {
        TICMSTot& t = N.Total.ICMSTot;
        t.vBC = Dec("vBC");
        t.vICMS = Dec("vICMS");
        t.vICMSDeson = Dec("vICMSDeson");
        t.vFCPUFDest = Dec("vFCPUFDest");
        t.vICMSUFDest = Dec("vICMSUFDest");
        t.vICMSUFRemet = Dec("vICMSUFRemet");
        // Presence is kept for the three destination state amounts, so that a total written as
        // zero differs from one that was not written.
        t.vFCPUFDestLido = Present("vFCPUFDest");
        t.vICMSUFDestLido = Present("vICMSUFDest");
        t.vICMSUFRemetLido = Present("vICMSUFRemet");
        t.vFCP = Dec("vFCP");
        t.vBCST = Dec("vBCST");
        t.vST = Dec("vST");
        t.vFCPST = Dec("vFCPST");
        t.vFCPSTRet = Dec("vFCPSTRet");
        t.vProd = Dec("vProd");
        t.vFrete = Dec("vFrete");
        t.vSeg = Dec("vSeg");
        t.vDesc = Dec("vDesc");
        t.vII = Dec("vII");
        t.vIPI = Dec("vIPI");
        t.vIPIDevol = Dec("vIPIDevol");
        t.vPIS = Dec("vPIS");
        t.vCOFINS = Dec("vCOFINS");
        t.vOutro = Dec("vOutro");
        t.vNF = Dec("vNF");
        t.vTotTrib = Dec("vTotTrib");
        t.vTotTribLido = Present("vTotTrib");
    }
    // vBC, vPIS, vCOFINS and vOutro also occur in ICMSTot; selecting this group first makes the
    // same names refer to the service totals.
    if (Group(2, "ISSQNtot")) {
        TISSQNtot& t = N.Total.ISSQNtot;
        t.vServ = Dec("vServ");
        t.vBC = Dec("vBC");
        t.vISS = Dec("vISS");
        t.vPIS = Dec("vPIS");
        t.vCOFINS = Dec("vCOFINS");
        if (Version() >= 3.0) {
            t.dCompet = Date("dCompet");
            t.vDeducao = Dec("vDeducao");
            t.vOutro = Dec("vOutro");
            t.vDescIncond = Dec("vDescIncond");
            t.vDescCond = Dec("vDescCond");
            t.vISSRet = Dec("vISSRet");
            t.cRegTrib = Coded(StrToRegTribISSQN, "cRegTrib");
        }
    }
    if (Group(2, "retTrib")) {
        TretTrib& t = N.Total.retTrib;
        t.vRetPIS = Dec("vRetPIS");
        t.vRetCOFINS = Dec("vRetCOFINS");
        t.vRetCSLL = Dec("vRetCSLL");
        t.vBCIRRF = Dec("vBCIRRF");
        t.vIRRF = Dec("vIRRF");
        t.vBCRetPrev = Dec("vBCRetPrev");
        t.vRetPrev = Dec("vRetPrev");
    }
}

void Reading::ReadTransp() {
    if (!Group(1, "transp")) return;
    TTransp& t = N.Transp;
    // The freight mode, vagao and balsa are read at the level of transp, before a level 2 group
    // narrows the search.
    t.modFrete = Coded(StrToModFrete, "modFrete");
    t.vagao = Text("vagao");
    t.balsa = Text("balsa");
    if (Group(2, "transporta")) {
        t.Transporta.CNPJCPF = L->ReadCNPJCPF();
        t.Transporta.xNome = Text("xNome");
        t.Transporta.IE = Text("IE");
        t.Transporta.xEnder = Text("xEnder");
        t.Transporta.xMun = Text("xMun");
        t.Transporta.UF = Text("UF");
    }
    if (Group(2, "retTransp")) {
        TretTransp& r = t.retTransp;
        r.vServ = Dec("vServ");
        r.vBCRet = Dec("vBCRet");
        r.pICMSRet = Dec("pICMSRet");
        r.vICMSRet = Dec("vICMSRet");
        r.CFOP = Raw("CFOP");
        r.cMunFG = static_cast<int>(ParseInt(Text("cMunFG")));
    }
    // Reads whichever vehicle group is currently selected, so the towing vehicle and every trailer
    // can share it. The caller must have selected the group already.
    auto vehicle = [&](TVeiculo& v) {
        v.placa = Text("placa");
        v.UF = Text("UF");
        v.RNTC = Text("RNTC");
    };
    if (Group(2, "veicTransp")) vehicle(t.veicTransp);
    t.Reboque.Clear();
    Each(2, "reboque", [&] { vehicle(t.Reboque.New()); });
    t.Vol.Clear();
    Each(2, "vol", [&] {
        TVolCollectionItem& v = t.Vol.New();
        v.qVol = Int("qVol");
        v.esp = Text("esp");
        v.marca = Text("marca");
        v.nVol = Text("nVol");
        // Volume weights are read with TC::Dec3, not with the default that Dec uses for amounts of
        // money.
        v.pesoL = Dec("pesoL", TC::Dec3);
        v.pesoB = Dec("pesoB", TC::Dec3);
        v.pesoLLido = Present("pesoL");
        v.pesoBLido = Present("pesoB");
        // The seals are cut out of the current volume at level 3, once its own fields are done, so
        // each seal stays with its volume.
        Each(3, "lacres", [&] { v.Lacres.New().nLacre = Text("nLacre"); });
    });
}

void Reading::ReadCobr() {
    if (!Group(1, "cobr")) return;
    // fat and dup are selected at level 1, the level of cobr itself, so they take its place as the
    // searched group. The test on cobr only decides whether they are looked for at all.
    if (Group(1, "fat")) {
        N.Cobr.Fat.nFat = Text("nFat");
        N.Cobr.Fat.vOrig = Dec("vOrig");
        N.Cobr.Fat.vDesc = Dec("vDesc");
        N.Cobr.Fat.vLiq = Dec("vLiq");
    }
    N.Cobr.Dup.Clear();
    Each(1, "dup", [&] {
        TDupCollectionItem& d = N.Cobr.Dup.New();
        d.nDup = Text("nDup");
        d.dVenc = Date("dVenc");
        d.vDup = Dec("vDup");
    });
}

void Reading::ReadPag() {
    // Payment groups are read from layout 3.0 on; for an older document the payment list is not
    // even cleared.
    if (Version() < 3.0) return;
    N.pag.Clear();
    // Fills one payment from the group the cursor is on, which is pag below 4.0 and detPag from
    // 4.0 on. The card group is at level 2 in both cases.
    auto entry = [&] {
        TpagCollectionItem& p = N.pag.New();
        p.indPag = Coded(StrToIndPag, "indPag");
        p.tPag = Coded(StrToFormaPagamento, "tPag");
        p.xPag = Text("xPag");
        p.vPag = Dec("vPag");
        if (Group(2, "card")) {
            p.cardLido = true;
            p.tpIntegra = Coded(StrToTpIntegra, "tpIntegra");
            p.CNPJ = Text("CNPJ");
            p.tBand = Coded(StrToBandeiraCartao, "tBand");
            p.cAut = Text("cAut");
        }
    };
    // Below 4.0 each pag is a payment of its own. From 4.0 on a single pag wraps the detPag
    // entries and also holds the change, vTroco, which is therefore read before the entries.
    if (Version() < 4.0) {
        Each(1, "pag", entry);
        return;
    }
    if (Group(1, "pag")) {
        N.pag.vTroco = Dec("vTroco");
        N.pag.vTrocoLido = Present("vTroco");
    }
    Each(1, "detPag", entry);
}

// --- closing groups ---------------------------------------------------------

void Reading::ReadClosingGroups() {
    if (Group(1, "infIntermed")) {
        N.infIntermed.CNPJ = Text("CNPJ");
        N.infIntermed.idCadIntTran = Text("idCadIntTran");
    }
    ReadInfAdic();
    if (Group(1, "exporta")) {
        N.exporta.UFEmbarq = Text("UFEmbarq");
        N.exporta.xLocEmbarq = Text("xLocEmbarq");
        N.exporta.UFSaidaPais = Text("UFSaidaPais");
        N.exporta.xLocExporta = Text("xLocExporta");
        N.exporta.xLocDespacho = Text("xLocDespacho");
    }
    if (Present("compra", 0)) N.compra.Lido = true;  // <compra/> included
    if (Group(1, "compra")) {
        N.compra.xNEmp = Text("xNEmp");
        N.compra.xPed = Text("xPed");
        N.compra.xCont = Text("xCont");
    }
    ReadCana();
    if (Group(1, "infRespTec")) {
        TinfRespTec& r = N.infRespTec;
        r.CNPJ = Text("CNPJ");
        r.xContato = Text("xContato");
        r.email = Text("email");
        r.fone = Text("fone");
        // Stored as a number, so a written "01" becomes 1.
        r.idCSRT = Int("idCSRT");
        r.hashCSRT = Text("hashCSRT");
    }
}

void Reading::ReadInfAdic() {
    TInfAdic& a = N.InfAdic;
    if (!Group(1, "infAdic")) {
        // An empty element offers no content to select, but the tag is still looked for at level 0
        // so that the flag records it. The lists are not cleared on this path.
        if (Present("infAdic", 0)) a.Lido = true;  // <infAdic/>
        return;
    }
    a.Lido = true;
    // Both free texts are read before the lists, whose entries become the searched group one after
    // the other.
    a.infAdFisco = Text("infAdFisco");
    a.infCpl = Text("infCpl");
    a.obsCont.Clear();
    Each(2, "obsCont", [&] {
        TobsContCollectionItem& o = a.obsCont.New();
        o.xCampo = L->ReadAttribute("xCampo", "");
        o.xTexto = Text("xTexto");
    });
    a.obsFisco.Clear();
    Each(2, "obsFisco", [&] {
        TobsFiscoCollectionItem& o = a.obsFisco.New();
        o.xCampo = L->ReadAttribute("xCampo", "");
        o.xTexto = Text("xTexto");
    });
    a.procRef.Clear();
    Each(2, "procRef", [&] {
        TprocRefCollectionItem& p = a.procRef.New();
        p.nProc = Text("nProc");
        p.indProc = Coded(StrToIndProc, "indProc");
        p.tpAto = Coded(StrToTpAto, "tpAto");
    });
}

void Reading::ReadCana() {
    if (!Group(1, "cana")) return;
    TCana& c = N.cana;
    c.safra = Text("safra");
    c.ref = Text("ref");
    // The three quantity totals go through Float with TC::Dec10, while the money amounts after
    // them go through Dec.
    c.qTotMes = Float("qTotMes", TC::Dec10);
    c.qTotAnt = Float("qTotAnt", TC::Dec10);
    c.qTotGer = Float("qTotGer", TC::Dec10);
    c.vFor = Dec("vFor");
    c.vTotDed = Dec("vTotDed");
    c.vLiqFor = Dec("vLiqFor");
    c.forDia.Clear();
    Each(2, "forDia", [&] {
        TForDiaCollectionItem& f = c.forDia.New();
        // The day is an attribute of the forDia tag, so it is read as attribute text and then
        // converted, while the quantity is an ordinary element.
        f.dia = static_cast<int>(ParseInt(L->ReadAttribute("dia", "")));
        f.qtde = Dec("qtde", TC::Dec10);
    });
    c.deduc.Clear();
    Each(2, "deduc", [&] {
        TDeducCollectionItem& d = c.deduc.New();
        d.xDed = Text("xDed");
        d.vDed = Dec("vDed");
    });
}

// Documents signed elsewhere may carry the signature with a namespace prefix
// ("<ds:Signature>"); its elements are then read under that prefix.
void Reading::ReadSignature(const std::string& whole) {
    std::string prefix;
    const HiddenMarkup markup(whole);
    const std::size_t plain = markup.Find("<Signature");
    std::size_t named = markup.Find(":Signature");
    // The 10 is the length of :Signature. A match counts only when a space or a closing bracket
    // follows, so longer names such as ds:SignatureValue and ds:SignatureMethod are passed over.
    while (named != npos && named + 10 < whole.size() && whole[named + 10] != ' ' && whole[named + 10] != '>')
        named = markup.Find(":Signature", named + 10);
    // The prefixed form is used only when it comes before any unprefixed one; otherwise the prefix
    // stays empty and the plain element names are read.
    if (named != npos && (plain == npos || named < plain)) {
        const std::size_t open = whole.rfind('<', named);
        // Takes the characters after the opening bracket up to and including the colon. With the
        // bracket at 200 and the colon at 203 it copies 3 characters from 201, which gives "ds:",
        // ready to put before an element name.
        if (open != npos) prefix = whole.substr(open + 1, named - open);
    }
    // The groups read before this have narrowed the search, and the signature is outside them, so
    // the search goes back to the whole text.
    L->setGrupoArquivo();
    N.Signature.URI = L->ReadAttribute("Reference URI=", "");
    N.Signature.DigestValue = Text(prefix + "DigestValue");
    N.Signature.SignatureValue = Text(prefix + "SignatureValue");
    N.Signature.X509Certificate = Text(prefix + "X509Certificate");
}

void Reading::ReadProtocol() {
    // A document that carries no protocol leaves procNFe as it was and is not an error.
    if (!Group(1, "protNFe")) return;
    TProcNFe& p = N.procNFe;
    // The authority's protocol is written again as it came, never rebuilt.
    p.XML_Prot = L->Grupo();
    p.Id = L->ReadAttribute("Id=", "infProt");
    // The code is validated through the same conversion as in ide and then stored as the number of
    // the enumerator, not as the digit that was read.
    p.tpAmb = static_cast<int>(Coded(StrToTpAmb, "tpAmb"));
    p.verAplic = Text("verAplic");
    p.chNFe = Text("chNFe");
    p.dhRecbto = Stamp("dhRecbto", p.dhRecbtoOffset);
    p.nProt = Text("nProt");
    p.digVal = Text("digVal");
    p.cStat = Int("cStat");
    p.xMotivo = Text("xMotivo");
    p.cMsg = Int("cMsg");
    p.xMsg = Text("xMsg");
}

}  // namespace

// The result is always true. A failure leaves as an exception from Run, so callers have to catch
// it and not rely on the return value.
bool TNFeR::ReadXml() {
    Reading(Leitor, NFe).Run();
    return true;
}

}  // namespace qk
