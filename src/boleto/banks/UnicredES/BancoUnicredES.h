#pragma once
#include "boleto/banks/UnicredRS/BancoUnicredRS.h"
#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>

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
    // its CNAB 400 return's header rows over the common ones: the code its reader compares with the
    // beneficiary's is in fourteen places there (banks/Fabrica.h)
    static constexpr auto kHeaderRetorno400 = std::to_array<layout::Field<layout::RetornoHeader>>({
        QK_RETORNO_HEADER_TEXT("numero do arquivo", 101, 7, numeroArquivo),
        QK_RETORNO_HEADER_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 108, 14, codigoEmpresa),
    });
    std::string Carteira240(const TQkTitulo& t) const override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string ValorMulta(const TQkTitulo& t) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
};

} // namespace qk::boleto
