#include <gtest/gtest.h>

#include "app/PasswordHash.h"

namespace ph = qk::app::PasswordHash;

namespace {

// A low cost keeps the tests quick; the stored text carries its own cost.
constexpr int kCost = 1000;

TEST(PasswordHash, StoredFormIsSaltedAndFitsTheColumn) {
    // a password with letters that hex digits never hold: "abc" can turn up by chance in the hex of salt and hash
    std::string a = ph::Hash("segredo", kCost);
    std::string b = ph::Hash("segredo", kCost);
    EXPECT_NE(a, b) << "a fresh salt for every row";
    EXPECT_TRUE(ph::IsHash(a));
    EXPECT_EQ(a.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_LE(ph::Hash("x").size(), 100u) << "OPERADOR.SENHA is VARCHAR(100) at the default cost";
    EXPECT_EQ(a.find("segredo"), std::string::npos);
}

TEST(PasswordHash, TheTypedPasswordIsComparedExactly) {
    std::string stored = ph::Hash("abc", kCost);
    EXPECT_TRUE(ph::Verify("abc", stored)) << "a lower-case password can log in";
    EXPECT_FALSE(ph::Verify("ABC", stored));
    EXPECT_FALSE(ph::Verify("abc ", stored));
    EXPECT_FALSE(ph::Verify("", stored));
    EXPECT_TRUE(ph::Verify("", ph::Hash("", kCost)));
    EXPECT_TRUE(ph::Verify("senha çã", ph::Hash("senha çã", kCost)));
}

TEST(PasswordHash, OlderPlainValuesAndDamagedHashes) {
    EXPECT_FALSE(ph::IsHash("SEGREDO"));
    EXPECT_TRUE(ph::Verify("SEGREDO", "SEGREDO"));
    EXPECT_FALSE(ph::Verify("segredo", "SEGREDO"));
    EXPECT_FALSE(ph::Verify("", "")) << "an empty stored value never lets anyone in";
    std::string good = ph::Hash("abc", kCost);
    std::string flipped = good;
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    for (std::string bad : {std::string("pbkdf2-sha256$"), std::string("pbkdf2-sha256$0$00$00"),
                            std::string("pbkdf2-sha256$99999999999$00$00"), std::string("pbkdf2-sha256$10$zz$00"),
                            std::string("pbkdf2-sha256$10$00"), flipped, good + "$x"})
        EXPECT_FALSE(ph::Verify("abc", bad)) << bad;
}

}  // namespace
