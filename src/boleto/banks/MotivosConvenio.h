#pragma once
// The reason texts the banks that number titles by convênio share: a refused
// command, a settlement, a change of collection type, a CNAB 240 write-off, a
// tariff and a confirmed entry, by reason number; their CNAB 240 commands and CNAB 400 return codes.

#include "boleto/CodeRows.h"

#include <span>
#include <string_view>

namespace qk::boleto {

struct MotivoTexto {
    int value; // the reason number
    std::string_view text;
};

std::span<const MotivoTexto> MotivosRecusa();
std::span<const MotivoTexto> MotivosLiquidacao();
std::span<const MotivoTexto> MotivosTipoCobranca();
std::span<const MotivoTexto> MotivosBaixa400(); // a write-off of a CNAB 400 return
std::span<const MotivoTexto> MotivosBaixa240();
std::span<const MotivoTexto> MotivosTarifas();
std::span<const MotivoTexto> MotivosEntrada();
std::span<const OcorrenciaRow> RemessaConvenio240();
std::span<const OcorrenciaRow> RetornoConvenio400();

} // namespace qk::boleto
