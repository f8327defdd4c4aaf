// The fields of the banks' remittance records, their refusals, file names and
// counts, and the title left as it was after a remittance.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/layout/Remessa.h"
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
#include <optional>
#include <sstream>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;
using qk::test::At;
using qk::test::Cnab240RecountRecords;

namespace {

// A Banco do Brasil title of a six-digit convênio.
void ConvenioSeis(TQkTitulo& t) {
    t.QkBoleto().Cedente().Convenio = "123456";
    t.SetNossoNumero("100");
}

// One field of one record of a remittance of one title, or the remittance's
// refusal: the bank's edge cases and each fault mended.
struct RecordCase {
    const char* what;
    int numero;
    TQkLayoutRemessa layout;
    void (*setup)(TQkTitulo&);
    int record; // 0 the first record of the file
    int from, to;
    std::string expected; // the bytes, or the words of the refusal when `refused`
    bool refused = false;
};

// An agency of four digits typed with a leading zero, and its digit.
void AgenciaDeQuatroComZeroEDigito(TQkTitulo& t) {
    t.QkBoleto().Cedente().SetAgencia("01234");
    t.QkBoleto().Cedente().AgenciaDigito = "5";
}

const RecordCase kRecords[] = {
    {"defaults", 237, c400, [](TQkTitulo&) {}, 1, 66, 92, "00000" "00000000100P" "0000000000"},
    {"code and no discount date", 237, c400, [](TQkTitulo&) {}, 1, 109, 110, "01"},
    {"no discount date", 237, c400, [](TQkTitulo&) {}, 1, 174, 179, "000000"},
    {"fine 2.5 %", 237, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 1, 66, 70, "20250"},
    {"fixed fine as a share", 237, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("200"));
     },
     1, 66, 70, "20500"},
    {"fixed fine, no value", 237, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money());
     },
     1, 66, 70, "20000"},
    {"amount", 237, c400, [](TQkTitulo& t) { t.SetValorDocumento(Money::Parse("1234.56")); }, 1, 127, 139,
     "0000000123456"},
    {"one message line, no record 2", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2, 1, 1,
     "9"},
    {"one message line in the detail", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 1, 335,
     346, "PAGUE EM DIA"},
    {"two lines, record 2", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois"}; }, 2, 1, 5, "2DOIS"},
    {"two lines, its number", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois"}; }, 2, 395, 400,
     "000003"},
    {"CPF with punctuation", 237, c400, [](TQkTitulo& t) { t.Sacado.CNPJCPF = "529.982.247-25"; }, 1, 221, 234,
     "00052998224725"},
    {"protest in 30 days", 237, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(30)); }, 1,
     157, 160, "0630"},
    {"protest in 100 days", 237, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "instrucoes", true},
    {"carteira not a number", 237, c400, [](TQkTitulo& t) { t.SetCarteira("AB"); }, 0, 0, 0, "carteira", true},
    {"no protest in 240", 237, c240, [](TQkTitulo&) {}, 2, 221, 227, "3002000"},
    {"write-off in 30 days", 237, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 224,
     227, "1030"},
    {"protest in 240", 237, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(12); }, 2, 221, 223, "112"},
    {"protest of 100 days in 240", 237, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0,
     "dias de protesto", true},
    {"CEP of eight digits", 237, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 3, 129, 136, "12345678"},
    {"CEP of five digits", 237, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345"; }, 0, 0, 0, "CEP", true},
    {"fine 2 %", 237, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 66, 89,
     "2" "16122026" "000000000000200"},
    {"fixed fine is an amount", 237, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
     },
     4, 66, 89, "1" "16122026" "000000000001000"},
    {"upper case without accents", 237, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "joão"; }, 3, 34, 37, "JOAO"},
    // Banrisul CNAB 240: 0 file header, 1 batch header, 2 P, 3 Q, 4 R or the batch trailer
    {"default versions", 41, c240, [](TQkTitulo&) {}, 1, 12, 17, "00020 "},
    {"name right-aligned", 41, c240, [](TQkTitulo&) {}, 1, 74, 103, "             LOJA EXEMPLO LTDA"},
    {"no credit date", 41, c240, [](TQkTitulo&) {}, 1, 200, 207, "00000000"},
    {"77 zeros after the total", 41, c240, [](TQkTitulo&) {}, 4, 30, 124,
     "00000000000123450" + std::string(77, '0') + " "},
    {"a CPF beneficiary", 41, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
     },
     0, 18, 32, "100052998224725"},
    {"amount in cents", 41, c240, [](TQkTitulo& t) { t.SetValorDocumento(Money::Parse("1234.56")); }, 2, 86, 100,
     "000000000123456"},
    {"printed nosso número", 41, c240, [](TQkTitulo&) {}, 2, 38, 47, "0000010081"},
    {"late interest", 41, c240,
     [](TQkTitulo& t) {
         t.DataMoraJuros = t.Vencimento().AddDays(1);
         t.ValorMoraJuros = Money::Parse("1.5");
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"discount without a date", 41, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("5"); }, 2, 142, 165,
     "3" "00000000" "000000000000500"},
    {"protest in 10 days", 41, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 2, 221,
     223, "110"},
    {"no protest", 41, c240, [](TQkTitulo&) {}, 2, 221, 223, "000"},
    {"no protest in version 103", 41, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103;
         t.SetDataProtesto(t.Vencimento().AddDays(10));
         t.CodigoNegativacao = 3;
     },
     2, 221, 223, "300"},
    {"protest in 100 days", 41, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias de protesto", true},
    {"write-off in 30 days", 41, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 224, 227,
     "1030"},
    {"no write-off", 41, c240, [](TQkTitulo&) {}, 2, 224, 229, "    09"},
    {"write-off code kept", 41, c240, [](TQkTitulo& t) { t.Instrucao2 = " 2"; }, 2, 224, 224, "2"},
    {"write-off code refused", 41, c240, [](TQkTitulo& t) { t.Instrucao2 = "5"; }, 0, 0, 0,
     "Código de Baixa/Devolução informado incorretamente!", true},
    {"version 103 fields", 41, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103;
         t.QkBoleto().Cedente().IdentDistribuicao = TQkIdentDistribuicao::tbBancoDistribui;
     },
     2, 58, 62, "11121"},
    {"version 103 contract", 41, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103; },
     2, 228, 240, "09" "0000805076" "1"},
    {"version 103 batch header", 41, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103; }, 1, 12, 13, "  "},
    {"version 103 name on the left", 41, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103; }, 1, 74, 103,
     "LOJA EXEMPLO LTDA             "},
    {"batch version 60", 41, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 60; }, 4, 47,
     116, std::string(69, '0') + " "},
    {"movement code", 41, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; },
     3, 14, 17, "Q 19"},
    {"payer of another kind", 41, c240, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 3, 18, 18, "9"},
    // a payer named with the placeholder of the old writer keeps it; the segment is numbered by position
    {"stars in the payer's name", 41, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "*****"; }, 3, 9, 38,
     "00002Q 012011222333000181*****"},
    {"fine 2 % of 100.00", 41, c240,
     [](TQkTitulo& t) {
         t.SetValorDocumento(Money::Parse("100"));
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     4, 9, 89, "00003R 01" + std::string(48, '0') + "1" "16122026" "000000000000200"},
    {"fine 2.5 % of 10.01 is cut", 41, c240,
     [](TQkTitulo& t) {
         t.SetValorDocumento(Money::Parse("10.01"));
         t.PercentualMulta = 2.5;
     },
     4, 75, 89, "000000000000025"},
    {"fine counted in the batch", 41, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 5, 18, 29, "000005000001"},
    {"fine counted in the file", 41, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 6, 18, 29, "000001000007"},
    // Santander CNAB 400: 0 header, 1 detail, 2 trailer or the first message
    {"carteira 101", 33, c400, [](TQkTitulo&) {}, 1, 108, 108, "5"},
    {"carteira 101 issued by the bank", 33, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 108, 147,
     "101" "NF-0      " "151226" "0000000123450" "033" "00000"},
    {"carteira 101 and its agency", 33, c400, [](TQkTitulo&) {}, 1, 143, 147, "01234"},
    {"carteira 102", 33, c400, [](TQkTitulo& t) { t.SetCarteira("102"), t.QkBoleto().Cedente().Modalidade = "102"; }, 1, 108, 108, "4"},
    {"carteira 201", 33, c400, [](TQkTitulo& t) { t.SetCarteira("201"), t.QkBoleto().Cedente().Modalidade = "201"; }, 1, 108, 108, "6"},
    {"carteira 005", 33, c400, [](TQkTitulo& t) { t.SetCarteira("5"); }, 1, 108, 108, "5"},
    {"carteira 003", 33, c400, [](TQkTitulo& t) { t.SetCarteira("3"); }, 1, 108, 108, "0"},
    {"seven-digit nosso número", 33, c400, [](TQkTitulo& t) { t.SetNossoNumero("1234567"); }, 1, 63, 70,
     "12345679"},
    // the last seven digits of two numbers may be one title's: a longer number is refused, never cut
    {"twelve-digit nosso número", 33, c400, [](TQkTitulo& t) { t.SetNossoNumero("123456789012"); }, 0, 0, 0,
     "nosso numero", true},
    {"protest in 20 days", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(20)); }, 1, 157,
     160, "0600"},
    {"protest days", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(20)); }, 1, 392, 393,
     "20"},
    {"protest with two instructions", 33, c400,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(5));
         t.Instrucao1 = "10";
         t.Instrucao2 = "11";
     },
     1, 157, 160, "1006"},
    {"protest on the due date", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 1, 392, 393,
     "00"},
    {"protest in 100 days", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0,
     "protesto", true},
    {"fine 2.5 %", 33, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     1, 78, 107, "4" "0250" "00" + std::string(13, '0') + "    " "161226"},
    {"upper case without accents", 33, c400, [](TQkTitulo& t) { t.Sacado.NomeSacado = "José Lima"; }, 1, 235, 243,
     "JOSE LIMA"},
    {"species XX refused", 33, c400, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0, "o Código Espécie \"XX\" do Santander na remessa CNAB 400", true},
    {"species NP", 33, c400, [](TQkTitulo& t) { t.EspecieDoc = " NP "; }, 1, 148, 149, "02"},
    {"three message lines", 33, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 3, 1, 60,
     "2" + std::string(16, ' ') + "00000123400001234567" + std::string(10, ' ') + "01" "DOIS       "},
    {"messages numbered after the detail", 33, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 4,
     383, 400, "I56" + std::string(9, ' ') + "000005"},
    {"trailer after the messages", 33, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 5, 1, 20,
     "9000006" "0000000123450"},
    // Santander CNAB 240: 0 file header, 1 batch header, 2 P, 3 Q, 4 R or S
    {"a write-off is one segment P", 33, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 3,
     1, 23, "03300015" + std::string(9, ' ') + "000003"},
    {"its code", 33, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 2, 14, 17, "P 02"},
    {"no interest, the title's code", 33, c240, [](TQkTitulo& t) { t.SetCodigoMora("1"); }, 2, 118, 141,
     "3" "00000000" "000000000000000"},
    {"late interest", 33, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.DataMoraJuros = t.Vencimento().AddDays(1);
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"branch and account", 33, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetConta("0001234567");
         t.QkBoleto().Cedente().ContaDigito = "8";
     },
     2, 18, 42, "0123" "4" "001234567" "8" "001234567" "8"},
    // segment P carries nine account digits: nine are written whole, ten refused, never cut
    {"an account of nine digits", 33, c240, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetConta("00765432109"); }, 2,
     23, 32, "765432109" "6"},
    {"an account of ten digits", 33, c240, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetConta("8765432109"); }, 0, 0,
     0, "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", true},
    {"write-off in 30 days", 33, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 221, 229,
     "0002" "030" "00"},
    {"write-off in 100 days", 33, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(100); }, 0, 0, 0,
     "dias para baixa", true},
    {"protest in 12 days", 33, c240,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(12));
         t.SetDiasDeProtesto(12);
     },
     2, 221, 224, "1122"},
    {"protest of 100 days", 33, c240,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(100));
         t.SetDiasDeProtesto(100);
     },
     0, 0, 0, "dias de protesto", true},
    {"write-off code refused", 33, c240, [](TQkTitulo& t) { t.Instrucao2 = "5"; }, 0, 0, 0,
     "Código de Baixa/Devolução informado incorretamente!", true},
    // a name outside the list the engine's check names before the segment P
    {"species outside the table", 33, c240, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0,
     "o Código Espécie \"XX\" do Santander na remessa CNAB 240 deve ser um destes: DM,", true},
    // a code is compared as stored
    {"species code with a blank", 33, c240, [](TQkTitulo& t) { t.EspecieDoc = " 02"; }, 0, 0, 0,
     "Espécie de documento informada incorretamente!", true},
    {"accepted, registered, escritural", 33, c240,
     [](TQkTitulo& t) {
         t.Aceite = 0;
         t.QkBoleto().Cedente().TipoCarteira = TQkTipoCarteira::tctRegistrada;
         t.QkBoleto().Cedente().TipoDocumento = TQkTipoDocumento::Escritural;
     },
     2, 58, 109, "112" "  " "NF-0           " "15122026" "000000000123450" "00000" " " "02" "A"},
    {"payer's address and CEP", 33, c240,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "sala 2";
         t.Sacado.CEP = "12345-678";
     },
     3, 74, 136, "RUA A 10 SALA 2" + std::string(25, ' ') + std::string(15, ' ') + "12345" "678"},
    {"CEP of nine digits", 33, c240, [](TQkTitulo& t) { t.Sacado.CEP = "123456789"; }, 0, 0, 0, "CEP", true},
    {"a guarantor's CNPJ with its mask", 33, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pJuridica;
         t.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
     },
     3, 154, 169, "2" "011222333000181"},
    {"fine 2 %", 33, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     4, 9, 89, "00003R 01" + std::string(48, '0') + "2" "16122026" "000000000000200"},
    {"fixed fine", 33, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
     },
     4, 66, 89, "1" "00000000" "000000000000500"},
    // the first two lines of a message ride in segment R, written for them even without a fine
    {"two message lines", 33, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 4, 14, 143,
     "R 01" + std::string(48, '0') + "0" "00000000" "000000000000000" + std::string(10, ' ') + "UM" +
         std::string(38, ' ') + "DOIS"},
    {"two message lines, S empty", 33, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 5, 14, 40,
     "S 012" + std::string(22, ' ')},
    {"lines 3 to 7 in S", 33, c240,
     [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres", "quatro", "cinco", "seis", "sete"}; }, 5, 19, 218,
     "TRES" + std::string(36, ' ') + "QUATRO" + std::string(34, ' ') + "CINCO" + std::string(35, ' ') + "SEIS" +
         std::string(36, ' ') + "SETE" + std::string(36, ' ')},
    {"eight message lines", 33, c240,
     [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5", "6", "7", "8"}; }, 0, 0, 0,
     "o Santander recebe no máximo 7 linhas de mensagem (8 informadas)", true},
    // Sicoob CNAB 400: 0 header, 1 detail, 2 trailer
    {"name right-aligned", 756, c400, [](TQkTitulo&) {}, 0, 27, 76,
     "01234001234567      " + std::string(13, ' ') + "LOJA EXEMPLO LTDA"},
    {"a CPF beneficiary", 756, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
     },
     1, 2, 17, "01" "00052998224725"}, // a numeric field: zeros, never blanks
    {"no branch digit", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().AgenciaDigito.clear(); }, 1, 18, 22,
     "01230"},
    {"no branch digit at 147", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().AgenciaDigito.clear(); }, 1,
     140, 147, "7560123 "},
    {"the account's last eight digits", 756, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetConta("000000123456");
         t.QkBoleto().Cedente().ContaDigito = "7";
     },
     1, 23, 31, "00123456" "7"},
    {"parcel 12", 756, c400, [](TQkTitulo& t) { t.Parcela = 12; }, 1, 75, 76, "12"},
    {"late interest and fine in four decimals", 756, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("0.0333");
         t.PercentualMulta = 2;
     },
     1, 161, 172, "000333" "020000"},
    {"late interest of 100.0000", 756, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("100"); }, 0, 0, 0,
     "juros", true},
    {"fine of 100 %", 756, c400, [](TQkTitulo& t) { t.PercentualMulta = 100; }, 0, 0, 0, "multa", true},
    {"other data", 756, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarOutrosDados; }, 1, 109,
     110, "31"},
    {"a kind the bank lacks", 756, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarDesconto; },
     1, 109, 110, "01"},
    {"species in lower case", 756, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "01"},
    {"species outside the table", 756, c400, [](TQkTitulo& t) { t.EspecieDoc = "duplicata"; }, 0, 0, 0, "o Código Espécie \"duplicata\" do Sicoob na remessa CNAB 400", true},
    {"species NS", 756, c400, [](TQkTitulo& t) { t.EspecieDoc = "NS"; }, 1, 148, 150, "030"},
    {"message lines run together", 756, c400,
     [](TQkTitulo& t) { t.Mensagem = {"  Pagar ate o vencimento ", " Nao receber "}; }, 1, 352, 391,
     "PAGAR ATE O VENCIMENTONAO RECEBER       "},
    {"CEP digits", 756, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334, "12345678"},
    {"protest days", 756, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(15); }, 1, 392, 393, "15"},
    {"protest days of 100", 756, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0, "dias de protesto",
     true},
    {"no carteira", 756, c400, [](TQkTitulo& t) { t.SetCarteira(""); }, 0, 0, 0, "Carteira Inválida.", true},
    {"a letter in the branch", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("12A4"); }, 0, 0, 0,
     "O Número da Agência do Sicoob deve ter só dígitos. O cadastro guarda \"12A4\".", true},
    {"a letter in the modality", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Modalidade = "A"; }, 0, 0, 0,
     "A Modalidade do Sicoob deve ter só dígitos.", true},
    // Sicoob CNAB 240: 0 file header, 1 batch header, 2 P, 3 Q, 4 R, 5 S
    {"other data", 756, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarOutrosDados; }, 2, 14,
     17, "P 31"},
    {"a nosso número the bank gives", 756, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     2, 38, 47, "0000000000"},
    {"species in lower case", 756, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "02"},
    {"species BDP", 756, c240, [](TQkTitulo& t) { t.EspecieDoc = "BDP"; }, 2, 107, 108, "32"},
    {"protest in business days", 756, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 2;
         t.SetDiasDeProtesto(5);
     },
     2, 221, 223, "105"},
    {"negativation", 756, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 4;
         t.DiasDeNegativacao = 30;
     },
     2, 221, 223, "830"},
    {"protest of 120 days", 756, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0, "dias de protesto",
     true},
    {"no interest, the title's code", 756, c240, [](TQkTitulo& t) { t.SetCodigoMora("1"); }, 2, 118, 141,
     "0" "00000000" "000000000000000"},
    {"interest by the month", 756, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.CodigoMoraJuros = 1;
         t.DataMoraJuros = t.Vencimento().AddDays(1);
     },
     2, 118, 141, "2" "16122026" "000000000000150"},
    {"a payer's CPF", 756, c240, [](TQkTitulo& t) { t.Sacado.CNPJCPF = "529.982.247-25"; }, 3, 18, 33,
     "1" "000052998224725"},
    {"message lines in R and S", 756, c240, [](TQkTitulo& t) { t.Mensagem = {"AB", "CD", "EF"}; }, 4, 100, 143,
     "AB" + std::string(38, ' ') + "CD  "},
    {"the message run together in S", 756, c240, [](TQkTitulo& t) { t.Mensagem = {"AB", "CD", "EF"}; }, 5, 18, 62,
     "3" "ABCDEF" + std::string(38, ' ')},
    {"a fine", 756, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     4, 66, 89, "2" "16122026" "000000000000200"},
    {"pre-issued by the bank", 756, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitido", true},
    {"six-digit convênio header", 1, c400, &ConvenioSeis, 0, 41, 46, "123456"},
    {"six-digit convênio detail", 1, c400, &ConvenioSeis, 1, 1, 1, "1"},
    {"six-digit nosso número", 1, c400, &ConvenioSeis, 1, 32, 73,
     "123456" "                         " "12345600100"},
    {"bank-numbered carteira", 1, c400,
     [](TQkTitulo& t) {
         ConvenioSeis(t);
         t.SetCarteira("11");
     },
     1, 63, 74, "00000000000 "},
    {"no protest", 1, c400, [](TQkTitulo&) {}, 1, 157, 160, "0700"},
    {"no protest, no days", 1, c400, [](TQkTitulo&) {}, 1, 392, 393, "  "},
    {"protest in 4 days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(4)); }, 1, 157, 160,
     "0400"},
    {"protest in 4 days, no days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(4)); }, 1,
     392, 393, "  "},
    {"protest in 10 days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 157,
     160, "0600"},
    {"protest days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392, 393,
     "10"},
    {"negativation days", 1, c400,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(10));
         t.DiasDeNegativacao = 15;
     },
     1, 392, 393, "15"},
    {"protest in 100 days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0,
     "100 dias", true},
    {"discount without a date", 1, c400, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("5"); }, 1, 174, 179,
     "777777"},
    {"payment limit", 1, c400,
     [](TQkTitulo& t) {
         t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarPrazoLimiteRecebimento;
         t.DataLimitePagto = t.Vencimento().AddDays(30);
     },
     1, 157, 179, "0000" "0000000000000" "030000"},
    {"fine 10.50 %", 1, c400, [](TQkTitulo& t) { t.PercentualMulta = 10.5; }, 2, 1, 22,
     "599" "2" "000000" "000000001050"},
    {"write-off days in the fine", 1, c400, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 23,
     25, "030"},
    {"no fine record but for registration", 1, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; },
     2, 1, 1, "9"},
    {"upper case", 1, c400, [](TQkTitulo& t) { t.Sacado.NomeSacado = "joão"; }, 1, 235, 238, "JOAO"},
    // a file's text: letters without accents, C1 controls as blanks; CP1252 keeps its signs, a plain file blanks them
    {"CP1252 text", 1, c400, [](TQkTitulo& t) { t.Sacado.NomeSacado = "a\u0081b\u008Dc nº 5 § Œ"; }, 1, 235, 250,
     "A B C NO 5 § OE "},
    {"plain text", 1, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().RemoveAcentosArqRemessa = true;
         t.Sacado.NomeSacado = "Rua nº 5 § 2°\u00A0x\U0001F600ã";
     },
     1, 235, 251, "RUA NO 5   2  X A"},
    // letters with no plain one of their own are spelt out, in either kind of file
    {"thorn, sharp s and times in CP1252", 1, c400,
     [](TQkTitulo& t) { t.Sacado.NomeSacado = "Þor þe Straße 2×3"; }, 1, 235, 254, "THOR THE STRASSE 2X3"},
    {"thorn, sharp s and times in a plain file", 1, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().RemoveAcentosArqRemessa = true;
         t.Sacado.NomeSacado = "Þor þe Straße 2×3";
     },
     1, 235, 254, "THOR THE STRASSE 2X3"},
    {"carteira not a number", 1, c400, [](TQkTitulo& t) { t.SetCarteira("AB"); }, 0, 0, 0, "Carteira inválida", true},
    {"carteira of three digits", 1, c400, [](TQkTitulo& t) { t.SetCarteira("123"); }, 0, 0, 0, "carteira", true},
    {"240 version 30", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 50; }, 0,
     164, 228, "030" "00000" + std::string(20, ' ') + std::string(20, '0') + std::string(11, ' ') + "CSP000"},
    {"240 batch version 20", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 50; },
     1, 14, 16, "020"},
    {"240 version 84", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 84; }, 0,
     164, 228, "084" "00000" + std::string(20, ' ') + std::string(20, '0') + std::string(17, ' ')},
    {"240 batch version 43", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 84; },
     1, 14, 16, "043"},
    {"240 discount without a date", 1, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("5"); }, 2, 142, 165,
     "3" "00000000" "000000000000500"},
    {"240 discount of type 2", 1, c240,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("5");
         t.DataDesconto = DateTime::FromDate(2026, 12, 12);
         t.TipoDesconto = 2;
     },
     2, 142, 150, "2" "12122026"},
    {"240 later discounts", 1, c240,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("5");
         t.DataDesconto = DateTime::FromDate(2026, 12, 12);
         t.ValorDesconto2 = Money::Parse("3");
         t.DataDesconto2 = DateTime::FromDate(2026, 12, 13);
         t.ValorDesconto3 = Money::Parse("1");
         t.DataDesconto3 = DateTime::FromDate(2026, 12, 11);
     },
     4, 18, 65, "1" "13122026" "000000000000300" "1" "00000000" "000000000000100"},
    {"240 late interest", 1, c240, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.5"); }, 2, 118, 141,
     "1" "00000000" "000000000000150"},
    {"240 protest in 12 days", 1, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(12); }, 2, 221, 227, "1120   "},
    {"240 negativation", 1, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 4;
         t.DiasDeNegativacao = 30;
     },
     2, 221, 223, "830"},
    {"240 no protest", 1, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 3;
         t.SetDiasDeProtesto(12);
     },
     2, 221, 223, "300"},
    {"240 protest in 100 days", 1, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0, "dias de protesto",
     true},
    {"240 limit days", 1, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 224, 227, "0030"},
    {"240 no limit days but for registration", 1, c240,
     [](TQkTitulo& t) {
         t.DataBaixa = t.Vencimento().AddDays(30);
         t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar;
     },
     2, 16, 17, "02"},
    {"240 bank-numbered title", 1, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetCarteira("11");
         t.SetNossoNumero("0");
     },
     2, 38, 62, "00000000000000000000" "1" "1" "1" "11"},
    {"240 linked carteira", 1, c240,
     [](TQkTitulo& t) {
         t.SetCarteira("11");
         t.CaracTitulo = TQkCaracTitulo::tcVinculada;
     },
     2, 58, 58, "2"},
    {"240 species not listed", 1, c240, [](TQkTitulo& t) { t.EspecieDoc = "XY"; }, 0, 0, 0, "o Código Espécie \"XY\" do Banco do Brasil na remessa CNAB 240", true},
    {"240 address and CEP", 1, c240,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "sala 2";
         t.Sacado.CEP = "69000-000";
     },
     3, 74, 136, "RUA A 10 SALA 2" + std::string(40, ' ') + "69000000"},
    {"240 guarantor", 1, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "529.982.247-25";
     },
     3, 154, 169, "1" "000052998224725"},
    {"240 fixed fine", 1, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.DataMulta = DateTime::FromDate(2026, 12, 16);
     },
     4, 66, 89, "1" "16122026" "000000000001000"},
    {"240 message", 1, c240, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia", "outra"}; }, 4, 100, 111,
     "PAGUE EM DIA"},
    {"carteira 11", 21, c400, [](TQkTitulo& t) { t.SetCarteira("11"); }, 1, 108, 108, "1"},
    {"carteira not a number", 21, c400, [](TQkTitulo& t) { t.SetCarteira("AB"); }, 1, 108, 108, "0"},
    {"protest in 12 days", 21, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(12)); }, 1, 157,
     160, "P612"},
    // 120 days were written "12": refused
    {"protest in 120 days", 21, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0,
     "dias de protesto", true},
    {"two instructions", 21, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "1";
         t.Instrucao2 = "23";
     },
     1, 157, 160, "0123"},
    {"street and number", 21, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
     },
     1, 275, 281, "RUA A10"},
    // a CPF zero-filled on the right was another number
    {"beneficiary's CPF", 21, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
     },
     1, 2, 17, "01" "00052998224725"},
    {"fine 2 %", 21, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 73, 82, "1" "000000200"},
    {"discount date", 21, c400,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("5");
         t.DataDesconto = DateTime::FromDate(2026, 12, 12);
     },
     1, 174, 192, "121226" "0000000000500"},
    {"issued by the bank", 21, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 143, 149,
     "00000" "21"},
    // the bank has no codes for it: the record had a hole of seven positions
    {"pre-issued by the bank", 21, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitida", true},
    {"240 species in lower case", 21, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "02"},
    {"240 species NF", 21, c240, [](TQkTitulo& t) { t.EspecieDoc = "NF"; }, 2, 107, 108, "23"},
    {"240 carteira 11", 21, c240, [](TQkTitulo& t) { t.SetCarteira("11"); }, 2, 58, 58, "1"},
    {"240 carteira 13", 21, c240, [](TQkTitulo& t) { t.SetCarteira("13"); }, 2, 58, 58, "3"},
    {"240 protest", 21, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 6;
         t.SetDiasDeProtesto(15);
     },
     2, 221, 223, "915"},
    {"240 protest in 100 days", 21, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0,
     "dias de protesto", true},
    {"240 write-off", 21, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(45); }, 2, 224, 227, "1045"},
    {"240 CEP", 21, c240, [](TQkTitulo& t) { t.Sacado.CEP = "29000-000"; }, 3, 129, 136, "29000000"},
    {"240 messages", 21, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 4, 100, 141,
     "UM" + std::string(38, ' ') + "DO"},
    {"240 third message line", 21, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 5, 99, 102,
     "TRES"},
    {"240 carteira 01 in its group", 21, c240,
     [](TQkTitulo& t) {
         t.SetCarteira("1");
         t.SetValorDocumento(Money::Parse("150"));
     },
     6, 18, 124,
     "000006" "000000" + std::string(17, '0') + std::string(29, '0') + "000000" + std::string(17, '0') + "000" "000001"
     "00000000000015000"},
    {"240 file trailer counts", 21, c240, [](TQkTitulo&) {}, 7, 18, 35, "000001" "000008" "000000"},
    {"fine record", 341, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 2, 1, 23, "2" "2" "00000000" "0000000000250"},
    {"trailer after the fine", 341, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 3, 395, 400, "000004"},
    {"guarantor record", 341, c400,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "12345678901";
     },
     2, 122, 137, "01" "00012345678901"},
    {"protest in 10 days", 341, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(10); }, 1, 157, 160, "3400"},
    {"protest days", 341, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(10); }, 1, 392, 393, "10"},
    {"the title's own instruction stands", 341, c400,
     [](TQkTitulo& t) {
         t.SetTipoDiasProtesto(1);
         t.SetDiasDeProtesto(1);
         t.Instrucao1 = "05";
     },
     1, 157, 160, "0500"},
    {"no days when the negativation code says none", 341, c400,
     [](TQkTitulo& t) {
         t.SetDiasDeProtesto(10);
         t.CodigoNegativacao = 3;
     },
     1, 392, 393, "00"},
    // 120 days were written "12": refused
    {"protest in 120 days", 341, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0, "dias de protesto",
     true},
    {"negative discount", 341, c400, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("-5"); }, 1, 180, 192,
     "0000000000000"},
    {"species in lower case", 341, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "01"},
    {"species CT", 341, c400, [](TQkTitulo& t) { t.EspecieDoc = " CT "; }, 1, 148, 149, "06"},
    // a digit of two characters pushed the segment past its width
    {"240 account digit of two", 341, c240, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "12"; }, 0, 0, 0,
     "O Dígito da Conta do Itaú deve ter até 1 dígito.", true},
    {"record 61", 341, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 1, 31, "61" "0123" "00" "12345" "6" "102"
     "00000100" "1" "0" "R$  "},
    {"payment place of record 61", 341, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 237, 291,
     "PAGAR PREFERENCIALMENTE NAS AGENCIAS DO BANCO ITAU SA  "},
    {"message record 62", 341, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("102");
         t.Mensagem = {"um", "dois"};
     },
     2, 1, 75, "62" "UM" + std::string(67, ' ') + "DOIS"},
    {"no message, no record 62", 341, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 2, 1, 1, "9"},
    {"record 61 of the list's last carteira", 341, c400, [](TQkTitulo& t) { t.SetCarteira("196"); }, 1, 1, 17,
     "61" "0123" "00" "12345" "6" "196"},
    // record 61 is a carteira's only record: its fine, e-mail and guarantor have none of their own
    {"record 61 alone", 341, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("173");
         t.PercentualMulta = 2.5;
         t.Sacado.Email = "pagador@example.com";
         t.Sacado.SacadoAvalista.CNPJCPF = "12345678901";
     },
     2, 1, 1, "9"},
    {"240 species in lower case", 341, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "01"},
    {"240 species BDP", 341, c240, [](TQkTitulo& t) { t.EspecieDoc = "BDP"; }, 2, 107, 108, "18"},
    {"240 write-off in 5 days", 341, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(5); }, 2, 224,
     226, "105"},
    {"240 fine without a date", 341, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 66, 89,
     "2" "16122026" "000000000000200"},
    {"240 no segment R for a write-off", 341, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; },
     4, 1, 29, "34100015         000004" "000001"},
    {"240 file trailer counts the segments", 341, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 5, 18, 29, "000001" "000006"},
    {"species code", 3, c240, [](TQkTitulo&) {}, 2, 107, 109, "02N"},
    {"protest in 3 days", 3, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(3)); }, 2, 221, 223,
     "203"},
    {"protest in 10 days", 3, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 2, 221, 223,
     "110"},
    {"protest in 120 days", 3, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0,
     "dias de protesto", true},
    {"fine on the day after", 3, c240, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 4, 66, 89,
     "2" "16122026" "000000000000250"},
    {"CEP with a hyphen", 3, c240, [](TQkTitulo& t) { t.Sacado.CEP = "69000-000"; }, 3, 129, 136, "69000000"},
    {"name right-aligned", 3, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "Joao Silva"; }, 3, 34, 73,
     "                              JOAO SILVA"},
    {"pre-issued by the bank", 3, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitida", true},
    {"carteira 001 has no digit", 3, c240,
     [](TQkTitulo& t) {
         t.SetCarteira("001");
         t.SetNossoNumero("12345");
     },
     2, 38, 58, "12345               1"},
    // a convênio of seven outside carteira 001: its barcode cannot carry it, and its file is refused too
    {"seven-character convênio", 3, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().Convenio = "1234567";
         t.SetNossoNumero("100");
     },
     0, 0, 0, "O Convênio do Banco da Amazônia deve ter até 4 dígitos fora da carteira 001", true},
    {"bank-numbered title without a number", 3, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetCarteira("11");
         t.SetNossoNumero("0");
     },
     2, 38, 57, "0                   "},
    {"bank-numbered title with a long number", 3, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetCarteira("11");
         t.SetNossoNumero("1234567890123456");
     },
     2, 38, 54, "12345678901234561"},
    // Cresol SC/RS: its header's company code is the convênio and its name is left-aligned
    {"header", kCresolSCRS, c400, [](TQkTitulo&) {}, 0, 27, 94,
     "00000000000000012345" "LOJA EXEMPLO LTDA             " "237" "BRADESCO       "},
    {"defaults", kCresolSCRS, c400, [](TQkTitulo&) {}, 1, 21, 110,
     "0009001230012345" "6" + std::string(28, ' ') + "00000" "00000000100P" + std::string(10, ' ') + "2" +
         std::string(12, ' ') + "2  01"},
    {"fine as an amount of 150.00", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 3;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("150"));
     },
     1, 66, 70, "20200"},
    {"fine as an amount, no value", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 3;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money());
     },
     1, 66, 70, "20000"},
    {"fine of 99.99 %", kCresolSCRS, c400, [](TQkTitulo& t) { t.PercentualMulta = 99.99; }, 1, 66, 70, "29999"},
    {"fine of 100 % does not fit", kCresolSCRS, c400, [](TQkTitulo& t) { t.PercentualMulta = 100; }, 0, 0, 0,
     "multa de 100,00%", true},
    {"CEP with its hyphen", kCresolSCRS, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334,
     "12345678"},
    {"address", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Bairro = "Centro";
         t.Sacado.Cidade = "Lages";
         t.Sacado.UF = "SC";
     },
     1, 275, 314, "RUA A 10 CENTRO LAGES SC                "},
    {"species with blanks", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = " DM "; }, 1, 148, 149, "02"},
    {"species DAM", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = "DAM"; }, 1, 148, 149, "28"},
    {"species unlisted", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = "DMI"; }, 0, 0, 0, "o Código Espécie \"DMI\" da Cresol SC/RS na remessa CNAB 400", true},
    {"species in lower case", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "02"},
    {"discount before 2000", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.DataDesconto = DateTime::FromDate(1999, 12, 31);
         t.ValorDesconto = Money::Parse("1");
     },
     1, 174, 192, "000000" "0000000000100"},
    {"bank-numbered title without number", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     1, 71, 82, "000000000000"},
    {"beneficiary-numbered title keeps its digit", kCresolSCRS, c400,
     [](TQkTitulo& t) { t.SetNossoNumero("2"); }, 1, 71, 82, "00000000002P"},
    {"one message line stays in the detail", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; },
     1, 335, 346, "PAGUE EM DIA"},
    {"one message line, no record 2", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2,
     1, 1, "9"},
    {"three message lines", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 2, 1,
     165, "2DOIS" + std::string(76, ' ') + "TRES" + std::string(76, ' ') + "    "},
    {"message record's title", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 2, 360,
     400, "       009001230012345600000000100P000003"},
    {"a sixth line is not written", kCresolSCRS, c400,
     [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5", "seis"}; }, 2, 242, 327, "5" + std::string(79, ' ') + "000000"},
    {"trailer after a message", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 3, 1, 400,
     "9" + std::string(393, ' ') + "000004"},
    {"value changed", kCresolSCRS, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaAlterarValorTitulo; }, 1, 109, 110, "20"},
    // Uniprime Norte do Paraná: the first message line reaches the file, in the first message's place
    {"first message line", 84, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia até o vencimento"}; }, 1, 315,
     326, "PAGUE EM DIA"},
    {"defaults", 84, c400, [](TQkTitulo&) {}, 1, 63, 110,
     "084" "0" "0000" "00000000100P" + std::string(10, ' ') + "2" + std::string(15, ' ') + "01"},
    {"acceptance and instructions", 84, c400, [](TQkTitulo&) {}, 1, 148, 160, "01N000000" "0000"},
    {"fine of 2 %", 84, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 66, 70, "20200"},
    {"species Outros", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = "Outros"; }, 1, 148, 149, "99"},
    {"species with blanks", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = " DM "; }, 1, 148, 149, "01"},
    {"species unlisted", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = "XYZ"; }, 0, 0, 0, "o Código Espécie \"XYZ\" da Uniprime Norte do Paraná na remessa CNAB 400", true},
    {"species in lower case", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "01"},
    {"bank-numbered title without number", 84, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     1, 71, 82, "000000000000"},
    {"payer's address, CEP, district, city and state", 84, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "sala 2";
         t.Sacado.CEP = "86010-000";
         t.Sacado.Bairro = "Centro";
         t.Sacado.Cidade = "Londrina";
         t.Sacado.UF = "PR";
     },
     1, 275, 394,
     "RUA A 10 SALA 2" + std::string(25, ' ') + std::string(12, ' ') + "86010000" + "CENTRO" + std::string(14, ' ') +
         "LONDRINA" + std::string(30, ' ') + "PR"},
    {"two message lines", 84, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "Dois é o último"}; }, 2, 1, 400,
     "2DOIS E O ULTIMO" + std::string(65, ' ') + std::string(240, ' ') + std::string(45, ' ') +
         "009" "00123" "0012345" "6" "00000000100" "P" "000003"},
    {"trailer after a message", 84, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 3, 1, 1, "9"},
    // Citibank: the guarantor's document is a number, zeros on the left
    {"guarantor's CPF", 745, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.CNPJCPF = "123.456.789-09";
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.NomeAvalista = "Fiador";
     },
     3, 154, 175, "1" "000012345678909" "FIADOR"},
    {"no guarantor", 745, c240, [](TQkTitulo&) {}, 3, 154, 169, "0" "000000000000000"},
    {"protest in 5 days", 745, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 2, 221,
     224, "1052"},
    {"protest on the due date", 745, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 2, 221, 223,
     "300"},
    {"protest in 100 days does not fit", 745, c240,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0, "dias de protesto", true},
    {"species dmi", 745, c240, [](TQkTitulo& t) { t.EspecieDoc = "dmi"; }, 2, 107, 108, "03"},
    {"species DS", 745, c240, [](TQkTitulo& t) { t.EspecieDoc = "DS"; }, 0, 0, 0, "o Código Espécie \"DS\" do Citibank na remessa CNAB 240", true},
    {"discount without date", 745, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("1"); }, 2, 142, 165,
     "1" "15122026" "000000000000100"},
    {"address with its number", 745, c240,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Av. Paulista";
         t.Sacado.Numero = "1000";
         t.Sacado.CEP = "01310-100";
     },
     3, 74, 136, "AV. PAULISTA, 1000" + std::string(22, ' ') + std::string(15, ' ') + "01310100"},
    {"write-off after the due date", 745, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2,
     224, 224, "1"},
    {"movement of a discount", 745, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaConcederDesconto; }, 3, 16, 17, "07"},
    // Daycoval: interest is written; 2-3 is the beneficiary's kind, 219-220 the payer's
    {"interest", 707, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 1, 157, 173,
     "0000" "0000000000123"},
    {"beneficiary and payer kinds", 707, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("52998224725");
         t.Sacado.Pessoa = TQkPessoa::pOutras;
     },
     1, 1, 17, "101" "00052998224725"},
    {"payer of another kind", 707, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219, 220,
     "03"},
    {"modality 4", 707, c400, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 4; }, 1, 63, 110,
     "00000100" "0000000000100" + std::string(24, ' ') + "401"},
    {"species CH", 707, c400, [](TQkTitulo& t) { t.EspecieDoc = "CH"; }, 0, 0, 0, "o Código Espécie \"CH\" do Daycoval na remessa CNAB 400", true},
    {"species ds", 707, c400, [](TQkTitulo& t) { t.EspecieDoc = "ds"; }, 1, 148, 149, "09"},
    {"discount date", 707, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2026, 12, 10); }, 1, 174,
     179, "101226"},
    {"CEP zero-filled on the right", 707, c400, [](TQkTitulo& t) { t.Sacado.CEP = "86010"; }, 1, 327, 334,
     "86010000"},
    {"three NF-e in one record", 707, c400,
     [](TQkTitulo& t) {
         for (int n = 1; n <= 3; ++n)
             t.ListaDadosNFe.push_back({std::string(44, char('0' + n)), "NF" + std::to_string(n),
                                        DateTime::FromDate(2026, 12, n), Money::Parse(std::to_string(n * 100))});
     },
     2, 1, 400,
     "4" "NF1" + std::string(12, ' ') + "0000000010000" "01122026" + std::string(44, '1') + "NF2" +
         std::string(12, ' ') + "0000000020000" "02122026" + std::string(44, '2') + "NF3" + std::string(12, ' ') +
         "0000000030000" "03122026" + std::string(44, '3') + std::string(153, ' ') + "000003"},
    {"a fourth NF-e opens a second record", 707, c400,
     [](TQkTitulo& t) {
         for (int n = 1; n <= 4; ++n)
             t.ListaDadosNFe.push_back({"123", "NF" + std::to_string(n), DateTime::FromDate(2026, 12, n), Money()});
     },
     3, 1, 20, "4" "NF4" + std::string(12, ' ') + "0000"},
    {"trailer after the NF-e", 707, c400,
     [](TQkTitulo& t) {
         for (int n = 1; n <= 4; ++n) t.ListaDadosNFe.push_back({"123", "NF", DateTime(), Money()});
     },
     4, 1, 1, "9"},
    // ABC Brasil: instruction codes are numbers, zeros on the left
    {"instruction 6", 246, c400, [](TQkTitulo& t) { t.Instrucao1 = "6"; }, 1, 157, 160, "0600"},
    {"protest in 10 days", 246, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 157,
     160, "0600"},
    {"protest days", 246, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392, 393,
     "10"},
    {"protest after instruction 02", 246, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "02";
         t.SetDataProtesto(t.Vencimento().AddDays(10));
     },
     1, 157, 160, "0206"},
    {"carteira 201", 246, c400, [](TQkTitulo& t) { t.SetCarteira("201"); }, 1, 143, 147, "00000"},
    {"carteira 201 code", 246, c400, [](TQkTitulo& t) { t.SetCarteira("201"); }, 1, 108, 110, "601"},
    {"carteira 102", 246, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 108, 108, "4"},
    {"carteira 5 with the agency", 246, c400, [](TQkTitulo& t) { t.SetCarteira("5"); }, 1, 140, 147, "033" "01234"},
    {"carteira of two digits does not fit", 246, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 0, 0, 0,
     "carteira", true},
    {"species in lower case", 246, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "01"},
    {"species LC", 246, c400, [](TQkTitulo& t) { t.EspecieDoc = "LC"; }, 1, 148, 149, "07"},
    {"fine of 2 %", 246, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 78, 82, "40200"},
    {"interest date", 246, c400, [](TQkTitulo& t) { t.DataMoraJuros = DateTime::FromDate(2026, 12, 16); }, 1, 102,
     107, "161226"},
    {"three message lines", 246, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 5, 1, 7,
     "9000006"},
    {"message line", 246, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 3, 1, 53,
     "2" + std::string(16, ' ') + "12340000123456700000" + std::string(10, ' ') + "01" "DOIS"},
    {"a person beneficiary names the guarantor", 246, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
         t.Sacado.SacadoAvalista.NomeAvalista = "Fiador";
     },
     1, 1, 3, "101"},
    {"the guarantor of a person beneficiary", 246, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
         t.Sacado.SacadoAvalista.NomeAvalista = "Fiador";
     },
     1, 352, 357, "FIADOR"},
    {"a company beneficiary names no guarantor", 246, c400,
     [](TQkTitulo& t) { t.Sacado.SacadoAvalista.NomeAvalista = "Fiador"; }, 1, 352, 381, std::string(30, ' ')},
    // HSBC: species, protest days, the complement's rules, the CEP's digits; a CNR number does not fit
    {"species DM, which HSBC does not code", 399, c400, [](TQkTitulo& t) { t.EspecieDoc = "DM"; }, 0, 0, 0,
     "o Código Espécie \"DM\" do HSBC na remessa CNAB 400", true},
    {"species DP", 399, c400, [](TQkTitulo& t) { t.EspecieDoc = "DP"; }, 1, 148, 149, "01"},
    {"no protest", 399, c400, [](TQkTitulo&) {}, 1, 392, 393, "  "},
    {"protest in 5 days", 399, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 1, 392, 393, "05"},
    {"protest in 120 days", 399, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0,
     "os dias de protesto", true},
    {"a discount date of the last century", 399, c400,
     [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(1999, 12, 31); }, 1, 74, 79, "000000"},
    {"fine by instruction 15", 399, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.Instrucao1 = "15";
         t.DataMoraJuros = DateTime::FromDate(2023, 7, 10);
     },
     1, 206, 218, "1007230200   "},
    {"fine by instruction 24", 399, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.Instrucao1 = "24";
         t.SetValorDocumento(Money::Parse("150"));
     },
     1, 206, 218, "0000000300000"},
    {"instruction 15 without a fine", 399, c400, [](TQkTitulo& t) { t.Instrucao1 = "15"; }, 1, 206, 218,
     "0000000000000"},
    {"abatement granted", 399, c400,
     [](TQkTitulo& t) {
         t.OcorrenciaOriginal.Tipo = OK::RemessaConcederAbatimento;
         t.ValorAbatimento = Money::Parse("10.50");
     },
     1, 109, 110, "04"},
    {"abatement in the complement", 399, c400,
     [](TQkTitulo& t) {
         t.OcorrenciaOriginal.Tipo = OK::RemessaConcederAbatimento;
         t.ValorAbatimento = Money::Parse("10.50");
     },
     1, 206, 218, "0000000001050"},
    {"a fine of 100 % does not fit", 399, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 100;
         t.Instrucao1 = "73";
     },
     0, 0, 0, "o percentual da multa", true},
    {"a CEP with its hyphen", 399, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334, "12345678"},
    {"a CNR number and its check take 16 digits", 399, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("CNR");
         t.SetNossoNumero("12345");
     },
     0, 0, 0, "nosso numero", true},
    // Pine
    {"the beneficiary numbers: number, digit, carteira D", 643, c400, [](TQkTitulo&) {}, 1, 63, 108,
     "00000001003" + std::string(16, ' ') + "0" + std::string(13, '0') + "00  D"},
    {"the bank numbers: eleven zeros, carteira 1", 643, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 63, 108,
     std::string(11, '0') + std::string(16, ' ') + "0" + std::string(13, '0') + "00  1"},
    // a fine is a percentage unless the title says it is fixed
    {"fine of 2 %", 643, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 90, 105, "2" "0000000020000" "00"},
    {"fixed fine of 2,00 from the 3rd day", 643, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.MultaValorFixo = true;
         t.DataMulta = t.Vencimento().AddDays(3);
     },
     1, 90, 105, "1" "0000000000200" "03"},
    {"fine 120 days after", 643, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(120);
     },
     0, 0, 0, "dias da multa", true},
    {"protest in 5 days", 643, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 392, 394,
     "050"},
    {"protest in 100 days", 643, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias de protesto", true},
    {"interest of 14 digits", 643, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("100000000000"); }, 0, 0,
     0, "juros", true},
    {"no SeuNumero: the document", 643, c400, [](TQkTitulo&) {}, 1, 111, 120, "NF-0      "},
    {"SeuNumero", 643, c400, [](TQkTitulo& t) { t.SeuNumero = "S-77"; }, 1, 111, 120, "S-77      "},
    {"species OU", 643, c400, [](TQkTitulo& t) { t.EspecieDoc = "OU"; }, 1, 148, 150, "99N"},
    {"species outside the table", 643, c400, [](TQkTitulo& t) { t.EspecieDoc = " XX "; }, 0, 0, 0, "o Código Espécie \"XX\" do Pine na remessa CNAB 400", true},
    {"payer's CEP right-aligned digits", 643, c400, [](TQkTitulo& t) { t.Sacado.CEP = "1234-5"; }, 1, 327, 334,
     "   12345"},
    {"instruction 94: the message line in the guarantor's place", 643, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "94";
         t.Mensagem = {"Nao receber apos o vencimento"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     1, 352, 391, "NAO RECEBER APOS O VENCIMENTO           "},
    {"instruction 94 and one line: the next record is the guarantor's", 643, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "94";
         t.Mensagem = {"Nao receber apos o vencimento"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     2, 1, 1, "5"},
    {"instruction 94 and three lines: the second and third", 643, c400,
     [](TQkTitulo& t) {
         t.Instrucao2 = "94";
         t.Mensagem = {"um", "dois", "tres"};
     },
     2, 1, 141, "20" "DOIS" + std::string(65, ' ') + "TRES" + std::string(65, ' ') + " "},
    {"seven lines: the first five", 643, c400,
     [](TQkTitulo& t) { t.Mensagem = {"l1", "l2", "l3", "l4", "l5", "l6", "l7"}; }, 2, 279, 400,
     "L5" + std::string(67 + 47, ' ') + "000003"},
    {"seven lines: one message record", 643, c400,
     [](TQkTitulo& t) { t.Mensagem = {"l1", "l2", "l3", "l4", "l5", "l6", "l7"}; }, 3, 1, 1, "9"},
    {"a guarantor's CEP with its hyphen keeps every digit", 643, c400,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "529.982.247-25";
         t.Sacado.SacadoAvalista.CEP = "30110-012";
         t.Sacado.SacadoAvalista.UF = "MG";
     },
     2, 122, 214, "01" "00052998224725" + std::string(40 + 12, ' ') + "30110012" + std::string(15, ' ') + "MG"},
    {"two NF-e: the third entry is empty", 643, c400,
     [](TQkTitulo& t) {
         t.ListaDadosNFe = {{"12345678901234567890123456789012345678901234", "123", DateTime::FromDate(2026, 12, 1),
                             Money::Parse("10.5")},
                            {"1", "124", DateTime::FromDate(2026, 12, 2), Money::Parse("1")}};
     },
     2, 1, 400,
     "4" "123            " "0000000001050" "01122026" "12345678901234567890123456789012345678901234"
     "124            " "0000000000100" "02122026" + std::string(43, '0') + "1" + std::string(15, ' ') +
         std::string(65, '0') + std::string(153, ' ') + "000003"},
    {"a message line and a guarantor: the guarantor's record fourth", 643, c400,
     [](TQkTitulo& t) {
         t.Mensagem = {"Pague em dia"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     3, 1, 1, "5"},
    {"a message line and a guarantor: five lines", 643, c400,
     [](TQkTitulo& t) {
         t.Mensagem = {"Pague em dia"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     4, 1, 400, "9" + std::string(393, ' ') + "000005"},
    {"four NF-e: two records", 643, c400,
     [](TQkTitulo& t) { t.ListaDadosNFe.resize(4); }, 3, 1, 1, "4"},
    // Alfa
    {"the header's movement code", 25, c400, [](TQkTitulo&) {}, 0, 108, 117, " 320000001"},
    {"the first message line, the only one the application sends", 25, c400,
     [](TQkTitulo& t) { t.Mensagem = {"Não receber após"}; }, 2, 1, 81, "2" "NAO RECEBER APOS" + std::string(64, ' ')},
    {"five message lines", 25, c400, [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5"}; }, 0, 0, 0,
     "no máximo 4", true},
    {"the bank numbers: zeros in the detail", 25, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 71, 82,
     std::string(12, '0')},
    {"the bank numbers: zeros in the message", 25, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.Mensagem = {"linha"};
     },
     2, 383, 394, std::string(12, '0')},
    // its barcode and message record carry the account's digit as a digit: an X would be lost there
    {"account digit X", 25, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "X"; }, 0, 0, 0,
     "O Dígito da Conta do Banco Alfa deve ser um dígito: o código de barras não leva X.", true},
    {"account digit in the message", 25, c400, [](TQkTitulo& t) { t.Mensagem = {"linha"}; }, 2, 367, 382,
     "009" "00123" "0012345" "6"},
    {"species with blanks", 25, c400, [](TQkTitulo& t) { t.EspecieDoc = " NP "; }, 1, 148, 149, "02"},
    {"species outside the table", 25, c400, [](TQkTitulo& t) { t.EspecieDoc = "DS"; }, 0, 0, 0, "o Código Espécie \"DS\" do Banco Alfa na remessa CNAB 400", true},
    {"a kind without a code", 25, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaProtestoFinsFalimentares; }, 1, 109, 110, "01"},
    {"protest in 5 days", 25, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 157,
     160, "0605"},
    {"protest in 120 days", 25, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0,
     "instrucao de protesto", true},
    // Rendimento
    {"the nosso número, so the bank can match the title", 633, c400, [](TQkTitulo&) {}, 1, 63, 73, "00000000100"},
    {"the beneficiary's kind, whatever the payer's", 633, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 1, 17, "102" "11222333000181"},
    {"the payer's kind", 633, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 219, 234, "01" "00052998224725"},
    {"a fixed fine of 5 on 250 is 2 %", 633, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("250"));
     },
     1, 90, 105, "2" "0000000020000" "01"},
    {"the first message line", 633, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2, 1, 82,
     "20" "PAGUE EM DIA" + std::string(68, ' ')},
    {"five message lines", 633, c400, [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5"}; }, 0, 0, 0,
     "no máximo 4", true},
    {"protest in 100 days", 633, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias de protesto", true},
    {"protest in 5 days", 633, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 392,
     400, "05" "0000002"},
    {"a pledged title", 633, c400, [](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcCaucionada; }, 0, 0, 0,
     "simples ou vinculada", true},
    {"a linked title", 633, c400, [](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcVinculada; }, 1, 108, 108,
     "2"},
    // Inter
    {"a fixed fine of 2,50", 77, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.MultaValorFixo = true;
     },
     1, 66, 83, "1" "0000000000250" "0000"},
    {"a fine of 2,5 %", 77, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 1, 66, 83,
     "2" + std::string(13, '0') + "0250"},
    {"no fine: no fine date", 77, c400, [](TQkTitulo& t) { t.DataMulta = t.Vencimento().AddDays(1); }, 1, 66, 89,
     "0" + std::string(23, '0')},
    {"interest of 1,50 a day", 77, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.5"); }, 1, 160, 177,
     "1" "0000000000150" "0000"},
    {"interest of 2 % a month", 77, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("2");
         t.CodigoMoraJuros = 1;
     },
     1, 160, 177, "2" + std::string(13, '0') + "0200"},
    {"no interest", 77, c400, [](TQkTitulo&) {}, 1, 160, 183, "0" + std::string(23, '0')},
    {"no payment limit", 77, c400, [](TQkTitulo&) {}, 1, 140, 141, "00"},
    {"a payment limit 10 days after", 77, c400,
     [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento().AddDays(10); }, 1, 140, 141, "10"},
    {"a payment limit before the due date", 77, c400,
     [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento().AddDays(-1); }, 0, 0, 0, "anterior ao vencimento", true},
    {"a payment limit 120 days after", 77, c400,
     [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento().AddDays(120); }, 0, 0, 0, "99 dias", true},
    {"species NP", 77, c400, [](TQkTitulo& t) { t.EspecieDoc = "NP"; }, 0, 0, 0, "o Código Espécie \"NP\" do Banco Inter na remessa CNAB 400", true},
    {"a one-letter species", 77, c400, [](TQkTitulo& t) { t.EspecieDoc = "X"; }, 0, 0, 0, "o Código Espécie \"X\" do Banco Inter na remessa CNAB 400", true},
    {"an address of single blanks", 77, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua São João ";
         t.Sacado.Bairro = "Centro";
         t.Sacado.UF = "MG";
     },
     1, 277, 316, "RUA SAO JOAO CENTRO MG" + std::string(18, ' ')},
    {"two message lines in one", 77, c400, [](TQkTitulo& t) { t.Mensagem = {"linha um", "linha dois"}; }, 1, 325,
     394, "LINHA UM LINHA DOIS" + std::string(51, ' ')},
    // BS2
    {"the beneficiary's digits, whatever the payer's document", 218, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 17, 31, "2" "11222333000181"},
    {"the payer's digits", 218, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 219, 234, "01" "00052998224725"},
    {"no guarantor: blanks", 218, c400, [](TQkTitulo&) {}, 1, 352, 391, std::string(40, ' ')},
    {"the guarantor's name", 218, c400, [](TQkTitulo& t) { t.Sacado.SacadoAvalista.NomeAvalista = "Avalista São"; },
     1, 352, 391, "AVALISTA SAO" + std::string(28, ' ')},
    {"a write-off", 218, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 1, 110, 111,
     "09"},
    {"another payer kind", 218, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219, 220,
     "99"},
    {"no discount, whatever its date", 218, c400,
     [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2026, 12, 1); }, 1, 174, 194, std::string(21, '0')},
    {"a fine of 2 %", 218, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 195, 213,
     "00000000200" "04012027"},
    // Sofisa: Santander's carteiras, 101 collected by the beneficiary's branch
    {"carteira 101: code 5 and the collecting branch", 637, c400, [](TQkTitulo&) {}, 1, 108, 147,
     "5" "01" "NF-0      " "151226" "0000000123450" "033" "01234"},
    {"carteira 102: code 4, no collecting branch", 637, c400, [](TQkTitulo& t) { t.SetCarteira("102"), t.QkBoleto().Cedente().Modalidade = "102"; }, 1, 143,
     147, "00000"},
    {"carteira 102's code", 637, c400, [](TQkTitulo& t) { t.SetCarteira("102"), t.QkBoleto().Cedente().Modalidade = "102"; }, 1, 108, 108, "4"},
    {"a carteira of two digits", 637, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 0, 0, 0, "carteira inválida",
     true},
    {"protest on the due date", 637, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 1, 157, 160,
     "0000"},
    {"protest later, instruction 1 empty", 637, c400,
     [](TQkTitulo& t) {
         t.Instrucao2 = "02";
         t.SetDataProtesto(t.Vencimento().AddDays(5));
     },
     1, 157, 160, "0602"},
    {"protest later, instruction 1 set", 637, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "03";
         t.SetDataProtesto(t.Vencimento().AddDays(5));
     },
     1, 157, 160, "0306"},
    {"protest days", 637, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 392, 394,
     "050"},
    {"three message lines", 637, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 2, 1, 400,
     "20" "UM" + std::string(67, ' ') + "DOIS" + std::string(65, ' ') + "TRES" + std::string(65, ' ') +
         std::string(185, ' ') + "000003"},
    {"seven message lines: one record", 637, c400,
     [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5", "6", "7"}; }, 3, 1, 1, "9"},
    {"species LC", 637, c400, [](TQkTitulo& t) { t.EspecieDoc = "LC"; }, 1, 148, 150, "07N"},
    {"a one-letter species", 637, c400, [](TQkTitulo& t) { t.EspecieDoc = "X"; }, 0, 0, 0, "o Código Espécie \"X\" do Sofisa na remessa CNAB 400", true},
    {"accepted, still N", 637, c400, [](TQkTitulo& t) { t.Aceite = 0; }, 1, 150, 150, "N"},
    {"another payer kind", 637, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219, 220, "99"},
    {"no guarantor: blanks, never the payer", 637, c400, [](TQkTitulo&) {}, 1, 352, 381, std::string(30, ' ')},
    {"the guarantor", 637, c400, [](TQkTitulo& t) { t.Sacado.SacadoAvalista.NomeAvalista = "Avalista"; }, 1, 352,
     381, "AVALISTA" + std::string(22, ' ')},
    {"a fine of 2 % from the 3rd day", 637, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(3);
     },
     1, 90, 105, "2" "0000000000200" "03"},
    // CrediSIS: a registration as the boleto screens create it, then its fine record
    {"registration", 97, c400, [](TQkTitulo&) {}, 1, 1, 110,
     "1" "02" "11222333000181" "0123" "4" "00012345" "6" + std::string(6, ' ') + std::string(25, ' ') +
         "00000000100" "7" "0000" + std::string(7, ' ') + "001" "0000000000000" + std::string(5, ' ') + "17" "01"},
    {"species DM is its FEBRABAN code", 97, c400, [](TQkTitulo&) {}, 1, 148, 149, "02"},
    {"no protest: instruction 07", 97, c400, [](TQkTitulo&) {}, 1, 157, 160, "0700"},
    {"fine record follows", 97, c400, [](TQkTitulo&) {}, 2, 1, 22, "599" "9" "000000" "000000000000"},
    {"fine of 2.5 %", 97, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     2, 1, 22, "599" "2" "161226" "000000000250"},
    {"convênio of six digits", 97, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "123456"; }, 1, 32,
     73, "123456" + std::string(25, ' ') + "12345600010"},
    // a convênio of seven, which its barcode and nosso número cannot carry, gives no file either
    {"convênio of seven", 97, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "1234567"; }, 0, 0, 0,
     "O Convênio do CrediSIS deve ter de 1 a 6 dígitos", true},
    // CrediSIS CNAB 240: amounts in cents (1.50 is 150, never 15000), counts per file
    {"240 interest of 1.50", 97, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"240 discount without a date", 97, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("2"); }, 2, 142, 165,
     "3" "00000000" "000000000000200"},
    {"240 species ME by its code", 97, c240, [](TQkTitulo& t) { t.EspecieDoc = "ME"; }, 2, 107, 108, "21"},
    {"240 species outside the list", 97, c240, [](TQkTitulo& t) { t.EspecieDoc = "NE"; }, 0, 0, 0, "Código Espécie", true},
    {"240 protest in 10 calendar days", 97, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); },
     2, 221, 223, "110"},
    {"240 protest days over 99", 97, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0,
     0, "dias de protesto", true},
    {"240 pre-issued by the bank", 97, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitidos", true},
    {"240 write-off", 97, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 4, 16, 17, "50"},
    {"240 fine of 2 % dated by the interest", 97, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     4, 66, 89, "2" "16122026" "000000000020000"},
    {"240 second discount", 97, c240,
     [](TQkTitulo& t) {
         t.TipoDesconto2 = 1;
         t.DataDesconto2 = DateTime::FromDate(2026, 12, 14);
         t.ValorDesconto2 = Money::Parse("3");
     },
     4, 18, 41, "1" "14122026" "000000000000300"},
    {"240 one title: batch of 5 records", 97, c240, [](TQkTitulo&) {}, 5, 18, 23, "000005"},
    {"240 one title: file of 7 records", 97, c240, [](TQkTitulo&) {}, 6, 24, 29, "000007"},
    {"discounted carteira 17", 97, c400, [](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcDescontada; }, 1, 102,
     106, "04DSC"},
    {"carteira 18 has no kind", 97, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("18");
         t.CaracTitulo = TQkCaracTitulo::tcDescontada;
     },
     1, 102, 106, "     "},
    {"carteira 12 numbered by the bank", 97, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("12");
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
     },
     1, 63, 74, "00000000000 "},
    {"discount without date", 97, c400, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("1"); }, 1, 174, 179,
     "777777"},
    {"discount date without discount", 97, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2026, 12, 1); },
     1, 174, 179, "000000"},
    {"protest in 3 days", 97, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(3)); }, 1, 157, 160,
     "0300"},
    {"protest in 3 days, no count", 97, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(3)); }, 1,
     392, 393, "  "},
    {"protest in 10 days", 97, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392,
     393, "10"},
    {"protest in 100 days does not fit", 97, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0, "dias de protesto", true},
    {"a species outside the list", 97, c400, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0, "Código Espécie", true},
    {"address without complement", 97, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
     },
     1, 275, 314, "RUA A, 10, " + std::string(29, ' ')},
    {"Unicred RS branch, account and their block", 91, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("0101"); }, 1, 2, 37,
     "00101" "4" "000000012345" "6" "0" "009" "0010100123456"},
    {"Unicred RS nosso número twice", 91, c400, [](TQkTitulo&) {}, 1, 68, 82, "000000000001008"},
    {"Unicred RS an account digit of two", 91, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; },
     0, 0, 0, "O Dígito da Conta da Unicred RS deve ter até 1 dígito.", true},
    {"Unicred RS an agency digit of two", 91, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().AgenciaDigito = "4X"; }, 0, 0, 0,
     // its CNAB 400 records write the agency's digit as a number: no X either
     "O Dígito da Agência da Unicred RS deve ser um dígito.", true},
    {"Unicred RS protest in 30 days", 91, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(30)); },
     1, 157, 160, "0630"},
    {"Unicred RS protest in 120 days", 91, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "instrucoes", true},
    {"Unicred RS discount", 91, c400,
     [](TQkTitulo& t) {
         t.DataDesconto = DateTime::FromDate(2027, 3, 15);
         t.ValorDesconto = Money::Parse("12.34");
     },
     1, 174, 192, "150327" "0000000001234"},
    {"Unicred RS late-interest and discount codes", 91, c240,
     [](TQkTitulo& t) {
         t.CodigoMoraJuros = 1;
         t.IndicadorDesconto = true;
     },
     2, 118, 142, "2" "        " "000000000000000" "1"},
    {"Unicred RS fine as an amount", 91, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.SetValorDocumento(Money::Parse("150"));
     },
     4, 1, 89, "0910001300003R 01" + std::string(48, ' ') + "1" + std::string(8, ' ') + "000000000000300"},
    {"Unicred RS fine as a percentage", 91, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = 1;
     },
     4, 66, 89, "2" + std::string(8, ' ') + "000000000000250"},
    {"Unicred RS no fine, no segment R", 91, c240, [](TQkTitulo&) {}, 4, 8, 8, "5"},
    {"Unicred RS protest of 120 days in 240", 91, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0,
     "dias de protesto", true},
    {"Unicred ES discount value and date", 136, c400,
     [](TQkTitulo& t) {
         t.DataDesconto = DateTime::FromDate(2027, 3, 15);
         t.ValorDesconto = Money::Parse("12.34");
         t.DescontoPorDia = Money::Parse("0.5");
     },
     1, 174, 192, "150327" "0000000001234"},
    {"Unicred ES discount dated 1999", 136, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(1999, 12, 31); },
     1, 174, 179, "000000"},
    {"Unicred ES discount dated 2000", 136, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2000, 1, 1); },
     1, 174, 179, "010100"},
    {"Unicred ES fine rounded, not cut", 136, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.SetValorDocumento(Money::Parse("99.99"));
     },
     1, 93, 106, "0" "1" "0000000250" "5" "N"},
    {"Unicred ES fine in hundredths", 136, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = 1;
     },
     1, 94, 104, "2" "0000000250"},
    {"Unicred ES fixed fine goes as its amount under code 1", 136, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.CodigoMulta = 1;
         t.SetValorDocumento(Money::Parse("200"));
     },
     1, 94, 104, "1" "0000001000"},
    {"Unicred ES late interest and its code", 136, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.23");
         t.CodigoMoraJuros = 3;
     },
     1, 105, 105, "3"},
    {"Unicred ES late interest value", 136, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 1, 161,
     173, "0000000000123"},
    {"Unicred ES no late interest whatever its code", 136, c400, [](TQkTitulo& t) { t.CodigoMoraJuros = 1; }, 1, 105,
     105, "5"},
    {"Unicred ES rebate of a registration not written", 136, c400,
     [](TQkTitulo& t) { t.ValorAbatimento = Money::Parse("10"); }, 1, 206, 218, "0000000000000"},
    {"Unicred ES rebate granted", 136, c400,
     [](TQkTitulo& t) {
         t.ValorAbatimento = Money::Parse("10");
         t.OcorrenciaOriginal.Tipo = OK::RemessaConcederAbatimento;
     },
     1, 206, 218, "0000000001000"},
    {"Unicred ES stop protest and keep", 136, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaSustarProtestoEManterEmCarteira; }, 1, 109, 110, "11"},
    {"Unicred ES cancel protest has no 400 code", 136, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; }, 1, 109, 110, "01"},
    {"Unicred ES protest in 30 days", 136, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(30)); },
     1, 157, 160, "0030"},
    {"Unicred ES protest in 120 days", 136, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Unicred ES an account digit of two", 136, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; }, 0, 0, 0,
     "O Dígito da Conta da Unicred ES deve ter até 1 dígito.", true},
    {"Unicred ES layout 944 goes as UNICRED", 136, c400,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 944; }, 0, 77, 94, "136UNICRED        "},
    {"Unicred ES 240 bank name and version", 136, c240, [](TQkTitulo&) {}, 0, 103, 132,
     "UNICRED DO BRASIL" + std::string(13, ' ')},
    {"Unicred ES 240 batch version 44", 136, c240, [](TQkTitulo&) {}, 1, 14, 16, "044"},
    {"Unicred ES 240 layout 944 goes as UNICRED", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 944; }, 0, 103, 132,
     "UNICRED" + std::string(23, ' ')},
    {"Unicred ES 240 layout 944 writes batch version 44", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 944; }, 1, 14, 16, "044"},
    {"Unicred ES 240 another batch version as set", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 45; }, 1, 14, 16, "045"},
    {"Unicred ES 240 beneficiary code", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = " 987654 "; }, 0, 53, 72,
     "00123" "4" "00000000987654"},
    {"Unicred ES 240 batch account and its digit", 136, c240, [](TQkTitulo&) {}, 1, 54, 73,
     "00123" "4" "0000000012345" "6"},
    {"Unicred ES 240 carteira of two", 136, c240, [](TQkTitulo& t) { t.SetCarteira("7"); }, 2, 57, 58, "07"},
    {"Unicred ES 240 carteira of three", 136, c240, [](TQkTitulo& t) { t.SetCarteira("109"); }, 0, 0, 0,
     "carteira", true},
    {"Unicred ES 240 late interest under code 1", 136, c240,
     [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 2, 118, 141,
     "1" + std::string(8, ' ') + "000000000000123"},
    {"Unicred ES 240 no interest under code 5", 136, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.23");
         t.CodigoMoraJuros = 2;
     },
     2, 118, 141, "5" + std::string(8, ' ') + "000000000000000"},
    {"Unicred ES 240 no protest", 136, c240, [](TQkTitulo&) {}, 2, 221, 223, "000"},
    {"Unicred ES 240 protest code and days", 136, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 1;
         t.SetDiasDeProtesto(30);
     },
     2, 221, 223, "130"},
    {"Unicred ES 240 protest code 7", 136, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 4;
         t.SetDiasDeProtesto(15);
     },
     2, 221, 223, "715"},
    {"Unicred ES 240 code 3 carries no days", 136, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 3;
         t.SetDiasDeProtesto(30);
     },
     2, 221, 223, "300"},
    {"Unicred ES 240 cancel protest", 136, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; }, 2, 16, 17, "11"},
    {"Unicred ES 240 fine rounded, not cut", 136, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.SetValorDocumento(Money::Parse("99.99"));
     },
     4, 1, 89, "1360001300003R 01" + std::string(48, ' ') + "1" + std::string(8, ' ') + "000000000000250"},
    {"Unicred ES 240 fine in hundredths", 136, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = 1;
     },
     4, 66, 89, "2" + std::string(8, ' ') + "000000000000250"},
    {"Unicred ES 240 fixed fine goes as its amount under code 1", 136, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.CodigoMulta = 1;
         t.SetValorDocumento(Money::Parse("200"));
     },
     4, 66, 89, "1" + std::string(8, ' ') + "000000000001000"},
    {"Unicred ES 240 an account digit of two", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; }, 0, 0, 0,
     "O Dígito da Conta da Unicred ES deve ter até 1 dígito.", true},
    {"Safra species DS", 422, c400, [](TQkTitulo& t) { t.EspecieDoc = "DS"; }, 1, 148, 149, "09"},
    {"Safra species outside the table", 422, c400, [](TQkTitulo& t) { t.EspecieDoc = "ME"; }, 0, 0, 0, "o Código Espécie \"ME\" do Safra na remessa CNAB 400", true},
    {"Safra species of three", 422, c400, [](TQkTitulo& t) { t.EspecieDoc = "DMI"; }, 0, 0, 0, "Código Espécie", true},
    {"Safra carteira of two", 422, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 0, 0, 0, "carteira", true},
    {"Safra third instruction", 422, c400, [](TQkTitulo& t) { t.Instrucao3 = "05"; }, 1, 106, 107, "05"},
    {"Safra third instruction sets the second", 422, c400,
     [](TQkTitulo& t) {
         t.Instrucao3 = "05";
         t.Instrucao2 = "03";
     },
     1, 157, 160, "0010"},
    {"Safra no third instruction", 422, c400,
     [](TQkTitulo& t) {
         t.Instrucao3 = "X";
         t.Instrucao2 = "03";
     },
     1, 106, 108, "001"},
    {"Safra no third instruction, the second as given", 422, c400,
     [](TQkTitulo& t) {
         t.Instrucao3 = "X";
         t.Instrucao2 = "03";
     },
     1, 159, 160, "03"},
    {"Safra fine in place of the rebate", 422, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = DateTime::FromDate(2024, 3, 10);
         t.Instrucao1 = "16";
         t.ValorAbatimento = Money::Parse("1.23");
     },
     1, 206, 218, "100324" "0250" "000"},
    {"Safra fixed fine as its share", 422, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("200"));
         t.DataMulta = DateTime::FromDate(2027, 1, 5);
         t.Instrucao2 = "16";
     },
     1, 206, 218, "050127" "0500" "000"},
    {"Safra a write-off keeps its rebate", 422, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.Instrucao1 = "16";
         t.ValorAbatimento = Money::Parse("1.23");
         t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar;
     },
     1, 206, 218, "0000000000123"},
    {"Safra payer of no kind", 422, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pNenhum; }, 1, 219, 220,
     "03"},
    {"Safra write-off: segment P alone, still counted", 422, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 3, 8, 46,
     "5" + std::string(9, ' ') + "000003" "000001" "00000000000123450"},
    {"Safra protest in calendar days", 422, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 2, 221, 223, "105"},
    {"Safra protest code kept", 422, c240,
     [](TQkTitulo& t) {
         t.SetDiasDeProtesto(5);
         t.Instrucao1 = "9";
     },
     2, 221, 223, "905"},
    {"Safra protest of 120 days", 422, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0,
     "dias de protesto", true},
    {"Safra species given as its code", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = "02"; }, 2, 107, 108, "02"},
    {"Safra species code with blanks, trimmed", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = " 02 "; }, 2, 107, 108,
     "02"},
    {"Safra 240 species ND", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = "ND"; }, 2, 107, 108, "98"},
    {"Safra species unknown in 240", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0,
     "o Código Espécie \"XX\" do Safra na remessa CNAB 240 deve ser um destes: DM,", true},
    {"Safra late interest", 422, c240, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 2, 118, 141,
     "1" "00000000" "000000000000123"},
    {"Safra two message lines in R", 422, c240, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois", "Tres"}; }, 4, 100,
     179, "UM" + std::string(38, ' ') + "DOIS" + std::string(36, ' ')},
    {"Safra CEP of five digits", 422, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345"; }, 3, 129, 136, "12345000"},
    {"Cecred a fine writes record 5", 85, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 2, 1, 22,
     "5992" "000000" "000000000250"},
    {"Cecred the fine's record is numbered after the detail", 85, c400,
     [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 2, 395, 400, "000003"},
    {"Cecred protest in 10 days", 85, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1,
     157, 158, "06"},
    {"Cecred protest term", 85, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392,
     393, "10"},
    {"Cecred protest in 120 days", 85, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Cecred write-off", 85, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 1, 157, 158,
     "44"},
    {"Cecred vendor title of carteira 17", 85, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("17");
         t.CaracTitulo = TQkCaracTitulo::tcVendor;
     },
     1, 102, 108, "08VDR17"},
    {"Cecred species in lower case", 85, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "01"},
    {"Cecred CEP of seven digits", 85, c400, [](TQkTitulo& t) { t.Sacado.CEP = "1234567"; }, 1, 327, 334,
     " 1234567"},
    {"Cecred nosso número of ten digits", 85, c400, [](TQkTitulo& t) { t.SetNossoNumero("1234567890"); }, 0, 0, 0,
     "no máximo 9 dígitos", true},
    {"Cecred a title with a fine: P, Q and R numbered in turn", 85, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.SetValorDocumento(Money::Parse("150"));
     },
     4, 9, 89, "00003R 01" + std::string(48, '0') + "1" "00000000" "000000000000300"},
    {"Cecred fine as a percentage", 85, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.CodigoMulta = 1;
     },
     4, 66, 89, "2" "00000000" "000000000000200"},
    {"Cecred trailers count the records written", 85, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 5, 18,
     29, "000005" "000001"},
    {"Cecred file trailer", 85, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 6, 24, 29, "000007"},
    {"Cecred late interest without a date", 85, c240, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("0.33"); },
     2, 118, 141, "3" "00000000" "000000000000033"},
    {"Cecred protest of 5 days", 85, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 1;
         t.SetDiasDeProtesto(5);
     },
     2, 221, 223, "105"},
    {"Cecred protest of 120 days in 240", 85, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 1;
         t.SetDiasDeProtesto(120);
     },
     0, 0, 0, "dias de protesto", true},
    {"Cecred name without accents in the file header", 85, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().Nome = "Açougue São José"; }, 0, 73, 88, "ACOUGUE SAO JOSE"},
    {"Uniprime fine of 2 %", 99, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 66, 70, "20200"},
    {"Uniprime protest in 5 days", 99, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1,
     157, 160, "0605"},
    {"Uniprime protest in 120 days", 99, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "instrucoes", true},
    {"Uniprime other occurrences", 99, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaOutrasOcorrencias; }, 1, 157, 160, "9999"},
    {"Uniprime bank-issued without a number", 99, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     1, 71, 82, "000000000000"},
    {"Uniprime beneficiary-issued zeros keep their digit", 99, c400, [](TQkTitulo& t) { t.SetNossoNumero("0"); }, 1,
     71, 82, "000000000003"},
    {"Uniprime species REC", 99, c400, [](TQkTitulo& t) { t.EspecieDoc = "REC"; }, 1, 148, 149, "05"},
    {"Uniprime species Outros", 99, c400, [](TQkTitulo& t) { t.EspecieDoc = "Outros"; }, 1, 148, 149, "99"},
    {"Uniprime species LC", 99, c400, [](TQkTitulo& t) { t.EspecieDoc = "LC"; }, 1, 148, 149, "10"},
    {"Uniprime an account digit of two", 99, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; },
     0, 0, 0, "O Dígito da Conta da Uniprime deve ter até 1 dígito.", true},
    {"Uniprime payer of another kind", 99, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pOutras;
         t.Sacado.CNPJCPF = "123.456.789-01";
     },
     1, 219, 234, "99" "00012345678901"},
    {"Uniprime one message line in the detail", 99, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2, 1,
     1, "9"},
    {"Uniprime three lines, a message record", 99, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois", "Tres"}; }, 2,
     1, 5, "2DOIS"},
    {"Uniprime the message record's number", 99, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois", "Tres"}; }, 3,
     395, 400, "000004"},
    {"Banese protest in 10 days", 47, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1,
     157, 160, "P610"},
    {"Banese protest in 120 days", 47, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Banese carteira 12", 47, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 1, 108, 108, "1"},
    {"Banese payer of another kind", 47, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219,
     220, "99"},
    {"Banese late interest", 47, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 1, 161, 173,
     "0" "000000000123"},
    {"Banese a fine", 47, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 73, 82, "1" "000000200"},
    {"Banese the bank issues", 47, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 143, 149,
     "0000021"},
    {"Banese two message lines, the first written", 47, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois"}; }, 1,
     352, 355, "UM  "},
    // Banese CNAB 240: names to the left, the bank's fixed codes, what does not fit refused
    {"Banese 240 homologation", 47, c240, [](TQkTitulo& t) { t.QkBoleto().Homologacao = true; }, 0, 192, 211,
     "       REMESSA-TESTE"},
    {"Banese 240 beneficiary's name to the left", 47, c240, [](TQkTitulo&) {}, 1, 74, 103,
     "LOJA EXEMPLO LTDA             "},
    {"Banese 240 payer of four letters to the left", 47, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "Joao"; }, 3,
     34, 73, "JOAO" + std::string(36, ' ')},
    {"Banese 240 species in lower case", 47, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "02"},
    {"Banese 240 species outside the list", 47, c240, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0, "o Código Espécie \"XX\" do Banese na remessa CNAB 240", true},
    {"Banese 240 nosso número from its third digit", 47, c240, [](TQkTitulo& t) { t.SetNossoNumero("1234567"); }, 2,
     38, 57, "00000000000001234567"},
    {"Banese 240 nosso número of eight digits", 47, c240, [](TQkTitulo& t) { t.SetNossoNumero("12345678"); }, 0, 0,
     0, "não cabe", true},
    {"Banese 240 late interest dated", 47, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"Banese 240 the late-interest code given", 47, c240, [](TQkTitulo& t) { t.SetCodigoMora("2"); }, 2, 118, 126,
     "2" "00000000"},
    {"Banese 240 discount", 47, c240,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("2");
         t.DataDesconto = DateTime::FromDate(2026, 12, 14);
     },
     2, 142, 165, "1" "14122026" "000000000000200"},
    {"Banese 240 protest in 5 days", 47, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 2,
     221, 227, "105" "2060"},
    {"Banese 240 protest days over 99", 47, c240,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Banese 240 written off 30 days after the due date", 47, c240,
     [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 221, 227, "300" "1030"},
    {"Banese 240 fine of 2 % the day after the due date", 47, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4,
     66, 89, "2" "16122026" "000000000000200"},
    {"Banese 240 fixed fine dated", 47, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.DataMulta = DateTime::FromDate(2026, 12, 20);
     },
     4, 66, 89, "1" "20122026" "000000000000500"},
    {"Banese 240 guarantor", 47, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.NomeAvalista = "Maria";
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "123.456.789-01";
     },
     3, 154, 174, "1" "000012345678901" "MARIA"},
    {"Banese 240 segments of one title numbered 1 to 3", 47, c240, [](TQkTitulo&) {}, 4, 9, 14, "00003R"},
    {"Banese 240 one title: batch of 5 records, 1 title", 47, c240, [](TQkTitulo&) {}, 5, 18, 46,
     "000005" "000001" "00000000000123450"},
    {"Banese 240 one title: file of 7 records", 47, c240, [](TQkTitulo&) {}, 6, 18, 29, "000001" "000007"},
    // Banco do Nordeste: species, instructions, the fine's whole part, protest days, the carteira by
    // the beneficiary; what does not fit, and a title without nosso número, are refused
    {"species DM with blanks", 4, c400, [](TQkTitulo& t) { t.EspecieDoc = " DM "; }, 1, 148, 149, "01"},
    {"species in lower case", 4, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "01"},
    {"species DMI", 4, c400, [](TQkTitulo& t) { t.EspecieDoc = "DMI"; }, 0, 0, 0, "o Código Espécie \"DMI\" do Banco do Nordeste na remessa CNAB 400", true},
    {"instruction 6", 4, c400, [](TQkTitulo& t) { t.Instrucao1 = "6"; }, 1, 157, 160, "0600"},
    {"a fixed fine of 2.50 on 100.00", 4, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("100"));
     },
     1, 32, 33, "02"},
    {"a fine of 2.99 %", 4, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.99; }, 1, 32, 33, "02"},
    {"a fine of 100 %", 4, c400, [](TQkTitulo& t) { t.PercentualMulta = 100; }, 0, 0, 0, "percentual da multa", true},
    {"protest in 5 days", 4, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 1, 392, 393, "05"},
    {"protest in 120 days", 4, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0, "dias de protesto",
     true},
    {"discount granted is the standard code", 4, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaConcederDesconto; }, 1, 109, 110, "01"},
    {"a protest instruction cancelled", 4, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; }, 1, 109, 110, "19"},
    {"a secured title", 4, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().CaracTitulo = TQkCaracTitulo::tcCaucionada; },
     1, 108, 108, "I"},
    {"a linked title the bank issues", 4, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().CaracTitulo = TQkCaracTitulo::tcVinculada;
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
     },
     1, 108, 108, "2"},
    {"a CEP with its hyphen", 4, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334, "12345678"},
    // Cresol
    {"CRESOL in the header", 133, c400, [](TQkTitulo&) {}, 0, 77, 94, "133CRESOL         "},
    {"a nosso número and its P digit", 133, c240, [](TQkTitulo& t) { t.SetNossoNumero("2"); }, 2, 46, 57,
     "00000000002P"},
    {"a nosso número of zeros has no digit", 133, c240, [](TQkTitulo& t) { t.SetNossoNumero("0"); }, 2, 46, 57,
     "000000000000"},
    {"a payer of eleven digits is a person", 133, c240, [](TQkTitulo& t) { t.Sacado.CNPJCPF = "529.982.247-25"; }, 3,
     18, 33, "1" "000052998224725"},
    {"protest in 5 days", 133, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 2, 221, 223, "105"},
    {"interest without a code is written, not refused", 133, c240,
     [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.5"); }, 2, 118, 141,
     "0" "00000000" "000000000000150"},
    {"interest by the month", 133, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.CodigoMoraJuros = 1;
     },
     2, 118, 118, "1"},
    // Bradesco MoneyPlus: the fine as a share of the title, and a bank-numbered title as zeros
    {"MoneyPlus fixed fine as a share", 274, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("200"));
     },
     1, 66, 70, "20500"},
    {"MoneyPlus fixed fine, no value", 274, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money());
     },
     1, 66, 70, "20000"},
    {"MoneyPlus fine 2.5 %", 274, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 1, 66, 70, "20250"},
    {"MoneyPlus no fine", 274, c400, [](TQkTitulo&) {}, 1, 66, 82, "00000" "00000000100P"},
    {"MoneyPlus bank-numbered", 274, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 71, 82,
     "000000000000"},
    {"MoneyPlus one message line", 274, c400, [](TQkTitulo& t) { t.Mensagem = {"pagar em dia"}; }, 1, 335, 400,
     std::string("PAGAR EM DIA") + std::string(48, ' ') + "000002"},
    {"MoneyPlus three message lines", 274, c400,
     [](TQkTitulo& t) { t.Mensagem = {"linha um", "linha dois", "linha tres"}; }, 2, 1, 21,
     "2LINHA DOIS          "},
    {"MoneyPlus remittance code", 274, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtestoBaixa; }, 1, 109, 110,
     "18"},
    // BRB: the header of 39 bytes counts the titles and one
    {"BRB header", 70, c400, [](TQkTitulo&) {}, 0, 1, 39, "DCB001075" "1230123456" "20261210" "090807" "000002"},
    {"BRB a CEP with its hyphen", 70, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 114, 121,
     "12345678"},
    {"BRB a short CEP filled on the right", 70, c400, [](TQkTitulo& t) { t.Sacado.CEP = "7000"; }, 1, 114, 121,
     "70000000"},
    {"BRB a person and the address joined", 70, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.Logradouro = "Rua das Acácias";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "ap 2";
     },
     1, 62, 122, "RUA DAS ACACIAS, 10 AP 2           " "               " "  " "00000000" "1"},
    {"BRB a species it does not list", 70, c400, [](TQkTitulo& t) { t.EspecieDoc = "ds"; }, 0, 0, 0,
     "o Código Espécie \"ds\" do BRB na remessa CNAB 400", true},
    {"BRB species DP", 70, c400, [](TQkTitulo& t) { t.EspecieDoc = "DP"; }, 1, 145, 157, "31" "0002070" "0050"},
    {"BRB a species in small letters", 70, c400, [](TQkTitulo& t) { t.EspecieDoc = "np"; }, 1, 145, 146, "22"},
    // BRB's 154-157 hold the convênio whole, never its first four characters
    {"BRB convênio of four", 70, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "1234"; }, 1, 154, 157,
     "1234"},
    {"BRB convênio of five", 70, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "12345"; }, 0, 0, 0,
     "O Convênio do BRB deve ter 4 dígitos.", true},
    {"BRB modality 3 sends no nosso número", 70, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Modalidade = "3"; },
     1, 210, 221, "000000000000"},
    {"BRB interest, fine, discount", 70, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.25");
         t.PercentualMulta = 2;
         t.ValorDesconto = Money::Parse("10");
         t.DataDesconto = DateTime::FromDate(2026, 12, 5);
     },
     1, 222, 288,
     "50" "00000000000125" "00000000000000" "53" "05122026" "00000000001000" "01" "00" "03" "00" "00200"},
    {"BRB protest in the first free slot", 70, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1");
         t.SetDataProtesto(t.Vencimento().AddDays(30));
     },
     1, 276, 283, "01" "00" "09" "30"},
    {"BRB payment limit then protest", 70, c400,
     [](TQkTitulo& t) {
         t.DataLimitePagto = t.Vencimento().AddDays(20);
         t.SetDataProtesto(t.Vencimento().AddDays(30));
     },
     1, 276, 283, "94" "20" "09" "30"},
    {"BRB payment limit on the due date", 70, c400, [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento(); }, 1,
     276, 279, "13" "00"},
    {"BRB protest in 100 days", 70, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias da primeira instrucao", true},
    {"BRB a nosso número of seven digits", 70, c400, [](TQkTitulo& t) { t.SetNossoNumero("1234567"); }, 0, 0, 0,
     "mais de 6 dígitos", true},
    {"MoneyPlus CEP of eight digits", 274, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 3, 129, 136,
     "12345678"},
    // a five-digit CEP gets the suffix "000", not its last three digits again
    {"MoneyPlus CEP of five digits", 274, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345"; }, 3, 129, 136,
     "12345000"},
    // every refusal of a title's records names the title: a date or an amount the platform refuses, a barcode
    {"BRB protest without a due date", 70, c400,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.SetDataProtesto(DateTime::FromDate(2026, 12, 20));
     },
     0, 0, 0, "Título NF-0: Data de vencimento não informada", true},
    {"HSBC protest without a due date", 399, c400,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.SetDataProtesto(DateTime::FromDate(2026, 12, 20));
     },
     0, 0, 0, "Título NF-0: Data de vencimento não informada", true},
    {"ABC 240 protest without a due date", 246, c240,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.SetDataProtesto(DateTime::FromDate(2026, 12, 20));
     },
     0, 0, 0, "Título NF-0: Data de vencimento não informada", true},
    {"Safra 240 write-off without a due date", 422, c240,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.DataBaixa = DateTime::FromDate(2026, 12, 20);
     },
     0, 0, 0, "Título NF-0: Data de vencimento não informada", true},
    {"Unicred ES fine out of range", 136, c400, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"HSBC fine out of range", 399, c400, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"Cecred fine out of range", 85, c400, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"Unicred RS fine out of range", 91, c240, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"Banrisul 240 fine of 1e30 %", 41, c240, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "multa", true},
    {"Banco do Brasil convênio of eight", 1, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "12345678"; },
     0, 0, 0, "O Convênio do Banco do Brasil deve ter de 4 a 7 dígitos.", true},
    // a convênio typed with leading zeros is its significant digits, which the check counts: the seven
    // places of its long form hold them whole, never its first seven characters
    {"CrediSIS convênio with leading zeros in the header", 97, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "00123456"; }, 0, 130, 136, "0123456"},
    {"CrediSIS convênio with leading zeros in the detail", 97, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "00123456"; }, 1, 32, 38, "0123456"},
    {"Caixa carteira", 104, c400, [](TQkTitulo& t) { t.SetCarteira("XX"); }, 0, 0, 0, "Carteira Inválida", true},
    // the CNAB 400 records carry four agency places of the CNAB 240's five: a fifth is refused, never cut
    {"Caixa agency of four in the header", 104, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("1234"); },
     0, 27, 30, "1234"},
    {"Caixa agency of four in the detail", 104, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("1234"); },
     1, 18, 21, "1234"},
    // nor does the file of a boleto that cannot print it whole
    {"Caixa agency of five in CNAB 240", 104, c240, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("12345"); },
     0, 0, 0, "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira", true},
    // the boleto carries as few as the CNAB 400 records: no other layout takes a fifth, the words name none
    {"Caixa agency of five in CNAB 400", 104, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("12345"); },
     0, 0, 0, "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira", true},
    // the CNAB 240 headers carry Unicred RS's code where others carry the account: without a code, the account
    {"Unicred RS file header without a code", 91, c240, [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = ""; },
     0, 59, 72, "0000000123456 "},
    {"Unicred RS batch header without a code", 91, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = ""; }, 1, 60, 73, "0000000123456 "},
    // a beneficiary's field the form takes, longer than its places only by leading zeros, is written at
    // the places' width in every row that carries it, never refused mid-file nor cut to its first digits
    {"Safra 240 agency with leading zeros in the file header", 422, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("0098765"); }, 0, 53, 57, "98765"},
    {"Safra 240 collecting agency with leading zeros", 422, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("0098765"); }, 2, 101, 105, "98765"},
    {"Santander collecting branch with leading zeros", 33, c400,
     AgenciaDeQuatroComZeroEDigito, 1, 143, 147, "12345"},
    {"Sofisa collecting branch with leading zeros", 637, c400,
     AgenciaDeQuatroComZeroEDigito, 1, 143, 147, "12345"},
    {"ABC collecting branch with leading zeros", 246, c400,
     AgenciaDeQuatroComZeroEDigito, 1, 143, 147, "12345"},
    {"Sicoob 400 header agency with leading zeros", 756, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("09876"); }, 0, 27, 30, "9876"},
    {"BRB modalidade with a leading zero", 70, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Modalidade = "03"; },
     1, 136, 136, "3"},
    // Caixa refuses a write-off without days: a title without a write-off date is not written off
    {"Caixa 240 without a write-off date", 104, c240, [](TQkTitulo&) {}, 2, 224, 227, "2000"},
    {"Caixa 240 protested", 104, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 2, 224,
     227, "2000"},
    {"Caixa 240 written off 45 days after", 104, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(45); },
     2, 224, 227, "1045"},
    // a masked CEP keeps its eight digits
    {"Unicred ES 400 CEP", 136, c400, [](TQkTitulo& t) { t.Sacado.CEP = "79210-972"; }, 1, 327, 334, "79210972"},
    {"MoneyPlus segment P numbered first", 274, c240, [](TQkTitulo&) {}, 2, 9, 17, "00001P 01"},
    {"MoneyPlus fine 2 % in segment R", 274, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 66, 66, "2"},
    {"MoneyPlus fine 2 % amount", 274, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 75, 89,
     "000000000000200"},
    // a fixed fine goes as an amount, code "1", never as a percentage of the same figure
    {"MoneyPlus fixed fine in segment R", 274, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
     },
     4, 66, 66, "1"},
};

