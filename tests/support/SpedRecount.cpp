/*
 * Reads an exported text file as bytes, cuts it at CR LF into lines and at "|" into fields, and
 * returns one Portuguese message per departure found. The structural pass walks the lines once,
 * carrying the current block, the running counts and the period taken from 0000, then compares
 * those counts with the control registers. The field count of 0000 picks the layout tables, so
 * that line must precede the ones it governs. The assessment pass sorts lines by tax and reworks
 * amounts as scaled integers, which keeps comparisons exact. Layout tables count REG as 1, while
 * the arithmetic indexes vectors with REG at 0.
 */
#include "support/SpedRecount.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace qk::test {

namespace {

// Binary mode keeps CR and LF as they stand on disk; text mode could turn CR LF into LF on some
// platforms and upset the line-ending checks. A file that cannot be opened reads as empty, just
// like one without content.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts at 1 to step over the opening bar and takes the text up to each following bar, so
// "|C190|000||" gives "C190", "000" and "". Empty fields keep their place, and anything after the
// last bar is dropped. A line with no bar past its first character gives an empty vector, which
// callers must rule out before reading f[0].
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 1;
    while (from < line.size()) {
        const std::size_t bar = line.find('|', from);
        if (bar == std::string::npos) break;
        fields.push_back(line.substr(from, bar - from));
        from = bar + 1;
    }
    return fields;
}

// What the published layouts say of a register's fields, typed here apart
// from the writer: how many a line has under a layout version and period,
// which are dates, and which carry a fixed number of decimal places.
struct Period {
    int version;  // 16 for "016"
    int start;    // yyyymmdd of DT_INI
    int end;      // yyyymmdd of DT_FIN
};

struct FieldCount {
    const char* code;
    // A plain function pointer is enough because the table's lambdas capture nothing; what the
    // count depends on comes in through the period.
    int (*count)(const Period&);
};

// Counts include REG. Some rows turn on the version, some on the start date, and E310 on the end
// date: a period ending 20161231 gives 14 fields and one ending a day later 22. C170 has 37 fields
// at version 12 and 38 at 13. A code found neither here nor among the fixed counts gets no count
// check.
const FieldCount kFieldCounts[] = {
    {"C100", [](const Period&) { return 29; }},
    {"C113", [](const Period& p) { return p.version < 11 ? 9 : 10; }},
    {"C170", [](const Period& p) { return p.version < 13 ? 37 : 38; }},
    {"C176", [](const Period& p) { return p.start < 20170101 ? 9 : p.version < 13 ? 26 : 27; }},
    {"C190", [](const Period&) { return 12; }},
    {"C500", [](const Period& p) { return p.version < 14 ? 27 : p.version < 16 ? 33 : 40; }},
    {"D100", [](const Period& p) { return p.start < 20180101 ? 23 : 25; }},
    {"D500", [](const Period&) { return 24; }},
    {"E100", [](const Period&) { return 3; }},
    {"E110", [](const Period&) { return 15; }},
    {"E113", [](const Period& p) { return p.version == 3 || p.start >= 20170101 ? 10 : 9; }},
    {"E116", [](const Period& p) { return p.version < 4 ? 9 : 10; }},
    {"E250", [](const Period& p) { return p.version < 4 ? 9 : 10; }},
    {"E240", [](const Period& p) { return p.version < 5 ? 9 : 10; }},
    {"C177", [](const Period& p) { return p.version < 13 ? 3 : 2; }},
    {"E310", [](const Period& p) { return p.end <= 20161231 ? 14 : 22; }},
    {"E316", [](const Period&) { return 10; }},
    {"G110", [](const Period& p) { return p.version == 3 ? 12 : 10; }},
    {"G125", [](const Period& p) { return p.version == 3 ? 11 : 10; }},
    {"G130", [](const Period& p) { return p.version < 14 ? 8 : 9; }},
    {"G140", [](const Period& p) { return p.version < 14 ? 3 : 9; }},
    {"K200", [](const Period&) { return 6; }},
    {"K220", [](const Period& p) { return p.start < 20180101 ? 5 : 6; }},
};

