/*
 * Adapts the shared bank class to a CNAB 240 bank: the segments' layout is static data, while the
 * overrides supply the values specific to the bank and the file header. No return reader or CNAB
 * 400 record is overridden.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Citibank, bank 745: CNAB 240 remittances of segments P and Q.
class TQkBancoCitiBank : public TQkBancoClass {
public:
    explicit TQkBancoCitiBank(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoDataDesconto(const DateFieldArgs& a) const override;

    // Replaces only the text the digit is computed over; the calculation itself stays with the
    // base class.
    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoResponEmissao(const TQkTitulo& t) const override;
    std::string TextoDataMoraJuros(const DateFieldArgs& a) const override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    // The parameter is unnamed because the code does not depend on the title.
    std::string CodigoCaracTitulo(const TQkTitulo&) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
};

} // namespace qk::boleto
