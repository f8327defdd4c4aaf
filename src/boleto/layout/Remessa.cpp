#include "boleto/layout/Remessa.h"

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"

#include <stdexcept>

namespace qk::boleto::layout {

std::string ComandoRemessa(const Remessa& r) { return r.banco.TipoOcorrenciaToCodRemessa(r.titulo->OcorrenciaOriginal.Tipo); }

void AppendRemessa(const RemessaRecord& rec, const Remessa& r, std::string& out) {
    try {
        AppendRecord(rec, r, out, r.boleto.RemoveAcentosArqRemessa ? TextBytes::Plain : TextBytes::Cp1252);
    } catch (const FieldError& e) {
        if (!r.titulo) throw;
        throw std::runtime_error(NomeDoTitulo(*r.titulo) + ": " + e.what());
    }
}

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
        default: throw std::logic_error("o campo livre leva só dígitos: " + std::string(f.name));
        }
    }
    return out;
}

std::string WriteRemessa(const RemessaRecord& rec, const Remessa& r) {
    std::string out;
    AppendRemessa(rec, r, out);
    return out;
}

} // namespace qk::boleto::layout
