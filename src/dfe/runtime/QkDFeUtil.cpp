/*
 * Builds, formats and checks the identifiers of fiscal documents, and looks up municipalities by
 * code or name. Most functions work on their arguments alone, with digits counted by fixed
 * position, so the length tests must come before characters are indexed. The random code generator
 * and the municipality lookup are the exceptions: each is one static object kept between calls.
 * The validators report a bad value by returning false, while building an access key throws for a
 * tax number it cannot hold.
 */
#include "dfe/runtime/QkDFeUtil.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <sstream>

#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/IbgeLookup.h"
#include "dfe/runtime/SSLUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::QkDFeUtil {


namespace {

// The last two digits of a year written as a two-digit number.
int YearOfTwoDigits(std::string_view digits) { return (digits[0] - '0') * 10 + (digits[1] - '0'); }

// Needs at least two digits; callers test the length first. For 2024 and a spread of 1 it accepts
// 23 to 25.
bool YearWithin(std::string_view digits, int currentYear, int spread) {
    const int year = YearOfTwoDigits(digits);
    const int current = currentYear % 100;
    return year >= current - spread && year <= current + spread;
}

}  // namespace

int GenerateRandomCode(int documentNumber) {
    static std::mt19937 generator{std::random_device{}()};
    // The upper bound keeps the code within the eight digits the access key gives it. Codes
    // refused for this document number are drawn again.
    std::uniform_int_distribution<int> draw(0, 99999998);
    int code = draw(generator);
    while (!pcnAuxiliar::IsAllowedNumericCode(code, documentNumber)) code = draw(generator);
    return code;
}

std::string GenerateAccessKey(int cUF, const DateTime& emission, std::string_view cnpjCpf, int series, int number,
                              int emissionType, int numericCode, int model) {
    // 0 and -1 ask for a random code, anything lower is written as eight zeros, and a positive
    // code is used as given.
    int code = numericCode;
    if (code == 0 || code == -1)
        code = GenerateRandomCode(number);
    else if (code < -1)
        code = 0;
    // Refused before OnlyDigits runs, which would drop the letters and build a key for a different
    // number.
    if (pcnAuxiliar::IsAlphanumericCnpj(Trim(cnpjCpf)))
        throw std::runtime_error("A chave de acesso não admite o CNPJ alfanumérico do emitente: " +
                                 Trim(cnpjCpf));
    // An 11-digit CPF gains three leading zeros; anything beyond 14 digits is cut off.
    std::string document = PadLeft(OnlyDigits(cnpjCpf), 14, '0');
    document.resize(14);
    // The widths 2+4+14+2+3+9+1+8 make 43 digits, and the check digit computed over them completes
    // the 44.
    std::string key = pcnAuxiliar::PadZeros(cUF, 2) + FormatDateTime("yymm", emission) + document + pcnAuxiliar::PadZeros(model, 2) +
                      pcnAuxiliar::PadZeros(series, 3) + pcnAuxiliar::PadZeros(number, 9) + pcnAuxiliar::PadZeros(emissionType, 1) + pcnAuxiliar::PadZeros(code, 8);
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, key);
    return key + IntToStr(digit);
}

// Characters 3 to 6 hold year and month, "2403" for March 2024; the day is not compared.
bool KeyFollowsEmission(std::string_view key, const DateTime& emission) {
    return key.size() == 44 && key.substr(2, 4) == FormatDateTime("yymm", emission);
}

std::string FormatAccessKey(std::string_view key) {
    const std::string digits = OnlyDigits(key);
    std::string out;
    // The last group may be shorter; a full key gives eleven groups of four.
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        if (!out.empty()) out += ' ';
        out += digits.substr(i, 4);
    }
    return out;
}

// "1234" becomes "000.001.234"; a text longer than nine characters comes back without dots.
std::string FormatDocumentNumber(std::string_view text) {
    const std::string n = PadLeft(std::string(text), 9, '0');
    if (n.size() != 9) return n;
    return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3);
}

std::string AnswerTime(const DateTime& d) {
    return IsUnsetDate(d) ? std::string() : FormatDateTime("dd/mm/yyyy hh:nn:ss", d);
}

