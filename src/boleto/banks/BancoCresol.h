#pragma once
#include "boleto/banks/BancoCresolSCRS.h"

namespace qk::boleto {

// Cresol, bank 133: the Cresol SC/RS boleto and CNAB 400 files under its own
// number, with CNAB 240 segments P and Q and a CNAB 240 return of its own.
class TQkBancoCresol : public TQkBancoCresolSCRS {
public:
    explicit TQkBancoCresol(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    std::string TextoNossoNumero(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string CodigoResponEmissao(const TQkTitulo& t) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    // The late-interest code segment P writes, worked out for the file: the title keeps its own.
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
};

} // namespace qk::boleto
