#pragma once
// Checks one code table through its converter pair.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text/Strings.h"

namespace qk::test {

template <class E>
struct CodeRow {
    E value;
    std::string_view code;
};

// Every value writes its code and the code (in either case) reads back as the
// value with the flag set; `unknown` reads as `fallback` with the flag cleared.
template <class E>
void ExpectCodes(std::string (*toStr)(E), E (*strTo)(bool&, std::string_view), std::initializer_list<CodeRow<E>> rows,
                 E fallback, std::string_view unknown) {
    for (const auto& row : rows) {
        SCOPED_TRACE("code \"" + std::string(row.code) + "\"");
        EXPECT_EQ(toStr(row.value), row.code);
        bool ok = false;
        EXPECT_EQ(strTo(ok, row.code), row.value);
        EXPECT_TRUE(ok);
        ok = false;
        EXPECT_EQ(strTo(ok, LowerCase(row.code)), row.value);
        EXPECT_TRUE(ok);
    }
    SCOPED_TRACE("unknown \"" + std::string(unknown) + "\"");
    bool ok = true;
    EXPECT_EQ(strTo(ok, unknown), fallback);
    EXPECT_FALSE(ok);
}

}  // namespace qk::test
