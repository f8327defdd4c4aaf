#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qk {

// Text helpers on the program's UTF-8 strings. Lengths and positions are counted in
// characters (code points) where the name says so; a byte that is not valid UTF-8
// counts as one character and passes through unchanged.

// Blanks and control characters (every byte up to ' ') removed at the ends.
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s); // the same, without a copy
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// ASCII and the accented Latin letters ("ção" -> "ÇÃO", "ÿ" <-> "Ÿ").
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Equal without regard to the case of those letters.
bool SameText(std::string_view a, std::string_view b);

bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);

// Every occurrence, left to right, without rescanning what was put in.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
// The same, finding `from` without regard to the case of ASCII letters.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to);
// What a separator at the very end of a text means to Split.
enum class TrailingSeparator {
    EmptyItem,  // an empty last item follows it: "a;b;" -> {"a", "b", ""}
    Ends,       // it only closes the last item: "a;b;" -> {"a", "b"}
};
// "a;;b" -> {"a", "", "b"}; an empty text gives no item.
std::vector<std::string> Split(std::string_view text, char separator,
                               TrailingSeparator trailing = TrailingSeparator::EmptyItem);
std::string Join(const std::vector<std::string>& items, std::string_view separator);

// The 1-based line of the text that byte `offset` stands on (lines end in LF).
int LineAt(std::string_view text, std::size_t offset);

// The characters '0' to '9' of the text, in order.
std::string OnlyDigits(std::string_view s);
// True for a non-empty text of '0' to '9' only.
bool IsDigits(std::string_view s);

// A name that stays in the folder it is joined to: not empty, no "/" or "\\",
// no drive ("C:"), not "." or "..", and no control character.
bool IsPlainFileName(std::string_view name);
// The name, when plain; otherwise raises, naming the file name and where it was
// read (`source`, e.g. "REMESSA.ARQUIVO_REMESSA"), before anything is written.
std::string RequirePlainFileName(std::string name, std::string_view source);

// Filled on the left/right with `fill` up to `length` characters; a longer text is
// returned whole, never cut. PadLeft("", '0', 3) is "000".
std::string PadLeft(std::string_view text, int length, char fill = ' ');
std::string PadRight(std::string_view text, int length, char fill = ' ');
std::string PadLeft(std::string_view text, int length, std::string_view fillCharacter);
std::string PadRight(std::string_view text, int length, std::string_view fillCharacter);
// Centred: the left side gets half of the missing characters (rounded down).
std::string PadCenter(std::string_view text, int length, char fill = ' ');

// Lines of at most `columns` characters, broken at blanks; a word longer than a line
// is cut; the text's own line breaks (CR LF or LF) are kept as breaks.
std::vector<std::string> WrapLines(std::string_view text, int columns);
// The lines of WrapLines joined with `lineBreak`.
std::string WrapText(std::string_view text, int columns, std::string_view lineBreak = "\r\n");
// A text whose parts are separated by `separator` ("Total|12,50") spread to exactly
// `columns` characters: the text is first cut to `columns`, the parts are trimmed and
// the blanks shared among the gaps, the extra ones going to the last gaps. One part
// alone is filled on the right.
std::string JustifyColumns(std::string_view text, int columns, char separator = '|');

// Count of characters.
int Utf8Length(std::string_view s);
// `count` characters from character `start` (1 = first), as the classic Copy: a start
// below 1 counts as 1, a negative count or a start past the end gives "".
std::string Utf8Copy(std::string_view s, int start, int count);

// Plain ASCII letters for the accented Latin letters of fiscal texts: Á -> A, ç -> c,
// ñ -> n, ý/ÿ -> y; the letters Ð × Ø Þ ß ð ÷ ø þ are dropped; any three-byte character
// led by 0xE2 (the ellipsis, dashes, quotes, €) becomes "..."; every other byte passes
// unchanged.
std::string RemoveAccents(std::string_view s);

// UTF-8 decoding shared by the text and encoding helpers. Reads the character at
// s[pos] and moves pos past it; false (and pos moved one byte) for a byte that does
// not start a valid, shortest-form sequence.
bool NextUtf8(std::string_view s, size_t& pos, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);

} // namespace qk
