/*
 * Writes Block B, the ISS part of the EFD, from the register tree held by TBloco_B. Constexpr
 * tables of FieldRow entries name a record's fields, give their kind and point at the member or
 * function that supplies the value; Write takes a record together with its table.
 * WriteRegistroB001 comes first and emits the opening line, then the details when Bloco_0 gives
 * the UF as DF. WriteRegistroB990 has to come last, because its total relies on the lines stored
 * before it, and ClearRegisters resets the tree.
 */
#include "sped/efd/BlocoB.h"

#include "sped/efd/Bloco0.h"

namespace qk::sped::efd {

namespace {

// Detail records only; B001 and B990 are missing because the constructor passes them to the base
// class by themselves.
constexpr RegisterType kTypes[] = {{"B020"}, {"B025"}, {"B030"}, {"B035"}, {"B350"}, {"B420"},
                                   {"B440"}, {"B460"}, {"B470"}, {"B500"}, {"B510"}};

// Adapters for Kind::Code rows: the table stores a function's address where other rows store a
// member pointer. Each takes its own record type, since a FieldRow belongs to one record, so a
// coded field in another record needs an adapter of its own.
std::string CodSit(const TRegistroB020& r) { return QkEFDBlocos::CodSitToText(r.COD_SIT); }
std::string IndOper(const TRegistroB440& r) { return QkEFDBlocos::IndOperToText(r.IND_OPER); }
std::string IndDed(const TRegistroB460& r) { return QkEFDBlocos::IndDedToText(r.IND_DED); }
std::string IndProc(const TRegistroB460& r) { return QkEFDBlocos::IndProcToText(r.IND_PROC); }
std::string IndObr(const TRegistroB460& r) { return QkEFDBlocos::IndObrToText(r.IND_OBR); }

// R is deduced from the member pointer, so only Money members fit. A member inherited from a base
// struct would deduce the base and give a row of the wrong type. The 0 and 2 are shared by all
// rows built here, quantities and rates included, so changing them affects every table that uses
// Amount.
template <class R>
constexpr FieldRow<R> Amount(std::string_view name, Money R::*m, bool nullable = false) {
    return {name, Kind::Num, m, 0, 2, nullable};
}

using B020 = TRegistroB020;
// SPED lines identify fields by position, not by name, so keep the rows in layout order. IND_OPER
// is written straight from its int here, whereas kB440 sends its IND_OPER through an adapter.
constexpr FieldRow<B020> kB020[] = {
    {"IND_OPER", Kind::Int, &B020::IND_OPER}, {"IND_EMIT", Kind::Int, &B020::IND_EMIT},
    {"COD_PART", Kind::Txt, &B020::COD_PART}, {"COD_MOD", Kind::Txt, &B020::COD_MOD},
    {"COD_SIT", Kind::Code, &CodSit},         {"SER", Kind::Txt, &B020::SER},
    {"NUM_DOC", Kind::Txt, &B020::NUM_DOC},   {"CHV_NFE", Kind::Txt, &B020::CHV_NFE},
    {"DT_DOC", Kind::Date, &B020::DT_DOC, 0, 0, true},
    {"COD_MUN_SERV", Kind::Txt, &B020::COD_MUN_SERV},
    Amount("VL_CONT", &B020::VL_CONT),        Amount("VL_MAT_TERC", &B020::VL_MAT_TERC),
    Amount("VL_SUB", &B020::VL_SUB),          Amount("VL_ISNT_ISS", &B020::VL_ISNT_ISS),
    Amount("VL_DED_BC", &B020::VL_DED_BC),    Amount("VL_BC_ISS", &B020::VL_BC_ISS),
    Amount("VL_BC_ISS_RT", &B020::VL_BC_ISS_RT), Amount("VL_ISS_RT", &B020::VL_ISS_RT),
    Amount("VL_ISS", &B020::VL_ISS),          {"COD_INF_OBS", Kind::Txt, &B020::COD_INF_OBS},
};
// One table serves both B025 and B035, instantiated once for each. It compiles only while both
// structs have these members under the same names, and a row added here changes both records.
template <class R>
constexpr FieldRow<R> kShare[] = {
    Amount("VL_CONT_P", &R::VL_CONT_P), Amount("VL_BC_ISS_P", &R::VL_BC_ISS_P), Amount("ALIQ_ISS", &R::ALIQ_ISS),
    Amount("VL_ISS_P", &R::VL_ISS_P),   Amount("VL_ISNT_ISS_P", &R::VL_ISNT_ISS_P),
    {"COD_SERV", Kind::Txt, &R::COD_SERV},
};
using B030 = TRegistroB030;
// The four VL_ amounts pass true for nullable, while QTD_CANC keeps the default of false.
constexpr FieldRow<B030> kB030[] = {
    {"COD_MOD", Kind::Txt, &B030::COD_MOD},
    {"SER", Kind::Txt, &B030::SER},
    {"NUM_DOC_INI", Kind::Txt, &B030::NUM_DOC_INI},
    {"NUM_DOC_FIN", Kind::Txt, &B030::NUM_DOC_FIN},
    {"DT_DOC", Kind::Date, &B030::DT_DOC, 0, 0, true},
    Amount("QTD_CANC", &B030::QTD_CANC),
    Amount("VL_CONT", &B030::VL_CONT, true),
    Amount("VL_ISNT_ISS", &B030::VL_ISNT_ISS, true),
    Amount("VL_BC_ISS", &B030::VL_BC_ISS, true),
    Amount("VL_ISS", &B030::VL_ISS, true),
    {"COD_INF_OBS", Kind::Txt, &B030::COD_INF_OBS},
};
using B350 = TRegistroB350;
constexpr FieldRow<B350> kB350[] = {
    {"COD_CTD", Kind::Txt, &B350::COD_CTD},         {"CTA_ISS", Kind::Txt, &B350::CTA_ISS},
    {"CTA_COSIF", Kind::Txt, &B350::CTA_COSIF, 8},  Amount("QTD_OCOR", &B350::QTD_OCOR),
    {"COD_SERV", Kind::Txt, &B350::COD_SERV, 4},    Amount("VL_CONT", &B350::VL_CONT),
    Amount("VL_BC_ISS", &B350::VL_BC_ISS),          Amount("ALIQ_ISS", &B350::ALIQ_ISS),
    Amount("VL_ISS", &B350::VL_ISS),                {"COD_INF_OBS", Kind::Txt, &B350::COD_INF_OBS},
};
using B420 = TRegistroB420;
constexpr FieldRow<B420> kB420[] = {
    Amount("VL_CONT", &B420::VL_CONT),         Amount("VL_BC_ISS", &B420::VL_BC_ISS),
    Amount("ALIQ_ISS", &B420::ALIQ_ISS),       Amount("VL_ISNT_ISS", &B420::VL_ISNT_ISS),
    Amount("VL_ISS", &B420::VL_ISS),           {"COD_SERV", Kind::Txt, &B420::COD_SERV},
};
using B440 = TRegistroB440;
constexpr FieldRow<B440> kB440[] = {
    {"IND_OPER", Kind::Code, &IndOper},          {"COD_PART", Kind::Txt, &B440::COD_PART},
    Amount("VL_CONT_RT", &B440::VL_CONT_RT),     Amount("VL_BC_ISS_RT", &B440::VL_BC_ISS_RT),
    Amount("VL_ISS_RT", &B440::VL_ISS_RT),
};
using B460 = TRegistroB460;
constexpr FieldRow<B460> kB460[] = {
    {"IND_DED", Kind::Code, &IndDed},      Amount("VL_DED", &B460::VL_DED),
    {"NUM_PROC", Kind::Txt, &B460::NUM_PROC}, {"IND_PROC", Kind::Code, &IndProc},
    {"PROC", Kind::Txt, &B460::PROC},      {"COD_INF_OBS", Kind::Txt, &B460::COD_INF_OBS},
    {"IND_OBR", Kind::Code, &IndObr},
};
using B470 = TRegistroB470;
constexpr FieldRow<B470> kB470[] = {
    Amount("VL_CONT", &B470::VL_CONT),         Amount("VL_MAT_TERC", &B470::VL_MAT_TERC),
    Amount("VL_MAT_PROP", &B470::VL_MAT_PROP), Amount("VL_SUB", &B470::VL_SUB),
    Amount("VL_ISNT", &B470::VL_ISNT),         Amount("VL_DED_BC", &B470::VL_DED_BC),
    Amount("VL_BC_ISS", &B470::VL_BC_ISS),     Amount("VL_BC_ISS_RT", &B470::VL_BC_ISS_RT),
    Amount("VL_ISS", &B470::VL_ISS),           Amount("VL_ISS_RT", &B470::VL_ISS_RT),
    Amount("VL_DED", &B470::VL_DED),           Amount("VL_ISS_REC", &B470::VL_ISS_REC),
    Amount("VL_ISS_ST", &B470::VL_ISS_ST),     Amount("VL_ISS_REC_UNI", &B470::VL_ISS_REC_UNI),
};
using B500 = TRegistroB500;
// QTD_PROF is a Money member too, so it goes through Amount with the same settings as the values
// beside it.
constexpr FieldRow<B500> kB500[] = {Amount("VL_REC", &B500::VL_REC), Amount("QTD_PROF", &B500::QTD_PROF),
                                    Amount("VL_OR", &B500::VL_OR)};
using B510 = TRegistroB510;
constexpr FieldRow<B510> kB510[] = {
    {"IND_PROF", Kind::Txt, &B510::IND_PROF}, {"IND_ESC", Kind::Txt, &B510::IND_ESC},
    {"IND_SOC", Kind::Txt, &B510::IND_SOC},   {"CPF", Kind::Txt, &B510::CPF},
    {"NOME", Kind::Txt, &B510::NOME},
};
constexpr FieldRow<TRegistroB990> kB990[] = {{"QTD_LIN_B", Kind::Int, &TRegistroB990::QTD_LIN_B}};

}  // namespace

TBloco_B::TBloco_B() : TBlocoEFD("B001", "B990", kTypes) {}

void TBloco_B::WriteRegistroB001() {
    // A reference, so setting IND_MOV and clearing lists below act on the block's own register.
    TRegistroB001& r = RegistroB001;
    // the opening line once per generation
    if (StoredLines() == 0) Write("B001", static_cast<const TOpenBlocos&>(r), kOpeningRows);
    // The null test has to come first, as the right-hand side dereferences Bloco_0. The comparison
    // is exact, so Registro0000.UF must already hold "DF" in capitals when this runs.
    if (Bloco_0 == nullptr || Bloco_0->Registro0000.UF != "DF") {
        r.IND_MOV = 1;
        return;
    }
    if (r.IND_MOV != 0) return;
    for (const TRegistroB020& d : r.RegistroB020) {
        Write("B020", d, kB020);
        // Children go out right after their own parent, since position in the file is what ties a
        // B025 to its B020. B035 and B510 follow the same rule.
        for (const TRegistroB025& s : d.RegistroB025) Write("B025", s, kShare<TRegistroB025>);
    }
    // Documents already written are dropped, so a later call does not emit them again. This waits
    // until the loop ends because d and s refer to elements of the list.
    r.RegistroB020.Clear();
    for (const TRegistroB030& d : r.RegistroB030) {
        Write("B030", d, kB030);
        for (const TRegistroB035& s : d.RegistroB035) Write("B035", s, kShare<TRegistroB035>);
    }
    r.RegistroB030.Clear();
    for (const TRegistroB350& x : r.RegistroB350) Write("B350", x, kB350);
    for (const TRegistroB420& x : r.RegistroB420) Write("B420", x, kB420);
    for (const TRegistroB440& x : r.RegistroB440) Write("B440", x, kB440);
    for (const TRegistroB460& x : r.RegistroB460) Write("B460", x, kB460);
    for (const TRegistroB470& x : r.RegistroB470) Write("B470", x, kB470);
    for (const TRegistroB500& x : r.RegistroB500) {
        Write("B500", x, kB500);
        for (const TRegistroB510& p : x.RegistroB510) Write("B510", p, kB510);
    }
}

void TBloco_B::WriteRegistroB990() {
    // The extra 1 is the B990 line itself, which is not stored yet: with 4 lines stored, the total
    // is 5. Taking the count after Write would need no addition.
    RegistroB990.QTD_LIN_B = StoredLines() + 1;
    Write("B990", RegistroB990, kB990);
}

// The base class resets its own state first. Assigning fresh values then discards the nested
// records along with the lists and puts IND_MOV back to its default, so references to old records
// must not be used afterwards.
void TBloco_B::ClearRegisters() {
    TBlocoEFD::ClearRegisters();
    RegistroB001 = TRegistroB001{};
    RegistroB990 = TRegistroB990{};
}

}  // namespace qk::sped::efd
