#pragma once
#include "boleto/banks/Uniprime/Uniprime.h"

#include <span>

namespace qk::boleto {

// Uniprime Norte do Paraná, bank 084: Bradesco's pattern of nosso-número digit,
// free field and CNAB 400 records, with reasons of its own.
class TQkUniprimeNortePR : public TQkLayoutUniprime {
public:
    explicit TQkUniprimeNortePR(const OrigemDoLayout& origem);

    QK_SOBREPOE(CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, TextoNossoNumero)
    static const layout::Registros400 kRegistros400;
};

// The reasons of Uniprime Norte do Paraná's returns, which Bradesco's other
// correspondents read with a few texts of their own.
std::span<const MotivoRow> MotivosUniprimeNortePR();

} // namespace qk::boleto
