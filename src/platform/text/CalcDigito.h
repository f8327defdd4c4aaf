#pragma once

#include <string>
#include <string_view>

namespace qk {

// The check-digit calculator of the bank layouts: the digits of a text, from the
// rightmost leftwards, are multiplied by weights that step from the first weight
// toward the last (downwards when the last is below the first) and wrap back to the
// first; a character that is not a digit counts as 0.
class TQkCalcDigito {
public:
    enum Formula {
        Mod11 = 0,       // r = sum % 11; digit 11 - r, 0 when r is 0 or 1
        Mod11Plain = 1,  // digit 11 - (sum % 11), 0 when above 9
        Mod10 = 2,       // products above 9 count as the sum of their digits;
                         // digit 10 - (sum % 10), 0 when above 9
    };

    // Weights 2 to 9, no starting weight, modulus 11.
    void Reset();
    // Runs over Digits and fills Sum, Remainder and Digit.
    void Calculate();
    // Reset, set the text and run: the common one-call use.
    int CalculateStandard(std::string_view digits);

    int FirstWeight = 2;
    int LastWeight = 9;
    int StartWeight = 0; // used when it lies between the first and the last weight
    Formula Rule = Mod11;
    std::string Digits;

    int Sum = 0;
    int Remainder = 0;
    int Digit = 0;
};

} // namespace qk
