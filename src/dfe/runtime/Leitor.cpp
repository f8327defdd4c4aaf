/*
 * Holds an XML document as text and cuts groups out of it by tag name into numbered levels, then
 * reads single fields and attributes from the current group as typed values. A text is set or
 * loaded as level 0, ExtractGroup searches level n-1 and stores its find in level n, and that
 * level becomes the Grupo that ReadField and ReadAttribute search. ReadField locates the content
 * and Convert turns it into a TLeitorValue by type code. Searches by name go through a TagIndex of
 * tag positions, built when first needed and tied to its text by a generation number, so a new
 * text must pass through SourceChanged before its index is asked for.
 */
#include "dfe/runtime/Leitor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/text/Parsing.h"
#include "platform/text/Strings.h"

namespace qk {

// --- value ------------------------------------------------------------------

namespace {

// A stored value of another kind is a logic_error, an error in the calling code; content that does
// not convert raises invalid_argument or overflow_error instead.
[[noreturn]] void WrongKind(const char* wanted) {
    throw std::logic_error(std::string("Valor lido não é ") + wanted);
}

// A whole number beyond the type is the reader's conversion error, as it is
// when read by an integer code.
template <class T>
T NumberOf(const TLeitorValue::Storage& v, const char* wanted) {
    // The limits are widened to the type of x before comparing, so an int64_t of 2147483648 is
    // compared as such and refused for int32_t. For a floating T the test is true without looking
    // at x.
    auto fits = [](auto x) {
        return !std::is_integral_v<T> || (x >= static_cast<decltype(x)>(std::numeric_limits<T>::min()) &&
                                          x <= static_cast<decltype(x)>(std::numeric_limits<T>::max()));
    };
    if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<T>(*i);
    if (const auto* l = std::get_if<int64_t>(&v)) {
        if (!fits(*l)) throw std::invalid_argument("'" + IntToStr(*l) + "' " + std::string(NotAnInteger));
        return static_cast<T>(*l);
    }
    if (const auto* d = std::get_if<DecimalNumber>(&v)) {
        // 2^63 as a double is one past the largest 64-bit integer
        const double x = d->ToDouble();
        // The 64-bit bounds are tested first because converting a double outside them to int64_t
        // is undefined. Only then is the whole part held against T: 2147483647.9 fits int32_t and
        // becomes 2147483647, the fraction being cut off, while 2147483648.5 is refused.
        const bool inRange = !std::is_integral_v<T> || (x >= -9223372036854775808.0 && x < 9223372036854775808.0 &&
                                                        fits(static_cast<int64_t>(x)));
        if (!inRange) throw std::invalid_argument("'" + d->ToPlainText() + "' " + std::string(NotAnInteger));
        return static_cast<T>(x);
    }
    WrongKind(wanted);
}

}  // namespace

// The reference points into this value and lasts no longer than it does. Temporaries take the
// overload below, which moves the text out instead.
const std::string& TLeitorValue::AsString() const& {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    WrongKind("um texto");
}

std::string TLeitorValue::AsString() && {
    if (auto* s = std::get_if<std::string>(&value_)) return std::move(*s);
    WrongKind("um texto");
}

int32_t TLeitorValue::AsInteger() const { return NumberOf<int32_t>(value_, "um número"); }
int64_t TLeitorValue::AsInt64() const { return NumberOf<int64_t>(value_, "um número"); }
double TLeitorValue::AsFloat() const { return NumberOf<double>(value_, "um número"); }

// A decimal is rounded to four places, halves away from zero, and handed over as a count of
// ten-thousandths: 1.23455 becomes 1.2346 and raw 12346. The integer kinds go through NumberOf and
// need no rounding.
Money TLeitorValue::AsMoney() const {
    if (const auto* d = std::get_if<DecimalNumber>(&value_)) {
        int64_t raw = 0;
        if (d->Rounded(4, RoundMode::HalfAwayFromZero).ToScaled(4, raw)) return Money::FromRaw(raw);
        throw std::overflow_error("Valor fora do intervalo: " + d->ToPlainText());
    }
    return Money::FromInt(NumberOf<int64_t>(value_, "um número"));
}

DateTime TLeitorValue::AsDateTime() const {
    if (const auto* d = std::get_if<DateTime>(&value_)) return *d;
    WrongKind("uma data");
}

// --- searching --------------------------------------------------------------

namespace {

constexpr auto npos = std::string_view::npos;

// Changes letters in place and keeps the length, so a position found in the upper-case copy is
// also valid in the text it was made from. ReadField relies on this.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Tag(std::string_view open, std::string_view name, std::string_view close) {
    std::string t;
    t.reserve(open.size() + name.size() + close.size());
    t.append(open).append(name).append(close);
    return t;
}

// A tag to look for. In XML a "<" stands every few bytes, which makes the
// first-character scan of find() slow over a whole document; long texts are
// searched with a skipping search instead.
class Needle {
public:
    explicit Needle(std::string text) : text_(std::move(text)) {}
    // The skipping searcher keeps iterators into text_, so a copied Needle would hold a searcher
    // that points into another object's string.
    Needle(const Needle&) = delete;
    Needle& operator=(const Needle&) = delete;

