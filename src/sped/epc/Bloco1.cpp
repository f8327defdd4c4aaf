/*
 * Writes block 1 of the EFD-Contribuições file: lawsuits and administrative processes,
 * adjustments, credit balances, late contributions, amounts withheld and a few closing registers.
 * PIS and COFINS have the same registers under different codes, so the twins share one struct, one
 * field table or table template, and one writing routine. WriteRegistro1001 walks the tree in the
 * order of the file and passes the register codes of the tax to WriteCredits and WriteLate. Those
 * put the parent line first and its children after it.
 */
#include "sped/epc/Bloco1.h"

#include <array>

#include "sped/common/LayoutRows.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// Codes between the opening and the closing, both taxes included. A code written by the methods
// below has its entry here, and a new register needs one too.
constexpr RegisterType kTypes[] = {
    {"1010"}, {"1011"}, {"1020"}, {"1050"}, {"1100"}, {"1101"}, {"1102"}, {"1200"}, {"1210"}, {"1220"}, {"1300"},
    {"1500"}, {"1501"}, {"1502"}, {"1600"}, {"1610"}, {"1620"}, {"1700"}, {"1800"}, {"1809"}, {"1900"},
};

using R1010 = Rows<TRegistro1010>;
// The makers of Rows fix the kind of a field, so a row names just the field, the member and, where
// needed, a width or number of places. The order of rows is the order of fields on the line.
constexpr FieldRow<TRegistro1010> k1010[] = {
    R1010::Txt("NUM_PROC", &TRegistro1010::NUM_PROC),
    R1010::Txt("ID_SEC_JUD", &TRegistro1010::ID_SEC_JUD),
    R1010::Txt("ID_VARA", &TRegistro1010::ID_VARA),
    R1010::Int("IND_NAT_ACAO", &TRegistro1010::IND_NAT_ACAO, 2),
    R1010::Txt("DESC_DEC_JUD", &TRegistro1010::DESC_DEC_JUD),
    R1010::Date("DT_SENT_JUD", &TRegistro1010::DT_SENT_JUD),
};
using R1011 = Rows<TRegistro1011>;
// Two groups of eight fields with the same shape: the operation as taxed, then the same operation
// with the suspension (the _SUSP names). Bases and rates take four places and the resulting
// amounts two, so a change to one group usually belongs in the other.
constexpr FieldRow<TRegistro1011> k1011[] = {
    R1011::Txt("REG_REF", &TRegistro1011::REG_REF),
    R1011::Txt("CHAVE_DOC", &TRegistro1011::CHAVE_DOC),
    R1011::Txt("COD_PART", &TRegistro1011::COD_PART),
    R1011::Txt("COD_ITEM", &TRegistro1011::COD_ITEM),
    R1011::Date("DT_OPER", &TRegistro1011::DT_OPER),
    R1011::Amt("VL_OPER", &TRegistro1011::VL_OPER),
    R1011::Int("CST_PIS", &TRegistro1011::CST_PIS, 2),
    R1011::VDec("VL_BC_PIS", &TRegistro1011::VL_BC_PIS, 4),
    R1011::VDec("ALIQ_PIS", &TRegistro1011::ALIQ_PIS, 4),
    R1011::VDec("VL_PIS", &TRegistro1011::VL_PIS, 2),
    R1011::Int("CST_COFINS", &TRegistro1011::CST_COFINS, 2),
    R1011::VDec("VL_BC_COFINS", &TRegistro1011::VL_BC_COFINS, 4),
    R1011::VDec("ALIQ_COFINS", &TRegistro1011::ALIQ_COFINS, 4),
    R1011::VDec("VL_COFINS", &TRegistro1011::VL_COFINS, 2),
    R1011::Int("CST_PIS_SUSP", &TRegistro1011::CST_PIS_SUSP, 2),
    R1011::VDec("VL_BC_PIS_SUSP", &TRegistro1011::VL_BC_PIS_SUSP, 4),
    R1011::VDec("ALIQ_PIS_SUSP", &TRegistro1011::ALIQ_PIS_SUSP, 4),
    R1011::VDec("VL_PIS_SUSP", &TRegistro1011::VL_PIS_SUSP, 2),
    R1011::Int("CST_COFINS_SUSP", &TRegistro1011::CST_COFINS_SUSP, 2),
    R1011::VDec("VL_BC_COFINS_SUSP", &TRegistro1011::VL_BC_COFINS_SUSP, 4),
    R1011::VDec("ALIQ_COFINS_SUSP", &TRegistro1011::ALIQ_COFINS_SUSP, 4),
    R1011::VDec("VL_COFINS_SUSP", &TRegistro1011::VL_COFINS_SUSP, 2),
    R1011::Txt("COD_CTA", &TRegistro1011::COD_CTA),
    R1011::Txt("COD_CCUS", &TRegistro1011::COD_CCUS),
    R1011::Txt("DESC_DOC_OPER", &TRegistro1011::DESC_DOC_OPER),
};
using R1020 = Rows<TRegistro1020>;
constexpr FieldRow<TRegistro1020> k1020[] = {
    R1020::Txt("NUM_PROC", &TRegistro1020::NUM_PROC),
    R1020::Int("IND_NAT_ACAO", &TRegistro1020::IND_NAT_ACAO, 2),
    R1020::Date("DT_DEC_ADM", &TRegistro1020::DT_DEC_ADM),
};
// Adapts the formatter, which takes the enum, to a row, which hands over the whole record.
// IndAprop and CodSitF do the same.
std::string IndAjBc(const TRegistro1050& r) { return FormatTabCodAjBaseCalcContrib(r.IND_AJ_BC); }
std::string IndAprop(const TRegistro1050& r) { return FormatIndicadorApropAjuste(r.IND_APROP); }
using R1050 = Rows<TRegistro1050>;
// VL_AJ_TOT is printed as the caller gave it. It is not added up from the CST amounts that follow,
// so keeping the two in agreement is the caller's task.
constexpr FieldRow<TRegistro1050> k1050[] = {
    R1050::Date("DT_REF", &TRegistro1050::DT_REF),
    R1050::Code("IND_AJ_BC", &IndAjBc),
    R1050::Txt("CNPJ", &TRegistro1050::CNPJ, 14),
    R1050::Amt("VL_AJ_TOT", &TRegistro1050::VL_AJ_TOT),
    R1050::Amt("VL_AJ_CST01", &TRegistro1050::VL_AJ_CST01),
    R1050::Amt("VL_AJ_CST02", &TRegistro1050::VL_AJ_CST02),
    R1050::Amt("VL_AJ_CST03", &TRegistro1050::VL_AJ_CST03),
    R1050::Amt("VL_AJ_CST04", &TRegistro1050::VL_AJ_CST04),
    R1050::Amt("VL_AJ_CST05", &TRegistro1050::VL_AJ_CST05),
    R1050::Amt("VL_AJ_CST06", &TRegistro1050::VL_AJ_CST06),
    R1050::Amt("VL_AJ_CST07", &TRegistro1050::VL_AJ_CST07),
    R1050::Amt("VL_AJ_CST08", &TRegistro1050::VL_AJ_CST08),
    R1050::Amt("VL_AJ_CST09", &TRegistro1050::VL_AJ_CST09),
    R1050::Amt("VL_AJ_CST49", &TRegistro1050::VL_AJ_CST49),
    R1050::Amt("VL_AJ_CST99", &TRegistro1050::VL_AJ_CST99),
    R1050::Code("IND_APROP", &IndAprop),
    R1050::Txt("NUM_REC", &TRegistro1050::NUM_REC),
    R1050::Txt("INFO_COMPL", &TRegistro1050::INFO_COMPL),
};