// Registers whose lines have one form only: code and number of fields.
const std::pair<const char*, int> kFixedCounts[] = {
    {"C101", 4}, {"C105", 3}, {"C110", 3}, {"C111", 3}, {"C140", 7}, {"C141", 4}, {"C160", 7}, {"C165", 13},
    {"C191", 4}, {"C195", 3}, {"C197", 8}, {"C300", 11}, {"C310", 2}, {"C320", 9}, {"C321", 10}, {"C330", 14},
    {"C405", 7}, {"C460", 10}, {"C470", 11}, {"C490", 8}, {"C495", 15}, {"C510", 21}, {"C590", 11},
    {"C600", 22}, {"C610", 17}, {"C690", 11}, {"C700", 9}, {"C790", 11}, {"C800", 17}, {"C810", 8},
    {"C815", 14}, {"C850", 8}, {"C860", 6}, {"C870", 6}, {"C880", 14}, {"C890", 8}, {"D101", 4},
    {"D110", 5}, {"D120", 5}, {"D190", 9}, {"D355", 7}, {"D510", 20}, {"D590", 11}, {"D600", 1},
    {"D610", 1}, {"D690", 1}, {"D697", 4}, {"E111", 4}, {"E112", 6}, {"E115", 4}, {"E200", 4},
    {"E210", 15}, {"E220", 4}, {"E300", 4}, {"E500", 4}, {"E510", 6}, {"E520", 8}, {"E530", 7},
    {"E531", 10}, {"G126", 9}, {"K100", 3}, {"K210", 6}, {"K230", 6}, {"K235", 5}, {"K250", 4},
    {"K260", 7}, {"K270", 8}, {"K280", 7}, {"K290", 4}, {"K291", 3}, {"K300", 2}, {"K302", 3},
    {"C112", 8}, {"C114", 6}, {"C115", 10}, {"C116", 6}, {"C120", 6}, {"C130", 8}, {"C171", 3}, {"C172", 4},
    {"C173", 8}, {"C174", 4}, {"C175", 5}, {"C178", 4}, {"C179", 6}, {"C180", 11}, {"C181", 21}, {"C185", 18},
    {"C186", 19}, {"C350", 12}, {"C370", 7}, {"C380", 16}, {"C390", 9}, {"C400", 5}, {"C410", 3}, {"C420", 5},
    {"C425", 7}, {"C430", 16}, {"C465", 3}, {"C480", 16}, {"C591", 3}, {"C595", 3}, {"C597", 8}, {"C601", 2},
    {"C791", 4}, {"D130", 14}, {"D140", 14}, {"D150", 11}, {"D160", 8}, {"D161", 8}, {"D162", 10},
    {"D170", 14}, {"D180", 17}, {"D195", 3}, {"D197", 8}, {"D300", 20}, {"D301", 2}, {"D310", 5}, {"D350", 5},
    {"D360", 3}, {"D365", 5}, {"D370", 6}, {"D390", 11}, {"D400", 16}, {"D410", 15}, {"D411", 2}, {"D420", 5},
    {"D530", 7}, {"D695", 9}, {"D696", 11}, {"E230", 6}, {"E311", 4}, {"E312", 6}, {"E313", 10}, {"K215", 3},
    {"K255", 5}, {"K265", 4}, {"K275", 5}, {"K292", 3}, {"K301", 3},
};

// Fields (REG being 1) written as ddmmyyyy or empty.
struct DateFields {
    // A code may stand in more than one row of a table, because the checks go through the whole
    // table and apply each row that matches.
    const char* code;
    std::vector<int> fields;
};
const DateFields kDates[] = {
    {"0000", {4, 5}}, {"C100", {10, 11}}, {"D100", {11, 12}}, {"E100", {2, 3}}, {"G110", {2, 3}},
    {"K100", {2, 3}}, {"K200", {2}},      {"C800", {5}},      {"D500", {10, 11}}, {"E116", {4}},
    {"G126", {2, 3}}, {"K220", {2}},      {"K230", {2, 3}},   {"C405", {2}},      {"C460", {5}},
};

// Fields with a fixed number of decimal places after ",", or empty.
struct DecimalFields {
    const char* code;
    // Both ends are inclusive and count REG as 1, so 2 to 15 covers everything after REG in a line
    // of 15 fields. A negative bound means a position measured from the end of the line, worked
    // out in CheckPlaces.
    int from, to, places;
};
const DecimalFields kDecimals[] = {
    {"C170", 5, 5, 5},   {"C190", 4, 11, 2}, {"E110", 2, 15, 2}, {"G110", -1, -1, 8},
    {"K200", 4, 4, 3},   {"C100", 12, 12, 2}, {"D190", 4, 8, 2}, {"C170", 7, 8, 2}, {"D100", 15, 16, 2},
    {"D100", 18, 21, 2}, {"E210", 3, 15, 2},  {"G126", 8, 8, 8},
};

