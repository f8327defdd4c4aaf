#pragma once
// The return codes Banese and Banestes share, their texts included.

#include "boleto/CodeRows.h"

#include <span>

namespace qk::boleto {

// Every row: Banestes reads them all in either layout.
std::span<const OcorrenciaRow> RetornoBaneseBanestes();
// Banese reads these in either layout, and the rest (29, 33 to 35) only in CNAB 240 files.
std::span<const OcorrenciaRow> RetornoBaneseComum();
std::span<const OcorrenciaRow> RetornoBanese240();

} // namespace qk::boleto
