// What a title and its beneficiary take from the component that holds them:
// the widths, the nosso número's limit and the codes of the chosen bank, and
// a new title's defaults.

#include "boleto/Boleto.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <stdexcept>

namespace qk::boleto {

namespace {
// A trimmed text that reads as a number other than zero (for the carteira: above zero); leading zeros,
// however many, are no digits of it.
bool NumericValue(const std::string& text, int64_t& v) {
    const std::string t = Trim(text);
    if (t.empty() || !IsDigits(t)) return false;
    const std::string significativo = t.substr(std::min(t.find_first_not_of('0'), t.size() - 1));
    return significativo.size() < 19 && TryParseInt(significativo, v);
}
} // namespace

void TQkCedente::SetAgencia(const std::string& v) {
    int64_t n = 0;
    agencia_ = NumericValue(v, n) && n != 0 ? PadLeft(std::to_string(n), owner_->Banco().Layout().TamanhoAgencia, '0')
                                            : v;
}

void TQkCedente::SetConta(const std::string& v) {
    int64_t n = 0;
    conta_ = NumericValue(v, n) && n != 0 ? PadLeft(std::to_string(n), owner_->Banco().Layout().TamanhoConta, '0') : v;
}

TQkTitulo::TQkTitulo(TQkBoleto& owner) : owner_(&owner) {
    LocalPagamento = owner.Banco().LocalPagamento();
    DataProcessamento = owner.Agora();
    EmissaoPeloBanco = owner.Cedente().ResponEmissao != TQkResponEmissao::tbCliEmite;
    CaracTitulo = owner.Cedente().CaracTitulo;
}

void TQkTitulo::SetNossoNumero(const std::string& v) {
    const std::string digits = OnlyDigits(v);
    const int max = owner_->Banco().Layout().TamanhoMaximoNossoNumero(carteira_, digits, owner_->Cedente().Convenio);
    if (static_cast<int>(digits.size()) > max)
        throw std::runtime_error("Tamanho Máximo do Nosso Número é: " + std::to_string(max));
    nossoNumero_ = PadLeft(digits, max, '0');
}

void TQkTitulo::SetCarteira(const std::string& v) {
    int64_t n = 0;
    if (NumericValue(v, n) && n > 0) {
        const int len = owner_->Banco().Layout().TamanhoCarteira;
        carteira_ = len > 0 ? PadLeft(std::to_string(n), len, '0') : std::string();
    } else {
        carteira_ = v;
    }
}

void TQkTitulo::SetCodigoMora(const std::string& v) {
    if (v == codigoMora_) return;
    if (v.empty() || owner_->Banco().Layout().CodigosMoraAceitos.find(v) == std::string::npos)
        throw std::runtime_error("Código de Mora/Juros informado não é permitido para este banco!");
    codigoMora_ = v;
}

void TQkTitulo::SetCodigoGeracao(const std::string& v) {
    if (v == codigoGeracao_) return;
    if (v.empty() || owner_->Banco().Layout().CodigosGeracaoAceitos.find(v) == std::string::npos)
        throw std::runtime_error("Código de Geração Inválido!");
    codigoGeracao_ = v;
}

} // namespace qk::boleto
