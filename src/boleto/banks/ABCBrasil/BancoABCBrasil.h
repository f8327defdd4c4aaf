#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco ABC Brasil, bank 246: its CNAB 400 remittance is written in Santander's records, its CNAB 240 in its own.
class TQkBancoABCBrasil : public TQkBancoClass {
public:
    explicit TQkBancoABCBrasil(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    QK_SOBREPOE(CodigoTipoAvalista, CodigoCaracTitulo, TextoDataMulta, TextoCodigoDesconto, TextoCodigoMora,
                BaseDigitoNossoNumero, CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero,
                SegmentoS240DoTitulo, DescricaoMotivoTexto, LerRetorno240, CodigoProtesto240, CodigoAceiteAN)
    static const layout::Registros400 kRegistros400;

    static OcorrenciaTable TabelaRetorno();
};

} // namespace qk::boleto
