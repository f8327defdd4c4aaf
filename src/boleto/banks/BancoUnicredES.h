#pragma once
#include "boleto/banks/BancoUnicredRS.h"

namespace qk::boleto {

// Unicred ES, bank 136: Unicred RS with its own digit, printed number and records.
class TQkBancoUnicredES : public TQkBancoUnicredRS {
public:
    explicit TQkBancoUnicredES(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    QK_SOBREPOE(BaseDigitoNossoNumero, TextoNossoNumero, CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo,
                TextoCodigoMulta, TextoValorMoraJuros)
    static const layout::Registros400 kRegistros400;
    std::string Carteira240(const TQkTitulo& t) const override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string ValorMulta(const TQkTitulo& t) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
};

} // namespace qk::boleto
