#pragma once
// The questions the SPED writers ask of one field; each answer is a yes or
// no, and the writer words the message.

#include <cstdint>
#include <string>
#include <string_view>

namespace qk::sped::SpedValidation {

bool IsValidUFOrEX(std::string_view uf);  // the 27 states and "EX"
bool IsValidCNPJ(std::string_view cnpj);  // empty passes
bool IsValidCPF(std::string_view cpf);    // empty passes
bool IsValidIE(std::string_view ie, std::string_view uf);
// A participant's state registration under the state of its municipality;
// an empty one, or one of a municipality in no state, passes.
bool IsValidParticipantIE(std::string_view ie, std::int32_t municipality);
// An NF-e access key: 44 digits, its check digit, state, month and issuer's
// document right; empty passes.
bool IsValidAccessKey(std::string_view key);
bool IsValidCEP(std::string_view cep, std::string_view uf);
// An IBGE municipality or 9999999, abroad.
bool IsValidMunicipalityCode(std::int32_t code);
bool IsValidGenreCode(std::string_view code);  // "00" to "99"
bool IsValidConsumptionClass(std::string_view model, std::string_view consumptionClass);
std::string PadLeftZeros(std::string_view text, int length);

}  // namespace qk::sped::SpedValidation
