#pragma once
#include "boleto/Banco.h"
#include "boleto/BancoClass.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>

namespace qk::boleto {

// The free field of both Unicreds: the agency, the account and its digit together, the nosso número
// and its digit.
inline constexpr auto kUnicredCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_CONTA_E_DIGITO(5, 10),
    QK_L_EXATO("nosso numero", 15, 10, layout::T(r).NossoNumero()),
    QK_L_EXATO("digito do nosso numero", 25, 1, r.banco.CalcularDigitoNossoNumero(layout::T(r))),
});
static_assert(layout::Tiles(kUnicredCampoLivre, 25));

// The CNAB 240 remittance codes of both Unicreds beyond the standard ones.
std::span<const OcorrenciaRow> RemessaUnicred240();

// Unicred RS, bank 091. Unicred ES derives from it and replaces what differs.
class TQkBancoUnicredRS : public TQkBancoClass {
public:
    explicit TQkBancoUnicredRS(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field, Unicred ES's too (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{kUnicredCampoLivre};

    QK_SOBREPOE(BaseDigitoNossoNumero, TextoDigitoNossoNumero, CampoLivre, TextoCodigoMora, TextoCodigoDesconto,
                TextoCodigoMulta, CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, TextoNossoNumero,
                TemSegmentoR240, TextoValorMoraJuros)
    static const layout::Registros400 kRegistros400;

    // Fields of the segments that Unicred ES fills its own way.
    virtual std::string Carteira240(const TQkTitulo& t) const;
    QK_SOBREPOE(CodigoProtesto240, CodigoTipoAvalista)
    // The fine as the records write it, for the fine code of the title.
    virtual std::string ValorMulta(const TQkTitulo& t) const;

    // The carteira's last two digits, the carteira zero-filled to three first ("9" gives "09").
    static std::string Carteira2(const TQkTitulo& t);

protected:
    static CodeTables Tabelas();
};

// The beneficiary code of both Unicreds, as wide as the rows of the layout chosen that carry it.
inline constexpr NecessidadeBanco kCodigoCedenteUnicred{
    .campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1, .obrigatorio = false};

} // namespace qk::boleto
