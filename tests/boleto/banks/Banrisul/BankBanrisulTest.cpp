// Banrisul's own rules.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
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

// Gives each test its own boleto set up for Banrisul. Tests add titles, write them to memory or
// read a return file, and then look at both the records and the titles, since a write must leave
// no trace in what it wrote from.
struct Banrisul : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(41));
        // the convênio its CNAB 240 headers carry
        ConvenioCedente240(b.Cedente());
        // A fixed clock keeps whatever the file takes from the date and time the same, which the
        // comparison of two whole writes relies on.
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "banrisul.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    // Each call adds one more title to those already there, so a test that calls it twice writes
    // both. All get the same nosso número; only the value varies.
    TQkTitulo& Title(const std::string& valor = "100,00") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero("9194");
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-1";
        t.Sacado.NomeSacado = "pagador de teste";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    // Writes every title in the list afresh and splits the text into records, so a second call
    // shows anything the first one left behind in the layout or the titles.
    std::vector<std::string> Write() {
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
};

TEST_F(Banrisul, ControlDigitsAndPrintedFields) {
    struct Row {
        const char* numero;
        const char* nc;
    };
    // For 9194 the mod 10 sum is 8 + 9 + 2 + 9 = 28, giving 2; with that 2 the mod 11 sum is 111,
    // remainder 1, which has no usable digit. The first digit then goes up to 3, the sum becomes
    // 113, remainder 3, and the second is 8. The 16 takes the same path, from 6 to 7.
    for (const Row& r : {Row{"00009194", "38"}, Row{"00000016", "78"}, Row{"00000000", "00"}})
        EXPECT_EQ(DigitosMod10Mod11(r.numero, "nosso número"), r.nc) << r.numero;
    // A letter must raise an error whose text names the field passed in, so the user knows which
    // value to correct.
    try {
        DigitosMod10Mod11("12A4", "agência");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("agência"), std::string::npos) << e.what();
    }
    TQkTitulo& t = Title();
    EXPECT_EQ(L().TextoNossoNumero(t), "00009194.38");
    // The thirteen positions are the opening 21, the agency 0123 and the beneficiary code 1234567;
    // issue by the bank turns the opening into 11.
    EXPECT_EQ(L().CampoLivre(t).substr(0, 13), "2101231234567");
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
    EXPECT_EQ(L().CampoLivre(t).substr(0, 2), "11");
    b.Cedente().CodigoCedente = "1234";
    // A code shorter than seven digits is filled with zeros on the left, so the pieces after it
    // keep their positions.
    EXPECT_EQ(L().CampoLivre(t).substr(6, 7), "0001234");
    b.Cedente().SetAgencia("0100");
    b.Cedente().AgenciaDigito.clear();
    b.Cedente().CodigoCedente = "123456789";
    EXPECT_EQ(L().TextoAgenciaCodigoCedente(t), "0100/123456.7.89");
    b.Cedente().SetAgencia("01A0");
    // The barcode must be refused outright when the agency holds a letter.
    EXPECT_THROW(L().MontarCodigoBarras(t), std::runtime_error);
}

TEST_F(Banrisul, Cnab400InstructionsFineAndDaysLeaveTheTitleAsItWas) {
    TQkTitulo& t = Title();
    t.Instrucao1 = "15";
    auto recs = Write();
    ASSERT_EQ(recs.size(), 3u);
    // Instruction 15 comes out as 23, with the second instruction and the days at 370 left blank.
    EXPECT_EQ(At(recs[1], 157, 161) + At(recs[1], 370, 371), "23  0  ");
    // The total is in cents: 100,00 becomes 10000 in thirteen positions.
    EXPECT_EQ(At(recs[2], 28, 40), "0000000010000");
    t.Instrucao1.clear();
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    t.PercentualMulta = 2.5;
    t.DataMoraJuros = t.Vencimento().AddDays(2);
    t.Sacado.CEP = "90000-000";
    t.Sacado.Pessoa = TQkPessoa::pOutras;
    recs = Write();
    // The middle piece reads as 025 for the fine of 2,5%, 02 for interest starting two days after
    // the due date, and 90000000 for the CEP. The final 05 is the days to protest.
    EXPECT_EQ(At(recs[1], 157, 160) + "|" + At(recs[1], 322, 334) + "|" + At(recs[1], 370, 371), "0918|0250290000000|05");
    EXPECT_EQ(At(recs[1], 219, 220), "99");
    // The codes just written were worked out for the record alone; stored in the title, they would
    // change the next file.
    EXPECT_EQ(t.Instrucao1 + t.Instrucao2 + t.CodigoMora(), "");
    // days that do not fit two positions are refused, never cut
    t.DataMoraJuros = t.Vencimento().AddDays(120);
    EXPECT_THROW(Write(), std::runtime_error);
    // The first bad date is cleared so that the second refusal can come only from the protest
    // days.
    t.DataMoraJuros = DateTime();
    t.SetDataProtesto(t.Vencimento().AddDays(150));
    EXPECT_THROW(Write(), std::runtime_error);
    t.SetDataProtesto(DateTime());
    // the trailer's total is this file's own, however many files the layout wrote before
    Title("50,00");
    EXPECT_EQ(At(Write().back(), 28, 40), "0000000015000");
    // With the 100,00 title gone, only the 50,00 one may count; a total carried over would show
    // here.
    b.ListadeBoletos().erase(b.ListadeBoletos().begin());
    EXPECT_EQ(At(Write().back(), 28, 40), "0000000005000");
}