// 1100 and its twin 1500: the same names.
using Ctl = Rows<TControleCredito>;
// Serves the 1100 and the 1500 alike, so an edit here changes the lines of both taxes. The
// balances, SLD_CRED_FIM included, are printed as given and not worked out from the rows above
// them.
constexpr FieldRow<TControleCredito> kControl[] = {
    Ctl::Int("PER_APU_CRED", &TControleCredito::PER_APU_CRED, 6),
    Ctl::Int("ORIG_CRED", &TControleCredito::ORIG_CRED, 2),
    Ctl::Txt("CNPJ_SUC", &TControleCredito::CNPJ_SUC),
    Ctl::Int("COD_CRED", &TControleCredito::COD_CRED, 3),
    Ctl::Amt("VL_CRED_APU", &TControleCredito::VL_CRED_APU),
    Ctl::Amt("VL_CRED_EXT_APU", &TControleCredito::VL_CRED_EXT_APU),
    Ctl::Amt("VL_TOT_CRED_APU", &TControleCredito::VL_TOT_CRED_APU),
    Ctl::Amt("VL_CRED_DESC_PA_ANT", &TControleCredito::VL_CRED_DESC_PA_ANT),
    Ctl::Amt("VL_CRED_PER_PA_ANT", &TControleCredito::VL_CRED_PER_PA_ANT),
    Ctl::Amt("VL_CRED_DCOMP_PA_ANT", &TControleCredito::VL_CRED_DCOMP_PA_ANT),
    Ctl::Amt("SD_CRED_DISP_EFD", &TControleCredito::SD_CRED_DISP_EFD),
    Ctl::Amt("VL_CRED_DESC_EFD", &TControleCredito::VL_CRED_DESC_EFD),
    Ctl::Amt("VL_CRED_PER_EFD", &TControleCredito::VL_CRED_PER_EFD),
    Ctl::Amt("VL_CRED_DCOMP_EFD", &TControleCredito::VL_CRED_DCOMP_EFD),
    Ctl::Amt("VL_CRED_TRANS", &TControleCredito::VL_CRED_TRANS),
    Ctl::Amt("VL_CRED_OUT", &TControleCredito::VL_CRED_OUT),
    Ctl::Amt("SLD_CRED_FIM", &TControleCredito::SLD_CRED_FIM),
};
// 1101 and its twin 1501, renamed for their tax.
using Doc = Rows<TCreditoDocumento>;
// Builds the table at compile time from the names of one tax; just CST, base, rate and amount
// differ. The 21 must match the rows: one too many does not compile, but one too few leaves a
// blank row at the end without an error.
constexpr std::array<FieldRow<TCreditoDocumento>, 21> CreditDocument(const rows::TwinNames& n) {
    return {{
        Doc::Txt("COD_PART", &TCreditoDocumento::COD_PART),
        Doc::Txt("COD_ITEM", &TCreditoDocumento::COD_ITEM),
        Doc::Txt("COD_MOD", &TCreditoDocumento::COD_MOD),
        Doc::Txt("SER", &TCreditoDocumento::SER),
        Doc::Txt("SUB_SER", &TCreditoDocumento::SUB_SER),
        Doc::Int("NUM_DOC", &TCreditoDocumento::NUM_DOC),
        Doc::Date("DT_OPER", &TCreditoDocumento::DT_OPER),
        Doc::Txt("CHV_NFE", &TCreditoDocumento::CHV_NFE),
        Doc::Amt("VL_OPER", &TCreditoDocumento::VL_OPER),
        Doc::Int("CFOP", &TCreditoDocumento::CFOP, 4),
        Doc::Txt("NAT_BC_CRED", &TCreditoDocumento::NAT_BC_CRED),
        Doc::Int("IND_ORIG_CRED", &TCreditoDocumento::IND_ORIG_CRED),
        Doc::Int(n.CST, &TCreditoDocumento::CST, 2),
        Doc::Dec(n.VL_BC, &TCreditoDocumento::VL_BC, 3),
        Doc::Dec(n.ALIQ, &TCreditoDocumento::ALIQ, 4),
        Doc::Amt(n.VL, &TCreditoDocumento::VL),
        Doc::Txt("COD_CTA", &TCreditoDocumento::COD_CTA),
        Doc::Txt("COD_CCUS", &TCreditoDocumento::COD_CCUS),
        Doc::Txt("DESC_COMPL", &TCreditoDocumento::DESC_COMPL),
        Doc::Int("PER_ESCRIT", &TCreditoDocumento::PER_ESCRIT, 6),
        Doc::Txt("CNPJ", &TCreditoDocumento::CNPJ),
    }};
}
// The two tables have the same type and differ in four names, which lets WriteCredits choose
// between them with a plain conditional.
constexpr auto k1101 = CreditDocument(rows::kPisNames);
constexpr auto k1501 = CreditDocument(rows::kCofinsNames);
// 1102 and its twin 1502.
using Share = Rows<TRateioCredito>;
// The three names are of one type, so swapping two of them compiles and mislabels the fields.
// Their order is taxed, untaxed, exports, as in the rows.
constexpr std::array<FieldRow<TRateioCredito>, 3> CreditShare(std::string_view taxed, std::string_view untaxed,
                                                              std::string_view exports) {
    return {{
        Share::VDec(taxed, &TRateioCredito::VL_CRED_TRIB_MI, 2),
        Share::VDec(untaxed, &TRateioCredito::VL_CRED_NT_MI, 2),
        Share::VDec(exports, &TRateioCredito::VL_CRED_EXP, 2),
    }};
}
constexpr auto k1102 = CreditShare("VL_CRED_PIS_TRIB_MI", "VL_CRED_PIS_NT_MI", "VL_CRED_PIS_EXP");
// Same members as k1102. The struct carries no tax in its names, so the tax shows up just here and
// in the register code.
constexpr auto k1502 = CreditShare("VL_CRED_COFINS_TRIB_MI", "VL_CRED_COFINS_NT_MI", "VL_CRED_COFINS_EXP");
// The CSTs of a credit tied to more than one kind of revenue.
bool SharedCredit(int cst) { return (cst >= 53 && cst <= 56) || (cst >= 63 && cst <= 66); }

