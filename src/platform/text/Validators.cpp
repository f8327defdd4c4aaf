/*
 * Validates and formats Brazilian tax numbers, state registrations, postal codes and phone
 * numbers, and validates GTINs. The validators return an empty string for a good value and a
 * Portuguese message otherwise; they strip or test the characters first, then the length, and only
 * then the check digits or ranges. Check digits are described as data, a position, a rule and
 * weights, and DigitOk compares the written digit with the one ExpectedDigit derives. State
 * registrations and postal codes are looked up in constant tables keyed by an upper-case state
 * code. The formatters check no digits.
 */
#include "platform/text/Validators.h"

#include "platform/text/CalcDigito.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qk {

namespace {

// How a weighted sum becomes a check digit: the usual moduli, and three
// states' own rules over them.
enum class DvRule : uint8_t {
    Mod11,         // r = sum % 11; 0 when r < 2, else 11 - r
    // Differs from Mod11 only when r is 0: 11 - 0 = 11 becomes 1 here, where Mod11 gives 0. With r
    // = 1 both give 0.
    Mod11Wrap,     // 11 - r, and 10 or 11 become 0 or 1
    Mod11LastDigit,// last digit of sum % 11
    Mod9,          // sum % 9
    Mod10,         // (10 - sum % 10) % 10
    // A product of two digits counts as their sum: 8 times 2 is 16 and adds 7.
    Mod10DigitSum, // Mod10 on the sum of the digits of each product
    Amazonas,      // sum < 11: 11 - sum; else Mod11
    Amapa,         // Mod11 with a constant and a fall-back digit by number range
    Goias,         // Mod11, but r = 1 gives 1 inside one number range
};

// The longest number handled, a CNPJ or a 14-digit state registration. A longer layout needs this
// raised first, as the weight arrays have this size and ExpectedDigit ignores digits beyond it.
constexpr int MaxDigits = 14;

// One check digit: the weight of every position (0 = not counted) and its own position.
struct CheckDigit {
    // A negative position means that there is no such check digit, and DigitOk then accepts; None
    // relies on this default.
    int8_t position = -1;
    DvRule rule = DvRule::Mod11;
    // Written from the first digit of the number. Positions not listed are zero, which keeps the
    // check digit itself, and whatever follows it, out of its own sum.
    std::array<int, MaxDigits> weights{};
};

// One way a state writes its registrations.
struct IeLayout {
    // Several entries may share a state and a length, as Bahia's do with different prefixes;
    // ValidateIE accepts a number that satisfies any one of them.
    std::string_view uf;
    int8_t length;
    std::string_view prefixes; // comma-separated; '?' matches any digit; "" = any
    std::array<CheckDigit, 2> checks;
    bool ruralP = false;       // written with a leading "P"
};

using W = std::array<int, MaxDigits>;

constexpr CheckDigit Dv(int position, DvRule rule, W weights)
{
    return CheckDigit{static_cast<int8_t>(position), rule, weights};
}

constexpr CheckDigit None{};

// The published check-digit rules of the 27 states.
constexpr IeLayout IeLayouts[] = {
    {"AC", 13, "01", {Dv(11, DvRule::Mod11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}),
                      Dv(12, DvRule::Mod11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}},
    {"AL", 9, "24", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"AP", 9, "03", {Dv(8, DvRule::Amapa, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"AM", 9, "", {Dv(8, DvRule::Amazonas, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    // Bahia: the last digit is computed first and enters the other one; the first
    // digit (8 digits) or the second (9 digits) chooses modulus 10 or 11.
    {"BA", 8, "0,1,2,3,4,5,8", {Dv(7, DvRule::Mod10, {7, 6, 5, 4, 3, 2}),
                                Dv(6, DvRule::Mod10, {8, 7, 6, 5, 4, 3, 0, 2})}},
    {"BA", 8, "6,7,9", {Dv(7, DvRule::Mod11, {7, 6, 5, 4, 3, 2}),
                        Dv(6, DvRule::Mod11, {8, 7, 6, 5, 4, 3, 0, 2})}},
    {"BA", 9, "?0,?1,?2,?3,?4,?5,?8", {Dv(8, DvRule::Mod10, {8, 7, 6, 5, 4, 3, 2}),
                                       Dv(7, DvRule::Mod10, {9, 8, 7, 6, 5, 4, 3, 0, 2})}},
    {"BA", 9, "?6,?7,?9", {Dv(8, DvRule::Mod11, {8, 7, 6, 5, 4, 3, 2}),
                           Dv(7, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 0, 2})}},
    {"CE", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"DF", 13, "07,08", {Dv(11, DvRule::Mod11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}),
                         Dv(12, DvRule::Mod11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}},
    {"ES", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"GO", 9, "10,11,15,20,21,22,23,24,25,26,27,28,29", {Dv(8, DvRule::Goias, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"MA", 9, "12", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"MT", 11, "", {Dv(10, DvRule::Mod11, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"MS", 9, "28,50", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    // Minas Gerais: the first digit is the classic "insert a zero after the county
    // code, weights 1-2, add the digits of the products"; its weights are written here
    // on the positions of the registration itself.
    {"MG", 13, "", {Dv(11, DvRule::Mod10DigitSum, {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}),
                    Dv(12, DvRule::Mod11, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})}},
    {"PA", 9, "15,75,76,77,78,79", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"PB", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"PR", 10, "", {Dv(8, DvRule::Mod11, {3, 2, 7, 6, 5, 4, 3, 2}),
                    Dv(9, DvRule::Mod11, {4, 3, 2, 7, 6, 5, 4, 3, 2})}},
    {"PE", 9, "", {Dv(7, DvRule::Mod11, {8, 7, 6, 5, 4, 3, 2}),
                   Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2})}},
    {"PE", 14, "", {Dv(13, DvRule::Mod11Wrap, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"PI", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"RJ", 8, "", {Dv(7, DvRule::Mod11, {2, 7, 6, 5, 4, 3, 2}), None}},
    {"RN", 9, "20", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"RN", 10, "20", {Dv(9, DvRule::Mod11, {10, 9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"RS", 10, "", {Dv(9, DvRule::Mod11, {2, 9, 8, 7, 6, 5, 4, 3, 2}), None}},
    // Rondônia: 14 digits since 2000; the older 9 digits skip the county code.
    {"RO", 14, "", {Dv(13, DvRule::Mod11Wrap, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"RO", 9, "", {Dv(8, DvRule::Mod11Wrap, {0, 0, 0, 6, 5, 4, 3, 2}), None}},
    {"RR", 9, "24", {Dv(8, DvRule::Mod9, {1, 2, 3, 4, 5, 6, 7, 8}), None}},
    {"SC", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"SP", 12, "", {Dv(8, DvRule::Mod11LastDigit, {1, 3, 4, 5, 6, 7, 8, 10}),
                    Dv(11, DvRule::Mod11LastDigit, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})}},
    {"SP", 12, "", {Dv(8, DvRule::Mod11LastDigit, {1, 3, 4, 5, 6, 7, 8, 10}), None}, true},
    {"SE", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    // Tocantins: 9 digits now; the older 11 carry a kind code in digits 3-4, outside the sum.
    {"TO", 9, "", {Dv(8, DvRule::Mod11, {9, 8, 7, 6, 5, 4, 3, 2}), None}},
    {"TO", 11, "??01,??02,??03,??99", {Dv(10, DvRule::Mod11, {9, 8, 0, 0, 7, 6, 5, 4, 3, 2}), None}},
};

// ValidateIE and ValidateCEP refuse a code that is not listed here before they look at their own
// tables, so a state added to those must be added here too.
constexpr std::string_view States[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                       "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// CEP ranges of each state, first and last five-digit prefix.
struct CepRange {
    // Both ends belong to the range. A state may have several entries, as AM, DF and GO do, so a
    // search has to go on after a miss.
    std::string_view uf;
    int first, last;
};

constexpr CepRange CepRanges[] = {
    {"SP", 1000, 19999}, {"RJ", 20000, 28999}, {"ES", 29000, 29999}, {"MG", 30000, 39999},
    {"BA", 40000, 48999}, {"SE", 49000, 49999}, {"PE", 50000, 56999}, {"AL", 57000, 57999},
    {"PB", 58000, 58999}, {"RN", 59000, 59999}, {"CE", 60000, 63999}, {"PI", 64000, 64999},
    {"MA", 65000, 65999}, {"PA", 66000, 68899}, {"AP", 68900, 68999}, {"AM", 69000, 69299},
    {"RR", 69300, 69399}, {"AM", 69400, 69899}, {"AC", 69900, 69999}, {"DF", 70000, 72799},
    {"GO", 72800, 72999}, {"DF", 73000, 73699}, {"GO", 73700, 76799}, {"RO", 76800, 76999},
    {"TO", 77000, 77999}, {"MT", 78000, 78899}, {"MS", 79000, 79999}, {"PR", 80000, 87999},
    {"SC", 88000, 89999}, {"RS", 90000, 99999},
};

// The written form of each state's registrations; '9' is a digit.
struct IeMask {
    // A state with several lengths has one mask for each, and FormatIE takes the first whose count
    // of '9' equals the count of digits. A leading 'P' marks the mask for rural registrations.
    std::string_view uf;
    std::string_view mask;
};

constexpr IeMask IeMasks[] = {
    {"AC", "99.999.999/999-99"}, {"AL", "999999999"},       {"AP", "999999999"},
    {"AM", "99.999.999-9"},      {"BA", "999999-99"},       {"BA", "9999999-99"},
    {"CE", "99999999-9"},        {"DF", "99999999999-99"},  {"ES", "999.999.99-9"},
    {"GO", "99.999.999-9"},      {"MA", "999999999"},       {"MT", "9999999999-9"},
    {"MS", "99999999-9"},        {"MG", "999.999.999/9999"}, {"PA", "99-999999-9"},
    {"PB", "99999999-9"},        {"PR", "99999999-99"},     {"PE", "9999999-99"},
    {"PE", "99.9.999.9999999-9"}, {"PI", "999999999"},      {"RJ", "99.999.99-9"},
    {"RN", "99.999.999-9"},      {"RN", "99.9.999.999-9"},  {"RS", "999/9999999"},
    {"RO", "999.99999-9"},       {"RO", "9999999999999-9"}, {"RR", "99999999-9"},
    {"SC", "999.999.999"},       {"SP", "999.999.999.999"}, {"SP", "P-99999999.9/999"},
    {"SE", "99999999-9"},        {"TO", "999999999"},       {"TO", "99.99.999999-9"},
};

// The digits laid into the mask, or "" when their count differs from the mask's.
std::string ApplyDigitMask(std::string_view digits, std::string_view mask)
{
    // The counts must agree before the loop, which takes the next digit for each '9' without
    // testing that one is left. Callers read the empty result as "does not fit" and try another
    // mask or give the text back.
    if (static_cast<size_t>(std::count(mask.begin(), mask.end(), '9')) != digits.size())
        return {};
    std::string out;
    size_t next = 0;
    for (char m : mask)
        out += m == '9' ? digits[next++] : m;
    return out;
}

int DigitAt(std::string_view d, int i)
{
    return d[static_cast<size_t>(i)] - '0';
}

// The value of the first count digits, which must exist. The callers ask for 8 at most, so the
// result fits even a 32-bit long.
long Number(std::string_view d, int count)
{
    long n = 0;
    for (int i = 0; i < count; ++i)
        n = n * 10 + DigitAt(d, i);
    return n;
}

// Amazonas, Amapa and Goias fall to the default: they start from the plain modulus 11 result, and
// ExpectedDigit then adjusts it.
const ModulusRule& RuleOf(DvRule rule)
{
    switch (rule) {
    case DvRule::Mod11Wrap:
        return kMod11Wrap;
    case DvRule::Mod11LastDigit:
        return kMod11Remainder;
    case DvRule::Mod9:
        return kMod9;
    case DvRule::Mod10:
        return kMod10;
    case DvRule::Mod10DigitSum:
        return kMod10ProductDigits;
    default:
        return kMod11;
    }
}

// The digit that the rule demands at c.position, worked out from the digits as written. It may be
// 10 or 11 under the Amazonas rule, and since a written digit is at most 9, such a number can
// never match.
int ExpectedDigit(std::string_view d, const CheckDigit& c)
{
    // one weight per position, listed from the rightmost digit
    const size_t n = std::min(d.size(), static_cast<size_t>(MaxDigits));
    // The weight tables run from the left, so they are turned around here: for 9 digits,
    // weights[8] goes to fromRight[0]. The weight of the check digit is zero and travels along,
    // which lets the whole number be passed without cutting it.
    std::array<int, MaxDigits> fromRight{};
    for (size_t i = 0; i < n; ++i)
        fromRight[i] = c.weights[n - 1 - i];
    const ModulusResult m = WeightedModulus(d.substr(0, n), std::span<const int>(fromRight.data(), n), RuleOf(c.rule));
    const int sum = m.sum, r = m.remainder;
    switch (c.rule) {
    case DvRule::Amazonas:
        return sum < 11 ? 11 - sum : m.digit;
    case DvRule::Amapa: {
        // Compared as a number, so the leading zero of the prefix "03" disappears: 03000001 is
        // 3000001.
        long n8 = Number(d, 8);
        int p = 0, fallback = 0;
        if (n8 >= 3000001 && n8 <= 3017000)
            p = 5;
        else if (n8 >= 3017001 && n8 <= 3019022) {
            p = 9;
            fallback = 1;
        }
        // For 03012345 the weighted sum is 24 + 6 + 10 + 12 + 12 + 10 = 74 and p is 5; 79 % 11 is
        // 2, so the digit is 9. The subtraction gives 1 to 11: 10 becomes 0, and 11 becomes 1 in
        // the second range and 0 elsewhere.
        int dv = 11 - (sum + p) % 11;
        return dv == 10 ? 0 : dv == 11 ? fallback : dv;
    }
    case DvRule::Goias:
        // Only a remainder of 1 is special, because 11 - 1 = 10 is not a single digit; the number
        // range decides whether 1 or 0 replaces it.
        if (r == 1) {
            long n8 = Number(d, 8);
            return n8 >= 10103105 && n8 <= 10119997 ? 1 : 0;
        }
        return m.digit;
    default:
        return m.digit;
    }
}

// Each check digit is tested against the others as written, not as computed, so the order in which
// a caller tests them does not change the answer.
bool DigitOk(std::string_view d, const CheckDigit& c)
{
    if (c.position < 0)
        return true;
    if (c.rule == DvRule::Goias && Number(d, 8) == 11094402) // the one registration with two digits
        return DigitAt(d, c.position) <= 1;
    return ExpectedDigit(d, c) == DigitAt(d, c.position);
}

// One matching alternative is enough. "?6" looks only at the second digit, which is how the
// 9-digit Bahia numbers choose their modulus. An alternative longer than the number does not
// match.
bool PrefixOk(std::string_view d, std::string_view prefixes)
{
    if (prefixes.empty())
        return true;
    for (const std::string& p : Split(prefixes, ',')) {
        bool match = p.size() <= d.size();
        for (size_t i = 0; match && i < p.size(); ++i)
            match = p[i] == '?' || p[i] == d[i];
        if (match)
            return true;
    }
    return false;
}

// The text without its punctuation; false when anything else than digits is left.
bool StripPunctuation(std::string_view text, std::string& digits)
{
    // Cleared first, so a reused string holds nothing old. After a false result it still has the
    // digits read before the offending character and should not be used.
    digits.clear();
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '.' && c != '-' && c != '/' && c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// Needs a non-empty text, as it reads the first character; ValidateTaxId calls it after the length
// is known to be right.
bool AllSame(std::string_view d)
{
    return d.find_first_not_of(d[0]) == std::string_view::npos;
}

// Runs the tests from the most telling message to the least: missing, foreign characters, wrong
// length, wrong digits. An empty return means valid, so callers must not take it for a failure.
std::string ValidateTaxId(std::string_view text, std::string_view name, size_t length,
                          std::initializer_list<CheckDigit> checks)
{
    std::string d;
    if (Trim(text).empty())
        return std::string(name) + " não informado.";
    if (!StripPunctuation(text, d))
        return std::string(name) + " inválido, o " + std::string(name) + " deve conter somente números.";
    if (d.size() != length)
        return std::string(name) + " inválido, o " + std::string(name) + " deve ter " + std::to_string(length) +
               " dígitos.";
    // Repeated digits can satisfy the arithmetic and have to be refused apart. For 111.111.111-11
    // the weights 10 to 2 add up to 54, remainder 10, digit 1; the weights 11 to 2 add up to 65,
    // again remainder 10 and digit 1.
    if (AllSame(d))
        return std::string(name) + " inválido.";
    for (const CheckDigit& c : checks)
        if (!DigitOk(d, c))
            return std::string(name) + " inválido.";
    return {};
}

// Each length once, in table order, joined for the message: "8 ou 9" for BA, "14 ou 9" for RO, and
// a plain "12" for SP although it has two layouts.
std::string LengthList(std::string_view uf)
{
    std::vector<int> lengths;
    for (const IeLayout& l : IeLayouts)
        if (l.uf == uf && std::find(lengths.begin(), lengths.end(), l.length) == lengths.end())
            lengths.push_back(l.length);
    std::string out;
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i)
            out += i + 1 == lengths.size() ? " ou " : ", ";
        out += std::to_string(lengths[i]);
    }
    return out;
}

} // namespace

// Compares exactly, so the code must be in upper case and without blanks; the validators here trim
// and convert it first.
bool IsValidStateUF(std::string_view uf)
{
    for (std::string_view s : States)
        if (s == uf)
            return true;
    return false;
}

std::string ValidateCPF(std::string_view cpf)
{
    return ValidateTaxId(cpf, "CPF", 11,
                         {Dv(9, DvRule::Mod11, {10, 9, 8, 7, 6, 5, 4, 3, 2}),
                          Dv(10, DvRule::Mod11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2})});
}

std::string ValidateCNPJ(std::string_view cnpj)
{
    return ValidateTaxId(cnpj, "CNPJ", 14,
                         {Dv(12, DvRule::Mod11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}),
                          Dv(13, DvRule::Mod11, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})});
}

// Tries each layout that agrees in state, rural mark and length until one accepts both prefix and
// check digits. The exempt word "ISENTO" is accepted in any case and before the state is looked
// at, so it passes even with an empty or unknown one.
std::string ValidateIE(std::string_view ie, std::string_view ufText)
{
    const std::string uf = UpperCase(Trim(ufText));
    const std::string trimmed = Trim(ie);
    if (SameText(trimmed, "ISENTO"))
        return {};
    if (!IsValidStateUF(uf))
        return "UF inválida para a Inscrição Estadual: \"" + std::string(ufText) + "\".";
    if (trimmed.empty())
        return "Inscrição Estadual não informada.";
    std::string_view body = trimmed;
    const bool rural = !body.empty() && (body[0] == 'P' || body[0] == 'p');
    // The 'P' is taken off before the punctuation is stripped, because any letter left in the body
    // makes StripPunctuation fail. Only SP has a layout for it.
    if (rural)
        body.remove_prefix(1);
    std::string d;
    if (!StripPunctuation(body, d) || d.empty() || (rural && uf != "SP"))
        return "Inscrição Estadual inválida, a Inscrição Estadual deve conter somente números.";
    // Separates the two failures: no layout of this length, where the message lists the right
    // ones, and a known length whose prefix or check digits are wrong.
    bool lengthKnown = false;
    for (const IeLayout& l : IeLayouts) {
        if (l.uf != uf || l.ruralP != rural || static_cast<size_t>(l.length) != d.size())
            continue;
        lengthKnown = true;
        if (PrefixOk(d, l.prefixes) && DigitOk(d, l.checks[0]) && DigitOk(d, l.checks[1]))
            return {};
    }
    if (!lengthKnown)
        return "Inscrição Estadual inválida para " + uf + ", a Inscrição Estadual deve ter " + LengthList(uf) +
               " dígitos.";
    return "Inscrição Estadual inválida para " + uf + ".";
}

// Unlike the other validators, it strips nothing: blanks or punctuation in the text make it
// invalid.
std::string ValidateGTIN(std::string_view gtin)
{
    if (!IsDigits(gtin))
        return "Código GTIN inválido, o código GTIN deve conter somente números.";
    const size_t n = gtin.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
    // The weights depend on the length, so they are filled in here; the check digit's own stays 0.
    // For 12345670 the products are 3 + 2 + 9 + 4 + 15 + 6 + 21 = 60, a multiple of 10, so the
    // last digit must be 0.
    CheckDigit c = Dv(static_cast<int>(n) - 1, DvRule::Mod10, {});
    for (size_t i = 0; i + 1 < n; ++i) // weights 3, 1, 3, ... from the digit before the check digit
        c.weights[i] = (n - 1 - i) % 2 == 1 ? 3 : 1;
    return DigitOk(gtin, c) ? std::string() : "Código GTIN inválido.";
}

// Punctuation already in the text is dropped before the mask is laid on, so formatting twice gives
// the same result. When no mask of the state fits, the text comes back exactly as given,
// untrimmed.
std::string FormatIE(std::string_view ie, std::string_view ufText)
{
    const std::string uf = UpperCase(Trim(ufText));
    const std::string trimmed = Trim(ie);
    const bool rural = !trimmed.empty() && (trimmed[0] == 'P' || trimmed[0] == 'p');
    const std::string digits = OnlyDigits(trimmed);
    for (const IeMask& m : IeMasks) {
        if (m.uf != uf || (m.mask[0] == 'P') != rural)
            continue;
        std::string out = ApplyDigitMask(digits, m.mask);
        if (!out.empty())
            return out;
    }
    return std::string(ie);
}

std::string FormatCEP(std::string_view cep)
{
    std::string out = ApplyDigitMask(OnlyDigits(cep), "99999-999");
    return out.empty() ? std::string(cep) : out;
}

// Reduces the number to area code and subscriber, then picks the mask by digit count. 01133334444
// loses its zero and becomes "(11)3333-4444". The prefix 55 is cut only from 12 or 13 digits, so
// an 11-digit number in area code 55 keeps it. The tests on the second to fourth digits leave the
// zero on numbers such as 0800.
std::string FormatPhone(std::string_view phone)
{
    std::string digits = OnlyDigits(phone);
    // Written with the country code or the trunk zero: the number people dial.
    if ((digits.size() == 12 || digits.size() == 13) && digits.compare(0, 2, "55") == 0)
        digits.erase(0, 2);
    else if ((digits.size() == 11 || digits.size() == 12) && digits[0] == '0' && digits[1] != '0' &&
             digits.compare(2, 2, "00") != 0)
        digits.erase(0, 1);
    // The masks take 11, 10, 9 and 8 digits, so at most one fits and their order has no effect.
    for (std::string_view mask : {"(99)99999-9999", "(99)9999-9999", "99999-9999", "9999-9999"}) {
        std::string out = ApplyDigitMask(digits, mask);
        if (!out.empty())
            return out;
    }
    return std::string(phone);
}

namespace {

struct MaskMark {
    size_t pos; // counted from 1 in the growing text; beyond its end the mark is appended
    const char* text;
};

// Marks in the order they go in.
constexpr MaskMark CnpjMarks[] = {{13, "-"}, {9, "/"}, {6, "."}, {3, "."}};
// Listed from right to left, so that a mark put in does not shift the places of those still to
// come. With 12345678909 the "-" goes before the tenth character, then the dots before the seventh
// and the fourth: 123.456.789-09.
constexpr MaskMark CpfMarks[] = {{10, "-"}, {7, "."}, {4, "."}};

// The length is not checked: each mark is added whatever the text holds, so an empty CPF comes out
// as "-..". N is deduced from the table, which lets one function serve both.
template <size_t N>
std::string InsertMarks(std::string s, const MaskMark (&marks)[N])
{
    for (const MaskMark& m : marks) {
        if (m.pos > s.size())
            s += m.text;
        else
            s.insert(m.pos - 1, m.text);
    }
    return s;
}

} // namespace

// Keeps the letters of an alphanumeric CNPJ: 12.ABC.345/01DE-35 gives 12ABC34501DE35. It counts as
// one only with 14 characters, two final digits and at least one letter. In "CNPJ
// 12.345.678/0001-95" the label makes 18 characters, so just the digits are kept.
std::string CnpjCharacters(std::string_view text)
{
    std::string all;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            all += c;
    }
    const bool alphanumeric = all.size() == 14 && std::isdigit((unsigned char)all[12]) &&
                              std::isdigit((unsigned char)all[13]) &&
                              std::any_of(all.begin(), all.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return alphanumeric ? all : OnlyDigits(text);
}

std::string FormatCNPJ(std::string_view text, bool hidden)
{
    return hidden ? "**.***.***/****-**" : InsertMarks(CnpjCharacters(text), CnpjMarks);
}

std::string FormatCPF(std::string_view text, bool hidden)
{
    return hidden ? "**.****.***-**" : InsertMarks(OnlyDigits(text), CpfMarks);
}

// Eleven characters can only be digits here, because letters survive in CnpjCharacters at a length
// of 14 alone. A text of another length is returned as given, without marks.
std::string FormatCNPJOrCPF(std::string_view text, bool hidden)
{
    const std::string chars = CnpjCharacters(text);
    if (chars.size() == 11)
        return FormatCPF(chars, hidden);
    if (chars.size() == 14)
        return FormatCNPJ(chars, hidden);
    return std::string(text);
}

// An empty state limits the check to the eight digits; otherwise the first five must fall in one
// of the state's ranges. 01310-100 has the prefix 1310, which lies within 1000 to 19999 and so
// belongs to SP.
std::string ValidateCEP(std::string_view cep, std::string_view ufText)
{
    std::string d;
    if (!StripPunctuation(cep, d) || d.size() != 8)
        return "CEP inválido, o CEP deve ter 8 dígitos.";
    const std::string uf = UpperCase(Trim(ufText));
    if (uf.empty())
        return {};
    if (!IsValidStateUF(uf))
        return "UF inválida para o CEP: \"" + std::string(ufText) + "\".";
    const long prefix = Number(d, 5);
    for (const CepRange& r : CepRanges)
        if (r.uf == uf && prefix >= r.first && prefix <= r.last)
            return {};
    return "CEP " + d.substr(0, 5) + "-" + d.substr(5) + " não pertence a " + uf + ".";
}

} // namespace qk
