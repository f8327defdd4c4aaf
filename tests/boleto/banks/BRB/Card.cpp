// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// BRB: modality 2, the account 012345 and its digit 6.
void BrbCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "2";
}

// BRB: a header of 39 bytes and details without sequence numbers
extern const BankCase kCardBRB{
    .numero = 70,
    .configure = &BrbCedente,
    .carteira = "1",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = false,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do BRB"; },
    .forma400 = {39, "DCB001075", false},
    .lugares400 = {0, 4, 0, 1, 0, 0},
    .campoLivre = {3, 6, false, {0, 0, 0, 1, 0, 0}},
    .especies400 = {1, 145, 146, {{"DM", "21"}, {"NP", "22"}, {"RC", "25"}, {"DP", "31"}}},
    .contaX400 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", {}},
        },
    // exactly as many as the contract says: a shorter one is refused in the same words
    .maximosProprios = {boleto::CampoBanco::Convenio},
};

} // namespace qk::test::banks
