#pragma once
#include "boleto/BancoClass.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>
#include "boleto/banks/Fabrica.h"

namespace qk::boleto {

// Banco do Brasil, bank 001, for its three collection types.
class TQkBancoBrasil : public TQkBancoClass {
public:
    explicit TQkBancoBrasil(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field, in the three forms its convênio and carteira choose (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;
    QK_SOBREPOE(TextoDataDesconto, TextoValorMoraJuros)
    static const layout::Registros400 kRegistros400;

    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    QK_SOBREPOE(CodigoTipoAvalista, CodigoCaracTitulo, TextoDataMulta, TextoCodigoMulta, TextoCodigoDesconto,
                TextoCodigoMora, CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                TextoCarteira, CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, LerRetorno400,
                LerRetorno240, CodigoDesconto2R240, CodigoDesconto3R240, NossoNumeroRemessa)

    // The bank's whole nosso número, without its digit: convênio and sequence.
    std::string MontarNossoNumero(const TQkTitulo& t);
    // The same as the free field carries it.
    std::string NossoNumeroDoCampoLivre(const TQkTitulo& t);
    // The CNAB 400 nosso número and digit: zeros and a blank where the bank numbers the title.
    NossoNumeroDigito NossoNumero400(const TQkTitulo& t);
    // The CNAB 240 one: twenty zeros and a blank where the bank numbers the title.
    NossoNumeroDigito NossoNumero240(const TQkTitulo& t);

    // What a CNAB 400 detail writes for the title's instructions, never stored in it.
    struct Instrucoes {
        std::string codigos;      // positions 157-160
        std::string diasProtesto; // decimal, or empty
        std::string diasLimite;   // three digits, or empty
        std::string dataDesconto; // positions 174-179
    };
    Instrucoes InstrucoesRemessa(const TQkTitulo& t) const;
    // More than six digits of convênio: the 7-digit layouts.
    bool ConvenioSete() const;
    // The carteira as a number; refused when it is none.
    static int CarteiraNumero(const TQkTitulo& t);

private:
    bool Api() const;
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoBrasil::kRegistros400>;

namespace brasil {
inline std::string NossoNumeroLivre(const layout::Remessa& r) {
    return static_cast<TQkBancoBrasil&>(r.banco).NossoNumeroDoCampoLivre(layout::T(r));
}
// A convênio of seven digits: zeros, the 17-digit nosso número and the carteira.
inline constexpr auto kCampoLivreSete = std::to_array<layout::RemessaField>({
    QK_R_ZEROS(1, 6),
    QK_L_EXATO("nosso numero", 7, 17, NossoNumeroLivre(r)),
    QK_L_EXATO("carteira", 24, 2, layout::T(r).Carteira()),
});
// A six-digit one of carteira 16 or 18 with a 17-digit nosso número: the convênio, that number and "21".
inline constexpr auto kCampoLivreSeis = std::to_array<layout::RemessaField>({
    QK_L_EXATO("convenio", 1, 6, Trim(layout::C(r).Convenio)),
    QK_L_EXATO("nosso numero", 7, 17, NossoNumeroLivre(r)),
    QK_R_CONST("servico", 24, 2, "21"),
});
// Any shorter one: the 11-digit nosso número, the agency, the account in eight digits and the carteira.
inline constexpr auto kCampoLivreCurto = std::to_array<layout::RemessaField>({
    QK_L_EXATO("nosso numero", 1, 11, NossoNumeroLivre(r)),
    QK_L_AGENCIA(12, 4),
    QK_L_CONTA(16, 8),
    QK_L_EXATO("carteira", 24, 2, layout::T(r).Carteira()),
});
static_assert(layout::Tiles(kCampoLivreSete, 25) && layout::Tiles(kCampoLivreSeis, 25) &&
              layout::Tiles(kCampoLivreCurto, 25));
} // namespace brasil
inline constexpr layout::CampoLivre TQkBancoBrasil::kCampoLivre{
    .campos = brasil::kCampoLivreSete, .outro = brasil::kCampoLivreSeis, .convenioCurto = brasil::kCampoLivreCurto};

// The collection kind of positions 102-106 of a convênio bank's CNAB 400 detail:
// linked, discounted or vendor titles of carteiras 11 and 17; blanks for any other.
std::string VariacaoCarteira(const TQkTitulo& t);

// The species the CNAB 240 segment P codes, which the bank's row offers.
extern const EspecieRow kBrasilEspecies240[22];

} // namespace qk::boleto
