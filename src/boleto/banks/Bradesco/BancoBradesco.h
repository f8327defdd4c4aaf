#pragma once
#include "boleto/BancoClass.h"
#include "boleto/cnab/RemessaCampos.h"

#include <array>
#include "boleto/banks/Fabrica.h"

namespace qk::boleto {

// Bradesco's CNAB 400 remittance codes beyond the shared ones, and the remittance
// codes it reads back (not their inverse), which the banks of its pattern share.
std::span<const OcorrenciaRow> RemessaBradesco400();
// Bradesco's remittance codes of both layouts, kind to code.
const OcorrenciaTable& RemessaBradesco();
const OcorrenciaTable& RemessaLidaBradesco();
// the codes read back that Cresol SC-RS shares, all but the protest cancellations
std::span<const OcorrenciaRow> RemessaLidaComumBradesco();
// Bradesco's return codes (CNAB 400, CNAB 240 and both), which the banks that
// collect through it read as well.
const OcorrenciaTable& RetornoBradesco();
// Bradesco's nosso-número digit from the modulus-11 remainder: 1 reads "P", 0 reads "0".
std::string DigitoNossoNumeroBradesco(int resto);
// The free field of Bradesco's pattern: agency (four digits), the title's two-digit carteira and
// its nosso número, the account (seven digits) and "0"; a wider agency or account is refused, never cut.
inline constexpr auto kBradescoCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_EXATO("carteira", 5, 2, layout::T(r).Carteira()),
    QK_L_EXATO("nosso numero", 7, 11, layout::T(r).NossoNumero()),
    QK_L_CONTA(18, 7),
    QK_R_CONST("zero", 25, 1, "0"),
});
static_assert(layout::Tiles(kBradescoCampoLivre, 25));
// It written for a title whose carteira is of two digits.
std::string CampoLivreBradesco(const TQkTitulo& t, TQkBancoClass& banco);
// The nosso número as printed: carteira/number-digit.
std::string TextoNossoNumeroBradesco(TQkBancoClass& banco, const TQkTitulo& t);
// The nosso número and digit of a record where a bank-numbered title of zeros
// goes as zeros with digit "0" (and a title without number with "0").
NossoNumeroDigito NossoNumeroRemessaZerado(TQkBancoClass& banco, const TQkTitulo& t);
// Segment P's nosso número of Bradesco's layout: the carteira, five zeros, the number and its digit.
NossoNumeroDigito NossoNumeroBradesco240(TQkBancoClass& banco, const TQkTitulo& t);
// Segment P's protest code of Bradesco's layout: by the kind of days where the title has them, else "3".
std::string CodigoProtestoBradesco240(const TQkBancoClass& banco, const TQkTitulo& t);
// Segment R's fine code of Bradesco's layout: "1" for a fixed fine, else as every bank codes it.
std::string CodigoMultaBradesco240(const TQkBancoClass& banco, const TQkTitulo& t);

// Banco Bradesco, bank 237.
class TQkBancoBradesco : public TQkBancoClass {
public:
    explicit TQkBancoBradesco(const OrigemDoLayout& origem);
    // its CNAB 240 records (BancoBradesco240.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field (banks/Fabrica.h), which the banks of its pattern write too
    static constexpr layout::CampoLivre kCampoLivre{kBradescoCampoLivre};

    QK_SOBREPOE(TextoDigitoNossoNumero, CampoLivre, NossoNumeroRemessa, CodigoMotivoRejeicaoDescricao,
                CodOcorrenciaRemessaToTipo, TextoNossoNumero, CodigoProtesto240, TextoCodigoMulta)
    static const layout::Registros400 kRegistros400;

};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoBradesco::kRegistros400>;

} // namespace qk::boleto
