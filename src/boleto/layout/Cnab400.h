#pragma once
// The CNAB 400 records every bank shares: the base header, trailer and
// message record of a remittance.

#include "boleto/layout/Remessa.h"

namespace qk::boleto::layout {

const RemessaRecord& BaseHeader400();
const RemessaRecord& BaseTrailer400();
// The message record "2": lines 2 to 5 of the title's message, account and nosso número.
const RemessaRecord& BaseMensagem400();
// The type-4 record: three of the title's NF-e from the one at `linha`
// (number, amount, date of issue, key); one the title lacks is blanks and zeros.
const RemessaRecord& NFe400();

} // namespace qk::boleto::layout
