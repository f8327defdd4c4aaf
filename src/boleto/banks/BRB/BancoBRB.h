#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// BRB, Banco de Brasília, bank 070.
class TQkBancoBRB : public TQkBancoClass {
public:
    explicit TQkBancoBRB(const OrigemDoLayout& origem);
    // its barcode's key, the free field its two check digits close (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente, CodOcorrenciaToTipo, LerRetorno400)
    static const layout::Registros400 kRegistros400;

    // The 25-digit key: branch, account, modality, nosso número and its two check digits.
    std::string MontarChave(const TQkTitulo& t);
};

} // namespace qk::boleto
