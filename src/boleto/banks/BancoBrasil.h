#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// The free field of a convênio under 7 digits carries the account in eight digits.
inline constexpr int kContaConvenioCurto = 8;

// Banco do Brasil, bank 001, for its three collection types.
class TQkBancoBrasil : public TQkBancoClass {
public:
    explicit TQkBancoBrasil(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    QK_SOBREPOE(TextoDataDesconto, TextoValorMoraJuros)

    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    QK_SOBREPOE(CodigoTipoAvalista, CodigoCaracTitulo, TextoDataMulta, TextoCodigoMulta, TextoCodigoDesconto,
                TextoCodigoMora, CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                TextoCarteira, CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, GerarRegistroHeader400,
                GerarRegistroDetalhe400, LerRetorno400, LerRetorno240, CodigoDesconto2R240,
                CodigoDesconto3R240, NossoNumeroRemessa)

    // The bank's whole nosso número, without its digit: convênio and sequence.
    std::string MontarNossoNumero(const TQkTitulo& t);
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

// The collection kind of positions 102-106 of a convênio bank's CNAB 400 detail:
// linked, discounted or vendor titles of carteiras 11 and 17; blanks for any other.
std::string VariacaoCarteira(const TQkTitulo& t);

// The species the CNAB 240 segment P codes, which the bank's row offers.
extern const EspecieRow kBrasilEspecies240[22];

} // namespace qk::boleto
