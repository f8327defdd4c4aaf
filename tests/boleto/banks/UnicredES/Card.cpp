// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Unicred ES: its own CNAB 400 return, the engine's CNAB 240 one
extern const BankCase kCardUnicredES{
    .numero = 136,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do UNICRED DO BRASIL";
    },
    // its CNAB 400 return's header (108-121) carries fewer places than the remittance's (27-46)
    .lugares240 = {14, 0, 0, 0, 0, 0},
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .lugaresRetorno400 = {14, 0, 0, 0, 0, 0},
    .campoLivre = {4, 10, true},
    .especies400 = {1, 148, 149, {}},
    .especies240 = {2, 107, 108, {}},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, kR400},
    .agenciaX240 = {true, kR240},
    .retornos =
        {
            // header 108-121 the code; detail 18-21 the agency, 23-30 the account, 31 its digit
            {"retorno.ret", {{Dado::codigo, 1, 108, 14}, {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2},
             {Dado::documento, 2, 4, 14}, {Dado::agencia, 2, 18, 4}, {Dado::conta, 2, 23, 8},
             {Dado::contaDigito, 2, 31, 1}}},
            {"retorno240.ret", Com(Sem(kLevasBase240, {Dado::conta, Dado::contaDigito}), {{Dado::codigo, 1, 59, 14}})},
        },
};

} // namespace qk::test::banks
