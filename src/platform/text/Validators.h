#pragma once

#include <string>
#include <string_view>

namespace qk {

// Document validators. Each returns "" for a valid document, otherwise the message
// shown to the user. CPF, CNPJ, state registration and CEP accept their usual
// punctuation (".", "-", "/" and blanks) around the digits; a GTIN must be digits only.

// 11 digits, modulus-11 check digits; a run of one repeated digit is refused.
std::string ValidateCPF(std::string_view cpf);
// 14 digits, modulus-11 check digits; a run of one repeated digit is refused.
std::string ValidateCNPJ(std::string_view cnpj);
// The state registration under the rule of the state `uf` (two letters, any case).
// "ISENTO" (any case, blanks around) is accepted for every state. São Paulo's rural
// producer registrations are written with a leading "P".
std::string ValidateIE(std::string_view ie, std::string_view uf);
// GTIN-8, -12, -13 or -14 with the GS1 check digit.
std::string ValidateGTIN(std::string_view gtin);
// 8 digits; with a state, the CEP must lie in one of that state's ranges.
std::string ValidateCEP(std::string_view cep, std::string_view uf = {});

inline bool IsValidCPF(std::string_view cpf) { return ValidateCPF(cpf).empty(); }
inline bool IsValidCNPJ(std::string_view cnpj) { return ValidateCNPJ(cnpj).empty(); }
inline bool IsValidIE(std::string_view ie, std::string_view uf) { return ValidateIE(ie, uf).empty(); }
inline bool IsValidGTIN(std::string_view gtin) { return ValidateGTIN(gtin).empty(); }
inline bool IsValidCEP(std::string_view cep, std::string_view uf = {}) { return ValidateCEP(cep, uf).empty(); }

// Written forms for display. A text whose digits do not fit the form is returned as
// it came. FormatIE follows each state's usual grouping ("110.042.490.114" for SP,
// "P-01100424.3/002" for a rural producer there) and keeps "ISENTO" as it is.
std::string FormatIE(std::string_view ie, std::string_view uf);
std::string FormatCEP(std::string_view cep);     // 99999-999
std::string FormatPhone(std::string_view phone); // (99)99999-9999, (99)9999-9999, 99999-9999, 9999-9999

// The characters of a CNPJ, marks dropped: its digits, and its letters (in
// capitals) when it has the alphanumeric form (14, the last two digits).
std::string CnpjCharacters(std::string_view text);
// More than 11 digits or letters: a CNPJ; fewer: a CPF, whatever the marks.
inline bool ReadsAsCnpj(std::string_view text) { return CnpjCharacters(text).size() > 11; }
// The CNPJ and CPF masks, 99.999.999/9999-99 and 999.999.999-99, laid over the
// text's characters whatever their count (a CNPJ's digits and letters, a CPF's
// digits): a short text gets the marks it reaches.
// hidden gives the asterisks a presentation of the program shows instead.
std::string FormatCNPJ(std::string_view text, bool hidden = false);
std::string FormatCPF(std::string_view text, bool hidden = false);
// 14 characters: the CNPJ mask; 11 digits: the CPF mask; anything else: the
// text as it came.
std::string FormatCNPJOrCPF(std::string_view text, bool hidden = false);

// True for the 27 state abbreviations (upper case).
bool IsValidStateUF(std::string_view uf);

} // namespace qk
