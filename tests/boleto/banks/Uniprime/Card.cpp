// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardUniprime{
    .numero = 99,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Uniprime"; },
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, kEspeciesUniprime},
    .contaX400 = {true, kR400},
    .agenciaX400 = {true, nullptr},
};

} // namespace qk::test::banks
