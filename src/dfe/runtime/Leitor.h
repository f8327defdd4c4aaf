#pragma once
// The text reader under every fiscal XML reader (documents, answers of the
// authorities, manifests). It builds no tree: it cuts nested groups out of the
// text by tag name into numbered levels and reads one child element or one
// attribute of the group cut last. Comments, processing instructions and
// CDATA sections hold no elements: what looks like markup inside them is text.
// Missing groups, elements and attributes read as empty or zero; the reader on
// top decides what that means.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dfe/runtime/Gerador.h"
#include "platform/text/DateTime.h"
#include "platform/text/Decimal.h"
#include "platform/text/Money.h"

namespace qk {

// One value read by a field type code: text, 32- or 64-bit integer, double or
// date-time. An empty date or time element reads as the empty DateTime.
class TLeitorValue {
public:
    // Decimals are kept as their exact digits.
    using Storage = std::variant<std::string, int32_t, int64_t, DecimalNumber, DateTime>;

    TLeitorValue() = default;
    explicit TLeitorValue(Storage value) : value_(std::move(value)) {}

    const Storage& Value() const { return value_; }

    // Each raises std::logic_error when the code read a kind it cannot give:
    // numbers convert among themselves, texts and dates only to themselves.
    const std::string& AsString() const&;
    std::string AsString() &&;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsFloat() const;
    Money AsMoney() const;  // the nearest four-decimal amount
    DateTime AsDateTime() const;

private:
    Storage value_;
};

class TLeitor {
public:
    static constexpr int kLevelCount = 11;

    TLeitor();

    const std::string& Arquivo() const { return arquivo_; }
    void setArquivo(std::string text);
    // The group cut last; element and attribute reads search it only.
    const std::string& Grupo() const {
        return groupLevel_ > 0 ? levels_[static_cast<std::size_t>(groupLevel_)] : groupLevel_ == 0 ? arquivo_ : grupo_;
    }
    void setGrupo(std::string text);
    // Grupo becomes the whole Arquivo, without a copy of it.
    void setGrupoArquivo();
    // Decimals as digit strings with implied places (codes 5 to 12).
    bool FloatIsIntString = false;

    // Entry 0 is Arquivo; entry n the group last cut at level n. Raises
    // std::out_of_range outside 0 to 10.
    const std::string& Levels(int level) const;

    // The file's lines, each followed by CR LF; a UTF-8 byte-order mark is
    // dropped. Raises FileError when the file cannot be read.
    bool LoadFromFile(const std::filesystem::path& fileName);

    // Cuts the occurrence-th group named `startTag` out of the text of level
    // - 1 (the first whose start tag precedes the first end tag still ahead),
    // from its start tag through its end tag `endTag` (empty: `startTag`).
    // The result is also Grupo and Levels(level); it stays valid until the
    // next extraction or assignment. Absent: empty, and Levels(level) keeps
    // its former text.
    const std::string& ExtractGroup(int level, std::string_view startTag, std::string_view endTag = {},
                                    int occurrence = 1);

    // The first element `tag` of Grupo (names matched without regard to ASCII
    // case), converted by the field type code. With a stop tag, an element
    // that starts only after the stop tag reads as empty. Integer codes take
    // an optional sign and digits only: anything else raises the conversion
    // error (std::invalid_argument), as a malformed date does.
    TLeitorValue ReadField(TipoCampo type, std::string_view tag, std::string_view stopTag = {});

    // The attribute's value in the first start tag of Grupo named `tag` (the
    // first that carries it when `tag` is empty), read by its name as XML
    // reads it and entity-decoded; empty when that tag lacks it.
    std::string ReadAttribute(std::string_view attribute, std::string_view tag);

    // Whether Grupo (or the text of `level`) holds an element `tag`, an
    // empty one ("<tag/>") included.
    bool HasElement(std::string_view tag, int level = -1);

    // How deep the elements of Arquivo nest, and the offset of the start tag
    // where that depth is first reached; found by the walk that indexes it.
    std::pair<int, std::size_t> Nesting();

    // Element CNPJ, or CPF when CNPJ is blank.
    std::string ReadCNPJCPF(std::string_view stopTag = {});

