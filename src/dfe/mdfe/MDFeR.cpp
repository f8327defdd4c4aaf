/*
 * Fills a TMDFe from the XML text of one manifest. ReadXml builds a Reading over the caller's
 * reader and model, and Run takes it through the groups in turn. The methods share one cursor, L:
 * choosing a group narrows the text that later field reads look in, so a group's own fields are
 * read before its subgroups. The version is read first, because V300 decides which groups and
 * fields are read after it. Broken or foreign documents end in an exception, not in a return
 * value.
 */
#include "dfe/mdfe/MDFeR.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/LeitorCursor.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {

using TC = TipoCampo;
using namespace pcnConversao;

// Results of std::string::find are compared with this too; both constants are the largest size_t,
// so a position that was not found also compares greater than any found one.
constexpr auto npos = std::string_view::npos;

// One reading of one text: the reader's cursor over the document.
class Reading : TLeitorCursor {
public:
    Reading(TLeitor& leitor, TMDFe& mdfe) : TLeitorCursor(leitor), M(mdfe) {}

    void Run();

private:
    std::string Document() { return L->ReadCNPJCPF(); }
    // Any text other than "1", an absent tag included, gives indicador0.
    TpcnIndicador YesWhenOne(std::string_view tag) { return Text(tag) == "1" ? indicador1 : indicador0; }
    // Meaningful only after ReadRequiredAttributes has stored versao.
    bool V300() const { return M.infMDFe.versao >= 3; }

    void ReadRequiredAttributes();
    void ReadIde();
    void ReadEmit();
    void ReadRodo();
    void ReadInfANTT();
    void ReadInfPag();
    void ReadTractor();
    void ReadProp(Tprop& prop);
    // Returns the number and sets read to whether the tag was there, so a written 00000000 is told
    // apart from an absent one; group only names the place in the error.
    int Cep(std::string_view group, bool& read);
    // Expects the vehicle to be the current group as well as passed as text, since a vehicle
    // without an owner is read through the cursor.
    std::string VehicleUF(const std::string& vehicle);
    void ReadAereo();
    void ReadAquav();
    void ReadFerrov();
    void ReadInfDoc();
    void ReadUnits(int level, TinfUnidTranspCTeCollection& units);
    void ReadPeri(int level, TPeriCTeCollection& peri);
    void ReadSeg();
    void ReadProdPred();
    void ReadClosingGroups();
    void ReadSignature();
    void ReadProtocol();

    // The caller's model, filled in place: lists are appended to and fields of absent groups keep
    // the values they had.
    TMDFe& M;
};

// The groups the schema places after infDoc.
constexpr std::string_view kGroupsAfterDocuments[] = {"seg",    "prodPred", "tot",        "lacres",
                                                      "autXML", "infAdic",  "infRespTec", "infMDFeSupl"};

// The attributes come first because they refuse foreign texts and set the version that the later
// steps ask for. The signature and protocol come after the documents in the text, so they too can
// be read from the shortened tail.
void Reading::Run() {
    ReadRequiredAttributes();
    ReadIde();
    ReadEmit();
    // a manifest without its modal would be written back as an invented road one
    if (!Group(1, "infModal")) throw std::runtime_error("O MDF-e não tem o grupo do modal (infModal).");
    // The four modal readers look for their level 2 group inside the infModal chosen by the check
    // above, so no other level 1 group may be chosen in between. Each one returns at once when its
    // group is absent; Ide.modal is not consulted.
    ReadRodo();
    ReadAereo();
    ReadAquav();
    ReadFerrov();
    ReadInfDoc();
    // The groups that follow the documents are read from the text after them,
    // so that none of them is looked for through thousands of documents; a
    // file that writes one of them before the documents is read whole, so that
    // no group is left behind.
    TLeitor* const whole = L;
    // Declared at this level and not inside the if below, because L may point to it until the end
    // of the method.
    TLeitor tail;
    const HiddenMarkup markup(whole->Arquivo());
    // Without a closing infDoc there is nothing to skip, and reading goes on over the whole text.
    if (const auto end = markup.FindLast("</infDoc>"); end != npos) {
        const bool ahead = std::any_of(std::begin(kGroupsAfterDocuments), std::end(kGroupsAfterDocuments),
                                       [&](std::string_view name) {
                                           const std::string open = "<" + std::string(name);
                                           // A start tag either closes directly or goes on with a
                                           // space before its attributes; trying both keeps a
                                           // longer name with the same beginning from matching. A
                                           // group that is not found gives npos, which is never
                                           // below end, so it does not count as ahead.
                                           return std::min(markup.Find(open + ">"), markup.Find(open + " ")) < end;
                                       });
        if (!ahead) {
            // The tail starts at the closing infDoc tag itself. With that tag at offset 900000 of
            // a 905000 character text, the groups below are looked for in the last 5000
            // characters.
            tail.setArquivo(whole->Arquivo().substr(end));
            L = &tail;
        }
    }
    if (V300()) {
        ReadSeg();
        ReadProdPred();
    }
    ReadClosingGroups();
    ReadSignature();
    if (Group(1, "infMDFeSupl")) {
        std::string qr = Text("qrCodMDFe");
        // TMDFeW::WriteInfMDFeSupl puts its own CDATA wrapper around the value, so one kept here
        // would be doubled when the manifest is written back.
        for (std::string_view marker : {"<![CDATA[", "]]>"})
            if (const auto p = qr.find(marker); p != std::string::npos) qr.erase(p, marker.size());
        M.infMDFeSupl.qrCodMDFe = qr;
    }
    ReadProtocol();
    // L must not be left pointing to tail, which is destroyed on return.
    L = whole;
}

