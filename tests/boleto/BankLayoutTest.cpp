// The checks every bank layout gets, one row per bank: a remittance recounted
// from its bytes, barcode and digitable-line digits recomputed here, and the
// bank's hand-written return file read into its occurrence kinds.

#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qk;
using namespace qk::boleto;

namespace {

struct BankCase {
    int numero;
    void (*configure)(TQkCedente&);
    const char* carteira;
};

const BankCase kBanks[] = {
    {389, &qk::test::FillCedente, "9"},
};

class BankLayout : public ::testing::TestWithParam<BankCase> {
protected:
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(GetParam().numero));
        GetParam().configure(b.Cedente());
    }
    TQkTitulo& Add(int i) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(GetParam().carteira);
        t.SetNossoNumero(std::to_string(100 + i));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15).AddDays(i * 37));
        t.SetValorDocumento(Money::FromRaw(12345000 * (i + 1)));
        t.NumeroDocumento = "NF-" + std::to_string(i);
        t.Sacado.NomeSacado = "AÇOUGUE São José";
        t.Sacado.Pessoa = TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = "11222333000181";
        return t;
    }
    std::filesystem::path FixtureDir() const {
        std::string n = std::to_string(GetParam().numero);
        return qk::test::SourceDir() / "tests/fixtures/boleto/banks" / (std::string(3 - n.size(), '0') + n);
    }
    TQkBoleto b;
};

TEST_P(BankLayout, RemittanceHoldsWhenRecountedFromItsBytes) {
    qk::test::TempDir dir;
    for (int i = 0; i < 3; ++i) Add(i);
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "remessa.rem";
    const auto path = b.GerarRemessa(7);
    EXPECT_EQ(qk::test::Cnab400Recount(path), std::vector<std::string>{});
    const auto recs = qk::test::CnabRecords(path);
    EXPECT_GE(recs.size(), 5u);
    bool sawCedilla = false;
    for (const auto& r : recs) {
        EXPECT_EQ(r.find("\xC3"), std::string::npos) << "UTF-8 bytes left in a record";
        sawCedilla = sawCedilla || r.find('\xC7') != std::string::npos;
    }
    EXPECT_TRUE(sawCedilla);
}

TEST_P(BankLayout, BarcodeAndDigitableLineDigits) {
    for (int i = 0; i < 12; ++i) {
        TQkTitulo& t = Add(i);
        const std::string bar = b.Banco().Layout().MontarCodigoBarras(t);
        ASSERT_EQ(bar.size(), 44u);
        ASSERT_TRUE(IsDigits(bar));
        EXPECT_EQ(bar.substr(4, 1), std::to_string(qk::test::Mod11Barcode(bar.substr(0, 4) + bar.substr(5))));
        const std::string line = b.Banco().Layout().LinhaDigitavel({bar, &t});
        ASSERT_EQ(line.size(), 54u);
        const std::string digits = OnlyDigits(line);
        EXPECT_EQ(digits.substr(9, 1), std::to_string(qk::test::Mod10(digits.substr(0, 9))));
        EXPECT_EQ(digits.substr(20, 1), std::to_string(qk::test::Mod10(digits.substr(10, 10))));
        EXPECT_EQ(digits.substr(31, 1), std::to_string(qk::test::Mod10(digits.substr(21, 10))));
    }
}

TEST_P(BankLayout, ReturnOccurrencesReadIntoTheirKinds) {
    std::ifstream kinds(FixtureDir() / "kinds.txt");
    std::vector<std::pair<std::string, std::string>> expected;
    for (std::string l; std::getline(kinds, l);)
        if (!l.empty() && l[0] != '#') expected.emplace_back(l.substr(0, l.find(' ')), l.substr(l.find(' ') + 1));
    b.LerRetorno(FixtureDir() / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(Trim(t.NumeroDocumento), expected[i].first);
        EXPECT_EQ(OccurrenceDescription(t.OcorrenciaOriginal.Tipo), expected[i].second) << expected[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Banks, BankLayout, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return "Bank" + std::to_string(info.param.numero); });

} // namespace
