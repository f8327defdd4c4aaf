#pragma once
// The remittance instruction codes and the reason texts of Inter and BS2, one table for both banks.

#include "boleto/CodeRows.h"

#include <span>

namespace qk::boleto {

// The return codes both read alike (entry confirmed or refused, settled); each bank adds its own.
std::span<const OcorrenciaRow> RetornoInterBS2();
std::span<const OcorrenciaRow> RemessaInterBS2();
std::span<const MotivoRow> MotivosInterBS2();

} // namespace qk::boleto