TEST_F(Banrisul, Cnab240LeavesTheTitleAsItWasAndCountsEachFileOnItsOwn) {
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    TQkTitulo& t = Title();
    t.DataBaixa = t.Vencimento().AddDays(30);
    t.PercentualMulta = 2;
    const auto first = Write();
    // Two headers, segments P, Q and R, and two trailers; the fine is what brings in R.
    ASSERT_EQ(first.size(), 7u);
    // Code 1 followed by the thirty days to write-off in three positions.
    EXPECT_EQ(At(first[2], 224, 227), "1030");
    // the write-off code is the file's, never stored into the title: a second write is the same file
    EXPECT_EQ(t.Instrucao2, "");
    EXPECT_EQ(Write(), first);
    // a second file of the same layout object counts only its own segments
    t.PercentualMulta = 0;
    // Without a fine there is no R, so two titles give four segments and the file has 2 + 4 + 2 =
    // 8 records.
    Title("50,00");
    const auto second = Write();
    ASSERT_EQ(second.size(), 8u);
    // The batch counts its own header and trailer with the four segments, hence 6, then 2 titles
    // and 150,00 in cents.
    EXPECT_EQ(At(second[6], 18, 46), "000006" "000002" "00000000000015000");
    EXPECT_EQ(At(second[7], 24, 29), "000008");
    EXPECT_EQ(At(second[2], 9, 14) + At(second[5], 9, 14), "00001P00004Q");
}

