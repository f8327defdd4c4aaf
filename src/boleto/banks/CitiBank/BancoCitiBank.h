#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Citibank, bank 745: CNAB 240 remittances of segments P and Q.
class TQkBancoCitiBank : public TQkBancoClass {
public:
    explicit TQkBancoCitiBank(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;
    std::string TextoDataDesconto(const DateFieldArgs& a) const override;

    QK_SOBREPOE(BaseDigitoNossoNumero, CodigoResponEmissao, TextoDataMoraJuros, CodigoTipoAvalista)
    std::string CodigoCaracTitulo(const TQkTitulo&) const override;
    QK_SOBREPOE(CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente, CodigoProtesto240)
};

} // namespace qk::boleto
