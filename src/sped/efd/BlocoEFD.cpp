#include "sped/efd/BlocoEFD.h"

#include <algorithm>

#include "sped/efd/Bloco0.h"

namespace qk::sped::efd {

TBlocoEFD::TBlocoEFD(std::string_view opening, std::string_view closing, std::span<const RegisterType> types)
    : opening_(opening), closing_(closing), types_(types), counts_(types.size(), 0) {}

int TBlocoEFD::Count(std::string_view code) const {
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (types_[i].code == code) return counts_[i];
    return 0;
}

void TBlocoEFD::WriteLine(std::string_view code, const std::string& line) {
    if (AddLine(line, true) < 0) return;
    ++lines_;
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (types_[i].code == code) ++counts_[i];
}

LineContext TBlocoEFD::LineGates() const {
    const TRegistro0000* r = Bloco_0 != nullptr ? &Bloco_0->Registro0000 : nullptr;
    return {r != nullptr ? static_cast<int>(r->COD_VER) : 0, DT_INI, DT_FIN};
}

void TBlocoEFD::ClearRegisters() {
    TQkSPED::ClearRegisters();
    std::fill(counts_.begin(), counts_.end(), 0);
    lines_ = 0;
}

namespace {

struct Opening {
    int IND_MOV;
};
constexpr FieldRow<Opening> kOpening[] = {{"IND_MOV", Kind::Int, &Opening::IND_MOV}};

struct Closing {
    int QTD_LIN;
};
constexpr FieldRow<Closing> kClosing[] = {{"QTD_LIN", Kind::Int, &Closing::QTD_LIN}};

}  // namespace

void TBlocoFrame::WriteOpening() { Write(OpeningCode(), Opening{RegistroX001.IND_MOV}, kOpening); }

void TBlocoFrame::WriteClosing() {
    QTD_LIN = Lines() + 1;
    Write(ClosingCode(), Closing{QTD_LIN}, kClosing);
}

void TBlocoFrame::ClearRegisters() {
    TBlocoEFD::ClearRegisters();
    RegistroX001 = TOpenBlocos{};
    QTD_LIN = 0;
}

}  // namespace qk::sped::efd
