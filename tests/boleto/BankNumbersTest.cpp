// Nosso número, check digits, free field, barcode and printed fields of the
// banks, from their worked examples.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/banks/HSBC/BancoHSBC.h"
#include "boleto/banks/C6/BancoC6.h"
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

// The nosso número, its printed form and the barcode's free field of a bank,
// from the bank's worked examples; a refusal names its cause.
struct BoletoCase {
    int numero;
    const char* agencia;
    const char* conta;
    const char* carteira;
    const char* nossoNumero;
    const char* impresso;
    const char* campoLivre; // or the refusal's words
    const char* convenio = "";
    const char* codigo = nullptr; // the beneficiary code, where the bank's free field carries one
    const char* modalidade = "";
    int vencimento = 0; // yyyymmdd, where the free field carries the due date
    const char* operacao = "";
};

const BoletoCase kBoletos[] = {
    {237, "1234", "0012345", "09", "1", "09/00000000001-1", "1234090000000000100123450"},
    {237, "1234", "0012345", "09", "2", "09/00000000002-P", "1234090000000000200123450"},
    {237, "1234", "0012345", "09", "10", "09/00000000010-0", "1234090000000001000123450"},
    // punctuation in the agency is dropped; a long account is refused, never cut to another
    {237, "12.34", "0012345", "09", "1", "09/00000000001-1", "1234090000000000100123450"},
    {237, "1234", "123456789", "09", "1", "09/00000000001-1",
     "A Conta 123456789-6 do Bradesco não cabe no código de barras: a conta deve ter até 7 dígitos."},
    {237, "1234", "0012345", "123", "1", "123/00000000001-", "Carteira inválida"},
    {237, "1234", "0012345", "AB", "1", "", "Carteira inválida"},
    {274, "1234", "0012345", "09", "2", "09/00000000002-P", "1234090000000000200123450"},
    {274, "1234", "0012345", "09", "123", "09/00000000123-9", "1234090000000012300123450"},
    {274, "12.34", "1234567", "09", "10", "09/00000000010-0", "1234090000000001012345670"},
    {274, "1234", "12345678", "09", "10", "09/00000000010-0", "A Conta 12345678-6 do Bradesco MoneyPlus não cabe no código de barras"},
    // Banco do Brasil composes convênio and sequence; its digit is a remainder, 10 reading "X"
    {1, "1234", "0012345", "18", "1", "12340000001-1", "1234000000112340001234518", "1234"},
    {1, "1234", "0012345", "18", "4", "10000000004-X", "1000000000412340001234518", "1000"},
    {1, "1234", "0012345", "18", "12345", "12345612345-3", "1234561234512340001234518", "123456"},
    {1, "1234", "0012345", "18", "123456789012", "00000123456789012", "1234560000012345678901221", "123456"},
    {1, "1234", "0012345", "17", "1", "12345670000000001", "0000001234567000000000117", "1234567"},
    {1, "1234", "0012345", "17", "1", "", "Convênio inválido", "12345678"},
    {1, "1234", "0012345", "17", "1", "", "requer que o Convênio", ""},
    // Banco da Amazônia weighs the first eleven of sixteen digits; 1 reads "X"
    {3, "123", "0012345", "2", "1234567890123456", "1234567890123456.1", "1234123412345678901234568", "1234"},
    {3, "123", "0012345", "2", "10300000", "0000000010300000.X", "1234123400000000103000008", "1234"},
    {3, "123", "0012345", "2", "10900000", "0000000010900000.0", "1234123400000000109000008", "1234"},
    // the free field holds four digits of convênio: a fifth is refused, never cut
    {3, "123", "0012345", "2", "1234567890", "1234567890", "o convênio 12345 não cabe nos 4 dígitos do código de barras",
     "12345"},
    {3, "123", "0012345", "2", "1", "", "requer que o número do convênio", ""},
    {3, "1234", "0012345", "001", "1234567", "", "agência de 3 dígitos", "1234"},
    // carteira 001: agency and digit as held, the nosso número's last seven, the due date, zeros
    {3, "123", "0012345", "001", "12345678901", "", "1234567890115122600000000", "1234", nullptr, "", 20261215},
    {3, "123", "0012345", "001", "1", "", "requer o vencimento", "1234"},
    // Banestes: two digits of the nosso número; the key's second remainder of 1 raises its first digit
    {21, "001", "12345678", "2", "12345678", "12345678-90", "1234567800012345678402103"},
    {21, "001", "123456", "2", "3", "00000003-53", "0000000300000123456402168"},
    {21, "001", "123456", "2", "1", "00000001-91", "0000000100000123456402177"},
    // the modality whole in its one digit: "04" is modality 4, as none set
    {21, "001", "123456", "2", "1", "00000001-91", "0000000100000123456402177", "", nullptr, "04"},
    {21, "001", "123456", "2", "1", "00000001-91", "A Modalidade 14 do Banestes não cabe no código de barras", "",
     nullptr, "14"},
    {21, "001", "12-345", "2", "1", "", "a conta do cedente deve ter 11 dígitos"},
    // Itaú: the digit over agency, account, carteira and number, or carteira and number only
    {341, "0057", "12345", "109", "123", "109/00000123-8", "1090000012380057123456000"},
    {341, "0057", "12345", "112", "12345678", "112/12345678-5", "1121234567850057123456000"},
    {341, "0057", "12345", "109", "12345678", "109/12345678-0", "1091234567800057123456000"},
    // Santander: the code (seven digits), the nosso número and its digit, modalidade (none here)
    {33, "1234", "12345", "101", "1", "000000000001 9", "9123456700000000000190101", "", "1234567", "101"},
    {33, "1234", "12345", "101", "123456789012", "123456789012 3", "9123456712345678901230201", "", "1234567", "201"},
    // places 23-25 are the modalidade: none would name 000, which the bank has not
    {33, "1234", "12345", "101", "1", "000000000001 9", "a Modalidade do Santander está em branco", "", "1234567"},
    {33, "1234", "12345", "101", "1234567890123", "", "Tamanho Máximo do Nosso Número é: 12", "", "1234567"},
    // Cresol SC/RS: remainder 1 reads "P", 0 reads "0"; the agency as a number of four digits
    {kCresolSCRS, "01234", "0054321", "09", "12345", "09/00000012345-8", "1234090000001234500543210"},
    {kCresolSCRS, "01234", "0054321", "09", "2", "09/00000000002-P", "1234090000000000200543210"},
    {kCresolSCRS, "01234", "0054321", "09", "7", "09/00000000007-0", "1234090000000000700543210"},
    // an account of eight is refused, never cut to another's seven
    {kCresolSCRS, "01234", "87654321", "09", "7", "09/00000000007-0",
     "A Conta 87654321-6 da Cresol SC/RS não cabe no código de barras: a conta deve ter até 7 dígitos."},
    {kCresolSCRS, "12345", "0054321", "09", "7", "", "não cabe no código de barras: a agência deve ter até 4 dígitos"},
    {kCresolSCRS, "01234", "0054321", "123", "7", "", "Carteira inválida"},
    // Uniprime Norte do Paraná: Bradesco's digit over carteira and number
    {84, "0123", "0012345", "09", "2", "09/00000000002-P", "0123090000000000200123450"},
    {84, "0123", "0012345", "09", "123", "09/00000000123-9", "0123090000000012300123450"},
    // Citibank: "3", carteira, the conta cosmos (account and digit in ten) from its second digit, nosso número
    // and digit; the cosmos as typed, not as the account is held in the remittance's twelve places. A
    // cosmos whose first digit is not 0 would lose it: refused
    {745, "12345", "0012345678", "1", "1", "00000000001-9", "3001123456786000000000019"},
    {745, "12345", "12345", "1", "1", "00000000001-9", "3001000123456000000000019"},
    {745, "12345", "1234567890", "1", "1", "00000000001-9",
     "A Conta 1234567890-6 do Citibank não cabe no código de barras: a conta e o dígito devem ter juntos até 9"},
    {745, "12345", "123456789", "1", "1", "00000000001-9",
     "A Conta 123456789-6 do Citibank não cabe no código de barras: a conta e o dígito devem ter juntos até 9"},
    // Pine: agency, carteira, operation (none here), nosso número and its modulus-10 digit over the first three
    {643, "123", "12345", "1", "1", "0000000001-8", "0123001000000000000000018"},
    {643, "123", "12345", "112", "100", "0000000100-3", "0123112000000000000001003"},
    // the operação whole in its seven digits: one longer only by leading zeros fits, an eighth digit is refused
    {643, "123", "12345", "112", "100", "0000000100-3", "0123112246801300000001003", "", nullptr, "", 0, "02468013"},
    {643, "123", "12345", "112", "100", "0000000100-3",
     "A Operação 12468013 do Pine não cabe no código de barras: a operação deve ter até 7 dígitos.", "", nullptr, "",
     0, "12468013"},
    // ABC and Daycoval carry the operação (ABC the modalidade before it) the same way
    {246, "1234", "12345678", "1", "123", "", "1234121246801300000001230", "", nullptr, "121", 0, "02468013"},
    // the modalidade enters the nosso número's digit as it stands: exactly its three places
    {246, "1234", "12345678", "1", "123", "", "O campo modalidade do registro campo livre deve ter 3 dígitos: 0121",
     "", nullptr, "0121", 0, "2468013"},
    {246, "1234", "12345678", "1", "123", "", "não cabe no código de barras: a operação deve ter até 7 dígitos.", "",
     nullptr, "121", 0, "12468013"},
    {707, "1234", "1234567", "121", "123", "", "1234121246801300000001230", "", nullptr, "", 0, "02468013"},
    {707, "1234", "1234567", "121", "123", "", "não cabe no código de barras: a operação deve ter até 7 dígitos.", "",
     nullptr, "", 0, "12468013"},
    // Alfa, from the bank's worked example: carteiras 11, 21, 31 and 41 leave the carteira out of the digit
    {25, "01234", "0012345", "11", "123", "0000000123-6", "1234110000000123601234560"},
    {25, "01234", "0012345", "09", "123", "0000000123-9", "1234090000000123901234560"},
    {25, "01234", "0012345", "21", "123", "0000000123-6", "1234210000000123601234560"},
    // eleven significant digits do not fit the free field's ten
    {25, "01234", "0012345", "11", "12345678901", "", "10 dígitos"},
    // the account and its digit go whole into 18-24: six digits and the digit fit, seven are refused, never cut
    {25, "01234", "123456", "11", "123", "0000000123-6", "1234110000000123612345660"},
    {25, "01234", "1234567", "11", "123", "0000000123-6", "não cabe no código de barras"},
    // the free field carries four agency digits of the remittance's five: a fifth is refused, never cut
    {25, "12345", "0012345", "11", "123", "0000000123-6", "A Agência 12345 do Banco Alfa não cabe no código de barras"},
    // Rendimento, from the bank's examples: a remainder of 1 is "P", of 0 is "0"
    {633, "123", "12345", "9", "1", "09/00000000001-1", "0123" "09" "00000000001" "0012345" "0"},
    {633, "123", "12345", "9", "2", "09/00000000002-P", "0123" "09" "00000000002" "0012345" "0"},
    {633, "123", "12345", "9", "7", "09/00000000007-0", "0123" "09" "00000000007" "0012345" "0"},
    {633, "123", "12345", "9", "12345", "09/00000012345-8", "0123" "09" "00000012345" "0012345" "0"},
    // Inter: agency, carteira, the code's first seven characters, the nosso número; its last digit printed apart
    {77, "0001", "12345", "112", "19", "00014/112/0000000001-9", "0001" "112" "1234567" "00000000019", "", "1234567"},
    {77, "0001", "12345", "112", "19", "00014/112/0000000001-9", "0001" "112" "0001234" "00000000019", "", "1234"},
    // seven places for the code: an eighth digit is refused, never cut
    {77, "0001", "12345", "112", "19", "", "O Código do Cedente 12345678 do Banco Inter não cabe no código de barras", "",
     "12345678"},
    // BS2: the last ten digits of the nosso número and the digit over all eleven
    {218, "123", "12345", "1", "123", "00000001236", "001" "0123456789" "00000001236" "8"},
    {218, "123", "12345", "1", "123", "", "O Código do Cedente 12345678901 do Banco BS2 não cabe no código de barras", "",
     "12345678901"},
    {218, "123", "12345", "1", "6", "00000000061", "001" "0123456789" "00000000061" "8"},
    {218, "123", "12345", "1", "12345678901", "23456789011", "001" "0123456789" "23456789011" "8"},
    // CrediSIS: the bank's worked example; the nosso número holds six convênio digits, a seventh is refused
    {97, "0001", "000000012345", "17", "123", "09760001000000000123", "0000009760001000000000123"},
    {97, "0001", "000000012345", "17", "123", "09760001123456000123", "0000009760001123456000123", "123456"},
    {97, "0001", "000000012345", "17", "123", "", "o convênio 1234567 não cabe nos 6 dígitos", "1234567"},
    {97, "0001", "000000012345", "17", "6", "09700001000000000006", "0000009700001000000000006"},
    // Unicred RS: the digit over the carteira's last two digits and the number, weights 2 to 7; remainders 0 and 1 give 0
    {91, "0101", "1234567", "009", "123", "09/0000000123-7", "0101001234567600000001237"},
    {91, "0101", "1234567", "9", "1", "09/0000000001-0", "0101001234567600000000010"},
    {91, "0101", "1234567", "09", "2", "09/0000000002-8", "0101001234567600000000028"},
    {91, "0101", "1234567", "009", "6", "09/0000000006-0", "0101001234567600000000060"},
    {91, "0101", "0012345", "009", "10", "09/0000000010-9", "0101000012345600000000109"},
    {91, "0101", "1234567", "009", "12345678901", "", "Tamanho Máximo do Nosso Número é: 10"},
    // Unicred ES: the digit over the number alone, weights 2 to 9
    {136, "0101", "1234567", "09", "123", "0000000123-6", "0101001234567600000001236"},
    {136, "0101", "1234567", "09", "1", "0000000001-9", "0101001234567600000000019"},
    {136, "0101", "1234567", "09", "6", "0000000006-0", "0101001234567600000000060"},
    {136, "0101", "1234567", "09", "14", "0000000014-0", "0101001234567600000000140"},
    // the account and its digit go whole into the free field's ten digits: nine and the digit fit, ten are refused
    {136, "0101", "876543210", "09", "123", "0000000123-6", "0101876543210600000001236"},
    {136, "0101", "9876543210", "09", "123", "0000000123-6", "não cabe no código de barras"},
    {91, "0101", "1234567", "009", "123", "09/0000000123-7", "0101001234567600000001237"},
    // Banco do Brasil's free field of a 4-digit convênio carries eight account digits, never cut
    {1, "1234", "12345678", "18", "1", "12340000001-1", "1234000000112341234567818", "1234"},
    {1, "1234", "123456789", "18", "1", "12340000001-1", "não cabe no código de barras", "1234"},
    {136, "0101", "1234567", "09", "12345678901", "", "Tamanho Máximo do Nosso Número é: 10"},
    // Safra: "7", branch (five), account (eight) and digit, the nosso número, "2"; a wider branch or
    // account is refused, never cut to another's
    {422, "01234", "00123456", "1", "123", "000000123", "7012340012345660000001232"},
    {422, "98765", "12345678", "1", "123", "000000123", "7987651234567860000001232"},
    {422, "123456", "12345678", "1", "123", "000000123", "A Agência 123456 do Safra não cabe no boleto nem nas remessas"},
    {422, "12345", "123456789", "1", "123", "000000123", "A Conta 123456789-6 do Safra não cabe no boleto nem nas remessas"},
    {422, "01234", "00123456", "1", "1234567890", "", "Tamanho Máximo do Nosso Número é: 9"},
    // Cecred: agreement (6), account with its digit (8), nosso número (9), carteira; printed, the 17 digits
    {85, "0123", "12345", "01", "123", "00123456000000123", "0000000012345600000012301"},
    {85, "0123", "12345", "01", "1234567890", "", "no máximo 9 dígitos"},
    // the account and its digit in eight: seven and the digit fit, eight are refused, never cut
    {85, "0123", "8765432", "01", "123", "87654326000000123", "0000008765432600000012301"},
    {85, "0123", "87654321", "01", "123", "", "A Conta 87654321-6 do Cecred não cabe no"},
    // Uniprime: Bradesco's digit (remainder 1 reads "P") and free field
    {99, "1234", "0012345", "09", "1", "09/00000000001-1", "1234090000000000100123450"},
    {99, "1234", "0012345", "09", "2", "09/00000000002-P", "1234090000000000200123450"},
    {99, "1234", "0012345", "09", "7", "09/00000000007-0", "1234090000000000700123450"},
    {99, "1234", "0012345", "09", "3", "09/00000000003-8", "1234090000000000300123450"},
    {99, "1234", "0012345", "09", "123456789012", "", "Tamanho Máximo do Nosso Número é: 11"},
    // Banese: the digit over branch (3) and the number's last eight; the key's two control digits
    {47, "12", "12345", "1", "123", "000001230", "1200012345600000123004735"},
    {47, "12", "12345", "1", "1", "000000012", "1200012345600000001204792"},
    {47, "12", "12345", "1", "4567", "000045679", "1200012345600004567904789"},
    {47, "12", "12345", "1", "123456789", "", "no máximo 8 dígitos"},
    // the digit's agency is whole or refused, never its first three
    {47, "1234", "12345", "1", "1", "000000012",
     "A Agência 1234 do Banese não cabe no nosso número: a agência deve ter até 3 dígitos."},
    // the key holds eight account digits and the digit: a ninth is refused, never cut
    {47, "12", "123456789", "1", "1", "", "A Conta 123456789-6 do Banese não cabe na chave do código de barras"},
    {47, "123", "12345", "1", "1", "", "O campo agencia do registro campo livre deve ter 2 dígitos: 123"},
    {47, "1A", "12345", "1", "1", "", "só dígitos"},
};

