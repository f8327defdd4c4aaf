#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"

namespace qk::boleto {

// The espécies the CNAB 400 detail (148-149) codes, and their codes.
extern const EspecieRow kUniprimeEspecies[9];

// What both Uniprime banks take of Bradesco's pattern: the free field, the
// nosso número's digit and the number a CNAB 400 record writes (zeros and "0"
// for a bank-numbered title without one).
class TQkLayoutUniprime : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    // its barcode's free field, Bradesco's (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{kBradescoCampoLivre};

    QK_SOBREPOE(TextoDigitoNossoNumero, CampoLivre, NossoNumeroRemessa)
};

// Uniprime, bank 099.
class TQkUniprime : public TQkLayoutUniprime {
public:
    explicit TQkUniprime(const OrigemDoLayout& origem);

    QK_SOBREPOE(CodigosInstrucao, CodOcorrenciaRemessaToTipo, TextoNossoNumero, CodigoMotivoRejeicaoDescricao,
                PosicaoNossoNumeroRetorno, LerRetorno400, LerRetorno240)
    static const layout::Registros400 kRegistros400;

private:
    static std::span<const MotivoRow> Motivos();
};

} // namespace qk::boleto