// The deepest a manifest nests its elements is about ten levels.
constexpr int kMaxDepth = 32;

// Refused before anything is read: a text cut short, a protocol cut short,
// elements nested past any manifest's, and a document of another namespace
// (an NF-e, say), whatever its elements are named. Nothing inside comments or
// CDATA sections counts.
void RefuseNotAManifest(TLeitor& leitor, const HiddenMarkup& markup) {
    const std::string_view whole = markup.Text();
    // The opening is searched without its closing bracket because the element may carry
    // attributes. A text with no protocol at all passes.
    if (markup.Find("<protMDFe") != npos && markup.Find("</protMDFe>") == npos)
        throw std::runtime_error("O protocolo de autorização (protMDFe) do MDF-e está incompleto.");
    // The search is case-sensitive and includes the opening bracket, so neither a wrapping
    // mdfeProc nor infMDFe is taken for the root.
    const auto root = markup.Find("<MDFe");
    if (root == npos) throw std::runtime_error("O texto não é um MDF-e: não há o elemento MDFe.");
    // Searched from the root on, so a closing tag standing earlier does not count.
    if (markup.Find("</MDFe>", root) == npos)
        throw std::runtime_error("O MDF-e está incompleto: o elemento MDFe não termina.");
    // the depth comes from the walk that indexes the text for every read after this
    if (const auto [depth, at] = leitor.Nesting(); depth > kMaxDepth)
        throw std::runtime_error("O MDF-e tem elementos aninhados em mais de " + std::to_string(kMaxDepth) +
                                 " níveis (linha " + std::to_string(LineAt(whole, at)) + ").");
    // The namespace is looked for in the root's own start tag only; one declared on an outer
    // element is not considered.
    const auto end = whole.find('>', root);
    const std::string_view tag = whole.substr(root, end == npos ? npos : end - root);
    const auto xmlns = tag.find("xmlns=\"");
    // A root that declares no default namespace is accepted; only a different one is refused.
    if (xmlns == npos) return;
    const auto close = tag.find('"', xmlns + 7);
    // The 7 skips the characters of xmlns, the equals sign and the opening quote, leaving the bare
    // namespace between the quotes.
    const std::string_view ns = tag.substr(xmlns + 7, close == npos ? npos : close - xmlns - 7);
    if (ns != kNamespaceMDFe)
        throw std::runtime_error("O texto não é um MDF-e: o elemento MDFe é do namespace " + std::string(ns) + ".");
}

void Reading::ReadRequiredAttributes() {
    // Looked for after the name infMDFe, so that the version of a wrapping
    // mdfeProc is not taken for the document's; the text up to infMDFe's own
    // start tag holds them, and the document's body is not copied for them.
    const std::string& whole = L->Arquivo();
    const HiddenMarkup markup(whole);
    // Runs before any field is stored, so a refused text leaves the model untouched.
    RefuseNotAManifest(*L, markup);
    const auto name = markup.Find("infMDFe");
    const auto tagEnd = name == npos ? npos : TLeitor::StartTagEnd(whole, name);
    // StartTagEnd gives the position of the tag's last character, hence the + 1 to keep it. When
    // infMDFe or the end of its tag is not found, the attributes are looked for in the whole text.
    L->setGrupo(tagEnd == npos ? whole : whole.substr(0, tagEnd + 1));
    M.infMDFe.Id = L->ReadAttribute("Id=", "infMDFe");
    // An Id without digits, such as the bare prefix "MDFe", counts as missing. The Id itself is
    // stored as written, prefix included.
    if (OnlyDigits(M.infMDFe.Id).empty()) throw std::runtime_error("Não encontrei o atributo: Id");
    const std::string text = L->ReadAttribute("versao=", "infMDFe");
    // -1 stands for both an empty and an unreadable version, so the one test below covers them.
    // "3.00" becomes 3 and turns V300 on; "1.00" leaves it off.
    const double version = Trim(text).empty() ? -1 : TLeitor::TextToFloat(text, -1);
    if (version < 0) throw std::runtime_error("Não encontrei o atributo: versao");
    M.infMDFe.versao = version;
}

