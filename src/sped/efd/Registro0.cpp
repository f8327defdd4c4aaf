/*
 * Answers whether a participant, unit, item or nature is already listed in block 0, by scanning
 * the list and comparing one text field exactly; an empty list gives false.
 */
#include "sped/efd/Registro0.h"

namespace qk::sped::efd {

namespace {

template <class List, class Member>
bool Holds(const List& list, Member member, const std::string& text) {
    for (const auto& r : list)
        if (r.*member == text) return true;
    return false;
}

}  // namespace

bool TRegistro0150List::ContainsParticipant(const std::string& text) const {
    // The size counts punctuation too, so a CNPJ typed with its dots, 18 characters, is compared
    // with COD_PART.
    if (text.size() == 14) return Holds(*this, &TRegistro0150::CNPJ, text);
    if (text.size() == 11) return Holds(*this, &TRegistro0150::CPF, text);
    return Holds(*this, &TRegistro0150::COD_PART, text);
}

bool TRegistro0190List::ContainsUnit(const std::string& unit) const { return Holds(*this, &TRegistro0190::UNID, unit); }
bool TRegistro0200List::ContainsItem(const std::string& code) const {
    return Holds(*this, &TRegistro0200::COD_ITEM, code);
}
bool TRegistro0400List::ContainsNature(const std::string& code) const {
    return Holds(*this, &TRegistro0400::COD_NAT, code);
}

}  // namespace qk::sped::efd
