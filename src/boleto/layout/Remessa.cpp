/*
 * Builds the digits of a barcode's free field by appending its rows in order, so a digit's place
 * follows from the widths before it and `pos` is not consulted here.
 */
#include "boleto/layout/Remessa.h"

#include <stdexcept>

namespace qk::boleto::layout {

std::string EscreveCampoLivre(std::span<const RemessaField> rows, const Remessa& r) {
    std::string out;
    out.reserve(25);
    for (const RemessaField& f : rows) {
        switch (f.kind) {
        case Kind::Constant: detail::AppendFit(out, "campo livre", f.name, Kind::Text, f.size, f.constant); break;
        case Kind::Zeros: out.append(static_cast<size_t>(f.size), '0'); break;
        case Kind::Exact:
        case Kind::Number:
        case Kind::NumberRight: detail::AppendFit(out, "campo livre", f.name, f.kind, f.size, f.text(r)); break;
        // Any other kind, a date or an amount say, is a mistake in the table.
        default: throw std::logic_error("o campo livre leva só dígitos: " + std::string(f.name));
        }
    }
    return out;
}

} // namespace qk::boleto::layout