// --- identification and issuer ------------------------------------------------

void Reading::ReadIde() {
    // A missing ide raises nothing and leaves the model's identification as it was.
    if (!Group(1, "ide")) return;
    TIde& ide = M.Ide;
    ide.cUF = Int("cUF");
    ide.tpAmb = Coded(StrToTpAmb, "tpAmb");
    ide.tpEmit = Coded(StrToTpEmitente, "tpEmit");
    if (V300()) ide.tpTransp = Coded(StrToTpTransp, "tpTransp");
    ide.mod = Text("mod");
    ide.serie = Int("serie");
    ide.nMDF = Int("nMDF");
    ide.cMDF = Int("cMDF");
    ide.cDV = Int("cDV");
    ide.modal = Coded(StrToModal, "modal");
    // The offset is kept beside the time because the 3.00 writer puts both back into dhEmi.
    ide.dhEmi = Stamp("dhEmi", ide.dhEmiOffset);
    ide.tpEmis = Coded(StrToTpEmis, "tpEmis");
    ide.procEmi = Coded(StrToProcEmi, "procEmi");
    ide.verProc = Text("verProc");
    ide.UFIni = Text("UFIni");
    ide.UFFim = Text("UFFim");
    ide.dhIniViagem = Stamp("dhIniViagem", ide.dhIniViagemOffset);
    if (V300()) {
        ide.indCanalVerde = YesWhenOne("indCanalVerde");
        ide.indCarregaPosterior = YesWhenOne("indCarregaPosterior");
    }
    // The body runs once for each infMunCarrega, with that element as the current group, and New
    // appends one item each time.
    Each(2, "infMunCarrega", [&] {
        TinfMunCarregaCollectionItem& mun = ide.infMunCarrega.New();
        mun.cMunCarrega = Int("cMunCarrega");
        mun.xMunCarrega = Text("xMunCarrega");
    });
    Each(2, "infPercurso", [&] { ide.infPercurso.New().UFPer = Text("UFPer"); });
}

void Reading::ReadEmit() {
    if (!Group(1, "emit")) return;
    Temit& e = M.Emit;
    e.CNPJCPF = Document();
    e.IE = Text("IE");
    e.xNome = Text("xNome");
    e.xFant = Text("xFant");
    // From here on the address is the current group, which is why the issuer's own fields are read
    // above.
    if (!Group(2, "enderEmit")) return;
    TenderEmit& a = e.enderEmit;
    a.xLgr = Text("xLgr");
    a.nro = Text("nro");
    a.xCpl = Text("xCpl");
    a.xBairro = Text("xBairro");
    a.cMun = Int("cMun");
    a.xMun = Text("xMun");
    a.CEP = Cep("enderEmit", a.CEPLido);
    a.UF = Text("UF");
    a.fone = Text("fone");
    a.email = Text("email");
}

// A CEP is eight digits, zeros included; one the schema refuses is refused
// here rather than padded into another.
int Reading::Cep(std::string_view group, bool& read) {
    read = Present("CEP");
    if (!read) return 0;
    const std::string text = Text("CEP");
    // "01000000" is accepted and becomes 1000000, while "1000000" with its zero lost is refused.
    // Eight digits are at most 99999999, so stoi below cannot overflow an int.
    if (text.size() != 8 || !IsDigits(text))
        throw std::runtime_error("Tag <CEP> de <" + std::string(group) + "> com valor inválido: \"" + text +
                                 "\" (o CEP tem 8 dígitos).");
    return std::stoi(text);
}

// --- road -----------------------------------------------------------------------

