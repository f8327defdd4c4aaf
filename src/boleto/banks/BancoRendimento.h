/*
 * Adapts the common bank class to bank 633 by overriding, in one macro list, its nosso número,
 * free field, CNAB 400 writing and return reading.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Rendimento, bank 633.
class TQkBancoRendimento : public TQkBancoClass {
public:
    explicit TQkBancoRendimento(const OrigemDoLayout& origem);

    QK_SOBREPOE(CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, RegistroMensagem400,
                GerarRegistroHeader400, GerarRegistroDetalhe400, CodOcorrenciaRemessaToTipo,
                CodigoMotivoRejeicaoDescricao, LerRetorno400)
};

} // namespace qk::boleto
