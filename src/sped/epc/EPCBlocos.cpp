/*
 * Turns the enums of the file's coded fields into the text of the layout, and some of that text
 * back into enums. Most conversions rest on constant tables in which a value's position is its
 * index, so the order of a table must follow the order of its enum. Formatting falls into families
 * that differ in how they treat a value outside the table: some throw, some write a number, one
 * writes nothing. Parsing searches by code instead, and there the first match and the fallback
 * decide the result.
 */
#include "sped/epc/EPCBlocos.h"

#include <array>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::sped::epc::QkEPCBlocos {

namespace {

using codes::Sequential;

// FormatCstPis indexes this table by the enum's number, so row and enumerator must keep the same
// position: "49" is the tenth row and belongs to value 9. The empty code has to stay last, because
// FirstWithCode returns the last row for a code it can't find. The third column, the name, is not
// read by the conversions here; it reaches callers through CstPisTable.
constexpr std::array<NamedCode<TQkCstPis>, 34> kCstPis = {{
    {TQkCstPis::stpisValorAliquotaNormal, "01", "stpisValorAliquotaNormal"},
    {TQkCstPis::stpisValorAliquotaDiferenciada, "02", "stpisValorAliquotaDiferenciada"},
    {TQkCstPis::stpisQtdeAliquotaUnidade, "03", "stpisQtdeAliquotaUnidade"},
    {TQkCstPis::stpisMonofaticaAliquotaZero, "04", "stpisMonofaticaAliquotaZero"},
    {TQkCstPis::stpisValorAliquotaPorST, "05", "stpisValorAliquotaPorST"},
    {TQkCstPis::stpisAliquotaZero, "06", "stpisAliquotaZero"},
    {TQkCstPis::stpisIsentaContribuicao, "07", "stpisIsentaContribuicao"},
    {TQkCstPis::stpisSemIncidenciaContribuicao, "08", "stpisSemIncidenciaContribuicao"},
    {TQkCstPis::stpisSuspensaoContribuicao, "09", "stpisSuspensaoContribuicao"},
    {TQkCstPis::stpisOutrasOperacoesSaida, "49", "stpisOutrasOperacoesSaida"},
    {TQkCstPis::stpisOperCredExcRecTribMercInt, "50", "stpisOperCredExcRecTribMercInt"},
    {TQkCstPis::stpisOperCredExcRecNaoTribMercInt, "51", "stpisOperCredExcRecNaoTribMercInt"},
    {TQkCstPis::stpisOperCredExcRecExportacao, "52", "stpisOperCredExcRecExportacao"},
    {TQkCstPis::stpisOperCredRecTribNaoTribMercInt, "53", "stpisOperCredRecTribNaoTribMercInt"},
    {TQkCstPis::stpisOperCredRecTribMercIntEExportacao, "54", "stpisOperCredRecTribMercIntEExportacao"},
    {TQkCstPis::stpisOperCredRecNaoTribMercIntEExportacao, "55", "stpisOperCredRecNaoTribMercIntEExportacao"},
    {TQkCstPis::stpisOperCredRecTribENaoTribMercIntEExportacao, "56", "stpisOperCredRecTribENaoTribMercIntEExportacao"},
    {TQkCstPis::stpisCredPresAquiExcRecTribMercInt, "60", "stpisCredPresAquiExcRecTribMercInt"},
    {TQkCstPis::stpisCredPresAquiExcRecNaoTribMercInt, "61", "stpisCredPresAquiExcRecNaoTribMercInt"},
    {TQkCstPis::stpisCredPresAquiExcExcRecExportacao, "62", "stpisCredPresAquiExcExcRecExportacao"},
    {TQkCstPis::stpisCredPresAquiRecTribNaoTribMercInt, "63", "stpisCredPresAquiRecTribNaoTribMercInt"},
    {TQkCstPis::stpisCredPresAquiRecTribMercIntEExportacao, "64", "stpisCredPresAquiRecTribMercIntEExportacao"},
    {TQkCstPis::stpisCredPresAquiRecNaoTribMercIntEExportacao, "65", "stpisCredPresAquiRecNaoTribMercIntEExportacao"},
    {TQkCstPis::stpisCredPresAquiRecTribENaoTribMercIntEExportacao, "66", "stpisCredPresAquiRecTribENaoTribMercIntEExportacao"},
    {TQkCstPis::stpisOutrasOperacoes_CredPresumido, "67", "stpisOutrasOperacoes_CredPresumido"},
    {TQkCstPis::stpisOperAquiSemDirCredito, "70", "stpisOperAquiSemDirCredito"},
    {TQkCstPis::stpisOperAquiComIsensao, "71", "stpisOperAquiComIsensao"},
    {TQkCstPis::stpisOperAquiComSuspensao, "72", "stpisOperAquiComSuspensao"},
    {TQkCstPis::stpisOperAquiAliquotaZero, "73", "stpisOperAquiAliquotaZero"},
    {TQkCstPis::stpisOperAqui_SemIncidenciaContribuicao, "74", "stpisOperAqui_SemIncidenciaContribuicao"},
    {TQkCstPis::stpisOperAquiPorST, "75", "stpisOperAquiPorST"},
    {TQkCstPis::stpisOutrasOperacoesEntrada, "98", "stpisOutrasOperacoesEntrada"},
    {TQkCstPis::stpisOutrasOperacoes, "99", "stpisOutrasOperacoes"},
    {TQkCstPis::stpisNenhum, "", "stpisNenhum"},
}};
// Carries the same codes in the same order as kCstPis, so equal positions in the two enums give
// equal codes. The same two rules hold: rows in enum order, the empty code last.
constexpr std::array<NamedCode<TQkCstCofins>, 34> kCstCofins = {{
    {TQkCstCofins::stcofinsValorAliquotaNormal, "01", "stcofinsValorAliquotaNormal"},
    {TQkCstCofins::stcofinsValorAliquotaDiferenciada, "02", "stcofinsValorAliquotaDiferenciada"},
    {TQkCstCofins::stcofinsQtdeAliquotaUnidade, "03", "stcofinsQtdeAliquotaUnidade"},
    {TQkCstCofins::stcofinsMonofaticaAliquotaZero, "04", "stcofinsMonofaticaAliquotaZero"},
    {TQkCstCofins::stcofinsValorAliquotaPorST, "05", "stcofinsValorAliquotaPorST"},
    {TQkCstCofins::stcofinsAliquotaZero, "06", "stcofinsAliquotaZero"},
    {TQkCstCofins::stcofinsIsentaContribuicao, "07", "stcofinsIsentaContribuicao"},
    {TQkCstCofins::stcofinsSemIncidenciaContribuicao, "08", "stcofinsSemIncidenciaContribuicao"},
    {TQkCstCofins::stcofinsSuspensaoContribuicao, "09", "stcofinsSuspensaoContribuicao"},
    {TQkCstCofins::stcofinsOutrasOperacoesSaida, "49", "stcofinsOutrasOperacoesSaida"},
    {TQkCstCofins::stcofinsOperCredExcRecTribMercInt, "50", "stcofinsOperCredExcRecTribMercInt"},
    {TQkCstCofins::stcofinsOperCredExcRecNaoTribMercInt, "51", "stcofinsOperCredExcRecNaoTribMercInt"},
    {TQkCstCofins::stcofinsOperCredExcRecExportacao, "52", "stcofinsOperCredExcRecExportacao"},
    {TQkCstCofins::stcofinsOperCredRecTribNaoTribMercInt, "53", "stcofinsOperCredRecTribNaoTribMercInt"},
    {TQkCstCofins::stcofinsOperCredRecTribMercIntEExportacao, "54", "stcofinsOperCredRecTribMercIntEExportacao"},
    {TQkCstCofins::stcofinsOperCredRecNaoTribMercIntEExportacao, "55", "stcofinsOperCredRecNaoTribMercIntEExportacao"},
    {TQkCstCofins::stcofinsOperCredRecTribENaoTribMercIntEExportacao, "56", "stcofinsOperCredRecTribENaoTribMercIntEExportacao"},
    {TQkCstCofins::stcofinsCredPresAquiExcRecTribMercInt, "60", "stcofinsCredPresAquiExcRecTribMercInt"},
    {TQkCstCofins::stcofinsCredPresAquiExcRecNaoTribMercInt, "61", "stcofinsCredPresAquiExcRecNaoTribMercInt"},
    {TQkCstCofins::stcofinsCredPresAquiExcExcRecExportacao, "62", "stcofinsCredPresAquiExcExcRecExportacao"},
    {TQkCstCofins::stcofinsCredPresAquiRecTribNaoTribMercInt, "63", "stcofinsCredPresAquiRecTribNaoTribMercInt"},
    {TQkCstCofins::stcofinsCredPresAquiRecTribMercIntEExportacao, "64", "stcofinsCredPresAquiRecTribMercIntEExportacao"},
    {TQkCstCofins::stcofinsCredPresAquiRecNaoTribMercIntEExportacao, "65", "stcofinsCredPresAquiRecNaoTribMercIntEExportacao"},
    {TQkCstCofins::stcofinsCredPresAquiRecTribENaoTribMercIntEExportacao, "66", "stcofinsCredPresAquiRecTribENaoTribMercIntEExportacao"},
    {TQkCstCofins::stcofinsOutrasOperacoes_CredPresumido, "67", "stcofinsOutrasOperacoes_CredPresumido"},
    {TQkCstCofins::stcofinsOperAquiSemDirCredito, "70", "stcofinsOperAquiSemDirCredito"},
    {TQkCstCofins::stcofinsOperAquiComIsensao, "71", "stcofinsOperAquiComIsensao"},
    {TQkCstCofins::stcofinsOperAquiComSuspensao, "72", "stcofinsOperAquiComSuspensao"},
    {TQkCstCofins::stcofinsOperAquiAliquotaZero, "73", "stcofinsOperAquiAliquotaZero"},
    {TQkCstCofins::stcofinsOperAqui_SemIncidenciaContribuicao, "74", "stcofinsOperAqui_SemIncidenciaContribuicao"},
    {TQkCstCofins::stcofinsOperAquiPorST, "75", "stcofinsOperAquiPorST"},
    {TQkCstCofins::stcofinsOutrasOperacoesEntrada, "98", "stcofinsOutrasOperacoesEntrada"},
    {TQkCstCofins::stcofinsOutrasOperacoes, "99", "stcofinsOutrasOperacoes"},
    {TQkCstCofins::stcofinsNenhum, "", "stcofinsNenhum"},
}};
// Position 0 is the empty code, positions 1 to 99 are nine runs of eleven codes, one run for each
// leading digit 0 to 8, and the last ten are the shorter list from "101" to "900". So "141" is at
// 1 + 11 + 5 = 17. "300", "400" and "500" occur in both parts, which matters to a search by text.
// An insertion in the middle would shift the code of every later value.
constexpr std::array<std::string_view, 110> kCstIcms = {"", "000", "010", "020", "030", "040", "041", "050", "051", "060", "070", "090", "100", "110", "120", "130", "140", "141", "150", "151", "160", "170", "190", "200", "210", "220", "230", "240", "241", "250", "251", "260", "270", "290", "300", "310", "320", "330", "340", "341", "350", "351", "360", "370", "390", "400", "410", "420", "430", "440", "441", "450", "451", "460", "470", "490", "500", "510", "520", "530", "540", "541", "550", "551", "560", "570", "590", "600", "610", "620", "630", "640", "641", "650", "651", "660", "670", "690", "700", "710", "720", "730", "740", "741", "750", "751", "760", "770", "790", "800", "810", "820", "830", "840", "841", "850", "851", "860", "870", "890", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};

// Seven versions share six codes: positions 1 and 2 both write "002". ParseCodVer has to choose
// between them when it reads.
constexpr auto kCodVer = Sequential<TQkCodVer, 7>({"001", "002", "002", "003", "004", "005", "006"});
constexpr auto kCodSitF = Sequential<TQkCodSitF, 3>({"00", "02", "99"});
// The codes have gaps, so the position can't stand in for the code: position 5 writes "09", not
// "06".
constexpr auto kNaturezaConta = Sequential<TQkNaturezaConta, 6>({"01", "02", "03", "04", "05", "09"});
// The fourth value writes an empty field.
constexpr auto kIndProc = Sequential<TQkIndProc, 4>({"1", "3", "9", ""});
// The code jumps from "04" to "31" between positions 3 and 4, so a new code must be placed where
// its enumerator stands, not merely in numeric order.
constexpr auto kCodCont = Sequential<TQkCodCont, 14>(
    {"01", "02", "03", "04", "31", "32", "51", "52", "53", "54", "70", "71", "72", "99"});
constexpr auto kIndTipCoop = Sequential<TQkIndTipCoop, 7>({"01", "02", "03", "04", "05", "06", "99"});
constexpr auto kTabCodAj = Sequential<TQkTabCodAjBaseCalcContrib, 5>({"01", "02", "21", "41", "42"});
constexpr auto kApropAjuste = Sequential<TQkIndicadorApropAjuste, 3>({"01", "02", "03"});
constexpr auto kIndCredOri = Sequential<TQkIndCredOri, 2>({"0", "1"});
constexpr auto kIndDescCred = Sequential<TQkIndDescCred, 2>({"0", "1"});
constexpr auto kIndAj = Sequential<TQkIndAj, 2>({"0", "1"});
constexpr auto kCodAj = Sequential<TQkCodAj, 6>({"01", "02", "03", "04", "05", "06"});
constexpr auto kNatCredDesc = Sequential<TQkNatCredDesc, 4>({"01", "02", "03", "04"});
constexpr auto kIndOrigCred = Sequential<TQkIndOrigCred, 3>({"0", "1", ""});
// A shortened list of the codes in kCstPis, with positions of its own: "06" is at 1 here and at 5
// there. Values of the two enums can't be exchanged by casting.
constexpr auto kCstPisCofinsI = Sequential<TQkCstPisCofinsI, 8>({"01", "06", "07", "08", "09", "49", "99", ""});
// Position 6 is "49" and position 13 is "99". The empty code must stay last, since ParseCstIpi
// falls back to the last row.
constexpr auto kCstIpi = Sequential<TQkCstIpi, 15>(
    {"00", "01", "02", "03", "04", "05", "49", "50", "51", "52", "53", "54", "55", "99", ""});
constexpr auto kIndFrt = Sequential<TQkIndFrt, 7>({"0", "1", "2", "3", "4", "9", ""});
constexpr auto kIndCTA = Sequential<TQkIndCTA, 2>({"S", "A"});

// Gives the enum's underlying number, which the tables use as an index; reordering an enum
// therefore changes the text written.
template <class E>
int Position(E value) {
    return static_cast<int>(value);
}

// The array is passed only so that its length N can be deduced; its contents are not read. Valid
// positions run from 0 to N - 1, and a negative one is refused before the unsigned cast.
template <class E, std::size_t N>
bool InTable(E value, const std::array<codes::Code<E>, N>&) {
    return Position(value) >= 0 && static_cast<std::size_t>(Position(value)) < N;
}

// The code of a value of a table that refuses any other value.
template <class E, std::size_t N>
std::string Strict(E value, const std::array<codes::Code<E>, N>& table, const char* type) {
    // The test comes before the lookup, so a value outside the table raises an exception that
    // names the type instead of reaching the index. For kCodSitF, with three rows, position 2
    // gives "99" and position 3 throws.
    if (!InTable(value, table))
        throw EQkSPEDException(std::string("Valor informado inválido para ser convertido em ") + type);
    return codes::EnumToStrByIndex(value, table);
}

// The code of a listed value; the position plus one for any other.
std::string CountedFrom1(int position, std::initializer_list<std::string_view> listed) {
    // With the list "1", "2", "9", position 2 gives "9", while position 3 lies past the end and
    // gives "4". A negative position also takes the numeric branch, so -1 gives "0". This family
    // never throws for an unlisted value.
    return position >= 0 && static_cast<std::size_t>(position) < listed.size()
               ? std::string(listed.begin()[position])
               : std::to_string(position + 1);
}

// Scans from the top, so the earlier row wins when a code occurs twice. The last row doubles as
// the answer for unknown text, which is why the tables searched here end with their empty code.
template <class Row, std::size_t N>
auto FirstWithCode(const std::array<Row, N>& table, std::string_view text) {
    // Only the code is compared, and exactly: "1" does not match "01".
    for (const Row& row : table)
        if (row.code == text) return row.value;
    return table.back().value;
}

}  // namespace

