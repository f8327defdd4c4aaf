#pragma once
// The CNAB 400 records every bank shares: the base header, trailer and
// message record of a remittance.

#include "boleto/layout/Record.h"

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

// The bank's remittance command for the record's title.
std::string ComandoRemessa(const Remessa& r);

// Writes the record as the file's bytes (CP1252, or without accents when the
// boleto asks so); a value too long for its field is reported with the title's
// document number.
std::string WriteRemessa(const RemessaRecord& rec, const Remessa& r);
// The same record appended to `out`, with no text of its own.
void AppendRemessa(const RemessaRecord& rec, const Remessa& r, std::string& out);

const RemessaRecord& BaseHeader400();
const RemessaRecord& BaseTrailer400();
// The message record "2": lines 2 to 5 of the title's message, account and nosso número.
const RemessaRecord& BaseMensagem400();
// The type-4 record: three of the title's NF-e from the one at `linha`
// (number, amount, date of issue, key); one the title lacks is blanks and zeros.
const RemessaRecord& NFe400();
// The CNAB 240 file trailer: one batch, and every record of the file from the
// batch's tally (`lote`).
const RemessaRecord& BaseFileTrailer240();
// Segment R with only the fine (its code, date and hundredths) and the first two message lines.
const RemessaRecord& SegmentoRMultaMensagens240();

} // namespace qk::boleto::layout
