/*
 * Sorts CFOP codes into entries (first digit 1 to 3), exits (5 to 7) and returns (a fixed list),
 * and pairs each of those digits with its counterpart on the other side. The functions keep no
 * state.
 */
#include "registry/CfopRules.h"

#include <algorithm>
#include <array>

namespace qk::registry::CfopRules {

namespace {

// The size must follow the list: with too few codes the array ends in zeros and the order check
// below fails. That order is what binary_search in IsReturn needs.
constexpr std::array<int, 105> kReturnCfops = {
    1201, 1202, 1203, 1204, 1208, 1209, 1212, 1213, 1214, 1215, 1216, 1410, 1411, 1503, 1504, 1505, 1506, 1553,
    1660, 1661, 1662, 1918, 1919, 2201, 2202, 2203, 2204, 2208, 2209, 2212, 2213, 2214, 2215, 2216, 2410, 2411,
    2503, 2504, 2505, 2506, 2553, 2660, 2661, 2662, 2918, 2919, 3201, 3202, 3211, 3212, 3503, 3553, 5201, 5202,
    5208, 5209, 5210, 5213, 5214, 5215, 5216, 5410, 5411, 5412, 5413, 5503, 5553, 5555, 5556, 5660, 5661, 5662,
    5918, 5919, 5921, 6201, 6202, 6208, 6209, 6210, 6213, 6214, 6215, 6216, 6410, 6411, 6412, 6413, 6503, 6553,
    6555, 6556, 6660, 6661, 6662, 6918, 6919, 6921, 7201, 7202, 7210, 7211, 7212, 7553, 7556,
};
static_assert(std::ranges::is_sorted(kReturnCfops));

struct Opposite {
    char digit, opposite;
};
constexpr Opposite kOpposites[] = {{'1', '5'}, {'2', '6'}, {'3', '7'}, {'5', '1'}, {'6', '2'}, {'7', '3'}};

// An empty code yields '\0', so it is neither entry nor exit.
char FirstDigit(const std::string& cfop) { return cfop.empty() ? '\0' : cfop[0]; }

}  // namespace

bool IsValidFirstDigit(char digit) { return OppositeFirstDigit(digit) != '\0'; }

bool IsEntry(const std::string& cfop) {
    char d = FirstDigit(cfop);
    return d == '1' || d == '2' || d == '3';
}

bool IsExit(const std::string& cfop) {
    char d = FirstDigit(cfop);
    return d == '5' || d == '6' || d == '7';
}

bool IsReturn(int cfop) { return std::ranges::binary_search(kReturnCfops, cfop); }

// '1' gives '5' and '5' gives '1'; '4' has no pair and gives '\0', which IsValidFirstDigit reads
// as invalid.
char OppositeFirstDigit(char digit) {
    for (auto& o : kOpposites)
        if (o.digit == digit) return o.opposite;
    return '\0';
}

}  // namespace qk::registry::CfopRules
