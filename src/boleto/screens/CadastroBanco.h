#pragma once
// What the boleto engine reads from a bank's BANCO row: the remittance
// screen when it opens a remittance, the bank form when it checks the row.
#include "boleto/RemessaDados.h"
#include "platform/db/Dataset.h"

namespace qk::boleto {

// The settings of its BANCO row that a remittance does not copy.
void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco);

}  // namespace qk::boleto
