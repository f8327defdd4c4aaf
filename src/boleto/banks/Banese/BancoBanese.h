#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banese, bank 047: boletos and CNAB 400 and 240 remittances.
class TQkBancoBanese : public TQkBancoClass {
public:
    explicit TQkBancoBanese(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's key, the free field its two check digits close (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;
    QK_SOBREPOE(NossoNumeroRemessa, TextoValorMoraJuros)

    QK_SOBREPOE(BaseDigitoNossoNumero, CodigoTipoAvalista, TextoDataMulta, TextoCodigoMulta, TextoCodigoDesconto,
                TextoCodigoMora, CampoLivre, CodigosInstrucao, TextoNossoNumero, TextoAgenciaCodigoCedente,
                LerRetorno400, LerRetorno240, CodigoMotivoRejeicaoDescricao, CodigoProtesto240)
    static const layout::Registros400 kRegistros400;

    // The channel of a CNAB 240 settlement, for the codes 2 to 8; any other leaves the text as it was.
    static OcorrenciaTable TabelaRetorno();
    static void CanalLiquidacaoToDescricao(int canal, std::string& descricao);

    // The 25-digit bank key of the free field: branch, account, printed nosso número,
    // "047" and the two control digits.
    std::string MontarChaveBanese(const TQkTitulo& t);
};

} // namespace qk::boleto
