// Santander's own rules.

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

// Checks Santander's CNAB 240 remittance and its CNAB 400 and 240 returns against exact texts,
// counts and amounts. The fixture gives each test a fresh boleto set to bank 33 with a known
// beneficiary and a fixed clock; tests add titles and write them to memory, or read the return
// files kept beside the test. The chosen layout is state on that boleto: writing switches it to
// CNAB 240, and reading or asking for a code follows whatever was set last, so tests set it before
// each change of direction.
struct Santander : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        // The bank comes first because the layout object that the tests call is taken from it.
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(33));
        SantanderCedente(b.Cedente());
        // With the clock fixed, whatever a file takes from the current time is equal in two
        // writes, which the comparison of whole files below depends on.
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "santander.rem";
    }
    // Looked up again on each call, so a test needs to keep no reference to the layout object of
    // its own.
    TQkBancoClass& L() { return b.Banco().Layout(); }
    // The amount is text with a decimal comma, as in "50,00". Both numbers come from the list size
    // after the title is added, so the first title is 1 and NF-1, the second 2 and NF-2; adding
    // after an erase could repeat a number.
    TQkTitulo& Title(const std::string& valor = "100,00") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("101");
        t.SetNossoNumero(std::to_string(b.ListadeBoletos().size()));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-" + std::to_string(b.ListadeBoletos().size());
        t.Sacado.NomeSacado = "Pagador";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    // Leaves the boleto in CNAB 240 afterwards. The remittance number is 7 and the output goes to
    // a string stream, so no file is left on disk.
    std::vector<std::string> Write() {
        b.LayoutRemessa = TQkLayoutRemessa::c240;
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
    // The path starts at the source tree, so the result does not depend on the directory the tests
    // run from.
    std::filesystem::path Fixture(const char* name) const {
        return qk::test::SourceDir() / "tests/boleto/banks/Santander" / name;
    }
};

// Two titles, one with a fine, show how segments are numbered across titles and how the trailers
// count them. The fine adds a segment R: the first title writes P, Q and S, the second P, Q, R and
// S.
TEST_F(Santander, Cnab240SegmentsAreNumberedAndCountedPerFile) {
    Title();
    TQkTitulo& multa = Title("50,00");
    multa.PercentualMulta = 2;
    multa.Instrucao1 = "7";
    const auto first = Write();
    // File header, lot header, three segments, four segments, lot trailer and file trailer: 2 + 3
    // + 4 + 2 = 11. The assertion stops the test here because the indexes below reach 10.
    ASSERT_EQ(first.size(), 11u);
    std::string segmentos;
    // Records 2 to 8 are the segments; positions 9-14 hold the five-digit sequence and the segment
    // letter. The sequence runs on from one title to the next.
    for (size_t i = 2; i < 9; ++i) segmentos += At(first[i], 9, 14) + " ";
    EXPECT_EQ(segmentos, "00001P 00002Q 00003S 00004P 00005Q 00006R 00007S ");
    // The lot trailer counts its own header and trailer with the segments: 7 + 2 = 9.
    EXPECT_EQ(At(first[9], 18, 23), "000009");
    // The two adjoining literals are one string: one lot in 18-23 and eleven records in 24-29.
    EXPECT_EQ(At(first[10], 18, 29), "000001" "000011");
    EXPECT_EQ(Cnab240RecountRecords(first), std::vector<std::string>{});
    // the instructions are the file's, the title keeps its own: the same titles write the same file
    EXPECT_EQ(multa.Instrucao1 + "|" + multa.Instrucao2, "7|");
    // Equal files also show that the counters start again at each write and that the first write
    // left nothing behind in the titles.
    EXPECT_EQ(Write(), first);
    // a second file of the same layout object numbers and counts only its own segments
    b.ListadeBoletos().erase(b.ListadeBoletos().begin());
    // Only the title with the fine remains, so its four segments P, Q, R and S take numbers 1 to
    // 4. The lot then counts 4 + 2 = 6 records and the file 8.
    const auto second = Write();
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(At(second[2], 9, 14) + At(second[5], 9, 14), "00001P00004S");
    EXPECT_EQ(At(second[6], 18, 23) + At(second[7], 24, 29), "000006" "000008");
}

