#pragma once
#include "boleto/banks/BancoUnicredRS.h"

namespace qk::boleto {

// Unicred ES, bank 136: Unicred RS with its own digit, printed number and records.
class TQkBancoUnicredES : public TQkBancoUnicredRS {
public:
    explicit TQkBancoUnicredES(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;
    std::string Carteira240(const TQkTitulo& t) const override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string ValorMulta(const TQkTitulo& t) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
};

} // namespace qk::boleto
