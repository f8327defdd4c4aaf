#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// The espécies the CNAB 400 detail (148-149) codes, and their codes.
extern const EspecieRow kUniprimeEspecies[9];

// Uniprime, bank 099.
class TQkUniprime : public TQkBancoClass {
public:
    explicit TQkUniprime(TQkBanco& owner);

    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string CodigosInstrucao(const TQkTitulo& t) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    int PosicaoNossoNumeroRetorno() const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

private:
    static std::span<const MotivoRow> Motivos();
};

} // namespace qk::boleto
