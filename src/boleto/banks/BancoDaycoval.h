/*
 * Adapts the shared bank class to one bank's CNAB 400 files and boleto, replacing both the digit's
 * base text and its calculation, and keeping the free field's layout as static data.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Daycoval, bank 707.
class TQkBancoDaycoval : public TQkBancoClass {
public:
    explicit TQkBancoDaycoval(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(BaseDigitoNossoNumero, CalcularDigitoNossoNumero, CampoLivre, CodOcorrenciaRemessaToTipo,
                TextoNossoNumero, GerarRegistroHeader400, GerarRegistroDetalhe400, LerRetorno400,
                NomeArquivoRemessa)
};

} // namespace qk::boleto
