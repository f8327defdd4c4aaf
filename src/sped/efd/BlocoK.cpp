/*
 * Checks and writes block K, stock and production. WriteRegistroK001 takes the gates, writes the
 * opening and hands each K100 period to WriteRegistroK100, which walks the ten register lists of
 * the period. A register is checked just before it is put, and a failed check throws, which ends
 * the writing there. Column tables describe the lines, and pairs of rows with opposite gates pick
 * the number of decimal places. WriteRegistroK990 comes last, as it counts the stored lines.
 */
#include "sped/efd/BlocoK.h"

#include "platform/text/Strings.h"
#include "sped/efd/LayoutRows.h"

namespace qk::sped::efd {

namespace {

// Child registers in the order in which the block writes them.
constexpr RegisterType kTypes[] = {{"K100"}, {"K200"}, {"K210"}, {"K215"}, {"K220"}, {"K230"}, {"K235"},
                                   {"K250"}, {"K255"}, {"K260"}, {"K265"}, {"K270"}, {"K275"}, {"K280"},
                                   {"K290"}, {"K291"}, {"K292"}, {"K300"}, {"K301"}, {"K302"}};

template <class R>
using F = Rows<R>;

// Quantities carry three places up to layout 012 and six from 013; some
// keep three whatever the layout.
constexpr Gate kThree = &BeforeVersion<TQkVersao::v013>;
// Opposite of kThree, so that exactly one row of a quantity pair applies.
constexpr Gate kSix = &FromVersion<TQkVersao::v013>;
template <class R>
constexpr FieldRow<R> Qty3(std::string_view name, double R::*m, bool nullable = false) {
    // Half of a pair: used without its Qty6 twin, the column would vanish from layout 013 on.
    return F<R>::Dec(name, m, 3, nullable, kThree);
}
template <class R>
constexpr FieldRow<R> Qty6(std::string_view name, double R::*m, bool nullable = false) {
    // The other half, which must stand beside Qty3 with the same name and member to keep the
    // column's position.
    return F<R>::Dec(name, m, 6, nullable, kSix);
}

using K100 = TRegistroK100;
constexpr FieldRow<K100> kK100[] = {F<K100>::Date("DT_INI", &K100::DT_INI), F<K100>::Date("DT_FIN", &K100::DT_FIN)};
using K200 = TRegistroK200;
// QTD stays at three places in all layouts, so it uses a plain row and not the pair.
constexpr FieldRow<K200> kK200[] = {
    F<K200>::Date("DT_EST", &K200::DT_EST), F<K200>::Txt("COD_ITEM", &K200::COD_ITEM),
    F<K200>::Dec("QTD", &K200::QTD, 3),     F<K200>::Int("IND_EST", &K200::IND_EST),
    F<K200>::Txt("COD_PART", &K200::COD_PART),
};
using K210 = TRegistroK210;
// QTD_ORI appears twice but is written once: with three places in layout 012, with six in 013.
constexpr FieldRow<K210> kK210[] = {
    F<K210>::Date("DT_INI_OS", &K210::DT_INI_OS),     F<K210>::Date("DT_FIN_OS", &K210::DT_FIN_OS),
    F<K210>::Txt("COD_DOC_OS", &K210::COD_DOC_OS),    F<K210>::Txt("COD_ITEM_ORI", &K210::COD_ITEM_ORI),
    Qty3("QTD_ORI", &K210::QTD_ORI),                  Qty6("QTD_ORI", &K210::QTD_ORI),
};
using K215 = TRegistroK215;
constexpr FieldRow<K215> kK215[] = {F<K215>::Txt("COD_ITEM_DES", &K215::COD_ITEM_DES), Qty3("QTD_DES", &K215::QTD_DES),
                                    Qty6("QTD_DES", &K215::QTD_DES)};
using K220 = TRegistroK220;
// Joins two conditions because a row takes a single gate.
bool ThreeFrom2018(const LineContext& c) { return kThree(c) && StartsFrom<2018, 1, 1>(c); }
// Twin of ThreeFrom2018 for the six-place row.
bool SixFrom2018(const LineContext& c) { return kSix(c) && StartsFrom<2018, 1, 1>(c); }
// QTD_DEST exists for periods starting from 2018. A 2017 period ends the line at QTD_ORI with four
// fields; a 2018 period in layout 012 has five, both quantities with three places.
constexpr FieldRow<K220> kK220[] = {
    F<K220>::Date("DT_MOV", &K220::DT_MOV),
    F<K220>::Txt("COD_ITEM_ORI", &K220::COD_ITEM_ORI),
    F<K220>::Txt("COD_ITEM_DEST", &K220::COD_ITEM_DEST),
    Qty3("QTD_ORI", &K220::QTD_ORI),
    Qty6("QTD_ORI", &K220::QTD_ORI),
    F<K220>::Dec("QTD_DEST", &K220::QTD_DEST, 3, false, &ThreeFrom2018),
    F<K220>::Dec("QTD_DEST", &K220::QTD_DEST, 6, false, &SixFrom2018),
};
using K230 = TRegistroK230;
constexpr FieldRow<K230> kK230[] = {
    F<K230>::Date("DT_INI_OP", &K230::DT_INI_OP),  F<K230>::Date("DT_FIN_OP", &K230::DT_FIN_OP),
    F<K230>::Txt("COD_DOC_OP", &K230::COD_DOC_OP), F<K230>::Txt("COD_ITEM", &K230::COD_ITEM),
    Qty3("QTD_ENC", &K230::QTD_ENC),               Qty6("QTD_ENC", &K230::QTD_ENC),
};
using K235 = TRegistroK235;
constexpr FieldRow<K235> kK235[] = {
    F<K235>::Date("DT_SAIDA", &K235::DT_SAIDA), F<K235>::Txt("COD_ITEM", &K235::COD_ITEM), Qty3("QTD", &K235::QTD),
    Qty6("QTD", &K235::QTD), F<K235>::Txt("COD_INS_SUBST", &K235::COD_INS_SUBST),
};
using K250 = TRegistroK250;
constexpr FieldRow<K250> kK250[] = {F<K250>::Date("DT_PROD", &K250::DT_PROD), F<K250>::Txt("COD_ITEM", &K250::COD_ITEM),
                                    Qty3("QTD", &K250::QTD), Qty6("QTD", &K250::QTD)};
using K255 = TRegistroK255;
constexpr FieldRow<K255> kK255[] = {
    F<K255>::Date("DT_CONS", &K255::DT_CONS), F<K255>::Txt("COD_ITEM", &K255::COD_ITEM), Qty3("QTD", &K255::QTD),
    Qty6("QTD", &K255::QTD), F<K255>::Txt("COD_INS_SUBST", &K255::COD_INS_SUBST),
};
using K260 = TRegistroK260;
// Two quantity pairs, each kept next to its date: the exit first, then the return.
constexpr FieldRow<K260> kK260[] = {
    F<K260>::Txt("COD_OP_OS", &K260::COD_OP_OS), F<K260>::Txt("COD_ITEM", &K260::COD_ITEM),
    F<K260>::Date("DT_SAIDA", &K260::DT_SAIDA),  Qty3("QTD_SAIDA", &K260::QTD_SAIDA),
    Qty6("QTD_SAIDA", &K260::QTD_SAIDA),         F<K260>::Date("DT_RET", &K260::DT_RET),
    Qty3("QTD_RET", &K260::QTD_RET),             Qty6("QTD_RET", &K260::QTD_RET),
};
using K265 = TRegistroK265;
constexpr FieldRow<K265> kK265[] = {F<K265>::Txt("COD_ITEM", &K265::COD_ITEM), Qty3("QTD_CONS", &K265::QTD_CONS),
                                    Qty6("QTD_CONS", &K265::QTD_CONS), Qty3("QTD_RET", &K265::QTD_RET),
                                    Qty6("QTD_RET", &K265::QTD_RET)};
using K270 = TRegistroK270;
// The true marks the corrections as nullable, as in K275 and K280; the other quantities of the
// block leave it false.
constexpr FieldRow<K270> kK270[] = {
    F<K270>::Date("DT_INI_AP", &K270::DT_INI_AP),   F<K270>::Date("DT_FIN_AP", &K270::DT_FIN_AP),
    F<K270>::Txt("COD_OP_OS", &K270::COD_OP_OS),    F<K270>::Txt("COD_ITEM", &K270::COD_ITEM),
    Qty3("QTD_COR_POS", &K270::QTD_COR_POS, true),  Qty6("QTD_COR_POS", &K270::QTD_COR_POS, true),
    Qty3("QTD_COR_NEG", &K270::QTD_COR_NEG, true),  Qty6("QTD_COR_NEG", &K270::QTD_COR_NEG, true),
    F<K270>::Txt("ORIGEM", &K270::ORIGEM),
};
using K275 = TRegistroK275;
constexpr FieldRow<K275> kK275[] = {
    F<K275>::Txt("COD_ITEM", &K275::COD_ITEM),     Qty3("QTD_COR_POS", &K275::QTD_COR_POS, true),
    Qty6("QTD_COR_POS", &K275::QTD_COR_POS, true), Qty3("QTD_COR_NEG", &K275::QTD_COR_NEG, true),
    Qty6("QTD_COR_NEG", &K275::QTD_COR_NEG, true), F<K275>::Txt("COD_INS_SUBST", &K275::COD_INS_SUBST),
};
using K280 = TRegistroK280;
// Corrects stock as K200 states it, so its quantities also keep three places in all layouts.
constexpr FieldRow<K280> kK280[] = {
    F<K280>::Date("DT_EST", &K280::DT_EST),
    F<K280>::Txt("COD_ITEM", &K280::COD_ITEM),
    F<K280>::Dec("QTD_COR_POS", &K280::QTD_COR_POS, 3, true),
    F<K280>::Dec("QTD_COR_NEG", &K280::QTD_COR_NEG, 3, true),
    F<K280>::Int("IND_EST", &K280::IND_EST),
    F<K280>::Txt("COD_PART", &K280::COD_PART),
};
using K290 = TRegistroK290;
constexpr FieldRow<K290> kK290[] = {F<K290>::Date("DT_INI_OP", &K290::DT_INI_OP),
                                    F<K290>::Date("DT_FIN_OP", &K290::DT_FIN_OP),
                                    F<K290>::Txt("COD_DOC_OP", &K290::COD_DOC_OP)};
using K291 = TRegistroK291;
// One table serves K291, K292, K301 and K302, whose types are aliases of one struct. A column
// added here reaches all four lines.
constexpr FieldRow<K291> kItemQuantity[] = {F<K291>::Txt("COD_ITEM", &K291::COD_ITEM), Qty3("QTD", &K291::QTD),
                                            Qty6("QTD", &K291::QTD)};
using K300 = TRegistroK300;
constexpr FieldRow<K300> kK300[] = {F<K300>::Date("DT_PROD", &K300::DT_PROD)};
constexpr FieldRow<TRegistroK990> kK990[] = {{"QTD_LIN_K", Kind::Int, &TRegistroK990::QTD_LIN_K}};

// Dates compare by their day.
DateTime Day(const DateTime& d) { return d.IsEmpty() ? d : d.Date(); }
// A date counts as given when it is neither empty nor at serial 0, so a zeroed date is treated as
// missing.
bool Filled(const DateTime& d) { return !d.IsEmpty() && d.ToSerial() != 0; }

// Throws when the condition is true, so callers pass the fault and not the rule. The exception
// type can be chosen: K210 asks for the fiscal one, the rest use the default. The text starts with
// the register, as in "Registro K220: ...".
template <class E = EQkSPEDException>
void Refuse(bool violated, std::string_view code, const std::string& message) {
    if (violated) throw E("Registro " + std::string(code) + ": " + message);
}

// Shared by the registers whose date must lie inside the K100 period: K220, K250 and K300.
const std::string kOutsideK100 =
    "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100";

// The order's start is due once it has a document or an end, and the
// document once it has a start or an end: K230 and K290.
template <class R>
void CheckOrder(std::string_view code, const R& r) {
    // An order with nothing filled in passes both checks. An end date alone is refused here, as is
    // a document alone.
    Refuse((!r.COD_DOC_OP.empty() || Filled(r.DT_FIN_OP)) && !Filled(r.DT_INI_OP), code,
           "O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP");
    // Reached with a start date alone, which is refused. Start and document without an end pass,
    // so an order may still be open.
    Refuse((Filled(r.DT_INI_OP) || Filled(r.DT_FIN_OP)) && r.COD_DOC_OP.empty(), code,
           "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP");
}

void CheckQuantity(std::string_view code, const K291& r) {
    // Written as a negation so that NaN is refused along with zero and negative numbers; QTD <= 0
    // would let NaN through.
    Refuse(!(r.QTD > 0), code,
           "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro " +
               std::string(code));
}

}  // namespace

TBloco_K::TBloco_K() : TBlocoEFD("K001", "K990", kTypes) {}

void TBloco_K::WriteRegistroK001() {
    // Must come first: the period checks of K100 read the file's dates from gates_.
    TakeGates();
    Put("K001", static_cast<const TOpenBlocos&>(RegistroK001), kOpeningRows);
    // With an indicator other than 0 the periods are neither checked nor written.
    if (RegistroK001.IND_MOV != 0) return;
    for (const TRegistroK100& k : RegistroK001.RegistroK100) WriteRegistroK100(k);
}

// Writes one period and its lists in register order. Children go out straight after their parent,
// since the line order is what ties them together. Lines put before a failed check are not
// withdrawn here.
void TBloco_K::WriteRegistroK100(const TRegistroK100& k) {
    // The file's period, against which the K100 period is tested.
    const DateTime fileStart = gates_.DT_INI, fileEnd = gates_.DT_FIN;
    // Reduced to days once, because the checks below compare whole days.
    const DateTime start = Day(k.DT_INI), end = Day(k.DT_FIN);
    // Both limits are allowed: in a file for 1 to 31 January, a K100 from 1 to 31 January passes
    // and one starting on 1 February is refused.
    Refuse(start < fileStart || start > fileEnd, "K100", "A data inicial está fora do periodo do EFD!");
    Refuse(end < fileStart || end > fileEnd, "K100", "A data final está fora do periodo do EFD!");
    // Inclusive at both ends and blind to the time: with a period ending on 31 January, 31 January
    // at 18:00 is still inside.
    auto outside = [&](const DateTime& d) { return Day(d) < start || Day(d) > end; };
    Put("K100", k, kK100);

    for (const auto& x : k.RegistroK200) {
        // The stock is that of the closing day, so a date one day earlier is refused as well.
        Refuse(Day(x.DT_EST) != end, "K200",
               "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
        // Indicators 1 and 2 need a participant; Trim makes a code of mere blanks count as
        // missing. Other values do not need one.
        Refuse((x.IND_EST == 1 || x.IND_EST == 2) && Trim(x.COD_PART).empty(), "K200",
               "O campo COD_PART será obrigatório conforme informação do campo IND_EST");
        Put("K200", x, kK200);
    }
    for (const auto& x : k.RegistroK210) {
        using E = EQkSPEDFiscalException;
        // The five checks together accept two cases: document, start and end all filled, or all
        // three missing. Their order decides which message the user sees.
        const bool document = !x.COD_DOC_OS.empty();
        Refuse<E>((document || Filled(x.DT_FIN_OS)) && !Filled(x.DT_INI_OS), "K210",
                  "O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou DT_FIN_OS");
        // After this check, start and document are either both present or both absent.
        Refuse<E>(Filled(x.DT_INI_OS) && !document, "K210",
                  "O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS.");
        // The start may lie before the period: an order from 20 December to 10 January passes in a
        // January K100.
        Refuse<E>(document && Day(x.DT_INI_OS) > end, "K210",
                  "O campo DT_INI_OS deve ser menor ou igual a DT_FIN do registro K100.");
        // Unlike K230, a document needs an end date here, and it must fall inside the period.
        Refuse<E>(document && (!Filled(x.DT_FIN_OS) || outside(x.DT_FIN_OS)), "K210",
                  "O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100");
        // A start reaching this point has a document, so the end was already found present and the
        // comparison of days is what remains.
        Refuse<E>(Filled(x.DT_INI_OS) && (!Filled(x.DT_FIN_OS) || Day(x.DT_INI_OS) > Day(x.DT_FIN_OS)), "K210",
                  "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS");
        Put("K210", x, kK210);
        // Children go out without a check of their own.
        for (const auto& y : x.RegistroK215) Put("K215", y, kK215);
    }
    for (const auto& x : k.RegistroK220) {
        // The movement date must fall inside the period; the first or last day is accepted.
        Refuse(outside(x.DT_MOV), "K220", kOutsideK100);
        Put("K220", x, kK220);
    }
    for (const auto& x : k.RegistroK230) {
        // Tests how the order's own fields agree, before its line goes out.
        CheckOrder("K230", x);
        Put("K230", x, kK230);
        for (const auto& y : x.RegistroK235) {
            // Compared with the parent order and not with K100; an exit on the day production
            // starts is accepted.
            Refuse(Day(y.DT_SAIDA) < Day(x.DT_INI_OP), "K235",
                   "A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do "
                   "Registro K230");
            Put("K235", y, kK235);
        }
    }
    for (const auto& x : k.RegistroK250) {
        // Checks the production date of the parent; the K255 lines below are put as they stand.
        Refuse(outside(x.DT_PROD), "K250", kOutsideK100);
        Put("K250", x, kK250);
        for (const auto& y : x.RegistroK255) Put("K255", y, kK255);
    }
    for (const auto& x : k.RegistroK260) {
        // One-sided test: an exit before the start of the period passes, one after its end does
        // not.
        Refuse(Day(x.DT_SAIDA) > end, "K260", "A data de saída deve ser menor ou igual a DT_FIN do Registro K100");
        Put("K260", x, kK260);
        for (const auto& y : x.RegistroK265) Put("K265", y, kK265);
    }
    // The correction registers K270 and K275 have no check in this method.
    for (const auto& x : k.RegistroK270) {
        Put("K270", x, kK270);
        for (const auto& y : x.RegistroK275) Put("K275", y, kK275);
    }
    for (const auto& x : k.RegistroK280) {
        // Corrections concern earlier stock. For a period starting on 1 March, 28 February passes
        // and 1 March itself is refused.
        Refuse(Day(x.DT_EST) >= start, "K280",
               "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do "
               "Registro K100");
        Put("K280", x, kK280);
    }
    for (const auto& x : k.RegistroK290) {
        // Same rule as K230: the end date may be missing, but start and document need each other.
        CheckOrder("K290", x);
        Put("K290", x, kK290);
        // Each item is checked right before its line, so a bad quantity stops the walk after the
        // good items ahead of it were put.
        for (const auto& y : x.RegistroK291) {
            CheckQuantity("K291", y);
            Put("K291", y, kItemQuantity);
        }
        for (const auto& y : x.RegistroK292) {
            CheckQuantity("K292", y);
            Put("K292", y, kItemQuantity);
        }
    }
    // Same shape as K290, but with a single production date instead of an order.
    for (const auto& x : k.RegistroK300) {
        Refuse(outside(x.DT_PROD), "K300", kOutsideK100);
        Put("K300", x, kK300);
        for (const auto& y : x.RegistroK301) {
            CheckQuantity("K301", y);
            Put("K301", y, kItemQuantity);
        }
        for (const auto& y : x.RegistroK302) {
            CheckQuantity("K302", y);
            Put("K302", y, kItemQuantity);
        }
    }
}

void TBloco_K::WriteRegistroK990() {
    // Adds the closing line, which is not stored yet: 30 stored lines give 31.
    RegistroK990.QTD_LIN_K = StoredLines() + 1;
    Write("K990", RegistroK990, kK990);
}

void TBloco_K::ClearRegisters() {
    // Base state and register tree are reset together, so a second file starts from nothing.
    TBlocoEFD::ClearRegisters();
    RegistroK001 = TRegistroK001{};
    RegistroK990 = TRegistroK990{};
}

}  // namespace qk::sped::efd