// The same for the registers of the PIS/Pasep and Cofins file, told apart by
// its 0000 of 14 fields; its codes that share a name with the other file's
// have their own layouts.
const std::pair<const char*, int> kEpcFixedCounts[] = {
    {"0000", 14}, {"0001", 2}, {"0035", 4}, {"0100", 14}, {"0111", 6}, {"0120", 3}, {"0140", 9}, {"0145", 6},
    {"0150", 13}, {"0190", 3}, {"0200", 12}, {"0205", 5}, {"0206", 2}, {"0208", 4}, {"0400", 3}, {"0450", 3},
    {"0500", 9}, {"0600", 4}, {"0900", 15}, {"0990", 2}, {"C010", 3}, {"C100", 29}, {"C110", 3}, {"C111", 3},
    {"C120", 6}, {"C170", 37}, {"C175", 18}, {"C180", 8}, {"C181", 11}, {"C185", 11}, {"C188", 3}, {"M200", 13},
    {"M205", 4}, {"M211", 6}, {"M600", 13}, {"M605", 4}, {"M611", 6}, {"A010", 2}, {"A100", 21}, {"A110", 3},
    {"A111", 3}, {"A120", 9}, {"A170", 18}, {"I010", 4}, {"I100", 12}, {"I199", 3}, {"I200", 6}, {"I299", 3},
    {"I300", 5}, {"I399", 3}, {"D010", 2}, {"D100", 23}, {"D101", 9}, {"D105", 9}, {"D111", 3}, {"D200", 11},
    {"D201", 7}, {"D205", 7}, {"D209", 3}, {"D300", 19}, {"D309", 3}, {"D350", 23}, {"D359", 3}, {"D500", 22},
    {"D501", 8}, {"D505", 8}, {"D509", 3}, {"D600", 19}, {"D601", 9}, {"D605", 9}, {"D609", 3}, {"F010", 2},
    {"F100", 19}, {"F111", 3}, {"F120", 18}, {"F129", 3}, {"F130", 21}, {"F139", 3}, {"F150", 14}, {"F200", 22},
    {"F205", 18}, {"F210", 11}, {"F211", 3}, {"F500", 16}, {"F510", 16}, {"F525", 11}, {"F550", 16}, {"F559", 3},
    {"F560", 16}, {"F600", 11}, {"F700", 8}, {"F800", 9}, {"P010", 2}, {"P100", 12}, {"P110", 5}, {"P199", 3},
    {"P200", 7}, {"P210", 7}, {"1010", 7}, {"1011", 26}, {"1020", 4}, {"1050", 19}, {"1100", 18}, {"1101", 22},
    {"1102", 4}, {"1200", 11}, {"1210", 11}, {"1220", 5}, {"1300", 8}, {"1500", 18}, {"1501", 22}, {"1502", 4},
    {"1600", 11}, {"1610", 11}, {"1620", 5}, {"1700", 8}, {"1800", 9}, {"1809", 3}, {"1900", 13}, {"C190", 8},
    {"C191", 12}, {"C195", 12}, {"C198", 3}, {"C199", 6}, {"C380", 8}, {"C381", 10}, {"C385", 10}, {"C395", 8},
    {"C396", 14}, {"C400", 5}, {"C405", 7}, {"C481", 10}, {"C485", 10}, {"C489", 3}, {"C490", 4}, {"C491", 11},
    {"C495", 11}, {"C499", 3}, {"C501", 8}, {"C505", 8}, {"C509", 3}, {"C600", 22}, {"C601", 7}, {"C605", 7},
    {"C609", 3}, {"C860", 6}, {"C870", 14}, {"C880", 13}, {"C890", 3}, {"M100", 15}, {"M105", 10}, {"M110", 7},
    {"M115", 9}, {"M215", 10}, {"M220", 7}, {"M225", 9}, {"M230", 7}, {"M300", 8}, {"M350", 6}, {"M400", 5},
    {"M410", 5}, {"M500", 15}, {"M505", 10}, {"M510", 7}, {"M515", 9}, {"M615", 10}, {"M620", 7}, {"M625", 9},
    {"M630", 7}, {"M700", 8}, {"M800", 5}, {"M810", 5},
};
// The same shape as FieldCount, kept for the rows whose count moves with the version; the fixed
// ones stand in the table above.
struct EpcFieldCount {
    const char* code;
    int (*count)(const Period&);
};
// Versions by the code 0000 carries: "001" to "006".
const EpcFieldCount kEpcFieldCounts[] = {
    {"0110", [](const Period& p) { return p.version >= 3 ? 5 : 4; }},
    {"M210", [](const Period& p) { return p.version >= 5 ? 16 : 13; }},
    {"M610", [](const Period& p) { return p.version >= 5 ? 16 : 13; }},
    {"C500", [](const Period& p) { return p.version >= 6 ? 15 : 14; }},
};
const DateFields kEpcDates[] = {{"0000", {6, 7}}, {"0205", {3, 4}}, {"0500", {2}}, {"0600", {2}},
                                {"C100", {10, 11}}, {"C180", {3, 4}}, {"A100", {10, 11}}, {"A120", {5, 8}},
                                {"D100", {11, 12}}, {"D200", {9}},    {"D300", {8}},     {"D350", {5}},
                                {"D500", {10, 11}}, {"D600", {8, 9}}, {"F100", {5}},      {"F200", {8}},
                                {"F600", {3}},      {"F800", {3}},    {"P100", {2, 3}},  {"P210", {7}},
                                {"1010", {7}},      {"1011", {6}},    {"1020", {4}},     {"1050", {2}},
                                {"1101", {8}},      {"1200", {11}},   {"1210", {5}},     {"1800", {8}},
                                {"C190", {3, 4}},   {"C380", {3, 4}}, {"C395", {7}},     {"C405", {2}},
                                {"C490", {2, 3}},   {"C500", {8, 9}}, {"C600", {9}},     {"C860", {4}},
                                {"M110", {7}},      {"M115", {6}},    {"M215", {7}},     {"M220", {7}},
                                {"M225", {6}},      {"M300", {8}},    {"M510", {7}},     {"M515", {6}},
                                {"M615", {7}},      {"M620", {7}},    {"M625", {6}},     {"M700", {8}}};