TEST(BankRules, NossoNumeroAndFreeFieldFollowTheBanksExamples) {
    for (const BoletoCase& c : kBoletos) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        qk::test::FillCedente(b.Cedente());
        b.Cedente().SetAgencia(c.agencia);
        b.Cedente().SetConta(c.conta);
        b.Cedente().Convenio = c.convenio;
        if (c.codigo) b.Cedente().CodigoCedente = c.codigo;
        b.Cedente().Modalidade = c.modalidade;
        b.Cedente().Operacao = c.operacao;
        TQkBancoClass& l = b.Banco().Layout();
        auto campoLivre = [&] {
            TQkTitulo& t = b.AddNewTitulo();
            t.SetCarteira(c.carteira);
            t.SetNossoNumero(c.nossoNumero);
            if (c.vencimento)
                t.SetVencimento(DateTime::FromDate(c.vencimento / 10000, c.vencimento / 100 % 100, c.vencimento % 100));
            if (*c.impresso) {
                EXPECT_EQ(l.TextoNossoNumero(t).substr(0, strlen(c.impresso)), c.impresso) << c.nossoNumero;
            }
            return l.CampoLivre(t);
        };
        if (std::string(c.campoLivre).find_first_not_of("0123456789") == std::string::npos) {
            EXPECT_EQ(campoLivre(), c.campoLivre) << c.nossoNumero;
        } else {
            try {
                campoLivre();
                ADD_FAILURE() << c.carteira;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.campoLivre), std::string::npos) << e.what();
            }
        }
    }
}

