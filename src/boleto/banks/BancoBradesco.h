#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Bradesco, bank 237.
class TQkBancoBradesco : public TQkBancoClass {
public:
    explicit TQkBancoBradesco(TQkBanco& owner);

    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    const layout::RemessaRecord& SegmentoP240() const override;
    const layout::RemessaRecord& SegmentoQ240() const override;
    const layout::RemessaRecord& SegmentoR240() const override;
    bool TemSegmentoR240(const TQkTitulo& t) const override;

    // The fine of positions 67-70 as a percentage: a fixed fine is taken as a
    // share of the title's value.
    static Money PercentualMultaRemessa(const TQkTitulo& t);
};

} // namespace qk::boleto
