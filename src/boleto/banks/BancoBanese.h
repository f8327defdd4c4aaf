#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banese, bank 047.
class TQkBancoBanese : public TQkBancoClass {
public:
    explicit TQkBancoBanese(TQkBanco& owner);

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigosInstrucao(const TQkTitulo& t) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;

    // The 25-digit bank key of the free field: branch, account, printed nosso número,
    // "047" and the two control digits.
    std::string MontarChaveBanese(const TQkTitulo& t);
};

} // namespace qk::boleto