    std::size_t size() const { return text_.size(); }

    std::size_t In(std::string_view hay, std::size_t from = 0) const {
        // Callers resume at p + 1, which may run past the end; the test also keeps the unsigned
        // subtraction below from wrapping.
        if (from > hay.size()) return npos;
        if (hay.size() - from < kShortText || text_.size() < 3) return hay.find(text_, from);
        // The skip table is built once, at the first long search, and reused as VisibleFind steps
        // from hit to hit.
        if (!skipping_) skipping_.emplace(text_.begin(), text_.end());
        const auto hit = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), *skipping_);
        return hit == hay.end() ? npos : static_cast<std::size_t>(hit - hay.begin());
    }

private:
    static constexpr std::size_t kShortText = 512;
    std::string text_;
    mutable std::optional<std::boyer_moore_horspool_searcher<std::string::const_iterator>> skipping_;
};

// The characters that end a tag name in the index.
constexpr auto kEndsName = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("> :/<\t\r\n")) table[c] = true;
    return table;
}();
bool EndsName(char c) { return kEndsName[static_cast<unsigned char>(c)]; }

// A name the index can answer for: one without those characters.
bool Indexable(std::string_view name) {
    for (char c : name)
        if (EndsName(c)) return false;
    return !name.empty();
}

// Walks the length of a only, so b must be at least as long. The index calls it after the keys
// agree, and the name length is part of the key.
bool SameAscii(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

TLeitor::TLeitor() = default;

namespace {

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Packs what can be compared without the text: bit 63 for an end tag, bits 40 to 62 the name
// length, bits 32 to 39 the character after the name, and the low 32 bits the first four letters
// in upper case. "<CNPJ>" gives 0x0000043E4A504E43: length 4, ">" as 3E, then J, P, N, C. Names
// that share length and first letters share a key, so a match must still be confirmed in the text.
uint64_t TagKey(bool closing, std::string_view name, char term) {
    uint64_t key = (closing ? 1ull : 0ull) << 63 | static_cast<uint64_t>(name.size() & 0x7FFFFF) << 40 |
                   static_cast<uint64_t>(static_cast<unsigned char>(term)) << 32;
    const std::size_t n = std::min<std::size_t>(name.size(), 4);
    for (std::size_t i = 0; i < n; ++i)
        key |= static_cast<uint64_t>(static_cast<unsigned char>(UpperChar(name[i]))) << (8 * i);
    return key;
}

}  // namespace

namespace {

constexpr uint64_t kTermBits = 0xFFull << 32;

// Yields a bit number from 0 to 1023. The terminator is masked out first, so one filter bit serves
// a name whatever follows it, which lets FirstOf ask with a terminator of '\0'.
std::size_t FilterBit(uint64_t key) { return static_cast<std::size_t>(((key & ~kTermBits) * 0x9E3779B97F4A7C15ull) >> 54); }

}  // namespace

// Positions must arrive in ascending order, because the lookups find their starting entry by
// binary search. Build and Slice both walk forward and keep to this.
void TLeitor::TagIndex::Add(uint64_t key, uint32_t pos) {
    entries_.push_back({key, pos});
    const std::size_t bit = FilterBit(key);
    filter_[bit / 64] |= 1ull << (bit % 64);
}

// False is certain: no tag with this name and direction was added. True may come from another key
// that fell on the same bit, so the entries still have to be searched.
bool TLeitor::TagIndex::MayHold(uint64_t key) const {
    const std::size_t bit = FilterBit(key);
    return (filter_[bit / 64] >> (bit % 64)) & 1;
}

// Jumps from "<" to "<", records each visible tag with its key and position, and tracks nesting on
// the way. In "<a><b/><c></c></a>" the deepest level is 2, first reached at position 7. Positions
// are kept in 32 bits, so the text has to be shorter than 4 GiB.
void TLeitor::TagIndex::Build(std::string_view text) {
    entries_.clear();
    hidden_.clear();
    filter_ = {};
    deepest_ = 0;
    deepestAt_ = 0;
    const char* t = text.data();
    const std::size_t n = text.size();
    int depth = 0;
    for (std::size_t p = text.find('<'); p != npos; p = text.find('<', p + 1)) {
        if (p + 1 < n && (t[p + 1] == '!' || t[p + 1] == '?')) {
            if (const std::size_t end = HiddenEnd(text, p); end != 0) {
                hidden_.emplace_back(static_cast<uint32_t>(p), static_cast<uint32_t>(end));
                // The loop searches on from p + 1, so this resumes exactly at the end of the
                // hidden span and none of the "<" within it enter the index.
                p = end - 1;
                continue;
            }
        }
        std::size_t i = p + 1;
        const bool closing = i < n && t[i] == '/';
        if (closing) ++i;
        const std::size_t from = i;
        uint64_t prefix = 0;
        // Builds the same low 32 bits as TagKey while looking for the end of the name. The two
        // layouts must be changed together, or lookups would no longer match what is stored here.
        for (; i < n && !EndsName(t[i]); ++i)
            if (i - from < 4) prefix |= static_cast<uint64_t>(static_cast<unsigned char>(UpperChar(t[i]))) << (8 * (i - from));
        const char term = i < n ? t[i] : '\0';
        if (closing) {
            --depth;
        } else if (i > from && term != '/') {
            // an element with attributes may still end in "/>"
            const void* gt = term == '>' ? t + i : std::memchr(t + i, '>', n - i);
            const bool empty = gt != nullptr && static_cast<const char*>(gt)[-1] == '/';
            // An empty element neither deepens the nesting nor has an end tag to undo it. The
            // strict comparison keeps the position of the first tag that reached the greatest
            // depth.
            if (!empty && ++depth > deepest_) {
                deepest_ = depth;
                deepestAt_ = p;
            }
        }
        const uint64_t key = (closing ? 1ull : 0ull) << 63 | static_cast<uint64_t>((i - from) & 0x7FFFFF) << 40 |
                             static_cast<uint64_t>(static_cast<unsigned char>(term)) << 32 | prefix;
        Add(key, static_cast<uint32_t>(p));
    }
}

// Returns the first matching tag at or after `from`, or npos. The text must be the one this index
// was built for, since the stored positions are used to read the name back from it; 1 or 2 is
// added to step over "<" or "</".
std::size_t TLeitor::TagIndex::First(std::string_view text, bool closing, std::string_view name, char term,
                                     std::size_t from, bool foldCase) const {
    const uint64_t key = TagKey(closing, name, term);
    if (!MayHold(key)) return npos;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                               [](const Entry& e, std::size_t pos) { return e.pos < pos; });
    for (; it != entries_.end(); ++it) {
        if (it->key != key) continue;
        const std::string_view found = text.substr(it->pos + (closing ? 2 : 1), name.size());
        if (foldCase ? SameAscii(found, name) : found == name) return it->pos;
    }
    return npos;
}

