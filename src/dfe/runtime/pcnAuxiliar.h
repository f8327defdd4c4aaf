#pragma once
// Free routines of the fiscal runtime: access-key pieces, state codes, time
// zones, XML text handling and the validators of fiscal field contents.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

namespace qk {
class TTimeZoneConf;
}

namespace qk::pcnAuxiliar {

struct StateRow {
    std::string_view uf;
    int code;
};
// The 27 states and their IBGE codes, in the order every state table keeps.
inline constexpr std::array<StateRow, 27> kStates{{
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}}};

// --- state codes ------------------------------------------------------------
std::string UFCodeToAbbreviation(int code);      // 90 and 91 give "DF"; invalid gives ""
int UFAbbreviationToCode(std::string_view uf);   // 0 for "EX" and anything not a state
bool IsValidUFCode(int code);                    // the 27 states, 90 and 91
bool IsValidUFOrEX(std::string_view uf);         // the 27 states and "EX", exact case

// --- access key -------------------------------------------------------------
bool IsAllowedNumericCode(int code, int documentNumber);
// The modulus-11 digit of exactly 43 digits (others: false and digit 0).
bool ComputeKeyCheckDigit(int& digit, std::string_view text);
bool IsValidAccessKey(std::string_view text);
int ExtractUFCodeFromKey(std::string_view key);
std::string ExtractModelFromKey(std::string_view key);
int ExtractSeriesFromKey(std::string_view key);
int ExtractRandomCodeFromKey(std::string_view key);
int ExtractEmissionTypeFromKey(std::string_view key);
std::string ExtractDocumentFromKey(std::string_view key);
int ExtractCheckDigitFromKey(std::string_view key);

// --- time zone --------------------------------------------------------------
TTimeZoneConf& GetTimeZoneConf();
// The offset written after XML date-times ("-03:00"), by the global setting.
std::string GetUtcOffsetForUF(std::string_view uf, const DateTime& when);
std::string GetSystemUtcOffset();
bool IsSummerTime(std::string_view uf, const DateTime& when);
std::string FormatXmlDateTime(const DateTime& when);  // "yyyy-mm-ddThh:nn:ss"
// The UTC offset an XML date-time ends with ("-02:00"); "" when none.
std::string UtcOffsetOf(std::string_view text);

// --- XML text ---------------------------------------------------------------
std::string FilterXmlText(bool collapseBlanks, std::string_view text, bool removeAccents,
                          bool replaceLineBreaks, std::string_view lineBreak);
// The text with its entities (the XML ones, the accented-letter ones and
// character references) decoded once, trimmed; a CDATA section's text as it
// stands.
std::string DecodeXmlEntities(std::string_view text);
// The same decoding, appended to `out` as it comes, blanks included.
void AppendDecodedEntities(std::string& out, std::string_view text);
std::string IfThenText(bool condition, std::string_view whenTrue, std::string_view whenFalse);
std::string PadZeros(int64_t value, int width);
// 1-based position of `sub` at or after `start`; 0 when absent.
int PosFrom(std::string_view sub, std::string_view text, int start);
bool TextMatchesPipeList(std::string_view text, std::string_view list);
bool IsNumeric(std::string_view text);

// Modulus-11 check digit of a digit text: weights from `firstWeight` at the
// rightmost digit leftwards, back to `firstWeight` after `lastWeight`;
// remainders 0 and 1 give 0.
int Modulo11(std::string_view digits, int firstWeight = 2, int lastWeight = 9);

// --- field validators -------------------------------------------------------
bool IsValidYearMonth(std::string_view text);
// 1: a listed country; 0: unlisted with a right check digit; -1: malformed.
int IsValidCountryCode(int code);
bool IsValidServiceListItem(int code);
bool IsValidCnpj(std::string_view text);
// Twelve digits or capital letters, at least one a letter, and two digits:
// the CNPJ form issued from July 2026, which the layouts installed here and
// the check-digit routine do not take yet.
bool IsAlphanumericCnpj(std::string_view text);
bool IsValidCpf(std::string_view text);
bool IsValidCnpjOrCpf(std::string_view text);
bool IsValidStateRegistration(std::string_view ie, std::string_view uf);
bool IsValidReferencedModel(int model, double layoutVersion);
bool IsValidMunicipalityCode(int32_t code);
bool IsValidSuframa(std::string_view text);

}  // namespace qk::pcnAuxiliar
