#pragma once
#include "boleto/banks/Bradesco/BancoBradesco.h"

namespace qk::boleto {

// Bradesco MoneyPlus, bank 274: Bradesco's nosso-número digit, free field and
// records, with Uniprime Norte do Paraná's reasons save a few texts.
class TQkBancoBradescoMoneyPlus : public TQkBancoBradesco {
public:
    explicit TQkBancoBradescoMoneyPlus(const OrigemDoLayout& origem);
    // its CNAB 240 records: Bradesco's, with its own CEP
    static const layout::Registros240 kRegistros240;

    QK_SOBREPOE(NossoNumeroRemessa, CodOcorrenciaRemessaToTipo, CodigoMotivoRejeicaoDescricao)
};

} // namespace qk::boleto
