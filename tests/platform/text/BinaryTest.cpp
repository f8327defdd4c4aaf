/*
 * Checks the conversions between bytes and text: Base64, hexadecimal and a reversible XOR with a
 * repeating key. Fixed pairs pin the exact output, and round trips show that decoding or a second
 * XOR restores the input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/text/Binary.h"

using namespace qk;

TEST(Base64, StandardVectorsBothWays) {
    // The last pair gives its length because a zero byte would end a plain literal. Its bytes 00
    // FF FE split into the six-bit values 0, 15, 63 and 62, which are A, P, / and +.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(EncodeBase64(plain), encoded);
        EXPECT_EQ(DecodeBase64(encoded), plain);
    }
}

TEST(Base64, DecodingSkipsLineBreaksAndRefusesForeignCharacters) {
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foobar");
    EXPECT_THROW(DecodeBase64("Zm9v*"), std::invalid_argument);
}

TEST(Hex, RoundTripAndMalformedText) {
    EXPECT_EQ(BytesToHex(std::string("\x01\xAB\xff", 3)), "01ABFF");
    EXPECT_EQ(BytesToHex("Az", true), "417a");
    std::string out = "kept";
    EXPECT_TRUE(TryHexToBytes("01abFF", out));
    EXPECT_EQ(out, std::string("\x01\xAB\xFF", 3));
    out = "kept";
    // An odd number of digits and a letter beyond F both fail, and out must keep its former
    // content.
    EXPECT_FALSE(TryHexToBytes("ABC", out));
    EXPECT_FALSE(TryHexToBytes("ZZ", out));
    EXPECT_EQ(out, "kept");
}

TEST(Scramble, XorsByKeyPositionKeepsBytesEqualToTheKeyAndReverses) {
    // 'a' ^ 'K' = 0x2A; 'K' against 'K' stays; the key repeats from the third byte.
    EXPECT_EQ(ScrambleText("aKa", "KK"), std::string("\x2A" "K\x2A"));
    const std::string secret = "senha-secreta 123";
    // The key has 12 characters and the text 17, so the key starts over at the thirteenth.
    const std::string scrambled = ScrambleText(secret, "09:15:42:123");
    EXPECT_NE(scrambled, secret);
    EXPECT_EQ(ScrambleText(scrambled, "09:15:42:123"), secret);
    EXPECT_EQ(ScrambleText(secret, ""), secret);
    EXPECT_EQ(ScrambleText("", "key"), "");
}