void Reading::ReadRodo() {
    if (!Group(2, "rodo")) return;
    Trodo& rodo = M.rodo;
    // An RNTRC after the first owner is the owner's, not the carrier's.
    rodo.RNTRC = Text("RNTRC", "prop");
    // RNTRC, CIOT and codAgPorto are read while rodo is still the current group; ReadInfANTT and
    // the vehicles below move the cursor deeper.
    rodo.CIOT = Text("CIOT");
    rodo.codAgPorto = Text("codAgPorto");
    if (V300()) ReadInfANTT();
    // The tractor may come under either name. veicPrincipal is tried only when veicTracao is
    // absent, and both fill the same veicTracao fields.
    if (Group(3, "veicTracao"))
        ReadTractor();
    else if (Group(3, "veicPrincipal"))
        ReadTractor();
    Each(3, "veicReboque", [&] {
        TveicReboqueCollectionItem& v = rodo.veicReboque.New();
        const std::string group = L->Grupo();
        v.cInt = Text("cInt");
        v.placa = Text("placa");
        v.RENAVAM = Text("RENAVAM");
        v.tara = Int("tara");
        v.capKG = Int("capKG");
        v.capM3 = Int("capM3");
        // Tells a written capacity of 0 from an absent element, which capM3 alone cannot show.
        v.capM3Lido = Present("capM3");
        v.tpCar = Coded(StrToTpCar, "tpCar");
        // Must come before prop is chosen: for a vehicle without an owner, VehicleUF reads from
        // the current group.
        v.UF = VehicleUF(group);
        if (Group(4, "prop")) ReadProp(v.prop);
    });
    // Before 3.00 the toll vouchers stand directly under rodo; from 3.00 on they are read inside
    // infANTT by ReadInfANTT.
    if (!V300() && Group(3, "valePed")) {
        Each(4, "disp", [&] {
            TdispCollectionItem& d = rodo.valePed.disp.New();
            d.CNPJForn = Text("CNPJForn");
            d.CNPJPg = Text("CNPJPg");
            d.nCompra = Text("nCompra");
        });
    }
    // The road seals: a reloaded manifest must keep them.
    Each(3, "lacRodo", [&] { rodo.lacRodo.New().nLacre = Text("nLacre"); });
}

void Reading::ReadInfANTT() {
    if (!Group(3, "infANTT")) return;
    TinfANTT& antt = M.rodo.infANTT;
    antt.RNTRC = Text("RNTRC");
    Each(4, "infCIOT", [&] {
        TinfCIOTCollectionItem& ciot = antt.infCIOT.New();
        ciot.CIOT = Text("CIOT");
        ciot.CNPJCPF = Document();
    });
    if (Group(4, "valePed")) {
        antt.valePed.categCombVeic = Coded(StrToCategCombVeic, "categCombVeic");
        Each(5, "disp", [&] {
            TdispCollectionItem& d = antt.valePed.disp.New();
            d.CNPJForn = Text("CNPJForn");
            d.CNPJPg = Text("CNPJPg");
            // The payer is either a company or a person. Both end up in CNPJPg, the CPF only when
            // no CNPJ was written.
            if (Trim(d.CNPJPg).empty()) d.CNPJPg = Text("CPFPg");
            d.nCompra = Text("nCompra");
            d.vValePed = Dec("vValePed");
            d.tpValePed = Coded(StrToTpValePed, "tpValePed");
        });
    }
    Each(4, "infContratante", [&] {
        TinfContratanteCollectionItem& c = antt.infContratante.New();
        c.xNome = Text("xNome");
        c.idEstrangeiro = Text("idEstrangeiro");
        // A foreign identifier takes the place of the CNPJ or CPF, so the latter is read only when
        // the former is empty. ReadInfPag keeps the same rule.
        if (c.idEstrangeiro.empty()) c.CNPJCPF = Document();
        c.infContrato.NroContrato = Text("NroContrato");
        c.infContrato.vContratoGlobal = Dec("vContratoGlobal");
    });
    ReadInfPag();
}

void Reading::ReadInfPag() {
    TinfPagCollection& list = M.rodo.infANTT.infPag;
    Each(4, "infPag", [&] {
        TinfPagCollectionItem& p = list.New();
        p.xNome = Text("xNome");
        p.idEstrangeiro = Text("idEstrangeiro");
        if (p.idEstrangeiro.empty()) p.CNPJCPF = Document();
        p.vContrato = Dec("vContrato");
        p.indAltoDesemp = Coded(StrToIndAltoDesemp, "indAltoDesemp");
        p.indPag = Coded(StrToIndPag, "indPag");
        p.vAdiant = Dec("vAdiant");
        // Only a written "1" grants the advance; an absent element grants nothing.
        p.indAntecipaAdiant = YesWhenOne("indAntecipaAdiant");
        p.tpAntecip = Coded(StrToTpAntecip, "tpAntecip");
        Each(5, "Comp", [&] {
            TCompCollectionItem& c = p.Comp.New();
            c.tpComp = Coded(StrToTpComp, "tpComp");
            c.vComp = Dec("vComp");
            c.xComp = Text("xComp");
        });
        // Instalments belong to payment by term only. With any other indPag, infPrazo elements in
        // the text are passed over, so indPag has to be read before this point.
        if (p.indPag == ipgPrazo)
            Each(5, "infPrazo", [&] {
                TInfPrazoCollectionItem& n = p.infPrazo.New();
                n.nParcela = Int("nParcela");
                n.dVenc = Date("dVenc");
                n.vParcela = Dec("vParcela");
            });
        if (Group(5, "infBanc")) {
            TinfBanc& b = p.infBanc;
            b.PIX = Text("PIX");
            // The three ways to pay exclude each other in this order: PIX, then CNPJIPEF, then
            // bank and branch. A group with both PIX and codBanco keeps only the PIX key.
            if (b.PIX.empty()) b.CNPJIPEF = Text("CNPJIPEF");
            if (b.PIX.empty() && b.CNPJIPEF.empty()) {
                b.codBanco = Text("codBanco");
                b.codAgencia = Text("codAgencia");
            }
        }
    });
}

