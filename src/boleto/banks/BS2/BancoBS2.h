#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco BS2, bank 218: it names its remittance files when the application names none.
class TQkBancoBS2 : public TQkBancoClass {
public:
    explicit TQkBancoBS2(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente, NomeArquivoRemessa,
                CodigoMotivoRejeicaoDescricao, DescricaoMotivoTexto, LerRetorno400)
    static const layout::Registros400 kRegistros400;
};

} // namespace qk::boleto