// The agency and account printed in the beneficiary's box are the ones the barcode and the files carry:
// whole where they fit, refused where they would be cut, and a Caixa remittance of such an agency refused unwritten.
TEST(BankRules, ThePrintedAgencyAndAccountAreWholeOrRefused) {
    const struct {
        int numero;
        const char* agencia;
        const char* conta;
        std::string impresso; // or the refusal's words
    } cases[] = {
        {25, "1234", "123456", "1234/01234566"},
        {25, "12345", "123456", "A Agência 12345 do Banco Alfa não cabe no boleto"},
        {104, "1234", "12345", "1234/123456-"},
        {104, "12345", "12345", "A Agência 12345 da Caixa Econômica Federal não cabe no boleto"},
        {47, "12", "12345678", "12/123456786"},
        {47, "12", "123456789", "A Conta 123456789-6 do Banese não cabe no boleto"},
        {25, "1234", "1234567", "1234/12345676"},
        {25, "1234", "12345678", "A Conta 12345678-6 do Banco Alfa não cabe no boleto: a conta deve ter até 7 dígitos."},
        {745, "1234", "123456", "01234-4/000000123456-6"},
        {745, "123456", "123456", "A Agência 123456 do Citibank não cabe no boleto: a agência deve ter até 5 dígitos."},
        {85, "1234", "1234567", "1234-4/01234567-6"},
        {85, "1234", "123456789", "A Conta 123456789-6 do Cecred não cabe no boleto: a conta deve ter até 8 dígitos."},
        {133, "0123", "123456", "0123-4/"},
        {133, "12345", "123456", "A Agência 12345 da Cresol não cabe no boleto: a agência deve ter até 4 dígitos."},
    };
    for (const auto& c : cases) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        qk::test::FillCedente(b.Cedente());
        b.Cedente().CodigoCedente = "123456";
        b.Cedente().SetAgencia(c.agencia);
        b.Cedente().SetConta(c.conta);
        TQkTitulo& t = b.AddNewTitulo();
        std::string impresso;
        try {
            impresso = b.Banco().Layout().TextoAgenciaCodigoCedente(t);
        } catch (const std::runtime_error& e) {
            impresso = e.what();
        }
        EXPECT_EQ(impresso.substr(0, c.impresso.size()), c.impresso) << c.numero << " " << c.agencia;
    }
    TQkBoleto caixa;
    caixa.Banco().SetTipoCobranca(TQkTipoCobranca::cobCaixaEconomica);
    qk::test::FillCedente(caixa.Cedente());
    caixa.Cedente().CodigoCedente = "123456";
    caixa.Cedente().SetAgencia("12345");
    TQkTitulo& t = caixa.AddNewTitulo();
    t.SetCarteira("RG");
    t.SetNossoNumero("1");
    t.NumeroDocumento = "NF-1";
    qk::test::TempDir dir;
    caixa.DirArqRemessa = dir.path();
    caixa.NomeArqRemessa = "caixa.rem";
    try {
        caixa.GerarRemessa(1);
        ADD_FAILURE() << "a five-digit agency in the CNAB 400 records";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// HSBC's worked examples: the CNR check and both barcodes; each title's carteira sets its own
// maximum, so a CSB title leaves a later CNR one its 13 digits.
TEST(BankRules, HsbcChecksAndBarcodesFollowTheBanksExamples) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobHSBC);
    qk::test::FillCedente(b.Cedente());
    b.Cedente().CodigoCedente = "1234567";
    b.Cedente().Convenio = "12345";
    b.Cedente().SetAgencia("0123");
    b.Cedente().SetConta("45678");
    b.Cedente().ContaDigito = "9";
    TQkBancoClass& l = b.Banco().Layout();

    // HSBC's titles carry one of its espécies: it codes no DM
    TQkTitulo& csb = b.AddNewTitulo();
    csb.EspecieDoc = "DP";
    csb.SetCarteira("CSB");
    csb.SetNossoNumero("42");
    csb.SetVencimento(DateTime::FromDate(2023, 7, 3));
    csb.SetValorDocumento(Money::Parse("123.45"));
    EXPECT_EQ(csb.NossoNumero(), "00042");
    EXPECT_EQ(l.TextoNossoNumero(csb), "12345000427");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(csb), "0123-1234567");
    EXPECT_EQ(l.MontarCodigoBarras(csb), "39999940000000123451234500042701234567809001");

    TQkTitulo& cnr = b.AddNewTitulo();
    cnr.EspecieDoc = "DP";
    cnr.SetCarteira("CNR");
    cnr.SetNossoNumero("0000000012345");
    cnr.SetVencimento(DateTime::FromDate(2023, 7, 3));
    cnr.SetValorDocumento(Money::Parse("123.45"));
    EXPECT_EQ(l.CalcularDigitoNossoNumero(cnr), "543");
    EXPECT_EQ(l.TextoNossoNumero(cnr), "0000000012345-543");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(cnr), "1234567");
    EXPECT_EQ(l.MontarCodigoBarras(cnr), "39991940000000123451234567000000001234518432");
    cnr.SetNossoNumero("1234567890123");
    EXPECT_EQ(cnr.NossoNumero(), "1234567890123");

    EXPECT_EQ(TQkBancoHSBC::DataJuliana(DateTime::FromDate(2024, 12, 31)), "3664");
    EXPECT_EQ(TQkBancoHSBC::DataJuliana(DateTime::FromDate(2025, 3, 1)), "0605");
    EXPECT_EQ(TQkBancoHSBC::DataJuliana(DateTime()), "0000");

    // refusals name their cause: a carteira of neither product, none at all, a code of letters
    const struct {
        const char* carteira;
        const char* codigo;
        const char* why;
    } kRecusas[] = {
        {"1", "1234567", "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""},
        {"csb", "1234567", "Carteira Inválida."},
        {"CNR", "12A4567", "O Código do Beneficiário do HSBC deve ter só dígitos."},
    };
    for (const auto& r : kRecusas) {
        b.Cedente().CodigoCedente = r.codigo;
        TQkTitulo& t = b.AddNewTitulo();
        t.EspecieDoc = "DP";
        t.SetCarteira(r.carteira);
        t.SetNossoNumero("1");
        t.SetVencimento(DateTime::FromDate(2023, 7, 3));
        try {
            l.MontarCodigoBarras(t);
            ADD_FAILURE() << r.carteira;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.why), std::string::npos) << e.what();
        }
    }
    TQkTitulo& semCarteira = b.AddNewTitulo();
    try {
        semCarteira.SetNossoNumero("1");
        ADD_FAILURE() << "no carteira";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
    }
}

