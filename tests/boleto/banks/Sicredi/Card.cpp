// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Sicredi: cooperative 0100, station 02, beneficiary code 12345; the nosso número takes the document's year.
void SicrediCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.Modalidade = "1";
}

// Sicredi's titles: documents of December, and duplicatas as DMI, since it codes no DM.
void SicrediTitulo(TQkTitulo& t) {
    t.DataDocumento = DateTime::FromDate(2026, 12, 1);
    t.EspecieDoc = "DMI";
}

extern const BankCase kCardSicredi{
    .numero = 748,
    .configure = &SicrediCedente,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .prepare = &SicrediTitulo,
    .outroBanco = [](const std::string& f, bool c240) {
        return c240 ? "\"" + f + "\" não é um arquivo de retorno do(a) SICREDI"
                    : f + ": não é um arquivo de retorno do Sicredi";
    },
    .lugares400 = {5, 0, 0, 0, 0, 0},
    .campoLivre = {4, 0, false, {5, 0, 0, 0, 0, 2}},
    .especies400 = {1, 149, 149, {{"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
        {"LC", "H"}, {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}}},
    .especies240 = {2, 107, 108, {{"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"NPR", "13"},
        {"NS", "16"}, {"RC", "17"}, {"ND", "19"}, {"BP", "32"}}},
    .contaX400 = {true, nullptr},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr, {}, kPostoSicredi},
    .agenciaX240 = {true, nullptr, {}, kPostoSicredi},
    .retornos =
        {
            // header 27-31 the code, 32-45 the document
            {"retorno.ret", {{Dado::codigo, 1, 27, 5}, {Dado::tipo, 1, 32, 14}, {Dado::documento, 1, 32, 14}}},
            // 33-37 the code, 54-57 the agency, 58 the posto
            {"retorno240.ret", Com(Sem(kLevasBase240, {Dado::convenio, Dado::agencia}), {{Dado::codigo, 1, 33, 5},
             {Dado::agencia, 1, 54, 4}})},
        },
};

} // namespace qk::test::banks
