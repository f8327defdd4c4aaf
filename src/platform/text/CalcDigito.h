#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qk {

// How the remainder of a weighted sum becomes a check digit.
struct ModulusRule {
    int modulus = 11;
    bool complement = true;        // digit = modulus - remainder; else the remainder itself
    int ifTen = 0;                 // what a digit of 10 becomes
    int ifEleven = 0;              // and one of 11 (the complement of remainder 0)
    bool addProductDigits = false; // a product above 9 counts as the sum of its two digits
};

// The usual rules.
inline constexpr ModulusRule kMod11{};                          // 11 - r; 0 for the remainders 0 and 1
inline constexpr ModulusRule kMod11Wrap{11, true, 0, 1};        // 11 - r; 10 gives 0 and 11 gives 1
inline constexpr ModulusRule kMod11Remainder{11, false};        // the remainder, 10 giving 0
inline constexpr ModulusRule kMod10{10};                        // 10 - r; 10 gives 0
inline constexpr ModulusRule kMod10ProductDigits{10, true, 0, 0, true};
inline constexpr ModulusRule kMod9{9, false};                   // the remainder

struct ModulusResult {
    int sum = 0;
    int remainder = 0;
    int digit = 0;
};

// The weighted modulus behind every check digit of the program: each digit of
// the text (a character that is not a digit counts as 0), from the rightmost
// leftwards, is multiplied by the next weight and the products are added.
//
// Weights from a list, its first for the rightmost digit; they start again
// from the first when the digits outnumber them (a list as long as the text
// is a weight per position, counted from the right).
ModulusResult WeightedModulus(std::string_view digits, std::span<const int> weights, const ModulusRule& rule);
// Weights that step by one from the first weight toward the last (downwards
// when the last is below the first) and wrap back to the first; the run starts
// at startWeight when it lies between them.
ModulusResult WeightedModulus(std::string_view digits, int firstWeight, int lastWeight, const ModulusRule& rule,
                              int startWeight = 0);

// The check-digit calculator of the bank layouts, over WeightedModulus: its
// settings and the results of its last run.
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
