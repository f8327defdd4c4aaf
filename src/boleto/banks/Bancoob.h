#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Bancoob/Sicoob, bank 756.
class TQkBancoob : public TQkBancoClass {
public:
    explicit TQkBancoob(TQkBanco& owner);

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
};

} // namespace qk::boleto
