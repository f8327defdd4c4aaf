#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banrisul, bank 041.
class TQkBanrisul : public TQkBancoClass {
public:
    explicit TQkBanrisul(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigoResponEmissao(const TQkTitulo& t) const override;
    std::string TextoDataMoraJuros(const DateFieldArgs& a) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    bool TemSegmentoR240(const TQkTitulo& t) const override;

private:
    static CodeTables Tabelas();
};

} // namespace qk::boleto
