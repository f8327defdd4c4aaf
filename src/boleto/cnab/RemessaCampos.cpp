/*
 * Writes a remittance record as text in the boleto's chosen encoding, adding the title's name to
 * field errors.
 */
#include "boleto/cnab/RemessaCampos.h"

#include <stdexcept>

namespace qk::boleto::layout {

std::string ComandoRemessa(const Remessa& r) { return r.banco.TipoOcorrenciaToCodRemessa(r.titulo->OcorrenciaOriginal.Tipo); }

void AppendRemessa(const RemessaRecord& rec, const Remessa& r, std::string& out) {
    try {
        AppendRecord(rec, r, out, r.boleto.RemoveAcentosArqRemessa ? TextBytes::Plain : TextBytes::Cp1252);
    } catch (const FieldError& e) {
        // Without a title the FieldError passes on unchanged; with one, callers receive a
        // runtime_error instead.
        if (!r.titulo) throw;
        throw std::runtime_error(NomeDoTitulo(*r.titulo) + ": " + e.what());
    }
}

std::string WriteRemessa(const RemessaRecord& rec, const Remessa& r) {
    std::string out;
    AppendRemessa(rec, r, out);
    return out;
}

} // namespace qk::boleto::layout