// Works on the current group, which ReadRodo has set to the tractor under either of its names.
void Reading::ReadTractor() {
    TveicTracao& v = M.rodo.veicTracao;
    const std::string group = L->Grupo();
    v.cInt = Text("cInt");
    v.placa = Text("placa");
    v.RENAVAM = Text("RENAVAM");
    v.tara = Int("tara");
    v.capKG = Int("capKG");
    v.capM3 = Int("capM3");
    // Whether the capacities were written at all, since 0 may be a real value in the text.
    v.capKGLido = Present("capKG");
    v.capM3Lido = Present("capM3");
    v.tpRod = Coded(StrToTpRod, "tpRod");
    v.tpCar = Coded(StrToTpCar, "tpCar");
    v.UF = VehicleUF(group);
    if (Group(4, "prop")) ReadProp(v.prop);
    // The drivers are level 4 elements beside prop, so they are looked for in the vehicle and not
    // in the owner just read.
    Each(4, "condutor", [&] {
        TcondutorCollectionItem& driver = v.condutor.New();
        driver.xNome = Text("xNome");
        driver.CPF = Text("CPF");
    });
}

// A vehicle with an owner: its own UF comes after the owner's group, so that
// the owner's UF is never taken for it, however the text is laid out.
std::string Reading::VehicleUF(const std::string& vehicle) {
    // most vehicles have no owner: no text to look through for a hidden one
    const auto owner = vehicle.find("</prop>") == npos ? npos : HiddenMarkup(vehicle).FindLast("</prop>");
    // No owner outside comments and CDATA: the current group is the vehicle, and its UF cannot be
    // mistaken for another's.
    if (owner == npos) return Text("UF");
    TLeitor after;
    // 7 is the length of the closing prop tag. A vehicle whose owner has UF "PR" and which then
    // writes its own UF "SP" leaves only the "SP" element to be found; with none after the owner
    // the result is empty.
    after.setArquivo(vehicle.substr(owner + 7));
    after.setGrupoArquivo();
    TLeitor* const whole = L;
    // Text reads through L, so the cursor is lent to the cut text for one read and given back
    // before after goes out of scope.
    L = &after;
    const std::string uf = Text("UF");
    L = whole;
    return uf;
}

void Reading::ReadProp(Tprop& prop) {
    prop.CNPJCPF = Document();
    prop.RNTRC = Text("RNTRC");
    prop.xNome = Text("xNome");
    prop.IE = Text("IE");
    prop.UF = Text("UF");
    prop.tpProp = Coded(StrToTpProp, "tpProp");
}

// --- air, waterway, rail ----------------------------------------------------------

void Reading::ReadAereo() {
    if (!Group(2, "aereo")) return;
    Taereo& a = M.aereo;
    a.nac = Text("nac");
    a.matr = Text("matr");
    a.nVoo = Text("nVoo");
    a.cAerEmb = Text("cAerEmb");
    a.cAerDes = Text("cAerDes");
    a.dVoo = Date("dVoo");
}

