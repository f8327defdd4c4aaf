#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>

namespace qk::boleto {

namespace banestes {
// The modality whole in the row's places, "4" where none is set, never cut.
inline std::string Modalidade(const layout::Remessa& r, int largura) {
    return Trim(layout::C(r).Modalidade).empty() ? std::string("4")
                                           : r.banco.ModalidadeInteira(static_cast<size_t>(largura), "no código de barras");
}
// The key before its two check digits: the nosso número's first eight digits, the account, the
// modality ("4" where none is set) and the bank's number.
inline constexpr auto kChave = std::to_array<layout::RemessaField>({
    QK_L_EXATO("nosso numero", 1, 8, Primeiros(layout::T(r).NossoNumero(), largura)),
    QK_L_DO_CEDENTE(Conta, "conta", 9, 11, r.banco.ContaInteira(largura, false, "no código de barras")),
    QK_L_DO_CEDENTE(Modalidade, "modalidade", 20, 1, Modalidade(r, largura)),
    QK_R_CONST("banco", 21, 3, "021"),
});
static_assert(layout::Tiles(kChave, 23));
} // namespace banestes

// Banestes, bank 021.
class TQkBancoBanestes : public TQkBancoClass {
public:
    explicit TQkBancoBanestes(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's key, the free field its two check digits close (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{banestes::kChave};
    std::string TextoDataDesconto(const DateFieldArgs& a) const override;

    QK_SOBREPOE(CalcularDigitoNossoNumero, TextoDataMoraJuros, CodigoCaracTitulo, TextoDataMulta, TextoCodigoMulta,
                TextoCodigoDesconto, TextoCodigoMora, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                CodigoMotivoRejeicaoDescricao, LerRetorno400, LerRetorno240, CodigoProtesto240, CodigoDesconto2R240,
                CodigoResponEmissao, CodigoTipoAvalista)
    static const layout::Registros400 kRegistros400;

    // The returned codes, one table for both layouts.
    static std::span<const OcorrenciaRow> Retornos();
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoBanestes::kRegistros400>;

} // namespace qk::boleto