// Fills found[t] with the first tag whose name is followed by terms[t], for up to three terms,
// before `limit`. The first term is the preferred one: the walk stops as soon as it is met, so the
// other two slots may then be npos although such tags stand further on. Names are compared with
// their case, unlike in ReadField.
void TLeitor::TagIndex::FirstOf(std::string_view text, bool closing, std::string_view name, std::string_view terms,
                                std::size_t from, std::size_t limit, std::size_t (&found)[3]) const {
    const uint64_t key = TagKey(closing, name, '\0');
    found[0] = found[1] = found[2] = npos;
    if (!MayHold(key)) return;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                               [](const Entry& e, std::size_t pos) { return e.pos < pos; });
    for (; it != entries_.end() && it->pos < limit; ++it) {
        if ((it->key & ~kTermBits) != key) continue;
        const std::size_t t = terms.find(static_cast<char>((it->key & kTermBits) >> 32));
        if (t == npos || found[t] != npos) continue;
        if (text.substr(it->pos + (closing ? 2 : 1), name.size()) != name) continue;
        found[t] = it->pos;
        if (t == 0) return;
    }
}

// Derives the index of a cut-out piece by copying the entries of [begin, end) and shifting them by
// begin, which spares another scan of the text. The depth figures are reset and not worked out;
// Nesting reads them from level 0, whose index always comes from Build. `from` must be another
// index, as this one is cleared first.
void TLeitor::TagIndex::Slice(const TagIndex& from, std::size_t begin, std::size_t end) {
    entries_.clear();
    filter_ = {};
    deepest_ = 0;
    deepestAt_ = 0;
    auto it = std::lower_bound(from.entries_.begin(), from.entries_.end(), begin,
                               [](const Entry& e, std::size_t pos) { return e.pos < pos; });
    for (; it != from.entries_.end() && it->pos < end; ++it) Add(it->key, static_cast<uint32_t>(it->pos - begin));
    hidden_.clear();
    // Finds the first span that ends after begin; spans that cross either edge are clipped. With
    // begin 100 and end 300, a span of 90 to 120 becomes 0 to 20.
    auto span = std::upper_bound(from.hidden_.begin(), from.hidden_.end(), begin,
                                 [](std::size_t p, const std::pair<uint32_t, uint32_t>& h) { return p < h.second; });
    for (; span != from.hidden_.end() && span->first < end; ++span) {
        const auto [b, e] = *span;
        hidden_.emplace_back(static_cast<uint32_t>(std::max<std::size_t>(b, begin) - begin),
                                 static_cast<uint32_t>(std::min<std::size_t>(e, end) - begin));
    }
}

// Spans are sorted and do not overlap, so only the last one starting at or before pos can contain
// it. The end is exclusive.
bool TLeitor::TagIndex::Hidden(std::size_t pos) const {
    auto it = std::upper_bound(hidden_.begin(), hidden_.end(), pos,
                               [](std::size_t p, const std::pair<uint32_t, uint32_t>& span) { return p < span.first; });
    return it != hidden_.begin() && pos < std::prev(it)->second;
}