    // 1-based position of the last occurrence; 0 when absent.
    static int LastPos(std::string_view sub, std::string_view text);
    // The ">" that ends the tag in which `from` stands, a ">" inside a quoted
    // value passed over; npos when the tag does not end.
    static std::size_t StartTagEnd(std::string_view text, std::size_t from);
    // The reader's number conversion: "." and "," are both decimal marks and,
    // of several, the leading ones are thousands separators ("1.234,56" and
    // "1,234.56" are 1234.56); an empty or unreadable text gives `def`.
    static double TextToFloat(std::string_view text, double def = 0);

private:
    // Where each tag of one text starts (one entry per "<" with the name
    // after it), so that a tag is found without scanning the text again.
    // Comments, processing instructions and CDATA sections hold no tags: their
    // spans are kept apart so that plain searches can pass over them too.
    class TagIndex {
    public:
        void Build(std::string_view text);
        // Whether `pos` lies inside a comment, instruction or CDATA section.
        bool Hidden(std::size_t pos) const;
        // First "<name" + term, or "</name" + term when closing, at or after
        // `from`; npos when there is none.
        std::size_t First(std::string_view text, bool closing, std::string_view name, char term, std::size_t from,
                          bool foldCase) const;
        // The first "<name" (or "</name") followed by each of `terms`, from
        // `from` up to `limit`; the scan stops once the first term is found.
        void FirstOf(std::string_view text, bool closing, std::string_view name, std::string_view terms,
                     std::size_t from, std::size_t limit, std::size_t (&found)[3]) const;
        // The entries of `from` within [begin, end), as the index of that part.
        void Slice(const TagIndex& from, std::size_t begin, std::size_t end);
        // The first "<name>" and the first "</name>", in one pass.
        void FirstElement(std::string_view text, std::string_view name, bool foldCase, std::size_t& open,
                          std::size_t& close) const;
        // The deepest nesting of a built text and where it is first reached
        // (a slice keeps none).
        int Deepest() const { return deepest_; }
        std::size_t DeepestAt() const { return deepestAt_; }

    private:
        // One tag: its kind, name length, the character after the name and
        // the name's first four letters in capitals, packed for a quick test.
        struct Entry {
            uint64_t key;
            uint32_t pos;
        };
        void Add(uint64_t key, uint32_t pos);
        bool MayHold(uint64_t key) const;  // false: no tag of that kind and name
        std::vector<Entry> entries_;
        std::vector<std::pair<uint32_t, uint32_t>> hidden_;  // [begin, end), in order
        std::array<uint64_t, 16> filter_{};  // a bit per hashed kind and name
        int deepest_ = 0;
        std::size_t deepestAt_ = 0;
    };

    struct SkipMark {  // where the last list walk at a level stood
        uint64_t source = 0;
        std::string endName;
        int occurrence = 1;
        std::size_t offset = 0;
    };

    const std::string& UpperGroup();
    const TagIndex* LevelIndex(int level);
    const TagIndex& GroupIndex();
    // First `needle` in `text` at or after `from` outside the spans `tags`
    // hides; npos when there is none.
    static std::size_t VisibleFind(const TagIndex& tags, std::string_view text, std::string_view needle,
                                   std::size_t from);
    // Where the text after the last tag before `end` starts (for an element
    // whose start tag carries attributes); comments, instructions and CDATA
    // sections are passed over.
    static std::size_t AfterLastTag(const TagIndex& tags, std::string_view text, std::size_t end);
    // `decoded`: the content's entities were decoded already.
    TLeitorValue Convert(TipoCampo type, std::string_view tag, std::string_view content, bool decoded) const;
    void SourceChanged(int level);

    std::string arquivo_;
    std::string grupo_;
    std::string upper_;  // Grupo in ASCII capitals, made on the first read
    bool upperValid_ = false;
    std::array<std::string, kLevelCount> levels_;  // entry 0 unused: it is Arquivo
    std::array<uint64_t, kLevelCount> generation_{};
    std::array<SkipMark, kLevelCount> skip_;
    uint64_t nextGeneration_ = 1;
    std::array<TagIndex, kLevelCount> levelIndex_;
    std::array<uint64_t, kLevelCount> levelIndexGeneration_{};
    TagIndex groupIndex_;
    bool groupIndexValid_ = false;
    // The level whose text Grupo is (it is not copied for a group just cut);
    // 0: Arquivo itself; -1: a text of its own.
    int groupLevel_ = -1;
};

}  // namespace qk
