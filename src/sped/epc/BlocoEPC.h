#pragma once
// What every block writer of the EFD-Contribuições file has beyond the shared
// block base: the link to block 0, whose register 0000 gives the layout
// version its lines depend on, and the one opening and closing lines.

#include "sped/common/BlocoSPED.h"
#include "sped/common/Layout.h"
#include "sped/common/RegisterList.h"
#include "sped/epc/EPCBlocos.h"

namespace qk::sped::epc {

class TBloco_0;

inline constexpr FieldRow<TOpenBlocos> kOpeningRows[] = {{"IND_MOV", Kind::Int, &TOpenBlocos::IND_MOV}};

// The closing register of a block: its line count, its own line included.
struct TRegistroX990 {
    int QTD_LIN = 0;
};

class TBlocoEPC : public TBlocoSPED {
public:
    using TBlocoSPED::TBlocoSPED;

    // Every block but 0 and 9 reads register 0000 through it.
    TBloco_0* Bloco_0 = nullptr;

    virtual TOpenBlocos& Opening() = 0;
    const TOpenBlocos& Opening() const { return const_cast<TBlocoEPC*>(this)->Opening(); }
    bool HasData() const override { return Opening().IND_MOV == 0; }
    void SetHasData(bool data) { Opening().IND_MOV = data ? 0 : 1; }

protected:
    LineContext LineGates() const override;
    // The opening line, once per generation: a block written in passes
    // opens once.
    void WriteOpeningLine(const TOpenBlocos& r);
    // The closing line, counting every line the block stored and itself.
    void WriteClosingLine(int& count);
    // The establishments of a block written in passes, under the gates
    // taken: those added since the last pass, each checked and followed by
    // what it holds; with none new, what was added to the last one written.
    // Before the first one there is nothing to write.
    template <class E, class Children>
    void WriteEstablishments(RegisterList<E>& list, std::string_view code,
                             std::span<const FieldRow<std::type_identity_t<E>>> rows, Children children) {
        const int written = Count(code);
        if (list.Count() > written) {
            for (int i = written; i < list.Count(); ++i) {
                E& e = list.GetItem(i);
                CheckEstablishment(code, e.CNPJ);
                Put(code, e, rows);
                children(e);
            }
        } else if (written > 0) {
            children(list.GetItem(written - 1));
        }
    }

private:
    void CheckEstablishment(std::string_view code, const std::string& cnpj);
};

// A block holding its register tree under the opening register `Root`, and
// its closing register. Each block names the two after its own letter.
template <class Root>
class TBlocoArvoreEPC : public TBlocoEPC {
public:
    using TBlocoEPC::TBlocoEPC;

    Root RegistroX001;
    TRegistroX990 RegistroX990;

    TOpenBlocos& Opening() override { return RegistroX001; }
    void WriteClosing() override { WriteClosingLine(RegistroX990.QTD_LIN); }
    int ClosingCount() const override { return RegistroX990.QTD_LIN; }
    void ResetClosingCount() override { RegistroX990.QTD_LIN = 0; }
    void ClearRegisters() override {
        TBlocoEPC::ClearRegisters();
        RegistroX001 = Root{};
        RegistroX990 = {};
    }

protected:
    // The opening line, then, when the block has data, what `children` writes
    // under the gates of the file.
    template <class Children>
    void WriteTree(Children children) {
        WriteOpeningLine(RegistroX001);
        if (RegistroX001.IND_MOV != 0) return;
        TakeGates();
        children(RegistroX001);
    }
};

}  // namespace qk::sped::epc
