#pragma once
// The collection types by name: none, those no bank's folder serves, and each
// folder's (`.tipo` of its rows), made from the folders with the list of banks.
// A file includes it only to name one, so that a new bank's folder recompiles
// those files alone; the values stand in this order, none first.

#include "boleto/banks/TiposDosBancos.h"

namespace qk::boleto {

enum class TQkTipoCobranca : int {
    cobNenhum, cobBicBanco, cobBradescoSICOOB, cobSafraBradesco, cobBancoDoBrasilSICOOB, cobUnicredSC,
    QK_TIPOS_DOS_BANCOS
};

} // namespace qk::boleto
