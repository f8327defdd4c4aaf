#pragma once
// What every block writer of the EFD ICMS/IPI file has beyond the shared
// block base: the link to block 0, whose register 0000 gives the layout
// version and profile its lines depend on.

#include "sped/common/BlocoSPED.h"
#include "sped/common/Layout.h"
#include "sped/efd/EFDBlocos.h"

namespace qk::sped::efd {

class TBloco_0;

// The one field of every opening register.
inline constexpr FieldRow<TOpenBlocos> kOpeningRows[] = {{"IND_MOV", Kind::Int, &TOpenBlocos::IND_MOV}};

class TBlocoEFD : public TBlocoSPED {
public:
    using TBlocoSPED::TBlocoSPED;

    // Every block but 0 and 9 reads register 0000 through it.
    TBloco_0* Bloco_0 = nullptr;

protected:
    LineContext LineGates() const override;
};

// The getter and setter of a hook of a register family, for the holders a
// program sets its hooks through.
#define QK_EFD_HOOK(When, Code, Slot)                                                                       \
    const TWriteRegistroEvent& On##When##WriteRegistro##Code() const { return block_.HooksOf(#Code).Slot; } \
    void setOn##When##WriteRegistro##Code(TWriteRegistroEvent e) { block_.HooksOf(#Code).Slot = std::move(e); }
#define QK_EFD_FAMILY(Code)           \
    QK_EFD_HOOK(Before, Code, Before) \
    QK_EFD_HOOK(, Code, Write)        \
    QK_EFD_HOOK(After, Code, After)

}  // namespace qk::sped::efd
