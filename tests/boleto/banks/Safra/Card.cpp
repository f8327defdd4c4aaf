// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardSafra{
    .numero = 422,
    .configure = &qk::test::FillCedente,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Safra"; },
    // its CNAB 400 return's header (27-40) names the beneficiary by the code its remittance does not write
    .lugares240 = {20, 0, 0, 0, 0, 0},
    .lugaresRetorno400 = {14, 0, 0, 0, 0, 0},
    .campoLivre = {5, 8},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}}},
    .especies240 = {2, 107, 108, kEspeciesSantander240},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            // header 27-40 the code; detail 18-22 the agency, whose last figure 22 the bank calls its digit
            {"retorno.ret", {{Dado::codigo, 1, 27, 14}, {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2},
             {Dado::documento, 2, 4, 14}, {Dado::agencia, 2, 18, 5}, {Dado::agenciaDigito, 2, 22, 1},
             {Dado::conta, 2, 23, 8}, {Dado::contaDigito, 2, 31, 1}}},
            // 33-41 the convênio
            {"retorno240.ret", Com(Sem(kLevasBase240, {Dado::convenio}), {{Dado::convenio, 1, 33, 9}})},
        },
};

} // namespace qk::test::banks