// Both "002" versions give the same text, so the written code alone does not tell them apart.
std::string FormatCodVer(TQkCodVer value) { return Strict(value, kCodVer, "TQkCodVer"); }
std::string FormatCodIncTrib(TQkCodIncTrib value) { return CountedFrom1(Position(value), {"1", "2", "3"}); }
std::string FormatIndAproCred(TQkIndAproCred value) { return CountedFrom1(Position(value), {"1", "2"}); }
std::string FormatCodTipoCont(TQkCodTipoCont value) { return CountedFrom1(Position(value), {"1", "2"}); }
// The third value writes "9" rather than "3"; this is the one list of the family where the code
// differs from position plus one.
std::string FormatIndRegCum(TQkIndRegCum value) { return CountedFrom1(Position(value), {"1", "2", "9"}); }
// The number itself is the code, padded to two digits: 6 gives "06" and 10 gives "10". No table
// limits the range.
std::string FormatCodSit(TQkCodSit value) { return PadLeft(std::to_string(Position(value)), 2, '0'); }
std::string FormatCodSitF(TQkCodSitF value) { return Strict(value, kCodSitF, "TQkCodSitF"); }
std::string FormatNaturezaConta(TQkNaturezaConta value) { return codes::EnumToStrByIndex(value, kNaturezaConta); }
std::string FormatIndProc(TQkIndProc value) { return codes::EnumToStrByIndex(value, kIndProc); }
// The position is written as it is, counted from 0, unlike the CountedFrom1 family.
std::string FormatIndAjBc(TQkIndAjBc value) { return std::to_string(Position(value)); }
std::string FormatCodCont(TQkCodCont value) { return Strict(value, kCodCont, "TQkCodCont"); }
std::string FormatIndTipCoop(TQkIndTipCoop value) { return Strict(value, kIndTipCoop, "TQkIndTipCoop"); }
std::string FormatTabCodAjBaseCalcContrib(TQkTabCodAjBaseCalcContrib value) {
    return Strict(value, kTabCodAj, "TQkTabCodAjBaseCalcContrib");
}
std::string FormatIndicadorApropAjuste(TQkIndicadorApropAjuste value) {
    return Strict(value, kApropAjuste, "TQkIndicadorApropAjuste");
}
// The checked at() throws std::out_of_range for a position outside the 34 rows, not the
// EQkSPEDException of the Strict family; a negative position becomes a huge index and throws too.
// stpisNenhum gives an empty string.
std::string FormatCstPis(TQkCstPis value) { return std::string(kCstPis.at(Position(value)).code); }
std::string FormatCstCofins(TQkCstCofins value) { return std::string(kCstCofins.at(Position(value)).code); }
std::string FormatCstPisCofinsI(TQkCstPisCofinsI value) { return codes::EnumToStrByIndex(value, kCstPisCofinsI); }
// The table has no enum column, so the position is the only link between value and code; at()
// throws for a position above 109.
std::string FormatCstIcms(TQkCstIcms value) { return std::string(kCstIcms.at(Position(value))); }
std::string FormatCstIpi(TQkCstIpi value) { return codes::EnumToStrByIndex(value, kCstIpi); }
std::string FormatIndOper(int value) { return std::to_string(value); }
// Position 5 gives "9" and position 6 an empty string, both from the table; from 7 on the number
// itself is written, so no value raises an exception here.
std::string FormatIndFrt(TQkIndFrt value) {
    return InTable(value, kIndFrt) ? codes::EnumToStrByIndex(value, kIndFrt) : std::to_string(Position(value));
}
std::string FormatIndCTA(TQkIndCTA value) { return codes::EnumToStrByIndex(value, kIndCTA); }
std::string FormatIndCredOri(TQkIndCredOri value) { return codes::EnumToStrByIndex(value, kIndCredOri); }
std::string FormatIndDescCred(TQkIndDescCred value) { return codes::EnumToStrByIndex(value, kIndDescCred); }
std::string FormatIndAj(TQkIndAj value) { return codes::EnumToStrByIndex(value, kIndAj); }
std::string FormatCodAj(TQkCodAj value) { return codes::EnumToStrByIndex(value, kCodAj); }
std::string FormatNatCredDesc(TQkNatCredDesc value) { return codes::EnumToStrByIndex(value, kNatCredDesc); }
std::string FormatIndOrigCred(TQkIndOrigCred value) { return codes::EnumToStrByIndex(value, kIndOrigCred); }
// Works from the enum's number, without a table: 1 gives "01" and 18 gives "18". Anything outside
// 1 to 18 gives an empty string, and that includes 0, the value a fresh M105 or M505 record starts
// with.
std::string FormatNatBcCred(TQkNatBcCred value) {
    const int p = Position(value);
    return p >= 1 && p <= 18 ? PadLeft(std::to_string(p), 2, '0') : std::string();
}

