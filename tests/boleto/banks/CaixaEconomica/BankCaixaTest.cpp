// Caixa's own rules.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/banks/CaixaEconomica/CaixaEconomicaCodigos.h"
#include "boleto/banks/CaixaEconomica/CaixaEconomica.h"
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

// Checks bank 104 from the title to the file and back: nosso número and barcode, the records of
// both remittance layouts, the texts of occurrence codes, and the reading of returns. Each test
// gets a fresh TQkBoleto, adds titles to it with Title, changes them through the reference, and
// has Write turn all of them into records picked apart by position. The layout chosen on the
// boleto is shared state: Write leaves it set, and the code tables and the reader answer by it, so
// a test sets it before asking.
struct Caixa : ::testing::Test {
    TQkBoleto b;
    // The bank comes first, since L() hands out the layout of whichever bank is set. The fixed
    // clock keeps what is taken from the current date and time the same on each run.
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(104));
        CaixaCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "caixa.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    // Adds one more title to the boleto at each call, so a second call makes the next file carry
    // two. Other checks rest on these values: NF-1 is the name the barcode's refusal gives, and
    // the fine is worked out on 150,00.
    TQkTitulo& Title(const std::string& carteira = "SR", const std::string& nn = "123") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nn);
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse("150,00"));
        t.NumeroDocumento = "NF-1";
        t.Sacado.NomeSacado = "Pagador";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    // Writes into memory, so no file is left behind. The 7 is the file's number, seen again as 007
    // in the CNAB 400 header.
    std::vector<std::string> Write(TQkLayoutRemessa layout) {
        b.LayoutRemessa = layout;
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
};