// 1200 and its twin 1600.
template <class C>
constexpr FieldRow<TContribuicaoExtemporanea<C>> kLate[] = {
    Rows<TContribuicaoExtemporanea<C>>::Int("PER_APUR_ANT", &TContribuicaoExtemporanea<C>::PER_APUR_ANT, 6),
    Rows<TContribuicaoExtemporanea<C>>::Txt("NAT_CONT_REC", &TContribuicaoExtemporanea<C>::NAT_CONT_REC),
    Rows<TContribuicaoExtemporanea<C>>::Amt("VL_CONT_APUR", &TContribuicaoExtemporanea<C>::VL_CONT_APUR),
    Rows<TContribuicaoExtemporanea<C>>::Amt(std::is_same_v<C, TQkCstPis> ? "VL_CRED_PIS_DESC" : "VL_CRED_COFINS_DESC",
                                            &TContribuicaoExtemporanea<C>::VL_CRED_DESC),
    Rows<TContribuicaoExtemporanea<C>>::Amt("VL_CONT_DEV", &TContribuicaoExtemporanea<C>::VL_CONT_DEV),
    Rows<TContribuicaoExtemporanea<C>>::Amt("VL_OUT_DED", &TContribuicaoExtemporanea<C>::VL_OUT_DED),
    Rows<TContribuicaoExtemporanea<C>>::Amt("VL_CONT_EXT", &TContribuicaoExtemporanea<C>::VL_CONT_EXT),
    Rows<TContribuicaoExtemporanea<C>>::Amt("VL_MUL", &TContribuicaoExtemporanea<C>::VL_MUL),
    Rows<TContribuicaoExtemporanea<C>>::Amt("VL_JUR", &TContribuicaoExtemporanea<C>::VL_JUR),
    Rows<TContribuicaoExtemporanea<C>>::Date("DT_RECOL", &TContribuicaoExtemporanea<C>::DT_RECOL),
};
// 1210 and its twin 1610, which writes its base and rate with their own places.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kLateDetail[] = {
    Rows<R>::Txt("CNPJ", &R::CNPJ),
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Txt("COD_PART", &R::COD_PART),
    Rows<R>::Date("DT_OPER", &R::DT_OPER),
    Rows<R>::Amt("VL_OPER", &R::VL_OPER),
    std::is_same_v<typename R::Cst, TQkCstPis> ? Rows<R>::Amt(N.VL_BC, &R::VL_BC) : Rows<R>::Dec(N.VL_BC, &R::VL_BC, 3),
    std::is_same_v<typename R::Cst, TQkCstPis> ? Rows<R>::Amt(N.ALIQ, &R::ALIQ) : Rows<R>::Dec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::Amt(N.VL, &R::VL),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
    Rows<R>::Txt("DESC_COMPL", &R::DESC_COMPL),
};
// 1220 and its twin 1620.
using Used = Rows<TCreditoUtilizado>;
// One table for the credits used under a 1200 and under a 1600, since the fields carry no tax in
// their names.
constexpr FieldRow<TCreditoUtilizado> kUsedCredit[] = {
    Used::Int("PER_APU_CRED", &TCreditoUtilizado::PER_APU_CRED, 6),
    Used::Int("ORIG_CRED", &TCreditoUtilizado::ORIG_CRED, 2),
    Used::Int("COD_CRED", &TCreditoUtilizado::COD_CRED, 3),
    Used::Amt("VL_CRED", &TCreditoUtilizado::VL_CRED),
};
// 1300 and its twin 1700.
using Ret = Rows<TRetencaoFonte>;
// Shared by the 1300 and the 1700, which differ in nothing but the code passed to Put.
constexpr FieldRow<TRetencaoFonte> kWithheld[] = {
    Ret::Int("IND_NAT_RET", &TRetencaoFonte::IND_NAT_RET, 2),
    Ret::Int("PR_REC_RET", &TRetencaoFonte::PR_REC_RET, 6),
    Ret::Amt("VL_RET_APU", &TRetencaoFonte::VL_RET_APU),
    Ret::Amt("VL_RET_DED", &TRetencaoFonte::VL_RET_DED),
    Ret::Amt("VL_RET_PER", &TRetencaoFonte::VL_RET_PER),
    Ret::Amt("VL_RET_DCOMP", &TRetencaoFonte::VL_RET_DCOMP),
    Ret::Amt("SLD_RET", &TRetencaoFonte::SLD_RET),
};

