// Unpacking compressed texts from outside: forms, damage, what follows the
// end, and bombs that must stop at the limit.

#include "platform/zip/Inflate.h"

#include <gtest/gtest.h>

#include "support/PackedBombs.h"

using namespace qk;

namespace {

constexpr std::uint64_t kBomb = 512ull << 20;

}  // namespace

TEST(Inflate, WhatFollowsTheEndOfAStream) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"one gzip member", GzipBytes("abc"), "abc"},
        {"gzip members one after the other", GzipBytes("abc") + GzipBytes("def"), "abcdef"},
        {"gzip then garbage", GzipBytes("abc") + "GARBAGE", nullptr},
        {"gzip then a byte", GzipBytes("abc") + std::string(1, '\x1f'), nullptr},
        {"gzip members then garbage", GzipBytes("abc") + GzipBytes("def") + "X", nullptr},
        {"gzip cut short", GzipBytes("abcdef").substr(0, 12), nullptr},
        {"zlib", test::ZlibBytes("abc"), "abc"},
        {"zlib then garbage", test::ZlibBytes("abc") + "GARBAGE", nullptr},
        {"zlib twice", test::ZlibBytes("abc") + test::ZlibBytes("def"), nullptr},
    };
    for (const Case& c : cases) {
        if (c.expected) {
            EXPECT_EQ(InflateBytes(c.bytes), c.expected) << c.what;
        } else {
            EXPECT_THROW(InflateBytes(c.bytes), ZipError) << c.what;
        }
    }
}

// 512 MiB of zeros in about 500 KB, in each form a document may come in: the
// unpacking stops at the limit of a fiscal document, having given no more.
TEST(Inflate, BombsStopAtTheLimitHavingGivenNoMore) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const test::RawZipEntry entry = test::ZerosEntry("doc.xml", kBomb);
    test::RawZipEntry hiding = entry;
    hiding.size = 1000;
    const Case cases[] = {
        {"gzip", test::GzipOfZeros(kBomb)},
        {"zlib", test::ZlibOfZeros(kBomb)},
        {"zip", test::RawZipBytes({entry})},
        {"zip that hides its size", test::RawZipBytes({hiding})},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.bytes.size(), 1u << 20) << c.what;
        std::uint64_t out = 0;
        try {
            InflateTo(c.bytes, kFiscalDocumentLimits, [&](std::string_view piece) { out += piece.size(); });
            ADD_FAILURE() << c.what << ": unpacked whole";
        } catch (const ZipError&) {
        }
        EXPECT_LE(out, kFiscalDocumentLimits.bytes) << c.what;
    }
}

TEST(Inflate, TheRatioLimitsWhatFewBytesMayGive) {
    const UnpackLimits limits{64ull << 20, 100};
    // 4 MiB of zeros pack to a few KB: far more than a hundred to one past the first MiB.
    EXPECT_THROW(InflateBytes(test::GzipOfZeros(4 << 20), limits), ZipError);
    // A real text in the same ratio reads.
    std::string text;
    for (int i = 0; text.size() < (2 << 20); ++i) text += "<det nItem=\"" + std::to_string(i) + "\"><cProd>" +
                                                         std::to_string(i * 7919 % 100003) + "</cProd></det>";
    EXPECT_EQ(InflateBytes(GzipBytes(text), limits), text);
    try {
        InflateBytes(test::GzipOfZeros(kBomb));
        FAIL() << "a bomb unpacked";
    } catch (const ZipError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "O conteúdo compactado passa do limite de 8 MB ao ser descompactado; a descompactação foi interrompida.");
    }
}
