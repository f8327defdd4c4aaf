// Daycoval's own rules.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;
using qk::test::At;
using qk::test::Cnab240RecountRecords;

namespace {

// Drives a boleto set to Daycoval through its free field, its remittance file names and its return
// reading, and checks results as well as refusals. The tests share one fixture: the bank is chosen
// first, then the beneficiary gets the seven-digit operation, and the clock is fixed at 10
// December 2026 because the day and month go into the file name. Each test starts from a fresh
// boleto, but inside a test the state carries over from step to step, so the order of the steps
// matters.
struct Daycoval : ::testing::Test {
    void SetUp() override {
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobDaycoval);
        DaycovalCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    }
    TQkBoleto b;
};

// The digit over carteira and nosso número (the carteiras of the short rule) or over agency too; the free
// field takes the seven-digit operation, and a title without one is refused rather than short.
TEST_F(Daycoval, DigitFreeFieldAndPrintedNossoNumero) {
    // The expected check digits agree with a modulo 10 sum, weights 2 and 1 from the right, digits
    // of a product added. For 121 and 0000000009 with agency 0001 the sum is 9+2+2+2+1 = 16, hence
    // 4. For 112 the agency stays out: 123 gives 17, hence 3; with the agency it would be 18 and
    // the digit 2.
    const struct {
        const char* agencia;
        const char* carteira;
        const char* nossoNumero;
        const char* operacao;
        const char* impresso;
        // The 25 digits are agency 4, carteira 3, operation 7, nosso número 10 and its digit 1.
        const char* campoLivre; // or the refusal's words
    } cases[] = {
        {"0001", "112", "123", "1234567", "112/0000000123-3", "0001112123456700000001233"},
        {"0001", "121", "123", "1234567", "121/0000000123-3", "0001121123456700000001233"},
        {"0001", "121", "9", "1234567", "121/0000000009-4", "0001121123456700000000094"},
        {"0001", "121", "123", "", "121/0000000123-3", "Informe a Operação do Daycoval."},
        {"0001", "121", "123", "12345", "121/0000000123-3", "A Operação do Daycoval deve ter 7 dígitos."},
    };
    for (const auto& c : cases) {
        b.Cedente().SetAgencia(c.agencia);
        b.Cedente().Operacao = c.operacao;
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nossoNumero);
        TQkBancoClass& l = b.Banco().Layout();
        // Checked before the branch, since the printed number does not depend on the operation and
        // must come out even where the bar code is refused.
        EXPECT_EQ(l.TextoNossoNumero(t), c.impresso) << c.carteira << " " << c.nossoNumero;
        // A text of digits alone is a free field to compare; one with other characters is the
        // message to look for.
        if (std::string(c.campoLivre).find_first_not_of("0123456789") == std::string::npos) {
            EXPECT_EQ(l.CampoLivre(t), c.campoLivre) << c.carteira << " " << c.nossoNumero;
        } else {
            try {
                l.MontarCodigoBarras(t);
                // Reached when nothing was thrown, so a missing refusal fails the test.
                ADD_FAILURE() << c.operacao;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.campoLivre), std::string::npos) << e.what();
            }
        }
    }
}

// The bank's own name: 2HQ, the day and month, the first counter free; a given name or prefix wins.
TEST_F(Daycoval, RemittanceFileNamesTryTheNextCounter) {
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("121");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    EXPECT_EQ(b.GerarRemessa(1).filename(), "2HQ10121.txt");
    // The first file is still in the folder, so the last character of the name moves from 1 to 2.
    EXPECT_EQ(b.GerarRemessa(2).filename(), "2HQ10122.txt");
    b.PrefixArqRemessa = "ABC";
    // The remittance number is 3 but the counter is back at 1: it follows the names already taken,
    // not the number passed in.
    EXPECT_EQ(b.GerarRemessa(3).filename(), "ABC10121.txt");
    b.NomeArqRemessa = "proprio.rem";
    // The prefix is still set here, so this also shows that the full name goes before it.
    EXPECT_EQ(b.GerarRemessa(4).filename(), "proprio.rem");
}

// The return checks the company code, takes the beneficiary only when asked, skips other records and
// refuses a file of one line or an amount that is not a number, naming the line.
TEST_F(Daycoval, ReturnChecksTheCompanyAndRefusesWhatItCannotRead) {
    const auto fixture = qk::test::SourceDir() / "tests/boleto/banks/Daycoval/retorno.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    EXPECT_EQ(b.ListadeBoletos()[2]->CodigosMotivo, std::vector<std::string>{"A1"});
    EXPECT_TRUE(b.ListadeBoletos()[0]->CodigosMotivo.empty());
    EXPECT_EQ(b.ListadeBoletos()[1]->ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "0000000100");
    EXPECT_EQ(b.NumeroArquivo, 42);
    // A code that differs from the file's makes the next read fail while LeCedenteRetorno has not
    // been turned on.
    b.Cedente().CodigoCedente = "1";
    try {
        b.LerRetorno(fixture);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido.");
    }
    // The refused read leaves the list at its six titles.
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    // From here on the beneficiary comes from the file, so the code "1" no longer stops a read and
    // is replaced by the file's twenty digits.
    b.LeCedenteRetorno = true;
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000000000123456789");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    qk::test::TempDir dir;
    auto recs = qk::test::CnabRecords(fixture);
    // Offset 152 counts from zero, so this overwrites columns 153 to 165 of the second line;
    // thirteen characters for thirteen keep the record's length, leaving the letters as the one
    // change.
    recs[1].replace(152, 13, "00000ABC12345");
    std::ofstream(dir / "letras.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(dir / "letras.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // rfind from position 0 equals 0 just when the message starts with these words.
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    std::ofstream(dir / "uma.ret", std::ios::binary) << recs[0] << "\r\n";
    try {
        b.LerRetorno(dir / "uma.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    // Two complete reads and two refused ones still leave six titles: a good read replaces the
    // list instead of adding to it.
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

} // namespace