// Banco do Nordeste's worked examples: the nosso-número digit, the barcode and the printed fields.
TEST(BankRules, NordesteDigitsBarcodesAndPrintedFieldsFollowTheBanksExamples) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoNordeste);
    qk::test::FillCedente(b.Cedente());
    b.Cedente().SetAgencia("0012");
    b.Cedente().SetConta("1234567");
    b.Cedente().ContaDigito = "8";
    TQkBancoClass& l = b.Banco().Layout();
    for (const auto& [nn, digito] : {std::pair{"1", "9"}, std::pair{"1234567", "9"}, std::pair{"6", "0"},
                                     std::pair{"5", "1"}, std::pair{"0", "0"}}) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetNossoNumero(nn);
        EXPECT_EQ(l.CalcularDigitoNossoNumero(t), digito) << nn;
    }
    const struct {
        const char* carteira;
        const char* nossoNumero;
        const char* impresso;
        const char* carteiraImpressa;
        const char* barras;
    } kTitulos[] = {
        {"01", "1", "0000001-9", "21", "00493940000000123450012123456780000001921000"},
        {"I", "1234567", "1234567-9", "51", "00499940000000123450012123456781234567951000"},
        {"04", "1", "0000001-9", "21", ""},
        {"05", "1", "0000001-9", "41", ""},
        {"03", "1", "0000001-9", "03", ""},
        {"i", "1", "0000001-9", "i", ""},
    };
    for (const auto& c : kTitulos) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nossoNumero);
        t.SetVencimento(DateTime::FromDate(2023, 7, 3));
        t.SetValorDocumento(Money::Parse("123.45"));
        EXPECT_EQ(l.TextoNossoNumero(t), c.impresso);
        EXPECT_EQ(l.TextoCarteira(t), c.carteiraImpressa);
        if (*c.barras) {
            EXPECT_EQ(l.MontarCodigoBarras(t), c.barras);
        }
        EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0012 / 1234567-8");
    }
    // a carteira of one character leaves the free field short: refused by the title, never returned
    TQkTitulo& curta = b.AddNewTitulo();
    curta.SetCarteira("i");
    curta.SetNossoNumero("1");
    curta.NumeroDocumento = "NF-9";
    try {
        l.MontarCodigoBarras(curta);
        ADD_FAILURE() << "a short free field";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-9"), std::string::npos) << e.what();
    }
    // no account digit: "0" in the barcode, nothing after the hyphen
    b.Cedente().ContaDigito.clear();
    b.Cedente().SetAgencia("12-3");
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("01");
    t.SetNossoNumero("1");
    EXPECT_EQ(l.CampoLivre(t), "0123" "1234567" "0" "0000001" "9" "21" "000");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "12-3 / 1234567-");

    // the return: error flags as reasons with their numbers; a settlement's credit date, never a cheque's
    TQkBoleto ret;
    ret.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoNordeste);
    qk::test::FillCedente(ret.Cedente());
    ret.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Nordeste/retorno.ret");
    EXPECT_EQ(ret.NumeroArquivo, 42);
    EXPECT_EQ(ret.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(ret.ListadeBoletos().size(), 6u);
    const TQkTitulo& recusado = *ret.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"06", "30"}));
    ASSERT_EQ(recusado.DescricoesMotivo.size(), 2u);
    EXPECT_EQ(recusado.DescricoesMotivo[0], "06-Espécie Documento Inválida.");
    EXPECT_EQ(recusado.DescricoesMotivo[1].substr(0, 3), "30-");
    const TQkTitulo& pago = *ret.ListadeBoletos()[2];
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_TRUE(pago.CodigosMotivo.empty());
    EXPECT_EQ(pago.NossoNumero(), "0000102");
    EXPECT_EQ(pago.Carteira(), "01");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorOutrasDespesas, 2), "1.00");
    const TQkTitulo& cheque = *ret.ListadeBoletos()[3];
    EXPECT_EQ(cheque.OcorrenciaOriginal.Tipo, OK::RetornoTituloPagoEmCheque);
    EXPECT_TRUE(cheque.DataCredito.IsEmpty());
    // the flags where a settlement's date would be count on any other kind
    EXPECT_FALSE(cheque.CodigosMotivo.empty());
    EXPECT_EQ(cheque.CodigosMotivo.size(), cheque.DescricoesMotivo.size());
    // another beneficiary's file changes nothing
    ret.Cedente().SetConta("7654321");
    EXPECT_THROW(ret.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Nordeste/retorno.ret"), std::runtime_error);
    EXPECT_EQ(ret.ListadeBoletos().size(), 6u);
    EXPECT_EQ(ret.Cedente().Conta(), "7654321");

    // a title whose nosso número was never set would shorten its record: refused by name, no file
    TQkBoleto r;
    r.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoNordeste);
    qk::test::FillCedente(r.Cedente());
    TQkTitulo& sem = r.AddNewTitulo();
    sem.SetCarteira("01");
    sem.NumeroDocumento = "NF-8";
    qk::test::TempDir dir;
    r.DirArqRemessa = dir.path();
    r.NomeArqRemessa = "sem.rem";
    try {
        r.GerarRemessa(1);
        ADD_FAILURE() << "no nosso número";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-8: nosso número não informado"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Itaú's protest instruction goes into the record, never into the title: the same title twice gives one file.
TEST(BankRules, BrbKeyBarcodeAndPrintedFieldsAndTheFieldsItRefuses) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBRB);
    qk::test::FillCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    const auto titulo = [&](const std::string& nn, const char* valor = "1234.50") -> TQkTitulo& {
        TQkTitulo& t = b.AddNewTitulo();
        t.NumeroDocumento = "NF-" + nn;
        if (!nn.empty()) t.SetNossoNumero(nn);
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        return t;
    };
    // the key's modality and nosso número, and its two digits (12 raises the first digit from 5 to 6)
    const struct {
        const char* modalidade;
        const char* nossoNumero;
        const char* impresso;
    } kChaves[] = {
        {"2", "123", "200012307013"}, {" 2", "123", "200012307013"}, {"02", "123", "200012307013"},
        {"2", "0", "200000007006"},   {"2", "000000123", "200012307013"}, {"2", "12", "200001207068"},
    };
    for (const auto& c : kChaves) {
        b.Cedente().SetAgencia("123");
        b.Cedente().SetConta("12345");
        b.Cedente().ContaDigito = "6";
        b.Cedente().Modalidade = c.modalidade;
        TQkTitulo& t = titulo(c.nossoNumero);
        EXPECT_EQ(l.TextoNossoNumero(t), c.impresso) << c.modalidade << " " << c.nossoNumero;
        EXPECT_EQ(l.CampoLivre(t), "0001230123456" + std::string(c.impresso)) << c.nossoNumero;
    }
    b.Cedente().Modalidade = "2";
    // barcode check remainders 0, 1 and 10 all give 1; the amount in cents at 10 to 19
    for (const auto& [valor, barras] : {std::pair{"1.06", "07091166100000001060001230123456200010007098"},
                                        std::pair{"1.15", "07091166100000001150001230123456200010007098"},
                                        std::pair{"1.02", "07091166100000001020001230123456200010007098"}})
        EXPECT_EQ(l.MontarCodigoBarras(titulo("100", valor)), barras) << valor;
    EXPECT_EQ(l.MontarCodigoBarras(titulo("100", "1234.56")).substr(9, 10), "0000123456");

    // branch and account printed grouped by thousands, whatever the machine's settings
    b.Cedente().SetAgencia("12");
    b.Cedente().SetConta("123456");
    b.Cedente().ContaDigito = "7";
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(titulo("1")), "000-012.123.456-7");
    b.Cedente().SetConta("12345");
    b.Cedente().ContaDigito = "";
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(titulo("1")), "000-012.012.345-0");

    // what would give a wrong or colliding key is refused, naming the field
    const struct {
        const char* modalidade;
        const char* contaDigito;
        const char* conta;
        const char* nossoNumero;
        const char* erro;
    } kRecusas[] = {
        {"", "6", "12345", "1", "Campo Modalidade não informado, impossivel continuar."},
        {"  ", "6", "12345", "1", "Campo Modalidade não informado, impossivel continuar."},
        {"A", "6", "12345", "1", "Modalidade"},
        // one digit: a second is refused, never cut to the first
        {"25", "6", "12345", "1", "A Modalidade"},
        {"2", "X", "12345", "1", "Dígito da Conta"},
        {"2", "6", "12345", "1234567", "1234567 tem mais de 6 dígitos"},
        {"2", "6", "12345", "", "nosso número não informado"},
    };
    for (const auto& c : kRecusas) {
        b.Cedente().Modalidade = c.modalidade;
        b.Cedente().ContaDigito = c.contaDigito;
        b.Cedente().SetConta(c.conta);
        TQkTitulo& t = titulo(c.nossoNumero);
        for (const auto& chamar : {std::function<void()>([&] { l.MontarCodigoBarras(t); }),
                                   std::function<void()>([&] { l.TextoNossoNumero(t); })}) {
            try {
                chamar();
                ADD_FAILURE() << c.erro;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
            }
        }
    }
    b.Cedente().SetConta("12A45");
    try {
        l.TextoAgenciaCodigoCedente(titulo("1"));
        ADD_FAILURE() << "a letter in the account";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Conta"), std::string::npos) << e.what();
    }
}

