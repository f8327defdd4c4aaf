/*
 * Describes a bank's layout through two static tables, which the factory reads at compile time,
 * and a few overrides for what tables cannot express.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Daycoval, bank 707.
class TQkBancoDaycoval : public TQkBancoClass {
public:
    explicit TQkBancoDaycoval(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    // Keep the GerarRegistro...400 writers out of this list: since the class has kRegistros400,
    // Constroi's static_assert rejects overriding them.
    QK_SOBREPOE(BaseDigitoNossoNumero, CalcularDigitoNossoNumero, CampoLivre, CodOcorrenciaRemessaToTipo,
                TextoNossoNumero, LerRetorno400, NomeArquivoRemessa)
    static const layout::Registros400 kRegistros400;
};

} // namespace qk::boleto
