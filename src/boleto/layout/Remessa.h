#pragma once
// What a remittance record is written from, and the writing of one: the rows
// of every record, the base layout's and the banks', read this context.

#include "boleto/layout/Record.h"

#include <span>
#include <string_view>

namespace qk::boleto {
class TQkBancoClass;
class TQkBoleto;
class TQkTitulo;
struct Lote240;
} // namespace qk::boleto

namespace qk::boleto::layout {

// What a remittance record is written from.
struct Remessa {
    TQkBancoClass& banco;
    const TQkBoleto& boleto;
    const TQkTitulo* titulo = nullptr;
    int numeroRemessa = 0;
    int sequencia = 0; // this record's sequence number in the file (in a CNAB 240 batch: in the batch)
    const Lote240* lote = nullptr; // CNAB 240: the counts of the file being written
    size_t linha = 0; // a record written once per message line: that line's index
};

using RemessaField = Field<Remessa>;
using RemessaRecord = Record<Remessa>;

// A bank class's free field as rows, `static const layout::CampoLivre kCampoLivre;` in the class and
// defined `constexpr` where its factory (banks/Fabrica.h) is built, which reads from them the places its barcode carries
// the beneficiary's agency, account and settings in, as the check of the bank's settings takes them.
struct CampoLivre {
    std::span<const RemessaField> campos = {};       // its 25 places (or the key its check digits close)
    std::span<const RemessaField> outro = {};        // another form, that the title's carteira chooses
    std::span<const RemessaField> convenioCurto = {}; // the form only a convênio of under seven digits writes
    // the nosso número's rows, where the free field carries it with a setting of the beneficiary in it
    std::span<const RemessaField> nossoNumero = {};
    // the printed agency and code, where the boleto carries them in places the free field does not
    std::span<const RemessaField> boleto = {};
    // a form only some carteiras write, and those carteiras: the factory derives its widths apart
    // (`FabricaDoLayout::campoLivrePorCarteira`), which the bank's own check (`recusaPropria`) reads for
    // those carteiras, and the bank's free field writes it for the same
    std::span<const RemessaField> porCarteira = {};
    bool (*daCarteira)(std::string_view carteira) = nullptr;
};

// The free field of a bank's barcode, written from its rows as a record is: an `Exact` row's value
// of another width is refused at its row, so one too long beside one too short shifts no digit.
std::string EscreveCampoLivre(std::span<const RemessaField> rows, const Remessa& r);

} // namespace qk::boleto::layout