// Safra's digit from its manual's examples, its printed fields, the file number and
// the per-file counts, and a return that changes the beneficiary only when told to.
TEST(BankRules, SafraDigitsCountsAndBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoSafra);
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("1");
    for (const auto& [nn, digito] : {std::pair{"0", "1"}, {"6", "0"}, {"1", "9"}, {"123", "6"}, {"123456789", "7"}}) {
        t.SetNossoNumero(nn);
        EXPECT_EQ(b.Banco().Layout().CalcularDigitoNossoNumero(t), digito) << nn;
    }
    b.Cedente().ContaDigito = "";
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "00123 / 000123450");
    EXPECT_EQ(b.Banco().Layout().CampoLivre(t).substr(14, 1), "0");
    b.Cedente().ContaDigito = "6";

    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    TQkTitulo& u = b.AddNewTitulo();
    u.SetCarteira("1");
    u.SetNossoNumero("2");
    u.SetVencimento(DateTime::FromDate(2026, 12, 15));
    u.SetValorDocumento(Money::Parse("5.5"));
    u.NumeroDocumento = "NF-2";
    u.Sacado.CNPJCPF = "11222333000181";
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    for (const char* nome : {"a.rem", "b.rem"}) {
        b.NomeArqRemessa = nome;
        const auto r = qk::test::CnabRecords(b.GerarRemessa(1234));
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(qk::test::At(r[0], 392, 394), "234");
        EXPECT_EQ(qk::test::At(r[1], 392, 394), "234");
        // each file counts its own titles, not those of the files before it
        EXPECT_EQ(qk::test::At(r[3], 369, 394), "00000002" "000000000001550" "234") << nome;
    }

    // the beneficiary's kind of person changes only when the file is to give it
    const std::string ret = Slurp(qk::test::SourceDir() / "tests/boleto/banks/Safra/retorno.ret");
    std::string fisica = ret;
    fisica.replace(402 + 1, 2, "01");
    std::ofstream(dir / "fisica.ret", std::ios::binary) << fisica;
    b.LerRetorno(dir / "fisica.ret");
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo, std::vector<std::string>{"016"});
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "fisica.ret");
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pFisica);
    b.LeCedenteRetorno = false;

    // a reason that is not a number names its line and changes nothing
    std::string letra = ret;
    letra.replace(2 * 402 + 104, 3, "0A6");
    std::ofstream(dir / "letra.ret", std::ios::binary) << letra;
    const size_t antes = b.ListadeBoletos().size();
    try {
        b.LerRetorno(dir / "letra.ret");
        ADD_FAILURE() << "letra.ret";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), antes);
}

