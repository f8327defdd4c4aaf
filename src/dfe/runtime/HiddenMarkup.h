#pragma once
// Comments, processing instructions and CDATA sections of an XML text: what
// looks like markup inside them is text, and no search for a tag may stop
// there (a refused answer must never read as authorised).

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qk {

// The end of the comment, instruction or CDATA section that starts at `p`
// (the text's end when it is never closed); 0 when none starts there.
std::size_t HiddenEnd(std::string_view text, std::size_t p);

// The text an element's content stands for, as an XML parser gives it:
// comments and instructions drop out, CDATA sections are taken as they are
// and entities elsewhere are decoded, once.
std::string XmlTextValue(std::string_view content);

// The hidden spans of one text, found in one pass, and plain-text searches
// that pass over them. The text must outlive this object.
class HiddenMarkup {
public:
    explicit HiddenMarkup(std::string_view text);
    // Searches run on `text`, the spans are those of `original`: a copy of
    // the same length in other letter case.
    HiddenMarkup(std::string_view text, std::string_view original);

    std::string_view Text() const { return text_; }
    bool Hidden(std::size_t pos) const;
    // The first `needle` at or after `from` that does not start inside a
    // hidden span; npos when there is none.
    std::size_t Find(std::string_view needle, std::size_t from = 0) const;
    // The last such `needle`; npos when there is none.
    std::size_t FindLast(std::string_view needle) const;

private:
    std::string_view text_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // [begin, end), in order
};

// The first element of a text from `open` ("<MDFe") through the first
// `close` after it ("</MDFe>"), tags included, that no comment, instruction
// or CDATA section holds; empty when there is none.
std::string_view VisibleElement(std::string_view text, std::string_view open, std::string_view close);

// A wrapper that may hold a document with what came with it (a protocol).
struct DocumentWrapper {
    std::string_view open;   // "<nfeProc"
    std::string_view close;  // "</nfeProc>"
};

// The documents of a text that holds several in a row, in one walk of it: each
// runs through the first `end` tag ahead ("</NFe>"), or through the first end
// tag of the first wrapper that opens before that; blanks between documents
// are dropped. Nothing inside comments or CDATA sections counts.
std::vector<std::string_view> SplitDocuments(std::string_view text, std::string_view end,
                                             std::initializer_list<DocumentWrapper> wrappers);

// The text after the last of `documents` (all of it when there is none),
// without its blanks.
std::string_view TextAfterDocuments(std::string_view text, const std::vector<std::string_view>& documents);

// Called while the refusal of `document`, one of `documents` in `text`, is
// being handled: raises it again, of the fiscal runtime's class when it was,
// with the file (when there is one) and the line the document starts on
// before the reason. A text of one document, read from no file, is refused
// with the reason alone.
[[noreturn]] void RefuseDocument(std::string_view text, std::string_view document, std::size_t documents,
                                 std::string_view file);

// Refuses `document`, one of `text`, when no XML parser takes it whole or it
// carries a document type, saying why at its line of `text` and column.
// Entities of other names than XML's own (accented letters, as some issuers
// write them) are left to the reader that decodes them.
void RequireWellFormed(std::string_view text, std::string_view document);

// Each document of a text read by `read` into a new item; the items join
// `items` only once every document was read and found well formed, so that a
// text refused at its second document leaves none of it behind. What is left after the last
// document, when not blank, goes to `rest`, which refuses what it cannot
// take. A refusal names the file (empty when the text came from none) and
// the line where the refused document starts.
template <class Item, class Read, class Rest = void (*)(std::string_view)>
void AppendDocuments(std::vector<std::unique_ptr<Item>>& items, std::string_view text, std::string_view file,
                     std::string_view end, std::initializer_list<DocumentWrapper> wrappers, Read read,
                     Rest rest = [](std::string_view) {}) {
    const std::vector<std::string_view> documents = SplitDocuments(text, end, wrappers);
    std::vector<std::unique_ptr<Item>> taken;
    for (std::string_view document : documents) {
        try {
            taken.push_back(read(document));
        } catch (const std::exception&) {
            RefuseDocument(text, document, documents.size(), file);
        }
    }
    if (const std::string_view left = TextAfterDocuments(text, documents); !left.empty()) {
        try {
            rest(left);
        } catch (const std::exception&) {
            // a leftover is most often the cut end of the last document: a text
            // of one stays refused with the bare reason
            RefuseDocument(text, left, documents.empty() ? 1 : documents.size(), file);
        }
    }
    // after the readers, whose refusals say more of a document
    for (std::string_view document : documents) {
        try {
            RequireWellFormed(text, document);
        } catch (const std::exception&) {
            RefuseDocument(text, document, documents.size(), file);
        }
    }
    items.insert(items.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
}

}  // namespace qk