// Strict in both directions: text outside the table, the empty string included, throws rather than
// falling back to a default.
TQkCodVer ParseCodVer(std::string_view text) {
    // "002" reads as the later of the two versions that write it
    if (text == "002") return TQkCodVer::v002b;
    // "002" never gets this far; without the test above, the loop would stop at the earlier of its
    // two rows.
    for (const auto& row : kCodVer)
        if (row.code == text) return row.value;
    throw EQkSPEDException("Valor informado [" + std::string(text) +
                           "] deve estar entre ['001', '002', '003', '004', '005', '006']");
}

// Reads the text as a number and takes that number as the enum's value, the reverse of
// FormatCodSit: "06" gives 6. Text that is not a number gives value 0, the same as "00".
TQkCodSit ParseCodSit(std::string_view text) {
    int64_t value = 0;
    // The condition of ?: is completed before either branch is evaluated, so value already holds
    // the parsed number when it is read.
    return static_cast<TQkCodSit>(TryParseInt(text, value) ? value : 0);
}

// "9" and the empty string have enumerators of their own and are tested before the numeric cast;
// other numeric text becomes the value with that number, so "1" gives value 1.
TQkIndPgto ParseIndPgto(std::string_view text) {
    if (text == "9") return TQkIndPgto::pg9;
    if (text.empty()) return TQkIndPgto::pgNenhum;
    int64_t value = 0;
    return static_cast<TQkIndPgto>(TryParseInt(text, value) ? value : 9);
}

