#pragma once
// The reason texts the banks that number titles by convênio share: a refused
// command, a settlement and a change of collection type, by reason number.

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

} // namespace qk::boleto