TEST_F(Caixa, NossoNumeroCarteiraAndDigits) {
    auto& caixa = dynamic_cast<TQkCaixaEconomica&>(L());
    TQkTitulo& t = Title("SR", "123");
    // Two digits for portfolio and issuer, 24, then the number filled with zeros to fifteen
    // places, seventeen in all.
    EXPECT_EQ(caixa.NossoNumeroCompleto(t), "24000000000000123");
    t.SetCarteira("RG");
    t.EmissaoPeloBanco = true;
    EXPECT_EQ(caixa.CodigoCarteiraEmissao(t), "11");
    t.EmissaoPeloBanco = false;
    EXPECT_EQ(caixa.CodigoCarteiraEmissao(t), "14");
    // remainders 10 and 0 give 0, 7 gives 7
    struct Row {
        const char* texto;
        int digito;
    };
    // The expected digits agree with a weight of 2 on the last figure: 1 gives 11 - 2 = 9 and 2
    // gives 11 - 4 = 7. For 6 the product 12 leaves 1, and 11 - 1 = 10 has no single digit, so it
    // becomes 0.
    for (const Row& r : {Row{"6", 0}, Row{"000000", 0}, Row{"2", 7}, Row{"1", 9}})
        EXPECT_EQ(TQkCaixaEconomica::DigitoModulo11(r.texto), r.digito) << r.texto;
    // The lower-case "rg" is among the refused ones: the portfolio must match letter for letter.
    for (const char* carteira : {"CR", "rg", ""}) {
        t.SetCarteira(carteira);
        // the barcode's refusal names the title; the printed nosso número's is the bank's own
        struct Chamada {
            void (*call)(TQkBancoClass&, const TQkTitulo&);
            const char* recusa;
        };
        // The unary plus turns each lambda without captures into the plain function pointer that
        // call holds.
        for (const Chamada c : {Chamada{+[](TQkBancoClass& l, const TQkTitulo& x) { l.MontarCodigoBarras(x); },
                                        "Título NF-1: Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""},
                                Chamada{+[](TQkBancoClass& l, const TQkTitulo& x) { l.TextoNossoNumero(x); },
                                        "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""}}) {
            try {
                c.call(L(), t);
                ADD_FAILURE() << carteira;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.recusa);
            }
        }
        EXPECT_THROW(Write(TQkLayoutRemessa::c400), std::runtime_error);
    }
    t.SetCarteira("SR");
    // seven-digit beneficiary codes with their layout versions
    b.Cedente().CodigoCedente = "1234567";
    L().LayoutVersaoArquivo = 107;
    L().LayoutVersaoLote = 67;
    EXPECT_EQ(L().CampoLivre(t).substr(0, 7), "1234567");
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[0], 101, 103), "007");
    // A seven-digit code takes all ten places with zeros in front; a six-digit one shares them
    // with the branch's four.
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 18, 27), "0001234567");
    // the engine's check takes the seven places of that form, and no more; the six of the others
    const auto recusa = [&] {
        try {
            ChecaDadosDoBanco(b, t);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(recusa(), "");
    b.Cedente().CodigoCedente = "12345678";
    EXPECT_NE(recusa().find("O Código do Beneficiário da Caixa Econômica Federal deve ter de 6 a 7 dígitos."),
              std::string::npos)
        << recusa();
    b.Cedente().CodigoCedente = "1234567";
    // Seven places need both versions. Here the file's alone goes back to 50 while the batch stays
    // at 67, and six digits are asked for; further down the batch's alone goes back, with the same
    // effect.
    L().LayoutVersaoArquivo = 50;
    EXPECT_NE(recusa().find("O Código do Beneficiário da Caixa Econômica Federal deve ter 6 dígitos."), std::string::npos)
        << recusa();
    L().LayoutVersaoArquivo = 107;
    // back to six places, a code of seven is refused, never cut to another's six
    L().LayoutVersaoLote = 30;
    EXPECT_THROW(caixa.CodigoBeneficiario(), std::runtime_error);
    L().LayoutVersaoArquivo = 50;
    b.Cedente().CodigoCedente = "123456";
    EXPECT_EQ(L().TextoAgenciaCodigoCedente(t), "0123/123456-" + caixa.DigitoCodigoBeneficiario());
    // A title with no due date has four zeros where the barcode carries the due date factor, its
    // places 6 to 9.
    t.SetVencimento(DateTime());
    EXPECT_EQ(L().MontarCodigoBarras(t).substr(5, 4), "0000");
}

TEST_F(Caixa, Cnab400DetailAndMessage) {
    TQkTitulo& t = Title("RG");
    t.EmissaoPeloBanco = true;
    t.Mensagem = {"linha um", "linha dois"};
    t.PercentualMulta = 2;
    t.ValorDesconto = Money::Parse("5");
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    auto recs = Write(TQkLayoutRemessa::c400);
    // Header, detail, message record and trailer. The message has a record of its own, which is
    // why the count falls to three once the message is cleared.
    ASSERT_EQ(recs.size(), 4u);
    const std::string& d = recs[1];
    // The bank issues this title, so its own number 123 is left out and fifteen zeros follow the
    // 11.
    EXPECT_EQ(At(d, 57, 73), "11" + std::string(15, '0'));
    EXPECT_EQ(At(d, 174, 179), "777777");
    EXPECT_EQ(At(d, 352, 367), "0000000000000300"); // no fine date, no interest: zeros, and 2% of 150,00
    // The protest date goes out as instruction 01 and the days counted from the due date, 05.
    EXPECT_EQ(At(d, 157, 160) + At(d, 392, 393), "010005");
    EXPECT_EQ(At(recs[2], 395, 400), "000003");
    EXPECT_EQ(Trim(At(recs[2], 143, 182)) + "|" + Trim(At(recs[2], 183, 222)), "LINHA UM|LINHA DOIS");
    EXPECT_EQ(At(recs[2], 223, 382), std::string(160, ' '));
    EXPECT_EQ(t.Instrucao1 + t.Instrucao2, ""); // the writer leaves the title as it was
    // dated interest: the fine takes its date
    t.ValorMoraJuros = Money::Parse("1");
    t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 352, 357), "161226");
    // no protest, no write-off: 99 days and instruction 02
    t.SetDataProtesto(DateTime());
    t.Mensagem.clear();
    recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(At(recs[1], 157, 158) + At(recs[1], 392, 393), "0299");
    // 120 days do not fit two positions: refused, never "12"
    t.SetDataProtesto(t.Vencimento().AddDays(120));
    EXPECT_THROW(Write(TQkLayoutRemessa::c400), std::runtime_error);
    // The date has to go first: with 120 days still in place the file would be refused for them,
    // and the next check would say nothing about the issuer.
    t.SetDataProtesto(DateTime());
    // an issuer the 400 record has no code for is refused, not left as a hole
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoReemite;
    EXPECT_THROW(Write(TQkLayoutRemessa::c400), std::runtime_error);
}