// Finds the first "<name>" and the first "</name>" in a single pass, each on its own: they need
// not belong together or stand in that order, which ReadField checks. Without an end tag both stay
// npos, even if a start tag exists.
void TLeitor::TagIndex::FirstElement(std::string_view text, std::string_view name, bool foldCase,
                                     std::size_t& open, std::size_t& close) const {
    const uint64_t openKey = TagKey(false, name, '>');
    const uint64_t closeKey = TagKey(true, name, '>');
    open = close = npos;
    if (!MayHold(closeKey)) return;  // no end tag: no content either
    for (const Entry& e : entries_) {
        const bool isOpen = e.key == openKey && open == npos;
        if (!isOpen && !(e.key == closeKey && close == npos)) continue;
        const std::string_view found = text.substr(e.pos + (isOpen ? 1 : 2), name.size());
        if (!(foldCase ? SameAscii(found, name) : found == name)) continue;
        (isOpen ? open : close) = e.pos;
        if (open != npos && close != npos) return;
    }
}

void TLeitor::setArquivo(std::string text) {
    // A Grupo that was the old Arquivo stays what it was.
    if (groupLevel_ == 0) {
        // The old text must be moved out before arquivo_ is overwritten. The upper-case copy stays
        // valid because Grupo still reads the same, but the index of grupo_ belonged to other text
        // and has to be built again.
        grupo_ = std::move(arquivo_);
        groupLevel_ = -1;
        groupIndexValid_ = false;
    }
    arquivo_ = std::move(text);
    SourceChanged(0);
}

void TLeitor::setGrupo(std::string text) {
    upperValid_ = false;
    groupIndexValid_ = false;
    // Readers often read straight from the whole text: it has its index.
    if (!text.empty() && text == arquivo_) {
        // With groupLevel_ at 0, Grupo reads arquivo_ itself, so no second copy is kept and the
        // index of level 0 is shared.
        grupo_.clear();
        groupLevel_ = 0;
    } else {
        grupo_ = std::move(text);
        groupLevel_ = -1;
    }
}

// Same outcome as setGrupo with the whole text, without passing a copy or comparing it. An empty
// document leaves an ordinary empty Grupo.
void TLeitor::setGrupoArquivo() {
    upperValid_ = false;
    groupIndexValid_ = false;
    grupo_.clear();
    groupLevel_ = arquivo_.empty() ? -1 : 0;
}

const std::string& TLeitor::Levels(int level) const {
    if (level < 0 || level >= kLevelCount)
        throw std::out_of_range("List index out of bounds (" + IntToStr(level) + ")");
    return level == 0 ? arquivo_ : levels_[static_cast<std::size_t>(level)];
}

// One counter serves all levels, so a number is not given twice. Equal generations therefore mean
// the same text, which both LevelIndex and the skip marks depend on.
void TLeitor::SourceChanged(int level) { generation_[static_cast<std::size_t>(level)] = nextGeneration_++; }

// Drops a UTF-8 byte order mark and rewrites every line break, be it CR, LF or CRLF, as CRLF. The
// last line gets one too if it had none: "a\nb" becomes "a\r\nb\r\n".
bool TLeitor::LoadFromFile(const std::filesystem::path& fileName) {
    std::string bytes = ReadWholeFile(fileName, kXmlDocumentLimit);
    std::string_view rest(bytes);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    std::string text;
    text.reserve(rest.size() + rest.size() / 32 + 2);
    while (!rest.empty()) {
        const std::size_t eol = rest.find_first_of("\r\n");
        text.append(rest.substr(0, eol)).append("\r\n");
        if (eol == npos) break;
        rest.remove_prefix(eol + (rest.substr(eol).starts_with("\r\n") ? 2 : 1));
    }
    setArquivo(std::move(text));
    return true;
}

const TLeitor::TagIndex* TLeitor::LevelIndex(int level) {
    const auto slot = static_cast<std::size_t>(level);
    // A text is indexed at most once per generation, however many reads follow. The pointer handed
    // out refers to the level's slot, whose content changes when that level is filled again.
    if (levelIndexGeneration_[slot] != generation_[slot]) {
        levelIndex_[slot].Build(Levels(level));
        levelIndexGeneration_[slot] = generation_[slot];
    }
    return &levelIndex_[slot];
}