namespace {
// A title of the bank's case, its beneficiary as the case configures it.
TQkTitulo& TituloDoBanco(TQkBoleto& b, int numero) {
    const BankCase& bank = BankOf(numero);
    b.Banco().SetTipoCobranca(TipoDoBanco(numero));
    bank.configure(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira(bank.carteira);
    t.SetNossoNumero("100");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::FromRaw(12345000));
    t.NumeroDocumento = "NF-0";
    t.Sacado.NomeSacado = "AÇOUGUE São José";
    t.Sacado.Pessoa = TQkPessoa::pJuridica;
    t.Sacado.CNPJCPF = "11222333000181";
    if (bank.prepare) bank.prepare(t);
    return t;
}
} // namespace

TEST(BankRules, RecordsHoldTheBanksFieldsOrAreRefused) {
    for (const RecordCase& c : kRecords) {
        TQkBoleto b;
        TQkTitulo& t = TituloDoBanco(b, c.numero);
        c.setup(t);
        qk::test::TempDir dir;
        b.LayoutRemessa = c.layout;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "caso.rem";
        if (c.refused) {
            try {
                b.GerarRemessa(1);
                ADD_FAILURE() << c.what;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
                EXPECT_NE(std::string(e.what()).find("NF-0"), std::string::npos) << c.what << ": " << e.what();
            }
            EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.what;
            continue;
        }
        const auto records = qk::test::CnabRecords(b.GerarRemessa(1));
        ASSERT_GT(records.size(), static_cast<size_t>(c.record)) << c.what;
        EXPECT_EQ(Cp1252ToUtf8(qk::test::At(records[c.record], c.from, c.to)), c.expected) << c.what;
    }
}

