// The item taxes: ICMS with its inner groups, IPI, II, PIS, COFINS and their
// substitution groups, ISSQN, the interstate destination group, the returned
// tax and the item observations.

#include "dfe/nfe/NFeW.h"

#include <initializer_list>

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

using T = TipoCampo;
namespace Msg = GeradorMsg;

namespace {

// --- ICMS elements ------------------------------------------------------------------------

enum class Icms : std::uint8_t {
    // The numeric value of each entry is an index into kIcmsElements, so a new element must take
    // the same position here and in the table. vICMSEfet has to stay last, because the size check
    // after the table counts up to it.
    orig, CST, CSOSN, modBC, pRedBC, vBC, pICMS, vICMSOp, pDif, vICMSDif, vICMS, vBCFCP, pFCP, vFCP, pFCPDif,
    vFCPDif, vFCPEfet, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, UFST, pBCOp,
    vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, vICMSDeson, motDesICMS, pCredSN,
    vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSSTDeson, motDesICMSST, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet
};

// Selects the branch of IcmsWriter: Text goes through the code converters, Money2 is a two-place
// amount of size 1-15, and Rate has two or four places depending on the writer's setting.
enum class Fmt : std::uint8_t { Text, Money2, Rate };

// One row of the table that drives IcmsWriter. Decimal rows reach their value through the member
// pointer, while text rows hold nullptr there and are resolved by IcmsWriter::Text, so a row's
// format and pointer must agree.
struct IcmsElement {
    Icms element;
    std::string_view tag;
    std::string_view id;
    Fmt fmt;
    // Decimal rows leave both at 0, since their sizes are fixed by the format in IcmsWriter.
    int min, max;  // text elements only
    std::string_view description;
    Money TICMS::*field;  // decimal elements
};

// Every element of the ICMS groups with its usual ID, format and description,
// in the order of the enumeration.
constexpr IcmsElement kIcmsElements[] = {
    {Icms::orig, "orig", "N11", Fmt::Text, 1, 1, "Origem da mercadoria", nullptr},
    {Icms::CST, "CST", "N12", Fmt::Text, 2, 2, "Código da situação tributária", nullptr},
    {Icms::CSOSN, "CSOSN", "N12a", Fmt::Text, 3, 3, "Código de Situação da Operação – Simples Nacional", nullptr},
    {Icms::modBC, "modBC", "N13", Fmt::Text, 1, 1, "Modalidade de determinação da BC do ICMS", nullptr},
    {Icms::pRedBC, "pRedBC", "N14", Fmt::Rate, 0, 0, "Percentual da Redução de BC", &TICMS::pRedBC},
    {Icms::vBC, "vBC", "N15", Fmt::Money2, 0, 0, "Valor da BC do ICMS", &TICMS::vBC},
    {Icms::pICMS, "pICMS", "N16", Fmt::Rate, 0, 0, "Alíquota do imposto", &TICMS::pICMS},
    {Icms::vICMSOp, "vICMSOp", "N16a", Fmt::Money2, 0, 0, "Valor do ICMS", &TICMS::vICMSOp},
    {Icms::pDif, "pDif", "N16b", Fmt::Rate, 0, 0, "Alíquota do imposto", &TICMS::pDif},
    {Icms::vICMSDif, "vICMSDif", "N16c", Fmt::Money2, 0, 0, "Valor do ICMS", &TICMS::vICMSDif},
    {Icms::vICMS, "vICMS", "N17", Fmt::Money2, 0, 0, "Valor do ICMS", &TICMS::vICMS},
    {Icms::vBCFCP, "vBCFCP", "N17a", Fmt::Money2, 0, 0, "Valor da Base de Cálculo do FCP", &TICMS::vBCFCP},
    {Icms::pFCP, "pFCP", "N17b", Fmt::Rate, 0, 0,
     "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::pFCP},
    {Icms::vFCP, "vFCP", "N17c", Fmt::Money2, 0, 0, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
     &TICMS::vFCP},
    {Icms::pFCPDif, "pFCPDif", "N17d", Fmt::Rate, 0, 0,
     "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::pFCPDif},
    {Icms::vFCPDif, "vFCPDif", "N17e", Fmt::Money2, 0, 0,
     "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido", &TICMS::vFCPDif},
    {Icms::vFCPEfet, "vFCPEfet", "N17f", Fmt::Money2, 0, 0,
     "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::vFCPEfet},
    {Icms::modBCST, "modBCST", "N18", Fmt::Text, 1, 1, "Modalidade de determinação da BC do ICMS ST", nullptr},
    {Icms::pMVAST, "pMVAST", "N19", Fmt::Rate, 0, 0, "Percentual da margem de valor Adicionado do ICMS ST",
     &TICMS::pMVAST},
    {Icms::pRedBCST, "pRedBCST", "N20", Fmt::Rate, 0, 0, "Percentual da Redução de BC do ICMS ST", &TICMS::pRedBCST},
    {Icms::vBCST, "vBCST", "N21", Fmt::Money2, 0, 0, "Valor da BC do ICMS ST", &TICMS::vBCST},
    {Icms::pICMSST, "pICMSST", "N22", Fmt::Rate, 0, 0, "Alíquota do imposto do ICMS ST", &TICMS::pICMSST},
    {Icms::vICMSST, "vICMSST", "N23", Fmt::Money2, 0, 0, "Valor do ICMS Substituição Tributaria", &TICMS::vICMSST},
    {Icms::vBCFCPST, "vBCFCPST", "N23a", Fmt::Money2, 0, 0,
     "Valor da Base de Cálculo do FCP por Substituição Tributária", &TICMS::vBCFCPST},
    {Icms::pFCPST, "pFCPST", "N23b", Fmt::Rate, 0, 0, "Percentual do FCP retido por Substituição Tributária",
     &TICMS::pFCPST},
    {Icms::vFCPST, "vFCPST", "N23d", Fmt::Money2, 0, 0, "Valor do FCP retido por Substituição Tributária",
     &TICMS::vFCPST},
    {Icms::UFST, "UFST", "N24", Fmt::Text, 2, 2, "UF para qual é devido o ICMS ST", nullptr},
    {Icms::pBCOp, "pBCOp", "N25", Fmt::Rate, 0, 0, "Percentual da BC operação própria", &TICMS::pBCOp},
    {Icms::vBCSTRet, "vBCSTRet", "N26", Fmt::Money2, 0, 0, "Valor da BC do ICMS ST Retido", &TICMS::vBCSTRet},
    {Icms::pST, "pST", "N26a", Fmt::Rate, 0, 0, "Alíquota suportada pelo Consumidor Final", &TICMS::pST},
    {Icms::vICMSSubstituto, "vICMSSubstituto", "N26b", Fmt::Money2, 0, 0, "Valor do ICMS Substituto",
     &TICMS::vICMSSubstituto},
    {Icms::vICMSSTRet, "vICMSSTRet", "N27", Fmt::Money2, 0, 0, "Valor do ICMS Substituição Tributaria Retido",
     &TICMS::vICMSSTRet},
    {Icms::vBCFCPSTRet, "vBCFCPSTRet", "N27a", Fmt::Money2, 0, 0,
     "Valor da Base de Cálculo do FCP por Substituição Tributária", &TICMS::vBCFCPSTRet},
    {Icms::pFCPSTRet, "pFCPSTRet", "N27b", Fmt::Rate, 0, 0,
     "Percentual do FCP retido anteriormente por Substituição Tributária", &TICMS::pFCPSTRet},
    {Icms::vFCPSTRet, "vFCPSTRet", "N27d", Fmt::Money2, 0, 0, "Valor do FCP retido por Substituição Tributária",
     &TICMS::vFCPSTRet},
    {Icms::vICMSDeson, "vICMSDeson", "N27a", Fmt::Money2, 0, 0, "Valor do ICMS Desoneração", &TICMS::vICMSDeson},
    {Icms::motDesICMS, "motDesICMS", "N28", Fmt::Text, 1, 2, "Motivo da desoneração do ICMS", nullptr},
    {Icms::pCredSN, "pCredSN", "N29", Fmt::Rate, 0, 0,
     "Alíquota aplicável de cálculo do crédito (Simples Nacional).", &TICMS::pCredSN},
    {Icms::vCredICMSSN, "vCredICMSSN", "N30", Fmt::Money2, 0, 0,
     "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)",
     &TICMS::vCredICMSSN},
    {Icms::vBCSTDest, "vBCSTDest", "N31", Fmt::Money2, 0, 0, "BC do ICMS ST da UF de destino", &TICMS::vBCSTDest},
    {Icms::vICMSSTDest, "vICMSSTDest", "N32", Fmt::Money2, 0, 0, "BC do ICMS ST da UF de destino",
     &TICMS::vICMSSTDest},
    {Icms::vICMSSTDeson, "vICMSSTDeson", "N33a", Fmt::Money2, 0, 0, "Valor do ICMS- ST desonerado",
     &TICMS::vICMSSTDeson},
    {Icms::motDesICMSST, "motDesICMSST", "N33b", Fmt::Text, 1, 2, "Motivo da desoneração do ICMS- ST", nullptr},
    {Icms::pRedBCEfet, "pRedBCEfet", "N34", Fmt::Rate, 0, 0, "Percentual de redução da base de cálculo efetiva",
     &TICMS::pRedBCEfet},
    {Icms::vBCEfet, "vBCEfet", "N35", Fmt::Money2, 0, 0, "Valor da base de cálculo efetiva", &TICMS::vBCEfet},
    {Icms::pICMSEfet, "pICMSEfet", "N36", Fmt::Rate, 0, 0, "Alíquota do ICMS efetiva", &TICMS::pICMSEfet},
    {Icms::vICMSEfet, "vICMSEfet", "N37", Fmt::Money2, 0, 0, "Valor do ICMS efetivo", &TICMS::vICMSEfet},
};

// This catches a missing or surplus row, but not two rows in the wrong order. Swapped rows would
// still compile and write one element under the tag and value of another.
static_assert(sizeof kIcmsElements / sizeof kIcmsElements[0] == static_cast<std::size_t>(Icms::vICMSEfet) + 1);

// A group's own variant of an element.
struct As {
    // An empty text or a zero in this struct means that the table's own value is kept, so a caller
    // names just what differs, as in {.id = "N13a"}.
    std::string_view id{};
    std::string_view description{};
    // Overrides the four-place setting for a single rate; it has no effect on text or money
    // elements.
    bool twoPlaces = false;  // a rate written with 2 places, size 1-5
    // Replaces the upper size of a text element; the lower one still comes from the table. With 1,
    // motDesICMS narrows from 1-2 characters to exactly 1.
    int textMax = 0;
};

// Values for the occurrence argument of WriteField: the element is optional with 0 and required
// with 1.
constexpr int kOpt = 0, kReq = 1;

// Lets WriteICMS list elements by enumerator, in output order, without repeating tags, sizes and
// descriptions. It keeps references to the generator and to the item's ICMS data, so it must not
// outlive either.
class IcmsWriter {
public:
    IcmsWriter(TGerador& g, const TICMS& icms, bool fourPlaces) : g_(g), icms_(icms), fourPlaces_(fourPlaces) {}

    // Looks the element up by its enumerator, applies the overrides in as, then writes it in the
    // row's format. Nothing is skipped here: whether an element belongs in the group is decided by
    // the caller or through occurrence.
    void operator()(Icms e, int occurrence = kReq, const As& as = {}) const {
        const IcmsElement& el = kIcmsElements[static_cast<std::size_t>(e)];
        const std::string_view id = as.id.empty() ? el.id : as.id;
        const std::string_view description = as.description.empty() ? el.description : as.description;
        switch (el.fmt) {
            case Fmt::Text:
                g_.WriteField(T::Texto, id, el.tag, el.min, as.textMax ? as.textMax : el.max, occurrence, Text(e),
                              description);
                break;
            case Fmt::Money2:
                g_.WriteField(T::Dec2, id, el.tag, 1, 15, occurrence, icms_.*el.field, description);
                break;
            case Fmt::Rate:
                // Four places need the writer's setting and no override from the group. The
                // maximum size moves with the precision, 5 for two places and 7 for four, so the
                // two must change together.
                if (as.twoPlaces || !fourPlaces_)
                    g_.WriteField(T::Dec2, id, el.tag, 1, 5, occurrence, icms_.*el.field, description);
                else
                    g_.WriteField(T::Dec4, id, el.tag, 1, 7, occurrence, icms_.*el.field, description);
                break;
        }
    }
    // The order of the list is the order in the XML, and one occurrence applies to the whole list.
    // An element that needs an override has to be written on its own.
    void All(std::initializer_list<Icms> elements, int occurrence = kReq) const {
        for (Icms e : elements) (*this)(e, occurrence);
    }

private:
    // Converts the enumerated fields to their code text. A new Fmt::Text row also needs a case
    // here, otherwise the default branch hands WriteField an empty string.
    std::string Text(Icms e) const {
        switch (e) {
            case Icms::orig: return pcnConversao::OrigToStr(icms_.orig);
            case Icms::CST: return pcnConversao::CSTICMSToStr(icms_.CST);
            case Icms::CSOSN: return pcnConversao::CSOSNToStr(icms_.CSOSN);
            case Icms::modBC: return pcnConversao::ModBCToStr(icms_.modBC);
            case Icms::modBCST: return pcnConversao::ModBCSTToStr(icms_.modBCST);
            case Icms::UFST: return icms_.UFST;
            case Icms::motDesICMS: return pcnConversao::MotDesICMSToStr(icms_.motDesICMS);
            case Icms::motDesICMSST: return pcnConversao::MotDesICMSToStr(icms_.motDesICMSST);
            default: return {};
        }
    }

    TGerador& g_;
    // Read at the moment each element is written, not copied beforehand.
    const TICMS& icms_;
    bool fourPlaces_;
};

// --- PIS and COFINS: one form, two sets of names ---------------------------------------------

struct ContributionNames {
    // Tags and IDs come in pairs. The names are set by position and share one type, so two entries
    // in the wrong order compile without complaint and mislabel the output.
    std::string_view group, groupId;
    std::string_view aliq, aliqId, qtde, qtdeId, nt, ntId, outr, outrId;
    // Shared by the inner groups: the CST, base, rate and value IDs stay the same whichever of
    // those groups is opened.
    std::string_view cstId, vBCId, rateTag, rateId, valueTag, valueId, qBCProdId, vAliqProdId;
    std::string_view rateDescription, valueDescription, twoWaysMessage, outrDescription;
    // The substitution group has its own IDs but reuses rateTag and valueTag, so its rate and
    // value carry the same element names as the normal group.
    std::string_view st, stId, stVBCId, stRateId, stQBCProdId, stVAliqProdId, stValueId;
    std::string_view indSomaTag, indSomaId, indSomaDescription, stDescription;
};

// Here the value ID, Q09, comes before the quantity IDs Q10 and Q11, in the numbering as well as
// in the initializer.
constexpr ContributionNames kPis = {
    "PIS", "Q01", "PISAliq", "Q02", "PISQtde", "Q03", "PISNT", "Q04", "PISOutr", "Q05",
    "Q06", "Q07", "pPIS", "Q08", "vPIS", "Q09", "Q10", "Q11",
    "Alíquota do PIS (em percentual)", "Valor do PIS",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo PIS outras operações",
    "PISST", "R01", "R02", "R03", "R04", "R05", "R06",
    "indSomaPISST", "R07", "Indica se o valor do PIS ST compõe o valor total da NF-e", "Grupo PIS outras operações"};

// The numbering differs from PIS: the value is S11 and the quantity fields are S09 and S10.
// Deriving these IDs from the PIS ones by changing the letter would give wrong results.
constexpr ContributionNames kCofins = {
    "COFINS", "S01", "COFINSAliq", "S02", "COFINSQtde", "S03", "COFINSNT", "S04", "COFINSOutr", "S05",
    "S06", "S07", "pCOFINS", "S08", "vCOFINS", "S11", "S09", "S10",
    "Alíquota da COFINS (em percentual)", "Valor do COFINS",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo COFINS outras operações",
    "COFINSST", "T01", "T02", "T03", "T04", "T05", "T06",
    "indSomaCOFINSST", "T07", "Indica se o valor da COFINS ST compõe o valor total da NF-e",
    "Grupo de COFINS Substituição Tributária"};

// Common shape for the four tax records, filled by position. The five amounts have the same type,
// so callers must keep the order base, rate, value, quantity, rate per unit.
struct ContributionValues {
    std::string cst;  // the CST code text
    Money vBC, rate, value, qBCProd, vAliqProd;
    std::string indSoma;  // ST only: the code, empty when not informed
};

// The CSTs an NFC-e writes even when every value is zero.
constexpr std::string_view kNfceCsts = "|04|05|06|07|08|09|49|99|";

// Writes either contribution from a set of names. The callers build it as a temporary for one
// call; it refers to the names without copying them, which works because kPis and kCofins are
// constants of static duration.
class ContributionWriter {
public:
    ContributionWriter(TGerador& g, const ContributionNames& n, bool fourPlaces) : g_(g), n_(n), four_(fourPlaces) {}

    // Chooses one inner group from the CST and writes it inside the outer group. The nfce flag
    // affects just the decision to leave out a contribution with no amounts.
    void Write(const ContributionValues& v, bool nfce) const {
        const bool allZero = !TNFeW::AnyFilled({v.vBC, v.rate, v.value, v.qBCProd, v.vAliqProd});
        // The bars make the search match whole codes: an empty CST becomes two adjacent bars,
        // which the list does not contain. With all amounts zero, an NFC-e with CST 01 writes
        // nothing, while one with CST 07 still gets its group.
        if (nfce && allZero && kNfceCsts.find("|" + v.cst + "|") == std::string_view::npos) return;
        g_.WriteGroup(n_.group, n_.groupId);
        if (v.cst == "01" || v.cst == "02") {
            Open(n_.aliq, n_.aliqId, v);
            RateForm(v);
            g_.WriteGroup("/" + std::string(n_.aliq));
        } else if (v.cst == "03") {
            Open(n_.qtde, n_.qtdeId, v);
            QuantityForm(v);
            // Text comparison works as a numeric range because the codes are two digits with a
            // leading zero. These CSTs carry no amounts, so any that are filled in are not
            // written.
            g_.WriteGroup("/" + std::string(n_.qtde));
        } else if (v.cst >= "04" && v.cst <= "09") {
            Open(n_.nt, n_.ntId, v);
            g_.WriteGroup("/" + std::string(n_.nt));
        } else {
            // One filled member is enough to select a form: a base of 100.00 with a zero rate
            // counts as rate form. The sums assume amounts that are not negative, since opposite
            // signs could cancel out.
            const bool rateFilled = v.rate + v.vBC > Money(), quantityFilled = v.vAliqProd + v.qBCProd > Money();
            // The alert does not stop the writing. It is raised before the inner group is opened,
            // and the choice below then settles the conflict.
            if (rateFilled && quantityFilled) g_.WriteAlert(n_.outrId, n_.outr, n_.twoWaysMessage, n_.outrDescription);
            Open(n_.outr, n_.outrId, v);
            // Quantity wins when both forms are filled. With neither filled the rate form is
            // written with zeros, so the group still has a complete set of elements.
            if (quantityFilled)
                QuantityForm(v);
            else
                RateForm(v);
            g_.WriteGroup("/" + std::string(n_.outr));
        }
        g_.WriteGroup("/" + std::string(n_.group));
    }

    // Unlike Write, this has no inner groups and no CST: the fields go straight into the
    // substitution group, and the amounts alone decide whether it exists.
    void WriteST(const ContributionValues& v, bool v400) const {
        if (!TNFeW::AnyFilled({v.vBC, v.rate, v.qBCProd, v.vAliqProd, v.value})) return;
        const bool rateFilled = v.rate + v.vBC > Money(), quantityFilled = v.vAliqProd + v.qBCProd > Money();
        if (rateFilled && quantityFilled) g_.WriteAlert(n_.stId, n_.st, n_.twoWaysMessage, n_.stDescription);
        // A tax value alone is not enough to pick a form. With a value of 5.00 and the other four
        // amounts zero, the first test passes but the method ends here and writes nothing.
        if (!rateFilled && !quantityFilled) return;
        g_.WriteGroup(n_.st, n_.stId);
        // Here the rate form wins when both are filled, the reverse of the choice in Write.
        if (rateFilled) {
            g_.WriteField(T::Dec2, n_.stVBCId, "vBC", 1, 15, kReq, v.vBC, "Valor da BC do ICMS");
            Rate(n_.stRateId, v.rate);
        } else {
            g_.WriteField(T::Dec4, n_.stQBCProdId, "qBCProd", 1, 16, kReq, v.qBCProd, "BC da CIDE");
            g_.WriteField(T::Dec4, n_.stVAliqProdId, "vAliqProd", 1, 15, kReq, v.vAliqProd,
                          "Valor da alíquota (em reais)");
        }
        g_.WriteField(T::Dec2, n_.stValueId, n_.valueTag, 1, 15, kReq, v.value, n_.valueDescription);
        // The indicator exists from layout 4.00 on, and an empty code leaves the element out
        // instead of writing it blank.
        if (v400 && !v.indSoma.empty())
            g_.WriteField(T::Texto, n_.indSomaId, n_.indSomaTag, 1, 1, kReq, v.indSoma, n_.indSomaDescription);
        g_.WriteGroup("/" + std::string(n_.st));
    }

private:
    // Opens the inner group and writes the CST, its first element. The group stays open, so each
    // caller must write the closing name with the leading slash itself.
    void Open(std::string_view group, std::string_view id, const ContributionValues& v) const {
        g_.WriteGroup(group, id);
        g_.WriteField(T::Texto, n_.cstId, "CST", 2, 2, kReq, v.cst, "Código da situação tributária");
    }
    // Used by the normal and the substitution group, hence the ID as a parameter. Type and size
    // both follow the precision flag.
    void Rate(std::string_view id, Money rate) const {
        g_.WriteField(four_ ? T::Dec4 : T::Dec2, id, n_.rateTag, 1, four_ ? 7 : 5, kReq, rate, n_.rateDescription);
    }
    // Expects the inner group to be open already and leaves it open. Base, rate and value are
    // written even when zero.
    void RateForm(const ContributionValues& v) const {
        g_.WriteField(T::Dec2, n_.vBCId, "vBC", 1, 15, kReq, v.vBC, "Valor da BC do ICMS");
        Rate(n_.rateId, v.rate);
        g_.WriteField(T::Dec2, n_.valueId, n_.valueTag, 1, 15, kReq, v.value, n_.valueDescription);
    }
    // Alternative to RateForm, ending with the same value element. Quantity and rate per unit have
    // four places whatever the precision flag says.
    void QuantityForm(const ContributionValues& v) const {
        g_.WriteField(T::Dec4, n_.qBCProdId, "qBCProd", 1, 16, kReq, v.qBCProd, "BC da CIDE");
        g_.WriteField(T::Dec4, n_.vAliqProdId, "vAliqProd", 1, 15, kReq, v.vAliqProd, "Valor da alíquota (em reais)");
        g_.WriteField(T::Dec2, n_.valueId, n_.valueTag, 1, 15, kReq, v.value, n_.valueDescription);
    }

    // The references tie this object to the lifetime of the generator and of the names table.
    TGerador& g_;
    const ContributionNames& n_;
    bool four_;
};

}  // namespace

// --- ICMS -------------------------------------------------------------------------------------

std::string TNFeW::CSTICMSToGroupSuffix(TpcnCSTIcms cst) const {
    // Several CSTs share a group, so the result cannot be turned back into a CST: 40, 41 and 50
    // all give "40". WriteICMS puts "ICMS" in front, and the CST element inside the group keeps
    // the exact code.
    switch (cst) {
        case cst00: return "00";
        case cst10: return "10";
        case cst20: return "20";
        case cst30: return "30";
        case cst40:
        case cst41:
        case cst50: return "40";
        case cst51: return "51";
        case cst60: return "60";
        case cst70: return "70";
        case cst80: return "80";
        case cst81: return "81";
        case cst90: return "90";
        case cst10part:
        case cst90part: return "Part";
        case cst41rep: return "ST";
        // Before 4.00 this CST is named as group 60, yet WriteICMS still fills it through the
        // branch it shares with cst41rep, not through the one for cst60.
        case cst60rep: return From(4.00) ? "ST" : "60";
        default: return {};
    }
}

// Filled means strictly greater than zero: negative amounts and an empty list give false. Most of
// the optional groups in these taxes depend on this test.
bool TNFeW::AnyFilled(std::initializer_list<Money> values) {
    for (Money v : values)
        if (v > Money()) return true;
    return false;
}

// The production and homologation options follow the environment of the document itself, so the
// same setting can give different results for two documents.
bool TNFeW::IsTag938Forced() const {
    switch (Opcoes.ForcarGerarTagRejeicao938) {
        case fgtSempre: return true;
        case fgtSomenteProducao: return NFe.Ide.tpAmb == taProducao;
        case fgtSomenteHomologacao: return NFe.Ide.tpAmb == taHomologacao;
        case fgtNunca: return false;
    }
    // Reached when the option holds a value outside the four enumerators.
    return false;
}

// Writes one ICMS group whose inner group depends on the tax regime and then on the CSOSN or CST.
// The sequence of calls in each case is the element order of the XML, so statements cannot be
// moved freely even where they look independent.
void TNFeW::WriteICMS(int i) {
    const TICMS& m = NFe.Det.Items(i).Imposto.ICMS;
    const IcmsWriter put(Gerador, m, quatroDecimais_);
    const bool v400 = From(4.00), v310 = From(3.10), v300 = From(3.00);
    // Serves as an occurrence for individual elements and, further down, as one of the conditions
    // that open the retained block.
    const int f938 = IsTag938Forced() ? kReq : kOpt;
    using enum Icms;
    // The layout test is part of this flag and the next one, so their uses need no version check.
    // fcpSTRet and efet leave it out, and their callers add it where it applies.
    const bool fcp = v400 && AnyFilled({m.vBCFCP, m.pFCP, m.vFCP});
    const bool fcpST = v400 && AnyFilled({m.vBCFCPST, m.pFCPST, m.vFCPST});
    const bool fcpSTRet = AnyFilled({m.vBCFCPSTRet, m.pFCPSTRet, m.vFCPSTRet});
    const bool efet = AnyFilled({m.pRedBCEfet, m.vBCEfet, m.pICMSEfet, m.vICMSEfet});
    // The block is also opened with all amounts at zero when the tag is forced or when retidoLido
    // is set.
    const bool retained =
        AnyFilled({m.vBCSTRet, m.pST, m.vICMSSubstituto, m.vICMSSTRet}) || f938 == kReq || m.retidoLido;
    // The substitution block shared by several cases. pMVASTLido turns the margin from optional
    // into required, which matters when the margin is zero. The FCP of the substitution is left to
    // the caller, since it has its own condition.
    auto st = [&] {
        put(modBCST);
        put(pMVAST, m.pMVASTLido ? kReq : kOpt);
        put(pRedBCST, kOpt);
        put.All({vBCST, pICMSST, vICMSST});
    };
    // ICMS retained before (CST 60, CSOSN 500); pST carries its own ID in the latter.
    auto retainedBefore = [&](std::string_view pSTId) {
        if (retained) {
            put(vBCSTRet);
            if (v400) {
                // An empty pSTId falls back to the table's N26a, which is how CST 60 calls this;
                // CSOSN 500 passes N26.1.
                put(pST, kReq, {.id = pSTId});
                put(vICMSSubstituto, m.vICMSSubstitutoLido ? kReq : f938);
            }
            put(vICMSSTRet);
        }
        // Outside the retained test on purpose of order: the FCP and effective groups follow the
        // retained values, but each can appear without them.
        if (v400) {
            if (fcpSTRet) put.All({vBCFCPSTRet, pFCPSTRet, vFCPSTRet});
            if (efet) put.All({pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet});
        }
    };

    Group("ICMS", "N01");
    // Only crt1 takes the CSOSN branch; every other regime value is written by CST.
    if (NFe.Emit.CRT == crt1) {
        const std::string name = "ICMSSN" + pcnConversao::CSOSNToGroupSuffix(m.CSOSN);
        // The group name and the ID suffix come from separate conversions of the same code, so a
        // new code has to be handled in both.
        Group(name, "N" + pcnConversao::CSOSNToIdSuffix(m.CSOSN));
        put.All({orig, CSOSN});
        switch (m.CSOSN) {
            case csosn101: put.All({pCredSN, vCredICMSSN}); break;
            case csosn201:
                // The substitution values and their FCP must precede the credit, which closes this
                // group.
                st();
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST});
                put.All({pCredSN, vCredICMSSN});
                break;
            case csosn202:
            case csosn203:
                st();
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST});
                break;
            case csosn500: retainedBefore("N26.1"); break;
            case csosn900:
                // Each block of CSOSN 900 has its own trigger: own ICMS, substitution, FCP and
                // credit. A rate alone does not open the first: pICMS 18 with zero base and zero
                // tax leaves all five elements out.
                if (AnyFilled({m.vBC, m.vICMS})) {
                    put.All({modBC, vBC});
                    put(pRedBC, kOpt);
                    put.All({pICMS, vICMS});
                }
                if (AnyFilled({m.vBCST, m.vICMSST})) st();
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST});
                // The rate decides for both elements, so a credit value without a rate is not
                // written.
                if (m.pCredSN > Money()) put.All({pCredSN, vCredICMSSN});
                break;
            default: break;  // 102, 103, 300, 400 and the empty code: origin and code only
        }
        Close(name);
    } else {
        const std::string name = "ICMS" + CSTICMSToGroupSuffix(m.CST);
        Group(name, "N" + pcnConversao::CSTICMSToIdSuffix(m.CST));
        put.All({orig, CST});
        // The partilha variants share cases with CST 10 and 90. This flag separates the elements
        // that belong to just one of the two, such as the own FCP or pBCOp with UFST.
        const bool part = m.CST == cst10part || m.CST == cst90part;
        switch (m.CST) {
            case cst00:
                put.All({modBC, vBC, pICMS, vICMS});
                // This group has no vBCFCP element, so the wider fcp flag is not used: a filled
                // FCP base alone must not trigger the pair.
                if (v400 && AnyFilled({m.pFCP, m.vFCP})) put.All({pFCP, vFCP});
                break;
            case cst10:
            case cst10part:
                put.All({modBC, vBC});
                // This rate keeps two places even when four are configured; the other rates of the
                // group follow the setting.
                if (part) put(pRedBC, kOpt, {.twoPlaces = true});
                put.All({pICMS, vICMS});
                if (!part && fcp) put.All({vBCFCP, pFCP, vFCP});
                st();
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST});
                // Either field brings out both, because the pair is written as a unit. IsZero is
                // used here, so unlike with AnyFilled a negative percentage also counts.
                if (part && (!m.UFST.empty() || !m.pBCOp.IsZero())) put.All({pBCOp, UFST});
                if (!part && v400 && m.vICMSSTDeson > Money()) put.All({vICMSSTDeson, motDesICMSST});
                break;
            case cst20:
                // The reduction is required in this group and is written even when zero, while CST
                // 90 treats it as optional.
                put.All({modBC, pRedBC, vBC, pICMS, vICMS});
                if (fcp) put.All({vBCFCP, pFCP, vFCP});
                if (v310 && m.vICMSDeson > Money()) put.All({vICMSDeson, motDesICMS});
                break;
            case cst30:
                st();
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST});
                if (v310 && m.vICMSDeson > Money()) put.All({vICMSDeson, motDesICMS});
                break;
            case cst40:
            case cst41:
            case cst50:
                // From 3.10 on, the relief amount has its own element, with IDs particular to this
                // group. Earlier layouts carry it in vICMS and allow a reason of one character,
                // hence textMax.
                if (v310) {
                    if (m.vICMSDeson > Money()) {
                        put(vICMSDeson, kReq, {.id = "N13a"});
                        put(motDesICMS, kReq, {.id = "N13b"});
                    }
                } else {
                    put(vICMS, kOpt);
                    if (m.vICMS > Money()) put(motDesICMS, kOpt, {.textMax = 1});
                }
                break;
            case cst51:
                // The modality can be absent here, so modBCNenhum is skipped before conversion.
                // The remaining elements are written even when zero.
                if (m.modBC != modBCNenhum) put(modBC);
                put.All({pRedBC, vBC, pICMS, vICMSOp, pDif, vICMSDif, vICMS});
                if (fcp) put.All({vBCFCP, pFCP, vFCP});
                if (v400 && AnyFilled({m.pFCPDif, m.vFCPDif, m.vFCPEfet})) {
                    put.All({pFCPDif, vFCPDif});
                    put(vFCPEfet, kOpt);
                }
                break;
            case cst60:
                // Before 2.00 the retained values travel under the ordinary substitution tags. The
                // break leaves the case, so the newer block is not added as well.
                if (!From(2.00)) {
                    put.All({vBCST, vICMSST});
                    break;
                }
                retainedBefore({});
                break;
            case cst70:
                put.All({modBC, pRedBC, vBC, pICMS, vICMS});
                if (fcp) put.All({vBCFCP, pFCP, vFCP});
                st();
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST});
                // The version limit in this group is 3.00, whereas CST 20, 30 and 90 use 3.10 for
                // the same pair.
                if (v300 && m.vICMSDeson > Money()) put.All({vICMSDeson, motDesICMS});
                if (v400 && m.vICMSSTDeson > Money()) put.All({vICMSSTDeson, motDesICMSST});
                break;
            case cst90:
            case cst90part:
                if (AnyFilled({m.vBC, m.vICMS})) {
                    put.All({modBC, vBC});
                    put(pRedBC, kOpt);
                    put.All({pICMS, vICMS});
                }
                // Once one of the three FCP amounts is filled, they are passed as optional, so a
                // zero among them is not demanded as it is in CST 20.
                if (!part && fcp) put.All({vBCFCP, pFCP, vFCP}, kOpt);
                if (AnyFilled({m.vBCST, m.vICMSST})) {
                    // Written out instead of calling st(), because the margin here is held to two
                    // places.
                    put(modBCST);
                    put(pMVAST, m.pMVASTLido ? kReq : kOpt, {.twoPlaces = true});
                    put(pRedBCST, kOpt);
                    put.All({vBCST, pICMSST, vICMSST});
                }
                if (fcpST) put.All({vBCFCPST, pFCPST, vFCPST}, kOpt);
                if (!part && v310 && m.vICMSDeson > Money()) put.All({vICMSDeson, motDesICMS});
                if (part && (!m.UFST.empty() || !m.pBCOp.IsZero())) put.All({pBCOp, UFST});
                if (!part && v400 && m.vICMSSTDeson > Money()) put.All({vICMSSTDeson, motDesICMSST});
                break;
            case cst41rep:
            case cst60rep:
                put(vBCSTRet, kReq, {.description = "BC do ICMS ST retido"});
                if (v400) {
                    // Outside the forced setting both are optional here; in retainedBefore pST is
                    // required and vICMSSubstituto also depends on its own flag.
                    put(pST, f938);
                    put(vICMSSubstituto, f938);
                }
                put(vICMSSTRet);
                // No layout test applies in this group, so filled retained FCP amounts are written
                // for versions before 4.00 too. The same holds for the effective values below.
                if (fcpSTRet) {
                    put(vBCFCPSTRet, kOpt, {.description = "Valor da Base de Cálculo do FCP"});
                    put(pFCPSTRet, kOpt,
                        {.description = "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"});
                    put(vFCPSTRet, kOpt,
                        {.id = "N27c", .description = "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"});
                }
                // The amounts for the destination state are required and set this group apart from
                // plain CST 60.
                put.All({vBCSTDest, vICMSSTDest});
                if (efet) put.All({pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet});
                break;
            default: break;  // 80, 81 and the groups without a suffix: origin and code only
        }
        Close(name);
    }
    Close("ICMS");
}

