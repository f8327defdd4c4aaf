// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Data for a bank whose remittance is tested in the 400 layout alone while returns come in both.
// The 240 return spells out its own fields, each starting where the last ends: document at 19, 14
// wide, then convenio at 33. Without extern, this const would stay private to its file.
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
    .retornos =
        {
            {"retorno.ret", kLevasBase400},
            {"retorno240.ret", {{Dado::tipo, 1, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::convenio, 1, 33, 20},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