// Banco do Brasil's and CrediSIS's seven places of a long convênio, in the header and the detail of that
// form, hold a convênio the check did not see (an old row, a caller) whole, or refuse it in the words of
// the record's place, never writing its first seven characters.
TEST(BankRules, TheLongConveniosSevenPlacesHoldItWholeOrRefuseIt) {
    const struct {
        int numero;
        const char* convenio;
        const char* escrito; // at 130-136 of the header and 32-38 of the detail, or the refusal's words
    } cases[] = {
        {1, "1234567", "1234567"},
        {1, "12345678", "O Convênio 12345678 do Banco do Brasil não cabe na remessa CNAB 400: o convênio deve ter até 7 dígitos."},
        {97, "1234567", "1234567"},
        {97, "12345678", "O Convênio 12345678 do CrediSIS não cabe na remessa CNAB 400: o convênio deve ter até 7 dígitos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.convenio);
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        BankOf(c.numero).configure(b.Cedente());
        TQkTitulo& t = qk::test::AddTitle(b, "100", DateTime::FromDate(2026, 12, 15), Money::Parse("10"), "NF-0");
        t.SetCarteira("17");
        b.Cedente().Convenio = c.convenio;
        TQkBancoClass& banco = b.Banco().Layout();
        const layout::Tabela400& tabela = *banco.Row().make->tabela400;
        const layout::Remessa r{banco, b, &t, 1, 2};
        const layout::RemessaRecord* detalhe = nullptr;
        for (const layout::Escrito400& e : tabela.titulo)
            if (e.registro->name == "detalhe" && e.quando(r)) detalhe = e.registro;
        ASSERT_NE(detalhe, nullptr);
        for (const auto& [registro, de] : {std::pair{tabela.header, 130}, std::pair{detalhe, 32}}) {
            SCOPED_TRACE(std::string(registro->name));
            std::string escrito;
            try {
                escrito = layout::WriteRemessa(*registro, r).substr(static_cast<size_t>(de - 1), 7);
            } catch (const std::runtime_error& e) {
                escrito = e.what();
            }
            EXPECT_EQ(escrito, c.escrito);
        }
    }
}

// A row reached without the form's check (an old row of the bank, a caller of the writer) writes the
// beneficiary's field whole or refuses it in words naming it and its record, never cut to its first digits.
TEST(BankRules, TheWritersRefuseABeneficiarysFieldTheirRowsCannotCarryWhole) {
    enum class Registro { Arquivo240, Lote240, P240, Header400, Detalhe400 };
    const struct {
        const char* what;
        int numero;
        Registro registro;
        void (*setup)(TQkCedente&);
        const char* recusa;
    } casos[] = {
        {"Itaú 240 file header, an account of 13", 341, Registro::Arquivo240,
         [](TQkCedente& c) { c.SetConta("1234567890123"); },
         "A Conta 1234567890123-6 do Itaú não cabe nos cabeçalhos da remessa CNAB 240: a conta deve ter até 12 dígitos."},
        {"Itaú 240 batch header, an account of 13", 341, Registro::Lote240,
         [](TQkCedente& c) { c.SetConta("1234567890123"); },
         "A Conta 1234567890123-6 do Itaú não cabe nos cabeçalhos da remessa CNAB 240: a conta deve ter até 12 dígitos."},
        {"Bradesco 240 file header, over the common one, an account of 13", 237, Registro::Arquivo240,
         [](TQkCedente& c) { c.SetConta("1234567890123"); },
         "A Conta 1234567890123-6 do Bradesco não cabe nos cabeçalhos da remessa CNAB 240: a conta deve ter até 12 "
         "dígitos."},
        {"Bradesco 240 batch header, over the common one, an account of 13", 237, Registro::Lote240,
         [](TQkCedente& c) { c.SetConta("1234567890123"); },
         "A Conta 1234567890123-6 do Bradesco não cabe nos cabeçalhos da remessa CNAB 240: a conta deve ter até 12 "
         "dígitos."},
        {"Bradesco 240 segment P, the common one, an account of 13", 237, Registro::P240,
         [](TQkCedente& c) { c.SetConta("1234567890123"); },
         "A Conta 1234567890123-6 do Bradesco não cabe na remessa CNAB 240: a conta deve ter até 12 dígitos."},
        {"Safra 240 segment P, an agency of six", 422, Registro::P240, [](TQkCedente& c) { c.SetAgencia("123456"); },
         "A Agência 123456 do Safra não cabe na remessa CNAB 240: a agência deve ter até 5 dígitos."},
        {"Sicoob 400 header, an agency of five", 756, Registro::Header400, [](TQkCedente& c) { c.SetAgencia("12345"); },
         "A Agência 12345 do Sicoob não cabe na remessa CNAB 400: a agência deve ter até 4 dígitos."},
        {"Santander collecting branch of five", 33, Registro::Detalhe400, [](TQkCedente& c) { c.SetAgencia("12345"); },
         "A Agência 12345 do Santander não cabe na remessa CNAB 400: a agência deve ter até 4 dígitos."},
        {"BRB modalidade of two", 70, Registro::Detalhe400, [](TQkCedente& c) { c.Modalidade = "25"; },
         "A Modalidade 25 do BRB não cabe na remessa CNAB 400"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        TQkBoleto b;
        TQkTitulo& t = TituloDoBanco(b, c.numero);
        c.setup(b.Cedente());
        TQkBancoClass& l = b.Banco().Layout();
        const auto escreve = [&]() -> std::string {
            switch (c.registro) {
            case Registro::Arquivo240: return layout::WriteRemessa(l.HeaderArquivo240(), layout::Remessa{l, b});
            case Registro::Lote240: return layout::WriteRemessa(l.HeaderLote240(), layout::Remessa{l, b});
            case Registro::P240: return layout::WriteRemessa(l.SegmentoP240(), layout::Remessa{l, b, &t, 0, 1, nullptr});
            case Registro::Header400:
                return layout::WriteRemessa(*l.Row().make->tabela400->header, layout::Remessa{l, b});
            case Registro::Detalhe400: return qk::test::RegistroDoTitulo400(l, t, "detalhe", 2);
            }
            return {};
        };
        try {
            const std::string escrito = escreve();
            ADD_FAILURE() << "written: " << escrito;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.recusa), std::string::npos) << e.what();
        }
    }
}

