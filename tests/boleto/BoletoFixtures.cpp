#include "BoletoFixtures.h"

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
    return (10 - sum % 10) % 10;
}

int Mod11NossoNumero(const std::string& digits) {
    const int r = WeightedSum11(digits) % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace qk::test
