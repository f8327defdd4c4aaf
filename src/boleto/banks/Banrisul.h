/*
 * Declares Banrisul's variant of the common bank class: it overrides the texts, codes, free field,
 * remittance records and return readers where the bank departs from the base, which keeps the
 * rest.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banrisul, bank 041.
class TQkBanrisul : public TQkBancoClass {
public:
    explicit TQkBanrisul(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    QK_SOBREPOE(CampoLivre, CodigoResponEmissao, TextoDataMoraJuros, CodigoCaracTitulo, TextoDataMulta,
                TextoCodigoDesconto, TextoCodigoMora, TextoNossoNumero, TextoAgenciaCodigoCedente,
                GerarRegistroHeader400, GerarRegistroDetalhe400, GerarRegistroTrailler400,
                CodigoMotivoRejeicaoDescricao, DescricaoMotivoTexto, LerRetorno400, LerRetorno240, TemSegmentoR240)

private:
    // Returned by value; the constructor stores the result in `Codigos`.
    static CodeTables Tabelas();
};

} // namespace qk::boleto