const DecimalFields kEpcDecimals[] = {{"0111", 2, 6, 2}, {"0145", 3, 5, 2}, {"0900", 2, 15, 2}, {"C100", 12, 12, 2},
                                      {"C170", 5, 5, 5},  {"C170", 7, 8, 2},  {"C170", 26, 26, 2},
                                      {"C170", 27, 27, 4}, {"C170", 30, 30, 2}, {"M200", 2, 13, 2},
                                      {"M600", 2, 13, 2}, {"A100", 12, 12, 2}, {"A100", 14, 21, 2},
                                      {"A120", 2, 4, 2},   {"A120", 6, 7, 2},   {"A170", 5, 6, 2},
                                      {"A170", 10, 10, 2}, {"A170", 11, 11, 4}, {"A170", 12, 12, 2},
                                      {"A170", 14, 14, 2}, {"A170", 15, 15, 4}, {"A170", 16, 16, 2},
                                      {"I100", 2, 2, 2},   {"I100", 4, 11, 2},  {"I200", 4, 4, 2},
                                      {"I300", 3, 3, 2},   {"D101", 7, 7, 4},   {"D105", 7, 7, 4},
                                      {"D201", 5, 5, 4},   {"D205", 5, 5, 4},   {"D300", 13, 13, 4},
                                      {"D300", 17, 17, 4}, {"D350", 9, 10, 2},  {"D350", 13, 13, 4},
                                      {"D501", 6, 6, 4},   {"D505", 6, 6, 4},   {"D601", 7, 7, 4},
                                      {"F100", 8, 9, 4},   {"F100", 12, 13, 4}, {"F120", 10, 10, 4},
                                      {"F500", 5, 5, 2},   {"F500", 6, 6, 4},   {"F550", 6, 6, 4},
                                      {"F560", 5, 5, 3},   {"F560", 6, 6, 4},   {"F600", 4, 4, 4},
                                      {"1101", 15, 15, 3}, {"1101", 16, 16, 4}, {"1501", 15, 15, 3},
                                      {"1501", 16, 16, 4}, {"1610", 7, 7, 3},   {"1610", 8, 8, 4},
                                      {"C381", 6, 6, 4},   {"C396", 8, 8, 4},   {"C481", 4, 4, 2},
                                      {"C481", 5, 5, 4},   {"C481", 6, 6, 3},   {"C481", 7, 7, 4},
                                      {"C491", 6, 6, 2},   {"C491", 7, 7, 4},   {"C870", 8, 8, 4},
                                      {"C600", 7, 8, 2}};

// Turns the date round so that plain integer comparison follows the calendar: "31012018" becomes
// 2018 × 10000 + 1 × 100 + 31 = 20180131. Text of another length gives 0, which the period tests
// treat as earlier than any of their limits.
int Yyyymmdd(const std::string& ddmmyyyy) {
    if (ddmmyyyy.size() != 8) return 0;
    return std::stoi(ddmmyyyy.substr(4, 4)) * 10000 + std::stoi(ddmmyyyy.substr(2, 2)) * 100 +
           std::stoi(ddmmyyyy.substr(0, 2));
}

bool IsDate(const std::string& t) {
    // Length and digits are settled first, so the three conversions below cannot fail on letters
    // or short text.
    if (t.size() != 8 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    const int d = std::stoi(t.substr(0, 2)), m = std::stoi(t.substr(2, 2)), y = std::stoi(t.substr(4, 4));
    // February is given 29 days here, and the last condition of the return takes that day away
    // outside leap years: 29022000 passes, 29021900 does not.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1] &&
           !(m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)));
}

// True for an optional minus, at least one digit, a comma and exactly the given number of digits.
// With 2 places "-12,50" passes, while "12,5", ",50", "-,50" and "1.200,50" fail. A second comma
// lands in the decimal part and fails the digit test there.
bool HasPlaces(const std::string& t, int places) {
    const std::size_t comma = t.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    // Finding a comma past position 0 means the text is not empty, so t[0] can be read; the minus
    // is left out of both the start and the length.
    const std::string whole = t.substr(t[0] == '-' ? 1 : 0, comma - (t[0] == '-' ? 1 : 0));
    const std::string part = t.substr(comma + 1);
    return !whole.empty() && whole.find_first_not_of("0123456789") == std::string::npos &&
           static_cast<int>(part.size()) == places && part.find_first_not_of("0123456789") == std::string::npos;
}

// An empty field passes, since a date may be left out. A position beyond the end of the line is
// passed over here, because the wrong length is CheckCount's to report.
void CheckDates(const DateFields& d, const std::vector<std::string>& f, const std::string& where,
                std::vector<std::string>& problems) {
    for (int n : d.fields)
        if (n <= static_cast<int>(f.size()) && !f[n - 1].empty() && !IsDate(f[n - 1]))
            problems.push_back(where + ": campo " + std::to_string(n) + " não é uma data ddmmaaaa");
}

void CheckPlaces(const DecimalFields& d, const std::vector<std::string>& f, const std::string& where,
                 std::vector<std::string>& problems) {
    const int count = static_cast<int>(f.size());
    // G110's share of exits is its third-from-last field in every form
    const int from = d.from < 0 ? count - 2 : d.from, to = d.to < 0 ? count - 2 : d.to;
    for (int n = from; n <= to && n <= count; ++n)
        if (!f[n - 1].empty() && !HasPlaces(f[n - 1], d.places))
            problems.push_back(where + ": campo " + std::to_string(n) + " (" + f[n - 1] + ") sem " +
                               std::to_string(d.places) + " casas decimais");
}

// Both numbers include REG, so the count is the size of the vector from Fields.
void CheckCount(const std::string& code, int count, int expected, const std::string& where,
                std::vector<std::string>& problems) {
    if (count != expected)
        problems.push_back(where + ": " + code + " tem " + std::to_string(count) + " campos, o leiaute pede " +
                           std::to_string(expected));
}

void CheckEpcFields(const std::vector<std::string>& f, const Period& period, const std::string& where,
                    std::vector<std::string>& problems) {
    const std::string& code = f[0];
    const int count = static_cast<int>(f.size());
    // None of these loops stops at a match. For the decimals this matters: C170 has separate rows
    // for fields 5, 7 to 8, 26, 27 and 30, and stopping at the first would leave the later ones
    // unchecked.
    for (const auto& [fixed, n] : kEpcFixedCounts)
        if (code == fixed) CheckCount(code, count, n, where, problems);
    for (const EpcFieldCount& c : kEpcFieldCounts)
        if (code == c.code) CheckCount(code, count, c.count(period), where, problems);
    for (const DateFields& d : kEpcDates)
        if (code == d.code) CheckDates(d, f, where, problems);
    for (const DecimalFields& d : kEpcDecimals)
        if (code == d.code) CheckPlaces(d, f, where, problems);
}

