#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Uniprime, bank 099.
class TQkUniprime : public TQkBancoClass {
public:
    explicit TQkUniprime(TQkBanco& owner);

    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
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

// The species code of a CNAB 400 detail, which Uniprime Norte do Paraná writes
// too; a species it does not list as it stands.
std::string EspecieUniprime(const TQkTitulo& t);

} // namespace qk::boleto