TEST_F(Caixa, Cnab240SegmentsCountsAndMessages) {
    TQkTitulo& t = Title();
    auto recs = Write(TQkLayoutRemessa::c240);
    // File header, batch header, segments P, Q and R, batch trailer, file trailer. The batch
    // counts its own five records and one title; the 000007 in the file trailer is the number of
    // records, not the file's number.
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(At(recs[2], 9, 14) + At(recs[3], 9, 14) + At(recs[4], 9, 14), "00001P00002Q00003R");
    EXPECT_EQ(At(recs[5], 18, 29) + At(recs[6], 24, 29), "000005000001000007");
    // two lines: one segment S of type 2; four: R carries lines 1 and 2, S type 3 lines 3 and 4
    t.Mensagem = {"um", "dois"};
    recs = Write(TQkLayoutRemessa::c240);
    ASSERT_EQ(recs.size(), 8u);
    EXPECT_EQ(At(recs[5], 14, 20) + Trim(At(recs[5], 21, 160)), "S 01200UM / DOIS");
    EXPECT_EQ(Cnab240RecountRecords(recs), std::vector<std::string>{});
    t.Mensagem = {"um", "dois", "tres", "quatro"};
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(Trim(At(recs[4], 100, 139)) + "|" + Trim(At(recs[4], 140, 179)), "UM|DOIS");
    EXPECT_EQ(At(recs[5], 18, 18) + Trim(At(recs[5], 19, 58)) + "|" + Trim(At(recs[5], 59, 98)), "3TRES|QUATRO");
    // Eight lines refuse the whole file instead of losing some of them. The message is then
    // cleared, or the writes below would be refused as well.
    t.Mensagem.resize(8, "x");
    EXPECT_THROW(Write(TQkLayoutRemessa::c240), std::runtime_error);
    t.Mensagem.clear();
    // species in any case, empty nosso número, protest by days, homologation
    t.EspecieDoc = "dm";
    t.SetNossoNumero("");
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    b.Homologacao = true;
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(At(recs[2], 107, 108), "02");
    EXPECT_EQ(At(recs[2], 43, 57), std::string(15, '0'));
    // Protest code 1 with 05 days, then the write-off's code 2 with 000 days.
    EXPECT_EQ(At(recs[2], 221, 227), "1052000");
    EXPECT_EQ(At(recs[0], 192, 211), PadRight("REMESSA-TESTE", 20));
    // a second file on one layout object counts only its own titles
    Title();
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(At(recs[2], 9, 13), "00001");
    // Two titles of three segments each, plus two headers and two trailers, make ten records.
    EXPECT_EQ(At(recs.back(), 24, 29), "000010");
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(48), OccurrenceKind::RemessaAlterarValorMinimo);
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite;
    EXPECT_THROW(Write(TQkLayoutRemessa::c240), std::runtime_error);
}