using R1800 = Rows<TRegistro1800>;
// The rate goes through Amt like the values around it, not through Dec with its own number of
// places as in the credit documents.
constexpr FieldRow<TRegistro1800> k1800[] = {
    R1800::Txt("INC_IMOB", &TRegistro1800::INC_IMOB),
    R1800::Amt("REC_RECEB_RET", &TRegistro1800::REC_RECEB_RET),
    R1800::Amt("REC_FIN_RET", &TRegistro1800::REC_FIN_RET),
    R1800::Amt("BC_RET", &TRegistro1800::BC_RET),
    R1800::Amt("ALIQ_RET", &TRegistro1800::ALIQ_RET),
    R1800::Amt("VL_REC_UNI", &TRegistro1800::VL_REC_UNI),
    R1800::Date("DT_REC_UNI", &TRegistro1800::DT_REC_UNI),
    R1800::Txt("COD_REC", &TRegistro1800::COD_REC),
};
std::string CodSitF(const TRegistro1900& r) { return FormatCodSitF(r.COD_SIT); }
using R1900 = Rows<TRegistro1900>;
// The CST fields are codes made by shared functions from the record's enums, while COD_SIT has its
// own formatter. QUANT_DOC is a count and has no fixed width.
constexpr FieldRow<TRegistro1900> k1900[] = {
    R1900::Txt("CNPJ", &TRegistro1900::CNPJ),
    R1900::Txt("COD_MOD", &TRegistro1900::COD_MOD),
    R1900::Txt("SER", &TRegistro1900::SER),
    R1900::Txt("SUB_SER", &TRegistro1900::SUB_SER),
    R1900::Code("COD_SIT", &CodSitF),
    R1900::Amt("VL_TOT_REC", &TRegistro1900::VL_TOT_REC),
    R1900::Int("QUANT_DOC", &TRegistro1900::QUANT_DOC),
    R1900::Code("CST_PIS", &rows::CstPis<TRegistro1900>),
    R1900::Code("CST_COFINS", &rows::CstCofins<TRegistro1900>),
    R1900::Int("CFOP", &TRegistro1900::CFOP, 4, true),
    R1900::Txt("INF_COMPL", &TRegistro1900::INF_COMPL),
    R1900::Txt("COD_CTA", &TRegistro1900::COD_CTA),
};