// Cuts the occurrence-th group, both tags included, out of level - 1, stores it as `level` and
// makes it the Grupo. An empty endTag means the same name as startTag, and an occurrence below 1
// counts as 1. If nothing is found, the empty Grupo is returned and the level keeps its former
// text.
const std::string& TLeitor::ExtractGroup(int level, std::string_view startTag, std::string_view endTag,
                                         int occurrence) {
    if (level < 1 || level >= kLevelCount)
        throw std::out_of_range("List index out of bounds (" + IntToStr(level) + ")");
    const auto slot = static_cast<std::size_t>(level);
    const std::string_view startName = TrimView(startTag);
    std::string_view endName = TrimView(endTag);
    if (endName.empty()) endName = startName;
    occurrence = std::max(occurrence, 1);

    const std::string_view source = Levels(level - 1);
    // Also drops the cached upper-case copy, which must not outlive the old Grupo. The view in
    // `source` is unaffected, since it refers to a level and not to grupo_.
    setGrupo({});  // an absent group leaves Grupo empty
    const TagIndex* tags = LevelIndex(level - 1);
    const TagIndex* index = Indexable(startName) && Indexable(endName) ? tags : nullptr;
    // The first "<name" + term (or "</name" + term) at or after `from` and
    // before `limit`, for each term; by the index when there is one.
    auto firstOf = [&](bool closing, std::string_view name, std::string_view terms, std::size_t from,
                       std::size_t limit, std::size_t (&found)[3]) {
        if (index) return index->FirstOf(source, closing, name, terms, from, limit, found);
        const std::string_view scope = source.substr(0, std::min(limit, source.size()));
        for (std::size_t t = 0; t < 3; ++t)
            found[t] = t < terms.size()
                           ? VisibleFind(*tags, scope, Tag(closing ? "</" : "<", name, terms.substr(t, 1)), from)
                           : npos;
    };
    // The length of "</" + name + ">": 6 for "det".
    const std::size_t endLength = endName.size() + 3;
    // "</name>" wins over "</name:" even where the latter stands earlier; the second form is used
    // only when the first does not occur.
    auto firstEnd = [&](std::size_t from) {
        std::size_t found[3];
        firstOf(true, endName, ">:", from, npos, found);
        return found[0] != npos ? found[0] : found[1];
    };

    // Walking a list occurrence by occurrence resumes where the last call
    // stood instead of skipping the earlier groups again.
    SkipMark& mark = skip_[slot];
    const uint64_t sourceGeneration = generation_[slot - 1];
    int done = 1;
    std::size_t offset = 0;
    if (mark.source == sourceGeneration && mark.endName == endName && mark.occurrence <= occurrence) {
        done = mark.occurrence;
        offset = mark.offset;
    }
    for (; done < occurrence; ++done) {
        std::size_t found[3];
        firstOf(true, endName, ">", offset, npos, found);
        const std::size_t p = found[0];
        offset = p == npos ? std::min(source.size(), offset + endName.size() + 2) : p + endLength;
    }
    mark = {sourceGeneration, std::string(endName), occurrence, offset};

    // Only a start tag before the first end tag still ahead can open the group.
    const std::size_t end = firstEnd(offset);
    if (end == npos) return grupo_;
    std::size_t starts[3];
    firstOf(false, startName, "> :", offset, end + endLength, starts);
    std::size_t start = npos;
    // The order of the terms decides, not the position: a plain "<name>" is taken before one with
    // attributes, and that before "<name:". The length test demands that the start tag lie wholly
    // before the end of the end tag.
    for (std::size_t s : starts)
        if (s != npos && s + startName.size() + 2 <= end + endLength) {
            start = s;
            break;
        }
    if (start == npos) return grupo_;
    const std::size_t closing = firstEnd(start);
    // `source` views the level above, a different string, so this assignment does not disturb it.
    // Deeper levels are left with the groups cut earlier.
    levels_[slot] = TrimRight(source.substr(start, closing + endLength - start));
    SourceChanged(level);
    if (index) {  // the group's tags are those of its source within it
        levelIndex_[slot].Slice(*index, start, start + levels_[slot].size());
        // Must follow SourceChanged: recording the new generation is what tells LevelIndex that
        // the slice is current and need not be rebuilt.
        levelIndexGeneration_[slot] = generation_[slot];
    }
    groupLevel_ = level;  // Grupo is the level's text, with its tag index
    return levels_[slot];
}

// When Grupo is one of the levels, that level's index serves it. Only a text given through
// setGrupo needs an index of its own, built at the first read.
const TLeitor::TagIndex& TLeitor::GroupIndex() {
    if (groupLevel_ >= 0) return *LevelIndex(groupLevel_);
    if (!groupIndexValid_) {
        groupIndex_.Build(grupo_);
        groupIndexValid_ = true;
    }
    return groupIndex_;
}

// Finds the needle outside the hidden spans. `text` must share its positions with the text behind
// `tags`, as an upper-case copy or a leading part of it does.
std::size_t TLeitor::VisibleFind(const TagIndex& tags, std::string_view text, std::string_view needle,
                                 std::size_t from) {
    const Needle search{std::string(needle)};
    std::size_t p = search.In(text, from);
    while (p != npos && tags.Hidden(p)) p = search.In(text, p + 1);
    return p;
}

// Gives the position where the text before an end tag begins when the start tag was not found in
// its plain form. In <vProd x="1">10</vProd> the end tag is at 15, the "<" before it at 0 and its
// ">" at 12, so the result is 13. Without a tag before it the result is 0.
std::size_t TLeitor::AfterLastTag(const TagIndex& tags, std::string_view text, std::size_t end) {
    // The "<" of the tag: every other one of an element's text is escaped or
    // hidden, and a ">" in plain text is no tag's end.
    std::size_t lt = end;
    do {
        lt = lt == 0 ? npos : text.rfind('<', lt - 1);
    } while (lt != npos && tags.Hidden(lt));
    const std::size_t gt = lt == npos ? npos : text.find('>', lt);
    return gt == npos ? 0 : gt + 1;
}

const std::string& TLeitor::UpperGroup() {
    if (!upperValid_) {
        upper_ = UpperAscii(Grupo());
        upperValid_ = true;
    }
    return upper_;
}

