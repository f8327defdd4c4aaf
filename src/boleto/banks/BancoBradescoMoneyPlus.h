#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Bradesco MoneyPlus, bank 274: Bradesco's pattern of nosso-número digit, free
// field and records, with Uniprime Norte do Paraná's reasons save a few texts.
class TQkBancoBradescoMoneyPlus : public TQkBancoClass {
public:
    explicit TQkBancoBradescoMoneyPlus(TQkBanco& owner);

    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    const layout::RemessaRecord& SegmentoP240() const override;
    const layout::RemessaRecord& SegmentoQ240() const override;
    const layout::RemessaRecord& SegmentoR240() const override;
};

} // namespace qk::boleto
