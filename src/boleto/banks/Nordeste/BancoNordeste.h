#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco do Nordeste, bank 004.
class TQkBancoNordeste : public TQkBancoClass {
public:
    explicit TQkBancoNordeste(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente, TextoCarteira,
                CodOcorrenciaToTipo, CodigoMotivoRejeicaoDescricao, LerRetorno400)
    static const layout::Registros400 kRegistros400;

    // The code and text of each returned kind; codes read through CodOcorrenciaToTipo.
    static OcorrenciaTable TabelaRetorno();

    // The two characters the barcode and the boleto give a carteira ("01" is "21").
    static std::string CodigoCarteira(const std::string& carteira);
};

} // namespace qk::boleto