// --- IPI and II ---------------------------------------------------------------------------------

void TNFeW::WriteIPI(int i) {
    // IPI is written for model 55 only. The item is taken by non-const reference because the
    // classification code may be filled in below.
    if (NFe.Ide.modelo != 55) return;
    TIPI& ipi = NFe.Det.Items(i).Imposto.IPI;
    const bool taxed = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
    // Non-taxed CSTs produce a group only when the option asks for it, and then with the CST as
    // the sole element of IPINT.
    if (!taxed && !Opcoes.GerarTagIPIparaNaoTributado) return;
    // CST 00 with no classification code and no amounts is treated as IPI not informed. The other
    // taxed CSTs still write their group with zeros. This must run before cEnq gets its default,
    // or the test for an empty code would fail.
    if (ipi.cEnq.empty() && ipi.CST == ipi00 && !AnyFilled({ipi.vBC, ipi.qUnid, ipi.vUnid, ipi.pIPI, ipi.vIPI}))
        return;
    const std::string cst = pcnConversao::CSTIPIToStr(ipi.CST);
    Group("IPI", "O01");
    if (!From(4.00))
        Field(T::Texto, "O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
    Field(T::Texto, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
          "CNPJ do produtor da mercadoria, quando diferente do emitente");
    Field(T::Texto, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
    Field(T::Inteiro, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    // The default is stored in the document as well as written, so after generation the caller
    // finds 999 in the item.
    if (ipi.cEnq.empty()) ipi.cEnq = "999";
    Field(T::Texto, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
    if (taxed) {
        // A filled quantity or unit value is enough to choose the unit form, and that form wins
        // over the percentage. With vBC 100, pIPI 5 and qUnid 10, the alert is raised and only
        // qUnid and vUnid are written before vIPI.
        const bool byUnit = ipi.vUnid + ipi.qUnid > Money();
        if (ipi.pIPI + ipi.vBC > Money() && byUnit)
            Alert("O07", "IPITrib",
                  "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>",
                  "IPI Tributável");
        Group("IPITrib", "O07");
        Field(T::Texto, "O09", "CST", 2, 2, 1, cst, "Código da situação tributária");
        if (byUnit) {
            Field(T::Dec4, "O11", "qUnid", 1, 16, 1, ipi.qUnid,
                  "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por "
                  "unidade)");
            Field(T::Dec4, "O12", "vUnid", 1, 15, 1, ipi.vUnid, "Valor por Unidade Tributável");
        } else {
            Field(T::Dec2, "O10", "vBC", 1, 15, 1, ipi.vBC, "Valor da BC do ICMS");
            Field(RateType(), "O13", "pIPI", 1, RateMax(), 1, ipi.pIPI, "Alíquota do IPI");
        }
        Field(T::Dec2, "O14", "vIPI", 1, 15, 1, ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
        Close("IPITrib");
    } else {
        Group("IPINT", "O08");
        Field(T::Texto, "O09", "CST", 2, 2, 1, cst, "Código da situação tributária");
        Close("IPINT");
    }
    Close("IPI");
}

void TNFeW::WriteII(int i) {
    const TDetCollectionItem& det = NFe.Det.Items(i);
    const TII& ii = det.Imposto.II;
    // An import CFOP forces the group even with all amounts at zero: an item with CFOP 3102 gets
    // four zero values, one with 5102 gets nothing.
    if (!AnyFilled({ii.vBC, ii.vDespAdu, ii.vII, ii.vIOF}) && !StartsWith(det.Prod.CFOP, "3")) return;
    Group("II", "P01");
    Field(T::Dec2, "P02", "vBC", 1, 15, 1, ii.vBC, "Valor da BC do ICMS");
    Field(T::Dec2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
    Field(T::Dec2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
    Field(T::Dec2, "P05", "vIOF", 1, 15, 1, ii.vIOF, "Valor do Imposto sobre operações Financeiras");
    Close("II");
}

// --- PIS and COFINS --------------------------------------------------------------------------------

void TNFeW::WritePIS(int i) {
    // The record is mapped by position onto ContributionValues, with the rate before the value.
    // The last entry stays empty because the sum indicator belongs to the substitution group.
    const TPIS& p = NFe.Det.Items(i).Imposto.PIS;
    ContributionWriter(Gerador, kPis, quatroDecimais_)
        .Write({pcnConversao::CSTPISToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd, {}},
               NFe.Ide.modelo != 55);
}

void TNFeW::WritePISST(int i) {
    // The first entry, the CST, stays empty since the substitution group does not write one. The
    // same names table as for the normal PIS supplies the separate IDs.
    const TPISST& p = NFe.Det.Items(i).Imposto.PISST;
    ContributionWriter(Gerador, kPis, quatroDecimais_)
        .WriteST({{}, p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd, pcnConversao::IndSomaPISSTToStr(p.indSomaPISST)},
                 From(4.00));
}

void TNFeW::WriteCOFINS(int i) {
    // Same path as WritePIS with the other set of names. Any model other than 55 takes the NFC-e
    // rule for contributions without amounts.
    const TCOFINS& c = NFe.Det.Items(i).Imposto.COFINS;
    ContributionWriter(Gerador, kCofins, quatroDecimais_)
        .Write({pcnConversao::CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd, {}},
               NFe.Ide.modelo != 55);
}

void TNFeW::WriteCOFINSST(int i) {
    // Mirrors WritePISST, including the layout test that decides whether the indicator may appear.
    const TCOFINSST& c = NFe.Det.Items(i).Imposto.COFINSST;
    ContributionWriter(Gerador, kCofins, quatroDecimais_)
        .WriteST({{}, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd,
                  pcnConversao::IndSomaCOFINSSTToStr(c.indSomaCOFINSST)},
                 From(4.00));
}

// --- ISSQN and the interstate group -------------------------------------------------------------

void TNFeW::WriteISSQN(int i) {
    const TISSQN& s = NFe.Det.Items(i).Imposto.ISSQN;
    // A municipality code or a service code alone is enough to write the group, with zero amounts,
    // so a partly filled service item shows up in the output and its alerts.
    if (!AnyFilled({s.vBC, s.vAliq, s.vISSQN}) && s.cMunFG <= 0 && s.cListServ.empty()) return;
    Group("ISSQN", "U01");
    Field(T::Dec2, "U02", "vBC", 1, 15, 1, s.vBC, "Valor da Base de Cálculo do ISSQN");
    Field(RateType(), "U03", "vAliq", 1, RateMax(), 1, s.vAliq, "Alíquota");
    Field(T::Dec2, "U04", "vISSQN", 1, 15, 1, s.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza");
    Field(T::Inteiro, "U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
    // The field is written first and checked against the municipality table afterwards, so an
    // invalid code still stands in the XML and is also reported.
    if (!pcnAuxiliar::IsValidMunicipalityCode(s.cMunFG))
        Alert("U05", "cMunFG", Msg::ConteudoInvalido, "Código do Município FG");
    const bool v310 = From(3.10);
    std::string code = s.cListServ;
    // From 3.10 the item has a separator in third place, which the lookup does not want: "14.01"
    // becomes "14" plus "01", that is 1401. Older layouts already give the bare digits. The
    // element itself is written from cListServ, unchanged.
    if (v310) code = Utf8Copy(s.cListServ, 1, 2) + Utf8Copy(s.cListServ, 4, 2);
    Field(T::Texto, "U06", "cListServ", v310 ? 5 : 3, v310 ? 5 : 4, 1, s.cListServ, "Lista Prestação de Serviços");
    if (Opcoes.ValidarListaServicos && !s.cListServ.empty()) {
        int64_t item = 0;
        // A code that is not a number is looked up as item 0, so it goes through the same check as
        // any other code.
        if (!TryParseInt(code, item)) item = 0;
        if (!pcnAuxiliar::IsValidServiceListItem(static_cast<int>(item)))
            Alert("U06", "cListServ", Msg::ConteudoInvalido, "Lista Prestação de Serviços");
    }
    // cSitTrib belongs to layouts from 2.00 up to, but not including, 3.00. The later block starts
    // at 3.10 and reuses ID U07 for vDeducao, so the two ranges must not overlap.
    if (From(2.00) && !From(3.00))
        Field(T::Texto, "U07", "cSitTrib", 1, 1, 1, pcnConversao::ISSQNcSitTribToStr(s.cSitTrib),
              "Código de Tributação do ISSQN");
    if (v310) {
        Field(T::Dec2, "U07", "vDeducao", 1, 15, 0, s.vDeducao, "Valor da Dedução");
        Field(T::Dec2, "U08", "vOutro", 1, 15, 0, s.vOutro, "Valor Outras Deduções");
        Field(T::Dec2, "U09", "vDescIncond", 1, 15, 0, s.vDescIncond, "Valor Desconto Incondicionado");
        Field(T::Dec2, "U10", "vDescCond", 1, 15, 0, s.vDescCond, "Valor Desconto Condicionado");
        Field(T::Dec2, "U12", "vISSRet", 1, 15, 0, s.vISSRet, "Valor Retenção ISS");
        // The indicator is required, unlike the deductions and discounts around it, and so is
        // indIncentivo below.
        Field(T::Texto, "U13", "indISS", 1, 1, 1, pcnConversao::IndISSToStr(s.indISS),
              "Indicador da Exigibilidade do ISS");
        Field(T::Texto, "U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
        Field(T::Inteiro, "U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
        Field(T::Inteiro, "U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
        Field(T::Texto, "U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
        Field(T::Texto, "U18", "indIncentivo", 1, 1, 1, pcnConversao::IndIncentivoToStr(s.indIncentivo),
              "Indicador de Incentivo Fiscal");
    }
    Close("ISSQN");
}

// There is no test for empty data here: the group is written with zeros if nothing is filled, so
// the method should be called just for items that need it.
void TNFeW::WriteICMSUFDest(int i) {
    const TICMSUFDest& d = NFe.Det.Items(i).Imposto.ICMSUFDest;
    Group("ICMSUFDest", "NA01");
    Field(T::Dec2, "NA03", "vBCUFDest", 1, 15, 1, d.vBCUFDest, "Valor da BC do ICMS na UF do destinatário");
    if (From(4.00))
        Field(T::Dec2, "NA04", "vBCFCPUFDest", 1, 15, 1, d.vBCFCPUFDest, "Valor da BC do ICMS na UF do destinatário");
    Field(RateType(), "NA05", "pFCPUFDest", 1, RateMax(), 1, d.pFCPUFDest,
          "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    Field(RateType(), "NA07", "pICMSUFDest", 1, RateMax(), 1, d.pICMSUFDest, "Alíquota interna da UF do destinatário");
    // The interstate rate is fixed at two places, while the other percentages follow the
    // configured precision.
    Field(T::Dec2, "NA09", "pICMSInter", 1, 5, 1, d.pICMSInter, "Alíquota interestadual das UF envolvidas");
    Field(RateType(), "NA11", "pICMSInterPart", 1, RateMax(), 1, d.pICMSInterPart,
          "Percentual provisório de partilha entre os Estados");
    Field(T::Dec2, "NA13", "vFCPUFDest", 1, 15, 1, d.vFCPUFDest, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    Field(T::Dec2, "NA15", "vICMSUFDest", 1, 15, 1, d.vICMSUFDest, "Valor do ICMS de partilha para a UF do destinatário");
    Field(T::Dec2, "NA17", "vICMSUFRemet", 1, 15, 1, d.vICMSUFRemet,
          "Valor do ICMS de partilha para a UF do remetente");
    Close("ICMSUFDest");
}

// --- returned tax and item observations ------------------------------------------------------------

void TNFeW::WriteImpostoDevol(int i) {
    // Both values sit on the item itself, not in its tax record. The inner IPI group shares its
    // name with the one from WriteIPI but has its own ID and lies inside impostoDevol.
    const TDetCollectionItem& det = NFe.Det.Items(i);
    Group("impostoDevol", "U50");
    Field(T::Dec2, "U51", "pDevol", 1, 5, 1, det.pDevol, "Percentual da Mercadoria Devolvida");
    Group("IPI", "U60");
    Field(T::Dec2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol, "Valor do IPI Devolvido");
    Close("IPI");
    Close("impostoDevol");
}

// Serves both kinds of observation, which differ in tag and IDs. Group receives the tag together
// with its attribute, while Close must get the bare tag.
void TNFeW::WriteObservation(const TobsItem& obs, std::string_view tag, std::string_view groupId,
                             std::string_view alertId, std::string_view textId) {
    // The field name is written as an attribute: its markup characters are escaped.
    Group(std::string(tag) + " xCampo=\"" + pcnAuxiliar::FilterXmlText(false, obs.xCampo, false, false, "") + "\"",
          groupId);
    // The limit applies to the trimmed name before escaping, counted in characters and not bytes:
    // an accented letter counts once, and an ampersand counts once although its escaped form is
    // longer. The attribute itself is written untrimmed.
    const int length = Utf8Length(Trim(obs.xCampo));
    // Length problems are reported only, and the group is completed either way. An xCampo made of
    // blanks has length 0 and raises the second alert.
    if (length > 20) Alert(alertId, "xCampo", Msg::TamanhoMaior, "Identificação do Campo");
    if (length == 0) Alert(alertId, "xCampo", Msg::NenhumValor, "Identificação do Campo");
    Field(T::Texto, textId, "xTexto", 1, 60, 1, obs.xTexto, "Conteúdo do Campo");
    Close(tag);
}

void TNFeW::WriteObsItem(int i) {
    const TDetCollectionItem& det = NFe.Det.Items(i);
    // The text decides, not the name: an observation with xCampo but no xTexto is left out without
    // an alert. Testing both first avoids an empty obsItem group.
    if (det.obsCont.xTexto.empty() && det.obsFisco.xTexto.empty()) return;
    Group("obsItem", "VA01");
    if (!det.obsCont.xTexto.empty()) WriteObservation(det.obsCont, "obsCont", "VA02", "VA03", "VA04");
    if (!det.obsFisco.xTexto.empty()) WriteObservation(det.obsFisco, "obsFisco", "VA05", "VA06", "VA07");
    Close("obsItem");
}

}  // namespace qk
