/*
 * Adapts the shared bank class to one bank's boleto and CNAB 400 remittance, whose header, detail
 * and trailler all receive the caller's line list; reading returns is left to the base class.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Mercantil do Brasil, bank 389.
class TQkBancoMercantil : public TQkBancoClass {
public:
    explicit TQkBancoMercantil(const OrigemDoLayout& origem);

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;

    // Agency, modality, carteira, nosso número and digit: 15 characters.
    std::string MontarCampoNossoNumero(const TQkTitulo& t);

private:
    // Takes no title, so the modality cannot depend on the one being written.
    std::string Modalidade() const;
};

} // namespace qk::boleto