// The layout's checks of one line's fields; `f` holds REG as its first.
void CheckFields(const std::vector<std::string>& f, const Period& period, const std::string& where,
                 std::vector<std::string>& problems) {
    // Needs a non-empty vector, which the caller ensures by turning away malformed lines first. A
    // code unknown to the tables passes through without a message.
    const std::string& code = f[0];
    const int count = static_cast<int>(f.size());
    for (const FieldCount& c : kFieldCounts)
        if (code == c.code) CheckCount(code, count, c.count(period), where, problems);
    for (const auto& [fixed, n] : kFixedCounts)
        if (code == fixed) CheckCount(code, count, n, where, problems);
    for (const DateFields& d : kDates)
        if (code == d.code) CheckDates(d, f, where, problems);
    for (const DecimalFields& d : kDecimals)
        if (code == d.code) CheckPlaces(d, f, where, problems);
}

// A field of n decimal places ("1064,00", "1,6500") as an integer of those
// places; empty as 0.
int64_t Scaled(const std::string& text, int places) {
    if (text.empty()) return 0;
    const std::size_t comma = text.find(',');
    // Without a comma the position is npos, and substr then takes the whole text as the integer
    // part.
    std::string digits = text.substr(0, comma);
    std::string decimals = comma == std::string::npos ? "" : text.substr(comma + 1);
    // Pads with zeros or cuts to the wanted length, so "1,5" at 2 places becomes 150 and "1,239"
    // becomes 123. Extra decimals are dropped, not rounded.
    decimals.resize(static_cast<std::size_t>(places), '0');
    const bool negative = !digits.empty() && digits[0] == '-';
    // With the sign put aside, a text that has no digit before the comma can be given a "0", and
    // "-0,50" still comes out as -50.
    if (negative) digits.erase(0, 1);
    const int64_t v = std::stoll((digits.empty() ? "0" : digits) + decimals);
    return negative ? -v : v;
}
int64_t Cents(const std::string& text) { return Scaled(text, 2); }
// base (cents) × rate (4 places) / 100, at cents, half away from zero.
int64_t PercentOf(int64_t cents, int64_t rate) {
    const int64_t raw = cents * rate;  // cents × 10^4 × 100
    // Division truncates toward zero, so the half added first must carry the sign of the product.
    // A base of 1064,00 at 1,6500 is 106400 × 16500 = 1755600000; adding 500000 and dividing gives
    // 1756, or 17,56.
    return (raw + (raw >= 0 ? 500000 : -500000)) / 1000000;
}
std::string Show(int64_t cents) {
    const std::string sign = cents < 0 ? "-" : "";
    // Splitting the absolute value keeps the sign of small negatives: -5 shows as "-0,05", whereas
    // -5 / 100 is 0 and would lose the minus. The cents are padded to two digits for the same
    // reason of form.
    const int64_t a = cents < 0 ? -cents : cents;
    const std::string c = std::to_string(a % 100);
    return sign + std::to_string(a / 100) + "," + (c.size() < 2 ? "0" + c : c);
}

// The register codes that play the same part for either tax, so that one routine can serve both;
// `tax` is only a label for the messages.
struct TaxNames {
    const char *credit, *total, *payment, *detail, *tax;
};

