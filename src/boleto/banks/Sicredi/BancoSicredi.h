#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Sicredi, bank 748.
class TQkBancoSicredi : public TQkBancoClass {
public:
    explicit TQkBancoSicredi(const OrigemDoLayout& origem);
    // its barcode's key, the free field its check digit closes (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;

    QK_SOBREPOE(LocalPagamento, TextoDataMoraJuros, CodigoTipoAvalista, TextoDataMulta, TextoCodigoDesconto,
                TextoCodigoMora, TextoDataDesconto, CalcularDigitoNossoNumero, CodigoMotivoRejeicaoDescricao,
                DescricaoMotivoTexto, TextoExtra1, TextoExtra2, CampoLivre, TextoNossoNumero,
                TextoAgenciaCodigoCedente, LerRetorno400, LerRetorno240, NomeArquivoRemessa)
    static const layout::Registros400 kRegistros400;

    QK_SOBREPOE(CodigoProtesto240, CodigoDesconto2R240, CodigoDesconto3R240)
    // The CNAB 400 detail's letter for a discount kind; CNAB 240 codes the kinds as every bank does.
    static std::string CodigoDesconto400(int tipo);

    // The collection type of the 400 detail: "A" for modality 1 (or none), else "C".
    bool CobrancaTipoA() const;
    // The digits of the printed nosso número: year, generation code, number, digit.
    std::string DigitosNossoNumero(const TQkTitulo& t);

private:
    // Sicredi's digit rule over a text: weights 2 to 9 from the right, 11 - r, 0 for r 0 or 1.
    static int DigitoModulo11(std::string_view texto);
};

} // namespace qk::boleto
