#pragma once
#include "boleto/Banco.h"
#include "boleto/BancoClass.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/Fabrica.h"

namespace qk::boleto {

// The espécies the CNAB 400 detail (148-149) codes, and their codes.
extern const EspecieRow kCresolEspecies[14];

// What the beneficiary of Cresol SC/RS and Cresol needs beyond branch and account.
inline constexpr NecessidadeBanco kNecessidadesCresol[] = {
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1},
};

// Cresol SC/RS: collects through Bradesco (bank 237, correspondent 133) with
// its own CNAB 400 records and reasons. Every record takes the bank's number,
// name and lengths from the object, so a layout derived from it changes its
// identity in the constructor alone.
class TQkBancoCresolSCRS : public TQkBancoClass {
public:
    explicit TQkBancoCresolSCRS(const OrigemDoLayout& origem);
    // its barcode's free field, Bradesco's, with four of the remittance's five agency places (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{kBradescoCampoLivre};

    QK_SOBREPOE(TextoDigitoNossoNumero, CampoLivre, NossoNumeroRemessa, DescricaoMotivoTexto,
                CodOcorrenciaRemessaToTipo, TextoNossoNumero, TextoAgenciaCodigoCedente, LerRetorno400)
    static const layout::Registros400 kRegistros400;
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoCresolSCRS::kRegistros400>;

} // namespace qk::boleto
