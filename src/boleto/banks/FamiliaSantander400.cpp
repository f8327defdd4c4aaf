/*
 * Turns a title's carteira, protest date and nosso número into the short codes that Santander's
 * detail has room for. The functions change no title; a value too long for its field throws
 * instead of being cut.
 */
#include "boleto/banks/FamiliaSantander400.h"

#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::boleto {

using layout::C;
using layout::Remessa;
using layout::T;

// The zero-padded code matches too: "101" and "005" both give "5". An unlisted "3" stays "3", and
// an empty carteira gives "0".
std::string CodigoCarteiraSantander(const TQkTitulo& t, const TQkCedente& cedente) {
    const std::string& c = t.Carteira();
    for (const CarteiraCodificada& k : kCarteirasSantander) {
        const std::string codigo = std::to_string(k.codigo);
        if (c != k.carteira && c != "00" + codigo) continue;
        // the bank's own issue of carteira 101 is code 1
        if (k.codigo == 5 && cedente.ResponEmissao == TQkResponEmissao::tbBancoEmite) return "1";
        return codigo;
    }
    return c.empty() ? "0" : c.substr(0, 1);
}

int santander400::CarteiraNumero(const Remessa& r) {
    const std::string c = CodigoCarteiraSantander(T(r), C(r));
    return c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

std::string santander400::AgenciaCobradora(const Remessa& r, int agencia) {
    return r.banco.AgenciaInteira(static_cast<size_t>(agencia), "na remessa CNAB 400") + C(r).AgenciaDigito;
}

// Without a protest after the due date, the title's own instructions go back with "00" days. Five
// days give "05"; 100 are refused. "06" takes the first place if that is empty, else the second,
// over what it held.
InstrucoesSantander InstrucoesSantander400(const TQkTitulo& t) {
    InstrucoesSantander in{Trim(t.Instrucao1), Trim(t.Instrucao2)};
    const DateTime p = t.DataProtesto();
    if (p.IsEmpty() || t.Vencimento().IsEmpty() || !(p > t.Vencimento())) return in;
    in.dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), p)), 2, '0');
    if (in.dias.size() > 2) throw layout::FieldTooLong("detalhe", "dias de protesto", 2, in.dias);
    if (in.i1 != "06" && in.i2 != "06") (in.i1.empty() ? in.i1 : in.i2) = "06";
    return in;
}

// Leading zeros are dropped before the count: "0001234567" passes as "1234567", "12345678" throws,
// and all zeros give an empty text.
std::string NossoNumeroSantander7(const TQkTitulo& t) {
    const std::string& nn = t.NossoNumero();
    const size_t nz = nn.find_first_not_of('0');
    const std::string significativo = nz == std::string::npos ? std::string() : nn.substr(nz);
    if (significativo.size() > 7) throw layout::FieldTooLong("detalhe", "nosso numero", 7, significativo);
    return significativo;
}

} // namespace qk::boleto
