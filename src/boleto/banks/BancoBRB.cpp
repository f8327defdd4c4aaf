/*
 * Builds BRB's 25-digit key and the texts printed from it. MontarChave validates and joins the
 * parts, then adds two check digits; CampoLivre returns the whole key and TextoNossoNumero cuts
 * its tail, so the barcode and the printed number cannot differ.
 */
#include "boleto/banks/BancoBRB.h"

#include "boleto/Boleto.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <stdexcept>

namespace qk::boleto {

namespace {

// A missing account digit counts as "0", and only the first character of a longer one is used.
std::string BrbDigitoConta(const TQkCedente& c) {
    return c.ContaDigito.empty() ? std::string("0") : c.ContaDigito.substr(0, 1);
}

// A one-character field of the key must be a digit, or the key's digits would be wrong.
std::string BrbDigito(const std::string& valor, std::string_view campo) {
    if (!IsDigits(valor))
        throw std::runtime_error("O campo " + std::string(campo) + " deve ser um dígito: \"" + valor + "\"");
    return valor;
}

// Six digits of nosso número: a longer one would be cut and collide with another title's.
std::string BrbNossoNumero(const TQkTitulo& t) {
    const std::string nn = Trim(t.NossoNumero());
    if (nn.empty()) throw std::runtime_error("Título " + t.NumeroDocumento + ": nosso número não informado");
    if (!IsDigits(nn))
        throw std::runtime_error("Título " + t.NumeroDocumento + ": o nosso número deve ter só dígitos: " + nn);
    // Leading zeros are dropped before counting: "000000123456" passes as 123456, while "1234567"
    // is refused.
    const size_t primeiro = nn.find_first_not_of('0');
    const std::string significativo = primeiro == std::string::npos ? "" : nn.substr(primeiro);
    if (significativo.size() > 6)
        throw std::runtime_error("Título " + t.NumeroDocumento + ": o nosso número " + significativo +
                                 " tem mais de 6 dígitos");
    return ZerosAEsquerda(significativo, 6);
}

} // namespace

TQkBancoBRB::TQkBancoBRB(TQkBanco& owner) : TQkBancoClass(owner) {
    Numero = 70;
    Digito = 1;
    Nome = "BRB";
    TamanhoMaximoNossoNum = 12;
    TamanhoAgencia = 3;
    TamanhoConta = 6;
    TamanhoCarteira = 3;
}

// Agency 51, account 123456-7, modality 1 and number 42 give 000 051 123456 7 1 000042 070, which
// is 23 digits. The modality stands at offset 13, where TextoNossoNumero starts its cut, so a
// change of width before it must move that offset.
std::string TQkBancoBRB::MontarChave(const TQkTitulo& t) const {
    const TQkCedente& c = Cedente();
    const std::string modalidade = Trim(c.Modalidade);
    if (modalidade.empty()) throw std::runtime_error("Campo Modalidade não informado, impossivel continuar.");
    const std::string base = "000" + ZerosAEsquerda(OnlyDigits(c.Agencia()), 3) +
                             ZerosAEsquerda(OnlyDigits(c.Conta()), 6) +
                             BrbDigito(BrbDigitoConta(c), "Dígito da Conta") +
                             BrbDigito(modalidade.substr(0, 1), "Modalidade") + BrbNossoNumero(t) + "070";
    // Both digits cover the whole base, so they must be added last.
    return base + DigitosMod10Mod11(base, "chave do BRB");
}

std::string TQkBancoBRB::CampoLivre(const TQkTitulo& t) { return MontarChave(t); }

// The modality, the six digits of nosso número, the bank and the two check digits.
std::string TQkBancoBRB::TextoNossoNumero(const TQkTitulo& t) { return MontarChave(t).substr(13, 12); }

// The account grouped by thousands: 123456 is "123.456".
std::string TQkBancoBRB::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    const std::string conta = Trim(c.Conta());
    // Fifteen digits fit a long long and are still exact in the double used for formatting; longer
    // numbers could be rounded.
    if (conta.empty() || conta.size() > 15 || !IsDigits(conta))
        throw std::runtime_error("O campo Conta deve ter só dígitos: \"" + c.Conta() + "\"");
    // The mask keeps at least six digits: 1234 becomes "001.234".
    const std::string numero = FormatFloat("000,000", static_cast<double>(std::stoll(conta)));
    return "000-" + ZerosAEsquerda(c.Agencia(), 3) + "." + numero + "-" + BrbDigitoConta(c);
}

} // namespace qk::boleto