bool IsXmlSigned(std::string_view xml) {
    // Looked for in place: a signed note is large and this runs on every copy.
    // A tag inside a comment or CDATA is no signature: such a note would go
    // out unsigned. The hidden spans are found only once a tag is.
    constexpr std::string_view tag = "<signature";
    // Only the document's character is lowered, because the tag is already in lower case.
    const auto same = [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; };
    std::optional<HiddenMarkup> hidden;
    for (auto it = std::search(xml.begin(), xml.end(), tag.begin(), tag.end(), same); it != xml.end();
         it = std::search(it + 1, xml.end(), tag.begin(), tag.end(), same)) {
        if (!hidden) hidden.emplace(xml);
        if (!hidden->Hidden(static_cast<std::size_t>(it - xml.begin()))) return true;
    }
    return false;
}

// An empty text and twelve zeros both pass as no registration. Otherwise the year must be within
// one of the current year and the last three digits not all zero.
bool IsValidExportRegistration(std::string_view text, int currentYear) {
    if (text.empty() || text == "000000000000") return true;
    if (text.size() != 12 || !pcnAuxiliar::IsNumeric(text)) return false;
    return YearWithin(text, currentYear, 1) && text.substr(9, 3) != "000";
}

bool IsValidDrawback(std::string_view text, int currentYear) {
    std::string digits = OnlyDigits(text);
    // The 11-digit form starts with a four-digit year; dropping two digits turns "20241234567"
    // into "241234567", so both forms share the checks below.
    if (digits.size() == 11) digits = digits.substr(2);
    if (digits.size() != 9 || !YearWithin(digits, currentYear, 2)) return false;
    return pcnAuxiliar::Modulo11(std::string_view(digits).substr(0, 8)) == digits[8] - '0';
}

bool IsValidRecopi(std::string_view text) {
    const std::string digits = OnlyDigits(text);
    if (digits.size() != 20) return false;
    const std::string_view d(digits);
    // The 19th digit checks the first 18, and the 20th checks the first 19, including that check
    // digit.
    return pcnAuxiliar::Modulo11(d.substr(0, 18), 1, 18) == d[18] - '0' &&
           pcnAuxiliar::Modulo11(d.substr(0, 19), 1, 19) == d[19] - '0';
}

// Two unaccented letters followed by four digits, such as "AB1234".
bool IsValidNve(std::string_view text) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return text.size() == 6 && letter(text[0]) && letter(text[1]) && pcnAuxiliar::IsNumeric(text.substr(2));
}

std::string ComputeCsrtHash(std::string_view csrt, std::string_view accessKey) {
    // The order matters: the CSRT comes first, then the key, and swapping them changes the digest.
    std::istringstream data(std::string(csrt) + std::string(accessKey));
    return EncodeBase64(SSLUtil::DigestStream(data, dgstSHA1));
}

// Returns the same object on each call, so the cache folder given last applies to everyone holding
// the reference. A file name already set is kept and only its folder replaced.
TIbgeLookup& GetIbgeLookup(std::string_view cacheFolder) {
    static TIbgeLookup lookup;
    std::string name = std::filesystem::path(lookup.CacheArquivo()).filename().string();
    if (name.empty()) name = "QkIBGE.txt";
    const std::string folder = cacheFolder.empty() ? ApplicationFolder() : WithPathDelimiter(std::string(cacheFolder));
    lookup.setCacheArquivo(folder + name);
    return lookup;
}

// The code alone identifies the municipality; an unknown one gives an empty name.
std::string GetMunicipalityName(std::string_view /*uf*/, int code, std::string_view cacheFolder) {
    const auto found = GetIbgeLookup(cacheFolder).BuscarPorCodigo(code);
    return found.empty() ? std::string() : found.front().Nome;
}

// Returns 0 when nothing matches, and the first result when several do.
int GetMunicipalityCode(std::string_view name, std::string_view uf, std::string_view cacheFolder) {
    const auto found = GetIbgeLookup(cacheFolder).BuscarPorNome(name, uf);
    return found.empty() ? 0 : found.front().Codigo;
}

}  // namespace qk::QkDFeUtil
