#pragma once
// What every block writer of a SPED file has: its register types in the order
// of block 9 with a line count for each, the lines it has written, its
// opening and closing registers, and the layout version and period its lines
// depend on.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sped/common/Layout.h"
#include "sped/common/TXTClass.h"

namespace qk::sped {

using TWriteRegistroEvent = std::function<void(std::string& ALinha)>;

// How a register type gets its entry in block 9.
// Only a block with data lists its types, unless told otherwise.
enum class Entry {
    Counted,          // its line count, when above 0
    Always,           // its line count, even 0
    OnceWithData,     // 1 (its line is always written then)
    CountOf,          // the count of the type named in `of`, when above 0
    EvenWithoutData,  // its line count, when above 0, with data or without
};

struct RegisterType {
    std::string_view code;
    Entry entry = Entry::Counted;
    std::string_view of = {};
};

class TBlocoSPED : public TQkSPED {
public:
    TBlocoSPED(std::string_view opening, std::string_view closing, std::span<const RegisterType> types);

    std::string_view OpeningCode() const { return opening_; }
    std::string_view ClosingCode() const { return closing_; }
    std::span<const RegisterType> Types() const { return types_; }
    // The lines stored with that register code.
    int Count(std::string_view code) const;
    // Codes of stored lines the block's types do not list (lines a hook
    // added), in the order they first came.
    const std::vector<std::string>& OtherCodes() const { return otherCodes_; }

    // What a program may do around the lines of a register family: add a
    // line before and after it, and change each line before it is stored.
    struct Hooks {
        TWriteRegistroEvent Before, Write, After;
    };
    Hooks& HooksOf(std::string_view code);
    // Every line the block stored, the hooks' ones included.
    int StoredLines() const { return lines_; }

    // The block has data: its opening register's IND_MOV is 0.
    virtual bool HasData() const = 0;
    // The opening register and every register below it.
    virtual void WriteOpening() = 0;
    // The closing register, counting itself.
    virtual void WriteClosing() = 0;
    // The closing register's count of the block's lines.
    virtual int ClosingCount() const = 0;
    virtual void ResetClosingCount() = 0;

    void ClearRegisters() override;

protected:
    // A register line through its family's Write hook, stored and counted for
    // the block and for the code it carries; a line the hook emptied is not.
    void WriteLine(std::string_view code, std::string line);
    template <class R>
    void Write(std::string_view code, const R& r, std::span<const FieldRow<std::type_identity_t<R>>> rows) {
        WriteLine(code, BuildLine(*this, code, r, rows, LineGates()));
    }
    // A register line under the gates taken by TakeGates, for blocks that
    // write many lines under one version and period.
    template <class R>
    void Put(std::string_view code, const R& r, std::span<const FieldRow<std::type_identity_t<R>>> rows) {
        WriteLine(code, BuildLine(*this, code, r, rows, gates_));
    }
    void TakeGates() { gates_ = LineGates(); }
    LineContext gates_;
    // The Before and After hooks of a family.
    void BeforeFamily(std::string_view code) { FamilyLine(code, &Hooks::Before); }
    void AfterFamily(std::string_view code) { FamilyLine(code, &Hooks::After); }
    // The layout version and the period's days (a period may end at
    // 23:59:59.999; its gates read the day).
    virtual LineContext LineGates() const;
    int Lines() const { return lines_; }

private:
    void Store(std::string line);
    void FamilyLine(std::string_view code, TWriteRegistroEvent Hooks::*hook);

    std::string_view opening_, closing_;
    std::span<const RegisterType> types_;
    std::map<std::string, int, std::less<>> counts_;
    std::vector<std::string> otherCodes_;
    std::map<std::string, Hooks, std::less<>> hooks_;
    int lines_ = 0;
};

// The block 9 entries of a closed block: its types with lines, as each type's
// entry says, then the codes its hooks added; `add` takes (code, count).
template <class Add>
void AddTypeEntries(const TBlocoSPED& block, Add add) {
    for (const RegisterType& type : block.Types()) {
        if (!block.HasData() && type.entry != Entry::EvenWithoutData) continue;
        switch (type.entry) {
            case Entry::Counted:
            case Entry::EvenWithoutData:
                if (const int n = block.Count(type.code); n > 0) add(type.code, n);
                break;
            case Entry::Always: add(type.code, block.Count(type.code)); break;
            case Entry::OnceWithData: add(type.code, 1); break;
            case Entry::CountOf:
                if (const int n = block.Count(type.of); n > 0) add(type.code, n);
                break;
        }
    }
    // lines a hook added count under their own code, like any other
    for (const std::string& code : block.OtherCodes())
        if (code != "0000") add(code, block.Count(code));
}

}  // namespace qk::sped
