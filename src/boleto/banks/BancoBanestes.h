#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banestes, bank 021.
class TQkBancoBanestes : public TQkBancoClass {
public:
    explicit TQkBancoBanestes(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoDataDesconto(const DateFieldArgs& a) const override;

    // The CNAB 400 records carry account and digit in one field of this many digits.
    static constexpr int kContaEDigito400 = 11;

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoDataMoraJuros(const DateFieldArgs& a) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoDesconto2R240(const TQkTitulo& t) const override;
    std::string CodigoResponEmissao(const TQkTitulo& t) const override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;

    // The returned codes, one table for both layouts.
    static std::span<const OcorrenciaRow> Retornos();
};

} // namespace qk::boleto