// The species a bank offers in a layout are those its detail codes, each written as the bank's own code
// at the detail's positions: an offered one written 00, 99 or as its letters would be a species the bank
// never reads. One it does not code is refused naming the title, and nothing is written; a layout that
// carries no species offers none, and whatever the title holds stays out of its file.
TEST(BankRules, EachSpeciesABankOffersIsWrittenAsItsCode) {
    struct Caso {
        int numero;
        TQkLayoutRemessa layout;
        int record, from, to;
        const std::vector<EspecieCodigo>& codigos;
    };
    std::vector<Caso> cases;
    for (const BankCase& bank : Banks())
        for (const auto& [layout, e] : {std::pair{c400, &bank.especies400}, std::pair{c240, &bank.especies240}})
            if (e->record != 0) cases.push_back({bank.numero, layout, e->record, e->from, e->to, e->codigos});
    // every bank the screens offer, in each layout it writes, has its species in its card
    for (const BancoOferecido& o : BancosOferecidos())
        for (const auto& [escreve, layout] : {std::pair{o.row->remessa400, c400}, std::pair{o.row->remessa240, c240}}) {
            const bool listed = std::ranges::any_of(cases, [&](const auto& c) {
                return BancoRowOf(TipoDoBanco(c.numero)).tipo == o.row->tipo && c.layout == layout;
            });
            EXPECT_TRUE(!escreve || o.row->naoAtendido || listed) << o.numero << (layout == c240 ? " 240" : " 400");
        }
    const auto write = [](const auto& c, const char* especie) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        AddBankTitle(b, BankOf(c.numero), 0).EspecieDoc = especie;
        qk::test::TempDir dir;
        b.LayoutRemessa = c.layout;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "especie.rem";
        return qk::test::CnabRecords(b.GerarRemessa(1));
    };
    for (const auto& c : cases) {
        const std::string lay = c.layout == c240 ? "240" : "400";
        SCOPED_TRACE(std::to_string(c.numero) + " " + lay);
        const BancoRow& row = BancoRowOf(TipoDoBanco(c.numero));
        std::vector<std::string> offered, expected;
        for (const EspecieRow& e : EspeciesDoBanco(row, lay)) offered.emplace_back(e.especie);
        for (const auto& [e, code] : c.codigos) expected.emplace_back(e);
        EXPECT_EQ(offered, expected);
        for (const auto& [especie, code] : c.codigos) {
            const auto records = write(c, especie);
            ASSERT_GT(records.size(), static_cast<size_t>(c.record));
            EXPECT_EQ(At(records[c.record], c.from, c.to), code) << especie;
        }
        if (c.codigos.empty()) {
            const auto records = write(c, "XYZ");
            ASSERT_GT(records.size(), static_cast<size_t>(c.record));
            EXPECT_EQ(Join(records, "\n").find("XY"), std::string::npos);
            continue;
        }
        try {
            write(c, "XYZ");
            ADD_FAILURE() << "XYZ written";
        } catch (const std::runtime_error& e) {
            const std::string words = e.what();
            EXPECT_EQ(words.rfind("Título NF-0: ", 0), 0u) << words;
            // the engine's check names it, Santander's and Safra's CNAB 240 too, before any record
            const std::string esperado = "\"XYZ\" " + DoBanco(row);
            EXPECT_NE(words.find(esperado), std::string::npos) << words;
        }
    }
}

