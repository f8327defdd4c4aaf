// The payer's CEP in the CNAB 400 detail: its eight digits, whatever the
// punctuation it was typed with.

#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace qk;
using namespace qk::boleto;

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct CepCase {
    const char* nome;
    TQkTipoCobranca tipo;
    const char* carteira;
};

const CepCase kCases[] = {
    {"Bradesco", TQkTipoCobranca::cobBradesco, "9"},
    {"Banestes", TQkTipoCobranca::cobBanestes, "2"},
    {"Safra", TQkTipoCobranca::cobBancoSafra, "1"},
    {"Uniprime", TQkTipoCobranca::cobUniprime, "9"},
    {"UnicredRS", TQkTipoCobranca::cobUnicredRS, "9"},
    {"Banese", TQkTipoCobranca::cobBanese, "1"},
    {"Alfa", TQkTipoCobranca::cobBancoAlfa, "9"},
    {"Rendimento", TQkTipoCobranca::cobBancoRendimento, "9"},
    {"BS2", TQkTipoCobranca::cobBS2, "1"},
};

class PayerCep : public ::testing::TestWithParam<CepCase> {};

TEST_P(PayerCep, DetailCarriesTheEightDigits) {
    // With hyphen, with dot and hyphen, and bare: all three must give the same eight bytes. Each
    // pass builds its own boleto, so nothing carries over from the previous form.
    for (const char* cep : {"79210-972", "79.210-972", "79210972"}) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(GetParam().tipo);
        qk::test::FillCedente(b.Cedente());
        // Banese's branch has two places
        if (GetParam().tipo == TQkTipoCobranca::cobBanese) b.Cedente().SetAgencia("12");
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        TQkTitulo& t = qk::test::AddTitle(b, "100", qk::test::D(2026, 12, 15), qk::test::M("123.45"), "NF-0");
        // The carteira comes from the bank's row, since the banks here do not share one.
        t.SetCarteira(GetParam().carteira);
        t.Sacado.NomeSacado = "Mercado Campo Grande";
        t.Sacado.Pessoa = TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = "11222333000181";
        t.Sacado.CEP = cep;
        qk::test::TempDir dir;
        b.LayoutRemessa = TQkLayoutRemessa::c400;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "remessa.rem";
        const auto records = qk::test::CnabRecords(b.GerarRemessa(1));
        // Header, detail and trailer are the least a file can have; a bank may write more records.
        // Stopping here keeps the index below in range.
        ASSERT_GE(records.size(), 3u);
        // Offset 326 is position 327, so the CEP fills 327-334. A hyphen left in would push the
        // last digit out of these eight bytes.
        EXPECT_EQ(records[1].substr(326, 8), "79210972") << cep;
    }
}

// The generator replaces the default numeric suffix with the bank's name, so a failure shows which
// bank broke.
INSTANTIATE_TEST_SUITE_P(Banks, PayerCep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
