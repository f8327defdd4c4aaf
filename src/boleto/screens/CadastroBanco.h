#pragma once
// What the boleto engine reads from a bank's BANCO row: the remittance
// screen when it opens a remittance, the bank form when it checks the row.
#include "boleto/RemessaDados.h"
#include "platform/db/Dataset.h"

#include <string>

namespace qk::boleto {

// The settings of its BANCO row that a remittance does not copy, read whenever its boletos are set up.
void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco);
// The columns those are, for the SELECT that reads them ("CONVENIO, CODIGO_TRANSMISSAO, ...").
std::string BankSettingsColumns();
// Every setting its BANCO row holds, as the bank form checks it and a new remittance copies it.
void AllBankSettingsFromRow(RemessaDados& r, const db::Dataset& banco);
// The columns those are.
std::string AllBankSettingsColumns();

}  // namespace qk::boleto