// C6's CNAB 400 header carries the company code in 12 places: a longer code is refused before any
// record, in the check's words, never cut to 12 in the file.
TEST(BankRules, C6RefusesACompanyCodeLongerThanItsHeadersPlaces) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(336));
    qk::test::FillCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    TQkTitulo& t = qk::test::AddTitle(b, "123", qk::test::D(2026, 12, 15), qk::test::M("10"), "NF-1");
    t.SetCarteira("10");
    struct Caso {
        const char* codigo;
        const char* palavras; // none: the check takes it
    };
    for (const Caso& c : {Caso{"123456789012", nullptr}, Caso{"000000000123456789012", nullptr},
                          Caso{"1234567890123", "O Código da Empresa do C6 Bank deve ter de 1 a 12 dígitos na remessa CNAB 400."}}) {
        b.Cedente().CodigoCedente = c.codigo;
        std::string recusa;
        try {
            ChecaDadosDoBanco(b, t);
        } catch (const std::runtime_error& e) {
            recusa = e.what();
        }
        if (c.palavras) EXPECT_NE(recusa.find(c.palavras), std::string::npos) << c.codigo << ": " << recusa;
        else EXPECT_EQ(recusa, "") << c.codigo;
    }
}

TEST(BankRules, C6DigitsAndFineFollowTheBanksExamplesAndItsBarcodeWaitsForItsManual) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(336));
    qk::test::FillCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.NumeroDocumento = "NF-1";
    struct Digito {
        const char *carteira, *nossoNumero, *impresso;
    };
    for (const Digito& d : {Digito{"10", "123", "0100000000123P"}, Digito{"20", "1234", "0200000001234" "0"},
                            Digito{"10", "1234567890", "01012345678907"}}) {
        t.SetCarteira(d.carteira);
        t.SetNossoNumero(d.nossoNumero);
        EXPECT_EQ(l.TextoNossoNumero(t), d.impresso);
    }
    // the nosso número's ten digits in its row's eleven: refused at the row before anything is printed,
    // never shifting the account after it
    for (const auto& escreve : {std::function<std::string()>([&] { return l.CampoLivre(t); }),
                                std::function<std::string()>([&] { return l.MontarCodigoBarras(t); })}) {
        try {
            escreve();
            ADD_FAILURE() << "a free field of 24 digits is taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("O campo nosso numero do registro campo livre deve ter 11 dígitos: 1234567890"),
                      std::string::npos)
                << e.what();
        }
    }
    struct Multa {
        double multa;
        bool fixa;
        const char* valor;
        double percentual;
    };
    for (const Multa& m : {Multa{2, false, "100", 2}, Multa{10, true, "200", 5}, Multa{10, true, "0", 0},
                           Multa{2.5, false, "100", 2.5}}) {
        t.PercentualMulta = m.multa;
        t.MultaValorFixo = m.fixa;
        t.SetValorDocumento(Money::Parse(m.valor));
        EXPECT_DOUBLE_EQ(TQkBancoC6::CalcularPercentualMulta(t), m.percentual) << m.multa;
    }
    // the message record carries the first line, the one the application sends
    t.Mensagem = {"Pague em dia"};
    const std::string m = qk::test::RegistroDoTitulo400(l, t, "mensagem", 2);
    ASSERT_EQ(m.size(), 400u);
    EXPECT_EQ(m.substr(0, 13), "2PAGUE EM DIA");
    EXPECT_EQ(m.substr(394), "000002");
    t.Mensagem = {"1", "2", "3", "4", "5"};
    EXPECT_THROW(qk::test::RegistroDoTitulo400(l, t, "mensagem", 2), std::runtime_error);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(90), OK::RemessaOutrasAlteracoes);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do C6BANK");
}

