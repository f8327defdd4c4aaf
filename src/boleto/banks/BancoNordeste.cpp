#include "boleto/banks/BancoNordeste.h"

#include "boleto/Boleto.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

struct NordesteCarteira {
    std::string_view carteira, codigo;
};
constexpr auto kNordesteCarteiras = std::to_array<NordesteCarteira>({
    {"01", "21"}, {"02", "41"}, {"04", "21"}, {"05", "41"}, {"06", "31"}, {"I", "51"},
});

} // namespace

TQkBancoNordeste::TQkBancoNordeste(TQkBanco& owner) : TQkBancoClass(owner) {
    Numero = 4;
    Digito = 3;
    Nome = "Banco do Nordeste";
    TamanhoMaximoNossoNum = 7;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// Weights 2 to 8 from the right, modulus 11; the remainders 0 and 1 give 0.
std::string TQkBancoNordeste::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    return std::to_string(WeightedModulus(t.NossoNumero(), 2, 8, kMod11).digit);
}

std::string TQkBancoNordeste::CodigoCarteira(const std::string& carteira) {
    for (const NordesteCarteira& c : kNordesteCarteiras)
        if (c.carteira == carteira) return std::string(c.codigo);
    return carteira;
}

// A carteira of other than two characters, or a title without nosso número, leaves the
// free field short, and the engine refuses it naming the title.
std::string TQkBancoNordeste::CampoLivre(const TQkTitulo& t) {
    const TQkCedente& c = Cedente();
    return ZerosAEsquerda(OnlyDigits(c.Agencia()), 4) + ZerosAEsquerda(OnlyDigits(c.Conta()), 7) +
           (c.ContaDigito.empty() ? std::string("0") : c.ContaDigito.substr(0, 1)) + t.NossoNumero() +
           CalcularDigitoNossoNumero(t) + CodigoCarteira(t.Carteira()) + "000";
}

std::string TQkBancoNordeste::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoNordeste::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + " / " + Cedente().Conta() + "-" + Cedente().ContaDigito;
}

std::string TQkBancoNordeste::TextoCarteira(const TQkTitulo& t) const { return CodigoCarteira(t.Carteira()); }

} // namespace qk::boleto