// Returns the converted content of the first element named `tag` in Grupo. A missing element is
// treated as empty content, and Convert then yields the empty or zero value of the type. When a
// plain stopTag occurs before the element, the element counts as missing, which keeps the search
// out of a later section.
TLeitorValue TLeitor::ReadField(TipoCampo type, std::string_view tag, std::string_view stopTag) {
    const std::string_view name = TrimView(tag);
    const std::string_view stop = TrimView(stopTag);
    const std::string& grupo = Grupo();
    const bool indexed = Indexable(name) && (stop.empty() || Indexable(stop));
    const TagIndex& tags = GroupIndex();
    const TagIndex* index = indexed ? &tags : nullptr;
    // Names are matched without regard to ASCII case.
    auto first = [&](bool closing, std::string_view n) {
        if (index) return index->First(grupo, closing, n, '>', 0, true);
        return VisibleFind(tags, UpperGroup(), Tag(closing ? "</" : "<", UpperAscii(n), ">"), 0);
    };

    std::string_view content;
    std::size_t start = npos, end = npos;
    if (index) {
        index->FirstElement(grupo, name, true, start, end);
    } else {
        start = first(false, name);
        end = first(true, name);
    }
    // An element whose start tag carries attributes stands at its end tag.
    const std::size_t element = start != npos ? start : end;
    const bool afterStop = [&] {
        if (stop.empty() || element == npos) return false;
        const std::size_t s = first(false, stop);
        return s != npos && s < element;
    }();
    // A start tag beyond the first end tag belongs to some other element, so no content is taken.
    // The comparison of begin with end below guards the length of the cut, which is unsigned.
    if (!afterStop && end != npos && (start == npos || start < end)) {
        const std::size_t begin = start != npos ? start + name.size() + 2 : AfterLastTag(tags, grupo, end);
        if (begin <= end) content = TrimView(std::string_view(grupo).substr(begin, end - begin));
    }
    // Markup inside the text: the value is what it stands for.
    if (content.find('<') != npos) {
        // Convert gets a view into this string, so it has to live until the call returns. The flag
        // passed along says the references are already resolved; decoding again would turn an
        // escaped "&amp;lt;" into "<".
        const std::string text = XmlTextValue(content);
        return Convert(type, name, TrimView(text), true);
    }
    return Convert(type, name, content, false);
}

namespace {

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An attribute's value as a parser gives it: each line break or tab written
// in it a blank, then its references decoded, once.
std::string AttributeValue(std::string_view raw) {
    std::string literal;
    literal.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Skipping the CR of a CRLF pair makes the pair one blank. The replacement comes before
        // decoding, so characters produced by a reference are left as decoded.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        literal += IsXmlBlank(raw[i]) ? ' ' : raw[i];
    }
    std::string out;
    out.reserve(literal.size());
    pcnAuxiliar::AppendDecodedEntities(out, literal);
    return out;
}

// The value of `attribute` in the first start tag of `text` named `tag` (by
// its whole name or the name after its prefix), or in the first start tag
// that carries it when `tag` is empty; the tags walked as XML has them, so
// that neither a name that merely ends in the one sought, nor a ">" or a
// name inside a value, nor a child's attribute is taken. Nothing when that
// tag lacks it or cannot be read.
std::optional<std::string> StartTagAttribute(std::string_view text, std::string_view tag, std::string_view attribute) {
    auto nameEnd = [&](std::size_t i) {
        while (i < text.size() && !IsXmlBlank(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/' &&
               text[i] != '<')
            ++i;
        return i;
    };
    auto blanks = [&](std::size_t i) {
        while (i < text.size() && IsXmlBlank(text[i])) ++i;
        return i;
    };
    // Each pass handles one tag and leaves lt on its last consumed character. Since attribute
    // values are stepped over as a whole, a "<" inside one is not mistaken for a tag.
    for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
        if (const std::size_t hidden = HiddenEnd(text, lt)) {
            lt = hidden - 1;
            continue;
        }
        if (lt + 1 >= text.size() || text[lt + 1] == '/' || text[lt + 1] == '!') continue;
        const std::size_t nameAt = lt + 1;
        std::size_t i = nameEnd(nameAt);
        const std::string_view name = text.substr(nameAt, i - nameAt);
        if (name.empty()) continue;
        const std::size_t colon = name.find(':');
        // A tag given without a prefix matches with or without one: "Signature" finds
        // "ds:Signature". A tag given with a prefix must match the whole name.
        const bool wanted =
            tag.empty() || name == tag || (colon != npos && tag.find(':') == npos && name.substr(colon + 1) == tag);
        for (;;) {
            i = blanks(i);
            if (i >= text.size()) return std::nullopt;
            if (text[i] == '>' || text[i] == '/') break;
            const std::size_t attributeAt = i;
            i = nameEnd(i);
            const std::string_view attributeName = text.substr(attributeAt, i - attributeAt);
            i = blanks(i);
            if (attributeName.empty() || i >= text.size() || text[i] != '=') return std::nullopt;
            i = blanks(i + 1);
            if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
            // Only the quote that opened the value closes it, so the other kind may appear inside.
            const std::size_t close = text.find(text[i], i + 1);
            if (close == npos) return std::nullopt;
            if (wanted && attributeName == attribute) return AttributeValue(text.substr(i + 1, close - i - 1));
            i = close + 1;
        }
        // The first tag of the wanted name settles the question; a later one of the same name is
        // not consulted. With an empty tag the walk goes on until some tag carries the attribute.
        if (wanted && !tag.empty()) return std::nullopt;
        lt = i;
    }
    return std::nullopt;
}

}  // namespace

