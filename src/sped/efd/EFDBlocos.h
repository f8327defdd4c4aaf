#pragma once
// The coded fields of the EFD ICMS/IPI registers and their conversions to and
// from the codes of the published layout, the component's exception and the
// base of the opening registers.

#include <string>
#include <string_view>

#include "sped/common/TXTClass.h"

namespace qk::sped::efd {

class EQkSPEDFiscalException : public EQkSPEDException {
public:
    using EQkSPEDException::EQkSPEDException;
};

// The opening register of a block: 0 = the block has data, 1 = it has none.
struct TOpenBlocos {
    int IND_MOV = 1;
};

// Layout versions "001" to "016", by their order.
enum class TQkVersao { v001, v002, v003, v004, v005, v006, v007, v008, v009, v010, v011, v012, v013, v014, v015, v016 };
enum class TQkIndPerfil { A, B, C, D };
// Item types "00" to "10", then "99".
enum class TQkTipoItem { t00, t01, t02, t03, t04, t05, t06, t07, t08, t09, t10, t99 };
// Freight "0" to "4", "9", then none.
enum class TQkIndFrt { f0, f1, f2, f3, f4, f9, fNenhum };
enum class TQkFinalidadeEmissaoDocumentoEletronico { Nenhuma, Normal, Substituicao, Complemento };
enum class TQkIndicadorDestinatarioAcessante { ContribuinteICMS, NaoContribuinte, Exterior };
enum class TQkTipoMov { SI, IM, IA, CI, MC, BA, AT, PE, OT };

namespace QkEFDBlocos {

TQkVersao ParseCodVer(std::string_view text);
std::string CodVerToText(TQkVersao value);
std::string IndPerfilToText(TQkIndPerfil value);
std::string TipoItemToText(TQkTipoItem value);
TQkTipoItem ParseTipoItem(std::string_view text);
TQkIndFrt ParseIndFrt(std::string_view text);
std::string CodSitToText(int value);
std::string IndOperToText(int value);
std::string IndDedToText(int value);
std::string IndProcToText(int value);
std::string IndObrToText(int value);
std::string CodMotResToText(int value);
std::string GrupoTensaoToText(int value);
int TpLigacaoToInt(int value);
std::string FinDoceToText(TQkFinalidadeEmissaoDocumentoEletronico value);
int IndDestToInt(TQkIndicadorDestinatarioAcessante value);
std::string TipoMovToText(TQkTipoMov value);

}  // namespace QkEFDBlocos

}  // namespace qk::sped::efd