TEST(BankRules, SicoobDigitsFreeFieldAndPrintedFieldsFollowTheBanksExamples) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(756));
    SicoobCedente(b.Cedente());
    // the two files compared below carry the time they are written at
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.NumeroDocumento = "NF-1";
    t.SetCarteira("1");
    struct Digito {
        const char *agencia, *codigo, *nossoNumero, *digito;
    };
    // the bank's worked examples; an empty branch or code counts as zeros
    for (const Digito& d : {Digito{"0001", "9", "1", "3"}, Digito{"4327", "123456", "789", "0"},
                            Digito{"", "", "1", "8"}}) {
        b.Cedente().SetAgencia(d.agencia);
        b.Cedente().CodigoCedente = d.codigo;
        t.SetNossoNumero(d.nossoNumero);
        EXPECT_EQ(l.CalcularDigitoNossoNumero(t), d.digito) << d.agencia << "/" << d.codigo;
    }
    b.Cedente().SetAgencia("3069");
    b.Cedente().CodigoCedente = "1234567";
    t.SetNossoNumero("123");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "3069/123456-7");
    EXPECT_EQ(l.TextoNossoNumero(t), "0000123-" + l.CalcularDigitoNossoNumero(t));
    b.Cedente().CodigoCedente.clear();
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "3069/-");
    // carteira 1 or 3, branch, modality, code, nosso número and digit, parcel
    b.Cedente().CodigoCedente = "1234567";
    b.Cedente().Modalidade = "1";
    t.Parcela = 12;
    const std::string dv = l.CalcularDigitoNossoNumero(t);
    EXPECT_EQ(l.CampoLivre(t), "1" "3069" "01" "1234567" "0000123" + dv + "012");
    t.SetCarteira("3");
    b.Cedente().Modalidade.clear();
    t.Parcela = 0;
    EXPECT_EQ(l.CampoLivre(t), "3" "3069" "00" "1234567" "0000123" + dv + "001");
    for (const char* carteira : {"2", ""}) {
        t.SetCarteira(carteira);
        try {
            l.MontarCodigoBarras(t);
            ADD_FAILURE() << carteira;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Título NF-1: Carteira Inválida.\r\nUtilize \"1\" ou \"3\".");
        }
    }
    // a letter in the code is refused naming the field, never the runtime's words
    t.SetCarteira("1");
    b.Cedente().CodigoCedente = "12X";
    try {
        l.CalcularDigitoNossoNumero(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Título NF-1: o campo código do beneficiário deve ter só dígitos: 12X");
    }
    // CNAB 240 writes the codes it computes, and leaves the title and its payer as they were
    t.SetNossoNumero("1");
    t.Sacado.CNPJCPF = "11222333000181";
    t.Sacado.Pessoa = TQkPessoa::pNenhum;
    t.SetCodigoMora("1");
    b.Cedente().CodigoCedente = "1234567";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    std::ostringstream first, second;
    b.WriteRemittance(1, first);
    EXPECT_EQ(t.Sacado.Pessoa, TQkPessoa::pNenhum);
    EXPECT_EQ(t.CodigoMora(), "1");
    // a second file of the same layout object totals only its own titles
    b.WriteRemittance(1, second);
    EXPECT_EQ(first.str(), second.str());
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    // the remittance codes read back; 31 is "outras ocorrências", 1 a registration
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(31), OK::RemessaOutrasOcorrencias);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(34), OK::RemessaBaixaPorPagtoDiretoCedente);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(2), OK::RemessaBaixar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
}

// The digit over agency, modality and nosso número; the free field takes modality and operation (ten
// digits between them); the protest instruction goes into the record, never into the title.
TEST(BankRules, ABCBrasilDigitFreeFieldAndInstructionsLeftInTheTitle) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoABCBrasil);
    ABCCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("101");
    t.SetNossoNumero("1");
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.TextoNossoNumero(t), "121/0000000001-4");
    EXPECT_EQ(l.CampoLivre(t), "0123121123456700000000014");
    EXPECT_EQ(l.LocalPagamento(), "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
    b.Cedente().Operacao = "123";
    try {
        l.MontarCodigoBarras(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("A Operação do ABC Brasil deve ter 7 dígitos."), std::string::npos)
            << e.what();
    }
    // the remittance is written with the operation the bank form takes
    b.Cedente().Operacao = "1234567";
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.SetDataProtesto(t.Vencimento().AddDays(10));
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "um.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    EXPECT_TRUE(t.Instrucao1.empty());
    EXPECT_TRUE(t.Instrucao2.empty());
    b.NomeArqRemessa = "dois.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
}

} // namespace
