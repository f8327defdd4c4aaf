#pragma once
#include "boleto/banks/Santander/BancoSantander.h"
#include "boleto/banks/Fabrica.h"

namespace qk::boleto {

// Banco Sofisa's boletos under Santander's code 033, correspondent 637: Santander's
// digits, barcode, codes and return texts, with remittance records of its own.
class TQkBancoSofisaSantander : public TQkBancoSantander {
public:
    explicit TQkBancoSofisaSantander(const OrigemDoLayout& origem);

    QK_SOBREPOE(TextoAgenciaCodigoCedente, CodOcorrenciaRemessaToTipo)
    static const layout::Registros400 kRegistros400;
    std::string NossoNumeroRetorno400(std::string_view linha) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    // the engine's CNAB 240 return, not Santander's
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    // The one-character carteira code of the detail: 101 or 5, 102 or 4, 201 or 6, else a one-digit carteira.
    static std::string CarteiraSofisa(const TQkTitulo& t);
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoSofisaSantander::kRegistros400>;

} // namespace qk::boleto
