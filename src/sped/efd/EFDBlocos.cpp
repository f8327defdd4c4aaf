/*
 * Translates between the enums or ordinals of the EFD registers and the codes in the file. Tables
 * whose position is the enum's ordinal serve versions, profiles, item types and movements; short
 * inline lists serve plain int fields. The functions share no changing state, but they treat bad
 * input differently: some throw, others return an empty text or 0.
 */
#include "sped/efd/EFDBlocos.h"

#include <array>

#include "dfe/runtime/CodeTable.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::sped::efd::QkEFDBlocos {

namespace {

using codes::Code;

// Position is the ordinal, so the texts must follow the order of the enum; "013" sits at index 12.
constexpr auto kVersions = codes::Sequential<TQkVersao, 16>({"001", "002", "003", "004", "005", "006", "007", "008",
                                                             "009", "010", "011", "012", "013", "014", "015", "016"});
constexpr auto kProfiles = codes::Sequential<TQkIndPerfil, 4>({"A", "B", "C", "D"});
// The last code breaks the run: "99" is at index 11, which is why ParseTipoItem treats it apart.
constexpr auto kItemTypes = codes::Sequential<TQkTipoItem, 12>(
    {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"});
constexpr auto kMovementTypes =
    codes::Sequential<TQkTipoMov, 9>({"SI", "IM", "IA", "CI", "MC", "BA", "AT", "PE", "OT"});

// The value at its ordinal in a list of codes; "" outside it.
std::string At(std::initializer_list<std::string_view> list, int value) {
    // The sign is tested first, since a negative value cast to size_t would become huge.
    return value >= 0 && static_cast<std::size_t>(value) < list.size() ? std::string(list.begin()[value])
                                                                        : std::string();
}

// A whole number or 0, as the screens type codes.
int WholeOr0(std::string_view text) {
    int64_t value = 0;
    // Text that does not parse gives 0, the same result as a typed "0".
    return TryParseInt(text, value) ? static_cast<int>(value) : 0;
}

}  // namespace

TQkVersao ParseCodVer(std::string_view text) {
    bool ok = false;
    const TQkVersao value = codes::StrToEnum(ok, text, kVersions);
    // An unknown layout stops here instead of falling back to a default.
    if (!ok)
        throw EQkSPEDFiscalException("Versão desconhecida. Versao \"" + std::string(text) +
                                     "\" não é um valor válido.");
    return value;
}

std::string CodVerToText(TQkVersao value) { return codes::EnumToStrByIndex(value, kVersions); }
std::string IndPerfilToText(TQkIndPerfil value) { return codes::EnumToStrByIndex(value, kProfiles); }
std::string TipoItemToText(TQkTipoItem value) { return codes::EnumToStrByIndex(value, kItemTypes); }

TQkTipoItem ParseTipoItem(std::string_view text) {
    // Tested before the cast, because the ordinal of this type is not 99. For the others number
    // and ordinal agree: "07" gives 7.
    if (text == "99") return TQkTipoItem::t99;
    return static_cast<TQkTipoItem>(WholeOr0(text));
}

TQkIndFrt ParseIndFrt(std::string_view text) {
    if (text == "9") return TQkIndFrt::f9;
    // Empty text has its own value; through WholeOr0 it could not be told from the code 0.
    if (text.empty()) return TQkIndFrt::fNenhum;
    return static_cast<TQkIndFrt>(WholeOr0(text));
}

// Pads to two digits: 6 gives "06", 10 stays "10".
std::string CodSitToText(int value) { return PadLeft(std::to_string(value), 2, '0'); }
std::string IndOperToText(int value) { return std::to_string(value); }
// The fourth ordinal is not its own code: 3 gives "9", and 4 gives an empty text.
std::string IndDedToText(int value) { return At({"0", "1", "2", "9"}, value); }
std::string IndProcToText(int value) { return At({"0", "1", "2", "9"}, value); }
std::string IndObrToText(int value) { return At({"0", "1", "2"}, value); }
// Takes the code itself, not an ordinal; 9 lies beyond the list and is handled first. 0, 7 and 8
// give an empty text.
std::string CodMotResToText(int value) { return value == 9 ? "9" : At({"", "1", "2", "3", "4", "5", "6"}, value); }
// 0 means no group and leaves the field empty; 5 gives "05".
std::string GrupoTensaoToText(int value) { return value == 0 ? std::string() : PadLeft(std::to_string(value), 2, '0'); }
// Keeps 1 to 3 and turns the rest into 0.
int TpLigacaoToInt(int value) { return value >= 1 && value <= 3 ? value : 0; }

std::string FinDoceToText(TQkFinalidadeEmissaoDocumentoEletronico value) {
    const std::string text = At({"", "1", "2", "3"}, static_cast<int>(value));
    // Ordinal 0 has an empty text too, so the range is tested on the number and not on the text.
    if (static_cast<int>(value) < 0 || static_cast<int>(value) > 3)
        throw EQkSPEDFiscalException("TQkFinalidadeEmissaoDocumentoEletronico com valor inválido.");
    return text;
}

int IndDestToInt(TQkIndicadorDestinatarioAcessante value) {
    // Indexed by ordinal: 0, 1 and 2 give 1, 2 and 9. The range test below guards the index.
    constexpr int kCodes[] = {1, 2, 9};
    const int i = static_cast<int>(value);
    if (i < 0 || i > 2) throw EQkSPEDFiscalException("TQkIndicadorDestinatarioAcessante com valor inválido.");
    return kCodes[i];
}

// Supplies the TIPO_MOV column of G125.
std::string TipoMovToText(TQkTipoMov value) { return codes::EnumToStrByIndex(value, kMovementTypes); }

}  // namespace qk::sped::efd::QkEFDBlocos
