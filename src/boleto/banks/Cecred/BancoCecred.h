#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Cecred, bank 085.
class TQkBancoCecred : public TQkBancoClass {
public:
    explicit TQkBancoCecred(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    // its barcode's free field (banks/Fabrica.h), whose account and digit the nosso número carries too
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(BaseDigitoNossoNumero, CodigoCaracTitulo, TextoDataMulta, TextoDigitoNossoNumero, CampoLivre,
                TextoCodigoNegativacao, TextoCodigoMora, TextoCodigoDesconto, TextoCodigoMulta)
    static const layout::Registros400 kRegistros400;
    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    QK_SOBREPOE(CodOcorrenciaRemessaToTipo, TextoNossoNumero, TextoAgenciaCodigoCedente, TemSegmentoR240,
                LerRetorno400, LerRetorno240,
                CodigoProtesto240, NossoNumeroRemessa)

    // The 17 digits the bank knows a title by: the account with its digit (8), then the
    // nosso número (9); a nosso número of more than nine digits is refused, never cut.
    std::string FormatarNossoNumero(const TQkTitulo& t) const;
    // The protest or negativation date and days of the title's instruction ("1" protest,
    // "2" negativation); none for any other.
    struct ProtestoNegativacao {
        DateTime data;
        std::string dias;
    };
    ProtestoNegativacao DefinirProtestoNegativacao(const TQkTitulo& t) const;

private:
    static CodeTables Tabelas();
};

} // namespace qk::boleto
