// Banco da Amazônia's own rules: its convênio as the bank form saves it.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "platform/text/Strings.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;

namespace {

RemessaDados DadosAmazonia(const std::string& convenio) {
    RemessaDados r;
    r.CODIGO_BACEN = "003";
    r.CEDENTE_NOME = "LOJA EXEMPLO LTDA";
    r.CEDENTE_DOCUMENTO = "11222333000181";
    r.CEDENTE_AGENCIA_NUMERO = "123";
    r.CEDENTE_AGENCIA_DIGITO = "4";
    r.CEDENTE_CONTA_NUMERO = "12345";
    r.CEDENTE_CONTA_DIGITO = "6";
    r.CONVENIO = convenio;
    r.LAYOUT_REMESSA = "240";
    return r;
}

// What a boleto set up from the settings makes of one title of the carteira: its printed nosso número,
// its barcode and its CNAB 240 file, and the nosso números its CNAB 400 and CNAB 240 returns read (or
// their refusal).
struct Saidas {
    std::string impresso, barras, remessa, retorno400, retorno240;
};

std::string Leitura(TQkBoleto& b, const char* arquivo) {
    try {
        b.LerRetorno(BankDir(3) / arquivo);
    } catch (const std::runtime_error& e) {
        return std::string("recusado: ") + e.what();
    }
    std::string lidos;
    for (const auto& t : b.ListadeBoletos()) lidos += t->NossoNumero() + " ";
    return lidos;
}

Saidas SaidasDe(const std::string& convenio, const char* carteira) {
    Saidas s;
    {
        TQkBoleto b;
        ConfigureBoleto(b, DadosAmazonia(convenio));
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        TQkTitulo& t = qk::test::AddTitle(b, "100", DateTime::FromDate(2026, 12, 15), Money::Parse("123,45"), "NF-1");
        t.SetCarteira(carteira);
        t.SetNossoNumero("100");
        t.EspecieDoc = "DM";
        t.Sacado.CEP = "69000000";
        TQkBancoClass& banco = b.Banco().Layout();
        s.impresso = banco.TextoNossoNumero(t);
        s.barras = banco.MontarCodigoBarras(t);
        std::ostringstream out;
        b.WriteRemittance(1, out);
        s.remessa = out.str();
    }
    for (const auto& [arquivo, lido] :
         {std::pair{"retorno.ret", &s.retorno400}, std::pair{"retorno240.ret", &s.retorno240}}) {
        TQkBoleto b;
        ConfigureBoleto(b, DadosAmazonia(convenio));
        b.LayoutRemessa = LayoutDoArquivo(arquivo);
        *lido = Leitura(b, arquivo);
    }
    return s;
}

} // namespace

// The bank's rules read the convênio's length (four digits: a nosso número of sixteen with its check digit
// printed and in segment P; six or seven: carteira 001's). Typed on the bank form with leading zeros, which
// it takes, it is the convênio of its significant digits, zero-filled only to the four the bank takes, in
// the printed nosso número, the barcode, every byte of the CNAB 240 file and the returns read with it.
TEST(AmazoniaConvenio, LeadingZerosAreNoDigitsOfTheConvenio) {
    const struct {
        const char* convenio;
        const char* carteira;
        std::vector<const char*> comZeros;
        const char* impresso;
        const char* campoLivre; // the barcode's 20-44
        const char* nossoNumeroP; // segment P's 38-57
        // the first nosso número the CNAB 400 and CNAB 240 returns read, or the start of their refusal: the
        // CNAB 240 fixture is a four-digit convênio's, whose nosso número a longer one's reader refuses
        const char* lido400;
        const char* lido240;
    } casos[] = {
        {"4297", "2", {"04297", "0004297", "00004297", "00000000000000004297"}, "0000000000000100.0",
         "1234" "4297" "0000000000000100" "8", "1000                ",
         "0000000000000100 ", "0000000000000100 "},
        // zeros fill it to the bank's fewest four
        {"0429", "2", {"00429", "0000429"}, "0000000000000100.0", "1234" "0429" "0000000000000100" "8",
         "1000                ",
         "0000000000000100 ", "0000000000000100 "},
        {"123456", "001", {"0123456", "000123456"}, "00000000000000000100", "1234" "0000100" "151226" "00000000",
         "100                 ",
         "0000000100 ",
         "recusado: Linha 3 do arquivo de retorno retorno240.ret inválida: Tamanho Máximo do Nosso Número é: 10"},
        {"1234567", "001", {"001234567"}, "00000000000000000100", "1234" "0000100" "151226" "00000000",
         "100                 ",
         "0000000100 ",
         "recusado: Linha 3 do arquivo de retorno retorno240.ret inválida: Tamanho Máximo do Nosso Número é: 10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("convênio ") + c.convenio);
        ASSERT_EQ(RecusaDoBanco(DadosAmazonia(c.convenio), PadroesTitulo{c.carteira, "DM", "0"}), std::nullopt);
        Saidas esperadas;
        ASSERT_NO_THROW(esperadas = SaidasDe(c.convenio, c.carteira));
        EXPECT_EQ(esperadas.impresso, c.impresso);
        ASSERT_EQ(esperadas.barras.size(), 44u);
        EXPECT_EQ(esperadas.barras.substr(19), c.campoLivre);
        const auto registros = RecordsOf(esperadas.remessa);
        ASSERT_EQ(registros.size(), 7u);
        const std::string convenio = c.convenio + std::string(20 - std::string(c.convenio).size(), ' ');
        EXPECT_EQ(registros[0].substr(32, 20), convenio);
        EXPECT_EQ(registros[1].substr(33, 20), convenio);
        EXPECT_EQ(registros[2].substr(37, 20), c.nossoNumeroP);
        EXPECT_EQ(esperadas.retorno400.substr(0, std::string(c.lido400).size()), c.lido400);
        EXPECT_EQ(esperadas.retorno240.substr(0, std::string(c.lido240).size()), c.lido240);
        for (const char* digitado : c.comZeros) {
            SCOPED_TRACE(std::string("digitado ") + digitado);
            EXPECT_EQ(RecusaDoBanco(DadosAmazonia(digitado), PadroesTitulo{c.carteira, "DM", "0"}), std::nullopt);
            Saidas s;
            ASSERT_NO_THROW(s = SaidasDe(digitado, c.carteira));
            EXPECT_EQ(s.impresso, esperadas.impresso);
            EXPECT_EQ(s.barras, esperadas.barras);
            EXPECT_EQ(s.remessa, esperadas.remessa);
            EXPECT_EQ(s.retorno400, esperadas.retorno400);
            EXPECT_EQ(s.retorno240, esperadas.retorno240);
        }
    }
}
