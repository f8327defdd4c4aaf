/*
 * Builds the monthly EFD Contribuições (PIS and Cofins) text file from the company's notes, its
 * stock movements and the service rows typed for block A. ExportEPC checks the settings, has
 * Collect read the database into tables_, asks about credits the file would omit, then fills the
 * shared component QkSPEDPisCofins1 block by block and has it write the file. Collect must come
 * first, since the Fill methods and CreditsLeftOut read tables_, which is emptied again when
 * ExportEPC ends. The tax arithmetic of block M lives in Assessment, which runs once for PIS and
 * once for Cofins through a TaxHalf.
 */
#include "sped/screens/EpcExport.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "app/DM.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "sped/epc/EPCBlocos.h"

namespace qk::sped::screens {

using namespace epc;
using namespace epc::QkEPCBlocos;

namespace {

std::string Trimmed(const db::Dataset& q, const char* column) { return Trim(q.FieldByName(column).AsString()); }

// The participant of a document: CPF for 11 characters, CNPJ otherwise.
void AddParticipant(EpcWorkTables& t, const std::string& document, const std::string& name, int city) {
    // The table is keyed by the same code the documents carry in COD_PART, so both must go through
    // ParticipantCode. A document that gives no code adds nobody, and the first name met for a
    // code stays: Collect depends on that when one document appears under two names.
    const std::string code = ParticipantCode(document);
    if (code.empty() || t.CDSTEMP_0150.Find(code)) return;
    EpcParticipant& p = t.CDSTEMP_0150.Add(code);
    p.COD_PART = code;
    p.NOME = name;
    const std::string doc = Trim(document);
    (doc.size() == 11 ? p.CPF : p.CNPJ) = doc;
    p.COD_MUN = city;
}

// An item and its unit, as first met.
void AddItem(EpcWorkTables& t, const std::string& code, const std::string& description, const std::string& barcode,
             const std::string& ncm, const std::string& unit) {
    // The first row met with a code decides its description, barcode and NCM; later rows of the
    // same product change nothing.
    if (t.CDSTEMP_0200.Find(code)) return;
    EpcItem& i = t.CDSTEMP_0200.Add(code);
    i.COD_ITEM = code;
    i.DESCR_ITEM = description;
    i.COD_BARRA = barcode;
    i.NCM = ncm;
    i.UNID = unit;
    // A row of this table is the unit's text itself, so Add gives the new row and the assignment
    // fills it.
    if (!t.CDSTEMP_0190.Find(unit)) t.CDSTEMP_0190.Add(unit) = unit;
}

// A document's next item from a row of the notes' or the movements' items,
// which name these columns alike; its product and unit join the tables.
EpcDocumentItem& AddDocumentItem(EpcWorkTables& t, EpcDocument& d, const db::Dataset& q, const std::string& code) {
    // Upper case makes "un" and "UN" one unit, both in the unit table and on the item.
    const std::string unit = UpperCase(Trimmed(q, "SIGLA"));
    AddItem(t, code, Text(q, "NOME_PRODUTO"), Trimmed(q, "CODIGO_BARRAS"), Text(q, "NCM"), unit);
    // The returned reference points into d.items and is good until the next item is added to the
    // same document, so the caller finishes one item before asking for another.
    EpcDocumentItem& i = d.items.emplace_back();
    // Counted after the item joined the list, so the first one is 1. It is the position in this
    // document, not a number read from the database.
    i.NUM_ITEM = static_cast<int>(d.items.size());
    i.COD_ITEM = code;
    i.DESCR_COMPL = Text(q, "NOME_PRODUTO");
    i.QTD = q.FieldByName("QUANTIDADE_COM").AsFloat();
    i.UNID = unit;
    i.ORIGEM_ITEM = Trimmed(q, "ORIGEM");
    i.CST_ICMS = Trimmed(q, "ICMS_TRIBUTACAO");
    i.COD_NCM = Text(q, "NCM");
    i.VL_BC_ICMS = Amount(q, "ICMS_VALOR_BASE");
    i.ALIQ_ICMS = Amount(q, "ICMS_ALIQUOTA");
    i.VL_ICMS = Amount(q, "ICMS_VALOR");
    i.CST_IPI = Trimmed(q, "IPI_TRIBUTACAO");
    return i;
}

// A block-A row's value as it stands, also on the row being typed.
struct BlockARow {
    // Values are read by row index through a const dataset, so walking the rows does not move the
    // position of the grid the user is typing in. The struct only borrows the dataset and is made
    // anew for each row.
    const db::Dataset& d;
    int row;
    db::Value Get(const char* column) const { return d.ValueAt(row, d.FieldByName(column)); }
    std::string Str(const char* column) const { return Get(column).AsString(); }
    Money Amount(const char* column) const { return Get(column).AsMoney(); }
};
// Collect, FillBlockA and FillBlockM all ask this one question, so the item table, block A and the
// assessment agree on whether the rows count. A dataset that is null, closed or empty is the same
// as the block being switched off.
bool HasBlockARows(const EpcSettings& s, const db::Dataset* blockA) {
    return s.BLOCO_A && blockA && blockA->Active() && blockA->RecordCount() > 0;
}

// The freight code; any other text leaves the freight on the issuer.
TQkIndFrt FreightOf(const std::string& code) {
    // The text is compared whole, so it has to arrive trimmed; an empty code, as a note without
    // one has, ends as f0.
    static const std::pair<const char*, TQkIndFrt> codes[] = {{"0", TQkIndFrt::f0}, {"1", TQkIndFrt::f1},
                                                               {"2", TQkIndFrt::f2}, {"3", TQkIndFrt::f3},
                                                               {"4", TQkIndFrt::f4}, {"9", TQkIndFrt::f9}};
    for (const auto& [text, value] : codes)
        if (code == text) return value;
    return TQkIndFrt::f0;
}

// Null gives the empty date, which callers test with IsEmpty. The time of day is cut off so that
// two moments of one day compare as equal.
DateTime DateOf(const db::Field& f) { return f.IsNull() ? DateTime() : f.AsDateTime().Date(); }

// Codes 50 to 99 are those of entries.
bool IsEntryCst(const std::string& cst) { return cst.size() == 2 && cst >= "50" && cst <= "99"; }

// An entry's CST: the item's own when it is an entry code, else the screen's
// when that is one, else "other entry operations", which takes no credit.
std::string EntryCst(const std::string& item, const std::string& screen) {
    // An item with "01", an exit code as a supplier's note carries it, and "50" on the screen
    // gives "50"; an item with "70" stays "70"; with no entry code on either side the result is
    // "98".
    if (IsEntryCst(item)) return item;
    return IsEntryCst(screen) ? screen : "98";
}

// The PIS and Cofins of an entry's item, with the base and rate its row
// keeps, from which its credit is taken.
void ReadEntryTaxes(EpcDocumentItem& i, const db::Dataset& q, const std::string& screenPis,
                    const std::string& screenCofins) {
    // The tax amounts are copied from the row for the document registers. Block M does not use
    // them: FillCredits works out the credit again from the base and the rate.
    i.CST_PIS = EntryCst(Trim(q.FieldByName("PIS_TRIBUTACAO").AsString()), screenPis);
    i.VL_BC_PIS = Amount(q, "PIS_VALOR_BASE");
    i.ALIQ_PIS_PERC = Amount(q, "PIS_ALIQUOTA");
    i.CST_COFINS = EntryCst(Trim(q.FieldByName("COFINS_TRIBUTACAO").AsString()), screenCofins);
    i.VL_BC_COFINS = Amount(q, "COFINS_VALOR_BASE");
    i.ALIQ_COFINS_PERC = Amount(q, "COFINS_ALIQUOTA");
    i.VL_PIS = Amount(q, "PIS_VALOR");
    i.VL_COFINS = Amount(q, "COFINS_VALOR");
}

// The contribution of a base at a percentage rate, at two places.
Money Percent(Money base, Money rate) {
    // Multiplies before dividing, so the small rate is not rounded first: 333.33 at 7.60 is
    // 2533.308, divided by 100 is 25.33308, and comes out as 25.33.
    return base.Mul(rate, RoundMode::HalfAwayFromZero)
        .Div(Money::FromInt(100), RoundMode::HalfAwayFromZero)
        .Round(2, RoundMode::HalfAwayFromZero);
}

// The contribution codes the consolidation adds as non-cumulative (its field
// 02) and as cumulative (its field 09).
bool IsNonCumulative(TQkCodCont c) {
    // Fill uses this test and IsCumulative to choose the total a line adds to. A code must stand
    // in at most one of the two lists, or its contribution would be counted twice.
    switch (c) {
        case TQkCodCont::ccNaoAcumAliqBasica:
        case TQkCodCont::ccNaoAcumAliqDiferenciada:
        case TQkCodCont::ccNaoAcumAliqUnidProduto:
        case TQkCodCont::ccNaoAcumAliqBasicaAtivImobiliaria:
        case TQkCodCont::ccApuradaPorSTManaus:
        case TQkCodCont::ccApuradaSCPNaoCumulativa: return true;
        default: return false;
    }
}
// A code in neither list would still get its contribution line but add to neither total, so a new
// code has to be entered in one of the two switches.
bool IsCumulative(TQkCodCont c) {
    switch (c) {
        case TQkCodCont::ccApuradaPorST:
        case TQkCodCont::ccAcumAliqBasica:
        case TQkCodCont::ccAcumAliqDiferenciada:
        case TQkCodCont::ccAcumAliqUnidProduto:
        case TQkCodCont::ccAcumAliqBasicaAtivImobiliaria:
        case TQkCodCont::ccApuradaSCPCumulativa: return true;
        default: return false;
    }
}

// The code of a contribution line: the screen's, turned to its twin of the
// regime register 0110 declares (position 0 non-cumulative, 1 cumulative, 2
// both: as chosen), and to the differentiated code when the line's rate is
// not the screen's basic one.
TQkCodCont ContributionCode(TQkCodCont chosen, int incidence, bool basicRate) {
    using C = TQkCodCont;
    // Pairs of the same kind of contribution, non-cumulative first. A code in no pair is left as
    // chosen by the loop below.
    static const std::pair<C, C> twins[] = {{C::ccNaoAcumAliqBasica, C::ccAcumAliqBasica},
                                            {C::ccNaoAcumAliqDiferenciada, C::ccAcumAliqDiferenciada},
                                            {C::ccNaoAcumAliqUnidProduto, C::ccAcumAliqUnidProduto},
                                            {C::ccNaoAcumAliqBasicaAtivImobiliaria, C::ccAcumAliqBasicaAtivImobiliaria},
                                            {C::ccApuradaSCPNaoCumulativa, C::ccApuradaSCPCumulativa}};
    C code = chosen;
    for (const auto& [nonCumulative, cumulative] : twins) {
        // One turn at most: a code that matches is replaced and the loop ends, one that does not
        // goes on to the next pair. With incidence 2 neither condition holds and the chosen code
        // survives.
        if (incidence == 0 && code == cumulative) code = nonCumulative;
        else if (incidence == 1 && code == nonCumulative) code = cumulative;
        else continue;
        break;
    }
    // Has to look at the code after the regime turn. With ccNaoAcumAliqBasica chosen, incidence 1
    // and a rate that is not the basic one, the loop gives ccAcumAliqBasica and this step
    // ccAcumAliqDiferenciada. Codes other than the two basic ones keep their value at whatever
    // rate.
    if (!basicRate && code == C::ccNaoAcumAliqBasica) return C::ccNaoAcumAliqDiferenciada;
    if (!basicRate && code == C::ccAcumAliqBasica) return C::ccAcumAliqDiferenciada;
    return code;
}

// A purchase for industrialisation (x101): its goods are inputs.
bool ForIndustry(const std::string& cfop) { return cfop.size() == 4 && cfop.substr(1) == "101"; }

// An entry code that gives credit in a non-cumulative regime: 50 to 56, 60
// to 66 presumed.
bool GivesCredit(const std::string& cst) {
    // Wider than what CreditOf can place: 53 to 56 and 63 to 66 pass here and get nothing there.
    // ListCreditsLeftOut lives from that difference, so a change to one range needs a look at the
    // other. Both ends compare as text, which works because the length is fixed at two.
    return cst.size() == 2 && ((cst >= "50" && cst <= "56") || (cst >= "60" && cst <= "66"));
}

// The credit an entry's item takes: its type (COD_CRED) and rate.
struct ItemCredit {
    std::string code;
    Money rate;
};
// The type's first digit is the revenue the credit is tied to (1 taxed in
// the country, 2 not taxed, 3 exports); codes 50 to 52 are tied to one at
// the basic rate (x01) or another (x02), codes 60 to 62 presumed, of the
// agroindustry on inputs (x06) and other presumed credits (x07), at the
// rate the item carries. None for codes 53 to 56 and 63 to 66, whose credit
// is shared between kinds of revenue by a split the export does not have,
// nor for a presumed credit whose item carries no rate.
std::optional<ItemCredit> CreditOf(const std::string& cst, Money itemRate, Money basicRate, const std::string& cfop) {
    // Each CST is paired with the first digit of the credit type. A CST missing from the table
    // falls through to the empty result at the end.
    static const std::pair<const char*, char> single[] = {{"50", '1'}, {"51", '2'}, {"52", '3'},
                                                          {"60", '1'}, {"61", '2'}, {"62", '3'}};
    // With a basic rate of 1.65, CST 51 without an item rate gives type "201" at 1.65, and CST 50
    // at 0.65 gives "102" at 0.65. CST 60 on CFOP 1101 with a rate gives "106" at that rate, and
    // CST 62 on CFOP 1102 gives "307".
    for (const auto& [code, revenue] : single) {
        if (cst != code) continue;
        if (cst[0] == '6') {
            // A presumed credit has no basic rate to fall back on, unlike codes 50 to 52 below, so
            // zero means it cannot be worked out.
            if (itemRate == Money()) return std::nullopt;
            return ItemCredit{std::string(1, revenue) + (ForIndustry(cfop) ? "06" : "07"), itemRate};
        }
        // An item that kept no rate is taken at the screen's basic one, and then counts as basic
        // in the type chosen on the next line.
        const Money rate = itemRate == Money() ? basicRate : itemRate;
        return ItemCredit{std::string(1, revenue) + (rate == basicRate ? "01" : "02"), rate};
    }
    return std::nullopt;
}

// What one tax's half of block M reads of an item and of a block-A row.
struct TaxHalf {
    // Plain function pointers to the item's fields, so that one Assessment serves both taxes. The
    // lambdas given to them must stay without captures, or they no longer convert.
    Money (*base)(const EpcDocumentItem&);
    Money (*rate)(const EpcDocumentItem&);
    std::string (*cst)(const EpcDocumentItem&);
    // Names of the block-A dataset's columns, which Assessment reads where the documents use the
    // function pointers above.
    const char* baseColumn;
    const char* rateColumn;
    // The basic rate of the tax: it stands in for a missing rate and decides between basic and
    // differentiated codes.
    Money screenRate;
    // Goes into COD_REC of each payment register.
    std::string revenueCode;
    const char* name;  // as the warnings name the tax
};

// The values follow the order of TaxHalf's fields. The two strings in the middle have the same
// type, so swapping them would compile and read the base from the rate's column.
TaxHalf PisHalf(const EpcSettings& s) {
    return {[](const EpcDocumentItem& i) { return i.VL_BC_PIS; },
            [](const EpcDocumentItem& i) { return i.ALIQ_PIS_PERC; },
            [](const EpcDocumentItem& i) { return i.CST_PIS; },
            "VL_BC_PIS",
            "ALIQ_PIS",
            Money::FromDouble(RateValue(s.EditALIQPIS)),
            s.EditCOD_REC_PIS,
            "PIS"};
}
// Mirrors PisHalf field by field; a change to one half nearly always belongs in the other, or the
// two taxes are assessed by different rules.
TaxHalf CofinsHalf(const EpcSettings& s) {
    return {[](const EpcDocumentItem& i) { return i.VL_BC_COFINS; },
            [](const EpcDocumentItem& i) { return i.ALIQ_COFINS_PERC; },
            [](const EpcDocumentItem& i) { return i.CST_COFINS; },
            "VL_BC_COFINS",
            "ALIQ_COFINS",
            Money::FromDouble(RateValue(s.EditALIQCOFINS)),
            s.EditCOD_REC_COFINS,
            "Cofins"};
}

// One line per entry item whose credit the file would leave out: the
// halves of block M that take credits, in a regime that has them.
std::vector<std::string> ListCreditsLeftOut(const std::vector<EpcDocument>& documents,
                                            const std::vector<const TaxHalf*>& halves) {
    std::vector<std::string> lines;
    for (const EpcDocument& d : documents) {
        // Exits bring contributions, not credits. Void notes have no items and drop out by
        // themselves.
        if (d.IND_OPER != 0) continue;
        for (const EpcDocumentItem& i : d.items) {
            std::string parts;
            for (const TaxHalf* h : halves) {
                // The item is listed when its code promises a credit, its base is above zero and
                // CreditOf still finds no type for it. FillCredits calls CreditOf with the same
                // arguments, so an item it silently passes over for want of a type is named here.
                const std::string cst = h->cst(i);
                if (!GivesCredit(cst) || !(h->base(i) > Money()) || CreditOf(cst, h->rate(i), h->screenRate, i.CFOP))
                    continue;
                // Both taxes of one item share a line: when PIS and Cofins are both left out, the
                // second part follows after a comma.
                parts += std::string(parts.empty() ? "" : ", ") + h->name + " CST " + cst + " base " +
                         FormatFloat("0,.00", h->base(i));
            }
            if (!parts.empty())
                lines.push_back("Nota " + d.NUM_DOC + " série " + d.SER + ", item " + std::to_string(i.NUM_ITEM) +
                                " (" + i.COD_ITEM + "): " + parts);
        }
    }
    return lines;
}

// The register's own CST type picks the parser, which lets FillCredits be written once for the PIS
// and the Cofins credits.
template <class C>
C ParseCst(const std::string& text) {
    // The two parsers return different types, so the choice must be made at compile time: an
    // ordinary if would have to compile both returns for one C.
    if constexpr (std::is_same_v<C, TQkCstPis>)
        return ParseCstPis(text);
    else
        return ParseCstCofins(text);
}

// The assessment of a tax by the layout's field rules: one contribution line
// per code and rate from the exits and services with a base, the credits of
// the entries with a credit code, and the consolidation and its payments
// summed from those lines.
struct Assessment {
    // Borrowed from the work tables, as is the dataset below, so an Assessment may not outlive
    // them. FillBlockM makes it, uses it and lets it go.
    const std::vector<EpcDocument>& documents;
    const db::Dataset* blockA;  // null: its rows count nowhere
    // The code as the screen has it; Lines passes it through ContributionCode for each rate before
    // use.
    TQkCodCont chosen;
    int incidence;