// Accepts the attribute as "Id", "Id=" or together with its tag: "Reference URI=" loses the "="
// and splits into tag "Reference" and attribute "URI". The split happens only if no tag was
// passed. A missing attribute and an empty one both give an empty string.
std::string TLeitor::ReadAttribute(std::string_view attribute, std::string_view tag) {
    std::string_view name = TrimView(attribute);
    if (name.ends_with('=')) name = TrimView(name.substr(0, name.size() - 1));
    std::string_view tagName = TrimView(tag);
    // "Reference URI": the tag's name before the attribute's
    if (const std::size_t blank = name.find(' '); blank != npos && tagName.empty()) {
        tagName = name.substr(0, blank);
        name = TrimView(name.substr(blank + 1));
    }
    if (name.empty()) return {};
    return StartTagAttribute(Grupo(), tagName, name).value_or(std::string());
}

// A negative level means the current Grupo. ASCII case is ignored, and the element counts as
// present even when empty or self-closed, because only its start tag is sought.
bool TLeitor::HasElement(std::string_view tag, int level) {
    const std::string_view name = TrimView(tag);
    if (!Indexable(name)) return false;
    // Levels checks the range and throws, so it has to run before LevelIndex uses the number as a
    // subscript.
    const std::string& grupo = level < 0 ? Grupo() : Levels(level);
    const TagIndex& tags = level < 0 ? GroupIndex() : *LevelIndex(level);
    for (const char term : {'>', '/', ' '})
        if (tags.First(grupo, false, name, term, 0, true) != npos) return true;
    return false;
}

std::pair<int, std::size_t> TLeitor::Nesting() {
    const TagIndex& tags = *LevelIndex(0);
    return {tags.Deepest(), tags.DeepestAt()};
}

// CPF is read only when CNPJ is absent or blank; if neither has content the result is blank as
// well.
std::string TLeitor::ReadCNPJCPF(std::string_view stopTag) {
    std::string value = ReadField(TipoCampo::Texto, "CNPJ", stopTag).AsString();
    if (Trim(value).empty()) value = ReadField(TipoCampo::Texto, "CPF", stopTag).AsString();
    return value;
}

// Returns the position of the ">" that closes the tag, passing over those within quoted values, or
// npos if there is none. `from` must lie outside a quoted value, or the quotes are paired the
// wrong way round.
std::size_t TLeitor::StartTagEnd(std::string_view text, std::size_t from) {
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return npos;
}

// Counts from 1, so that 0 can mean not found.
int TLeitor::LastPos(std::string_view sub, std::string_view text) {
    const std::size_t p = text.rfind(sub);
    return p == npos ? 0 : static_cast<int>(p) + 1;
}

namespace {

// Either mark as the decimal separator; of several, the leading ones are
// thousands separators.
bool LenientDecimal(std::string_view text, DecimalNumber& number) {
    text = TrimView(text);
    if (text.empty()) return false;
    const auto marks = std::count_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; });
    // Text without a mark or with a single dot is read as it stands, so "1.234" is one and a
    // fraction, not a thousand.
    if (marks == 0 || (marks == 1 && text.find(',') == npos)) return DecimalNumber::FromText(text, number);
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    // Erases marks from the left until one remains: "1.234,56" becomes "1.234.56" and then
    // "1234.56".
    for (auto left = marks; left > 1; --left) s.erase(s.find('.'), 1);
    return DecimalNumber::FromText(s, number);
}

}  // namespace

double TLeitor::TextToFloat(std::string_view text, double def) {
    DecimalNumber number;
    return LenientDecimal(text, number) ? number.ToDouble() : def;
}

// --- conversion by type code ------------------------------------------------

