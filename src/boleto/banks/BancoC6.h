#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco C6, bank 336.
class TQkBancoC6 : public TQkBancoClass {
public:
    explicit TQkBancoC6(const OrigemDoLayout& origem);

    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string RegistroMensagem400(const TQkTitulo& t, int sequencia) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;

    // The fine as a percentage of the document: a fixed amount becomes its share.
    static double CalcularPercentualMulta(const TQkTitulo& t);
};

} // namespace qk::boleto