// The CNAB 400 records of Banco do Brasil, and of Sicoob and CrediSIS which follow it, carry eight
// account digits, Banco do Brasil's CNAB 240 ones twelve; Banestes' CNAB 400 records carry account and
// digit in eleven, its CNAB 240 ones the account in twelve: an account the file cannot hold whole is
// refused, naming it, and nothing is written.
TEST(BankRules, TheCnab400OfBancoDoBrasilsLayoutWritesTheAccountWholeOrRefusesIt) {
    const struct {
        int numero;
        const char* conta;
        TQkLayoutRemessa layout;
        std::string escrito; // the account in the detail (and the header), or the refusal's words
        const char* digito = "6";
    } cases[] = {
        {1, "12345678", c400, "12345678"},
        {1, "123456789", c400,
         "O Número da Conta do Banco do Brasil deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira."},
        {1, "123456789012", c240, "123456789012"},
        {756, "12345678", c400, "12345678"},
        {756, "123456789", c400, "O Número da Conta do Sicoob deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira."},
        {97, "12345678", c400, "12345678"},
        {97, "123456789", c400, "O Número da Conta do CrediSIS deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira."},
        {21, "1234567890", c400, "12345678906"},
        {21, "12345678901", c400,
         "O Número da Conta do Banestes e o seu dígito devem ter juntos até 11 dígitos: a remessa CNAB 400 os leva "
         "inteiros."},
        {21, "12345678901", c400, "12345678901", ""}, // no digit: the eleven places hold the account
        {21, "12345678901", c240, "012345678901"},
    };
    // where each bank writes the account: detail (CNAB 400) or segment P (CNAB 240), and the header
    const auto campos = [](int numero, TQkLayoutRemessa layout) {
        struct Campos {
            size_t registro;
            int de, ate, cabecalhoDe;
        };
        if (numero == 21) return layout == c400 ? Campos{1, 18, 28, 27} : Campos{0, 59, 70, 0};
        if (layout == c240) return Campos{2, 24, 35, 0};
        return Campos{1, 23, 30, numero == 1 ? 32 : 0};
    };
    for (const auto& c : cases) {
        const BankCase& bank = BankOf(c.numero);
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        bank.configure(b.Cedente());
        b.Cedente().SetConta(c.conta);
        b.Cedente().ContaDigito = c.digito;
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        AddBankTitle(b, bank, 0);
        qk::test::TempDir dir;
        b.LayoutRemessa = c.layout;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "caso.rem";
        std::string escrito;
        try {
            const auto records = qk::test::CnabRecords(b.GerarRemessa(1));
            const auto at = campos(c.numero, c.layout);
            escrito = At(records[at.registro], at.de, at.ate);
            if (at.cabecalhoDe > 0) {
                const int largura = at.ate - at.de;
                EXPECT_EQ(At(records[0], at.cabecalhoDe, at.cabecalhoDe + largura), escrito) << "header";
            }
        } catch (const std::runtime_error& e) {
            escrito = e.what();
            EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.numero << " " << c.conta;
        }
        EXPECT_NE(escrito.find(c.escrito), std::string::npos) << c.numero << " " << c.conta << ": " << escrito;
    }
}