// Reads one CNAB 400 return three times: with the beneficiary's data kept, with the file's data
// taken, and with an account that does not match, which must be refused.
TEST_F(Santander, Cnab400ReturnReadsUnder353WithItsReasonsAndAmounts) {
    b.LerRetorno(Fixture("retorno.ret"));
    const auto& l = b.ListadeBoletos();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0]->NossoNumero(), "000000000100");
    // The text keeps the blanks that fill its column; a caller comparing it with a stored number
    // has to trim it first.
    EXPECT_EQ(l[0]->SeuNumero, "NF-0                     ");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->Aceite, 1);
    EXPECT_EQ(l[0]->Carteira(), "005");
    EXPECT_EQ(l[1]->CodigosMotivo, (std::vector<std::string>{"001", "008"}));
    // A reason found in the table reads as code, dash and text with no blanks round the dash. The
    // last title below shows the other form, "023 - Outros Motivos", used when there is no
    // specific text.
    EXPECT_EQ(l[1]->DescricoesMotivo,
              (std::vector<std::string>{"001-NOSSO NUMERO NAO NUMERICO", "008-UNIDADE DE VALOR NAO NUMERICA"}));
    const TQkTitulo& pago = *l[2];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, OK::RetornoLiquidado);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.Vencimento()), "10/03/2024");
    // Amounts are joined into one string so that a failure shows all four at once: document value,
    // late interest, amount received and collection expense.
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2) + "|" + FormatDecimal(pago.ValorMoraJuros, 2) + "|" +
                  FormatDecimal(pago.ValorRecebido, 2) + "|" + FormatDecimal(pago.ValorDespesaCobranca, 2),
              "123.45|2.00|123.45|1.50");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.DataCredito), "15/12/2026");
    // Nine characters and 27 blanks make the 36 positions of the name. The accent also shows that
    // the file's encoding was converted on reading.
    EXPECT_EQ(pago.Sacado.NomeSacado, "José Lima" + std::string(27, ' '));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    EXPECT_EQ(l[5]->DescricoesMotivo, std::vector<std::string>{"023 - Outros Motivos"});
    EXPECT_EQ(b.NumeroArquivo, 7);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", b.DataArquivo) + FormatDateTime("dd/mm/yyyy", b.DataCreditoLanc),
              "11/12/202611/12/2026");
    // the beneficiary's own data stay unless the file's are asked for
    EXPECT_EQ(b.Cedente().CodigoCedente, "1234567");
    // From here the file's beneficiary replaces the configured one. The code comes back in nine
    // digits and the account in eleven, both with the file's leading zeros.
    b.LeCedenteRetorno = true;
    b.LerRetorno(Fixture("retorno.ret"));
    EXPECT_EQ(b.Cedente().CodigoCedente + "|" + b.Cedente().Conta() + "|" + b.Cedente().ContaDigito + "|" +
                  b.Cedente().AgenciaDigito,
              "001234567|00000012345|6|4"); // no agency digit in the file: the beneficiary's stays
    // another account's file is refused and changes nothing
    b.LeCedenteRetorno = false;
    // With taking switched off again, an account that differs from the file's is an error rather
    // than an update.
    b.Cedente().SetConta("99999");
    EXPECT_THROW(b.LerRetorno(Fixture("retorno.ret")), std::runtime_error);
    // Six after two good reads of a six-title file means that a read replaces the list instead of
    // adding to it, and the refused read leaves that list in place.
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

// Covers the kinds and reasons of a CNAB 240 return, then the codes by layout, then a file with no
// titles. Reading needs a longer nosso número than the bank's twelve digits, so the maximum length
// is checked after both reads.
TEST_F(Santander, Cnab240ReturnReadsItsKindsReasonsAndPutsTheLengthBack) {
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(Fixture("retorno240.ret"));
    const auto& l = b.ListadeBoletos();
    ASSERT_EQ(l.size(), 6u);
    struct Row {
        OccurrenceKind tipo;
        std::vector<std::string> motivos;
    };
    // One row for each title, in file order. The size check above has to stay at six, since the
    // loop below indexes this table by the list's size.
    const Row rows[] = {
        {OK::RetornoRegistroConfirmado, {}},
        {OK::RetornoRegistroRecusado, {"Nosso numero invalido", "Nosso numero duplicado"}},
        {OK::RetornoLiquidado, {"04-Compensação eletrônica"}},
        {OK::RetornoTituloDDAReconhecidoPagador, {}},
        // a code the table lacks is another return, never a remittance kind
        {OK::RetornoOutrasOcorrencias, {}},
        {OK::RetornoInstrucaoRejeitada, {"05 - Outros Motivos"}},
    };
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i]->OcorrenciaOriginal.Tipo, rows[i].tipo) << i;
        EXPECT_EQ(l[i]->DescricoesMotivo, rows[i].motivos) << i;
    }
    // Reason codes have two digits in this layout, against three in the CNAB 400 return.
    EXPECT_EQ(l[1]->CodigosMotivo, (std::vector<std::string>{"08", "09"}));
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001007"); // thirteen digits while the file is read
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 12);
    const TQkTitulo& pago = *l[2];
    // Paid amount less the expense is the amount received: 123.45 - 1.50 = 121.95.
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2) + "|" + FormatDecimal(pago.ValorRecebido, 2) + "|" +
                  FormatDecimal(pago.ValorDespesaCobranca, 2),
              "123.45|121.95|1.50");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.DataCredito), "16/12/2026");
    EXPECT_EQ(pago.Sacado.Pessoa, TQkPessoa::pJuridica);
    // The field has fifteen places, so a fourteen-digit CNPJ keeps a zero in front.
    EXPECT_EQ(pago.Sacado.CNPJCPF, "011222333000181");
    EXPECT_EQ(pago.Sacado.NomeSacado, "AÇOUGUE São José");
    EXPECT_EQ(b.NumeroArquivo, 7);
    // the DDA kind gives its code back by layout
    EXPECT_EQ(L().TipoOcorrenciaToCod(OK::RetornoTituloDDAReconhecidoPagador), "51");
    // The same kind is 51 in CNAB 240 and 35 in CNAB 400. The layout object follows the boleto's
    // current setting, so the switch has to come before the calls.
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    EXPECT_EQ(L().TipoOcorrenciaToCod(OK::RetornoTituloDDAReconhecidoPagador), "35");
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OK::RetornoTituloDDAReconhecidoPagador),
              "35-Título DDA Reconhecido Pelo Sacado");
    // a file of headers and trailers only reads no title
    auto recs = qk::test::CnabRecords(Fixture("retorno240.ret"));
    // Drops what lies between the two headers and the two trailers, leaving four records.
    recs.erase(recs.begin() + 2, recs.end() - 2);
    qk::test::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read. Binary mode keeps the written line ends from being translated.
    std::ofstream(dir / "vazio.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    // The code checks above left the boleto in CNAB 400; without this the shortened file would be
    // read in the wrong layout.
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(dir / "vazio.ret");
    // The six titles of the earlier read are gone too: a file with no titles empties the list.
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 12);
}

} // namespace