TEST_F(Banrisul, Cnab240ReturnReadsItsKindsReasonsAndAmounts) {
    const auto arquivo = qk::test::SourceDir() / "tests/boleto/banks/Banrisul/retorno240.ret";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(arquivo);
    // A reference to the boleto's own list, so after a later read it shows the newly read titles.
    const auto& l = b.ListadeBoletos();
    ASSERT_EQ(l.size(), 7u);
    struct Row {
        OccurrenceKind tipo;
        const char* descricao;
        std::vector<std::string> motivos;
    };
    // One row for each title, in file order. An empty list of reasons means that no text at all
    // may come back, and the last row shows an unknown code, 99, kept in the description.
    const Row rows[] = {
        {OK::RetornoRegistroConfirmado, "02–Entrada Confirmada", {"Sacado DDA"}},
        {OK::RetornoRegistroRecusado, "03–Entrada Rejeitada", {"08-Nosso Número inválido", "09-Nosso Número duplicado"}},
        {OK::RetornoLiquidado, "06–Liquidação", {"Compensação Eletrônica"}},
        {OK::RetornoLiquidadoParcialmente, "Retorno Liquidado Parcialmente", {"02 - Outros Motivos"}},
        {OK::RetornoBaixado, "09–Baixa", {"Comandado cliente Arquivo"}},
        {OK::RetornoEmTransito, "AB – Cobrança a Creditar (em trânsito)*", {}},
        {OK::RetornoOutrasOcorrencias, "Retorno Outras Ocorrencias (código 99)", {}},
    };
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i]->NumeroDocumento, "NF-" + std::to_string(i));
        EXPECT_EQ(l[i]->SeuNumero, l[i]->NumeroDocumento);
        EXPECT_EQ(l[i]->NossoNumero(), "0000010" + std::to_string(i));
        EXPECT_EQ(l[i]->OcorrenciaOriginal.Tipo, rows[i].tipo) << i;
        EXPECT_EQ(l[i]->OcorrenciaOriginal.Descricao, rows[i].descricao) << i;
        EXPECT_EQ(l[i]->DescricoesMotivo, rows[i].motivos) << i;
    }
    const TQkTitulo& pago = *l[2];
    // The amount received is the amount paid less the charge: 3703.50 - 2.00 = 3701.50.
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2) + "|" + FormatDecimal(pago.ValorPago, 2) + "|" +
                  FormatDecimal(pago.ValorRecebido, 2) + "|" + FormatDecimal(pago.ValorDespesaCobranca, 2),
              "3703.50|3703.50|3701.50|2.00");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.DataCredito), "12/12/2026");
    EXPECT_EQ(l[1]->Sacado.Pessoa, TQkPessoa::pFisica);
    EXPECT_EQ(l[1]->Sacado.CNPJCPF, "52998224725");
    EXPECT_EQ(l[4]->Sacado.Pessoa, TQkPessoa::pOutras);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", b.DataCreditoLanc), "12/12/2026");
    // the beneficiary's own data stay unless the file's are asked for, and the length is the bank's
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8);
    // the codes are the file's layout's, whichever the bank is set to write
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.LerRetorno(arquivo);
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Descricao, rows[3].descricao);
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, rows[4].tipo);
    // another account's file is refused and changes nothing
    b.Cedente().SetConta("99999");
    try {
        b.LerRetorno(arquivo);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não correspondem aos dados do Cedente"), std::string::npos) << e.what();
    }
    // The account set above, padded to twelve digits, shows that the refused read did not replace
    // it.
    EXPECT_EQ(b.Cedente().Conta(), "000000099999");
    // With this flag on, the same file is accepted despite the different account, and its name,
    // account and digits replace the beneficiary's.
    b.LeCedenteRetorno = true;
    b.LerRetorno(arquivo);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Conta(), "000000012345");
    EXPECT_EQ(b.Cedente().ContaDigito + b.Cedente().AgenciaDigito, "64");
}

TEST_F(Banrisul, Cnab400ReturnTextsReasonsAndTheLengthPutBack) {
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Banrisul/retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8); // ten digits only while the file is read
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, std::vector<std::string>{"08"});
    EXPECT_EQ(recusado.DescricoesMotivo, std::vector<std::string>{"08-Nosso Número inválido"});
    // The titles keep the ten digits they were read with, although the bank's length is back to
    // eight.
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "0000010000");
    EXPECT_EQ(FormatDecimal(b.ListadeBoletos()[3]->ValorRecebido, 2), "600.00");
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda"); // the file's data are not taken unless asked for
    struct Motivo {
        OccurrenceKind tipo;
        const char* codigo;
        const char* texto;
    };
    // The kind of occurrence chooses the text, so AA means one thing for a write-off and another
    // for a fee. XY, unknown for a payment, falls back to the general text.
    for (const Motivo& m : {Motivo{OccurrenceKind::RetornoBaixado, "AA", "Baixa por pagamento"},
                            Motivo{OccurrenceKind::RetornoBaixado, "00", "00 - Outros Motivos"},
                            Motivo{OccurrenceKind::RetornoRegistroConfirmado, "A4", "Sacado DDA"},
                            Motivo{OccurrenceKind::RetornoLiquidado, "XY", "00 - Outros Motivos"},
                            Motivo{OccurrenceKind::RetornoTituloEmSer, "97", "Título em cartório"},
                            Motivo{OccurrenceKind::RetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"}})
        EXPECT_EQ(L().DescricaoMotivoTexto(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(16), OccurrenceKind::RemessaAlterarNumeroDiasProtesto);
    // another beneficiary's file
    b.Cedente().CodigoCedente = "987654321";
    try {
        b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Banrisul/retorno.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Agência\\Conta do arquivo inválido");
    }
    // The length must be restored on the failure path too, or the next title would be handled with
    // the return file's ten digits.
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8);
    // The beneficiary code still differs here; the read succeeds because the file's data are now
    // asked for.
    b.LeCedenteRetorno = true;
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Banrisul/retorno.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
}

} // namespace