void Reading::ReadAquav() {
    if (!Group(2, "aquav")) return;
    Taquav& a = M.aquav;
    a.CNPJAgeNav = Text("CNPJAgeNav");
    a.irin = Text("irin");
    a.tpEmb = Text("tpEmb");
    a.cEmbar = Text("cEmbar");
    a.xEmbar = Text("xEmbar");
    a.nViag = Text("nViag");
    a.cPrtEmb = Text("cPrtEmb");
    a.cPrtDest = Text("cPrtDest");
    a.prtTrans = Text("prtTrans");
    a.tpNav = Coded(StrToTpNav, "tpNav");
    // Kept apart because tpNav holds an enum value even when the tag is absent or empty.
    a.semTpNav = Text("tpNav").empty();
    Each(3, "infTermCarreg", [&] {
        TinfTermCarregCollectionItem& t = a.infTermCarreg.New();
        t.cTermCarreg = Text("cTermCarreg");
        t.xTermCarreg = Text("xTermCarreg");
    });
    Each(3, "infTermDescarreg", [&] {
        TinfTermDescarregCollectionItem& t = a.infTermDescarreg.New();
        t.cTermDescarreg = Text("cTermDescarreg");
        t.xTermDescarreg = Text("xTermDescarreg");
    });
    Each(3, "infEmbComb", [&] {
        TinfEmbCombCollectionItem& c = a.infEmbComb.New();
        c.cEmbComb = Text("cEmbComb");
        c.xBalsa = Text("xBalsa");
    });
    Each(3, "infUnidCargaVazia", [&] {
        TinfUnidCargaVaziaCollectionItem& u = a.infUnidCargaVazia.New();
        u.idUnidCargaVazia = Text("idUnidCargaVazia");
        u.tpUnidCargaVazia = Coded(StrToUnidCarga, "tpUnidCargaVazia");
    });
    Each(3, "infUnidTranspVazia", [&] {
        TinfUnidTranspVaziaCollectionItem& u = a.infUnidTranspVazia.New();
        u.idUnidTranspVazia = Text("idUnidTranspVazia");
        u.tpUnidTranspVazia = Coded(StrToUnidTransp, "tpUnidTranspVazia");
    });
}

void Reading::ReadFerrov() {
    if (!Group(2, "ferrov")) return;
    Tferrov& f = M.ferrov;
    // The train is optional here; the wagons below are its siblings at level 3 and are read with
    // or without it.
    if (Group(3, "trem")) {
        f.xPref = Text("xPref");
        f.dhTrem = Stamp("dhTrem", f.dhTremOffset);
        f.xOri = Text("xOri");
        f.xDest = Text("xDest");
        f.qVag = Int("qVag");
    }
    Each(3, "vag", [&] {
        TvagCollectionItem& v = f.vag.New();
        // Wagon weights are read with three decimals.
        v.pesoBC = Dec("pesoBC", TC::Dec3);
        v.pesoR = Dec("pesoR", TC::Dec3);
        v.tpVag = Text("tpVag");
        v.serie = Text("serie");
        v.nVag = Int("nVag");
        v.nSeq = Int("nSeq");
        v.TU = Dec("TU", TC::Dec3);
    });
}

// --- documents --------------------------------------------------------------------

void Reading::ReadInfDoc() {
    // Levels follow the nesting: discharge municipality at 2, document at 3, transport units and
    // dangerous goods at 4. In each document the plain fields are read first, because the level 4
    // readers move the current group away from it.
    if (!Group(1, "infDoc")) return;
    Each(2, "infMunDescarga", [&] {
        TinfMunDescargaCollectionItem& mun = M.infDoc.infMunDescarga.New();
        mun.cMunDescarga = Int("cMunDescarga");
        mun.xMunDescarga = Text("xMunDescarga");
        Each(3, "infCTe", [&] {
            TinfCTeCollectionItem& cte = mun.infCTe.New();
            cte.chCTe = Text("chCTe");
            cte.SegCodBarra = Text("SegCodBarra");
            if (V300()) cte.indReentrega = Text("indReentrega");
            ReadUnits(4, cte.infUnidTransp);
            if (V300()) {
                ReadPeri(4, cte.peri);
                // Partial delivery is read for a CT-e only, and from 3.00 on.
                if (Group(4, "infEntregaParcial")) {
                    cte.infEntregaParcial.qtdTotal = Dec("qtdTotal", TC::Dec4);
                    cte.infEntregaParcial.qtdParcial = Dec("qtdParcial", TC::Dec4);
                }
            }
        });
        // The paper documents, infCT and infNF, are identified by number and series instead of an
        // access key and have neither redelivery nor dangerous goods read.
        Each(3, "infCT", [&] {
            TinfCTCollectionItem& ct = mun.infCT.New();
            ct.nCT = Text("nCT");
            ct.serie = Int("serie");
            ct.subser = Int("subser");
            ct.dEmi = Date("dEmi");
            ct.vCarga = Dec("vCarga");
            ReadUnits(4, ct.infUnidTransp);
        });
        Each(3, "infNFe", [&] {
            TinfNFeCollectionItem& nfe = mun.infNFe.New();
            nfe.chNFe = Text("chNFe");
            nfe.SegCodBarra = Text("SegCodBarra");
            if (V300()) nfe.indReentrega = Text("indReentrega");
            ReadUnits(4, nfe.infUnidTransp);
            if (V300()) ReadPeri(4, nfe.peri);
        });
        Each(3, "infNF", [&] {
            TinfNFCollectionItem& nf = mun.infNF.New();
            nf.CNPJ = Text("CNPJ");
            nf.UF = Text("UF");
            nf.nNF = Int("nNF");
            nf.serie = Int("serie");
            nf.dEmi = Date("dEmi");
            nf.vNF = Dec("vNF");
            nf.PIN = Int("PIN");
            ReadUnits(4, nf.infUnidTransp);
        });
        Each(3, "infMDFeTransp", [&] {
            TinfMDFeTranspCollectionItem& carried = mun.infMDFeTransp.New();
            carried.chMDFe = Text("chMDFe");
            if (V300()) carried.indReentrega = Text("indReentrega");
            ReadUnits(4, carried.infUnidTransp);
            if (V300()) ReadPeri(4, carried.peri);
        });
    });
}