// Banese's segments are numbered within each file: a second file from the same
// boleto starts again at 00001 and counts only its own titles.
TEST(BankRules, BaneseNumbersEachCnab240FileOnItsOwn) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoDoBanco(47));
    BaneseCedente240(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    for (int i = 0; i < 2; ++i) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(std::to_string(200 + i));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse("10.01"));
        t.NumeroDocumento = "D" + std::to_string(i);
    }
    qk::test::TempDir dir;
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "a.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    b.NomeArqRemessa = "b.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
    ASSERT_EQ(first.size(), 10u);
    for (size_t r = 2; r < 8; ++r) EXPECT_EQ(qk::test::At(first[r], 9, 13), PadLeft(std::to_string(r - 1), 5, '0'));
    EXPECT_EQ(qk::test::At(first[8], 18, 46), "000008" "000002" "00000000000002002");
    EXPECT_EQ(qk::test::At(first[9], 24, 29), "000010");
    EXPECT_EQ(qk::test::Cnab240Recount(dir.path() / "b.rem"), std::vector<std::string>{});
}

TEST(BankRules, UnicredESKeepsItsNameAndTheTitleAfterARemittance) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(136));
    qk::test::FillCedente(b.Cedente());
    b.Banco().Layout().LayoutVersaoLote = 944;
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("9");
    t.SetNossoNumero("100");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("150"));
    t.NumeroDocumento = "NF-0";
    t.PercentualMulta = 5;
    t.MultaValorFixo = true;
    t.CodigoMulta = 1;
    qk::test::TempDir dir;
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "caso.rem";
    b.GerarRemessa(1);
    EXPECT_EQ(b.Banco().Layout().Nome, "UNICRED DO BRASIL");
    EXPECT_EQ(t.CodigoMulta, 1);
    // a refused title leaves the name as it was too
    t.SetDiasDeProtesto(120);
    t.SetDataProtesto(t.Vencimento().AddDays(120));
    EXPECT_THROW(b.GerarRemessa(2), std::runtime_error);
    EXPECT_EQ(b.Banco().Layout().Nome, "UNICRED DO BRASIL");
    // CNAB 240 names the bank short without touching its name, and an account digit
    // of two refuses the file and leaves the beneficiary as it was
    t.SetDiasDeProtesto(0);
    t.SetDataProtesto(DateTime());
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.NomeArqRemessa = "caso240.rem";
    EXPECT_EQ(qk::test::At(qk::test::CnabRecords(b.GerarRemessa(3))[0], 103, 109), "UNICRED");
    EXPECT_EQ(b.Banco().Layout().Nome, "UNICRED DO BRASIL");
    EXPECT_EQ(t.CodigoMulta, 1);
    b.Cedente().ContaDigito = "61";
    b.NomeArqRemessa = "recusado.rem";
    EXPECT_THROW(b.GerarRemessa(4), std::runtime_error);
    EXPECT_EQ(b.Cedente().DigitoVerificadorAgenciaConta, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "recusado.rem"));
    // a beneficiary code longer than its CNAB 240 field is refused, never cut; the CNAB 400 header
    // writes the fourteen its return carries in its twenty places
    b.Cedente().ContaDigito = "6";
    b.Cedente().CodigoCedente = "123456789012345";
    try {
        b.GerarRemessa(5);
        ADD_FAILURE() << "a code of 15 digits";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 240."),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "recusado.rem"));
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.NomeArqRemessa = "caso400.rem";
    b.Cedente().CodigoCedente = "12345678901234";
    EXPECT_EQ(qk::test::At(qk::test::CnabRecords(b.GerarRemessa(6))[0], 27, 46), "00000012345678901234");
}

