#pragma once
#include "boleto/banks/BancoSantander.h"

namespace qk::boleto {

// Banco Sofisa's boletos under Santander's code 033, correspondent 637: Santander's
// digits, barcode, codes and return texts, with remittance records of its own.
class TQkBancoSofisaSantander : public TQkBancoSantander {
public:
    explicit TQkBancoSofisaSantander(const OrigemDoLayout& origem);

    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string NossoNumeroRetorno400(std::string_view linha) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    // the engine's CNAB 240 return, not Santander's
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    // The one-character carteira code of the detail: 101 or 5, 102 or 4, 201 or 6, else a one-digit carteira.
    static std::string CarteiraSofisa(const TQkTitulo& t);
};

} // namespace qk::boleto