// Shared by the five kinds of document. Called with level 4, it finds units at 4, their seals and
// cargo units at 5 and the cargo units' seals at 6.
void Reading::ReadUnits(int level, TinfUnidTranspCTeCollection& units) {
    Each(level, "infUnidTransp", [&] {
        TinfUnidTranspCollectionItem& unit = units.New();
        const std::string& group = L->Grupo();
        unit.tpUnidTransp = Coded(StrToUnidTransp, "tpUnidTransp");
        unit.idUnidTransp = Text("idUnidTransp");
        // The unit's own quantity is a qtdRat after its last cargo unit.
        const bool mayHaveOwn = group.find("<qtdRat>") != npos;
        // With no qtdRat in the group an empty text is indexed instead, so both searches below
        // give npos without scanning the unit.
        const HiddenMarkup markup(mayHaveOwn ? std::string_view(group) : std::string_view());
        const auto own = mayHaveOwn ? markup.FindLast("<qtdRat>") : npos;
        const auto lastCargo = markup.FindLast("</infUnidCarga>");
        // A plain read could return a cargo unit's quantity, so position decides. If the last
        // cargo unit closes at 300, a last qtdRat at 320 is the unit's own, and one at 280 belongs
        // to that cargo unit and leaves the unit's quantity unset. Without cargo units the qtdRat
        // is the unit's.
        if (own != npos && (lastCargo == npos || own > lastCargo)) {
            // 8 is the length of the opening qtdRat tag.
            const auto start = own + 8;
            const auto end = markup.Find("</qtdRat>", start);
            const std::string text = XmlTextValue(std::string_view(group).substr(start, end == npos ? npos : end - start));
            unit.qtdRat = Money::FromDouble(TLeitor::TextToFloat(text));
        }
        Each(level + 1, "lacUnidTransp", [&] { unit.lacUnidTransp.New().nLacre = Text("nLacre"); });
        Each(level + 1, "infUnidCarga", [&] {
            TinfUnidCargaCollectionItem& cargo = unit.infUnidCarga.New();
            cargo.tpUnidCarga = Coded(StrToUnidCarga, "tpUnidCarga");
            cargo.idUnidCarga = Text("idUnidCarga");
            cargo.qtdRat = Dec("qtdRat");
            Each(level + 2, "lacUnidCarga", [&] { cargo.lacUnidCarga.New().nLacre = Text("nLacre"); });
        });
    });
}

void Reading::ReadPeri(int level, TPeriCTeCollection& peri) {
    Each(level, "peri", [&] {
        TPeriCollectionItem& p = peri.New();
        p.nONU = Text("nONU");
        p.xNomeAE = Text("xNomeAE");
        p.xClaRisco = Text("xClaRisco");
        p.grEmb = Text("grEmb");
        // Quantities stay text, so they are kept as they were written and not rounded.
        p.qTotProd = Text("qTotProd");
        p.qVolTipo = Text("qVolTipo");
    });
}

// --- insurance, product and closing groups ---------------------------------------------

void Reading::ReadSeg() {
    Each(1, "seg", [&] {
        TSegCollectionItem& s = M.seg.New();
        s.nApol = Text("nApol");
        // Here the repeated element is itself the value, so the group and the field read from it
        // have the same name.
        Each(2, "nAver", [&] { s.aver.New().nAver = Text("nAver"); });
        if (Group(2, "infResp")) {
            s.respSeg = Coded(StrToRspSeguro, "respSeg");
            s.CNPJCPF = Document();
        } else {
            // another program's insurance with the responsible straight under seg: taken as its
            // infResp, the insurer's own CNPJ (in infSeg) left apart; without one it is refused,
            // never written back with a responsible it did not name
            std::string own = L->Levels(1);
            const auto insurer = own.find("<infSeg>"), insurerEnd = own.find("</infSeg>");
            // 9 is the length of the closing infSeg tag, so the group goes with both its tags:
            // opening at 100 and closing at 160 remove 69 characters.
            if (insurer != npos && insurerEnd != npos && insurerEnd > insurer)
                own.erase(insurer, insurerEnd + 9 - insurer);
            // Makes the reduced copy the current group, so Document cannot pick up the insurer's
            // CNPJ.
            L->setGrupo(own);
            if (!Present("respSeg"))
                throw std::runtime_error("O grupo <seg> do MDF-e não tem o responsável pelo seguro (infResp).");
            s.respSeg = Coded(StrToRspSeguro, "respSeg");
            s.CNPJCPF = Document();
        }
        // Looked for in the level 1 text again; the cut above was made on a copy, so the insurer
        // is still found.
        if (Group(2, "infSeg")) {
            s.xSeg = Text("xSeg");
            s.CNPJ = Text("CNPJ");
        }
    });
}

