/*
 * Answers whether the content of one field is acceptable, by putting a rule for empty text in
 * front of the shared validators or by looking a code up in a fixed list. The functions keep no
 * state and report nothing themselves; the block writers turn a false answer into a message.
 */
#include "sped/common/SpedValidation.h"

#include <algorithm>
#include <array>

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk::sped::SpedValidation {

namespace {

// The code for abroad closes the list, so one search covers it too. The search is linear and needs
// no sorting.
constexpr std::int32_t kMunicipalities[] = {
#include "MunicipalityCodes.inc"
    9999999,
};

constexpr std::string_view kEnergyAndGasClasses[] = {"01", "02", "03", "04", "05", "06", "07", "08"};
constexpr std::string_view kWaterClasses[] = {"00", "01", "02", "03", "04", "05", "06", "07", "20",
                                              "21", "22", "23", "24", "25", "26", "27", "80", "90",
                                              "91", "92", "93", "94", "95", "96", "97", "99"};

template <class List>
bool Holds(const List& list, std::string_view code) {
    return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

}  // namespace

bool IsValidUFOrEX(std::string_view uf) { return pcnAuxiliar::IsValidUFOrEX(uf); }
bool IsValidCNPJ(std::string_view cnpj) { return cnpj.empty() || qk::IsValidCNPJ(cnpj); }
bool IsValidCPF(std::string_view cpf) { return cpf.empty() || qk::IsValidCPF(cpf); }
// Unlike the documents above, an empty registration fails here.
bool IsValidIE(std::string_view ie, std::string_view uf) { return !ie.empty() && qk::IsValidIE(ie, uf); }
// The first two of the seven digits give the state: 3550308 / 100000 is 35, São Paulo.
bool IsValidParticipantIE(std::string_view ie, std::int32_t municipality) {
    const std::string uf = pcnAuxiliar::UFCodeToAbbreviation(municipality / 100000);
    return ie.empty() || uf.empty() || qk::IsValidIE(ie, uf);
}
// A key of blanks passes like an empty one; any other goes to the validator untrimmed.
bool IsValidAccessKey(std::string_view key) { return TrimView(key).empty() || pcnAuxiliar::IsValidAccessKey(key); }
bool IsValidCEP(std::string_view cep, std::string_view uf) { return !cep.empty() && qk::IsValidCEP(cep, uf); }

bool IsValidMunicipalityCode(std::int32_t code) {
    return std::find(std::begin(kMunicipalities), std::end(kMunicipalities), code) != std::end(kMunicipalities);
}

// "7" fails for its length, which is why the item writer fills it to "07" first.
bool IsValidGenreCode(std::string_view code) {
    return code.size() == 2 && code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9';
}

// The model picks the list: "00" passes for "29" but not for "06". Other models fail with any
// class.
bool IsValidConsumptionClass(std::string_view model, std::string_view consumptionClass) {
    if (model == "06" || model == "28") return Holds(kEnergyAndGasClasses, consumptionClass);
    if (model == "29") return Holds(kWaterClasses, consumptionClass);
    return false;
}

std::string PadLeftZeros(std::string_view text, int length) { return PadLeft(text, length, '0'); }

}  // namespace qk::sped::SpedValidation
