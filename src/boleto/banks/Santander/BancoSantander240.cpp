// Santander's CNAB 240 remittance: the segments P (always) and Q, R and S of a
// registration, and the interest and fine its records read (BancoSantander240.h).

#include "boleto/banks/Santander/BancoSantander240.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"

#include <string>

namespace qk::boleto {

namespace {

// No interest where the amount rounds to none at the bank's places.
bool SemJuros(const TQkBancoClass& banco, const TQkTitulo& t) {
    return !(t.ValorMoraJuros.Round(banco.CasasDecimaisMoraJuros, RoundMode::HalfEven) > Money());
}

} // namespace

// A title that is not a registration is one segment P.
bool TQkBancoSantander::Registro(const TQkTitulo& t) const {
    return TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == "01";
}

bool TQkBancoSantander::TemSegmentoQ240(const TQkTitulo& t) const { return Registro(t); }

// Segment R carries the fine and message lines 1 and 2: it is written when either is there.
bool TQkBancoSantander::TemSegmentoR240(const TQkTitulo& t) const {
    return Registro(t) && (t.PercentualMulta > 0 || !t.Mensagem.empty());
}

int TQkBancoSantander::SegmentoS240DoTitulo(const TQkTitulo& t) const {
    if (!Registro(t)) return -1;
    RecusarMensagemLonga(t, 7, "o Santander");
    return 0;
}

// Segment P's interest: code 3, no date and the amount in cents where the title charges none.
std::string TQkBancoSantander::TextoCodigoMora(const TQkTitulo& t) const {
    return SemJuros(*this, t) ? "3" : TQkBancoClass::TextoCodigoMora(t);
}
std::string TQkBancoSantander::TextoDataMoraJuros(const DateFieldArgs& a) const {
    return SemJuros(*this, a.titulo) ? std::string(a.formato.size(), '0') : TQkBancoClass::TextoDataMoraJuros(a);
}
std::string TQkBancoSantander::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const {
    return TextoCodigoMora(t) == "2" ? TQkBancoClass::TextoValorMoraJuros(tamanho, t) : CentsText(t.ValorMoraJuros);
}

// Segment R's fine: "1" a fixed amount, "2" a percentage; its own date only.
std::string TQkBancoSantander::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }
std::string TQkBancoSantander::TextoDataMulta(const DateFieldArgs& a) const { return DataNoFormato(a, DataDaMultaCobrada(a.titulo)); }

// Built where its table is laid, for its row's file (BancoSantander.cpp).
template const FabricaDoLayout Fabrica<TQkBancoSantander>;

} // namespace qk::boleto
