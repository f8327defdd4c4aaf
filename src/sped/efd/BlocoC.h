#pragma once
// Block C of the EFD ICMS/IPI file: the documents of goods, written in as
// many passes as the caller fills and closed once.

#include <functional>

#include "sped/efd/BlocoEFD.h"
#include "sped/efd/RegistroC.h"

namespace qk::sped::efd {

// Decides, document by document, whether a C100 is left out: a true
// AAbortar after the call leaves it out, and AAbortar keeps its value for the
// next document.
using TCheckRegistroEvent = std::function<void(const TRegistroC100& ARegistro, bool& AAbortar)>;

class TBloco_C : public TBlocoEFD {
public:
    TBloco_C();

    TRegistroC001 RegistroC001;
    TRegistroC990 RegistroC990;
    TCheckRegistroEvent OnCheckRegistroC100;

    TRegistroC001& GetRegistroC001() { return RegistroC001; }
    TRegistroC100& AddRegistroC100() { return RegistroC001.RegistroC100.New(); }
    // On the C100 added last; without one the list's index error.
    TRegistroC170& AddRegistroC170();
    TRegistroC190& AddRegistroC190();

    // The C001 line once per generation and, with data, the documents added
    // since the last call, which are then let go.
    void WriteRegistroC001();
    void WriteRegistroC990();

    bool HasData() const override { return RegistroC001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistroC001(); }
    void WriteClosing() override { WriteRegistroC990(); }
    int ClosingCount() const override { return RegistroC990.QTD_LIN_C; }
    void ResetClosingCount() override { RegistroC990.QTD_LIN_C = 0; }
    void ClearRegisters() override;

private:
    // A warning that the register does not belong to the profile, once per
    // list that holds items.
    void ProfileWarning(bool applies, int items, const std::string& format, const std::vector<std::string>& args);
    bool Profile(TQkIndPerfil profile) const;

    void WriteRegistroC100();
    void WriteDocumentChildren(TRegistroC100& d);
    void WriteRegistroC170(TRegistroC100& d);
    void WriteRegistroC300();
    void WriteRegistroC350();
    void WriteRegistroC400();
    void WriteRegistroC495();
    void WriteRegistroC500();
    void WriteRegistroC600();
    void WriteRegistroC700();
    void WriteRegistroC800();
    void WriteRegistroC860();
};

// The hooks of block C's families, held by the generator.
class TEventsBloco_C {
public:
    explicit TEventsBloco_C(TBloco_C& block) : block_(block) {}

    QK_EFD_FAMILY(C111)
    QK_EFD_FAMILY(C120)
    QK_EFD_FAMILY(C170)
    QK_EFD_FAMILY(C465)
    QK_EFD_FAMILY(C470)
    QK_EFD_FAMILY(C510)
    QK_EFD_HOOK(, C460, Write)

private:
    TBloco_C& block_;
};

class TChecksBloco_C {
public:
    explicit TChecksBloco_C(TBloco_C& block) : block_(block) {}
    const TCheckRegistroEvent& OnCheckRegistroC100() const { return block_.OnCheckRegistroC100; }
    void setOnCheckRegistroC100(TCheckRegistroEvent e) { block_.OnCheckRegistroC100 = std::move(e); }

private:
    TBloco_C& block_;
};

}  // namespace qk::sped::efd
