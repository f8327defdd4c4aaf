#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"

namespace qk::boleto {

// Banco C6, bank 336.
class TQkBancoC6 : public TQkBancoClass {
public:
    explicit TQkBancoC6(const OrigemDoLayout& origem);
    // its barcode's free field, Bradesco's (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{kBradescoCampoLivre};

    QK_SOBREPOE(TextoDigitoNossoNumero, CampoLivre, TextoNossoNumero, CodigoMotivoRejeicaoDescricao)
    static const layout::Registros400 kRegistros400;

    // The fine as a percentage of the document: a fixed amount becomes its share.
    static double CalcularPercentualMulta(const TQkTitulo& t);
};

} // namespace qk::boleto