TEST(BankRules, SantanderPrintsAndWritesWithoutChangingTheTitle) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(353));
    SantanderCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("5");
    t.SetNossoNumero("1");
    EXPECT_EQ(t.NossoNumero(), "000000000001");
    EXPECT_EQ(l.TextoNossoNumero(t), "000000000001 9");
    EXPECT_EQ(l.CampoLivre(t), "9123456700000000000190101");
    EXPECT_EQ(l.TextoCarteira(t), "101");
    EXPECT_EQ(t.Carteira(), "005"); // the printed carteira is the bank's; the title keeps its own
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/1234567");
    // a code of eight is refused, never cut to another beneficiary's seven
    b.Cedente().CodigoCedente = "12345678";
    EXPECT_THROW(l.CampoLivre(t), std::runtime_error);
    b.Cedente().CodigoCedente = "1234567";
    b.Cedente().Modalidade = "1";
    EXPECT_EQ(l.CampoLivre(t), "9123456700000000000190001");
    // sums of 11 and 12 leave 0 and 1: digit 0
    for (const char* nn : {"14", "23"}) {
        t.SetNossoNumero(nn);
        EXPECT_EQ(l.CalcularDigitoNossoNumero(t), "0") << nn;
    }

    // CNAB 240: the species of its own table, and protest, days and write-off computed, never stored
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    for (const auto& [especie, codigo] : {std::pair{" DM ", "02"}, std::pair{"02", "02"}, std::pair{"AP", "20"}}) {
        t.EspecieDoc = especie;
        EXPECT_EQ(l.CodigoEspecieDoc(t), codigo) << especie;
    }
    // the espécie in any case of its letters is the one the boleto prints; an unlisted one is refused in both
    t.EspecieDoc = "dm";
    EXPECT_EQ(l.CodigoEspecieDoc(t), "02");
    t.EspecieDoc = "XX";
    EXPECT_THROW(l.CodigoEspecieDoc(t), std::runtime_error);
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    EXPECT_THROW(l.CodigoEspecieDoc(t), std::runtime_error);
    t.EspecieDoc = "dm";
    EXPECT_EQ(l.CodigoEspecieDoc(t), "01");
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    t.SetVencimento(DateTime::FromDate(2026, 3, 10));
    EXPECT_EQ(l.CodigosInstrucao(t), "0002");
    t.SetTipoDiasProtesto(1);
    t.SetDiasDeProtesto(5); // five business days: the 17th
    EXPECT_EQ(l.CodigosInstrucao(t), "2052");
    EXPECT_EQ(t.Instrucao1 + t.Instrucao2, "");
    t.Instrucao2 = "4";
    EXPECT_THROW(l.CodigosInstrucao(t), std::runtime_error);
    // CNAB 400: the protest days only; the instruction "06" goes into the record, not the title
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    t.Instrucao2.clear();
    EXPECT_EQ(l.CodigosInstrucao(t), "07");
    EXPECT_EQ(t.Instrucao1, "");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), OK::RemessaConcederDesconto);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(3), OK::RemessaRegistrar);
}

TEST(BankRules, BancoDoBrasilStoresNothingItWritesAndItsApiTypePrintsWithoutDigits) {
    qk::test::TempDir dir;
    TQkBoleto b;
    // the file headers carry the time written: the two files of a pair are written at one instant
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasil);
    FillCedenteBB(b.Cedente());
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("17");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.NomeSacado = "Cliente";
    t.Sacado.CNPJCPF = "11222333000181";
    t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarPrazoLimiteRecebimento;
    t.DataLimitePagto = t.Vencimento().AddDays(30);
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "a.rem";
    b.GerarRemessa(1);
    b.NomeArqRemessa = "b.rem";
    b.GerarRemessa(1);
    // the instructions the detail writes are never stored into the title: writing it twice gives one file
    EXPECT_EQ(t.Instrucao1, "");
    EXPECT_EQ(t.Instrucao2, "");
    EXPECT_EQ(qk::test::CnabRecords(dir / "a.rem"), qk::test::CnabRecords(dir / "b.rem"));
    // CNAB 240 writes the species' code and the late-interest code without storing either
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.NomeArqRemessa = "a240.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(t.CodigoMora(), "");
    b.NomeArqRemessa = "b240.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
    EXPECT_EQ(qk::test::At(first[2], 107, 118), "02N000000003");
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/12345-6");
    EXPECT_EQ(l.TextoCarteira(t), "17");
    b.Cedente().Modalidade = "019";
    EXPECT_EQ(b.Banco().Layout().TextoCarteira(t), "17/019");
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasilAPI);
    TQkBancoClass& api = b.Banco().Layout();
    EXPECT_EQ(api.TextoNossoNumero(t), "00012345670000000001");
    EXPECT_EQ(api.TextoAgenciaCodigoCedente(t), "0123/12345");
    EXPECT_EQ(api.CampoLivre(t), "0000001234567000000000117");
}

TEST(BankRules, ItauWritesItsProtestInstructionWithoutStoringIt) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobItau);
    qk::test::FillCedente(b.Cedente());
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("109");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    t.SetDiasDeProtesto(10);
    b.DirArqRemessa = dir.path();
    for (const auto layout : {c400, c240}) {
        b.LayoutRemessa = layout;
        const std::string n = layout == c240 ? "240" : "400";
        b.NomeArqRemessa = "a" + n + ".rem";
        const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
        b.NomeArqRemessa = "b" + n + ".rem";
        EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
        EXPECT_EQ(t.Instrucao1, "");
    }
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(18), OK::RemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtesto);
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123/12345-6");
}

TEST(BankRules, AmazoniaNamesItsFilesByDayAndCodeAndStoresNoSpeciesCode) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDaAmazonia);
    FillCedenteAmazonia(b.Cedente());
    b.Cedente().CodigoCedente = "12345";
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 14, 9, 8, 7));
    b.LayoutRemessa = c240;
    b.DirArqRemessa = dir.path();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("2");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    const std::string stem = "VAN_AMZ202612140000012345_CNAB240REM";
    EXPECT_EQ(b.GerarRemessa(1).filename().string(), stem + ".001");
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(b.GerarRemessa(2).filename().string(), stem + ".002");
    std::filesystem::remove(dir / (stem + ".001"));
    EXPECT_EQ(b.GerarRemessa(3).filename().string(), stem + ".001");
    for (int n = 3; n <= 999; ++n)
        std::ofstream(dir / (stem + "." + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n)));
    try {
        b.GerarRemessa(4);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(".999 já existem"), std::string::npos) << e.what();
    }
}

// Amazônia's own file name carries the beneficiary code whole, in ten places: a longer code, which
// would share its name with every code of the same first ten, or one that could lead the name out
// of the folder, is refused before anything is written.
TEST(BankRules, AmazoniasFileNameCarriesTheBeneficiaryCodeWholeOrRefusesIt) {
    const struct {
        const char* codigo;
        std::string nome; // the file's name, or the refusal
    } cases[] = {
        {"1234567890", "VAN_AMZ202612141234567890_CNAB240REM.001"},
        {"AB12", "VAN_AMZ20261214000000AB12_CNAB240REM.001"},
        {"12345678901", "O Código do Cedente 12345678901 do Banco da Amazônia não cabe no nome do arquivo de "
                        "remessa: ele tem até 10 caracteres."},
        {"0012345678", "VAN_AMZ202612140012345678_CNAB240REM.001"},
        {"000012345678", "O Código do Cedente 000012345678 do Banco da Amazônia não cabe"},
        {"../12", "O Código do Cedente ../12 do Banco da Amazônia não pode nomear o arquivo de remessa: ele deve "
                  "ter só letras e dígitos."},
        {"12 34", "não pode nomear o arquivo de remessa"},
    };
    for (const auto& c : cases) {
        qk::test::TempDir dir;
        const auto pasta = dir.path() / "remessas";
        std::filesystem::create_directory(pasta);
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDaAmazonia);
        FillCedenteAmazonia(b.Cedente());
        b.Cedente().CodigoCedente = c.codigo;
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 14, 9, 8, 7));
        b.LayoutRemessa = c240;
        b.DirArqRemessa = pasta;
        AddBankTitle(b, BankOf(3), 0);
        std::string nome;
        try {
            const auto path = b.GerarRemessa(1);
            EXPECT_EQ(path.parent_path(), pasta) << c.codigo;
            nome = path.filename().string();
        } catch (const std::runtime_error& e) {
            nome = e.what();
            EXPECT_TRUE(std::filesystem::is_empty(pasta)) << c.codigo;
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
                      1)
                << "nothing beside the folder: " << c.codigo;
        }
        EXPECT_NE(nome.find(c.nome), std::string::npos) << c.codigo << ": " << nome;
    }
}

TEST(BankRules, TheRemittanceScreenAsksCnab240OfABankThatWritesNoOther) {
    for (const auto& [bank, layout] : {std::pair{"003", c240}, std::pair{"237", c400}, std::pair{"001", c400}}) {
        TQkBoleto b;
        RemessaDados r;
        r.CODIGO_BACEN = bank;
        r.CEDENTE_DOCUMENTO = "11222333000181";
        ConfigureBoleto(b, r);
        EXPECT_EQ(b.LayoutRemessa, layout) << bank;
    }
}

TEST(BankRules, InterNamesItsFileByTheRemittanceAndReadsItsReturnForItsBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(77));
    qk::test::FillCedente(b.Cedente());
    b.Cedente().CodigoCedente = "1234567"; // the seven the bank's free field carries
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("112");
    t.SetNossoNumero("19");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "escolhido.rem";
    EXPECT_EQ(b.GerarRemessa(12).filename(), "CI400_001_0000012.rem");
    EXPECT_EQ(qk::test::At(qk::test::CnabRecords(dir / "CI400_001_0000012.rem")[0], 111, 117), "0000012");
    EXPECT_EQ(b.GerarRemessa(12345678).filename(), "CI400_001_12345678.rem");
    // the bank's name never replaces a file
    try {
        b.GerarRemessa(12);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("já existe"), std::string::npos) << e.what();
    }
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_THROW(b.GerarRemessa(13), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "CI400_001_0000013.rem"));
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    t.SetNossoNumero("0");
    try {
        b.Banco().Layout().MontarCodigoBarras(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Título NF-1: Banco INTER Nosso Número não Informado");
    }

    const auto path = qk::test::SourceDir() / "tests/boleto/banks/Inter/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.EspecieDoc, "DM");
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("3703.5"));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(pago.Sacado.CNPJCPF, "52998224725");
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataCredito.IsEmpty());
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(2), OK::RemessaBaixar);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(3), OK::RemessaRegistrar);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(47), OK::RemessaCedenteSolicitaDispensaJuros);
    // another company's file is refused unless the beneficiary is to be taken from it
    b.Cedente().SetCNPJCPF("11444777000161");
    EXPECT_THROW(b.LerRetorno(path), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    b.LeCedenteRetorno = true;
    b.LerRetorno(path);
}

TEST(BankRules, BS2NamesItsFileOnlyWhenNoneIsSetAndReadsBackTheNumberSent) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(218));
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetNossoNumero("100");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NumeroArquivo = 7;
    EXPECT_EQ(b.GerarRemessa(1).filename(), "BS2_REM_10122026_7.rem");
    b.NomeArqRemessa = "escolhido.rem";
    EXPECT_EQ(b.GerarRemessa(2).filename(), "escolhido.rem");
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.NomeArqRemessa = "cnab240.rem";
    EXPECT_THROW(b.GerarRemessa(3), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "cnab240.rem"));
    b.LayoutRemessa = TQkLayoutRemessa::c400;

    const auto path = qk::test::SourceDir() / "tests/boleto/banks/BS2/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    // the number read back is the one sent, never its printed form
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "00000000100");
    EXPECT_EQ(b.ListadeBoletos()[0]->Carteira(), "021");
    EXPECT_EQ(b.ListadeBoletos()[2]->DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(9), OK::RemessaProtestar);
    // another company's file is refused unless the beneficiary is to be taken from it
    b.Cedente().SetCNPJCPF("11444777000161");
    EXPECT_THROW(b.LerRetorno(path), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.LeCedenteRetorno = true;
    b.LerRetorno(path);
}

TEST(BankRules, SofisaPrintsAndWritesWithoutChangingTheTitleAndReadsUnderEitherNumber) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(637));
    SantanderCedente(b.Cedente());
    // carteira 4 is 102: the modalidade its barcode carries is the same
    b.Cedente().Modalidade = "102";
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("4");
    t.SetNossoNumero("1234");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    EXPECT_EQ(l.TextoNossoNumero(t), "000000001234 3");
    EXPECT_EQ(l.TextoCarteira(t), "102");
    EXPECT_EQ(t.Carteira(), "0004");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/1234567");
    b.Cedente().AgenciaDigito.clear();
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "1234567");
    b.Cedente().AgenciaDigito = "4";
    std::ostringstream out;
    b.WriteRemittance(1, out);
    EXPECT_EQ(out.str().substr(402 + 107, 1), "4");
    EXPECT_TRUE(t.Instrucao1.empty());
    EXPECT_EQ(t.Carteira(), "0004");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Banco Sofisa");

    const auto path = qk::test::SourceDir() / "tests/boleto/banks/SofisaSantander/retorno.ret";
    b.Cedente().Nome = "Outro nome";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    // the beneficiary is taken from the file only when asked
    EXPECT_EQ(b.Cedente().Nome, "Outro nome");
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"001", "045"}));
    EXPECT_EQ(recusado.DescricoesMotivo,
              (std::vector<std::string>{"001-NOSSO NUMERO NAO NUMERICO", "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO"}));
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.NossoNumero(), "000000000102");
    EXPECT_EQ(pago.ValorMoraJuros, Money::Parse("124.45"));
    EXPECT_EQ(pago.Aceite, 1);
    EXPECT_EQ(pago.EspecieDoc, "DM");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 11));
    b.LeCedenteRetorno = true;
    b.LerRetorno(path);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(98), OK::RemessaNaoProtestar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), OK::RemessaRegistrar);
}

// Two remittances of one layout object: each batch trailer counts and totals its own titles only.
TEST(BankRules, CitibankTotalsEachRemittanceOnItsOwn) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCitiBank);
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    auto add = [&](const char* valor) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(std::to_string(b.ListadeBoletos().size()));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-" + std::to_string(b.ListadeBoletos().size());
    };
    add("100.10");
    b.NomeArqRemessa = "um.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    add("200.20");
    b.NomeArqRemessa = "dois.rem";
    const auto second = qk::test::CnabRecords(b.GerarRemessa(2));
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(qk::test::At(first[4], 18, 46), "000004" "000001" "00000000000010010");
    EXPECT_EQ(qk::test::At(second[6], 18, 46), "000006" "000002" "00000000000030030");
    EXPECT_EQ(qk::test::At(second[7], 18, 29), "000001" "000008");
    EXPECT_EQ(qk::test::At(second[4], 9, 13), "00003");
}

