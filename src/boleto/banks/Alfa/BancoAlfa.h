#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Alfa, bank 025.
class TQkBancoAlfa : public TQkBancoClass {
public:
    explicit TQkBancoAlfa(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(BaseDigitoNossoNumero, CampoLivre, NossoNumeroRemessa, TextoNossoNumero, TextoAgenciaCodigoCedente,
                CodigoMotivoRejeicaoDescricao, LerRetorno400)
    static const layout::Registros400 kRegistros400;
};

} // namespace qk::boleto
