/*
 * Turns the block 0 structs into lines of the EFD-Contribuições file. The constexpr tables
 * describe a line field by field in printing order, and the small functions beside them give the
 * text of fields that are codes or depend on another field. The Write methods walk the structs
 * from parent to child, check the data, then pass struct and table to the writer inherited from
 * the base. Writing the 0001 writes the body of the block with it. The 0990 must come last,
 * because it prints the number of lines before it plus itself.
 */
#include "sped/epc/Bloco0.h"

#include "platform/text/Strings.h"
#include "sped/common/SpedValidation.h"

namespace qk::sped::epc {

namespace {

using namespace SpedValidation;
using namespace QkEPCBlocos;

// Holds the codes written between the opening and the closing. The 0001 and 0990 go to the base
// constructor by themselves, and the 0000 is not listed. A new register needs its code here as
// well as a field table and a Put.
constexpr RegisterType kTypes[] = {
    {"0035"}, {"0100"}, {"0110"}, {"0111"}, {"0120"}, {"0140"}, {"0145"}, {"0150"}, {"0190"},
    {"0200"}, {"0205"}, {"0206"}, {"0208"}, {"0400"}, {"0450"}, {"0500"}, {"0600"}, {"0900"},
};

// A table row takes a function of the whole record, while the formatter takes the enum alone. This
// wrapper, like the other one-line ones below, joins the two.
std::string CodVer(const TRegistro0000& r) { return FormatCodVer(r.COD_VER); }
// The test is against the original filing, so whatever else the enum holds prints "1".
std::string TipoEscrit(const TRegistro0000& r) { return r.TIPO_ESCRIT == TQkTipoEscrit::tpEscrOriginal ? "0" : "1"; }
// The enum's order is the printed code: indSitCisao is the second name, value 1, and prints "1".
// indNenhum would come out as "5" by the same cast, so it is caught first and leaves the field
// empty.
std::string IndSitEsp(const TRegistro0000& r) {
    return r.IND_SIT_ESP == TQkIndSitEsp::indNenhum ? std::string() : std::to_string(static_cast<int>(r.IND_SIT_ESP));
}
// The earlier receipt number reaches the line just for a rectifying filing. On an original one the
// field stays empty even when the caller has filled NUM_REC_ANTERIOR.
std::string NumRecAnterior(const TRegistro0000& r) {
    return r.TIPO_ESCRIT == TQkTipoEscrit::tpEscrRetificadora ? r.NUM_REC_ANTERIOR : std::string();
}
// Values 0 to 5 print as two digits, so 3 gives "03". A value outside that range gives an empty
// field instead of a code the table does not know.
std::string IndNatPJ(const TRegistro0000& r) {
    const int p = static_cast<int>(r.IND_NAT_PJ);
    return p >= 0 && p <= 5 ? "0" + std::to_string(p) : std::string();
}
// indAtivoOutros prints "9" whatever its position in the enum, so it is tested before the range.
// Values 0 to 4 print as they are, and the rest leave the field empty.
std::string IndAtiv(const TRegistro0000& r) {
    const int p = static_cast<int>(r.IND_ATIV);
    return r.IND_ATIV == TQkIndAtiv::indAtivoOutros ? "9" : p >= 0 && p <= 4 ? std::to_string(p) : std::string();
}

// Row order is field order on the line, so moving a row shifts the fields after it. Numbers after
// the member are width and decimal places. The closing true lets an empty value stay empty instead
// of being filled to the width.
constexpr FieldRow<TRegistro0000> k0000[] = {
    {"COD_VER", Kind::Code, &CodVer},
    {"TIPO_ESCRIT", Kind::Code, &TipoEscrit},
    {"IND_SIT_ESP", Kind::Code, &IndSitEsp},
    {"NUM_REC_ANTERIOR", Kind::Txt, &NumRecAnterior},
    {"DT_INI", Kind::Date, &TRegistro0000::DT_INI, 0, 0, true},
    {"DT_FIN", Kind::Date, &TRegistro0000::DT_FIN, 0, 0, true},
    {"NOME", Kind::Txt, &TRegistro0000::NOME},
    {"CNPJ", Kind::Txt, &TRegistro0000::CNPJ},
    {"UF", Kind::Txt, &TRegistro0000::UF},
    {"COD_MUN", Kind::Int, &TRegistro0000::COD_MUN, 7},
    {"SUFRAMA", Kind::Txt, &TRegistro0000::SUFRAMA, 9, 0, true},
    {"IND_NAT_PJ", Kind::Code, &IndNatPJ},
    {"IND_ATIV", Kind::Code, &IndAtiv},
};
constexpr FieldRow<TRegistro0035> k0035[] = {
    {"COD_SCP", Kind::Txt, &TRegistro0035::COD_SCP, 14},
    {"DESC_SCP", Kind::Txt, &TRegistro0035::DESC_SCP},
    {"INF_COMP", Kind::Txt, &TRegistro0035::INF_COMP},
};
// An empty postcode or telephone stays empty: zeros would be a number.
constexpr FieldRow<TRegistro0100> k0100[] = {
    {"NOME", Kind::Txt, &TRegistro0100::NOME},       {"CPF", Kind::Txt, &TRegistro0100::CPF},
    {"CRC", Kind::Txt, &TRegistro0100::CRC},         {"CNPJ", Kind::Txt, &TRegistro0100::CNPJ},
    {"CEP", Kind::Txt, &TRegistro0100::CEP, 8, 0, true},
    {"END", Kind::Txt, &TRegistro0100::END},         {"NUM", Kind::Txt, &TRegistro0100::NUM},
    {"COMPL", Kind::Txt, &TRegistro0100::COMPL},     {"BAIRRO", Kind::Txt, &TRegistro0100::BAIRRO},
    {"FONE", Kind::Txt, &TRegistro0100::FONE, 10, 0, true},
    {"FAX", Kind::Txt, &TRegistro0100::FAX, 10, 0, true},
    {"EMAIL", Kind::Txt, &TRegistro0100::EMAIL},     {"COD_MUN", Kind::Int, &TRegistro0100::COD_MUN, 7},
};

// Asked twice: by the appropriation field of the 0110 and by the choice of its cumulative regime
// field. Both must agree on what counts as a cumulative filing.
bool Cumulative(const TRegistro0110& r) { return r.COD_INC_TRIB == TQkCodIncTrib::codEscrOpIncCumulativo; }
std::string IncTrib(const TRegistro0110& r) { return FormatCodIncTrib(r.COD_INC_TRIB); }
std::string AproCred(const TRegistro0110& r) { return FormatIndAproCred(r.IND_APRO_CRED); }
// From the versions coded "002" a cumulative filing has no appropriation method.
std::string AproCredFrom002(const TRegistro0110& r) { return Cumulative(r) ? std::string() : AproCred(r); }
std::string TipoCont(const TRegistro0110& r) { return FormatCodTipoCont(r.COD_TIPO_CONT); }
bool Version001(const LineContext& c) { return c.version == static_cast<int>(TQkCodVer::v001); }
// Versions are compared as the integers of TQkCodVer, so that enum has to keep its names in order
// of release. "From" includes the later versions too: a v003 line passes this gate as well as the
// next.
bool From002(const LineContext& c) { return c.version >= static_cast<int>(TQkCodVer::v002a); }
bool From003(const LineContext& c) { return c.version >= static_cast<int>(TQkCodVer::v003); }

std::string RegCum(const TRegistro0110& r) { return FormatIndRegCum(r.IND_REG_CUM); }

// IND_APRO_CRED has two rows with opposite gates, so a line takes the plain rule on v001 and the
// other from v002a on. With a cumulative filing the first prints the method and the second an
// empty field. The regime field that v003 brings is not a row here; WriteRegistro0001 appends it.
constexpr FieldRow<TRegistro0110> k0110[] = {
    {"COD_INC_TRIB", Kind::Code, &IncTrib},
    {"IND_APRO_CRED", Kind::Code, &AproCred, 0, 0, false, &Version001},
    {"IND_APRO_CRED", Kind::Code, &AproCredFrom002, 0, 0, false, &From002},
    {"COD_TIPO_CONT", Kind::Code, &TipoCont},
};
constexpr FieldRow<TRegistro0111> k0111[] = {
    {"REC_BRU_NCUM_TRIB_MI", Kind::Num, &TRegistro0111::REC_BRU_NCUM_TRIB_MI, 0, 2},
    {"REC_BRU_NCUM_NT_MI", Kind::Num, &TRegistro0111::REC_BRU_NCUM_NT_MI, 0, 2},
    {"REC_BRU_NCUM_EXP", Kind::Num, &TRegistro0111::REC_BRU_NCUM_EXP, 0, 2},
    {"REC_BRU_CUM", Kind::Num, &TRegistro0111::REC_BRU_CUM, 0, 2},
    {"REC_BRU_TOTAL", Kind::Num, &TRegistro0111::REC_BRU_TOTAL, 0, 2},
};
constexpr FieldRow<TRegistro0120> k0120[] = {
    {"MES_DISPENSA", Kind::Txt, &TRegistro0120::MES_DISPENSA, 6},
    {"INF_COMP", Kind::Txt, &TRegistro0120::INF_COMP},
};
constexpr FieldRow<TRegistro0140> k0140[] = {
    {"COD_EST", Kind::Txt, &TRegistro0140::COD_EST}, {"NOME", Kind::Txt, &TRegistro0140::NOME},
    {"CNPJ", Kind::Txt, &TRegistro0140::CNPJ},       {"UF", Kind::Txt, &TRegistro0140::UF},
    {"IE", Kind::Txt, &TRegistro0140::IE},           {"COD_MUN", Kind::Int, &TRegistro0140::COD_MUN, 7},
    {"IM", Kind::Txt, &TRegistro0140::IM},           {"SUFRAMA", Kind::Txt, &TRegistro0140::SUFRAMA},
};
constexpr FieldRow<TRegistro0145> k0145[] = {
    {"COD_INC_TRIB", Kind::Txt, &TRegistro0145::COD_INC_TRIB},
    {"VL_REC_TOT", Kind::Num, &TRegistro0145::VL_REC_TOT, 0, 2},
    {"VL_REC_ATIV", Kind::Num, &TRegistro0145::VL_REC_ATIV, 0, 2},
    {"VL_REC_DEMAIS_ATIV", Kind::Num, &TRegistro0145::VL_REC_DEMAIS_ATIV, 0, 2},
    {"INFO_COMPL", Kind::Txt, &TRegistro0145::INFO_COMPL},
};
// Accepts the same country code with and without its leading zero, since COD_PAIS is free text
// from the caller.
bool Domestic(const TRegistro0150& r) { return r.COD_PAIS == "01058" || r.COD_PAIS == "1058"; }
// A foreign participant gets an empty field, whatever COD_MUN holds. A domestic one gets seven
// digits, so 12345 becomes "0012345" and an unset 0 becomes "0000000".
std::string ParticipantMunicipality(const TRegistro0150& r) {
    return Domestic(r) ? PadLeft(std::to_string(r.COD_MUN), 7, '0') : std::string();
}
constexpr FieldRow<TRegistro0150> k0150[] = {
    {"COD_PART", Kind::Txt, &TRegistro0150::COD_PART}, {"NOME", Kind::Txt, &TRegistro0150::NOME},
    {"COD_PAIS", Kind::Txt, &TRegistro0150::COD_PAIS}, {"CNPJ", Kind::Txt, &TRegistro0150::CNPJ},
    {"CPF", Kind::Txt, &TRegistro0150::CPF},           {"IE", Kind::Txt, &TRegistro0150::IE},
    {"COD_MUN", Kind::Txt, &ParticipantMunicipality},  {"SUFRAMA", Kind::Txt, &TRegistro0150::SUFRAMA},
    {"END", Kind::Txt, &TRegistro0150::END},           {"NUM", Kind::Txt, &TRegistro0150::NUM},
    {"COMPL", Kind::Txt, &TRegistro0150::COMPL},       {"BAIRRO", Kind::Txt, &TRegistro0150::BAIRRO},
};
constexpr FieldRow<TRegistro0190> k0190[] = {{"UNID", Kind::Txt, &TRegistro0190::UNID},
                                             {"DESCR", Kind::Txt, &TRegistro0190::DESCR}};
// t00 to t10 print their position in two digits, so t07 gives "07". t99 stands twelfth in the
// enum, value 11, and would print "11" without its own case.
std::string TipoItem(const TRegistro0200& r) {
    const int p = static_cast<int>(r.TIPO_ITEM);
    return r.TIPO_ITEM == TQkTipoItem::t99 ? "99" : PadLeft(std::to_string(p), 2, '0');
}
constexpr FieldRow<TRegistro0200> k0200[] = {
    {"COD_ITEM", Kind::Txt, &TRegistro0200::COD_ITEM},
    {"DESCR_ITEM", Kind::Txt, &TRegistro0200::DESCR_ITEM},
    {"COD_BARRA", Kind::Txt, &TRegistro0200::COD_BARRA},
    {"COD_ANT_ITEM", Kind::Txt, &TRegistro0200::COD_ANT_ITEM},
    {"UNID_INV", Kind::Txt, &TRegistro0200::UNID_INV},
    {"TIPO_ITEM", Kind::Code, &TipoItem},
    {"COD_NCM", Kind::Txt, &TRegistro0200::COD_NCM},
    {"EX_IPI", Kind::Txt, &TRegistro0200::EX_IPI},
    {"COD_GEN", Kind::Txt, &TRegistro0200::COD_GEN},
    {"COD_LST", Kind::Txt, &TRegistro0200::COD_LST},
    {"ALIQ_ICMS", Kind::VNum, &TRegistro0200::ALIQ_ICMS, 6, 2},
};
constexpr FieldRow<TRegistro0205> k0205[] = {
    {"DESCR_ANT_ITEM", Kind::Txt, &TRegistro0205::DESCR_ANT_ITEM},
    {"DT_INI", Kind::Date, &TRegistro0205::DT_INI, 0, 0, true},
    {"DT_FIM", Kind::Date, &TRegistro0205::DT_FIM, 0, 0, true},
    {"COD_ANT_ITEM", Kind::Txt, &TRegistro0205::COD_ANT_ITEM},
};
constexpr FieldRow<TRegistro0206> k0206[] = {{"COD_COMB", Kind::Txt, &TRegistro0206::COD_COMB}};
// TQkCodTab names just Nenhum, so the tables arrive as casts of 1 to 12: 4 prints "04". Zero or a
// value past 12 gives an empty field.
std::string CodTab(const TRegistro0208& r) {
    const int p = static_cast<int>(r.COD_TAB);
    return p >= 1 && p <= 12 ? PadLeft(std::to_string(p), 2, '0') : std::string();
}
constexpr FieldRow<TRegistro0208> k0208[] = {
    {"COD_TAB", Kind::Code, &CodTab},
    {"COD_GRU", Kind::Txt, &TRegistro0208::COD_GRU},
    {"MARCA_COM", Kind::Txt, &TRegistro0208::MARCA_COM},
};
constexpr FieldRow<TRegistro0400> k0400[] = {{"COD_NAT", Kind::Txt, &TRegistro0400::COD_NAT},
                                             {"DESCR_NAT", Kind::Txt, &TRegistro0400::DESCR_NAT}};
constexpr FieldRow<TRegistro0450> k0450[] = {{"COD_INF", Kind::Txt, &TRegistro0450::COD_INF},
                                             {"TXT", Kind::Txt, &TRegistro0450::TXT}};
std::string NatCC(const TRegistro0500& r) { return FormatNaturezaConta(r.COD_NAT_CC); }
std::string IndCta(const TRegistro0500& r) { return FormatIndCTA(r.IND_CTA); }
constexpr FieldRow<TRegistro0500> k0500[] = {
    {"DT_ALT", Kind::Date, &TRegistro0500::DT_ALT, 0, 0, true},
    {"COD_NAT_CC", Kind::Code, &NatCC},
    {"IND_CTA", Kind::Code, &IndCta, 1},
    {"NIVEL", Kind::Txt, &TRegistro0500::NIVEL},
    {"COD_CTA", Kind::Txt, &TRegistro0500::COD_CTA},
    {"NOME_CTA", Kind::Txt, &TRegistro0500::NOME_CTA},
    {"COD_CTA_REF", Kind::Txt, &TRegistro0500::COD_CTA_REF},
    {"CNPJ_EST", Kind::Txt, &TRegistro0500::CNPJ_EST},
};
constexpr FieldRow<TRegistro0600> k0600[] = {
    {"DT_ALT", Kind::Date, &TRegistro0600::DT_ALT, 0, 0, true},
    {"COD_CCUS", Kind::Txt, &TRegistro0600::COD_CCUS},
    {"CCUS", Kind::Txt, &TRegistro0600::CCUS},
};
// The totals are plain doubles and print a number even when nobody set them. The REC_NRB fields,
// and the period's counterpart, are variants and take the VDec kind for that reason.
constexpr FieldRow<TRegistro0900> k0900[] = {
    {"REC_TOTAL_BLOCO_A", Kind::Dec, &TRegistro0900::REC_TOTAL_BLOCO_A, 0, 2},
    {"REC_NRB_BLOCO_A", Kind::VDec, &TRegistro0900::REC_NRB_BLOCO_A, 0, 2},
    {"REC_TOTAL_BLOCO_C", Kind::Dec, &TRegistro0900::REC_TOTAL_BLOCO_C, 0, 2},
    {"REC_NRB_BLOCO_C", Kind::VDec, &TRegistro0900::REC_NRB_BLOCO_C, 0, 2},
    {"REC_TOTAL_BLOCO_D", Kind::Dec, &TRegistro0900::REC_TOTAL_BLOCO_D, 0, 2},
    {"REC_NRB_BLOCO_D", Kind::VDec, &TRegistro0900::REC_NRB_BLOCO_D, 0, 2},
    {"REC_TOTAL_BLOCO_F", Kind::Dec, &TRegistro0900::REC_TOTAL_BLOCO_F, 0, 2},
    {"REC_NRB_BLOCO_F", Kind::VDec, &TRegistro0900::REC_NRB_BLOCO_F, 0, 2},
    {"REC_TOTAL_BLOCO_I", Kind::Dec, &TRegistro0900::REC_TOTAL_BLOCO_I, 0, 2},
    {"REC_NRB_BLOCO_I", Kind::VDec, &TRegistro0900::REC_NRB_BLOCO_I, 0, 2},
    {"REC_TOTAL_BLOCO_1", Kind::Dec, &TRegistro0900::REC_TOTAL_BLOCO_1, 0, 2},
    {"REC_NRB_BLOCO_1", Kind::VDec, &TRegistro0900::REC_NRB_BLOCO_1, 0, 2},
    {"REC_TOTAL_PERIODO", Kind::Dec, &TRegistro0900::REC_TOTAL_PERIODO, 0, 2},
    {"REC_TOTAL_NRB_PERIODO", Kind::VDec, &TRegistro0900::REC_TOTAL_NRB_PERIODO, 0, 2},
};
constexpr FieldRow<TRegistro0990> k0990[] = {{"QTD_LIN_0", Kind::Int, &TRegistro0990::QTD_LIN_0}};

// First period start that takes the 0035. It is a plain const, not constexpr, and is read just at
// writing time, after it has been initialised.
const DateTime k2014_03 = DateTime::FromDate(2014, 3, 1);

}  // namespace

TBloco_0::TBloco_0() : TBlocoEPC("0001", "0990", kTypes) {}

// The version is read from the 0000 at the moment of the call. COD_VER must therefore be set
// before the gates are taken, or the 0110 is laid out for the default v001.
LineContext TBloco_0::LineGates() const {
    LineContext c = TBlocoSPED::LineGates();
    c.version = static_cast<int>(Registro0000.COD_VER);
    return c;
}

// Finds the parent for a register that may exist only under a 0140. With establishments A and B
// added in that order it returns B, so the caller has to finish A's tables before adding B. With
// none it throws, and the code passed in serves just to name the refused register in the message.
TRegistro0140& TBloco_0::LastEstablishment(const char* code) {
    if (Registro0001.Registro0140.Count() == 0)
        throw EQkSPEDException(std::string("O registro ") + code +
                               " deve ser filho do registro 0140, e não existe nenhum 0140 pai!");
    return Registro0001.Registro0140.GetItem(Registro0001.Registro0140.Count() - 1);
}

TRegistro0150& TBloco_0::AddRegistro0150() { return LastEstablishment("0150").Registro0150.NewItem(); }
TRegistro0190& TBloco_0::AddRegistro0190() { return LastEstablishment("0190").Registro0190.NewItem(); }
TRegistro0200& TBloco_0::AddRegistro0200() { return LastEstablishment("0200").Registro0200.NewItem(); }

// The checks stand ahead of the Write so that a bad entity is reported before its line is made.
// The UF test also lets EX through, unlike a plain list of states.
void TBloco_0::WriteRegistro0000() {
    const TRegistro0000& r = Registro0000;
    CheckFmt(IsValidCNPJ(r.CNPJ), "(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!",
             {r.CNPJ});
    CheckFmt(IsValidUFOrEX(r.UF), "(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", {r.UF});
    CheckFmt(IsValidMunicipalityCode(r.COD_MUN),
             "(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!", {std::to_string(r.COD_MUN)});
    Write("0000", r, k0000);
}

// Writes the 0001 and the registers under it in ascending order of code. A parent is put before
// its children, and the 0140 tree is left to WriteEstablishment.
void TBloco_0::WriteRegistro0001() {
    const TRegistro0001& r = Registro0001;
    // kOpeningRows describes TOpenBlocos, so the cast makes the base the record type that the
    // table is matched against.
    Write("0001", static_cast<const TOpenBlocos&>(r), kOpeningRows);
    // A block marked as without movement consists of its opening line alone. Registers the caller
    // may have added are then neither checked nor written.
    if (r.IND_MOV != 0) return;
    // The 0110 below reads gates_ directly, so the gates must be taken before that point.
    TakeGates();
    // Compares the block's own DT_INI, not the one in Registro0000. The bound is inclusive: a
    // period starting on 1 March 2014 writes its 0035 lines, one starting on 1 February 2014
    // leaves them out without a message.
    if (DT_INI >= k2014_03)
        for (const TRegistro0035& scp : r.Registro0035) Put("0035", scp, k0035);
    for (const TRegistro0100& a : r.Registro0100) {
        // One of the two documents is enough. Both are trimmed first, so a field of blanks counts
        // as missing.
        CheckFmt(!Trim(a.CPF).empty() || !Trim(a.CNPJ).empty(), "(0-0100) CONTADOR %s: O CNPJ/CPF é obrigatório!",
                 {a.NOME});
        CheckFmt(!a.CRC.empty(), "(0-0100) CONTADOR %s: O CRC é obrigatório!", {a.NOME});
        CheckFmt(IsValidCPF(a.CPF), "(0-0100) CONTADOR %s: O CPF \"%s\" digitado é inválido!", {a.NOME, a.CPF});
        CheckFmt(IsValidCNPJ(a.CNPJ), "(0-0100) CONTADOR %s: O CNPJ \"%s\" digitado é inválido!", {a.NOME, a.CNPJ});
        CheckFmt(IsValidMunicipalityCode(a.COD_MUN),
                 "(0-0100) CONTADOR %s: O código do município \"%s\" digitado é inválido!",
                 {a.NOME, std::to_string(a.COD_MUN)});
        Check(!a.NOME.empty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!");
        Put("0100", a, k0100);
    }
    const TRegistro0110& regime = r.Registro0110;
    // Built by hand instead of with Put, because a field may still have to be added at the end of
    // the line before it goes out.
    std::string line = BuildLine(*this, "0110", regime, k0110, gates_);
    if (From003(gates_)) {
        // the cumulative regime's form only for a cumulative filing, and
        // never for a financial institution
        const bool regCum = Cumulative(regime) && Registro0000.IND_ATIV != TQkIndAtiv::indAtivoFincanceira;
        // From v003 the field is appended in either case, with empty text when the regime does not
        // apply, so the number of fields does not depend on the filing. A cumulative filing of a
        // financial institution, for example, gets the empty one.
        line += FormatTextField(regCum ? RegCum(regime) : std::string(), 0, true);
    }
    WriteLine("0110", std::move(line));
    // The revenue split belongs to a non-cumulative or mixed filing that apportions its credits by
    // revenue. The regime is tested again because a cumulative filing can still carry the
    // proportional method in IND_APRO_CRED, which would otherwise bring a 0111.
    if (regime.COD_INC_TRIB != TQkCodIncTrib::codEscrOpIncCumulativo &&
        regime.IND_APRO_CRED == TQkIndAproCred::indMetodoDeRateioProporcional)
        Put("0111", regime.Registro0111, k0111);
    for (const TRegistro0120& e : r.Registro0120) Put("0120", e, k0120);
    for (const TRegistro0140& e : r.Registro0140) WriteEstablishment(e);
    for (const TRegistro0500& account : r.Registro0500) {
        const std::string nat = FormatNaturezaConta(account.COD_NAT_CC);
        // The code is looked up inside one string: "04" is found at position 9, "06" is not found.
        // The empty case needs its own test, because find of an empty string succeeds at position
        // 0.
        CheckFmt(!nat.empty() && std::string_view("01,02,03,04,05,09,10,99").find(nat) != std::string_view::npos,
                 "(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!", {nat});
        const std::string ind = FormatIndCTA(account.IND_CTA);
        CheckFmt(ind == "S" || ind == "A", "(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!",
                 {ind});
        Put("0500", account, k0500);
    }
    for (const TRegistro0600& c : r.Registro0600) Put("0600", c, k0600);
    // The 0900 is optional and held by pointer, so a null one means the line is left out.
    if (r.Registro0900) Put("0900", *r.Registro0900, k0900);
}

// Writes one 0140 and the tables under it. The parent's line goes first and the children follow in
// ascending order, since in this layout a child belongs to the nearest parent line above it.
void TBloco_0::WriteEstablishment(const TRegistro0140& e) {
    // The number is checked against the establishment's own state. An empty one is accepted.
    if (!e.IE.empty())
        CheckFmt(IsValidIE(e.IE, e.UF), "(0-0140) ESTABELECIMENTO %s: a inscrição estadual \"%s\" digitada é inválida!",
                 {e.NOME, e.IE});
    Put("0140", e, k0140);
    // COD_INC_TRIB decides whether the 0145 exists. Amounts filled in without it are not written.
    if (!e.Registro0145.COD_INC_TRIB.empty()) Put("0145", e.Registro0145, k0145);
    for (const TRegistro0150& p : e.Registro0150) {
        // Either document may be missing, for example for a foreign participant, so CNPJ and CPF
        // are tested only where filled.
        if (!p.CNPJ.empty())
            CheckFmt(IsValidCNPJ(p.CNPJ), "(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!",
                     {p.COD_PART, p.NOME, p.CNPJ});
        if (!p.CPF.empty())
            CheckFmt(IsValidCPF(p.CPF), "(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!",
                     {p.COD_PART, p.NOME, p.CPF});
        // TRegistro0150 has no UF member, so the municipality code goes with the number in this
        // check, where the 0140 passes its UF.
        CheckFmt(IsValidParticipantIE(p.IE, p.COD_MUN),
                 "(0-0150) %s-%s, a inscrição estadual \"%s\" digitada é inválida!", {p.COD_PART, p.NOME, p.IE});
        Check(!p.NOME.empty(), "(0-0150) O nome do participante é obrigatório!");
        Put("0150", p, k0150);
    }
    for (const TRegistro0190& u : e.Registro0190) Put("0190", u, k0190);
    for (const TRegistro0200& item : e.Registro0200) {
        if (!item.COD_GEN.empty())
            CheckFmt(IsValidGenreCode(item.COD_GEN), "(0-0200) O código do gênero \"%s\" digitado é inválido!",
                     {item.COD_GEN});
        Put("0200", item, k0200);
        // The 0205, 0206 and 0208 describe the item just put. They stay inside the item loop, or
        // they would end up under the last 0200.
        for (const TRegistro0205& former : item.Registro0205) Put("0205", former, k0205);
        // The 0206 and 0208 are held by value, one per item, so a filled code is the sign that
        // they were given.
        if (!Trim(item.Registro0206.COD_COMB).empty()) Put("0206", item.Registro0206, k0206);
        if (item.Registro0208.COD_TAB != TQkCodTab::Nenhum) Put("0208", item.Registro0208, k0208);
    }
    for (const TRegistro0400& n : e.Registro0400) Put("0400", n, k0400);
    for (const TRegistro0450& i : e.Registro0450) Put("0450", i, k0450);
}

void TBloco_0::WriteRegistro0990() {
    // The closing counts itself: after 24 lines it prints 25. The member is set before the Write
    // because the table reads it from there.
    Registro0990.QTD_LIN_0 = Lines() + 1;
    Write("0990", Registro0990, k0990);
}

// The base part is reset too. Assigning a fresh 0001 drops its lists and frees the 0900, so
// references from the Add methods must not be used afterwards.
void TBloco_0::ClearRegisters() {
    TBlocoEPC::ClearRegisters();
    Registro0000 = TRegistro0000{};
    Registro0001 = TRegistro0001{};
    Registro0990 = TRegistro0990{};
}

}  // namespace qk::sped::epc
