// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Santander: transmission code 123400001234567, beneficiary code 1234567, modalidade 101.
void SantanderCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.CodigoCedente = "1234567";
    c.Modalidade = "101";
}

extern const BankCase kCardSantander{
    .numero = 33,
    .configure = &SantanderCedente,
    .carteira = "101",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? " não é um arquivo de retorno do banco\r\nBANCO SANTANDER"
                         : " não é um arquivo de retorno do BANCO SANTANDER");
    },
    .lugares240 = {0, 0, 15, 0, 0, 0},
    .lugares400 = {0, 0, 20, 0, 0, 0},
    .campoLivre = {0, 0, false, {7, 0, 0, 3, 0, 0}},
    .especies400 = {1, 148, 149, kEspeciesSantander400},
    .especies240 = {2, 107, 108, kEspeciesSantander240},
    .contaX400 = {true, nullptr, kContaXSantander400},
    // segment P writes the digits of it (32, 42)
    .contaX240 = {true, kR240},
    // the collecting branch, agency and digit as one number (143-147)
    .agenciaX400 = {true, kR400},
    .agenciaX240 = {true, nullptr, {{2, 22}}},
    .retornos =
        {
            {"retorno.ret", kLevasSantander400},
            {"retorno240.ret", {{Dado::tipo, 1, 17, 1}, {Dado::documento, 1, 19, 14}, {Dado::agencia, 1, 33, 4},
             {Dado::agenciaDigito, 1, 37, 1}, {Dado::conta, 1, 38, 9}, {Dado::contaDigito, 1, 47, 1},
             {Dado::codigo, 1, 53, 9}, {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
