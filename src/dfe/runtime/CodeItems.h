#pragma once
// A list of codes as a drop-down offers it to the user.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/runtime/CodeTable.h"

namespace qk::codes {

// A code as a list shows it: "code - description", or the bare code where
// there is no description.
inline std::string CodeCaption(const CodeText& row) {
    return row.description.empty() ? std::string(row.code)
                                   : std::string(row.code) + " - " + std::string(row.description);
}

// The values and captions of a drop-down of codes: every code of `list`, or
// only the codes given, in their order.
struct CodeItems {
    std::vector<std::string> values;
    std::vector<std::string> captions;
};
inline CodeItems ItemsOf(std::span<const CodeText> list, std::initializer_list<std::string_view> only = {}) {
    CodeItems items;
    auto add = [&](std::string_view code) {
        items.values.emplace_back(code);
        items.captions.push_back(CodeCaption({code, DescriptionOfCode(list, code)}));
    };
    if (only.size() == 0)
        for (const CodeText& row : list) add(row.code);
    for (std::string_view code : only) add(code);
    return items;
}

}  // namespace qk::codes
