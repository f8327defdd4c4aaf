/*
 * Describes the registers of block 1 as tables of field rows and writes them out as a tree. Each
 * record type has a Layout specialisation with its code and rows, and WriteOne picks it at compile
 * time, writes the record's line and hands the child lists to WriteList, which calls WriteOne
 * again. WriteRegistro1001 starts that walk from the lists under Registro1001, and
 * WriteRegistro1990 must come after it because it counts the lines already stored. Layout version
 * conditions apply to single rows through predicates, and to the last three lists through a test
 * that also reads block 0.
 */
#include "sped/efd/Bloco1.h"

#include <algorithm>
#include <type_traits>

#include "platform/text/Strings.h"
#include "sped/efd/Bloco0.h"

namespace qk::sped::efd {

namespace {

// Codes handed to the base constructor. Each Layout code below appears here, while 1001 and 1990
// are passed on their own as opening and closing. A new register needs an entry here, a Layout,
// and a place in WriteOne or WriteRegistro1001.
constexpr RegisterType kTypes[] = {
    {"1010"}, {"1100"}, {"1105"}, {"1110"}, {"1200"}, {"1210"}, {"1250"}, {"1255"}, {"1300"}, {"1310"}, {"1320"}, {"1350"}, {"1360"}, {"1370"}, {"1390"}, {"1391"}, {"1400"}, {"1500"}, {"1510"}, {"1600"}, {"1601"}, {"1700"}, {"1710"}, {"1800"}, {"1900"}, {"1910"}, {"1920"}, {"1921"}, {"1922"}, {"1923"}, {"1925"}, {"1926"}, {"1960"}, {"1970"}, {"1975"}, {"1980"},
};

// Row condition that is inclusive: layout 013 itself passes, and so do later ones. It compares the
// enumerators as integers, so they have to keep rising with the layout version.
bool From013(const LineContext& c) { return c.version >= static_cast<int>(TQkVersao::v013); }
bool From014(const LineContext& c) { return c.version >= static_cast<int>(TQkVersao::v014); }

// The code tables of block 1: an enumeration's position to its text.
std::string At(std::initializer_list<std::string_view> codes, int position) {
    // A position below zero or past the end gives an empty string instead of reading outside the
    // list. An initializer_list has no index operator, hence the step through begin().
    return position >= 0 && static_cast<std::size_t>(position) < codes.size() ? std::string(codes.begin()[position])
                                                                               : std::string();
}
// Pads with one zero: 7 becomes "07" and 12 stays "12". It expects a value that is not negative,
// since -1 would come out as "0-1"; the callers test their range first.
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }
// TP_CHC holds a position and not the code, and the codes have gaps, so a table is needed where
// arithmetic would fail. Position 3 gives "04", position 4 gives "06", position 21 gives "99" and
// position 22 gives an empty string. The order of the list must follow the numbering of TP_CHC;
// inserting a code in the middle shifts all those after it.
std::string TpChc(const TRegistro1100& r) {
    return At({"01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "12", "13", "14", "16", "17", "18", "19",
               "20", "91", "92", "93", "99"},
              r.TP_CHC);
}
// The number is the code itself here: 0 gives "00" and 8 gives "08", while 9 or -1 gives an empty
// field.
std::string CodSit1500(const TRegistro1500& r) { return r.COD_SIT >= 0 && r.COD_SIT <= 8 ? TwoDigits(r.COD_SIT) : ""; }
// The stored value counts from zero but the codes start at 01, hence the added one: 0 gives "01",
// 7 gives "08", and 8 is out of range and gives an empty string.
std::string CodCons(const TRegistro1500& r) { return r.COD_CONS >= 0 && r.COD_CONS <= 7 ? TwoDigits(r.COD_CONS + 1) : ""; }
// Unlike its neighbours, this one has a default: a value outside 1 to 3, such as an unset 0, is
// written as "1" and not left empty. The code has one digit, so it does not go through TwoDigits.
std::string TpLigacao(const TRegistro1500& r) { return r.TP_LIGACAO >= 1 && r.TP_LIGACAO <= 3 ? std::to_string(r.TP_LIGACAO) : "1"; }
// Starts at 1, so a 0 leaves the field empty; 1 gives "01" and 14 gives "14".
std::string GrupoTensao(const TRegistro1500& r) {
    return r.COD_GRUPO_TENSAO >= 1 && r.COD_GRUPO_TENSAO <= 14 ? TwoDigits(r.COD_GRUPO_TENSAO) : "";
}
// Accepts 0 to 5 and gives "00" to "05"; other values give an empty string.
std::string CodDisp(const TRegistro1700& r) { return r.COD_DISP >= 0 && r.COD_DISP <= 5 ? TwoDigits(r.COD_DISP) : ""; }

// Declared without a body on purpose of the type check: writing a record type that has no
// specialisation stops the build instead of producing a wrong line. The specialisations have to
// stand before the point where WriteOne is instantiated for their type.
template <class R>
struct Layout;

template <>
struct Layout<TRegistro1010> {
    static constexpr std::string_view code = "1010";
    // The EFD is a positional format, so the order of the rows matters and a new field goes where
    // the layout places it. The last column is an optional condition on the line context, with
    // nullptr for none. Here nine rows have no condition, three begin with layout 013 and one with
    // 014, so the rows that apply number 9 before 013, 12 in 013 and 13 from 014.
    static constexpr FieldRow<TRegistro1010> rows[] = {
        {"IND_EXP", Kind::Txt, &TRegistro1010::IND_EXP, 0, 0, false, nullptr},
        {"IND_CCRF", Kind::Txt, &TRegistro1010::IND_CCRF, 0, 0, false, nullptr},
        {"IND_COMB", Kind::Txt, &TRegistro1010::IND_COMB, 0, 0, false, nullptr},
        {"IND_USINA", Kind::Txt, &TRegistro1010::IND_USINA, 0, 0, false, nullptr},
        {"IND_VA", Kind::Txt, &TRegistro1010::IND_VA, 0, 0, false, nullptr},
        {"IND_EE", Kind::Txt, &TRegistro1010::IND_EE, 0, 0, false, nullptr},
        {"IND_CART", Kind::Txt, &TRegistro1010::IND_CART, 0, 0, false, nullptr},
        {"IND_FORM", Kind::Txt, &TRegistro1010::IND_FORM, 0, 0, false, nullptr},
        {"IND_AER", Kind::Txt, &TRegistro1010::IND_AER, 0, 0, false, nullptr},
        {"IND_GIAF1", Kind::Txt, &TRegistro1010::IND_GIAF1, 0, 0, false, &From013},
        {"IND_GIAF3", Kind::Txt, &TRegistro1010::IND_GIAF3, 0, 0, false, &From013},
        {"IND_GIAF4", Kind::Txt, &TRegistro1010::IND_GIAF4, 0, 0, false, &From013},
        {"IND_REST_RESSARC_COMPL_ICMS", Kind::Txt, &TRegistro1010::IND_REST_RESSARC_COMPL_ICMS, 0, 0, false, &From014},
    };
};

template <>
struct Layout<TRegistro1110> {
    static constexpr std::string_view code = "1110";
    // Third level of the tree, written below an 1105. QTD is a Dec row with 3 in the fifth column,
    // whereas the Num rows in this file carry 2 there; keep the pair together when adding a
    // quantity.
    static constexpr FieldRow<TRegistro1110> rows[] = {
        {"COD_PART", Kind::Txt, &TRegistro1110::COD_PART, 0, 0, false, nullptr},
        {"COD_MOD", Kind::Txt, &TRegistro1110::COD_MOD, 0, 0, false, nullptr},
        {"SER", Kind::Txt, &TRegistro1110::SER, 0, 0, false, nullptr},
        {"NUM_DOC", Kind::Txt, &TRegistro1110::NUM_DOC, 0, 0, false, nullptr},
        {"DT_DOC", Kind::Date, &TRegistro1110::DT_DOC, 0, 0, true, nullptr},
        {"CHV_NFE", Kind::Txt, &TRegistro1110::CHV_NFE, 0, 0, false, nullptr},
        {"NR_MEMO", Kind::Txt, &TRegistro1110::NR_MEMO, 0, 0, false, nullptr},
        {"QTD", Kind::Dec, &TRegistro1110::QTD, 0, 3, false, nullptr},
        {"UNID", Kind::Txt, &TRegistro1110::UNID, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1105> {
    static constexpr std::string_view code = "1105";
    // The date follows the key here, while in 1110 it comes before it, and the series is SERIE
    // instead of SER. Rows should not be copied between the two without checking their order.
    static constexpr FieldRow<TRegistro1105> rows[] = {
        {"COD_MOD", Kind::Txt, &TRegistro1105::COD_MOD, 0, 0, false, nullptr},
        {"SERIE", Kind::Txt, &TRegistro1105::SERIE, 0, 0, false, nullptr},
        {"NUM_DOC", Kind::Txt, &TRegistro1105::NUM_DOC, 0, 0, false, nullptr},
        {"CHV_NFE", Kind::Txt, &TRegistro1105::CHV_NFE, 0, 0, false, nullptr},
        {"DT_DOC", Kind::Date, &TRegistro1105::DT_DOC, 0, 0, true, nullptr},
        {"COD_ITEM", Kind::Txt, &TRegistro1105::COD_ITEM, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1100> {
    static constexpr std::string_view code = "1100";
    // TP_CHC is a Code row: its source is a function of the whole record and not a member pointer,
    // because the stored position must first be turned into text. IND_DOC and NAT_EXP are Int rows
    // and take their members directly.
    static constexpr FieldRow<TRegistro1100> rows[] = {
        {"IND_DOC", Kind::Int, &TRegistro1100::IND_DOC, 0, 0, false, nullptr},
        {"NRO_DE", Kind::Txt, &TRegistro1100::NRO_DE, 0, 0, false, nullptr},
        {"DT_DE", Kind::Date, &TRegistro1100::DT_DE, 0, 0, true, nullptr},
        {"NAT_EXP", Kind::Int, &TRegistro1100::NAT_EXP, 0, 0, false, nullptr},
        {"NRO_RE", Kind::Txt, &TRegistro1100::NRO_RE, 0, 0, false, nullptr},
        {"DT_RE", Kind::Date, &TRegistro1100::DT_RE, 0, 0, true, nullptr},
        {"CHC_EMB", Kind::Txt, &TRegistro1100::CHC_EMB, 0, 0, false, nullptr},
        {"DT_CHC", Kind::Date, &TRegistro1100::DT_CHC, 0, 0, true, nullptr},
        {"DT_AVB", Kind::Date, &TRegistro1100::DT_AVB, 0, 0, true, nullptr},
        {"TP_CHC", Kind::Code, &TpChc, 0, 0, false, nullptr},
        {"PAIS", Kind::Txt, &TRegistro1100::PAIS, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1210> {
    static constexpr std::string_view code = "1210";
    // Written once for each use of a credit, below the 1200 it belongs to; the link is the
    // position in the file, as no row repeats the parent's code.
    static constexpr FieldRow<TRegistro1210> rows[] = {
        {"TIPO_UTIL", Kind::Txt, &TRegistro1210::TIPO_UTIL, 0, 0, false, nullptr},
        {"NR_DOC", Kind::Txt, &TRegistro1210::NR_DOC, 0, 0, false, nullptr},
        {"VL_CRED_UTIL", Kind::Num, &TRegistro1210::VL_CRED_UTIL, 0, 2, false, nullptr},
        {"CHV_DOCe", Kind::Txt, &TRegistro1210::CHV_DOCe, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1200> {
    static constexpr std::string_view code = "1200";
    // The balances are taken from the record as filled. Nothing here derives SLD_CRED_FIM from the
    // other amounts or from the 1210 children, so the caller must supply matching figures.
    static constexpr FieldRow<TRegistro1200> rows[] = {
        {"COD_AJ_APUR", Kind::Txt, &TRegistro1200::COD_AJ_APUR, 0, 0, false, nullptr},
        {"SLD_CRED", Kind::Num, &TRegistro1200::SLD_CRED, 0, 2, false, nullptr},
        {"CRED_APR", Kind::Num, &TRegistro1200::CRED_APR, 0, 2, false, nullptr},
        {"CRED_RECEB", Kind::Num, &TRegistro1200::CRED_RECEB, 0, 2, false, nullptr},
        {"CRED_UTIL", Kind::Num, &TRegistro1200::CRED_UTIL, 0, 2, false, nullptr},
        {"SLD_CRED_FIM", Kind::Num, &TRegistro1200::SLD_CRED_FIM, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1255> {
    static constexpr std::string_view code = "1255";
    // Repeats the five amounts of 1250, split by the reason code in the first row. The sum of
    // these lines is not compared with the parent's totals.
    static constexpr FieldRow<TRegistro1255> rows[] = {
        {"COD_MOT_REST_COMPL", Kind::Txt, &TRegistro1255::COD_MOT_REST_COMPL, 0, 0, false, nullptr},
        {"VL_CREDITO_ICMS_OP_MOT", Kind::Num, &TRegistro1255::VL_CREDITO_ICMS_OP_MOT, 0, 2, false, nullptr},
        {"VL_ICMS_ST_REST_MOT", Kind::Num, &TRegistro1255::VL_ICMS_ST_REST_MOT, 0, 2, false, nullptr},
        {"VL_FCP_ST_REST_MOT", Kind::Num, &TRegistro1255::VL_FCP_ST_REST_MOT, 0, 2, false, nullptr},
        {"VL_ICMS_ST_COMPL_MOT", Kind::Num, &TRegistro1255::VL_ICMS_ST_COMPL_MOT, 0, 2, false, nullptr},
        {"VL_FCP_ST_COMPL_MOT", Kind::Num, &TRegistro1255::VL_FCP_ST_COMPL_MOT, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1250> {
    static constexpr std::string_view code = "1250";
    // Holds amounts alone, without a key of its own. The 1255 lines that follow it carry the
    // breakdown by reason.
    static constexpr FieldRow<TRegistro1250> rows[] = {
        {"VL_CREDITO_ICMS_OP", Kind::Num, &TRegistro1250::VL_CREDITO_ICMS_OP, 0, 2, false, nullptr},
        {"VL_ICMS_ST_REST", Kind::Num, &TRegistro1250::VL_ICMS_ST_REST, 0, 2, false, nullptr},
        {"VL_FCP_ST_REST", Kind::Num, &TRegistro1250::VL_FCP_ST_REST, 0, 2, false, nullptr},
        {"VL_ICMS_ST_COMPL", Kind::Num, &TRegistro1250::VL_ICMS_ST_COMPL, 0, 2, false, nullptr},
        {"VL_FCP_ST_COMPL", Kind::Num, &TRegistro1250::VL_FCP_ST_COMPL, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1320> {
    static constexpr std::string_view code = "1320";
    // Lowest level of the fuel group, under 1310. The readings and volumes are Dec rows with 3 in
    // the fifth column, like the volumes of 1300 and 1310.
    static constexpr FieldRow<TRegistro1320> rows[] = {
        {"NUM_BICO", Kind::Txt, &TRegistro1320::NUM_BICO, 0, 0, false, nullptr},
        {"NR_INTERV", Kind::Txt, &TRegistro1320::NR_INTERV, 0, 0, false, nullptr},
        {"MOT_INTERV", Kind::Txt, &TRegistro1320::MOT_INTERV, 0, 0, false, nullptr},
        {"NOM_INTERV", Kind::Txt, &TRegistro1320::NOM_INTERV, 0, 0, false, nullptr},
        {"CNPJ_INTERV", Kind::Txt, &TRegistro1320::CNPJ_INTERV, 0, 0, false, nullptr},
        {"CPF_INTERV", Kind::Txt, &TRegistro1320::CPF_INTERV, 0, 0, false, nullptr},
        {"VAL_FECHA", Kind::Dec, &TRegistro1320::VAL_FECHA, 0, 3, false, nullptr},
        {"VAL_ABERT", Kind::Dec, &TRegistro1320::VAL_ABERT, 0, 3, false, nullptr},
        {"VOL_AFERI", Kind::Dec, &TRegistro1320::VOL_AFERI, 0, 3, false, nullptr},
        {"VOL_VENDAS", Kind::Dec, &TRegistro1320::VOL_VENDAS, 0, 3, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1310> {
    static constexpr std::string_view code = "1310";
    // After the tank number come the same eight volume rows as in 1300, in the same order. A
    // change to one of these tables usually calls for the same look at the other.
    static constexpr FieldRow<TRegistro1310> rows[] = {
        {"NUM_TANQUE", Kind::Txt, &TRegistro1310::NUM_TANQUE, 0, 0, false, nullptr},
        {"ESTQ_ABERT", Kind::Dec, &TRegistro1310::ESTQ_ABERT, 0, 3, false, nullptr},
        {"VOL_ENTR", Kind::Dec, &TRegistro1310::VOL_ENTR, 0, 3, false, nullptr},
        {"VOL_DISP", Kind::Dec, &TRegistro1310::VOL_DISP, 0, 3, false, nullptr},
        {"VOL_SAIDAS", Kind::Dec, &TRegistro1310::VOL_SAIDAS, 0, 3, false, nullptr},
        {"ESTQ_ESCR", Kind::Dec, &TRegistro1310::ESTQ_ESCR, 0, 3, false, nullptr},
        {"VAL_AJ_PERDA", Kind::Dec, &TRegistro1310::VAL_AJ_PERDA, 0, 3, false, nullptr},
        {"VAL_AJ_GANHO", Kind::Dec, &TRegistro1310::VAL_AJ_GANHO, 0, 3, false, nullptr},
        {"FECH_FISICO", Kind::Dec, &TRegistro1310::FECH_FISICO, 0, 3, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1300> {
    static constexpr std::string_view code = "1300";
    // Gives the day's figures for one item, with the tanks below it in 1310. The totals are not
    // added up from the tanks; both levels are written as the caller filled them.
    static constexpr FieldRow<TRegistro1300> rows[] = {
        {"COD_ITEM", Kind::Txt, &TRegistro1300::COD_ITEM, 0, 0, false, nullptr},
        {"DT_FECH", Kind::Date, &TRegistro1300::DT_FECH, 0, 0, true, nullptr},
        {"ESTQ_ABERT", Kind::Dec, &TRegistro1300::ESTQ_ABERT, 0, 3, false, nullptr},
        {"VOL_ENTR", Kind::Dec, &TRegistro1300::VOL_ENTR, 0, 3, false, nullptr},
        {"VOL_DISP", Kind::Dec, &TRegistro1300::VOL_DISP, 0, 3, false, nullptr},
        {"VOL_SAIDAS", Kind::Dec, &TRegistro1300::VOL_SAIDAS, 0, 3, false, nullptr},
        {"ESTQ_ESCR", Kind::Dec, &TRegistro1300::ESTQ_ESCR, 0, 3, false, nullptr},
        {"VAL_AJ_PERDA", Kind::Dec, &TRegistro1300::VAL_AJ_PERDA, 0, 3, false, nullptr},
        {"VAL_AJ_GANHO", Kind::Dec, &TRegistro1300::VAL_AJ_GANHO, 0, 3, false, nullptr},
        {"FECH_FISICO", Kind::Dec, &TRegistro1300::FECH_FISICO, 0, 3, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1360> {
    static constexpr std::string_view code = "1360";
    // Child of 1350, next to 1370 and not above it: both lists hang straight from the pump record.
    static constexpr FieldRow<TRegistro1360> rows[] = {
        {"NUM_LACRE", Kind::Txt, &TRegistro1360::NUM_LACRE, 0, 0, false, nullptr},
        {"DT_APLICACAO", Kind::Date, &TRegistro1360::DT_APLICACAO, 0, 0, true, nullptr},
    };
};

template <>
struct Layout<TRegistro1370> {
    static constexpr std::string_view code = "1370";
    static constexpr FieldRow<TRegistro1370> rows[] = {
        {"NUM_BICO", Kind::Txt, &TRegistro1370::NUM_BICO, 0, 0, false, nullptr},
        {"COD_ITEM", Kind::Txt, &TRegistro1370::COD_ITEM, 0, 0, false, nullptr},
        {"NUM_TANQUE", Kind::Txt, &TRegistro1370::NUM_TANQUE, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1350> {
    static constexpr std::string_view code = "1350";
    // TIPO_MEDICAO is written as the plain integer, without a code function, so the stored number
    // has to be the code itself.
    static constexpr FieldRow<TRegistro1350> rows[] = {
        {"SERIE", Kind::Txt, &TRegistro1350::SERIE, 0, 0, false, nullptr},
        {"FABRICANTE", Kind::Txt, &TRegistro1350::FABRICANTE, 0, 0, false, nullptr},
        {"MODELO", Kind::Txt, &TRegistro1350::MODELO, 0, 0, false, nullptr},
        {"TIPO_MEDICAO", Kind::Int, &TRegistro1350::TIPO_MEDICAO, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1391> {
    static constexpr std::string_view code = "1391";
    // The first 16 rows have no version condition and the last three begin with layout 014, making
    // 19. TP_RESIDUO is the one Int row with a nonzero fourth column, and its sixth column is
    // true, unlike the other Int rows of the record layouts. The quantities are Num rows with 2,
    // not Dec rows with 3 as in the fuel registers.
    static constexpr FieldRow<TRegistro1391> rows[] = {
        {"DT_REGISTRO", Kind::Date, &TRegistro1391::DT_REGISTRO, 0, 0, true, nullptr},
        {"QTD_MOID", Kind::Num, &TRegistro1391::QTD_MOID, 0, 2, false, nullptr},
        {"ESTQ_INI", Kind::Num, &TRegistro1391::ESTQ_INI, 0, 2, false, nullptr},
        {"QTD_PRODUZ", Kind::Num, &TRegistro1391::QTD_PRODUZ, 0, 2, false, nullptr},
        {"ENT_ANID_HID", Kind::Num, &TRegistro1391::ENT_ANID_HID, 0, 2, false, nullptr},
        {"OUTR_ENTR", Kind::Num, &TRegistro1391::OUTR_ENTR, 0, 2, false, nullptr},
        {"PERDA", Kind::Num, &TRegistro1391::PERDA, 0, 2, false, nullptr},
        {"CONS", Kind::Num, &TRegistro1391::CONS, 0, 2, false, nullptr},
        {"SAI_ANI_HID", Kind::Num, &TRegistro1391::SAI_ANI_HID, 0, 2, false, nullptr},
        {"SAIDAS", Kind::Num, &TRegistro1391::SAIDAS, 0, 2, false, nullptr},
        {"ESTQ_FIN", Kind::Num, &TRegistro1391::ESTQ_FIN, 0, 2, false, nullptr},
        {"ESTQ_INI_MEL", Kind::Num, &TRegistro1391::ESTQ_INI_MEL, 0, 2, false, nullptr},
        {"PROD_DIA_MEL", Kind::Num, &TRegistro1391::PROD_DIA_MEL, 0, 2, false, nullptr},
        {"UTIL_MEL", Kind::Num, &TRegistro1391::UTIL_MEL, 0, 2, false, nullptr},
        {"PROD_ALC_MEL", Kind::Num, &TRegistro1391::PROD_ALC_MEL, 0, 2, false, nullptr},
        {"OBS", Kind::Txt, &TRegistro1391::OBS, 0, 0, false, nullptr},
        {"COD_ITEM", Kind::Txt, &TRegistro1391::COD_ITEM, 0, 0, false, &From014},
        {"TP_RESIDUO", Kind::Int, &TRegistro1391::TP_RESIDUO, 2, 0, true, &From014},
        {"QTD_RESIDUO", Kind::Num, &TRegistro1391::QTD_RESIDUO, 0, 2, false, &From014},
    };
};

template <>
struct Layout<TRegistro1390> {
    static constexpr std::string_view code = "1390";
    // Carries just the product; the daily movement is in the 1391 lines below it, so a 1390 with
    // an empty child list comes out as a single line.
    static constexpr FieldRow<TRegistro1390> rows[] = {
        {"COD_PROD", Kind::Txt, &TRegistro1390::COD_PROD, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1400> {
    static constexpr std::string_view code = "1400";
    static constexpr FieldRow<TRegistro1400> rows[] = {
        {"COD_ITEM_IPM", Kind::Txt, &TRegistro1400::COD_ITEM_IPM, 0, 0, false, nullptr},
        {"MUN", Kind::Txt, &TRegistro1400::MUN, 0, 0, false, nullptr},
        {"VALOR", Kind::Num, &TRegistro1400::VALOR, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1510> {
    static constexpr std::string_view code = "1510";
    // CST_ICMS and CFOP have 3 and 4 in the fourth column, where the other rows of this table have
    // 0.
    static constexpr FieldRow<TRegistro1510> rows[] = {
        {"NUM_ITEM", Kind::Txt, &TRegistro1510::NUM_ITEM, 0, 0, false, nullptr},
        {"COD_ITEM", Kind::Txt, &TRegistro1510::COD_ITEM, 0, 0, false, nullptr},
        {"COD_CLASS", Kind::Txt, &TRegistro1510::COD_CLASS, 0, 0, false, nullptr},
        {"QTD", Kind::Dec, &TRegistro1510::QTD, 0, 3, false, nullptr},
        {"UNID", Kind::Txt, &TRegistro1510::UNID, 0, 0, false, nullptr},
        {"VL_ITEM", Kind::Num, &TRegistro1510::VL_ITEM, 0, 2, false, nullptr},
        {"VL_DESC", Kind::Num, &TRegistro1510::VL_DESC, 0, 2, false, nullptr},
        {"CST_ICMS", Kind::Txt, &TRegistro1510::CST_ICMS, 3, 0, false, nullptr},
        {"CFOP", Kind::Txt, &TRegistro1510::CFOP, 4, 0, false, nullptr},
        {"VL_BC_ICMS", Kind::Num, &TRegistro1510::VL_BC_ICMS, 0, 2, false, nullptr},
        {"ALIQ_ICMS", Kind::Num, &TRegistro1510::ALIQ_ICMS, 0, 2, false, nullptr},
        {"VL_ICMS", Kind::Num, &TRegistro1510::VL_ICMS, 0, 2, false, nullptr},
        {"VL_BC_ICMS_ST", Kind::Num, &TRegistro1510::VL_BC_ICMS_ST, 0, 2, false, nullptr},
        {"ALIQ_ST", Kind::Num, &TRegistro1510::ALIQ_ST, 0, 2, false, nullptr},
        {"VL_ICMS_ST", Kind::Num, &TRegistro1510::VL_ICMS_ST, 0, 2, false, nullptr},
        {"IND_REC", Kind::Int, &TRegistro1510::IND_REC, 0, 0, false, nullptr},
        {"COD_PART", Kind::Txt, &TRegistro1510::COD_PART, 0, 0, false, nullptr},
        {"VL_PIS", Kind::Num, &TRegistro1510::VL_PIS, 0, 2, false, nullptr},
        {"VL_COFINS", Kind::Num, &TRegistro1510::VL_COFINS, 0, 2, false, nullptr},
        {"COD_CTA", Kind::Txt, &TRegistro1510::COD_CTA, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1500> {
    static constexpr std::string_view code = "1500";
    // Four of the 26 rows are Code rows, and their functions treat a bad value differently. With 0
    // in all four members the texts are "00" for COD_SIT, "01" for COD_CONS, "1" for TP_LIGACAO
    // and an empty string for COD_GRUPO_TENSAO, so a record left at zero still yields three codes.
    static constexpr FieldRow<TRegistro1500> rows[] = {
        {"IND_OPER", Kind::Txt, &TRegistro1500::IND_OPER, 0, 0, false, nullptr},
        {"IND_EMIT", Kind::Txt, &TRegistro1500::IND_EMIT, 0, 0, false, nullptr},
        {"COD_PART", Kind::Txt, &TRegistro1500::COD_PART, 0, 0, false, nullptr},
        {"COD_MOD", Kind::Txt, &TRegistro1500::COD_MOD, 0, 0, false, nullptr},
        {"COD_SIT", Kind::Code, &CodSit1500, 0, 0, false, nullptr},
        {"SER", Kind::Txt, &TRegistro1500::SER, 0, 0, false, nullptr},
        {"SUB", Kind::Txt, &TRegistro1500::SUB, 0, 0, false, nullptr},
        {"COD_CONS", Kind::Code, &CodCons, 0, 0, false, nullptr},
        {"NUM_DOC", Kind::Txt, &TRegistro1500::NUM_DOC, 0, 0, false, nullptr},
        {"DT_DOC", Kind::Date, &TRegistro1500::DT_DOC, 0, 0, true, nullptr},
        {"DT_E_S", Kind::Date, &TRegistro1500::DT_E_S, 0, 0, true, nullptr},
        {"VL_DOC", Kind::Num, &TRegistro1500::VL_DOC, 0, 2, false, nullptr},
        {"VL_DESC", Kind::Num, &TRegistro1500::VL_DESC, 0, 2, false, nullptr},
        {"VL_FORN", Kind::Num, &TRegistro1500::VL_FORN, 0, 2, false, nullptr},
        {"VL_SERV_NT", Kind::Num, &TRegistro1500::VL_SERV_NT, 0, 2, false, nullptr},
        {"VL_TERC", Kind::Num, &TRegistro1500::VL_TERC, 0, 2, false, nullptr},
        {"VL_DA", Kind::Num, &TRegistro1500::VL_DA, 0, 2, false, nullptr},
        {"VL_BC_ICMS", Kind::Num, &TRegistro1500::VL_BC_ICMS, 0, 2, false, nullptr},
        {"VL_ICMS", Kind::Num, &TRegistro1500::VL_ICMS, 0, 2, false, nullptr},
        {"VL_BC_ICMS_ST", Kind::Num, &TRegistro1500::VL_BC_ICMS_ST, 0, 2, false, nullptr},
        {"VL_ICMS_ST", Kind::Num, &TRegistro1500::VL_ICMS_ST, 0, 2, false, nullptr},
        {"COD_INF", Kind::Txt, &TRegistro1500::COD_INF, 0, 0, false, nullptr},
        {"VL_PIS", Kind::Num, &TRegistro1500::VL_PIS, 0, 2, false, nullptr},
        {"VL_COFINS", Kind::Num, &TRegistro1500::VL_COFINS, 0, 2, false, nullptr},
        {"TP_LIGACAO", Kind::Code, &TpLigacao, 0, 0, false, nullptr},
        {"COD_GRUPO_TENSAO", Kind::Code, &GrupoTensao, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1600> {
    static constexpr std::string_view code = "1600";
    static constexpr FieldRow<TRegistro1600> rows[] = {
        {"COD_PART", Kind::Txt, &TRegistro1600::COD_PART, 0, 0, false, nullptr},
        {"TOT_CREDITO", Kind::Num, &TRegistro1600::TOT_CREDITO, 0, 2, false, nullptr},
        {"TOT_DEBITO", Kind::Num, &TRegistro1600::TOT_DEBITO, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1601> {
    static constexpr std::string_view code = "1601";
    // No row has a version condition, nor does the list of 1600. Which of the two registers
    // appears in a file depends on which list the caller fills.
    static constexpr FieldRow<TRegistro1601> rows[] = {
        {"COD_PART_IP", Kind::Txt, &TRegistro1601::COD_PART_IP, 0, 0, false, nullptr},
        {"COD_PART_IT", Kind::Txt, &TRegistro1601::COD_PART_IT, 0, 0, false, nullptr},
        {"TOT_VS", Kind::Num, &TRegistro1601::TOT_VS, 0, 2, false, nullptr},
        {"TOT_ISS", Kind::Num, &TRegistro1601::TOT_ISS, 0, 2, false, nullptr},
        {"TOT_OUTROS", Kind::Num, &TRegistro1601::TOT_OUTROS, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1710> {
    static constexpr std::string_view code = "1710";
    // Cancelled number range inside the parent's 1700 range. WriteOne tests that both ends are
    // digits, but not that they lie within the parent or are in rising order.
    static constexpr FieldRow<TRegistro1710> rows[] = {
        {"NUM_DOC_INI", Kind::Txt, &TRegistro1710::NUM_DOC_INI, 12, 0, false, nullptr},
        {"NUM_DOC_FIN", Kind::Txt, &TRegistro1710::NUM_DOC_FIN, 12, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1700> {
    static constexpr std::string_view code = "1700";
    // Every row sets the fourth column, unlike most layouts in this file. COD_DISP goes through
    // CodDisp, and the last three fields are tested by WriteOne before the line is written.
    static constexpr FieldRow<TRegistro1700> rows[] = {
        {"COD_DISP", Kind::Code, &CodDisp, 2, 0, false, nullptr},
        {"COD_MOD", Kind::Txt, &TRegistro1700::COD_MOD, 2, 0, false, nullptr},
        {"SER", Kind::Txt, &TRegistro1700::SER, 4, 0, false, nullptr},
        {"SUB", Kind::Txt, &TRegistro1700::SUB, 3, 0, false, nullptr},
        {"NUM_DOC_INI", Kind::Txt, &TRegistro1700::NUM_DOC_INI, 12, 0, false, nullptr},
        {"NUM_DOC_FIN", Kind::Txt, &TRegistro1700::NUM_DOC_FIN, 12, 0, false, nullptr},
        {"NUM_AUT", Kind::Txt, &TRegistro1700::NUM_AUT, 60, 0, true, nullptr},
    };
};

template <>
struct Layout<TRegistro1800> {
    static constexpr std::string_view code = "1800";
    // All nine amounts have true in the sixth column, while the Num rows of the other layouts have
    // false. IND_RAT also has 6 in the fourth column, so keep these settings when reordering rows.
    static constexpr FieldRow<TRegistro1800> rows[] = {
        {"VL_CARGA", Kind::Num, &TRegistro1800::VL_CARGA, 0, 2, true, nullptr},
        {"VL_PASS", Kind::Num, &TRegistro1800::VL_PASS, 0, 2, true, nullptr},
        {"VL_FAT", Kind::Num, &TRegistro1800::VL_FAT, 0, 2, true, nullptr},
        {"IND_RAT", Kind::Num, &TRegistro1800::IND_RAT, 6, 2, true, nullptr},
        {"VL_ICMS_ANT", Kind::Num, &TRegistro1800::VL_ICMS_ANT, 0, 2, true, nullptr},
        {"VL_BC_ICMS", Kind::Num, &TRegistro1800::VL_BC_ICMS, 0, 2, true, nullptr},
        {"VL_ICMS_APUR", Kind::Num, &TRegistro1800::VL_ICMS_APUR, 0, 2, true, nullptr},
        {"VL_BC_ICMS_APUR", Kind::Num, &TRegistro1800::VL_BC_ICMS_APUR, 0, 2, true, nullptr},
        {"VL_DIF", Kind::Num, &TRegistro1800::VL_DIF, 0, 2, true, nullptr},
    };
};

template <>
struct Layout<TRegistro1922> {
    static constexpr std::string_view code = "1922";
    // NUM_PROC, IND_PROC, PROC and TXT_COMPL appear again in 1926 in the same order, though there
    // they follow other leading fields.
    static constexpr FieldRow<TRegistro1922> rows[] = {
        {"NUM_DA", Kind::Txt, &TRegistro1922::NUM_DA, 0, 0, false, nullptr},
        {"NUM_PROC", Kind::Txt, &TRegistro1922::NUM_PROC, 0, 0, false, nullptr},
        {"IND_PROC", Kind::Txt, &TRegistro1922::IND_PROC, 0, 0, false, nullptr},
        {"PROC", Kind::Txt, &TRegistro1922::PROC, 0, 0, false, nullptr},
        {"TXT_COMPL", Kind::Txt, &TRegistro1922::TXT_COMPL, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1923> {
    static constexpr std::string_view code = "1923";
    // Ties an adjustment to one item of a document. The document key is the last row, after the
    // amount, and not beside NUM_DOC.
    static constexpr FieldRow<TRegistro1923> rows[] = {
        {"COD_PART", Kind::Txt, &TRegistro1923::COD_PART, 0, 0, false, nullptr},
        {"COD_MOD", Kind::Txt, &TRegistro1923::COD_MOD, 0, 0, false, nullptr},
        {"SER", Kind::Txt, &TRegistro1923::SER, 0, 0, false, nullptr},
        {"SUB", Kind::Txt, &TRegistro1923::SUB, 0, 0, false, nullptr},
        {"NUM_DOC", Kind::Txt, &TRegistro1923::NUM_DOC, 0, 0, false, nullptr},
        {"DT_DOC", Kind::Date, &TRegistro1923::DT_DOC, 0, 0, true, nullptr},
        {"COD_ITEM", Kind::Txt, &TRegistro1923::COD_ITEM, 0, 0, false, nullptr},
        {"VL_AJ_ITEM", Kind::Num, &TRegistro1923::VL_AJ_ITEM, 0, 2, false, nullptr},
        {"CHV_DOCe", Kind::Txt, &TRegistro1923::CHV_DOCe, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1921> {
    static constexpr std::string_view code = "1921";
    // One adjustment of the 1920 assessment. Its 1922 and 1923 children follow it at once, before
    // the next 1921.
    static constexpr FieldRow<TRegistro1921> rows[] = {
        {"COD_AJ_APUR", Kind::Txt, &TRegistro1921::COD_AJ_APUR, 0, 0, false, nullptr},
        {"DESCR_COMPL_AJ", Kind::Txt, &TRegistro1921::DESCR_COMPL_AJ, 0, 0, false, nullptr},
        {"VL_AJ_APUR", Kind::Num, &TRegistro1921::VL_AJ_APUR, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1925> {
    static constexpr std::string_view code = "1925";
    // The amount stands before the description, the other way round from 1921, although both share
    // the name DESCR_COMPL_AJ.
    static constexpr FieldRow<TRegistro1925> rows[] = {
        {"COD_INF_ADIC", Kind::Txt, &TRegistro1925::COD_INF_ADIC, 0, 0, false, nullptr},
        {"VL_INF_ADIC", Kind::Num, &TRegistro1925::VL_INF_ADIC, 0, 2, false, nullptr},
        {"DESCR_COMPL_AJ", Kind::Txt, &TRegistro1925::DESCR_COMPL_AJ, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1926> {
    static constexpr std::string_view code = "1926";
    // MES_REF is a Txt row, so the month goes out as the text the caller stored; DT_VCTO is a Date
    // row and is formatted from its member.
    static constexpr FieldRow<TRegistro1926> rows[] = {
        {"COD_OR", Kind::Txt, &TRegistro1926::COD_OR, 0, 0, false, nullptr},
        {"VL_OR", Kind::Num, &TRegistro1926::VL_OR, 0, 2, false, nullptr},
        {"DT_VCTO", Kind::Date, &TRegistro1926::DT_VCTO, 0, 0, true, nullptr},
        {"COD_REC", Kind::Txt, &TRegistro1926::COD_REC, 0, 0, false, nullptr},
        {"NUM_PROC", Kind::Txt, &TRegistro1926::NUM_PROC, 0, 0, false, nullptr},
        {"IND_PROC", Kind::Txt, &TRegistro1926::IND_PROC, 0, 0, false, nullptr},
        {"PROC", Kind::Txt, &TRegistro1926::PROC, 0, 0, false, nullptr},
        {"TXT_COMPL", Kind::Txt, &TRegistro1926::TXT_COMPL, 0, 0, false, nullptr},
        {"MES_REF", Kind::Txt, &TRegistro1926::MES_REF, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1920> {
    static constexpr std::string_view code = "1920";
    // The debits, credits, balance and amount due are independent fields here. No row is computed
    // from another or from the 1921 lines, so the assessment must be finished before the block is
    // written.
    static constexpr FieldRow<TRegistro1920> rows[] = {
        {"VL_TOT_TRANSF_DEBITOS_OA", Kind::Num, &TRegistro1920::VL_TOT_TRANSF_DEBITOS_OA, 0, 2, false, nullptr},
        {"VL_TOT_AJ_DEBITOS_OA", Kind::Num, &TRegistro1920::VL_TOT_AJ_DEBITOS_OA, 0, 2, false, nullptr},
        {"VL_ESTORNOS_CRED_OA", Kind::Num, &TRegistro1920::VL_ESTORNOS_CRED_OA, 0, 2, false, nullptr},
        {"VL_TOT_TRANSF_CREDITOS_OA", Kind::Num, &TRegistro1920::VL_TOT_TRANSF_CREDITOS_OA, 0, 2, false, nullptr},
        {"VL_TOT_AJ_CREDITOS_OA", Kind::Num, &TRegistro1920::VL_TOT_AJ_CREDITOS_OA, 0, 2, false, nullptr},
        {"VL_ESTORNOS_DEB_OA", Kind::Num, &TRegistro1920::VL_ESTORNOS_DEB_OA, 0, 2, false, nullptr},
        {"VL_SLD_CREDOR_ANT_OA", Kind::Num, &TRegistro1920::VL_SLD_CREDOR_ANT_OA, 0, 2, false, nullptr},
        {"VL_SLD_APURADO_OA", Kind::Num, &TRegistro1920::VL_SLD_APURADO_OA, 0, 2, false, nullptr},
        {"VL_TOT_DED", Kind::Num, &TRegistro1920::VL_TOT_DED, 0, 2, false, nullptr},
        {"VL_ICMS_RECOLHER_OA", Kind::Num, &TRegistro1920::VL_ICMS_RECOLHER_OA, 0, 2, false, nullptr},
        {"VL_SLD_CREDOR_TRANSP_OA", Kind::Num, &TRegistro1920::VL_SLD_CREDOR_TRANSP_OA, 0, 2, false, nullptr},
        {"DEB_ESP_OA", Kind::Num, &TRegistro1920::DEB_ESP_OA, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1910> {
    static constexpr std::string_view code = "1910";
    // Holds the period alone; the assessment itself is in the 1920 list below it.
    static constexpr FieldRow<TRegistro1910> rows[] = {
        {"DT_INI", Kind::Date, &TRegistro1910::DT_INI, 0, 0, true, nullptr},
        {"DT_FIN", Kind::Date, &TRegistro1910::DT_FIN, 0, 0, true, nullptr},
    };
};

template <>
struct Layout<TRegistro1900> {
    static constexpr std::string_view code = "1900";
    // Top of the deepest branch in this block, which runs 1900, 1910, 1920, 1921 and then 1922 or
    // 1923.
    static constexpr FieldRow<TRegistro1900> rows[] = {
        {"IND_APUR_ICMS", Kind::Txt, &TRegistro1900::IND_APUR_ICMS, 1, 0, false, nullptr},
        {"DESCR_COMPL_OUT_APUR", Kind::Txt, &TRegistro1900::DESCR_COMPL_OUT_APUR, 0, 0, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1960> {
    static constexpr std::string_view code = "1960";
    // The rows need no version condition because the whole list is held back in WriteRegistro1001.
    // The same goes for 1970, 1975 and 1980.
    static constexpr FieldRow<TRegistro1960> rows[] = {
        {"IND_AP", Kind::Txt, &TRegistro1960::IND_AP, 0, 0, false, nullptr},
        {"G1_01", Kind::Num, &TRegistro1960::G1_01, 0, 2, false, nullptr},
        {"G1_02", Kind::Num, &TRegistro1960::G1_02, 0, 2, false, nullptr},
        {"G1_03", Kind::Num, &TRegistro1960::G1_03, 0, 2, false, nullptr},
        {"G1_04", Kind::Num, &TRegistro1960::G1_04, 0, 2, false, nullptr},
        {"G1_05", Kind::Num, &TRegistro1960::G1_05, 0, 2, false, nullptr},
        {"G1_06", Kind::Num, &TRegistro1960::G1_06, 0, 2, false, nullptr},
        {"G1_07", Kind::Num, &TRegistro1960::G1_07, 0, 2, false, nullptr},
        {"G1_08", Kind::Num, &TRegistro1960::G1_08, 0, 2, false, nullptr},
        {"G1_09", Kind::Num, &TRegistro1960::G1_09, 0, 2, false, nullptr},
        {"G1_10", Kind::Num, &TRegistro1960::G1_10, 0, 2, false, nullptr},
        {"G1_11", Kind::Num, &TRegistro1960::G1_11, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1975> {
    static constexpr std::string_view code = "1975";
    // The G3 numbers continue from the parent 1970, which ends at G3_09. Each line adds a base
    // rate of its own.
    static constexpr FieldRow<TRegistro1975> rows[] = {
        {"ALIQ_IMP_BASE", Kind::Num, &TRegistro1975::ALIQ_IMP_BASE, 0, 2, false, nullptr},
        {"G3_10", Kind::Num, &TRegistro1975::G3_10, 0, 2, false, nullptr},
        {"G3_11", Kind::Num, &TRegistro1975::G3_11, 0, 2, false, nullptr},
        {"G3_12", Kind::Num, &TRegistro1975::G3_12, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1970> {
    static constexpr std::string_view code = "1970";
    // G3_T stands between G3_07 and G3_08, so the row order decides its place and sorting by name
    // would move it.
    static constexpr FieldRow<TRegistro1970> rows[] = {
        {"IND_AP", Kind::Txt, &TRegistro1970::IND_AP, 0, 0, false, nullptr},
        {"G3_01", Kind::Num, &TRegistro1970::G3_01, 0, 2, false, nullptr},
        {"G3_02", Kind::Num, &TRegistro1970::G3_02, 0, 2, false, nullptr},
        {"G3_03", Kind::Num, &TRegistro1970::G3_03, 0, 2, false, nullptr},
        {"G3_04", Kind::Num, &TRegistro1970::G3_04, 0, 2, false, nullptr},
        {"G3_05", Kind::Num, &TRegistro1970::G3_05, 0, 2, false, nullptr},
        {"G3_06", Kind::Num, &TRegistro1970::G3_06, 0, 2, false, nullptr},
        {"G3_07", Kind::Num, &TRegistro1970::G3_07, 0, 2, false, nullptr},
        {"G3_T", Kind::Num, &TRegistro1970::G3_T, 0, 2, false, nullptr},
        {"G3_08", Kind::Num, &TRegistro1970::G3_08, 0, 2, false, nullptr},
        {"G3_09", Kind::Num, &TRegistro1970::G3_09, 0, 2, false, nullptr},
    };
};

template <>
struct Layout<TRegistro1980> {
    static constexpr std::string_view code = "1980";
    // IND_AP comes first, as in 1960 and 1970, followed by twelve amounts that are taken from the
    // record without a cross-check.
    static constexpr FieldRow<TRegistro1980> rows[] = {
        {"IND_AP", Kind::Txt, &TRegistro1980::IND_AP, 0, 0, false, nullptr},
        {"G4_01", Kind::Num, &TRegistro1980::G4_01, 0, 2, false, nullptr},
        {"G4_02", Kind::Num, &TRegistro1980::G4_02, 0, 2, false, nullptr},
        {"G4_03", Kind::Num, &TRegistro1980::G4_03, 0, 2, false, nullptr},
        {"G4_04", Kind::Num, &TRegistro1980::G4_04, 0, 2, false, nullptr},
        {"G4_05", Kind::Num, &TRegistro1980::G4_05, 0, 2, false, nullptr},
        {"G4_06", Kind::Num, &TRegistro1980::G4_06, 0, 2, false, nullptr},
        {"G4_07", Kind::Num, &TRegistro1980::G4_07, 0, 2, false, nullptr},
        {"G4_08", Kind::Num, &TRegistro1980::G4_08, 0, 2, false, nullptr},
        {"G4_09", Kind::Num, &TRegistro1980::G4_09, 0, 2, false, nullptr},
        {"G4_10", Kind::Num, &TRegistro1980::G4_10, 0, 2, false, nullptr},
        {"G4_11", Kind::Num, &TRegistro1980::G4_11, 0, 2, false, nullptr},
        {"G4_12", Kind::Num, &TRegistro1980::G4_12, 0, 2, false, nullptr},
    };
};

// Stands outside the Layout templates because WriteRegistro1990 calls Write directly. The columns
// left out take the defaults of FieldRow.
constexpr FieldRow<TRegistro1990> k1990[] = {{"QTD_LIN_1", Kind::Int, &TRegistro1990::QTD_LIN_1}};

// Document numbers are digits only.
bool Digits(const std::string& text) {
    // Works on a trimmed copy, so " 12 " passes while the record keeps its blanks.
    const std::string t = Trim(text);
    // The empty test is needed because all_of is true for an empty range; without it a blank
    // number would pass. "0012" passes, "12-3" does not.
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

// The base receives the opening code, the closing code and the table of the codes between them.
TBloco_1::TBloco_1() : TBlocoEFD("1001", "1990", kTypes) {}

// An empty list writes nothing, which also ends the recursion with WriteOne. The template bodies
// live in this source file, so the instantiations have to be made here too.
template <class R>
void TBloco_1::WriteList(const RegisterList<R>& list) {
    for (const R& r : list) WriteOne(r);
}

// A register's line, then its children's, depth first.
template <class R>
void TBloco_1::WriteOne(const R& r) {
    // The branches must be if constexpr and not a plain if: R is fixed for each instantiation, and
    // members such as NUM_AUT do not exist in the other record types, so an ordinary branch would
    // not compile.
    if constexpr (std::is_same_v<R, TRegistro1700>) {
        // The condition passed is the good case, and the text belongs to its failure. An empty
        // number also fails, since Digits rejects it. These checks come ahead of Write, so a
        // message about a record arises before its line does.
        CheckFmt(Digits(r.NUM_DOC_INI), "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Inicial", {r.NUM_DOC_INI});
        CheckFmt(Digits(r.NUM_DOC_FIN), "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Final", {r.NUM_DOC_FIN});
        CheckFmt(Digits(r.NUM_AUT), "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Número Autorização", {r.NUM_AUT});
    }
    if constexpr (std::is_same_v<R, TRegistro1710>) {
        // A cancelled range has no authorisation number of its own, so two checks are enough here.
        CheckFmt(Digits(r.NUM_DOC_INI), "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Inicial", {r.NUM_DOC_INI});
        CheckFmt(Digits(r.NUM_DOC_FIN), "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Final", {r.NUM_DOC_FIN});
    }
    // The parent's line must go out before its children, as a child line belongs to the nearest
    // parent above it in the file. Code and rows both come from R, so they cannot be mixed up
    // between registers.
    Write(Layout<R>::code, r, Layout<R>::rows);

    // For one 1100 with two 1105, the first of which has one 1110, the lines are 1100, 1105, 1110,
    // 1105. The order of these type branches has no effect, since one R matches a single child
    // branch at most.
    if constexpr (std::is_same_v<R, TRegistro1105>) {
        WriteList(r.Registro1110);
    }
    if constexpr (std::is_same_v<R, TRegistro1100>) {
        WriteList(r.Registro1105);
    }
    if constexpr (std::is_same_v<R, TRegistro1200>) {
        WriteList(r.Registro1210);
    }
    if constexpr (std::is_same_v<R, TRegistro1250>) {
        WriteList(r.Registro1255);
    }
    if constexpr (std::is_same_v<R, TRegistro1310>) {
        WriteList(r.Registro1320);
    }
    if constexpr (std::is_same_v<R, TRegistro1300>) {
        WriteList(r.Registro1310);
    }
    if constexpr (std::is_same_v<R, TRegistro1350>) {
        // The whole 1360 list, then the whole 1370 list: siblings are grouped by register and not
        // interleaved.
        WriteList(r.Registro1360);
        WriteList(r.Registro1370);
    }
    if constexpr (std::is_same_v<R, TRegistro1390>) {
        WriteList(r.Registro1391);
    }
    if constexpr (std::is_same_v<R, TRegistro1500>) {
        WriteList(r.Registro1510);
    }
    if constexpr (std::is_same_v<R, TRegistro1700>) {
        WriteList(r.Registro1710);
    }
    if constexpr (std::is_same_v<R, TRegistro1921>) {
        // Both lists belong to the same 1921, so they are finished before WriteList moves on to
        // the next adjustment.
        WriteList(r.Registro1922);
        WriteList(r.Registro1923);
    }
    if constexpr (std::is_same_v<R, TRegistro1920>) {
        // Each 1921 brings its own 1922 and 1923 lines along, so 1925 starts after the last of
        // these subtrees. Swapping the calls would break the rising order of the codes under 1920.
        WriteList(r.Registro1921);
        WriteList(r.Registro1925);
        WriteList(r.Registro1926);
    }
    if constexpr (std::is_same_v<R, TRegistro1910>) {
        WriteList(r.Registro1920);
    }
    if constexpr (std::is_same_v<R, TRegistro1900>) {
        WriteList(r.Registro1910);
    }
    if constexpr (std::is_same_v<R, TRegistro1970>) {
        WriteList(r.Registro1975);
    }
}

void TBloco_1::WriteRegistro1001() {
    const TRegistro1001& r = Registro1001;
    // The cast to the base type lets the record be written with the opening rows shared between
    // blocks. 1001 has no Layout of its own and so cannot go through WriteOne.
    Write("1001", static_cast<const TOpenBlocos&>(r), kOpeningRows);
    // The opening line is written in either case. With another value than 0 the lists are skipped
    // even if they hold records, so IND_MOV has to be set along with the data.
    if (r.IND_MOV != 0) return;

    // The calls follow the rising order of the register codes, and each list is written with its
    // full subtree before the next starts. A new top-level register belongs at its place in this
    // sequence.
    WriteList(r.Registro1010);
    WriteList(r.Registro1100);
    WriteList(r.Registro1200);
    WriteList(r.Registro1250);
    WriteList(r.Registro1300);
    WriteList(r.Registro1350);
    WriteList(r.Registro1390);
    WriteList(r.Registro1400);
    WriteList(r.Registro1500);
    WriteList(r.Registro1600);
    WriteList(r.Registro1601);
    WriteList(r.Registro1700);
    WriteList(r.Registro1800);
    WriteList(r.Registro1900);
    // the incentive guides are Pernambuco's, from layout 013
    if (Bloco_0 != nullptr && From013(LineGates()) && Bloco_0->Registro0000.UF == "PE") {
        // The pointer is tested first, so a block 1 without a linked block 0 leaves these three
        // lists out instead of failing. The state comes from register 0000, which must be filled
        // before this call, and the comparison is exact: "pe" would not match.
        WriteList(r.Registro1960);
        WriteList(r.Registro1970);
        WriteList(r.Registro1980);
    }
}

void TBloco_1::WriteRegistro1990() {
    // The added one is for the 1990 line itself, which is not stored yet at this point: if
    // StoredLines() returns 2, the field is 3. The count must be set before Write, and lines of
    // this block added later would leave it too low.
    Registro1990.QTD_LIN_1 = StoredLines() + 1;
    Write("1990", Registro1990, k1990);
}

void TBloco_1::ClearRegisters() {
    // The base clears its own part first; the records here are then replaced by fresh ones. All
    // the lists hang from Registro1001, so one assignment drops the whole tree, and references
    // taken into it earlier must not be used afterwards. The link to block 0 is not reset in this
    // method.
    TBlocoEFD::ClearRegisters();
    Registro1001 = TRegistro1001{};
    Registro1990 = TRegistro1990{};
}

}  // namespace qk::sped::efd
