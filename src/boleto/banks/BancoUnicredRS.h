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

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    bool TemSegmentoR240(const TQkTitulo& t) const override;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    // Fields of the segments that Unicred ES fills its own way.
    virtual std::string Carteira240(const TQkTitulo& t) const;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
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