// Position is meaning in these four arrays: 0 is the parent, 1 its detail and 2 the third register
// of the group. WriteCredits and WriteLate index them by number, so the codes cannot be reordered.
constexpr const char* kPisCredits[3] = {"1100", "1101", "1102"};
constexpr const char* kCofinsCredits[3] = {"1500", "1501", "1502"};
constexpr const char* kPisLate[3] = {"1200", "1210", "1220"};
constexpr const char* kCofinsLate[3] = {"1600", "1610", "1620"};

}  // namespace

// Gives the base the opening and closing codes and the list of what lies between them.
TBloco_1::TBloco_1() : TBlocoArvoreEPC("1001", "1990", kTypes) {}

// The registers go out in ascending order of code, so the PIS group (1100 to 1300) comes before
// the COFINS group (1500 to 1700).
void TBloco_1::WriteRegistro1001() {
    // The walk is handed over as a function: WriteTree supplies the 1001 record, and the lambda
    // writes what hangs under it.
    WriteTree([this](const TRegistro1001& r) {
        for (const TRegistro1010& s : r.Registro1010) {
            Put("1010", s, k1010);
            // The operations belong to the lawsuit just put, so they are written inside its loop.
            // A second 1010 starts a new group.
            for (const TRegistro1011& c : s.Registro1011) Put("1011", c, k1011);
        }
        for (const TRegistro1020& p : r.Registro1020) Put("1020", p, k1020);
        for (const TRegistro1050& a : r.Registro1050) Put("1050", a, k1050);
        // The tax is named by hand because the lists of the 1100 and the 1500 have the same type,
        // which leaves the compiler nothing to deduce it from. The template argument and the array
        // of codes must name the same tax.
        WriteCredits<TQkCstPis>(r.Registro1100, kPisCredits);
        // Here the tax is deduced from the list, whose records are typed by their CST. The codes
        // still have to match it, as nothing checks them against the type.
        WriteLate(r.Registro1200, kPisLate);
        for (const TRegistro1300& w : r.Registro1300) Put("1300", w, kWithheld);
        WriteCredits<TQkCstCofins>(r.Registro1500, kCofinsCredits);
        WriteLate(r.Registro1600, kCofinsLate);
        for (const TRegistro1700& w : r.Registro1700) Put("1700", w, kWithheld);
        for (const TRegistro1800& i : r.Registro1800) {
            Put("1800", i, k1800);
            // The processes of a 1809 use the common process table, not one of this block.
            for (const TRegistro1809& p : i.Registro1809) Put("1809", p, rows::kProcess);
        }
        for (const TRegistro1900& d : r.Registro1900) Put("1900", d, k1900);
    });
}

