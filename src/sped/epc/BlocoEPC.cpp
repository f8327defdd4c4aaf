/*
 * Writes the opening and closing lines common to the blocks, checks establishments, and adds the
 * layout version from register 0000 to the line gates.
 */
#include "sped/epc/BlocoEPC.h"

#include "sped/common/SpedValidation.h"
#include "sped/epc/Bloco0.h"

namespace qk::sped::epc {

LineContext TBlocoEPC::LineGates() const {
    LineContext c = TBlocoSPED::LineGates();
    // Without a linked block 0 the version set by the base stays.
    if (Bloco_0 != nullptr) c.version = static_cast<int>(Bloco_0->Registro0000.COD_VER);
    return c;
}

void TBlocoEPC::WriteOpeningLine(const TOpenBlocos& r) {
    if (StoredLines() == 0) Write(OpeningCode(), r, kOpeningRows);
}

void TBlocoEPC::WriteClosingLine(int& count) {
    // A block with 7 stored lines closes with 8.
    count = StoredLines() + 1;
    TRegistroX990 closing{count};
    static constexpr FieldRow<TRegistroX990> rows[] = {{"QTD_LIN", Kind::Int, &TRegistroX990::QTD_LIN}};
    Write(ClosingCode(), closing, rows);
}

void TBlocoEPC::CheckEstablishment(std::string_view code, const std::string& cnpj) {
    // an establishment is named by its CNPJ: an empty one names none
    CheckFmt(!cnpj.empty() && SpedValidation::IsValidCNPJ(cnpj),
             "(" + std::string(1, code[0]) + "-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {cnpj});
}

}  // namespace qk::sped::epc
