#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// CrediSIS, bank 097: the cooperative system's boletos, CNAB 400 and 240 remittances and returns.
class TQkBancoCredisis : public TQkBancoClass {
public:
    explicit TQkBancoCredisis(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    QK_SOBREPOE(TextoDataMulta, TextoValorMoraJuros)
    static const layout::Registros400 kRegistros400;

    // its barcode's free field and the nosso número it carries (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CalcularDigitoNossoNumero, TextoCodigoMulta, TextoCodigoDesconto, TextoCodigoMora, CampoLivre,
                TextoNossoNumero, TextoAgenciaCodigoCedente, TextoCarteira,
                CodigoMotivoRejeicaoDescricao, LerRetorno400,
                LerRetorno240, CodigoProtesto240, CodigoDesconto2R240, NossoNumeroRemessa)

    static OcorrenciaTable TabelaRetorno();

    // More than six characters of convênio: the header's second variant and the detail of type "7".
    bool ConvenioLongo() const;
    // The nosso número of the CNAB 400 detail, by the convênio's length.
    std::string MontarNossoNumeroRemessa(const TQkTitulo& t);
    // The detail's nosso número and digit: zeros and a blank for the carteiras the bank numbers.
    NossoNumeroDigito NossoNumero400(const TQkTitulo& t);
    // Positions 157-160 and 392-393 of the detail, worked out from the title and never stored in it.
    struct Instrucoes {
        std::string codigos, diasProtesto;
    };
    Instrucoes InstrucoesRemessa(const TQkTitulo& t) const;
};

} // namespace qk::boleto
