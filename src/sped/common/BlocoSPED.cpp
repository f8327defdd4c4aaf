/*
 * Stores a block's lines and counts them by register code, passing them through the hooks set for
 * their family.
 */
#include "sped/common/BlocoSPED.h"

#include <algorithm>

namespace qk::sped {

TBlocoSPED::TBlocoSPED(std::string_view opening, std::string_view closing, std::span<const RegisterType> types)
    : opening_(opening), closing_(closing), types_(types) {}

int TBlocoSPED::Count(std::string_view code) const {
    const auto found = counts_.find(code);
    return found == counts_.end() ? 0 : found->second;
}

// Creates an empty set of hooks at first use. The reference stays valid when others are added, as
// map entries do not move.
TBlocoSPED::Hooks& TBlocoSPED::HooksOf(std::string_view code) {
    auto found = hooks_.find(code);
    if (found == hooks_.end()) found = hooks_.emplace(std::string(code), Hooks{}).first;
    return found->second;
}

void TBlocoSPED::Store(std::string line) {
    if (AddLine(line, true) < 0) return;
    ++lines_;
    // counted by the code it carries, whoever wrote it
    const std::size_t from = Delimitador.size();
    // With "|" as delimiter, "|C100|0|" is read from position 1 up to 5, which gives "C100".
    const std::size_t end = line.find(Delimitador, from);
    const std::string code = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // Looked at on a code's first line only, so otherCodes_ holds no code twice.
    if (++counts_[code] == 1 && code != opening_ && code != closing_ &&
        std::none_of(types_.begin(), types_.end(), [&](const RegisterType& t) { return t.code == code; }))
        otherCodes_.push_back(code);
}

void TBlocoSPED::WriteLine(std::string_view code, std::string line) {
    const auto found = hooks_.find(code);
    if (found != hooks_.end() && found->second.Write) found->second.Write(line);
    Store(std::move(line));
}

// The hook fills an empty line, which goes to Store without passing the Write hook.
void TBlocoSPED::FamilyLine(std::string_view code, TWriteRegistroEvent Hooks::*hook) {
    const auto found = hooks_.find(code);
    if (found == hooks_.end() || !(found->second.*hook)) return;
    std::string line;
    (found->second.*hook)(line);
    Store(std::move(line));
}

LineContext TBlocoSPED::LineGates() const {
    return {0, DT_INI.IsEmpty() ? DT_INI : DT_INI.Date(), DT_FIN.IsEmpty() ? DT_FIN : DT_FIN.Date()};
}

// The hooks stay set for the next file.
void TBlocoSPED::ClearRegisters() {
    TQkSPED::ClearRegisters();
    counts_.clear();
    otherCodes_.clear();
    lines_ = 0;
}

}  // namespace qk::sped
