#pragma once
// The layout table of the pipe-separated TXT form of an NF-e: one line per
// record, "<key>" + blanks + record name + one "|tag¨" per field. The key is
// the writer's group ID whose opening selects the line; the placeholder "¨"
// marks a field not yet filled. The writer fills a copy of the table while
// it writes the XML.

#include <string>
#include <string_view>

namespace qk::pcnNFeW {

// The mark of an unfilled field (U+00A8).
inline constexpr std::string_view kTxtPlaceholder = "\u00A8";
// Stands in the record "A" where the document's Id goes (as stored: capitals).
inline constexpr std::string_view kTxtIdToken = "^ID^";
// The header line's text.
inline constexpr std::string_view kTxtHeader = "NOTA FISCAL|1";

// Appends the line in capitals followed by a line break ("\n").
void AddLayoutLine(std::string& layout, std::string_view line);

// The table of layout "1.10", "2.00", "3.10" or "4.00" (the version text
// compared exactly), every line in capitals; any other text gives an empty
// table.
void BuildTxtLayout(std::string_view version, std::string& layout);

}  // namespace qk::pcnNFeW
