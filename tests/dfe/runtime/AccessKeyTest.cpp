/*
 * Checks the 44-digit access key of a fiscal document from both ends: GenerateAccessKey builds it
 * from its parts, the Extract functions read the parts back, and ComputeKeyCheckDigit and
 * IsValidAccessKey judge the result. Several tests start from one known key, kExampleKey, or
 * change a copy of it. The last test leaves the keys and walks kStates, the table that ties state
 * codes to abbreviations. The tests share constants only, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"

using namespace qk;
using namespace qk::pcnAuxiliar;
using namespace qk::QkDFeUtil;

namespace {
// The published example: the 43 digits of an NF-e key and its check digit 5.
constexpr const char* kExample43 = "5206043300991100250655012000000780026730161";
const std::string kExampleKey = std::string(kExample43) + "5";
}  // namespace

TEST(AccessKey, CheckDigitOf43Digits) {
    struct Case {
        std::string text;
        bool ok;
        int digit;
    };
    // Weights run from 2 to 9 starting at the right and then repeat. The digit is 11 minus the sum
    // modulo 11, or 0 when the remainder is 0 or 1. A lone final 1 sums to 2, hence 9.
    const Case cases[] = {
        {kExample43, true, 5},
        {std::string(42, '0') + "0", true, 0},  // remainder 0
        {std::string(42, '0') + "6", true, 0},  // 6 x 2 = 12: remainder 1
        {std::string(42, '0') + "1", true, 9},  // remainder 2
        {"52.0604.33009911002506-55-012-000000780-0-26730161", true, 5},  // punctuation is ignored
        {std::string(42, '1'), false, 0},
        {std::string(44, '1'), false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that a refused text also sets the digit, to 0.
        int digit = -1;
        EXPECT_EQ(ComputeKeyCheckDigit(digit, c.text), c.ok) << c.text;
        EXPECT_EQ(digit, c.digit) << c.text;
    }
}

TEST(AccessKey, ComposedFromItsPartsAndTakenApartAgain) {
    // The parts land as 52, 0604, 33009911002506, 55, 012, 000000780, 0, 26730161 and check digit
    // 5: punctuation is dropped, series and number are zero-filled to 3 and 9 digits.
    const std::string key =
        GenerateAccessKey(52, DateTime::FromDate(2006, 4, 17), "33.009.911/0025-06", 12, 780, 0, 26730161, 55);
    EXPECT_EQ(key, kExampleKey);
    EXPECT_TRUE(IsValidAccessKey(key));
    EXPECT_EQ(ExtractUFCodeFromKey(key), 52);
    EXPECT_EQ(ExtractModelFromKey(key), "55");
    EXPECT_EQ(ExtractSeriesFromKey(key), 12);
    EXPECT_EQ(ExtractEmissionTypeFromKey(key), 0);
    EXPECT_EQ(ExtractRandomCodeFromKey(key), 26730161);
    EXPECT_EQ(ExtractDocumentFromKey(key), "33009911002506");
    EXPECT_EQ(ExtractCheckDigitFromKey(key), 5);
    // The "NFe" prefix of an Id attribute does not shift the positions that are read.
    EXPECT_EQ(ExtractRandomCodeFromKey("NFe" + key), 26730161);

    // A CPF issuer is zero-filled on the left; an NF-e of series 920 carries it.
    const std::string cpfKey = GenerateAccessKey(35, DateTime::FromDate(2024, 3, 5), "123.456.789-09", 920, 15, 1,
                                                 12345670, 55);
    // Characters 6 to 19 hold the issuer; the three filling zeros disappear again in
    // ExtractDocumentFromKey.
    EXPECT_EQ(cpfKey.substr(6, 14), "00012345678909");
    EXPECT_EQ(ExtractDocumentFromKey(cpfKey), "12345678909");
    EXPECT_TRUE(IsValidAccessKey(cpfKey));
    EXPECT_EQ(cpfKey.substr(2, 4), "2403");
    EXPECT_EQ(cpfKey.substr(34, 1), "1");
}

TEST(AccessKey, NumericCodeRules) {
    const DateTime date = DateTime::FromDate(2024, 3, 5);
    // Below -1 is an explicit zero, kept on every composition.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ExtractRandomCodeFromKey(GenerateAccessKey(35, date, "33009911002506", 1, 42, 1, -2, 65)), 0);
    // 0 and -1 draw a code that is neither the number nor a forbidden one.
    for (int numeric : {0, -1})
        for (int i = 0; i < 200; ++i) {
            const std::string key = GenerateAccessKey(35, date, "33009911002506", 1, 42, 1, numeric, 65);
            // Stops here on a wrong length, since the checks below read fixed positions.
            ASSERT_EQ(key.size(), 44u);
            EXPECT_TRUE(IsAllowedNumericCode(ExtractRandomCodeFromKey(key), 42));
            EXPECT_TRUE(IsValidAccessKey(key));
        }
    for (int i = 0; i < 500; ++i) {
        const int code = GenerateRandomCode(12345);
        EXPECT_GE(code, 0);
        EXPECT_LE(code, 99999998);
        EXPECT_TRUE(IsAllowedNumericCode(code, 12345));
    }
    // Zero, one digit repeated, and ascending runs. 90123456 goes on from 9 to 0, and 1234567
    // counts as 01234567 in eight digits.
    for (int forbidden : {0, 11111111, 99999999, 12345678, 90123456, 1234567})
        EXPECT_FALSE(IsAllowedNumericCode(forbidden, 1)) << forbidden;
    // A code equal to the document number is refused; the same code passes for the next number.
    EXPECT_FALSE(IsAllowedNumericCode(4242, 4242));
    EXPECT_TRUE(IsAllowedNumericCode(4242, 4243));
}

TEST(AccessKey, InvalidKeysAreRefused) {
    // Each copy changes one field in place and keeps the length at 44, so length alone cannot
    // refuse it.
    std::string wrongDigit = kExampleKey;
    wrongDigit[43] = '6';
    std::string stateZero = kExampleKey;
    stateZero.replace(0, 2, "00");
    std::string month13 = kExampleKey;
    month13.replace(4, 2, "13");
    std::string badCnpj = kExampleKey;
    badCnpj.replace(6, 14, "33009911002507");
    for (const std::string& key : {wrongDigit, stateZero, month13, badCnpj, kExampleKey.substr(0, 43),
                                   std::string(""), std::string(44, 'x')})
        EXPECT_FALSE(IsValidAccessKey(key)) << key;
    EXPECT_TRUE(IsValidAccessKey("NFe" + kExampleKey));
}

TEST(AccessKey, ModelFiftyNineLayout) {
    // SAT keys: a nine-digit serial after the model and a six-digit code.
    const std::string key = "35150811111111111111591234567890001672668828";
    // Split as 35, 1508, 11111111111111, 59, 123456789, 000167, 266882 and 8. The emission type is
    // 0 although offset 34, where other models keep it, holds a 1 of the document number.
    EXPECT_EQ(ExtractSeriesFromKey(key), 123456789);
    EXPECT_EQ(ExtractRandomCodeFromKey(key), 266882);
    EXPECT_EQ(ExtractEmissionTypeFromKey(key), 0);
    EXPECT_EQ(ExtractDocumentFromKey(key), "11111111111111");
}

TEST(AccessKey, FormatInGroupsOfFour) {
    EXPECT_EQ(FormatAccessKey(kExampleKey), "5206 0433 0099 1100 2506 5501 2000 0007 8002 6730 1615");
    // 44 digits and 10 separating blanks; no blank follows the last group.
    EXPECT_EQ(FormatAccessKey(kExampleKey).size(), 54u);
    EXPECT_EQ(FormatAccessKey("123456"), "1234 56");
    EXPECT_EQ(FormatAccessKey(""), "");
}

TEST(StateCodes, BothWays) {
    for (const auto& row : kStates) {
        EXPECT_EQ(UFCodeToAbbreviation(row.code), row.uf);
        EXPECT_EQ(UFAbbreviationToCode(row.uf), row.code);
        EXPECT_TRUE(IsValidUFCode(row.code));
        EXPECT_TRUE(IsValidUFOrEX(row.uf));
    }
    // 90 and 91 translate to DF, but not the other way round: the table loop above requires each
    // abbreviation to give its own row's code.
    EXPECT_EQ(UFCodeToAbbreviation(90), "DF");
    EXPECT_EQ(UFCodeToAbbreviation(91), "DF");
    EXPECT_EQ(UFCodeToAbbreviation(99), "");
    EXPECT_EQ(UFCodeToAbbreviation(0), "");
    // "EX" passes IsValidUFOrEX yet has no state code, so a 0 here does not prove the abbreviation
    // invalid. The lookup is case-sensitive.
    EXPECT_EQ(UFAbbreviationToCode("EX"), 0);
    EXPECT_EQ(UFAbbreviationToCode("sp"), 0);
    EXPECT_TRUE(IsValidUFOrEX("EX"));
    for (std::string_view uf : {"", "sp", "XX", "E"}) EXPECT_FALSE(IsValidUFOrEX(uf)) << uf;
    for (int code : {0, 10, 18, 30, 34, 54, 92}) EXPECT_FALSE(IsValidUFCode(code)) << code;
}