// An unknown code such as "88" ends as stpisNenhum, just like empty text, because that is the last
// row of the table. A caller who must tell the two apart has to look at the text itself.
TQkCstPis ParseCstPis(std::string_view text) {
    return text.empty() ? TQkCstPis::stpisNenhum : FirstWithCode(kCstPis, text);
}
// Follows ParseCstPis: unknown and empty text both give stcofinsNenhum.
TQkCstCofins ParseCstCofins(std::string_view text) {
    return text.empty() ? TQkCstCofins::stcofinsNenhum : FirstWithCode(kCstCofins, text);
}

// Needs no test for empty text, since the empty code is the last row and is found by the search;
// an unknown code such as "77" falls back to that same row.
TQkCstIpi ParseCstIpi(std::string_view text) { return FirstWithCode(kCstIpi, text); }

// Returns the first position whose code matches, so "300" gives 34, from the runs of eleven, and
// not 106, from the closing list. Unknown text gives position 0, the same as empty text.
TQkCstIcms ParseCstIcms(std::string_view text) {
    for (std::size_t i = 0; i < kCstIcms.size(); ++i)
        if (kCstIcms[i] == text) return static_cast<TQkCstIcms>(i);
    return static_cast<TQkCstIcms>(0);
}

// The span refers to a constant with static storage, so it stays valid for the whole run and
// copies nothing. The rows come in enum order, with the empty code last, so a caller that lists
// them for choice also meets that entry.
std::span<const NamedCode<TQkCstPis>> CstPisTable() { return kCstPis; }
std::span<const NamedCode<TQkCstCofins>> CstCofinsTable() { return kCstCofins; }

}  // namespace qk::sped::epc::QkEPCBlocos