void Reading::ReadProdPred() {
    if (!Group(1, "prodPred")) return;
    TprodPred& p = M.prodPred;
    p.tpCarga = Coded(StrToTpCarga, "tpCarga");
    p.xProd = Text("xProd");
    p.cEAN = Text("cEAN");
    p.NCM = Text("NCM");
    if (!Group(2, "infLotacao")) return;
    // Loading and unloading places have the same shape. CEPLido records whether the place gave a
    // CEP, since coordinates may stand in its stead.
    const auto place = [&](std::string_view name, TinfLocal& local) {
        if (!Group(3, name)) return;
        local.CEP = Cep(name, local.CEPLido);
        local.latitude = Float("latitude", TC::Dec6);
        local.longitude = Float("longitude", TC::Dec6);
    };
    place("infLocalCarrega", p.infLocalCarrega);
    place("infLocalDescarrega", p.infLocalDescarrega);
}

void Reading::ReadClosingGroups() {
    if (Group(1, "tot")) {
        Ttot& t = M.tot;
        t.qCTe = Int("qCTe");
        t.qCT = Int("qCT");
        t.qNFe = Int("qNFe");
        t.qNF = Int("qNF");
        t.qMDFe = Int("qMDFe");
        // Records which counters were written, so a count of 0 is told apart from an absent one.
        // The list is positional and must keep the order of the members of lidos.
        t.lidos = {Present("qCTe"), Present("qCT"), Present("qNFe"), Present("qNF"), Present("qMDFe")};
        t.vCarga = Dec("vCarga");
        t.cUnid = Coded(StrToUnidMed, "cUnid");
        t.qCarga = Dec("qCarga", TC::Dec4);
    }
    Each(1, "lacres", [&] { M.lacres.New().nLacre = Text("nLacre"); });
    Each(1, "autXML", [&] { M.autXML.New().CNPJCPF = Document(); });
    if (Group(1, "infAdic")) {
        M.infAdic.infAdFisco = Text("infAdFisco");
        M.infAdic.infCpl = Text("infCpl");
    }
    if (Group(1, "infRespTec")) {
        TinfRespTec& r = M.infRespTec;
        r.CNPJ = Text("CNPJ");
        r.xContato = Text("xContato");
        r.email = Text("email");
        r.fone = Text("fone");
        r.idCSRT = Int("idCSRT");
        r.hashCSRT = Text("hashCSRT");
    }
}

void Reading::ReadSignature() {
    // A signature element of another spelling: its values are looked for anywhere.
    if (!Group(1, "Signature")) L->setGrupo(L->Arquivo());
    // With no signature in the text these reads find nothing and the fields end up empty, which
    // the writer's GerarTagAssinatura choice then depends on.
    M.signature.URI = L->ReadAttribute("URI=", "Reference");
    M.signature.DigestValue = Text("DigestValue");
    M.signature.SignatureValue = Text("SignatureValue");
    M.signature.X509Certificate = Text("X509Certificate");
}

void Reading::ReadProtocol() {
    // Without a protocol nProt stays empty in a fresh model, and the writer then treats the
    // manifest as not authorised.
    if (!Group(1, "protMDFe")) return;
    TProcMDFeValues& p = M.procMDFe;
    // The authority's element itself, written back unchanged.
    p.ProtocolXmlText = L->Grupo();
    p.versao = L->ReadAttribute("versao=", "protMDFe");
    p.tpAmb = Coded(StrToTpAmb, "tpAmb");
    p.verAplic = Text("verAplic");
    p.chMDFe = Text("chMDFe");
    p.dhRecbto = Stamp("dhRecbto");
    p.nProt = Text("nProt");
    p.digVal = Text("digVal");
    p.cStat = Int("cStat");
    p.xMotivo = Text("xMotivo");
    p.cMsg = Int("cMsg");
    p.xMsg = Text("xMsg");
}

}  // namespace

// The result is true whenever it returns; failures leave as exceptions, and fields read before the
// failure stay in the model.
bool TMDFeR::ReadXml() {
    Reading(Leitor, MDFe).Run();
    return true;
}

}  // namespace qk::mdfe