// The CNAB 240 file writes its fixed codes and normalised instructions, and
// leaves the beneficiary and the title as they were, refused or not.
TEST(BankRules, ABCBrasilCnab240StoresNothingAndCountsEachCharacteristic) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoABCBrasil);
    ABCCedente(b.Cedente());
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
    b.Cedente().TipoCarteira = TQkTipoCarteira::tctSimples;
    b.Cedente().TipoDocumento = TQkTipoDocumento::Tradicional;
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    auto add = [&](TQkCaracTitulo carac, const char* valor) -> TQkTitulo& {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("101");
        t.SetNossoNumero(std::to_string(b.ListadeBoletos().size()));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-" + std::to_string(b.ListadeBoletos().size());
        t.CaracTitulo = carac;
        return t;
    };
    TQkTitulo& first = add(TQkCaracTitulo::tcSimples, "10");
    first.ListaDadosNFe = {{"chave1", "111", DateTime::FromDate(2026, 12, 1), Money::Parse("4")},
                           {"chave2", "222", DateTime::FromDate(2026, 12, 2), Money::Parse("5")},
                           {"chave3", "333", DateTime::FromDate(2026, 12, 3), Money::Parse("6")}};
    first.Instrucao1 = " 9 ";
    first.SetDataProtesto(first.Vencimento().AddDays(5));
    first.Mensagem = {"linha um", "linha dois", "linha tres"};
    first.PercentualMulta = 2;
    first.DataMulta = DateTime::FromDate(2026, 12, 16);
    add(TQkCaracTitulo::tcSimples, "20").DataBaixa = DateTime::FromDate(2026, 12, 25);
    add(TQkCaracTitulo::tcVinculada, "30.5").Instrucao1 = "4"; // no protest date: "3", not tested
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "um.rem";
    const auto path = b.GerarRemessa(1);
    EXPECT_EQ(qk::test::Cnab240Recount(path), std::vector<std::string>{});
    const auto rec = qk::test::CnabRecords(path);
    ASSERT_EQ(rec.size(), 2u + 4 + 3 + 3 + 2);
    // P, Q, R, Y of the first title numbered 1 to 4, the next from 5
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(qk::test::At(rec[2 + i], 9, 13), PadLeft(std::to_string(i + 1), 5, '0'));
    EXPECT_EQ(qk::test::At(rec[2], 59, 62), "1222");
    EXPECT_EQ(qk::test::At(rec[2], 221, 227), "9052000");
    EXPECT_EQ(qk::test::At(rec[4], 66, 89), "2" "16122026" "000000000020000");
    EXPECT_EQ(qk::test::At(rec[4], 100, 179), PadRight("LINHA UM", 40) + PadRight("LINHA DOIS", 40));
    EXPECT_EQ(qk::test::At(rec[5], 14, 19), "Y 0152");
    EXPECT_EQ(qk::test::At(rec[5], 20, 34), PadRight("111", 15));
    EXPECT_EQ(qk::test::At(rec[5], 102, 139), PadRight("222", 15) + "000000000000500" "02122026");
    EXPECT_EQ(qk::test::At(rec[6], 221, 227), "3002010");
    EXPECT_EQ(qk::test::At(rec[9], 58, 58), "5");
    EXPECT_EQ(qk::test::At(rec[9], 221, 224), "3002");
    EXPECT_EQ(qk::test::At(rec[12], 18, 115), "000012" "000002" + PadLeft("3000", 17, '0') + "000001" +
                                                  PadLeft("3050", 17, '0') + std::string(46, '0'));
    EXPECT_EQ(qk::test::At(rec[13], 24, 29), "000014");
    EXPECT_EQ(b.Cedente().ResponEmissao, TQkResponEmissao::tbBancoEmite);
    EXPECT_EQ(b.Cedente().TipoCarteira, TQkTipoCarteira::tctSimples);
    EXPECT_EQ(b.Cedente().TipoDocumento, TQkTipoDocumento::Tradicional);
    EXPECT_EQ(first.Instrucao1, " 9 ");
    EXPECT_TRUE(b.ListadeBoletos()[1]->Instrucao2.empty());

    // refusals: nothing written, nothing stored
    struct Refusal {
        void (*spoil)(TQkTitulo&);
        const char* words;
    };
    const Refusal refusals[] = {
        {[](TQkTitulo& t) { t.Instrucao1 = "4"; }, "Código de protesto informado incorretamente!"},
        {[](TQkTitulo& t) { t.Instrucao2 = "7"; }, "Código de Baixa/Devolução informado incorretamente!"},
        {[](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, "dias de protesto"},
        {[](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcVendor; }, "simples, vinculados"},
    };
    for (const Refusal& r : refusals) {
        r.spoil(first);
        const std::string i1 = first.Instrucao1, i2 = first.Instrucao2;
        qk::test::TempDir d;
        b.DirArqRemessa = d.path();
        try {
            b.GerarRemessa(2);
            ADD_FAILURE() << r.words;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.words), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("NF-1"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(d.path())) << r.words;
        EXPECT_EQ(first.Instrucao1, i1);
        EXPECT_EQ(first.Instrucao2, i2);
        EXPECT_EQ(b.Cedente().ResponEmissao, TQkResponEmissao::tbBancoEmite);
        first.Instrucao1 = " 9 ";
        first.Instrucao2.clear();
        first.SetDataProtesto(first.Vencimento().AddDays(5));
        first.CaracTitulo = TQkCaracTitulo::tcSimples;
    }
}

// The registration's instruction "07" goes into the record, never into the title.
TEST(BankRules, CredisisWritesItsInstructionWithoutStoringIt) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCrediSIS);
    CredisisCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("17");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "um.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    EXPECT_TRUE(t.Instrucao1.empty());
    b.NomeArqRemessa = "dois.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
    EXPECT_EQ(qk::test::At(first[1], 157, 160), "0700");
    EXPECT_EQ(b.Banco().Layout().TextoCarteira(t), "17/1");
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123-4/12345-6");
}

// A remittance of one test title of the bank in the layout, after `change`.
std::string RemessaDe(const BankCase& bank, TQkLayoutRemessa layout, const std::function<void(TQkTitulo&)>& change) {
    TQkBoleto b;
    SetUpBank(b, bank.numero);
    b.LayoutRemessa = layout;
    b.NomeArqRemessa = "remessa.rem";
    change(AddBankTitle(b, bank, 0));
    std::ostringstream out;
    b.WriteRemittance(1, out);
    return out.str();
}

// Every bank and layout it writes, but for the banks that write no barcode yet.
template <class Check>
void ForEachRemittance(Check&& check) {
    for (const BankCase& bank : Banks())
        for (const TQkLayoutRemessa layout : {c400, c240})
            if ((layout == c240 ? bank.remessa240 : bank.remessa400) && !bank.semCodigoBarras) {
                SCOPED_TRACE(std::to_string(bank.numero) + (layout == c240 ? " 240" : " 400"));
                check(bank, layout);
            }
}

// Every text field is converted by the engine's one rule, in the file's width:
// dashes and quotes plain, letters without their accents, other signs as the
// file's code page has them. No field turns a dash into "..." (a 30-byte name
// lost its end) or drops ß, ø or Ð.
TEST(BankRules, EveryTextFieldIsWrittenByTheEnginesOneRule) {
    ForEachRemittance([](const BankCase& bank, TQkLayoutRemessa layout) {
        const std::string file = RemessaDe(bank, layout, [](TQkTitulo& t) {
            t.QkBoleto().Cedente().Nome = "JOSÉ DA SILVA Nº 10 – 2º ANDAR";
            t.Sacado.NomeSacado = "ßøÐ – “AÇOUGUE” JOSÉ";
            t.Sacado.Logradouro = "RUA DOM JOÃO – LOJA “A”";
            t.Sacado.Bairro = "SÃO JOSÉ";
            t.Sacado.Cidade = "JOÃO PESSOA";
            t.Sacado.SacadoAvalista.NomeAvalista = "MÜLLER – “FILHOS”";
            t.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
            t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pJuridica;
            t.LocalPagamento = "PAGÁVEL – EM QUALQUER BANCO";
            t.Mensagem = {"LINHA 1", "NÃO RECEBER – APÓS “30” DIAS…"};
        });
        EXPECT_EQ(file.find("..."), std::string::npos) << file;
        EXPECT_NE(file.find("SOD - \"ACOUGUE\""), std::string::npos) << file;
        // the beneficiary's name, where the bank writes it whole
        if (file.find("JOSE DA SILVA NO 10") != std::string::npos) {
            EXPECT_NE(file.find("JOSE DA SILVA NO 10 - 2O ANDAR"), std::string::npos) << file;
        }
    });
}

// A guarantor's CPF/CNPJ with letters would be another document once its
// letters were dropped: it is refused, naming the title, as the payer's is.
TEST(BankRules, AGuarantorsDocumentWithLettersIsRefusedNamingTheTitle) {
    ForEachRemittance([](const BankCase& bank, TQkLayoutRemessa layout) {
        try {
            RemessaDe(bank, layout, [](TQkTitulo& t) {
                t.Sacado.SacadoAvalista.NomeAvalista = "FULANO DE TAL";
                t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pJuridica;
                t.Sacado.SacadoAvalista.CNPJCPF = "12.ABC.345/01DE-35";
            });
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Título NF-0: o CPF/CNPJ do sacador avalista aceita só dígitos: 12.ABC.345/01DE-35");
        }
    });
}

// Every refusal says which title: its document number, or its nosso número when
// it has none; the barcode's too (the bank's free field and the due date before
// the factors' base); and quotes whole letters, never half of one.
TEST(BankRules, EveryRefusalNamesItsTitleAndQuotesWholeLetters) {
    ForEachRemittance([](const BankCase& bank, TQkLayoutRemessa layout) {
        std::string nosso;
        try {
            RemessaDe(bank, layout, [&](TQkTitulo& t) {
                t.NumeroDocumento.clear();
                t.Sacado.CNPJCPF = "12.ABC.345/01DE-35";
                nosso = t.NossoNumero();
            });
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Título de nosso número " + nosso +
                                                 ": o CPF/CNPJ do sacado aceita só dígitos: 12.ABC.345/01DE-35");
        }
    });
    for (const BankCase& bank : Banks()) {
        if (bank.semCodigoBarras) continue;
        SCOPED_TRACE(bank.numero);
        TQkBoleto b;
        SetUpBank(b, bank.numero);
        TQkTitulo& t = AddBankTitle(b, bank, 0);
        t.SetVencimento(DateTime::FromDate(1997, 10, 6));
        try {
            b.Banco().Layout().MontarCodigoBarras(t);
            ADD_FAILURE() << "barcode built";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Título NF-0: ", 0), 0u) << e.what();
        }
    }
    // what the banks' own rules refuse in the barcode
    struct Case {
        int numero;
        void (*change)(TQkTitulo&);
        const char* recusa;
    };
    const Case cases[] = {
        {1, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "12A4"; }, "Título NF-0: "},
        {77, [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = "1A2"; }, "Título NF-0: "},
        {399, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "12A4"; }, "Título NF-0: "},
        {756, [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = "1A2"; }, "Título NF-0: "},
        {104, [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = "1A2"; }, "Título NF-0: "},
        {70, [](TQkTitulo& t) { t.QkBoleto().Cedente().Modalidade = "A"; }, "Título NF-0: "},
        // a digit of a letter outside ASCII is quoted whole
        {4, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "É"; }, "É"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numero);
        TQkBoleto b;
        SetUpBank(b, c.numero);
        TQkTitulo& t = AddBankTitle(b, BankOf(c.numero), 0);
        c.change(t);
        try {
            b.Banco().Layout().MontarCodigoBarras(t);
            ADD_FAILURE() << "barcode built";
        } catch (const std::runtime_error& e) {
            const std::string why = e.what();
            EXPECT_NE(why.find(c.recusa), std::string::npos) << why;
            EXPECT_EQ(why.rfind("Título NF-0: ", 0), 0u) << why;
            EXPECT_TRUE(IsValidUtf8(why)) << why;
        }
    }
    // Unicred RS's two-character carteira in CNAB 240, and Cresol SC/RS's text of a reason it does not list
    try {
        RemessaDe(BankOf(136), c240, [](TQkTitulo& t) { t.SetCarteira("1É"); });
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(IsValidUtf8(e.what())) << e.what();
        EXPECT_NE(std::string(e.what()).find("1É"), std::string::npos) << e.what();
    }
    TQkBoleto cresol;
    SetUpBank(cresol, kCresolSCRS);
    const std::string texto = cresol.Banco().Layout().DescricaoMotivoTexto(OK::RetornoRegistroRecusado, "1É");
    EXPECT_TRUE(IsValidUtf8(texto)) << texto;
    EXPECT_EQ(texto.rfind("1É", 0), 0u) << texto;
}

} // namespace


namespace {
// A check digit "X" typed for a bank's layout: refused by the form, naming the output of the layout that
// carries no X (or in the bank's own words, `recusa`), or taken and written at `lugares` (record, 0 the
// file's first, and place) of the remittance of a title of two message lines.
struct DigitoX {
    int numero;
    const char* layout;
    const char* semX; // where the form says no X goes; none: taken
    std::vector<LugarDoDigito> lugares = {};
    const char* recusa = nullptr; // the bank's own refusal of it
};

// The cases of one check digit in every bank's card, each layout it lists.
std::vector<DigitoX> CasosDoDigitoX(DigitoXEsperado BankCase::*c400, DigitoXEsperado BankCase::*c240) {
    std::vector<DigitoX> casos;
    for (const BankCase& bank : Banks())
        for (const auto& [layout, e] : {std::pair{"400", &(bank.*c400)}, std::pair{"240", &(bank.*c240)}})
            if (e->caso) casos.push_back({bank.numero, layout, e->semX, e->lugares, e->recusa});
    return casos;
}

// Every case of `casos`, the digit put by `poe`: where the form takes an X, the engine writes the
// remittance and barcode, which differ from those of the digit 7 only by an X at the bank's places for
// it; where it refuses it at `coluna` ("O `nome` do banco deve ser um dígito: … não leva X."), the engine
// refuses it before any file in the same words. Every bank and layout has its case.
void ExpectDigitoX(std::span<const DigitoX> casos, const char* coluna, const std::string& nome,
                   void (*poe)(TQkCedente&, const char*)) {
    std::set<std::pair<int, std::string>> vistos;
    for (const DigitoX& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " CNAB " + c.layout);
        [&] {
            EXPECT_TRUE(vistos.insert({c.numero, c.layout}).second) << "twice";
            const BankCase& bank = BankOf(c.numero);
            const bool e240 = std::string(c.layout) == "240";
            ASSERT_TRUE(e240 ? bank.remessa240 : bank.remessa400) << "a layout the bank does not write";
            struct Escrito {
                std::optional<RecusaBanco> form;
                std::vector<std::string> registros;
                std::string barras, recusa;
                bool vazio = true, atendido = true;
            };
            const auto escreve = [&](const char* digito) {
                Escrito e;
                TQkBoleto b;
                TQkTitulo& t = TituloDoBanco(b, c.numero);
                t.Mensagem = {"Um", "Dois"};
                poe(b.Cedente(), digito);
                const BancoRow& row = b.Banco().Row();
                e.atendido = row.naoAtendido == nullptr;
                const auto especies = EspeciesDoBanco(row, c.layout);
                b.LayoutRemessa = e240 ? c240 : c400;
                e.form = RecusaDoBanco(row, DadosDoBoleto(b),
                                       PadroesTitulo{bank.carteira, especies.empty() ? "" : std::string(especies[0].especie),
                                                     std::string(1, row.codigosGeracao[0])});
                qk::test::TempDir dir;
                b.DirArqRemessa = dir.path();
                b.NomeArqRemessa = "caso.rem";
                try {
                    e.registros = qk::test::CnabRecords(b.GerarRemessa(1));
                    e.barras = b.Banco().Layout().MontarCodigoBarras(t);
                } catch (const std::runtime_error& x) {
                    e.recusa = x.what();
                }
                e.vazio = std::filesystem::is_empty(dir.path());
                return e;
            };
            const Escrito x = escreve("X");
            if (!x.atendido) {
                ASSERT_TRUE(x.form.has_value());
                EXPECT_EQ(x.form->coluna, "CODIGO_BACEN");
                return;
            }
            if (c.semX || c.recusa) {
                const std::string palavras =
                    c.recusa ? std::string(c.recusa) : std::string(" deve ser um dígito: ") + c.semX + " não leva X.";
                ASSERT_TRUE(x.form.has_value());
                EXPECT_EQ(x.form->coluna, coluna);
                if (!c.recusa) {
                    EXPECT_EQ(x.form->mensagem.rfind("O " + nome + " d", 0), 0u) << x.form->mensagem;
                }
                EXPECT_NE(x.form->mensagem.find(palavras), std::string::npos) << x.form->mensagem;
                EXPECT_NE(x.recusa.find("NF-0"), std::string::npos) << x.recusa;
                EXPECT_NE(x.recusa.find(palavras), std::string::npos) << x.recusa;
                EXPECT_TRUE(x.vazio);
                const auto minuscula = escreve("x").form;
                ASSERT_TRUE(minuscula.has_value());
                EXPECT_EQ(minuscula->mensagem, x.form->mensagem);
                return;
            }
            EXPECT_FALSE(x.form) << x.form->mensagem;
            EXPECT_FALSE(escreve("x").form);
            ASSERT_EQ(x.recusa, "");
            const Escrito sete = escreve("7");
            ASSERT_EQ(sete.recusa, "");
            EXPECT_EQ(x.barras, sete.barras) << "the barcode carries no such digit";
            ASSERT_EQ(x.registros.size(), sete.registros.size());
            std::vector<std::string> esperados = sete.registros;
            for (const LugarDoDigito& l : c.lugares) {
                ASSERT_LT(static_cast<size_t>(l.registro), esperados.size());
                EXPECT_EQ(At(esperados[l.registro], l.pos, l.pos), "7") << l.registro << " " << l.pos;
                esperados[l.registro][l.pos - 1] = 'X';
            }
            for (size_t i = 0; i < esperados.size(); ++i) EXPECT_EQ(x.registros[i], esperados[i]) << "record " << i;
        }();
    }
    for (const BankCase& bank : Banks()) {
        for (const char* layout : {"400", "240"}) {
            if (std::string(layout) == "400" ? bank.remessa400 : bank.remessa240) {
                EXPECT_TRUE(vistos.contains({bank.numero, layout})) << bank.numero << " CNAB " << layout << ": no case";
            }
        }
    }
}
} // namespace

// The account's check digit "X" over every bank and layout the form offers: the form takes it only
// where every output of that layout carries it (its records write it as typed, its barcode not at all),
// written at the bank's places for it; the others refuse it where it is typed, naming the output that
// carries no X, and the engine refuses it before any file in the same words.
TEST(BankRules, AnAccountDigitXIsWrittenWhereverTheFormTakesIt) {
    const std::vector<DigitoX> casos = CasosDoDigitoX(&BankCase::contaX400, &BankCase::contaX240);
    ExpectDigitoX(casos, "CONTA_DIGITO", "Dígito da Conta", [](TQkCedente& c, const char* d) { c.ContaDigito = d; });
    // the form's "x" is the X the files carry
    TQkBoleto b;
    RemessaDados r;
    r.CODIGO_BACEN = "001";
    r.CEDENTE_AGENCIA_DIGITO = "x";
    r.CEDENTE_CONTA_DIGITO = "x";
    ConfigureBoleto(b, r);
    EXPECT_EQ(b.Cedente().AgenciaDigito, "X");
    EXPECT_EQ(b.Cedente().ContaDigito, "X");
}

// The agency's check digit "X" the same way: taken where the layout's records write it as typed, or carry
// none, refused where a record writes it as a number (Santander's collecting branch, Unicred's and Banese's
// digit rows) or the barcode carries it (Banco da Amazônia), and by Sicredi's form as the posto it is there.
TEST(BankRules, AnAgencyDigitXIsWrittenWhereverTheFormTakesIt) {
    const std::vector<DigitoX> casos = CasosDoDigitoX(&BankCase::agenciaX400, &BankCase::agenciaX240);
    ExpectDigitoX(casos, "AGENCIA_DIGITO", "Dígito da Agência", [](TQkCedente& c, const char* d) { c.AgenciaDigito = d; });
}
