/*
 * Checks, takes apart and formats the codes and texts of fiscal documents, using fixed tables and
 * functions that keep no state between calls. The access key readers share one layout of positions
 * counted from 1, and IsValidAccessKey builds on them to check the state, the month and the
 * holder's document after the check digit. FilterXmlText escapes a text for XML, and
 * DecodeXmlEntities turns references back into characters through ReferenceAt. Check digits of
 * keys, countries and Suframa numbers go through Modulo11, while municipality codes have a rule of
 * their own.
 */
#include "dfe/runtime/pcnAuxiliar.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/text/CalcDigito.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk::pcnAuxiliar {

namespace {

// Country codes of the central bank's table, as the NF-e layout lists them.
constexpr int kCountryCodes[] = {
    132, 175, 230, 310, 370, 400, 418, 434, 477, 531, 590, 639, 647, 655, 698, 728, 
    736, 779, 809, 817, 833, 850, 876, 884, 906, 930, 973, 981, 1015, 1058, 1082, 1112, 
    1155, 1198, 1279, 1376, 1414, 1457, 1490, 1504, 1508, 1511, 1538, 1546, 1589, 1600, 1619, 1635, 
    1651, 1694, 1732, 1775, 1830, 1872, 1902, 1937, 1953, 1961, 1988, 1996, 2291, 2321, 2356, 2399, 
    2402, 2437, 2445, 2453, 2461, 2470, 2496, 2518, 2534, 2550, 2593, 2674, 2712, 2755, 2810, 2852, 
    2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 3255, 3298, 3310, 3344, 3379, 3417, 3450, 
    3514, 3557, 3573, 3595, 3611, 3654, 3697, 3727, 3751, 3794, 3832, 3867, 3913, 3964, 3999, 4030, 
    4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 
    4588, 4618, 4642, 4677, 4723, 4740, 4766, 4774, 4855, 4880, 4885, 4901, 4936, 4944, 4952, 4979, 
    4985, 4995, 5010, 5053, 5070, 5088, 5118, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5452, 
    5487, 5517, 5568, 5665, 5738, 5754, 5762, 5780, 5800, 5860, 5894, 5932, 5991, 6033, 6076, 6114, 
    6238, 6254, 6289, 6408, 6475, 6602, 6653, 6700, 6750, 6769, 6777, 6781, 6858, 6874, 6904, 6912, 
    6955, 6971, 7005, 7056, 7102, 7153, 7200, 7285, 7315, 7358, 7370, 7412, 7447, 7480, 7501, 7544, 
    7560, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803, 7820, 7838, 7889, 7919, 7951, 8001, 8052, 
    8109, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 8486, 8508, 8583, 8630, 8664, 
    8702, 8737, 8885, 8907, 8958, 9903, 9946, 9950, 9970
};

// Items of the municipal service list (Complementary Law 116/2003 as amended),
// written without the dot: 1401 is item 14.01.
constexpr int kServiceItems[] = {
    101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 302, 303, 304, 305, 401, 402, 
    403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 
    419, 420, 421, 422, 423, 501, 502, 503, 504, 505, 506, 507, 508, 509, 601, 602, 
    603, 604, 605, 606, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 
    713, 716, 717, 718, 719, 720, 721, 722, 801, 802, 901, 902, 903, 1001, 1002, 1003, 
    1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1105, 1201, 1202, 1203, 1204, 
    1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1215, 1216, 1217, 1302, 1303, 1304, 1305, 
    1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1414, 1501, 1502, 
    1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 
    1601, 1602, 1701, 1702, 1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712, 1713, 1714, 1715, 
    1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724, 1725, 1801, 1901, 2001, 2002, 2003, 2101, 
    2201, 2301, 2401, 2501, 2502, 2503, 2504, 2505, 2601, 2701, 2801, 2901, 3001, 3101, 3201, 3301, 
    3401, 3501, 3601, 3701, 3801, 3901, 4001
};

// Municipality codes whose check digit does not follow the rule.
constexpr int32_t kMunicipalityExceptions[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                               3152131, 4305871, 5203939, 5203962};

// The scan is linear, so the tables need not be sorted.
template <std::size_t N>
bool Contains(const int (&list)[N], int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Positions counted from 1; a piece that is not a number gives 0.
int NumberAt(std::string_view text, std::size_t position, std::size_t width) {
    // substr raises when it starts past the end, hence the guard. A width that runs over the end
    // is only cut short, so a truncated text yields a number from fewer digits.
    if (position == 0 || position > text.size()) return 0;
    int64_t value = 0;
    return TryParseInt(text.substr(position - 1, width), value) ? static_cast<int>(value) : 0;
}

// Same positions as NumberAt, but the piece stays text, so leading zeros and other characters
// survive.
std::string_view Piece(std::string_view text, std::size_t position, std::size_t width) {
    if (position == 0 || position > text.size()) return {};
    return text.substr(position - 1, width);
}

// The code point of the digits of a character reference, or false when they do
// not name a character XML allows.
bool ParseCodePoint(std::string_view digits, int base, char32_t& cp) {
    // Eight digits fit in 32 bits in either base (FFFFFFFF at most), so the sum below cannot wrap
    // round and pass for an allowed character.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        value = value * base + d;
    }
    // Tab, line feed and carriage return are the only control characters below 0x20 let through;
    // the surrogates D800 to DFFF, FFFE and FFFF are left out.
    const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                         (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    // Written even when the value is refused, so the result must be looked at before the code
    // point is used.
    cp = value;
    return allowed;
}

// The name includes the "&" and the ";", so it is compared with the whole reference.
struct Entity {
    std::string_view name;
    std::string_view text;
};
// The accented-letter entities some issuers write into their files, taken as
// the letters they name.
constexpr Entity kLetterEntities[] = {
    {"&aacute;", "á"}, {"&agrave;", "à"}, {"&acirc;", "â"}, {"&atilde;", "ã"}, {"&auml;", "ä"},
    {"&eacute;", "é"}, {"&egrave;", "è"}, {"&ecirc;", "ê"}, {"&euml;", "ë"},  {"&iacute;", "í"},
    {"&igrave;", "ì"}, {"&icirc;", "î"},  {"&iuml;", "ï"},  {"&oacute;", "ó"}, {"&ograve;", "ò"},
    {"&ocirc;", "ô"},  {"&otilde;", "õ"}, {"&ouml;", "ö"},  {"&uacute;", "ú"}, {"&ugrave;", "ù"},
    {"&ucirc;", "û"},  {"&uuml;", "ü"},   {"&ccedil;", "ç"}, {"&ntilde;", "ñ"}, {"&Aacute;", "Á"},
    {"&Agrave;", "À"}, {"&Acirc;", "Â"},  {"&Atilde;", "Ã"}, {"&Auml;", "Ä"},  {"&Eacute;", "É"},
    {"&Egrave;", "È"}, {"&Ecirc;", "Ê"},  {"&Euml;", "Ë"},  {"&Iacute;", "Í"}, {"&Igrave;", "Ì"},
    {"&Icirc;", "Î"},  {"&Iuml;", "Ï"},   {"&Oacute;", "Ó"}, {"&Ograve;", "Ò"}, {"&Ocirc;", "Ô"},
    {"&Otilde;", "Õ"}, {"&Ouml;", "Ö"},   {"&Uacute;", "Ú"}, {"&Ugrave;", "Ù"}, {"&Ucirc;", "Û"},
    {"&Uuml;", "Ü"},   {"&Ccedil;", "Ç"}, {"&Ntilde;", "Ñ"}, {"&ordm;", "º"},  {"&ordf;", "ª"},
    {"&deg;", "°"},    {"&nbsp;", " "},
};
// The longest of them, "&aacute;".
constexpr std::size_t kLongestLetterEntity = 8;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A reference and what it stands for: a text, or a code point; length 0
// when none starts there.
struct Reference {
    // Counts from the "&" through the ";", so that adding it to the position of the "&" lands just
    // after the reference.
    std::size_t length = 0;
    std::string_view text;
    char32_t codePoint = 0;
    bool isCodePoint = false;
};

// The reference that starts `rest` (at its "&"). Only the characters a
// reference can span are looked at, and an "&" followed by neither a letter
// nor "#" at once, so that a text of nothing but "&" costs no more than one
// of letters.
Reference ReferenceAt(std::string_view rest) {
    // The length test also keeps the reads of rest[1] and rest[2] within the text.
    if (rest.size() < 3 || (rest[1] != '#' && !IsAsciiLetter(rest[1]))) return {};
    if (rest[1] != '#') {
        // the five of XML itself, the most frequent, compared letter by letter
        switch (rest[1]) {
            case 'a':
                if (rest.starts_with("&amp;")) return {5, "&"};
                if (rest.starts_with("&apos;")) return {6, "'"};
                break;
            case 'l':
                if (rest.starts_with("&lt;")) return {4, "<"};
                break;
            case 'g':
                if (rest.starts_with("&gt;")) return {4, ">"};
                break;
            case 'q':
                if (rest.starts_with("&quot;")) return {6, "\""};
                break;
            default: break;
        }
        // The window is as long as the longest name, so a ";" further off cannot belong to a known
        // entity and is not searched for.
        const std::size_t semicolon = rest.substr(0, kLongestLetterEntity).find(';');
        if (semicolon == std::string_view::npos) return {};
        const std::string_view name = rest.substr(0, semicolon + 1);
        // The comparison regards case, since "&aacute;" and "&Aacute;" are different letters. An
        // unknown name gives length 0 and stays in the text as written.
        for (const Entity& e : kLetterEntities)
            if (e.name == name) return {name.size(), e.text};
        return {};
    }
    // A character reference ends within eight characters of its first significant
    // one ("10FFFF" needs six): leading zeros, as many as there are, lengthen it
    // without changing it.
    constexpr std::size_t kLongestDigits = 8;
    const bool hex = rest[2] == 'x' || rest[2] == 'X';
    const std::size_t first = hex ? 3 : 2;
    const std::size_t significant = rest.find_first_not_of('0', first);
    if (significant == std::string_view::npos) return {};
    // For "&#0065;" the first significant digit is at 4 and the ";" at 6, so the digits are "65",
    // the letter A, and the length is 7. The window grows with the leading zeros, because it is
    // measured from the first digit after them.
    const std::size_t semicolon = rest.substr(0, significant + kLongestDigits + 1).find(';', significant);
    if (semicolon == std::string_view::npos) return {};
    // a blank before the ";" makes it prose ("&#1 de 2;"), not a reference
    const std::string_view span = rest.substr(significant, semicolon - significant);
    if (std::any_of(span.begin(), span.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
        return {};
    // nothing but zeros keeps one, to be read (and refused) as the zero it is
    const std::size_t from = semicolon == significant && significant > first ? significant - 1 : significant;
    const std::string_view digits = rest.substr(from, semicolon > from ? semicolon - from : 0);
    // The digits are kept as the text too, for a reference that has the right shape but names no
    // allowed character: "&#xZZ;" has length 6 and is replaced by "ZZ".
    Reference r{semicolon + 1, digits};
    r.isCodePoint = ParseCodePoint(digits, hex ? 16 : 10, r.codePoint);
    return r;
}

}  // namespace

// --- state codes ------------------------------------------------------------

bool IsValidUFCode(int code) {
    // Codes 90 and 91 are accepted without looking at the table of states; UFCodeToAbbreviation
    // gives both as "DF".
    if (code == 90 || code == 91) return true;
    return std::any_of(kStates.begin(), kStates.end(), [&](const StateRow& r) { return r.code == code; });
}

bool IsValidUFOrEX(std::string_view uf) { return uf == "EX" || IsValidStateUF(uf); }

// Not reversible for 90 and 91: the "DF" they give leads back to the code in the table's own row.
// An unknown code gives an empty text.
std::string UFCodeToAbbreviation(int code) {
    if (code == 90 || code == 91) return "DF";
    for (const auto& row : kStates)
        if (row.code == code) return std::string(row.uf);
    return {};
}

// The abbreviation must match the table's case exactly; 0 means that it is not there.
int UFAbbreviationToCode(std::string_view uf) {
    for (const auto& row : kStates)
        if (row.uf == uf) return row.code;
    return 0;
}

// --- access key -------------------------------------------------------------

int Modulo11(std::string_view digits, int firstWeight, int lastWeight) {
    // The callers here pass the digits alone and leave both weights to their defaults. They
    // compare the result with the value of a single digit.
    return WeightedModulus(digits, firstWeight, lastWeight, kMod11).digit;
}

// Refuses a code that repeats the document's number, a single digit repeated, or a run of
// consecutive digits. 1234567 is the run 01234567, whose leading zero an integer cannot hold.
bool IsAllowedNumericCode(int code, int documentNumber) {
    static constexpr int kForbidden[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                         77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                         56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
    return code != documentNumber && !Contains(kForbidden, code);
}

// Takes the 43 digits that come before the check digit, with separators ignored. On any other
// count the digit is set to 0, which is also a possible check digit, so only the returned value
// tells failure from success.
bool ComputeKeyCheckDigit(int& digit, std::string_view text) {
    const std::string digits = OnlyDigits(text);
    digit = 0;
    if (digits.size() != 43) return false;
    digit = Modulo11(digits);
    return true;
}

// Characters that are not digits are skipped, so a key printed in groups is accepted. The parts
// are then checked in turn: check digit, state, year and month, holder's document.
bool IsValidAccessKey(std::string_view text) {
    // Gathered on the stack: a key is checked for every note a file lists.
    std::array<char, 44> digits{};
    std::size_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') continue;
        // A 45th digit ends the check before it could be written past the array.
        if (count == digits.size()) return false;
        digits[count++] = c;
    }
    if (count != digits.size()) return false;
    const std::string_view key(digits.data(), digits.size());
    if (Modulo11(key.substr(0, 43)) != key[43] - '0') return false;
    if (!IsValidUFCode(NumberAt(key, 1, 2))) return false;
    // Zero-based here: positions 3 to 6 of the key, two digits of the year and two of the month.
    if (!IsValidYearMonth(key.substr(2, 4))) return false;
    const std::string document = ExtractDocumentFromKey(key);
    // The length of the extracted document tells its kind: 11 digits for a CPF, 14 for a CNPJ.
    return document.size() == 11 ? IsValidCpf(document) : IsValidCnpj(document);
}

int ExtractUFCodeFromKey(std::string_view key) { return NumberAt(OnlyDigits(key), 1, 2); }

// Positions 21 and 22 are read as they stand, without dropping separators; the readers of the
// random code and the emission type therefore reduce the key to digits first.
std::string ExtractModelFromKey(std::string_view key) { return std::string(Piece(key, 21, 2)); }

int ExtractSeriesFromKey(std::string_view key) {
    // A key of digits alone, the usual case, is read where it stands.
    const std::string copy = IsDigits(key) ? std::string() : OnlyDigits(key);
    // The view may point into the copy, so the copy has to live as long as the view is read.
    const std::string_view digits = IsDigits(key) ? key : std::string_view(copy);
    // Keys of model 59 carry nine digits from position 23, where the others carry a series of
    // three.
    return Piece(digits, 21, 2) == "59" ? NumberAt(digits, 23, 9) : NumberAt(digits, 23, 3);
}

int ExtractRandomCodeFromKey(std::string_view key) {
    const std::string digits = OnlyDigits(key);
    // Both forms end at position 43, just before the check digit: 38 to 43 for model 59, 36 to 43
    // for the rest.
    return ExtractModelFromKey(digits) == "59" ? NumberAt(digits, 38, 6) : NumberAt(digits, 36, 8);
}

int ExtractEmissionTypeFromKey(std::string_view key) {
    const std::string digits = OnlyDigits(key);
    // Model 59 gives 0 whatever digit stands at position 35.
    return ExtractModelFromKey(digits) == "59" ? 0 : NumberAt(digits, 35, 1);
}

std::string ExtractDocumentFromKey(std::string_view key) {
    const std::string model = ExtractModelFromKey(key);
    if (model == "55" || model == "65" || model == "58") {
        // Series reserved for documents issued by natural persons carry a CPF.
        const int series = ExtractSeriesFromKey(key);
        // The reserved range starts later for model 58: series 915 means a CPF in a key of model
        // 55 but a CNPJ in one of model 58. Both ranges end at 969.
        const int firstCpfSeries = model == "58" ? 920 : 910;
        // The document field spans positions 7 to 20; an 11-digit CPF fills its right end, from
        // position 10.
        if (series >= firstCpfSeries && series <= 969) return std::string(Piece(key, 10, 11));
        return std::string(Piece(key, 7, 14));
    }
    return std::string(Piece(OnlyDigits(key), 7, 14));
}

// Takes the last digit whatever the length, without checking that the key is complete; 0 also
// stands for a text with no digits.
int ExtractCheckDigitFromKey(std::string_view key) {
    const std::string digits = OnlyDigits(key);
    return digits.empty() ? 0 : digits.back() - '0';
}

// --- XML text ---------------------------------------------------------------

std::string FilterXmlText(bool collapseBlanks, std::string_view text, bool removeAccents, bool replaceLineBreaks,
                          std::string_view lineBreak) {
    // Accents go first, so that the replacement works on the raw text and not on the escapes
    // written below.
    const std::string source = removeAccents ? RemoveAccents(text) : std::string(text);
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        switch (c) {
            // Every "&" is escaped, including one that already starts a reference: "&amp;" becomes
            // "&amp;amp;". The caller must pass plain text, and only once.
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case ' ':
                // The test looks at what was written, not at the source, so a blank is also
                // dropped after a replaced line break whose text ends in one.
                if (!(collapseBlanks && !out.empty() && out.back() == ' ')) out += ' ';
                break;
            case '\r':
            case '\n':
                if (!replaceLineBreaks) {
                    out += c;
                } else {
                    // A CR LF pair counts as one break: with ";" as the replacement, "A\r\nB"
                    // gives "A;B" and not "A;;B".
                    if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ++i;
                    // The replacement goes out as given, unescaped, so it has to be valid in the
                    // XML already.
                    out += lineBreak;
                }
                break;
            default: out += c;
        }
    }
    return Trim(out);
}

// Every reference is decoded once, left to right: "&amp;lt;" stays the text
// "&lt;". Character references become the UTF-8 of their code point.
void AppendDecodedEntities(std::string& out, std::string_view text) {
    std::size_t literal = 0;  // where the text not yet appended starts
    std::size_t amp = text.find('&');
    while (amp != std::string_view::npos) {
        // Text between references is not copied piece by piece: a bare "&" only moves the search
        // on, and the whole stretch since `literal` is appended when the next reference, or the
        // end, is reached.
        const Reference r = ReferenceAt(text.substr(amp));
        if (r.length == 0) {
            // an "&" of the text itself; in a run of them the next is the next character
            amp = amp + 1 < text.size() && text[amp + 1] == '&' ? amp + 1 : text.find('&', amp + 1);
            continue;
        }
        if (amp > literal) out.append(text.substr(literal, amp - literal));
        if (r.isCodePoint) {
            AppendUtf8(out, r.codePoint);
        } else if (r.text.size() == 1) {
            out.push_back(r.text[0]);
        } else {
            out.append(r.text);  // a letter, or the digits of an unreadable character reference
        }
        literal = amp + r.length;
        // The search resumes after the reference in the source, so a decoded "&" is never read
        // again as the start of another.
        amp = literal < text.size() && text[literal] == '&' ? literal : text.find('&', literal);
    }
    if (literal < text.size()) out.append(text.substr(literal));
}

std::string DecodeXmlEntities(std::string_view text) {
    // With a CDATA section present nothing is decoded, since "&amp;" inside one is literal text.
    // Only the first opening and the first closing marker are removed, and text around the section
    // stays.
    if (const auto start = text.find("<![CDATA["); start != std::string_view::npos) {
        std::string out(text);
        out.erase(start, 9);
        if (const auto end = out.find("]]>"); end != std::string::npos) out.erase(end, 3);
        return Trim(out);
    }
    std::string out;
    out.reserve(text.size());
    AppendDecodedEntities(out, text);
    return Trim(out);
}

std::string IfThenText(bool condition, std::string_view whenTrue, std::string_view whenFalse) {
    return std::string(condition ? whenTrue : whenFalse);
}

// The width is exact, not a minimum: 7 in width 3 gives "007", while 12345 in width 4 loses its
// high digit and gives "2345". A width of zero or less gives an empty text.
std::string PadZeros(int64_t value, int width) {
    std::string text = IntToStr(value);
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    if (text.size() < w) return std::string(w - text.size(), '0') + text;
    return text.substr(text.size() - w);
}

// Positions count from 1 and 0 means not found: "b" in "abcb" from 3 is at 4. A start below 1 is
// taken as 1.
int PosFrom(std::string_view sub, std::string_view text, int start) {
    const auto from = static_cast<std::size_t>(std::max(start, 1) - 1);
    if (from > text.size()) return 0;
    const auto found = text.find(sub, from);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

// An item matches when the text begins with it, so "Reference URI" matches a tag with its
// attribute value after it.
bool TextMatchesPipeList(std::string_view text, std::string_view list) {
    std::size_t begin = 0;
    while (begin <= list.size()) {
        auto end = list.find('|', begin);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view item = list.substr(begin, end - begin);
        // Empty items, such as those a leading or trailing "|" produces, are passed over because
        // every text starts with an empty one.
        if (!item.empty() && text.starts_with(item)) return true;
        begin = end + 1;
    }
    return false;
}

bool IsNumeric(std::string_view text) { return IsDigits(text); }

// --- field validators -------------------------------------------------------

bool IsValidYearMonth(std::string_view text) {
    // Four digits, year then month: "2412" passes and "2413" does not. The year itself is not
    // restricted.
    if (text.size() != 4 || !IsNumeric(text)) return false;
    const int month = (text[2] - '0') * 10 + (text[3] - '0');
    return month >= 1 && month <= 12;
}

// Three answers: 1 for a listed code, 0 for an unlisted one whose last digit is the right check
// digit, -1 for the rest. The result must not be read as a boolean, since -1 would count as true.
int IsValidCountryCode(int code) {
    if (code < 0 || code > 9999) return -1;
    if (Contains(kCountryCodes, code)) return 1;
    // Padding gives the check digit its fixed place: 27 becomes "0027", where "002" is checked
    // against 7.
    const std::string digits = PadZeros(code, 4);
    return Modulo11(digits.substr(0, 3)) == digits[3] - '0' ? 0 : -1;
}

bool IsValidServiceListItem(int code) { return Contains(kServiceItems, code); }

bool IsValidCnpj(std::string_view text) { return IsValidCNPJ(text); }

bool IsValidCpf(std::string_view text) { return IsValidCPF(text); }

// Tests the shape alone, not the check digits. At least one capital letter is required, so
// "A2345678000190" passes while the all-digit "12345678000190" does not.
bool IsAlphanumericCnpj(std::string_view text) {
    if (text.size() != 14) return false;
    bool letter = false;
    for (std::size_t i = 0; i < 14; ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool upper = c >= 'A' && c <= 'Z';
        // The last two places are the check digits and take no letters; lower case is refused
        // everywhere.
        if (i >= 12 ? !digit : !(digit || upper)) return false;
        letter = letter || upper;
    }
    return letter;
}

bool IsValidCnpjOrCpf(std::string_view text) {
    // Only digits are counted, so punctuation does not sway the choice, but the validator receives
    // the text as it came.
    return OnlyDigits(text).size() > 11 ? IsValidCnpj(text) : IsValidCpf(text);
}

bool IsValidStateRegistration(std::string_view ie, std::string_view uf) { return IsValidIE(ie, uf); }

bool IsValidReferencedModel(int model, double layoutVersion) {
    // Model 2 is accepted only from layout 4.0 on, model 1 in every layout.
    return model == 1 || (model == 2 && layoutVersion >= 4.0);
}

bool IsValidMunicipalityCode(int32_t code) {
    if (code == 9999999) return true;
    const std::string text = IntToStr(code);
    // The first six digits decide whether a code is one of the exceptions; if so, only the listed
    // last digit is accepted: 2201919 passes and 2201910 is refused without computing anything.
    const std::string_view first6 = std::string_view(text).substr(0, 6);
    for (int32_t exception : kMunicipalityExceptions)
        if (IntToStr(exception).starts_with(first6))
            return std::find(std::begin(kMunicipalityExceptions), std::end(kMunicipalityExceptions), code) !=
                   std::end(kMunicipalityExceptions);
    if (text.size() != 7 || !IsNumeric(text)) return false;
    // The first two digits must be a state's code, and the four after them may not all be zero.
    if (!IsValidUFCode(NumberAt(text, 1, 2)) || text.substr(2, 4) == "0000") return false;
    int sum = 0;
    // Weights 1 and 2 alternate from the left, and a product of two digits counts as the sum of
    // them. For 3550308 the terms are 3, 1, 5, 0, 3 and 0, which sum to 12, so the check digit is
    // 10 - 2 = 8.
    for (int i = 0; i < 6; ++i) {
        const int product = (text[i] - '0') * (i % 2 == 0 ? 1 : 2);
        sum += product >= 10 ? product / 10 + product % 10 : product;
    }
    // A sum that is a multiple of ten gives 0, as 10 would not fit in one digit.
    const int digit = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return digit == text[6] - '0';
}

bool IsValidSuframa(std::string_view text) {
    const std::string digits = OnlyDigits(text);
    if (digits.size() < 9) return false;
    // The ninth digit is the check digit of the eight before it, which the length test above
    // guarantees are there.
    return Modulo11(std::string_view(digits).substr(0, 8)) == digits[8] - '0';
}

}  // namespace qk::pcnAuxiliar