// Writes credit balances with their documents and, where it applies, the split of a document's
// credit. The call above comes before this definition, which works because the template is defined
// in the same source file that uses it.
template <class C>
void TBloco_1::WriteCredits(const RegisterList<TControleCredito>& list, const char* const codes[3]) {
    // Known at compile time, and it selects the field names. The register codes come separately
    // through the argument.
    constexpr bool pis = std::is_same_v<C, TQkCstPis>;
    for (const TControleCredito& c : list) {
        // The balance is written even when it has no documents. The loop below then adds nothing.
        Put(codes[0], c, kControl);
        for (const TCreditoDocumento& d : c.Documentos) {
            Put(codes[1], d, std::span(pis ? k1101 : k1501));
            // Two conditions must hold: the caller gave a split, and the CST is one shared between
            // kinds of revenue. CST 53 with a Rateio writes the third line, CST 50 with the same
            // Rateio does not, and CST 53 without one writes nothing more and gives no message.
            if (d.Rateio && SharedCredit(d.CST)) Put(codes[2], *d.Rateio, std::span(pis ? k1102 : k1502));
        }
    }
}

// Writes late contributions, each followed by its details and then by the credits used against it.
// The codes tell the 1200 group from the 1600 group, and C tells the field names and number
// formats.
template <class C>
void TBloco_1::WriteLate(const RegisterList<TContribuicaoExtemporanea<C>>& list, const char* const codes[3]) {
    for (const TContribuicaoExtemporanea<C>& c : list) {
        // kLate is a table template, so C alone picks the instance whose deduction field is named
        // for the right tax.
        Put(codes[0], c, kLate<C>);
        // The detail table follows the CST type of the record. For PIS the base and rate are
        // written as amounts; for COFINS the base takes three decimal places and the rate four.
        for (const auto& d : c.Detalhes) Put(codes[1], d, kLateDetail<TDetalheContribuicaoExtemporanea<C>>);
        // Credits follow after the last detail, not between details, so the lines of a 1200 run
        // 1210, 1210, 1220 for two details and one credit.
        for (const TCreditoUtilizado& u : c.Creditos) Put(codes[2], u, kUsedCredit);
    }
}

}  // namespace qk::sped::epc
