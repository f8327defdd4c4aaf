#pragma once
#include "boleto/banks/BancoSantander.h"

namespace qk::boleto {

// Banco Sofisa's boletos under Santander's code 033, correspondent 637: Santander's
// digits, barcode, codes and return texts, with remittance records of its own.
class TQkBancoSofisaSantander : public TQkBancoSantander {
public:
    explicit TQkBancoSofisaSantander(const OrigemDoLayout& origem);

    QK_SOBREPOE(TextoAgenciaCodigoCedente, GerarRegistroHeader400, GerarRegistroDetalhe400,
                GerarRegistroTrailler400, CodOcorrenciaRemessaToTipo)
    std::string NossoNumeroRetorno400(std::string_view linha) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    // the engine's CNAB 240 return, not Santander's
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    // The one-character carteira code of the detail: 101 or 5, 102 or 4, 201 or 6, else a one-digit carteira.
    static std::string CarteiraSofisa(const TQkTitulo& t);
};

} // namespace qk::boleto
