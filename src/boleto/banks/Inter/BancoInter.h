#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Inter, bank 077: it names its remittance files by the remittance's number.
class TQkBancoInter : public TQkBancoClass {
public:
    explicit TQkBancoInter(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente, NomeArquivoRemessa,
                CodigoMotivoRejeicaoDescricao, DescricaoMotivoTexto, LerRetorno400)
    static const layout::Registros400 kRegistros400;

    // The number of the remittance being written, which names its file.
    int NumeroRemessa = 0;
};

} // namespace qk::boleto
