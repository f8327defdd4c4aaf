// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardItau{
    .numero = 341,
    .configure = &qk::test::FillCedente,
    .carteira = "109",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do BANCO ITAU SA";
    },
    .campoLivre = {4, 5},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CT", "06"},
        {"CS", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"PS", "17"}}},
    .especies240 = {2, 107, 108, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CTR", "06"},
        {"CSG", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"CPS", "17"},
        {"BDP", "18"}}},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr},
    .retornos =
        {
            // header 27-30 the agency, 33-37 the account, 38 its digit: no agency digit
            {"retorno.ret", {{Dado::agencia, 1, 27, 4}, {Dado::conta, 1, 33, 5}, {Dado::contaDigito, 1, 38, 1},
             {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14}}},
            // no convênio or agency digit at 33-52 and 58; the account's digit at 72, after a blank
            {"retorno240.ret", Com(Sem(kLevasBase240, {Dado::contaDigito}), {{Dado::contaDigito, 1, 72, 1}})},
        },
};

} // namespace qk::test::banks
