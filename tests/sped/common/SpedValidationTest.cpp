/*
 * Pins the answers of the SPED field validators with literal inputs, one call to an expectation.
 * Emptiness has no common answer: a blank CNPJ or CPF passes, a blank state, state registration or
 * postal code fails.
 */
#include <gtest/gtest.h>

#include "sped/common/SpedValidation.h"

namespace qk::sped {
namespace {

using namespace SpedValidation;

TEST(SpedValidation, EachFieldQuestion) {
    EXPECT_TRUE(IsValidCNPJ(""));
    EXPECT_TRUE(IsValidCPF(""));
    EXPECT_FALSE(IsValidUFOrEX(""));
    EXPECT_FALSE(IsValidIE("", "RS"));
    EXPECT_FALSE(IsValidCEP("", "RS"));
    EXPECT_TRUE(IsValidUFOrEX("EX"));
    // The closing digits of a CNPJ are check digits, so changing only the last one makes it fail.
    EXPECT_TRUE(IsValidCNPJ("11222333000181"));
    EXPECT_FALSE(IsValidCNPJ("11222333000180"));
    EXPECT_TRUE(IsValidCEP("90010000", "RS"));
    EXPECT_FALSE(IsValidCEP("01001000", "RS"));

    // the whole IBGE list: the municipalities created in 2013 too
    for (int code : {5300108, 9999999, 1504752, 4212650, 4220000, 4314548, 5006275, 4314902})
        EXPECT_TRUE(IsValidMunicipalityCode(code)) << code;
    // 4314903 differs from the accepted 4314902 in its last digit alone.
    for (int code : {0, -4314902, 4314903, 1058}) EXPECT_FALSE(IsValidMunicipalityCode(code)) << code;

    EXPECT_FALSE(IsValidGenreCode("7"));
    // Padding lengthens but does not cut: "7" becomes "07", "123" stays.
    EXPECT_TRUE(IsValidGenreCode(PadLeftZeros("7", 2)));
    EXPECT_FALSE(IsValidGenreCode("100"));
    EXPECT_EQ(PadLeftZeros("123", 2), "123");
    EXPECT_EQ(PadLeftZeros("", 2), "00");

    // The second code is judged together with the first: "08" fits "06" but not "29".
    EXPECT_TRUE(IsValidConsumptionClass("06", "08"));
    EXPECT_FALSE(IsValidConsumptionClass("06", "00"));
    EXPECT_TRUE(IsValidConsumptionClass("29", "00"));
    EXPECT_TRUE(IsValidConsumptionClass("29", "99"));
    EXPECT_FALSE(IsValidConsumptionClass("29", "08"));
    EXPECT_FALSE(IsValidConsumptionClass("21", "01"));
}

}  // namespace
}  // namespace qk::sped