namespace {

// Characters `from` (1-based) to `from + count - 1` of the content.
std::string_view Chars(std::string_view s, std::size_t from, std::size_t count) {
    // Content that ends early gives a shorter or empty part instead of an exception from substr.
    // `from` must be at least 1.
    return from - 1 < s.size() ? s.substr(from - 1, count) : std::string_view();
}

int StrictPart(std::string_view s, std::size_t from, std::size_t count) {
    return static_cast<int>(ParseInt(Chars(s, from, count)));
}

// Used for the seconds, which a date-time may lack: "2024-01-31T10:20" reads with 0 seconds.
int LenientPart(std::string_view s, std::size_t from, std::size_t count) {
    int64_t v = 0;
    return TryParseInt(Chars(s, from, count), v) ? static_cast<int>(v) : 0;
}

// A time of day keeps the day the date-time type counts from.
DateTime TimeOfDay(int h, int n, int s) { return DateTime::FromDateTime(1899, 12, 30, h, n, s); }

// A whole number with an optional sign and nothing else; anything more, or a
// value beyond the type, raises the conversion error.
template <class T>
T IntegerOf(std::string_view content) {
    // An absent or empty element reads as 0; the conversion error is kept for content that is
    // there but is no whole number.
    if (content.empty()) return 0;
    return ParseOrThrow<T>(
        content,
        [](std::string_view text, T& out) {
            int64_t value = 0;
            if (!TryParseInt(text, value) || value < std::numeric_limits<T>::min() ||
                value > std::numeric_limits<T>::max())
                return false;
            out = static_cast<T>(value);
            return true;
        },
        NotAnInteger);
}

constexpr int kImpliedPlaces[] = {2, 3, 4, 5, 6, 7, 8, 10};  // codes 5 to 12

// Where the parts of a fixed-form date or time stand (1-based; 0: absent).
// The year has four characters, every other part two.
struct DatePattern {
    int code;
    int year, month, day, hour, minute, second;
};
// Only the positions count: separators are not checked and characters after the last part are
// ignored, so code 2 takes the date from a longer date-time. Code 3 is not listed because it
// accepts two layouts and Convert handles it itself.
constexpr DatePattern kDatePatterns[] = {
    {2, 1, 6, 9, 0, 0, 0},     // yyyy-mm-dd
    {13, 0, 0, 0, 1, 4, 7},    // hh:nn:ss
    {14, 1, 5, 7, 0, 0, 0},    // yyyymmdd
    {15, 0, 0, 0, 1, 3, 5},    // hhnnss
    {16, 7, 4, 1, 0, 0, 0},    // dd/mm/yyyy
    {17, 1, 5, 7, 9, 11, 13},  // yyyymmddhhnnss
};

}  // namespace

// Codes 0, 1, 3, 4 and 21 are settled in the switch, the fixed date forms by the table, and 5 to
// 12 as decimals. Code 0 decodes references unless that is already done, while code 4 keeps the
// content as it arrives. A code outside these raises the error at the end.
TLeitorValue TLeitor::Convert(TipoCampo type, std::string_view tag, std::string_view content, bool decoded) const {
    using S = TLeitorValue::Storage;
    const bool empty = content.empty();
    const int code = static_cast<int>(type);
    switch (code) {
    case 0: return TLeitorValue(S(decoded ? std::string(content) : pcnAuxiliar::DecodeXmlEntities(content)));
    case 4: return TLeitorValue(S(std::string(content)));
    case 1: return TLeitorValue(S(IntegerOf<int32_t>(content)));
    case 21: return TLeitorValue(S(IntegerOf<int64_t>(content)));
    case 3: {
        if (empty) return TLeitorValue(S(DateTime()));
        int y, m, d, h, n, s;
        if (content.find('/') != npos) {
            d = StrictPart(content, 1, 2), m = StrictPart(content, 4, 2), y = StrictPart(content, 7, 4);
            // The time starts at character 12 after a "T" or blank and at 11 when it follows the
            // date directly. For "31/01/2024 10:20:30" that reads hours at 12, minutes at 15 and
            // seconds at 18.
            const std::size_t t = content.size() > 10 && (content[10] == 'T' || content[10] == ' ') ? 12 : 11;
            h = StrictPart(content, t, 2), n = StrictPart(content, t + 3, 2), s = LenientPart(content, t + 6, 2);
        } else {
            // Year-first form with fixed positions. What follows the seconds, such as an offset of
            // "-03:00", is not read, so the value is the local time as written.
            y = StrictPart(content, 1, 4), m = StrictPart(content, 6, 2), d = StrictPart(content, 9, 2);
            h = StrictPart(content, 12, 2), n = StrictPart(content, 15, 2), s = LenientPart(content, 18, 2);
        }
        return TLeitorValue(S(DateTime::FromDateTime(y, m, d, h, n, s)));
    }
    default:
        break;
    }
    for (const DatePattern& p : kDatePatterns) {
        if (p.code != code) continue;
        if (empty) return TLeitorValue(S(DateTime()));
        auto part = [&](int at, std::size_t length) { return at == 0 ? 0 : StrictPart(content, at, length); };
        const int h = part(p.hour, 2), n = part(p.minute, 2), sec = part(p.second, 2);
        if (p.year == 0) return TLeitorValue(S(TimeOfDay(h, n, sec)));
        return TLeitorValue(S(DateTime::FromDateTime(part(p.year, 4), part(p.month, 2), part(p.day, 2), h, n, sec)));
    }
    if (code >= 5 && code <= 12) {
        DecimalNumber number;
        if (!FloatIsIntString) {
            // Empty or unreadable decimal content yields a default number here and no error,
            // unlike the integer codes and the implied-point form below.
            if (!LenientDecimal(content, number)) number = DecimalNumber();
            return TLeitorValue(S(std::move(number)));
        }
        const auto places = static_cast<std::size_t>(kImpliedPlaces[code - 5]);
        std::string digits(content);
        // Pads with zeros until one digit stands before the implied point. For code 5, with two
        // places, "1234" becomes "12.34", "5" becomes "005" and then "0.05", and empty content
        // becomes "0.00".
        if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, ".");
        if (!ParseDecimalText(digits, number)) ParseDecimal(digits);  // raises the conversion error
        return TLeitorValue(S(std::move(number)));
    }
    throw std::runtime_error("Tag <" + UpperAscii(tag) + "> com conteúdo inválido. " + std::string(content));
}

}  // namespace qk
