#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Mercantil do Brasil, bank 389.
class TQkBancoMercantil : public TQkBancoClass {
public:
    explicit TQkBancoMercantil(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CalcularDigitoNossoNumero, TextoNossoNumero, TextoAgenciaCodigoCedente, CampoLivre)
    static const layout::Registros400 kRegistros400;

    // Agency, modality, carteira, nosso número and digit: 15 characters.
    std::string MontarCampoNossoNumero(const TQkTitulo& t);

private:
    std::string Modalidade() const;
};

} // namespace qk::boleto