    // The sums of the items and rows that share a code and a rate.
    struct Line {
        TQkCodCont code;
        Money rate, revenue, base;
    };
    // Gathers the lines in the order their code and rate are first met, which is also the order of
    // the registers Fill makes from them.
    std::vector<Line> Lines(const TaxHalf& h) const {
        std::vector<Line> lines;
        auto add = [&](Money rate, Money revenue, Money base) {
            // Has to come before the code is chosen and the line searched, so that rows without a
            // rate join those at the basic one. With a basic rate of 1.65, bases of 100 at 1.65
            // and 200 at zero give one line with base 300; a base of 50 at 0.65 opens a second
            // line.
            if (rate == Money()) rate = h.screenRate;
            const TQkCodCont code = ContributionCode(chosen, incidence, rate == h.screenRate);
            auto at = std::find_if(lines.begin(), lines.end(),
                                   [&](const Line& l) { return l.code == code && l.rate == rate; });
            // insert gives the place of the new line, so the iterator is good even if the vector
            // had to move its contents.
            if (at == lines.end()) at = lines.insert(lines.end(), Line{code, rate, Money(), Money()});
            at->revenue += revenue;
            at->base += base;
        };
        // Reads the work tables and not the registers of block C, so exits of models that get no
        // item registers there count here as well.
        for (const EpcDocument& d : documents)
            if (d.IND_OPER == 1)
                for (const EpcDocumentItem& i : d.items)
                    if (h.base(i) > Money()) add(h.rate(i), i.VL_ITEM, h.base(i));
        // Each typed row counts as revenue: its whole document value goes in as revenue and its
        // own base and rate as a document item's would. The columns come from the TaxHalf.
        if (blockA)
            for (int r = 0; r < blockA->RecordCount(); ++r) {
                const BlockARow row{*blockA, r};
                if (row.Amount(h.baseColumn) > Money())
                    add(row.Amount(h.rateColumn), row.Amount("VL_DOC"), row.Amount(h.baseColumn));
            }
        return lines;
    }

