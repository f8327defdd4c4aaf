#pragma once
#include "boleto/Banco.h"
#include "boleto/BancoClass.h"

namespace qk::boleto {

// The CNAB 240 remittance codes of both Unicreds beyond the standard ones.
std::span<const OcorrenciaRow> RemessaUnicred240();

// Unicred RS, bank 091. Unicred ES derives from it and replaces what differs.
class TQkBancoUnicredRS : public TQkBancoClass {
public:
    explicit TQkBancoUnicredRS(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // The free field carries the account and its digit together in ten digits.
    static constexpr int kContaEDigito = 10;

    QK_SOBREPOE(BaseDigitoNossoNumero, TextoDigitoNossoNumero, CampoLivre, TextoCodigoMora, TextoCodigoDesconto,
                TextoCodigoMulta, CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, TextoNossoNumero,
                GerarRegistroDetalhe400, TemSegmentoR240, TextoValorMoraJuros)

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

// The CNAB 240 headers carry the beneficiary code in the fourteen places of the account block.
inline constexpr NecessidadeBanco kCodigoCedenteUnicred{
    .campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1, .maximo = 14, .obrigatorio = false};

// Unicred RS and ES share the free field that carries account and digit.
inline constexpr LimiteConta kLimitesContaUnicred[] = {
    {OndeConta::CodigoBarras, TQkBancoUnicredRS::kContaEDigito, true}};

} // namespace qk::boleto
