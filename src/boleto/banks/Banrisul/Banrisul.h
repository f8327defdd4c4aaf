#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>

namespace qk::boleto {

namespace banrisul {
// The key before its two check digits: who issues, "1", the agency, the beneficiary code's first seven
// digits (its own two check digits left out), the nosso número and "40".
inline constexpr auto kChave = std::to_array<layout::RemessaField>({
    QK_L_EXATO("emissao", 1, 1, layout::C(r).ResponEmissao == TQkResponEmissao::tbCliEmite ? "2" : "1"),
    QK_R_CONST("produto", 2, 1, "1"),
    QK_L_AGENCIA(3, 4),
    QK_L_EXATO("codigo do beneficiario", 7, 7, ZerosAEsquerda(OnlyDigits(layout::C(r).CodigoCedente), largura)),
    QK_L_EXATO("nosso numero", 14, 8, PadLeft(layout::T(r).NossoNumero(), largura, '0')),
    QK_R_CONST("constante", 22, 2, "40"),
});
static_assert(layout::Tiles(kChave, 23));
} // namespace banrisul

// Banrisul, bank 041.
class TQkBanrisul : public TQkBancoClass {
public:
    explicit TQkBanrisul(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's key, the free field its two check digits close (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{banrisul::kChave};
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    QK_SOBREPOE(CampoLivre, CodigoResponEmissao, TextoDataMoraJuros, CodigoCaracTitulo, TextoDataMulta,
                TextoCodigoDesconto, TextoCodigoMora, TextoNossoNumero, TextoAgenciaCodigoCedente,
                CodigoMotivoRejeicaoDescricao, DescricaoMotivoTexto, LerRetorno400, LerRetorno240, TemSegmentoR240)
    static const layout::Registros400 kRegistros400;

private:
    static CodeTables Tabelas();
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBanrisul::kRegistros400>;

} // namespace qk::boleto
