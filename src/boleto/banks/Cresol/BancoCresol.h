#pragma once
#include "boleto/banks/CresolSCRS/BancoCresolSCRS.h"

namespace qk::boleto {

// Cresol, bank 133: the Cresol SC/RS boleto and CNAB 400 files under its own
// number, with CNAB 240 segments P and Q and a CNAB 240 return of its own.
class TQkBancoCresol : public TQkBancoCresolSCRS {
public:
    explicit TQkBancoCresol(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    QK_SOBREPOE(TextoNossoNumero, NossoNumeroRemessa, CodigoResponEmissao, CodigoCaracTitulo, TextoCodigoDesconto,
                LerRetorno240)

    // The late-interest code segment P writes, worked out for the file: the title keeps its own.
    QK_SOBREPOE(TextoCodigoMora, CodigoProtesto240)
};

} // namespace qk::boleto
