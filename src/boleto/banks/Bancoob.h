#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Bancoob/Sicoob, bank 756.
class TQkBancoob : public TQkBancoClass {
public:
    explicit TQkBancoob(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    QK_SOBREPOE(CalcularDigitoNossoNumero, CodigoTipoAvalista, CodigoCaracTitulo, TextoDataMulta, TextoCodigoMulta,
                TextoCodigoDesconto, TextoCodigoMora, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                GerarRegistroHeader400, GerarRegistroDetalhe400, CodOcorrenciaToTipo,
                CodigoMotivoRejeicaoDescricao, LerRetorno400, LerRetorno240, CodigoProtesto240, CodigoDesconto2R240,
                CodigoResponEmissao)

    // The code and text of each returned kind; codes read through CodOcorrenciaToTipo.
    static OcorrenciaTable TabelaRetorno();

private:
    // The CNAB 240 species code, matched as written; any other is "99".
};

// The species the CNAB 240 segment P codes, which the bank's row offers.
extern const EspecieRow kBancoobEspecies240[25];

} // namespace qk::boleto
