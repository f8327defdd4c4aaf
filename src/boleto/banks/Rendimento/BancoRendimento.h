/*
 * Declares a bank that borrows Bradesco's barcode free field and overrides the nosso número digit
 * and text, the remittance occurrence lookup, the rejection texts and the reading of CNAB 400
 * returns.
 */
#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"

namespace qk::boleto {

// Banco Rendimento, bank 633.
class TQkBancoRendimento : public TQkBancoClass {
public:
    explicit TQkBancoRendimento(const OrigemDoLayout& origem);
    // its barcode's free field, Bradesco's (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{kBradescoCampoLivre};

    QK_SOBREPOE(CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, CodOcorrenciaRemessaToTipo,
                CodigoMotivoRejeicaoDescricao, LerRetorno400)
    static const layout::Registros400 kRegistros400;
};

} // namespace qk::boleto
