/*
 * Builds the beneficiary, bank setup and titles that the boleto tests start from, and works out
 * check digits to compare with the program's. ConfigureMercantil has to run before AddTitle where
 * padded fields matter, because the title setters follow the bank set at that moment: carteira 9
 * becomes 09 under Mercantil. Both modulo 11 rules share one weighted sum and differ in how they
 * map its remainder.
 */
#include "BoletoFixtures.h"

#include "boleto/cnab/Cnab400.h"

#include <stdexcept>

namespace qk::test {

void FillCedente(boleto::TQkCedente& c) {
    c.Nome = "Loja Exemplo Ltda";
    c.SetAgencia("123");
    c.AgenciaDigito = "4";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "123456789";
    c.SetCNPJCPF("11222333000181");
}

namespace {
// The weight climbs from 2 to 9 and starts again at 2. For 01232209000123 the sum is 126,
// remainder 5, so Mod11NossoNumero gives 11 - 5 = 6.
int WeightedSum11(const std::string& digits) {
    int sum = 0, w = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, w = w == 9 ? 2 : w + 1) sum += (*it - '0') * w;
    return sum;
}
} // namespace

int Mod11Barcode(const std::string& digits43) {
    const int dv = 11 - WeightedSum11(digits43) % 11;
    return (dv == 0 || dv == 10 || dv == 11) ? 1 : dv;
}

int Mod10(const std::string& digits) {
    int sum = 0, w = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, w = 3 - w) {
        const int p = (*it - '0') * w;
        sum += p / 10 + p % 10;
    }
    // The outer % 10 turns the 10 that comes from a sum ending in 0 into the digit 0.
    return (10 - sum % 10) % 10;
}

int Mod11NossoNumero(const std::string& digits) {
    const int r = WeightedSum11(digits) % 11;
    return r < 2 ? 0 : 11 - r;
}

void ConfigureMercantil(boleto::TQkBoleto& b) {
    b.Banco().SetTipoCobranca(boleto::TipoCobrancaFromBankNumber(389));
    FillCedente(b.Cedente());
    b.Cedente().Modalidade = "22";
}

boleto::TQkTitulo& AddTitle(boleto::TQkBoleto& b, const std::string& nn, DateTime venc, Money valor, const std::string& doc) {
    boleto::TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("9");
    t.SetNossoNumero(nn);
    t.SetVencimento(venc);
    t.SetValorDocumento(valor);
    t.NumeroDocumento = doc;
    t.SeuNumero = nn;
    t.DataDocumento = DateTime::FromDate(2026, 12, 1);
    t.Sacado.NomeSacado = "Joao da Silva";
    t.Sacado.Pessoa = boleto::TQkPessoa::pFisica;
    t.Sacado.CNPJCPF = "529.982.247-25";
    t.Sacado.Logradouro = "Rua A ";
    t.Sacado.Numero = "10";
    t.Sacado.Bairro = "Centro";
    t.Sacado.CEP = "30110";
    t.Sacado.Cidade = "Belo Horizonte";
    t.Sacado.UF = "MG";
    return t;
}

std::string RegistroDoTitulo400(boleto::TQkBancoClass& layout, const boleto::TQkTitulo& t, std::string_view nome,
                                int sequencia) {
    const boleto::layout::Tabela400* tabela = layout.Row().make ? layout.Row().make->tabela400 : nullptr;
    if (!tabela) throw std::logic_error("a class without a CNAB 400 table");
    for (const boleto::layout::Escrito400& e : tabela->titulo) {
        if (e.registro->name != nome) continue;
        const boleto::layout::Remessa r{layout, layout.Boleto(), &t, 0, sequencia, nullptr, e.linha};
        // A record without a condition is written for whichever title is given. An empty result
        // means the condition failed, while a name the table lacks throws.
        return e.quando && !e.quando(r) ? std::string() : boleto::layout::WriteRemessa(*e.registro, r);
    }
    throw std::logic_error("no such record in the table: " + std::string(nome));
}

} // namespace qk::test
