// Banks whose returns the engine's own readers take: each fixture read into
// its titles, with the codes of the bank's tables in the file's numbering.

#include "BoletoFixtures.h"
#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace qk;
using namespace qk::boleto;

namespace {

// Runs one table of expected results against the engine's return readers, one test per row. Each
// row selects a bank and a return file; the test sets up a new TQkBoleto, has LerRetorno fill its
// title list, then flattens the titles read and the titles expected into strings and compares the
// two lists. Bank, beneficiary and layout are set before the read. No state passes between rows,
// so each can run alone.
struct Titulo {
    // Written without padding, since the test trims the document number it reads.
    const char* documento;
    // Compared untrimmed, leading zeros included, so its width counts: 10 digits for C6, 12 for
    // Sofisa, 11 for the other rows.
    const char* nossoNumero;
    // The full description, matched character for character, spelling included. The rows expect
    // "Retorno Outras Ocorrencias (código NN)" where the bank gives the code no words of its own:
    // 99 reads so for Alfa but as "99-Custas de protesto" for C6.
    const char* ocorrencia;
    // Text as FormatDecimal gives it with two places: a dot before the cents and no thousands
    // separator.
    const char* valor;
};

struct BaseReturnCase {
    const char* nome; // the test's name
    TQkTipoCobranca tipo;
    const char* pasta; // under tests/boleto/banks
    // Also decides the layout: exactly "retorno240.ret" is read as CNAB 240, any other name as
    // CNAB 400.
    const char* arquivo;
    // In the order the reader lists them; a missing, extra or swapped title fails the case.
    std::vector<Titulo> titulos;
};

// Within a case the values step together: NF-n has nosso número 100+n and value (n+1) × 12345.00,
// so NF-3 expects 49380.00. A field taken from a neighbouring title therefore shows up as a
// mismatch.
const BaseReturnCase kCases[] = {
    {"Citibank400", TQkTipoCobranca::cobCitiBank, "CitiBank", "retorno.ret",
     {{"NF-0", "00000000100", "Retorno Outras Ocorrencias (código 02)", "12345.00"},
      {"NF-1", "00000000101", "Retorno Outras Ocorrencias (código 06)", "24690.00"},
      {"NF-2", "00000000102", "Retorno Outras Ocorrencias (código 03)", "37035.00"},
      {"NF-3", "00000000103", "Retorno Outras Ocorrencias (código 19)", "49380.00"}}},
    {"Citibank240", TQkTipoCobranca::cobCitiBank, "CitiBank", "retorno240.ret",
     {{"NF-0", "00000000100", "Retorno Outras Ocorrencias (código 02)", "12345.00"},
      {"NF-1", "00000000101", "Retorno Outras Ocorrencias (código 06)", "24690.00"},
      {"NF-2", "00000000102", "Retorno Outras Ocorrencias (código 03)", "37035.00"},
      {"NF-3", "00000000103", "Retorno Outras Ocorrencias (código 20)", "49380.00"},
      {"NF-4", "00000000104", "Retorno Outras Ocorrencias (código 99)", "61725.00"}}},
    {"CresolSCRS240", TQkTipoCobranca::cobBancoCresolSCRS, "CresolSCRS", "retorno240.ret",
     {{"NF-0", "00000000100", "02-Entrada Confirmada", "12345.00"},
      {"NF-1", "00000000101", "06-Liquidação Normal", "24690.00"},
      {"NF-2", "00000000102", "03-Entrada Rejeitada", "37035.00"},
      {"NF-3", "00000000103", "46-Instrução para Cancelar Protesto Confirmada", "49380.00"},
      {"NF-4", "00000000104", "Retorno Outras Ocorrencias (código 99)", "61725.00"}}},
    {"UniprimeNortePR240", TQkTipoCobranca::cobUniprimeNortePR, "UniprimeNortePR", "retorno240.ret",
     {{"NF-0", "00000000100", "02-Entrada Confirmada", "12345.00"},
      {"NF-1", "00000000101", "06-Liquidação Normal", "24690.00"},
      {"NF-2", "00000000102", "03-Entrada Rejeitada", "37035.00"},
      {"NF-3", "00000000103", "46-Instrução para Cancelar Protesto Confirmada", "49380.00"},
      {"NF-4", "00000000104", "Retorno Outras Ocorrencias (código 99)", "61725.00"}}},
    {"Alfa240", TQkTipoCobranca::cobBancoAlfa, "Alfa", "retorno240.ret",
     {{"NF-0", "00000000100", "02-Entrada Confirmada", "12345.00"},
      {"NF-1", "00000000101", "06-Liquidação normal", "24690.00"},
      {"NF-2", "00000000102", "03-Entrada Rejeitada", "37035.00"},
      {"NF-3", "00000000103", "20-Confirmação Recebimento Instrução Sustação de Protesto", "49380.00"},
      {"NF-4", "00000000104", "Retorno Outras Ocorrencias (código 99)", "61725.00"}}},
    {"C6240", TQkTipoCobranca::cobBancoC6, "C6", "retorno240.ret",
     {{"NF-0", "0000000100", "02-Entrada Confirmada", "12345.00"},
      {"NF-1", "0000000101", "06-Liquidação Normal", "24690.00"},
      {"NF-2", "0000000102", "03-Entrada Rejeitada", "37035.00"},
      {"NF-3", "0000000103", "20-Confirma instruão de sustação de protesto", "49380.00"},
      {"NF-4", "0000000104", "99-Custas de protesto", "61725.00"}}},
    {"Rendimento240", TQkTipoCobranca::cobBancoRendimento, "Rendimento", "retorno240.ret",
     {{"NF-0", "00000000100", "02-Entrada Confirmada", "12345.00"},
      {"NF-1", "00000000101", "06-Liquidacao Normal", "24690.00"},
      {"NF-2", "00000000102", "03-Entrada Rejeitada", "37035.00"},
      {"NF-3", "00000000103", "20-Confirma Recebimento de Ordem de Sustação", "49380.00"},
      {"NF-4", "00000000104", "Retorno Outras Ocorrencias (código 99)", "61725.00"}}},
    {"Sofisa240", TQkTipoCobranca::cobBancoSofisaSantander, "SofisaSantander", "retorno240.ret",
     {{"NF-0", "000000000100", "02-Entrada Tít.Confirmada", "12345.00"},
      {"NF-1", "000000000101", "06-Liquidação", "24690.00"},
      {"NF-2", "000000000102", "03-Entrada Tít.Rejeitada", "37035.00"},
      {"NF-3", "000000000103", "20-Recebimento da Instrução Não Protestar", "49380.00"},
      {"NF-4", "000000000104", "Retorno Outras Ocorrencias (código 99)", "61725.00"}}},
};

class BaseReturn : public ::testing::TestWithParam<BaseReturnCase> {};

TEST_P(BaseReturn, ReadsEveryTitleWithTheBanksCodes) {
    const BaseReturnCase& c = GetParam();
    TQkBoleto b;
    b.Banco().SetTipoCobranca(c.tipo);
    qk::test::FillCedente(b.Cedente());
    // The std::string makes this a comparison of text; two const char* would compare addresses.
    b.LayoutRemessa = std::string(c.arquivo) == "retorno240.ret" ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks" / c.pasta / c.arquivo);
    std::vector<std::string> lidos, esperados;
    // Each title becomes one line, such as "NF-0|00000000100|02-Entrada Confirmada|12345.00", so a
    // failure prints the differing titles readably.
    for (const auto& t : b.ListadeBoletos())
        lidos.push_back(Trim(t->NumeroDocumento) + "|" + t->NossoNumero() + "|" + t->OcorrenciaOriginal.Descricao + "|" +
                        FormatDecimal(t->ValorDocumento(), 2));
    for (const Titulo& t : c.titulos)
        esperados.push_back(std::string(t.documento) + "|" + t.nossoNumero + "|" + t.ocorrencia + "|" + t.valor);
    EXPECT_EQ(lidos, esperados);
}

// GoogleTest needs these names unique and free of spaces and punctuation, so a new row's nome must
// be too.
INSTANTIATE_TEST_SUITE_P(Banks, BaseReturn, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