TEST_F(Caixa, CodeAndReasonTexts) {
    struct Row {
        TQkLayoutRemessa layout;
        int codigo;
        OccurrenceKind tipo;
    };
    // The same number means different things in each layout, 17 and 99 both changing kind, so the
    // layout is set before each question.
    for (const Row& r : {Row{TQkLayoutRemessa::c240, 17, OccurrenceKind::RetornoLiquidadoAposBaixaOuNaoRegistro},
                         Row{TQkLayoutRemessa::c400, 17, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c240, 99, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c400, 99, OccurrenceKind::RetornoRegistroRecusado}}) {
        b.LayoutRemessa = r.layout;
        EXPECT_EQ(L().CodOcorrenciaToTipo(r.codigo), r.tipo) << r.codigo;
    }
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoRegistroRecusado), "03");
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OccurrenceKind::RetornoRegistroRecusado), "03-Entrada Rejeitada");
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoLiquidado), "06");
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoRegistroRecusado), "99");
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OccurrenceKind::RetornoRegistroRecusado), "99-Rejeição do Título");
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoLiquidado), "21");
    struct Motivo {
        TQkLayoutRemessa layout;
        OccurrenceKind tipo;
        int motivo;
        const char* texto;
    };
    // A reason's text depends on layout and occurrence together: 5 reads three ways here. An
    // unlisted reason may give "Outros Motivos" with its number or, as with 22 in CNAB 400, an
    // empty text.
    for (const Motivo& m :
         {Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroRecusado, 5, "05-Código do Movimento Inválido"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoRegistroRecusado, 25, "Dígito do Nosso Número não confere"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoLiquidado, 5, "05-Compensação Convencional"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoLiquidado, 5, "05 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoDebitoTarifas, 22, "22 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoDebitoTarifas, 22, ""},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroConfirmado, 100, "100 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoTarifaDeManutencaoDeTitulosVencidos, 6,
                 "06-Alteração do uso da Empresa"}}) {
        b.LayoutRemessa = m.layout;
        EXPECT_EQ(L().CodigoMotivoRejeicaoDescricao(m.tipo, m.motivo), m.texto) << m.motivo;
    }
    EXPECT_EQ(caixa::CanalLiquidacao(14), "Protestado");
    EXPECT_EQ(caixa::CanalLiquidacao(5), "Compensação Convencional");
    EXPECT_EQ(L().LocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
}

TEST_F(Caixa, ReturnsReadSettlementsReasonsAndRefuseAnUnreadableReason) {
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/CaixaEconomica";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "45"}));
    EXPECT_EQ(recusado.DescricoesMotivo[0], "08-Nosso Número Inválido");
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.CodigoLiquidacao + "|" + pago.DescricaoLiquidacao + "|" + pago.Liquidacao.FormaPagto,
              "03|Agências CAIXA|Cheque");
    EXPECT_EQ(pago.Liquidacao.Banco, 104);
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "1234.50");
    // The number comes back as its fifteen digits alone, and the portfolio as the digits 14, not
    // as the letters RG a remittance is given.
    EXPECT_EQ(pago.NossoNumero(), "000000000000102");
    EXPECT_EQ(pago.Carteira(), "14");
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);

    // a reason that is not a number refuses the file at its line, and nothing changes
    auto recs = qk::test::CnabRecords(dir / "retorno240.ret");
    recs[5].replace(28, 2, "AB");
    qk::test::TempDir tmp;
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read. Binary mode keeps the line ends as joined.
    std::ofstream(tmp / "w.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(tmp / "w.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 6 ", 0), 0u) << e.what();
    }
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo.size(), 2u);

    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.LerRetorno(dir / "retorno.ret");
    // A new read replaces the list: five titles, not these added to the earlier four.
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo, std::vector<std::string>{"2"});
    EXPECT_EQ(b.ListadeBoletos()[1]->DescricoesMotivo, std::vector<std::string>{"Identificação inválida da Empresa na CAIXA"});
    EXPECT_EQ(b.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoLiquidado); // a line "7" reads as "1"
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 15);
}

} // namespace
