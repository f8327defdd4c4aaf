#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Caixa Econômica Federal, bank 104.
class TQkCaixaEconomica : public TQkBancoClass {
public:
    explicit TQkCaixaEconomica(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field, before its check digit, in the forms of a six- and of a seven-digit
    // code, and its printed agency (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CodigoTipoAvalista, TextoCodigoMulta, TextoCodigoMora, CalcularDigitoNossoNumero, TextoNossoNumero,
                TextoAgenciaCodigoCedente, CodigoAceiteSN, CampoLivre, CodigoMotivoRejeicaoDescricao, LerRetorno400,
                LerRetorno240)
    static const layout::Registros400 kRegistros400;

    QK_SOBREPOE(SegmentoS240DoTitulo, CodigoProtesto240, CodigoTipoInscricao)

    // The beneficiary code: seven digits with the 7-digit layout versions, else six.
    std::string CodigoBeneficiario() const;
    std::string DigitoCodigoBeneficiario() const;
    // "11", "14", "21" or "24": the carteira's digit and who issues the boleto.
    std::string CodigoCarteiraEmissao(const TQkTitulo& t) const;
    // The carteira-and-issuer code followed by the 15-digit nosso número.
    std::string NossoNumeroCompleto(const TQkTitulo& t) const;
    bool CodigoDeSeteDigitos() const;
    // the places of the free field's seven-digit form, with those versions
    int LarguraCodigoCedente() const override;

    // Caixa's digit rule: weights 9 down to 2 from the right, the remainder, 10 giving 0.
    static int DigitoModulo11(std::string_view texto);
};

} // namespace qk::boleto