    // The credits of the entries whose code and data give them (CreditOf),
    // one per credit type and rate, detailed by nature and code.
    template <class Credit>
    Money FillCredits(RegisterList<Credit>& credits, const TaxHalf& h, Money contribution) const {
        if (incidence == 1) return Money();  // a cumulative regime takes no credit
        for (const EpcDocument& d : documents) {
            if (d.IND_OPER != 0) continue;
            for (const EpcDocumentItem& i : d.items) {
                const std::string cst = h.cst(i);
                // A zero base gives no credit whatever its CST says, so no empty credit register
                // is made.
                if (!(h.base(i) > Money())) continue;
                const std::optional<ItemCredit> taken = CreditOf(cst, h.rate(i), h.screenRate, i.CFOP);
                if (!taken) continue;
                const std::string& code = taken->code;
                const Money rate = taken->rate;
                // Looks for a credit already made with this type and rate. The rate is read from
                // the variant as Money, which throws if it holds something else, so the list must
                // contain credits made by this method alone.
                Credit* credit = nullptr;
                for (Credit& c : credits)
                    if (c.COD_CRED == code && std::get<Money>(c.ALIQ) == rate) credit = &c;
                if (!credit) {
                    credit = &credits.NewItem();
                    credit->COD_CRED = code;
                    // The sums further down take the Money out of this variant with std::get,
                    // which throws on a variant that holds another type. Starting at zero is
                    // therefore required, not just tidy.
                    credit->VL_BC = Money();
                    credit->ALIQ = rate;
                }
                // The nature depends on the CFOP alone: 2 for a purchase ending in 101, such as
                // 1101 or 2101, and 1 for the rest, such as 1102.
                const auto nature = static_cast<TQkNatBcCred>(ForIndustry(i.CFOP) ? 2 : 1);
                const auto parsed = ParseCst<typename Credit::Cst>(cst);
                // Second level of grouping: inside one credit, a detail for each nature and CST.
                // Purchases on CFOP 1101 and 1102, both CST 50 at the basic rate, share the credit
                // but get two details.
                TBaseCredito<typename Credit::Cst>* base = nullptr;
                for (auto& x : credit->Bases)
                    if (x.NAT_BC_CRED == nature && x.CST == parsed) base = &x;
                if (!base) {
                    base = &credit->Bases.NewItem();
                    base->NAT_BC_CRED = nature;
                    base->CST = parsed;
                    // Both start as numbers for the same reason as the credit's base above.
                    base->VL_BC_TOT = base->VL_BC = Money();
                }
                // The total base and the base that gives credit grow together, since no part of an
                // item's base is set aside. The next two lines keep the credit's own base equal to
                // the sum of its details.
                base->VL_BC_TOT = std::get<Money>(base->VL_BC_TOT) + h.base(i);
                base->VL_BC = std::get<Money>(base->VL_BC) + h.base(i);
                credit->VL_BC = std::get<Money>(credit->VL_BC) + h.base(i);
            }
        }
        // each credit deducts from what the non-cumulative contribution leaves
        Money used;
        for (Credit& c : credits) {
            // Worked out once on the summed base, after the loop above has finished, so cents are
            // rounded for each credit and not for each item.
            c.VL_CRED = Percent(std::get<Money>(c.VL_BC), std::get<Money>(c.ALIQ));
            c.VL_CRED_DISP = c.VL_CRED;
            // With a contribution of 100 and credits of 70 and 50, the first takes 70 and is used
            // in full; the second finds 30 left, takes 30, is marked partial and keeps a balance
            // of 20. The order of the list decides which credit is used up first.
            const Money left = contribution - used;
            const Money take = c.VL_CRED_DISP < left ? c.VL_CRED_DISP : left;
            c.VL_CRED_DESC = take;
            c.IND_DESC_CRED = take == c.VL_CRED_DISP ? TQkIndDescCred::idcTotal : TQkIndDescCred::idcParcial;
            c.SLD_CRED = c.VL_CRED_DISP - take;
            used += take;
        }
        // The sum of the credits, or the contribution where that is smaller, so the consolidation
        // does not go below zero because of credits.
        return used;
    }