// Checks detail and credit lines as they pass and gathers their sums, then sets the sums against
// the consolidation line once the loop ends, so the rows may come in any order. Expected values
// are built from the figures filed in the line, not from recomputed ones, so a wrong amount is
// reported where it arises and does not spread into the checks after it.
void RecountTax(const std::vector<std::vector<std::string>>& rows, const TaxNames& n,
                std::vector<std::string>& problems) {
    // `have` is the amount in the file and `want` the one worked out, both in cents; there is no
    // tolerance, so a single cent of difference is reported.
    auto expect = [&](const std::string& where, const char* field, int64_t have, int64_t want) {
        if (have != want)
            problems.push_back(where + " " + field + " " + Show(have) + ", pelas regras " + Show(want));
    };
    // A contribution code in neither set still has its own line checked but adds to neither total.
    static const std::set<std::string> nonCumulative{"01", "02", "03", "04", "32", "71"};
    static const std::set<std::string> cumulative{"31", "51", "52", "53", "54", "72"};
    int64_t nc = 0, cum = 0, used = 0;
    std::set<std::pair<std::string, std::string>> seen;
    std::map<std::string, int64_t> paid;
    // Points into `rows`, which stays unchanged during the call. If the consolidation appears more
    // than once, the last one is used.
    const std::vector<std::string>* total = nullptr;
    for (const std::vector<std::string>& f : rows) {
        const std::string where = std::string(n.tax) + " " + f[0] + (f.size() > 1 ? " " + f[1] : "");
        if (f[0] == n.detail) {
            // before 2019 without the base adjustments (13 fields), after with them (16)
            const bool adjusted = f.size() >= 16;
            // Positions with REG at 0. In both forms the assessed amount is followed by four
            // adjusting amounts and then the period's amount: 10, 11 to 14 and 15 in the long
            // form, 7, 8 to 11 and 12 in the short one.
            const int rate = adjusted ? 7 : 4, apur = adjusted ? 10 : 7, per = adjusted ? 15 : 12;
            // The long form charges the rate on the adjusted base, the short form on the only base
            // it has.
            const int64_t base = adjusted ? Cents(f[6]) : Cents(f[3]);
            if (adjusted) expect(where, "VL_BC_CONT_AJUS", Cents(f[6]), Cents(f[3]) + Cents(f[4]) - Cents(f[5]));
            // a quantity (3 places) at a rate by unit (4 places), at cents
            const int64_t quantity = (Scaled(f[rate + 1], 3) * Scaled(f[rate + 2], 4) + 50000) / 100000;
            expect(where, "VL_CONT_APUR", Cents(f[apur]), PercentOf(base, Scaled(f[rate], 4)) + quantity);
            // Of the four amounts after the assessed one, the first and last add and the two
            // between them subtract.
            expect(where, "VL_CONT_PER", Cents(f[per]),
                   Cents(f[apur]) + Cents(f[apur + 1]) - Cents(f[apur + 2]) - Cents(f[apur + 3]) + Cents(f[apur + 4]));
            // The rate enters the key as written, not as a number; insert returns false when the
            // pair was already there.
            if (!seen.insert({f[1], f[rate]}).second)
                problems.push_back(where + ": mais de uma linha do código " + f[1] + " à alíquota " + f[rate]);
            if (nonCumulative.count(f[1])) nc += Cents(f[per]);
            if (cumulative.count(f[1])) cum += Cents(f[per]);
        } else if (f[0] == n.credit) {
            expect(where, "VL_CRED", Cents(f[7]), PercentOf(Cents(f[3]), Scaled(f[4], 4)));
            expect(where, "VL_CRED_DISP", Cents(f[11]), Cents(f[7]) + Cents(f[8]) - Cents(f[9]) - Cents(f[10]));
            expect(where, "SLD_CRED", Cents(f[14]), Cents(f[11]) - Cents(f[13]));
            // Sums what the credit lines say was deducted, to be matched with the deduction in the
            // consolidation.
            used += Cents(f[13]);
        } else if (f[0] == n.total) {
            total = &f;
        } else if (f[0] == n.payment) {
            // Keyed by the consolidation field the payment refers to, written as two digits.
            // Several payment lines for one field add up.
            paid[f[1]] += Cents(f[3]);
        }
    }
    // With no consolidation line there is nothing to compare the sums with; problems already found
    // in single lines stay in the list.
    if (!total) return;
    const std::vector<std::string>& m = *total;
    const std::string where = std::string(n.tax) + " " + n.total;
    // From here each step starts from the filed result of an earlier one: period contribution less
    // deductions gives the amount due, less withholdings and other deductions the amount payable,
    // first non-cumulative, then cumulative, and last their sum.
    expect(where, "VL_TOT_CONT_NC_PER", Cents(m[1]), nc);
    expect(where, "VL_TOT_CRED_DESC", Cents(m[2]), used);
    expect(where, "VL_TOT_CONT_NC_DEV", Cents(m[4]), Cents(m[1]) - Cents(m[2]) - Cents(m[3]));
    expect(where, "VL_CONT_NC_REC", Cents(m[7]), Cents(m[4]) - Cents(m[5]) - Cents(m[6]));
    expect(where, "VL_TOT_CONT_CUM_PER", Cents(m[8]), cum);
    expect(where, "VL_CONT_CUM_REC", Cents(m[11]), Cents(m[8]) - Cents(m[9]) - Cents(m[10]));
    expect(where, "VL_TOT_CONT_REC", Cents(m[12]), Cents(m[7]) + Cents(m[11]));
    for (const auto& [field, value] : paid)
        if (field != "08" && field != "12") problems.push_back(where + ": pagamento do campo " + field);
    // Field 08 of the layout is m[7] and field 12 is m[11], as the vector starts at 0. Reading a
    // missing key gives 0, so an amount payable without a payment line is reported.
    expect(where + " campo 08", n.payment, paid["08"], Cents(m[7]));
    expect(where + " campo 12", n.payment, paid["12"], Cents(m[11]));
}

struct CreditNames {
    const char *tax, *credit, *detail;
    // Both positions are given because the two taxes sit in different columns of the same item
    // line; `base` is the greater in both uses, so a test against it covers `cst` too.
    std::size_t cst, base;  // of the tax in a C170 (REG being 0)
};

