#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>

namespace qk::boleto {

// Banco Itaú, bank 341.
class TQkBancoItau : public TQkBancoClass {
public:
    explicit TQkBancoItau(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    QK_SOBREPOE(CalcularDigitoNossoNumero, TextoCodigoMulta, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                CodigoTipoSacado, CodOcorrenciaRemessaToTipo, TemSegmentoR240, CodigoMotivoRejeicaoDescricao,
                PosicaoCarteiraRetorno, PosicaoNossoNumeroRetorno, LerRetorno400, LerRetorno240)
    static const layout::Registros400 kRegistros400;

    // The return codes of both layouts, with their texts and reasons.
    static CodeTables TabelasRetorno();
    // The text of a settlement channel ("BL"), empty for a code the bank does not list.
    static std::string DescricaoCanalLiquidacao(std::string_view codigo);

    // The nosso número of 8 digits, and the text its digit is computed over.
    std::string NossoNumero8(const TQkTitulo& t) const;
    QK_SOBREPOE(BaseDigitoNossoNumero, CodigoProtesto240)
    // The protest or negativation instruction, "" for none; the title's own first instruction stands.
    std::string CodigoProtesto(const TQkTitulo& t) const;
    // The first instruction a detail writes: the title's, or the protest code when it gives none.
    std::string Instrucao1(const TQkTitulo& t) const;
    // The protest or negativation days a detail writes, "00" for none.
    std::string DiasProtestoNegativacao(const TQkTitulo& t) const;
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoItau::kRegistros400>;

namespace itau {
// The carteira, the nosso número and its digit, the agency, the account and its digit, and zeros.
inline constexpr auto kCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_EXATO("carteira", 1, 3, layout::T(r).Carteira()),
    QK_L_EXATO("nosso numero", 4, 8, static_cast<const TQkBancoItau&>(r.banco).NossoNumero8(layout::T(r))),
    QK_L_EXATO("digito do nosso numero", 12, 1, r.banco.CalcularDigitoNossoNumero(layout::T(r))),
    QK_L_AGENCIA(13, 4),
    QK_L_CONTA(17, 5),
    QK_L_DO_CEDENTE(DigitoConta, "digito da conta", 22, 1, Trim(layout::C(r).ContaDigito)),
    QK_R_ZEROS(23, 3),
});
static_assert(layout::Tiles(kCampoLivre, 25));
} // namespace itau
inline constexpr layout::CampoLivre TQkBancoItau::kCampoLivre{itau::kCampoLivre};

} // namespace qk::boleto
