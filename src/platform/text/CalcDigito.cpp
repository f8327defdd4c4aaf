#include "platform/text/CalcDigito.h"

#include <algorithm>

namespace qk {

void TQkCalcDigito::Reset()
{
    *this = TQkCalcDigito{};
}

void TQkCalcDigito::Calculate()
{
    const int lo = std::min(FirstWeight, LastWeight), hi = std::max(FirstWeight, LastWeight);
    const int step = LastWeight >= FirstWeight ? 1 : -1;
    int weight = StartWeight >= lo && StartWeight <= hi ? StartWeight : FirstWeight;
    Sum = 0;
    for (auto it = Digits.rbegin(); it != Digits.rend(); ++it) {
        const int d = *it >= '0' && *it <= '9' ? *it - '0' : 0;
        int product = d * weight;
        if (Rule == Mod10 && product > 9)
            product = product / 10 + product % 10;
        Sum += product;
        weight = weight == LastWeight ? FirstWeight : weight + step;
    }
    switch (Rule) {
    case Mod11:
        Remainder = Sum % 11;
        Digit = Remainder < 2 ? 0 : 11 - Remainder;
        break;
    case Mod11Plain:
        Remainder = Sum % 11;
        Digit = 11 - Remainder > 9 ? 0 : 11 - Remainder;
        break;
    case Mod10:
        Remainder = Sum % 10;
        Digit = 10 - Remainder > 9 ? 0 : 10 - Remainder;
        break;
    }
}

int TQkCalcDigito::CalculateStandard(std::string_view digits)
{
    Reset();
    Digits = std::string(digits);
    Calculate();
    return Digit;
}

} // namespace qk