// The entries' credits against the credit lines, in a regime that takes
// credit (0110 field 02 other than 2): the bases of the entry items of each
// credit code (50 to 56, 60 to 66) add up to the details (M105/M505) of that
// code; each credit's base is the sum of its details; and its type tells its
// codes: the revenue digit of a code tied to one kind (50 to 52 and 60 to 62
// give 1, 2, 3), x06 or x07 for the presumed ones (60 to 66) only.
void RecountCredits(const std::vector<std::vector<std::string>>& rows, const CreditNames& n,
                    std::vector<std::string>& problems) {
    // Comparing as text works because the length is fixed at two, where the order of characters
    // matches that of the numbers.
    auto givesCredit = [](const std::string& c) {
        return c.size() == 2 && ((c >= "50" && c <= "56") || (c >= "60" && c <= "66"));
    };
    // Credits are assumed until a 0110 says otherwise. `entry` holds the direction of the latest
    // C100, so items must follow their own document in the rows.
    bool credits = true, entry = false;
    std::map<std::string, int64_t> entries, details;
    const std::vector<std::string>* credit = nullptr;
    int64_t creditBases = 0;
    // Compares the open credit with the sum of its details and clears both. It runs when another
    // credit begins and once after the loop, and with no credit open it only resets the sum.
    auto closeCredit = [&] {
        if (credit && Cents((*credit)[3]) != creditBases)
            problems.push_back(std::string(n.tax) + " " + n.credit + " " + (*credit)[1] + ": base " +
                               Show(Cents((*credit)[3])) + ", os detalhes somam " + Show(creditBases));
        credit = nullptr;
        creditBases = 0;
    };
    for (const std::vector<std::string>& f : rows) {
        if (f[0] == "0110" && f.size() > 1) credits = f[1] != "2";
        if (f[0] == "C100" && f.size() > 1) entry = f[1] == "0";
        // The size test guards against short item lines, and items of outgoing documents or with
        // codes that give no credit are left out.
        if (f[0] == "C170" && entry && f.size() > n.base && givesCredit(f[n.cst])) entries[f[n.cst]] += Cents(f[n.base]);
        if (f[0] == n.credit) {
            closeCredit();
            credit = &f;
        } else if (f[0] == n.detail && f.size() > 6) {
            // The detail's own code and base, at fixed positions for either tax; the size test
            // above covers both.
            const std::string& cst = f[2];
            details[cst] += Cents(f[6]);
            creditBases += Cents(f[6]);
            // A detail with no credit line above it still counts toward the total of its code, but
            // has no credit type to be compared with.
            if (!credit) continue;
            const std::string& code = (*credit)[1];
            const bool presumed = cst.size() == 2 && cst[0] == '6';
            const bool presumedType = code.size() == 3 && (code.substr(1) == "06" || code.substr(1) == "07");
            // A second digit of 0, 1 or 2 ties the code to one revenue kind, and the credit type
            // must then begin with 1, 2 or 3. Code 61 needs a type beginning with 2 and ending in
            // 06 or 07, such as 206; code 53 leaves the first digit free.
            const bool single = cst.size() == 2 && cst[1] >= '0' && cst[1] <= '2';
            if (presumed != presumedType || (single && code[0] != static_cast<char>('1' + (cst[1] - '0'))))
                problems.push_back(std::string(n.tax) + " " + n.credit + " " + code + ": tipo de crédito de CST " + cst);
        }
    }
    // The last credit has no following one to close it.
    closeCredit();
    // Without credit-taking only the comparison with the entries is dropped; the checks made
    // within the credit lines have already run.
    if (!credits) return;
    // Goes by the codes found among the entries. One without details reads as 0 and is reported
    // unless its base is 0 as well.
    for (const auto& [cst, base] : entries)
        if (details[cst] != base)
            problems.push_back(std::string(n.tax) + ": entradas de CST " + cst + " somam base " + Show(base) +
                               ", os créditos (" + n.detail + ") " + Show(details[cst]));
}

}  // namespace

// Sorts the lines into three lists kept in file order: one for each tax's assessment and one that
// joins the document items with the credits, which both credit checks share.
std::vector<std::string> EpcAssessmentRecount(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> pis, cofins, documents;
    for (const std::string& line : SpedLines(file)) {
        std::vector<std::string> f = Fields(line);
        if (f.empty() || f[0].size() != 4) continue;
        if (f[0] == "0110" || f[0] == "C100" || f[0] == "C170") documents.push_back(f);
        // These lines go into two lists. The copy has to be made here, before the moves below
        // empty the vector.
        if (f[0] == "M100" || f[0] == "M105" || f[0] == "M500" || f[0] == "M505") documents.push_back(f);
        if (f[0][0] != 'M') continue;
        const int number = std::stoi(f[0].substr(1));
        // The number after M separates the taxes, 100 to 499 and 500 to 899, which leaves the
        // block's opening M001 and closing M990 out of both.
        if (number >= 100 && number < 500) pis.push_back(std::move(f));
        else if (number >= 500 && number < 900) cofins.push_back(std::move(f));
    }
    std::vector<std::string> problems;
    RecountTax(pis, {"M100", "M200", "M205", "M210", "PIS"}, problems);
    RecountTax(cofins, {"M500", "M600", "M605", "M610", "Cofins"}, problems);
    // The positions are those of the tax's code and base in a C170 with REG at 0, that is layout
    // fields 25 and 26, and 31 and 32 in the call for the other tax.
    RecountCredits(documents, {"PIS", "M100", "M105", 24, 25}, problems);
    RecountCredits(documents, {"Cofins", "M500", "M505", 30, 31}, problems);
    return problems;
}

std::vector<std::string> SpedBlockIndicators(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    std::string indicator;
    // Registers met since the latest X001; the opening line resets it and neither it nor the
    // closing one is counted.
    int inside = 0;
    for (const std::string& line : SpedLines(file)) {
        const std::vector<std::string> f = Fields(line);
        if (f.empty() || f[0].size() != 4) continue;
        const std::string kind = f[0].substr(1);
        if (kind == "001") {
            // An X001 without a second field leaves this empty, which equals neither "0" nor "1"
            // and so is reported at the X990.
            indicator = f.size() > 1 ? f[1] : "";
            inside = 0;
        } else if (kind == "990") {
            // 0 says the block holds data and 1 that it holds none
            const bool holds = inside > 0;
            if (indicator != (holds ? "0" : "1"))
                problems.push_back(std::string(1, f[0][0]) + "001 diz " + indicator + ", o bloco " +
                                   (holds ? "tem" : "não tem") + " registros");
        } else if (f[0] != "0000") {
            ++inside;
        }
    }
    return problems;
}

