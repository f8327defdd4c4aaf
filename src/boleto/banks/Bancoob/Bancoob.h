#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>

namespace qk::boleto {

namespace bancoob {
// One field of the check digit's or the free field's text: its significant digits in `n`, else
// refused naming title and field.
std::string Digitos(const std::string& valor, size_t n, const char* campo, const TQkTitulo& t);
// The title's instalment (1 where it has none) in `largura` digits.
std::string Parcela(const TQkTitulo& t, int largura);

// The carteira, the agency, the modality, the beneficiary code, the nosso número with its digit and the
// instalment.
inline constexpr auto kCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_EXATO("carteira", 1, 1, layout::T(r).Carteira()),
    QK_L_AGENCIA(2, 4),
    QK_L_DO_CEDENTE(Modalidade, "modalidade", 6, 2, Digitos(Trim(layout::C(r).Modalidade), largura, "modalidade", layout::T(r))),
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 8, 7,
                    Digitos(Trim(layout::C(r).CodigoCedente), largura, "código do beneficiário", layout::T(r))),
    QK_L_EXATO("nosso numero", 15, 8,
               ZerosAEsquerda((layout::T(r).NossoNumero() + r.banco.CalcularDigitoNossoNumero(layout::T(r))).substr(0, largura),
                              largura)),
    QK_L_EXATO("parcela", 23, 3, Parcela(layout::T(r), largura).substr(0, largura)),
});
static_assert(layout::Tiles(kCampoLivre, 25));
} // namespace bancoob

// Bancoob/Sicoob, bank 756.
class TQkBancoob : public TQkBancoClass {
public:
    explicit TQkBancoob(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{bancoob::kCampoLivre};
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    QK_SOBREPOE(CalcularDigitoNossoNumero, CodigoTipoAvalista, CodigoCaracTitulo, TextoDataMulta, TextoCodigoMulta,
                TextoCodigoDesconto, TextoCodigoMora, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                CodOcorrenciaToTipo, CodigoMotivoRejeicaoDescricao, LerRetorno400, LerRetorno240, CodigoProtesto240,
                CodigoDesconto2R240, CodigoResponEmissao)
    static const layout::Registros400 kRegistros400;

    // The code and text of each returned kind; codes read through CodOcorrenciaToTipo.
    static OcorrenciaTable TabelaRetorno();

private:
    // The CNAB 240 species code, matched as written; any other is "99".
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoob::kRegistros400>;

// The species the CNAB 240 segment P codes, which the bank's row offers.
extern const EspecieRow kBancoobEspecies240[25];

} // namespace qk::boleto
