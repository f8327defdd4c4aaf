// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Inter: the free field carries a beneficiary code of seven digits.
void InterCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
}

// its layout takes no CNAB 240 file
extern const BankCase kCardInter{
    .numero = 77,
    .configure = &InterCedente,
    .carteira = "112",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = false,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do INTER"; },
    .recusa240 = "Não permitido para o layout deste banco.",
    .campoLivre = {0, 0, false, {7, 0, 0, 0, 0, 0}},
    // Inter writes 99 for its DM, the species its return reads every title as
    .especies400 = {1, 148, 149, {{"DM", "99"}}},
    // the account and its digit as one number (28-37)
    .contaX400 = {true, kR400},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            // Inter, BS2 and BRB take nothing of the beneficiary from their returns
            {"retorno.ret", {}},
        },
};

} // namespace qk::test::banks
