/*
 * Computes check digits from a weighted sum taken from right to left. Both WeightedModulus
 * overloads only supply the weight for a position; Weighted does the summing and applies the rule.
 * TQkCalcDigito stores the settings and copies the results back into its fields.
 */
#include "platform/text/CalcDigito.h"

#include <algorithm>

namespace qk {

namespace {

// The one loop: weightAt(i) is the weight of the i-th digit from the right.
template <class WeightAt>
ModulusResult Weighted(std::string_view digits, WeightAt weightAt, const ModulusRule& rule)
{
    ModulusResult r;
    size_t i = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++i) {
        const int d = *it >= '0' && *it <= '9' ? *it - '0' : 0;
        int product = d * weightAt(i);
        if (rule.addProductDigits && product > 9)
            product = product / 10 + product % 10;
        r.sum += product;
    }
    r.remainder = r.sum % rule.modulus;
    // For "123" with weights 2, 3, 4 the sum is 6 + 6 + 4 = 16, the remainder modulo 11 is 5 and
    // the complement 6.
    const int digit = rule.complement ? rule.modulus - r.remainder : r.remainder;
    r.digit = digit == 10 ? rule.ifTen : digit == 11 ? rule.ifEleven : digit;
    return r;
}

} // namespace

ModulusResult WeightedModulus(std::string_view digits, std::span<const int> weights, const ModulusRule& rule)
{
    // Avoids a modulo by zero below; the sum is then 0.
    if (weights.empty())
        return Weighted(digits, [](size_t) { return 0; }, rule);
    return Weighted(digits, [&](size_t i) { return weights[i % weights.size()]; }, rule);
}

ModulusResult WeightedModulus(std::string_view digits, int firstWeight, int lastWeight, const ModulusRule& rule,
                              int startWeight)
{
    const int lo = std::min(firstWeight, lastWeight), hi = std::max(firstWeight, lastWeight);
    const int step = lastWeight >= firstWeight ? 1 : -1;
    const int count = hi - lo + 1;
    // Offset into the run of weights: from 9 down to 2 starting at 7 it is 2, giving 7, 6, 5, 4,
    // 3, 2, then 9 again.
    const int start = startWeight >= lo && startWeight <= hi ? (startWeight - firstWeight) * step : 0;
    return Weighted(
        digits, [&](size_t i) { return firstWeight + step * static_cast<int>((start + i) % count); }, rule);
}

void TQkCalcDigito::Reset()
{
    *this = TQkCalcDigito{};
}

void TQkCalcDigito::Calculate()
{
    // Mod11Plain shares kMod11, because both turn 10 and 11 into 0.
    const ModulusRule& rule = Rule == Mod10 ? kMod10ProductDigits : kMod11;
    const ModulusResult r = WeightedModulus(Digits, FirstWeight, LastWeight, rule, StartWeight);
    Sum = r.sum;
    Remainder = r.remainder;
    Digit = r.digit;
}

int TQkCalcDigito::CalculateStandard(std::string_view digits)
{
    // Also discards custom weights and Rule, so this runs with the defaults.
    Reset();
    Digits = std::string(digits);
    Calculate();
    return Digit;
}

} // namespace qk
