#pragma once
// What every block writer of the EFD ICMS/IPI file has: its register types in
// the order of block 9 with a line count for each, the lines it has written,
// its opening and closing registers, and the layout version and period its
// lines depend on.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sped/common/Layout.h"
#include "sped/common/TXTClass.h"
#include "sped/efd/EFDBlocos.h"

namespace qk::sped::efd {

class TBloco_0;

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

class TBlocoEFD : public TQkSPED {
public:
    TBlocoEFD(std::string_view opening, std::string_view closing, std::span<const RegisterType> types);

    std::string_view OpeningCode() const { return opening_; }
    std::string_view ClosingCode() const { return closing_; }
    std::span<const RegisterType> Types() const { return types_; }
    int Count(std::string_view code) const;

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

    // Every block but 0 and 9 reads register 0000 through it.
    TBloco_0* Bloco_0 = nullptr;

protected:
    // A register line added and counted for the block and its type.
    void WriteLine(std::string_view code, const std::string& line);
    template <class R>
    void Write(std::string_view code, const R& r, std::span<const FieldRow<std::type_identity_t<R>>> rows) {
        WriteLine(code, BuildLine(*this, code, r, rows, LineGates()));
    }
    virtual LineContext LineGates() const;
    int Lines() const { return lines_; }

private:
    std::string_view opening_, closing_;
    std::span<const RegisterType> types_;
    std::vector<int> counts_;
    int lines_ = 0;
};

// A block whose only registers are its opening and closing ones, until its
// own writer fills it.
class TBlocoFrame : public TBlocoEFD {
public:
    using TBlocoEFD::TBlocoEFD;

    TOpenBlocos RegistroX001;
    int QTD_LIN = 0;

    bool HasData() const override { return RegistroX001.IND_MOV == 0; }
    void WriteOpening() override;
    void WriteClosing() override;
    int ClosingCount() const override { return QTD_LIN; }
    void ResetClosingCount() override { QTD_LIN = 0; }
    void ClearRegisters() override;
};

}  // namespace qk::sped::efd