// Only the pair CR LF ends a line, so a lone LF stays inside its line. A file ending in CR LF
// gives no empty last line, and a tail without it is still returned as a line.
std::vector<std::string> SpedLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string bytes = Bytes(file);
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(from));
            break;
        }
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

// Runs from bytes to lines to totals: line endings first, then one walk that checks lines and
// counts them, and last the 9900 claims, which need the finished counts.
std::vector<std::string> SpedRecount(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    const std::string bytes = Bytes(file);
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) problems.push_back("não termina em CR LF");
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            problems.push_back("LF sem CR na posição " + std::to_string(i));
            // One message is enough for this kind of problem; going on could repeat it for each
            // line of the file.
            break;
        }
    const std::vector<std::string> lines = SpedLines(file);
    std::map<std::string, int> perCode;
    std::map<char, int> perBlock;
    std::map<std::string, int> claimed9900;
    // Zero matches no register's first character, so the first block met counts as a new one.
    char block = 0;
    Period period{0, 0, 0};
    bool epc = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string where = "linha " + std::to_string(n + 1) + " (" + line.substr(0, 12) + ")";
        // Six characters is the shortest whole line, a four-character code between two bars.
        // Passing this also means Fields finds at least one field, so f[0] exists. A line turned
        // away here is missing from the block and code counts but still counts in the total for
        // 9999.
        if (line.size() < 6 || line.front() != '|' || line.back() != '|') {
            problems.push_back(where + ": sem \"|\" no início e no fim");
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        const std::string& code = f[0];
        if (code.size() != 4) {
            problems.push_back(where + ": código de registro inválido");
            continue;
        }
        ++perCode[code];
        // Comes before the field checks so that 0000 is itself judged by the layout and period it
        // declares. A version such as "016" becomes 16, and one that is not all digits becomes 0.
        if (code == "0000" && f.size() > 4) {
            const bool digits = f[1].find_first_not_of("0123456789") == std::string::npos && !f[1].empty();
            epc = f.size() == 14;
            // The two kinds of file keep the start and end dates in different places: layout
            // fields 6 and 7 in the 14-field form, 4 and 5 in the other.
            period = epc ? Period{digits ? std::stoi(f[1]) : 0, Yyyymmdd(f[5]), Yyyymmdd(f[6])}
                         : Period{digits ? std::stoi(f[1]) : 0, Yyyymmdd(f[3]), Yyyymmdd(f[4])};
        }
        if (epc)
            CheckEpcFields(f, period, where, problems);
        else
            CheckFields(f, period, where, problems);
        const char b = code[0];
        // 0000 stands ahead of 0001, so it does not open block 0; if it did, the 0001 after it
        // would not be seen as the opening. It is still counted below: 0000, 0001 and 0990 make a
        // block of 3 lines.
        if (code != "0000" && b != block) {
            if (code.substr(1) != "001") problems.push_back(where + ": bloco " + std::string(1, b) + " não começa por X001");
            block = b;
        }
        ++perBlock[b];
        if (code.substr(1) == "990" && b != '9') {
            // The closing line has already been counted, as its own claim includes it. A missing
            // number becomes -1, which no count can equal.
            const int claimed = f.size() > 1 ? std::stoi(f[1]) : -1;
            if (claimed != perBlock[b])
                problems.push_back(where + ": " + code + " diz " + std::to_string(claimed) + " linhas, o bloco tem " +
                                   std::to_string(perBlock[b]));
        }
        // When a code is claimed twice, the later 9900 replaces the earlier.
        if (code == "9900" && f.size() > 2) claimed9900[f[1]] = std::stoi(f[2]);
        if (code == "9990") {
            const int claimed = f.size() > 1 ? std::stoi(f[1]) : -1;
            // With one 9001, five 9900 and the 9990 itself, seven lines are counted at this point
            // and the claim must be 8.
            if (claimed != perBlock['9'] + 1)  // and the 9999 that follows
                problems.push_back(where + ": 9990 diz " + std::to_string(claimed) + ", o bloco 9 tem " +
                                   std::to_string(perBlock['9'] + 1));
        }
        if (code == "9999") {
            const int claimed = f.size() > 1 ? std::stoi(f[1]) : -1;
            if (n + 1 != lines.size()) problems.push_back(where + ": 9999 não é a última linha");
            if (claimed != static_cast<int>(lines.size()))
                problems.push_back(where + ": 9999 diz " + std::to_string(claimed) + ", o arquivo tem " +
                                   std::to_string(lines.size()));
        }
    }
    if (lines.empty() || lines.back().rfind("|9999|", 0) != 0) problems.push_back("a última linha não é 9999");
    // The control registers are counted like the rest, so 9900, 9990 and 9999 need 9900 lines of
    // their own.
    for (const auto& [code, count] : perCode) {
        const auto claim = claimed9900.find(code);
        if (claim == claimed9900.end())
            problems.push_back("sem 9900 para " + code);
        else if (claim->second != count)
            problems.push_back("9900 de " + code + " diz " + std::to_string(claim->second) + ", o arquivo tem " +
                               std::to_string(count));
    }
    // The reverse direction: a claim for a code with no line is accepted only when it says 0.
    for (const auto& [code, count] : claimed9900)
        if (!perCode.count(code) && count != 0) problems.push_back("9900 de " + code + " sem linha no arquivo");
    return problems;
}

}  // namespace qk::test