    // Fills one tax's half of block M in a fixed order: contribution lines, credits,
    // consolidation, payments. Each step takes the results of the one before, because the credits
    // are limited by the non-cumulative sum and the payments are read from the consolidation.
    template <class Total, class Payments, class Details, class Credits>
    void Fill(Total& total, Payments& payments, Details& details, Credits& credits, const TaxHalf& h,
              bool withPayment, bool withDetail) const {
        Money nonCumulative, cumulative;
        // The two sums come from the registers made in this loop. Without the detail they stay at
        // zero, and so do the deducted credits and the payments.
        if (withDetail)
            for (const Line& l : Lines(h)) {
                auto& m = details.NewItem();
                m.COD_CONT = l.code;
                m.VL_REC_BRT = l.revenue;
                m.VL_BC_CONT = l.base;
                // The adjustment fields are not set here and keep a new register's defaults. They
                // stay in the sums so that the adjusted base and the period's value still follow
                // if an adjustment is ever filled in before this step.
                m.VL_BC_CONT_AJUS = m.VL_BC_CONT + m.VL_AJUS_ACRES_BC - m.VL_AJUS_REDUC_BC;
                m.ALIQ = l.rate;
                m.QUANT_BC = Money();
                // The monostate leaves the field without a value, which differs from the zero put
                // in the quantity base above.
                m.ALIQ_QUANT = std::monostate{};
                // Rounded to cents for each line, so the totals below are sums of the figures the
                // file shows and add up exactly.
                m.VL_CONT_APUR = Percent(m.VL_BC_CONT_AJUS, l.rate);
                m.VL_CONT_DIFER = Money();
                m.VL_CONT_DIFER_ANT = Money();
                m.VL_CONT_PER = m.VL_CONT_APUR + m.VL_AJUS_ACRES - m.VL_AJUS_REDUC;
                if (IsNonCumulative(l.code)) nonCumulative += m.VL_CONT_PER;
                if (IsCumulative(l.code)) cumulative += m.VL_CONT_PER;
            }
        // the twelve values only: the lists under it hold the lines just made
        static_cast<TConsolidacaoContribuicao&>(total) = {};
        total.VL_TOT_CONT_NC_PER = nonCumulative;
        // Runs after the loop above has completed the non-cumulative sum, which is the ceiling for
        // the deduction. It also makes the credit registers as it goes. With 165.00 of
        // contribution and 100.00 of credits, 65.00 remains due.
        total.VL_TOT_CRED_DESC = FillCredits(credits, h, nonCumulative);
        total.VL_TOT_CONT_NC_DEV = total.VL_TOT_CONT_NC_PER - total.VL_TOT_CRED_DESC - total.VL_TOT_CRED_DESC_ANT;
        total.VL_CONT_NC_REC = total.VL_TOT_CONT_NC_DEV - total.VL_RET_NC - total.VL_OUT_DED_NC;
        total.VL_TOT_CONT_CUM_PER = cumulative;
        // The cumulative side takes no credits: its sum loses just the withholdings and other
        // deductions.
        total.VL_CONT_CUM_REC = total.VL_TOT_CONT_CUM_PER - total.VL_RET_CUM - total.VL_OUT_DED_CUM;
        total.VL_TOT_CONT_REC = total.VL_CONT_NC_REC + total.VL_CONT_CUM_REC;
        if (!withPayment) return;
        // what is to be paid, by the consolidation's field that holds it
        for (const auto& [field, value] : {std::pair{"08", total.VL_CONT_NC_REC}, {"12", total.VL_CONT_CUM_REC}}) {
            // A regime that is not used, or one whose credits cover the contribution, has zero
            // here and gets no payment register. With 65.00 non-cumulative and nothing cumulative
            // there is one, for field "08".
            if (!(value > Money())) continue;
            auto& m205 = payments.NewItem();
            m205.NUM_CAMPO = field;
            m205.COD_REC = h.revenueCode;
            m205.VL_DEBITO = value;
        }
    }
};

// The first period of each layout version, yyyymm.
struct EpcLayoutStart {
    int from;
    const char* code;
};
// Keep the rows in rising order: the search takes the last one that has started. The zero of the
// first row catches all earlier periods.
constexpr EpcLayoutStart kEpcLayoutStarts[] = {{0, "004"}, {201901, "005"}, {202001, "006"}};

}  // namespace

std::string EpcLayoutVersionOf(int year, int month) {
    // December 2018 becomes 201812 and stays at "004"; January 2019 becomes 201901 and gets "005";
    // from 202001 on the answer is "006", for later years too.
    const int period = year * 100 + month;
    const char* code = kEpcLayoutStarts[0].code;
    for (const EpcLayoutStart& s : kEpcLayoutStarts)
        if (period >= s.from) code = s.code;
    return code;
}

std::string EpcLayoutVersionNotice(int year, int month, const std::string& codVer) {
    // Supplies this return's own version for the period and the last version written here to the
    // notice the exports share.
    return LayoutVersionNotice(year, month, EpcLayoutVersionOf(year, month), Trim(codVer), kEpcLastLayoutVersion);
}

// Zero here, with no block-A rows either, is what makes FillBlockM declare the block empty.
int EpcWorkTables::ItemCount() const {
    int n = 0;
    for (const EpcDocument& d : CDSTEMP_C100) n += static_cast<int>(d.items.size());
    return n;
}

// The data module belongs to the caller and must outlive the export, which uses its connection,
// transaction and queries throughout.
EpcExport::EpcExport(app::TDM& dm) : dm_(dm) {}

void EpcExport::Progress(const std::string& step) const {
    // The callback is optional, and calling an empty std::function would throw.
    if (OnProgress) OnProgress(step);
}

// Gives an empty path when the user declines to go on without the listed credits; other obstacles
// come as exceptions. Nothing is written to the folder until the settings, the version, the
// collected data and that question have been dealt with.
EpcExport::Result EpcExport::ExportEPC(int year, int month, const EpcSettings& settings,
                                       const db::Dataset* blockA) {
    const SpedPeriod period = PeriodOf(year, month);
    // Runs on each way out, the declined question and exceptions included, so the month's rows do
    // not stay in memory and the accountant's query is closed. It is created before that query is
    // opened.
    struct Release {
        EpcExport& e;
        ~Release() {
            e.tables_ = {};
            e.dm_.QRYCONTABILISTA.Close();
        }
    } release{*this};
    // First, so that a company or account that cannot be exported is refused before the period's
    // documents are read.
    CheckBeforeExport(settings);
    Result result;
    result.accountant = ReadAccountant(dm_.QRYCONTABILISTA);
    ParseInt(settings.Edit_CFOP_ENTRADA);
    // refused before anything is started: the month's old file stays as it is
    const TQkCodVer version = ParseCodVer(settings.EditCOD_VER);
    // One global object that the Fill methods also reach by name. Two exports must not run at
    // once, because they would mix their registers.
    TQkSPEDPisCofins& sped = QkSPEDPisCofins1;
    try {
        // Has to precede the next line, which looks for lost credits in the tables this call
        // fills.
        Collect(period, settings, blockA);
        const std::vector<std::string> leftOut = CreditsLeftOut(settings);
        if (!leftOut.empty()) {
            std::string text =
                "Estes créditos de PIS/Pasep e Cofins não estarão no arquivo e devem ser informados no validador "
                "(CST 53 a 56 e 63 a 66, comuns a mais de um tipo de receita, e créditos presumidos sem alíquota "
                "no item):";
            for (const std::string& line : leftOut) text += "\r\n" + line;
            // Without someone to ask, the export refuses rather than leave credits out unnoticed;
            // the list goes into the exception's text.
            if (!ConfirmCreditsLeftOut) throw std::runtime_error(text);
            // the month's old file stays as it is
            if (!ConfirmCreditsLeftOut(text + "\r\n\r\nDeseja Continuar mesmo Assim ?")) return result;
        }
        const std::string folder = SpedFolder(dm_.BasePath);
        EnsureFolder(folder);
        // Emptied before the handler is attached, so the messages afterwards are those of this
        // run.
        Messages.Clear();
        sped.setOnError(Messages.Handler());
        sped.setPath(folder);
        // One name per company and month: for January 2024 it is EFD_CONTRIB_, the company's
        // document and _202401.txt, so a repeated export targets the same file.
        sped.setArquivo("EFD_CONTRIB_" + Text(dm_.QRYUSUARIO, "DOCUMENTO") + "_" + period.yyyy + period.mm + ".txt");
        // Needed before the blocks are filled: FillBlockC takes the dates of its sales registers
        // back from the component.
        sped.SetDT_INI(period.ini);
        sped.SetDT_FIN(period.fin);
        sped.IniciaGeracao();
        FillBlock0(period, settings, result.accountant, version);
        if (settings.BLOCO_A) FillBlockA(settings, blockA);
        if (settings.BLOCO_C) FillBlockC(settings);
        if (settings.BLOCO_M) FillBlockM(settings, blockA);
        Progress("Gravando o arquivo...");
        sped.GenerateFile();
    } catch (...) {
        // registers filled for a file never written go with it
        sped.ClearBlocks();
        // Passed on to the caller once the component is empty again; a later export then starts
        // without leftovers of this one.
        throw;
    }
    // Set after the file has been generated, so a path that is not empty means a file was made.
    result.path = sped.Path() + sped.Arquivo();
    return result;
}

// An empty answer means the company files the return. CheckBeforeExport turns any other answer
// into an exception.
std::string EpcExport::ExemptionNotice() const {
    // the Simples Nacional pays PIS and Cofins in its monthly guide and is exempt from this return
    if (!IsSimplesNacional(dm_.QRYUSUARIO)) return {};
    return "Empresa optante pelo Simples Nacional não entrega a EFD Contribuições (PIS/COFINS).\r\n\r\n"
           "O arquivo não foi gerado. Se a empresa mudou de regime, altere o Regime Tributário no cadastro do "
           "Usuário do Sistema / Emitente.";
}

// Throws at the first obstacle and changes nothing. The exemption comes first, since an exempt
// company has no use for being told to correct its account.
void EpcExport::CheckBeforeExport(const EpcSettings& settings) const {
    if (const std::string notice = ExemptionNotice(); !notice.empty()) throw std::runtime_error(notice);
    // the documents and the assessment reference this account: the validator takes only an analytic one
    if (settings.ComboBoxIND_CTA != kAnalyticAccount)
        throw std::runtime_error(
            "O Indicador do Tipo de Conta (Registro 0500) deve ser \"A - Analítica\": a Conta Analítica é a que os "
            "registros do arquivo informam. Corrija-o na aba Configurações.");
    // the name an account took before it was typed is no account
    const std::string account = Trim(settings.EditNOME_CTA);
    // Compared in upper case so that the placeholder is caught however it is written, and trimmed
    // so that blanks do not pass for a name.
    if (account.empty() || UpperCase(account) == "NOME DA CONTA")
        throw std::runtime_error(
            "Informe o Nome da Conta Analítica (Registro 0500) na aba Configurações, como está no plano de contas "
            "do Contador.");
    // This code is repeated on the item registers of blocks A and C and on the sales details, so
    // without it they would refer to no account.
    if (Trim(settings.EditCOD_CTA).empty())
        throw std::runtime_error(
            "Informe o Código da Conta Analítica (Registro 0500) na aba Configurações, como está no plano de contas "
            "do Contador.");
}

namespace {

// The basic rates of each incidence (positions of the screen's lists): the
// regime that items carrying them are assessed in.
struct BasicRates {
    int incidence;     // COD_INC_TRIB
    int contribution;  // COD_CONT: "01" or "51"
    double pis, cofins;
};
// The rates are percentages. A pair that is not in this table leaves the proposed settings at
// their defaults.
constexpr BasicRates kBasicRates[] = {{0, 0, 1.65, 7.6}, {1, 6, 0.65, 3.0}};

// The activity the items of each type tell (the item register's types): what
// it makes, resells or renders. Types of no activity (use and consumption,
// fixed assets, others) tell nothing.
struct ActivityOfItems {
    TQkIndAtiv activity;
    std::vector<std::string_view> types;
};
const ActivityOfItems kActivityOfItems[] = {
    {TQkIndAtiv::indAtivIndustrial, {"01", "02", "03", "04", "05", "06"}},
    {TQkIndAtiv::indAtivComercio, {"00"}},
    {TQkIndAtiv::indAtivPrestadorServico, {"09"}},
};

// The activity most of the company's active items tell (a tie goes to the
// first of the table); none when no item tells one.
std::optional<TQkIndAtiv> ActivityOfTheItems(app::TDM& dm) {
    db::Query q(dm.CONEXAO, dm.Trans, "QRYATIVIDADE", "FormSPED2");
    q.SQL.Add("SELECT TIPO_ITEM, COUNT(*) AS ITENS FROM ESTOQUE_ITEM WHERE ATIVO = 'S' GROUP BY TIPO_ITEM");
    q.Open();
    // One counter per row of the table above, matched by position.
    std::vector<int> items(std::size(kActivityOfItems), 0);
    for (; !q.Eof(); q.Next()) {
        const std::string type = Trimmed(q, "TIPO_ITEM");
        // Several types feed one activity: 30 items of type "01" and 15 of "04" make 45 for
        // industry, which beats 40 of type "00". A type found in no row adds nothing.
        for (size_t i = 0; i < items.size(); ++i)
            if (std::ranges::find(kActivityOfItems[i].types, type) != kActivityOfItems[i].types.end())
                items[i] += q.FieldByName("ITENS").AsInteger();
    }
    // max_element gives the first of several equal counts, and the rule for ties rests on that.
    // Reordering the table therefore changes the answer on a tie.
    const auto most = std::ranges::max_element(items);
    if (*most == 0) return std::nullopt;
    return kActivityOfItems[most - items.begin()].activity;
}

}  // namespace

// Starts from the default settings and changes just what the active items can tell: the activity,
// and the regime with its rates. The queries read, and nothing is saved.
EpcSettings EpcExport::ProposedSettings() const {
    EpcSettings s;
    // a shop reselling goods is no industry: the activity is what its items say
    if (const auto activity = ActivityOfTheItems(dm_)) s.ComboBoxIND_ATIV = static_cast<int>(*activity);
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYALIQUOTAS", "FormSPED2");
    q.SQL.Add("SELECT PIS_ALIQUOTA, COFINS_ALIQUOTA, COUNT(*) FROM ESTOQUE_ITEM");
    q.SQL.Add("WHERE ATIVO = 'S' AND PIS_ALIQUOTA > 0 AND COFINS_ALIQUOTA > 0");
    // Puts the pair of rates carried by most items first, the lower PIS rate on a tie. Only that
    // first row is read below.
    q.SQL.Add("GROUP BY PIS_ALIQUOTA, COFINS_ALIQUOTA ORDER BY 3 DESC, 1");
    q.Open();
    if (q.IsEmpty()) return s;
    const Money pis = Amount(q, "PIS_ALIQUOTA"), cofins = Amount(q, "COFINS_ALIQUOTA");
    for (const BasicRates& r : kBasicRates) {
        // Both rates must match, compared as Money so that a double's tail cannot spoil it. Items
        // at 0.65 and 3.00 propose the cumulative regime; a pair such as 0.65 and 7.60 matches
        // neither row.
        if (pis != Money::FromDouble(r.pis) || cofins != Money::FromDouble(r.cofins)) continue;
        s.ComboBoxCOD_INC_TRIB = r.incidence;
        s.ComboBoxCOD_CONT = r.contribution;
        s.EditALIQPIS = RateText(r.pis);
        s.EditALIQCOFINS = RateText(r.cofins);
    }
    return s;
}

// Reads the month into tables_: own notes, their items, received notes, participants, then block-A
// rows. Own notes must come before the movements, because their keys tell which movements to pass
// over.
void EpcExport::Collect(const SpedPeriod& period, const EpcSettings& s, const db::Dataset* blockA) {
    tables_ = {};
    EpcWorkTables& t = tables_;
    const std::string company = Text(dm_.QRYUSUARIO, "DOCUMENTO");
    const std::string ownNotes = std::string(" WHERE ") + kOwnNoteCondition;
    const std::string received = std::string(" WHERE ") + kReceivedMovementCondition;
    // Gives each query the same company and period, so the notes, items, movements and
    // participants cover the same month.
    auto open = [&](db::Query& q, const std::string& sql) {
        q.SQL.Add(sql);
        BindPeriod(q, company, period);
        q.Open();
    };

    Progress("Lendo os participantes...");
    // UNION drops identical rows, but a document recorded under two names still gives two. Sorting
    // by document and name makes the choice repeatable: AddParticipant keeps the first.
    db::Query participants(dm_.CONEXAO, dm_.Trans, "QRYPARTICIPANTES", "FormSPED2");
    open(participants,
         "SELECT ND.DOCUMENTO, ND.NOME, ND.ID_CIDADE FROM NOTA N JOIN NOTA_DESTINATARIO ND ON ND.ID_NOTA = N.ID" +
             ownNotes +
             " UNION SELECT P.DOCUMENTO, P.NOME, P.ID_CIDADE FROM ESTOQUE_MOVIMENTO EM JOIN PESSOA P ON P.ID = "
             "EM.ID_PESSOA" +
             received + " ORDER BY 1, 2");

    Progress("Lendo as notas emitidas...");
    db::Query notes(dm_.CONEXAO, dm_.Trans, "QRYNOTA", "FormSPED2");
    open(notes,
         "SELECT N.ID, N.NFE_CHAVE, N.ES, N.MODELO, N.SERIE, N.NUMERO, N.DATA_ENTSAI, N.DATA_EMISSAO, N.SITUACAO, "
         "N.CODIGO_FRETE, N.VALOR_TOTAL_NOTA, N.TOTAL_VALOR_ITENS, N.TOTAL_VALOR_OUTRO, N.ID_PRAZO, ND.DOCUMENTO "
         "FROM NOTA N LEFT JOIN NOTA_DESTINATARIO ND ON ND.ID_NOTA = N.ID" +
             ownNotes + " ORDER BY N.ID");
    // Positions, not pointers: the vector of documents may move its contents as it grows, which
    // would leave pointers dangling.
    std::unordered_map<int, size_t> byNote;
    std::unordered_set<std::string> ownKeys;
    for (; !notes.Eof(); notes.Next()) {
        EpcDocument& d = t.CDSTEMP_C100.emplace_back();
        byNote[notes.FieldByName("ID").AsInteger()] = t.CDSTEMP_C100.size() - 1;
        d.COD_DOCUMENTO = "N" + Text(notes, "ID");
        d.COD_SIT = NoteSituationCode(Text(notes, "SITUACAO"));
        // Anything but "E" counts as an exit, here and for the received notes below.
        d.IND_OPER = Trimmed(notes, "ES") == "E" ? 0 : 1;
        d.IND_EMIT = 0;
        d.COD_MOD = Text(notes, "MODELO");
        d.SER = Text(notes, "SERIE");
        d.NUM_DOC = Text(notes, "NUMERO");
        d.CHV_NFE = Text(notes, "NFE_CHAVE");
        // Done before void notes are passed over, so the movements of a void note of the company
        // are kept out as well.
        ownKeys.insert(d.CHV_NFE);
        if (d.COD_SIT != "00") continue;  // void: no participant, dates, values or items
        d.COD_PART = ParticipantCode(Text(notes, "DOCUMENTO"));
        d.DT_DOC = DateOf(notes.FieldByName("DATA_EMISSAO"));
        const DateTime moved = DateOf(notes.FieldByName("DATA_ENTSAI"));
        // A note without a movement date is taken as moved on the day it was issued.
        d.DT_E_S = moved.IsEmpty() ? d.DT_DOC : moved;
        d.VL_DOC = Amount(notes, "VALOR_TOTAL_NOTA");
        // The presence of a payment term decides: none gives "0", any gives "1".
        d.IND_PGTO = notes.FieldByName("ID_PRAZO").IsNull() ? "0" : "1";
        d.VL_MERC = Amount(notes, "TOTAL_VALOR_ITENS");
        d.IND_FRT = Trimmed(notes, "CODIGO_FRETE");
        d.VL_OUT_DA = Amount(notes, "TOTAL_VALOR_OUTRO");
    }
    notes.Close();

    // the items of every regular note at once, in note and item order
    db::Query items(dm_.CONEXAO, dm_.Trans, "QRYNOTA_ITEM", "FormSPED2");
    open(items,
         "SELECT NI.ID_NOTA, NI.CODIGO_PRODUTO, NI.NOME_PRODUTO, NI.NCM, NI.QUANTIDADE_COM, NI.VALOR_COM_TOTAL, "
         "NI.ORIGEM, NI.ICMS_TRIBUTACAO, NI.CFOP, NI.ICMS_VALOR_BASE, NI.ICMS_ALIQUOTA, NI.ICMS_VALOR, "
         "NI.IPI_TRIBUTACAO, NI.PIS_TRIBUTACAO, NI.PIS_VALOR_BASE, NI.PIS_ALIQUOTA, NI.PIS_VALOR, "
         "NI.COFINS_TRIBUTACAO, NI.COFINS_VALOR_BASE, NI.COFINS_ALIQUOTA, NI.COFINS_VALOR, UM.SIGLA, EI.CODIGO_BARRAS "
         "FROM NOTA_ITEM NI JOIN NOTA N ON N.ID = NI.ID_NOTA JOIN ESTOQUE_ITEM EI ON EI.ID = NI.ID_ITEM "
         "JOIN UNIDADE_MEDIDA UM ON UM.ID = EI.ID_UNIDADE" +
             ownNotes + " AND N.SITUACAO = 'N' AND NI.ATIVO = 'S' ORDER BY NI.ID_NOTA, NI.NUM_ITEM");
    const std::string cstPisIn = CstPisText(s.ComboBoxCST_PIS_ENTRADA);
    const std::string cstCofinsIn = CstCofinsText(s.ComboBoxCST_COFINS_ENTRADA);
    const std::string cstPisOut = CstPisText(s.ComboBoxCST_PIS_SAIDA);
    const std::string cstCofinsOut = CstCofinsText(s.ComboBoxCST_COFINS_SAIDA);
    for (; !items.Eof(); items.Next()) {
        const auto at = byNote.find(items.FieldByName("ID_NOTA").AsInteger());
        // An item whose note is not among those read above has no document to join and is passed
        // over.
        if (at == byNote.end()) continue;
        EpcDocument& d = t.CDSTEMP_C100[at->second];
        EpcDocumentItem& i = AddDocumentItem(t, d, items, Text(items, "CODIGO_PRODUTO"));
        i.VL_ITEM = Amount(items, "VALOR_COM_TOTAL");
        i.CFOP = Trimmed(items, "CFOP");
        // On exits the taxes are the company's own and are taken as recorded. An entry's code may
        // be one that does not fit an entry, so it goes through ReadEntryTaxes with the screen's
        // code in reserve.
        if (d.IND_OPER == 1) {
            i.CST_PIS = Trimmed(items, "PIS_TRIBUTACAO");
            i.VL_BC_PIS = Amount(items, "PIS_VALOR_BASE");
            i.ALIQ_PIS_PERC = Amount(items, "PIS_ALIQUOTA");
            i.VL_PIS = Amount(items, "PIS_VALOR");
            i.CST_COFINS = Trimmed(items, "COFINS_TRIBUTACAO");
            i.VL_BC_COFINS = Amount(items, "COFINS_VALOR_BASE");
            i.ALIQ_COFINS_PERC = Amount(items, "COFINS_ALIQUOTA");
            i.VL_COFINS = Amount(items, "COFINS_VALOR");
        } else {
            ReadEntryTaxes(i, items, cstPisIn, cstCofinsIn);
        }
        // These four totals are summed from the items, so they agree with the item registers,
        // while the note's value and merchandise total come from its header.
        d.VL_BC_ICMS += i.VL_BC_ICMS;
        d.VL_ICMS += i.VL_ICMS;
        d.VL_PIS += i.VL_PIS;
        d.VL_COFINS += i.VL_COFINS;
    }
    items.Close();

    Progress("Lendo as notas recebidas...");
    db::Query moves(dm_.CONEXAO, dm_.Trans, "QRYESTOQUE_MOVIMENTO", "FormSPED2");
    open(moves,
         "SELECT EM.NFE_CHAVE, EM.ES, EM.NFE_MODELO, EM.NFE_SERIE, EM.NFE_NUMERO, EM.NFE_DATA_EMISSAO, "
         "EM.ID_PESSOA, P.DOCUMENTO, EM.VALOR_COM_TOTAL, EM.ICMS_VALOR_BASE, EM.ICMS_VALOR, EM.ICMSST_VALOR_BASE, "
         "EM.ICMSST_VALOR, EM.IPI_VALOR, EM.PIS_VALOR, EM.COFINS_VALOR, EI.CODIGO_PRODUTO AS ESTOQUE_CODIGO_PRODUTO, "
         "EM.NOME_PRODUTO, EM.NCM, EM.QUANTIDADE_COM, EM.VALOR_COM_UNITARIO, EM.ORIGEM, EM.ICMS_TRIBUTACAO, EM.CFOP, "
         "EM.ICMS_ALIQUOTA, EM.IPI_TRIBUTACAO, EM.PIS_TRIBUTACAO, EM.PIS_VALOR_BASE, EM.PIS_ALIQUOTA, "
         "EM.COFINS_TRIBUTACAO, EM.COFINS_VALOR_BASE, EM.COFINS_ALIQUOTA, EM.DATA_MOVIMENTO, UM.SIGLA, EI.CODIGO_BARRAS "
         "FROM ESTOQUE_MOVIMENTO EM JOIN PESSOA P ON P.ID = EM.ID_PESSOA "
         "JOIN ESTOQUE_ITEM EI ON EI.ID = EM.ID_ITEM JOIN UNIDADE_MEDIDA UM ON UM.ID = EM.ID_UNIDADE" +
             received + " ORDER BY EM.NFE_CHAVE, EM.ID");
    // one document per note as the movements name it
    std::unordered_map<std::string, size_t> byGroup;
    // A movement row is one item with its note's data repeated, so the document is made at its
    // first row and the later ones add to it.
    for (; !moves.Eof(); moves.Next()) {
        const std::string key = Text(moves, "NFE_CHAVE");
        // a note of the company's own that moved stock is in the file already
        if (ownKeys.count(key)) continue;
        // The separator keeps neighbouring fields apart: without it series "1" with number "23"
        // and series "12" with number "3" would read the same. The fields beside the key tell
        // notes apart when the key alone does not.
        const std::string group = key + '\x1f' + Trimmed(moves, "ES") + '\x1f' + Text(moves, "NFE_MODELO") + '\x1f' +
                                  Text(moves, "NFE_SERIE") + '\x1f' + Text(moves, "NFE_NUMERO") + '\x1f' +
                                  Text(moves, "NFE_DATA_EMISSAO") + '\x1f' + Text(moves, "ID_PESSOA") + '\x1f' +
                                  Text(moves, "DOCUMENTO");
        // The position offered is the one the next document will take. For a known group emplace
        // changes nothing and gives the position stored earlier.
        auto [at, added] = byGroup.emplace(group, t.CDSTEMP_C100.size());
        if (added) {
            EpcDocument& d = t.CDSTEMP_C100.emplace_back();
            d.COD_DOCUMENTO = key;
            d.COD_SIT = "00";
            d.IND_OPER = Trimmed(moves, "ES") == "E" ? 0 : 1;
            d.IND_EMIT = 1;
            d.CHV_NFE = key;
            d.COD_MOD = Trimmed(moves, "NFE_MODELO");
            d.SER = Text(moves, "NFE_SERIE");
            d.NUM_DOC = Text(moves, "NFE_NUMERO");
            // Notes of model 65 are written without a participant.
            if (d.COD_MOD != "65") d.COD_PART = ParticipantCode(Text(moves, "DOCUMENTO"));
            d.DT_DOC = DateOf(moves.FieldByName("NFE_DATA_EMISSAO"));
            // the day the goods moved, which is the period's, as the other file has it
            d.DT_E_S = DateOf(moves.FieldByName("DATA_MOVIMENTO"));
            d.IND_PGTO = "0";
            d.IND_FRT = "0";
        }
        // Looked up again by position, since adding a document may have moved the earlier ones.
        EpcDocument& d = t.CDSTEMP_C100[at->second];
        // The document's value is the sum of its rows: rows of 100 and 50 give 150. The
        // merchandise total is set to the same figure after each row.
        d.VL_DOC += Amount(moves, "VALOR_COM_TOTAL");
        d.VL_MERC = d.VL_DOC;
        d.VL_BC_ICMS += Amount(moves, "ICMS_VALOR_BASE");
        d.VL_ICMS += Amount(moves, "ICMS_VALOR");
        d.VL_BC_ICMS_ST += Amount(moves, "ICMSST_VALOR_BASE");
        d.VL_ICMS_ST += Amount(moves, "ICMSST_VALOR");
        d.VL_IPI += Amount(moves, "IPI_VALOR");
        d.VL_PIS += Amount(moves, "PIS_VALOR");
        d.VL_COFINS += Amount(moves, "COFINS_VALOR");

        EpcDocumentItem& i = AddDocumentItem(t, d, moves, Text(moves, "ESTOQUE_CODIGO_PRODUTO"));
        // Quantity by unit price, while the document's value above adds the total the row records.
        i.VL_ITEM = Amount(moves, "QUANTIDADE_COM") * Amount(moves, "VALOR_COM_UNITARIO");
        // the supplier's code turned to the entry of the same reach; a row
        // without one takes the screen's entry code
        const std::string cfop = Trimmed(moves, "CFOP");
        i.CFOP = d.IND_OPER == 0 && cfop.empty() ? Trim(s.Edit_CFOP_ENTRADA)
                                                 : ReceivedItemCfop(Trimmed(moves, "ES"), cfop);
        // An exit from the movements takes the codes chosen on the screen, and no base or rate is
        // read for it.
        if (d.IND_OPER == 1) {
            i.CST_PIS = cstPisOut;
            i.CST_COFINS = cstCofinsOut;
        } else {
            ReadEntryTaxes(i, moves, cstPisIn, cstCofinsIn);
        }
        // The rows of one note may have moved on different days, and the earliest is kept: the
        // 12th and the 10th give the 10th.
        const DateTime moved = DateOf(moves.FieldByName("DATA_MOVIMENTO"));
        if (moved < d.DT_E_S) d.DT_E_S = moved;
    }
    moves.Close();

    for (; !participants.Eof(); participants.Next())
        AddParticipant(t, Text(participants, "DOCUMENTO"), Text(participants, "NOME"),
                       participants.FieldByName("ID_CIDADE").AsInteger());
    participants.Close();

    // Comes after the database's participants and items, so a customer or code known from there
    // keeps the database's data over what was typed.
    if (HasBlockARows(s, blockA)) {
        for (int r = 0; r < blockA->RecordCount(); ++r) {
            const BlockARow row{*blockA, r};
            // The typed code is the participant's document. FillBlockA passes it through
            // ParticipantCode just as AddParticipant does, so the service document finds its
            // participant in block 0.
            if (!row.Str("COD_PART").empty())
                AddParticipant(t, row.Str("COD_PART"), row.Str("NOME_PART"),
                               static_cast<int>(row.Get("COD_MUN_PART").AsInt64()));
            // The typed rows have no unit, so these items share the fixed one, which joins the
            // unit table through AddItem.
            AddItem(t, row.Str("COD_ITEM"), row.Str("DESCR_ITEM"), "", "", "UNID");
        }
    }
}

// Writes the company, the accountant, the regime and the tables the other blocks refer to. It
// needs Collect to have run, since the participants, units and items come from tables_.
void EpcExport::FillBlock0(const SpedPeriod& period, const EpcSettings& s, const Accountant& a,
                           TQkCodVer version) {
    Progress("Bloco 0...");
    const db::Query& company = dm_.QRYUSUARIO;
    TBloco_0& b = QkSPEDPisCofins1.Bloco_0;
    TRegistro0000& r0000 = b.GetRegistro0000();
    r0000.COD_VER = version;
    r0000.TIPO_ESCRIT = TQkTipoEscrit::tpEscrOriginal;
    r0000.IND_SIT_ESP = TQkIndSitEsp::indSitAbertura;
    // An original return follows no earlier one. Emptied explicitly because the component is one
    // shared object.
    r0000.NUM_REC_ANTERIOR.clear();
    r0000.NOME = Text(company, "NOME");
    r0000.CNPJ = Text(company, "DOCUMENTO");
    r0000.UF = Text(company, "UF_CIDADE");
    r0000.COD_MUN = company.FieldByName("ID_CIDADE").AsInteger();
    r0000.SUFRAMA.clear();
    // The screen's list positions are cast straight to the component's types, so the lists must
    // keep the order of those enumerations. The same holds for the casts below.
    r0000.IND_NAT_PJ = static_cast<TQkIndNatPJ>(s.ComboBoxIND_NAT_PJ);
    r0000.IND_ATIV = static_cast<TQkIndAtiv>(s.ComboBoxIND_ATIV);
    b.GetRegistro0001().IND_MOV = 0;

    TRegistro0100& r0100 = b.AddRegistro0100();
    r0100.NOME = a.NOME;
    const std::string type = Trim(a.TIPO);
    // The document goes to the CPF of a person or the CNPJ of a firm. Any other type fills
    // neither.
    if (type == "F") r0100.CPF = a.DOCUMENTO;
    if (type == "J") r0100.CNPJ = a.DOCUMENTO;
    r0100.CRC = a.REGISTRO_CONSELHO;
    r0100.CEP = a.CEP;
    r0100.END = a.ENDERECO;
    r0100.NUM = a.ENDER_NUMERO;
    r0100.COMPL = a.ENDER_COMPLEMENTO;
    r0100.BAIRRO = a.ENDER_BAIRRO;
    r0100.FONE = a.CONTATO_FONE1;
    r0100.EMAIL = a.CONTATO_EMAIL1;
    r0100.COD_MUN = a.ID_CIDADE;

    TRegistro0110& r0110 = b.GetRegistro0110();
    r0110.COD_INC_TRIB = static_cast<TQkCodIncTrib>(s.ComboBoxCOD_INC_TRIB);
    r0110.IND_APRO_CRED = static_cast<TQkIndAproCred>(s.ComboBoxIND_APRO_CRED);
    r0110.COD_TIPO_CONT = static_cast<TQkCodTipoCont>(s.ComboBoxCOD_TIPO_CONT);
    // A position of -1 means nothing was chosen, and casting it would give a value outside the
    // enumeration, so the field is left alone.
    if (s.ComboBoxIND_REG_CUM >= 0) r0110.IND_REG_CUM = static_cast<TQkIndRegCum>(s.ComboBoxIND_REG_CUM);

    // The company is its own single establishment here, with its name, document, state and city
    // copied from the opening register.
    TRegistro0140& r0140 = b.AddRegistro0140();
    r0140.COD_EST = "1";
    r0140.NOME = r0000.NOME;
    r0140.CNPJ = r0000.CNPJ;
    r0140.UF = r0000.UF;
    r0140.IE = Text(company, "IE");
    r0140.COD_MUN = r0000.COD_MUN;
    for (const EpcParticipant& p : tables_.CDSTEMP_0150.Rows()) {
        TRegistro0150& r = b.AddRegistro0150();
        r.COD_PART = p.COD_PART;
        r.NOME = p.NOME;
        r.COD_PAIS = "1058";
        r.CNPJ = p.CNPJ;
        r.CPF = p.CPF;
        r.COD_MUN = p.COD_MUN;
    }
    for (const std::string& unit : tables_.CDSTEMP_0190.Rows()) {
        TRegistro0190& r = b.AddRegistro0190();
        r.UNID = unit;
        // The database's unit is just an abbreviation, so the description is made from it: "KG"
        // becomes "Unidade KG".
        r.DESCR = "Unidade " + unit;
    }
    for (const EpcItem& i : tables_.CDSTEMP_0200.Rows()) {
        TRegistro0200& r = b.AddRegistro0200();
        r.COD_ITEM = i.COD_ITEM;
        r.DESCR_ITEM = i.DESCR_ITEM;
        r.COD_BARRA = i.COD_BARRA;
        r.UNID_INV = i.UNID;
        r.TIPO_ITEM = TQkTipoItem::t00;
        r.COD_NCM = i.NCM;
        r.ALIQ_ICMS = 0.0;
    }
    TRegistro0500& r0500 = b.AddRegistro0500();
    // Dated on the first day of the period, so the account exists for each document of the month.
    r0500.DT_ALT = period.ini.Date();
    r0500.COD_NAT_CC = static_cast<TQkNaturezaConta>(s.ComboBoxCOD_NAT_CC);
    // CheckBeforeExport has already made sure this is the analytic type.
    r0500.IND_CTA = static_cast<TQkIndCTA>(s.ComboBoxIND_CTA);
    r0500.NIVEL = s.EditNIVEL;
    r0500.COD_CTA = s.EditCOD_CTA;
    r0500.NOME_CTA = s.EditNOME_CTA;
}

// Writes a service document with one item for each typed row. With no rows, or with the
// establishment's register switched off, the block is declared empty.
void EpcExport::FillBlockA(const EpcSettings& s, const db::Dataset* blockA) {
    Progress("Bloco A...");
    TBloco_A& b = QkSPEDPisCofins1.Bloco_A;
    if (!HasBlockARows(s, blockA) || !s.REGISTRO_A010) {
        b.SetHasData(false);
        return;
    }
    b.SetHasData(true);
    b.AddRegistroA010().CNPJ = Text(dm_.QRYUSUARIO, "DOCUMENTO");
    for (int r = 0; r < blockA->RecordCount(); ++r) {
        const BlockARow row{*blockA, r};
        // The item register further down is added without naming its document, so it has to follow
        // this one directly.
        TRegistroA100& a = b.AddRegistroA100();
        // Each row is an exit issued by the company, which fits Lines counting these rows as
        // revenue.
        a.IND_OPER = 1;
        a.IND_EMIT = 0;
        a.COD_PART = ParticipantCode(row.Str("COD_PART"));
        a.COD_SIT = ParseCodSit(row.Str("COD_SIT"));
        a.NUM_DOC = row.Str("NUM_DOC");
        a.DT_DOC = ParseDate(row.Str("DT_DOC"));
        a.VL_DOC = row.Amount("VL_DOC");
        a.IND_PGTO = ParseIndPgto(row.Str("IND_PGTO"));
        a.VL_BC_PIS = row.Amount("VL_BC_PIS");
        a.VL_PIS = row.Amount("VL_PIS");
        a.VL_BC_COFINS = row.Amount("VL_BC_COFINS");
        a.VL_COFINS = row.Amount("VL_COFINS");
        a.VL_ISS = row.Amount("VL_ISS");
        // The one item repeats the document's amounts: a document of 500.00 gets an item of 500.00
        // with the same bases and taxes.
        TRegistroA170& i = b.AddRegistroA170();
        i.NUM_ITEM = 1;
        i.COD_ITEM = row.Str("COD_ITEM");
        i.DESCR_COMPL = row.Str("DESCR_ITEM");
        i.VL_ITEM = a.VL_DOC;
        i.IND_ORIG_CRED = TQkIndOrigCred::opcNenhum;
        i.CST_PIS = ParseCstPis(row.Str("CST_PIS"));
        i.VL_BC_PIS = a.VL_BC_PIS;
        i.ALIQ_PIS = row.Amount("ALIQ_PIS");
        i.VL_PIS = a.VL_PIS;
        i.CST_COFINS = ParseCstCofins(row.Str("CST_COFINS"));
        i.VL_BC_COFINS = a.VL_BC_COFINS;
        i.ALIQ_COFINS = row.Amount("ALIQ_COFINS");
        i.VL_COFINS = a.VL_COFINS;
        i.COD_CTA = s.EditCOD_CTA;
    }
}

// Writes each collected document, its items, and a summary of the month's sales by product. The
// documents go out in the order Collect stored them, own notes first.
void EpcExport::FillBlockC(const EpcSettings& s) {
    Progress("Bloco C...");
    TBloco_C& b = QkSPEDPisCofins1.Bloco_C;
    if (tables_.CDSTEMP_C100.empty() || !s.REGISTRO_C010) {
        b.SetHasData(false);
        return;
    }
    b.SetHasData(true);
    TRegistroC010& c010 = b.AddRegistroC010();
    c010.CNPJ = Text(dm_.QRYUSUARIO, "DOCUMENTO");
    c010.IND_ESCRI = 0;
    const DateTime& ini = QkSPEDPisCofins1.DT_INI();
    const DateTime& fin = QkSPEDPisCofins1.DT_FIN();
    // The pointers lead into the list under c010, so this depends on the list leaving its
    // registers in place while new ones are added.
    std::unordered_map<std::string, TRegistroC180*> byItem;
    for (const EpcDocument& d : tables_.CDSTEMP_C100) {
        TRegistroC100& c = b.AddRegistroC100();
        c.IND_OPER = d.IND_OPER != 0 ? 1 : 0;
        c.IND_EMIT = d.IND_EMIT != 0 ? 1 : 0;
        c.COD_PART = d.COD_PART;
        c.COD_MOD = d.COD_MOD;
        c.SER = d.SER;
        c.NUM_DOC = d.NUM_DOC;
        c.CHV_NFE = d.CHV_NFE;
        c.COD_SIT = ParseCodSit(d.COD_SIT);
        c.DT_DOC = d.DT_DOC;
        c.DT_E_S = d.DT_E_S;
        c.VL_DOC = d.VL_DOC;
        c.VL_DESC = d.VL_DESC;
        c.VL_ABAT_NT = d.VL_ABAT_NT;
        c.VL_MERC = d.VL_MERC;
        c.VL_FRT = d.VL_FRT;
        c.VL_SEG = d.VL_SEG;
        c.VL_OUT_DA = d.VL_OUT_DA;
        c.VL_BC_ICMS = d.VL_BC_ICMS;
        c.VL_ICMS = d.VL_ICMS;
        c.VL_BC_ICMS_ST = d.VL_BC_ICMS_ST;
        c.VL_ICMS_ST = d.VL_ICMS_ST;
        c.VL_IPI = d.VL_IPI;
        c.VL_PIS = d.VL_PIS;
        c.VL_COFINS = d.VL_COFINS;
        c.VL_PIS_ST = d.VL_PIS_ST;
        c.VL_COFINS_ST = d.VL_COFINS_ST;
        c.IND_PGTO = d.IND_PGTO != "0" ? TQkIndPgto::pg1 : TQkIndPgto::pg0;
        c.IND_FRT = FreightOf(d.IND_FRT);
        // Other models get the document register alone, and stay out of the sales summary too.
        // Their items still count in block M, which reads the work tables.
        if (d.COD_MOD != "55") continue;
        for (const EpcDocumentItem& i : d.items) {
            TRegistroC170& r = b.AddRegistroC170();
            r.NUM_ITEM = std::to_string(i.NUM_ITEM);
            r.COD_ITEM = i.COD_ITEM;
            r.DESCR_COMPL = i.DESCR_COMPL;
            r.UNID = i.UNID;
            r.CFOP = i.CFOP;
            r.COD_NAT = i.COD_NAT;
            r.QTD = i.QTD;
            r.VL_ITEM = i.VL_ITEM;
            r.VL_DESC = i.VL_DESC;
            r.VL_BC_ICMS = i.VL_BC_ICMS;
            r.ALIQ_ICMS = i.ALIQ_ICMS;
            r.VL_ICMS = i.VL_ICMS;
            r.IND_MOV = 0;
            // The origin digit comes before the tax code: "0" and "00" make "000".
            r.CST_ICMS = ParseCstIcms(i.ORIGEM_ITEM + i.CST_ICMS);
            r.IND_APUR = 0;
            r.CST_IPI = ParseCstIpi(i.CST_IPI);
            r.CST_PIS = ParseCstPis(i.CST_PIS);
            r.CST_COFINS = ParseCstCofins(i.CST_COFINS);
            r.VL_BC_PIS = i.VL_BC_PIS;
            r.ALIQ_PIS = i.ALIQ_PIS_PERC;
            r.VL_PIS = i.VL_PIS;
            r.VL_BC_COFINS = i.VL_BC_COFINS;
            r.ALIQ_COFINS = i.ALIQ_COFINS_PERC;
            r.VL_COFINS = i.VL_COFINS;
            r.COD_CTA = s.EditCOD_CTA;
        }
        // the sales of goods of the month, by item and then by CST
        for (const EpcDocumentItem& i : d.items) {
            // The sales summary takes these three CFOPs alone. They are exit codes, so entries
            // such as 1102 fall out without a test of their own.
            if (i.CFOP != "5101" && i.CFOP != "5102" && i.CFOP != "5405") continue;
            // A reference to the map's pointer: it is null the first time a product is met, and
            // assigning the new register to it also records it for the product's next item.
            TRegistroC180*& c180 = byItem[i.COD_ITEM];
            if (!c180) c180 = &c010.RegistroC180.NewItem();
            c180->COD_MOD = "55";
            c180->DT_INI = ini;
            c180->DT_FIN = fin;
            c180->COD_ITEM = i.COD_ITEM;
            c180->COD_NCM = i.COD_NCM;
            c180->VL_TOT_ITEM += i.VL_ITEM;
            // One body for the PIS and the Cofins details, which differ in type but share their
            // field names. Two items of one product with the same CST and bases of 100 and 50 end
            // as one detail with base 150.
            auto detail = [&](auto& list, auto cst, Money bc, Money aliq, Money vl) {
                // Last appears only inside decltype and is not executed, so an empty list does no
                // harm; it just names the register's type.
                auto* found = static_cast<std::remove_reference_t<decltype(list.Last())>*>(nullptr);
                for (auto& x : list)
                    if (x.CST == cst) found = &x;
                if (!found) {
                    found = &list.NewItem();
                    found->VL_DESC = Money();
                    found->VL_BC = Money();
                    found->VL = Money();
                }
                found->CST = cst;
                found->CFOP = i.CFOP;
                found->VL_ITEM += i.VL_ITEM;
                // the three sums start as numbers when the detail is made
                auto grow = [](SpedVariant& sum, Money by) { sum = std::get<Money>(sum) + by; };
                grow(found->VL_DESC, i.VL_DESC);
                grow(found->VL_BC, bc);
                grow(found->VL, vl);
                found->ALIQ = aliq;
                found->QUANT_BC = std::monostate{};
                found->ALIQ_QUANT = std::monostate{};
                found->COD_CTA = s.EditCOD_CTA;
            };
            detail(c180->RegistroC181, ParseCstPis(i.CST_PIS), i.VL_BC_PIS, i.ALIQ_PIS_PERC, i.VL_PIS);
            detail(c180->RegistroC185, ParseCstCofins(i.CST_COFINS), i.VL_BC_COFINS, i.ALIQ_COFINS_PERC,
                   i.VL_COFINS);
        }
    }
}

// Assesses both taxes from the documents and the typed rows. It does not depend on blocks A and C
// having been filled, only on Collect.
void EpcExport::FillBlockM(const EpcSettings& s, const db::Dataset* blockA) {
    Progress("Bloco M...");
    TBloco_M& b = QkSPEDPisCofins1.Bloco_M;
    const bool withA = HasBlockARows(s, blockA);
    // Services alone are enough for an assessment, so the block is empty only when there are
    // neither document items nor typed rows.
    if (tables_.ItemCount() == 0 && !withA) {
        b.SetHasData(false);
        return;
    }
    b.SetHasData(true);
    // Both taxes share this object. The typed rows are passed as null when block A is switched
    // off, so revenue that is not in the file is not assessed.
    const Assessment a{tables_.CDSTEMP_C100, withA ? blockA : nullptr, static_cast<TQkCodCont>(s.ComboBoxCOD_CONT),
                       s.ComboBoxCOD_INC_TRIB};
    if (s.REGISTRO_M200) {
        const TaxHalf pis = PisHalf(s);
        TRegistroM200& m200 = b.GetRegistroM200();
        // The credits hang under the block's opening register, while the payments and contribution
        // lines hang under the consolidation, so Fill is given each list separately.
        a.Fill(m200, m200.RegistroM205, m200.RegistroM210, b.GetRegistroM001().RegistroM100, pis, s.REGISTRO_M205,
               s.REGISTRO_M210);
    }
    // The same steps as for PIS with the Cofins registers. Each tax has its own switches, so one
    // can be written without the other.
    if (s.REGISTRO_M600) {
        const TaxHalf cofins = CofinsHalf(s);
        TRegistroM600& m600 = b.GetRegistroM600();
        a.Fill(m600, m600.RegistroM605, m600.RegistroM610, b.GetRegistroM001().RegistroM500, cofins,
               s.REGISTRO_M605, s.REGISTRO_M610);
    }
}

// Valid between Collect and the end of ExportEPC, while the work tables are filled.
std::vector<std::string> EpcExport::CreditsLeftOut(const EpcSettings& s) const {
    // a cumulative regime takes no credit, and a block M not filled none either
    if (!s.BLOCO_M || s.ComboBoxCOD_INC_TRIB == 1) return {};
    const TaxHalf pis = PisHalf(s), cofins = CofinsHalf(s);
    std::vector<const TaxHalf*> halves;
    // A tax whose consolidation is switched off has no credits in the file at all, so its items
    // are not listed as missing.
    if (s.REGISTRO_M200) halves.push_back(&pis);
    if (s.REGISTRO_M600) halves.push_back(&cofins);
    return ListCreditsLeftOut(tables_.CDSTEMP_C100, halves);
}

}  // namespace qk::sped::screens
