// The notes reports over notes of each situation on a real database: what the
// list and the totals count, the filters, and the PDF the monthly mail takes.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/DM.h"
#include "operations/OperationsFixture.h"
#include "operations/ReportNotas.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "support/PdfTools.h"
#include "support/ScriptedDialogs.h"
#include "support/TestCertificates.h"

namespace qk::operations {
namespace {

// Builds notes and items by direct SQL, so each situation can be set up exactly, including ones
// that would need an answer from the tax authority.
struct ReportNotasTest : test::OperationsFixture {
    // Protocol, cstat and total go into the statement unquoted. The caller therefore passes NULL
    // or a text with its own quotes for the protocol, while date and situation are quoted here.
    // The note number is 100 + id, so note 3 is listed as 103.
    void Note(int id, const char* date, const char* situation, const char* protocol, const char* cstat,
              const char* total, bool recipient, bool term = false) {
        // snprintf cuts off what doesn't fit, so added columns need room in this buffer.
        char sql[2048];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO NOTA (ID, DATA_CADASTRO, ATIVO, SITUACAO, EMITENTE_DOCUMENTO, EMITENTE_IE, "
                      "CODIGO_UF, CODIGO_NOTA, CFOP1, NATUREZA_OPERACAO, MODELO, SERIE, NUMERO, DATA_EMISSAO, "
                      "HORA_EMISSAO, ES, CODIGO_DESTINO, CODIGO_IMPRESSAO, CODIGO_EMISSAO, DIGITO_VERIFICA, "
                      "CODIGO_AMBIENTE, CODIGO_FINALIDADE, CODIGO_CONSFINAL, CODIGO_PRESENCA, CODIGO_FRETE, "
                      "TOTAL_ICMS_VALOR_BASE, TOTAL_ICMS_VALOR, TOTAL_ICMS_VALOR_DESON, TOTAL_ICMSST_VALOR_BASE, "
                      "TOTAL_ICMSST_VALOR, TOTAL_VALOR_ITENS, TOTAL_VALOR_FRETE, TOTAL_VALOR_OUTRO, "
                      "TOTAL_VALOR_SEGURO, TOTAL_VALOR_DESCONTO, TOTAL_PIS_VALOR, TOTAL_COFINS_VALOR, "
                      "TOTAL_IPI_VALOR, TOTAL_FCP_VALOR, TOTAL_FCPST_VALOR, TOTAL_FCPSTRET_VALOR, "
                      "TOTAL_TRIBUTOS_VALOR, VALOR_TOTAL_NOTA, VALOR_ENTRADA, EMITENTE_UF, EMITENTE_ID_CIDADE, "
                      "EMITENTE_CRT, NFE_PROTOCOLO, NFE_CSTAT, ID_PRAZO) VALUES (%d, '2024-01-01 10:00', 'S', '%s', "
                      "'11222333000181', '1234567890', '43', '00000001', '5102', 'VENDA', 55, 1, %d, '%s', '10:00', "
                      "'S', '1', '1', '1', '1', '1', '1', '1', '1', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                      "0, 0, 0, %s, 0, 'RS', 4314902, '1', %s, %s, %s)",
                      id, situation, 100 + id, date, total, protocol, cstat, term ? "1" : "NULL");
        Exec(sql);
        // Without this row the note has no customer, and the list shows it as an unidentified
        // consumer. The recipient takes the note's id as its own and points to person 2, which the
        // person filter uses.
        if (recipient)
            Exec("INSERT INTO NOTA_DESTINATARIO (ID, DATA_CADASTRO, ATIVO, ID_NOTA, TIPO, DOCUMENTO, IE_INDICADOR, "
                 "NOME, ID_PESSOA) VALUES (" +
                 std::to_string(id) + ", '2024-01-01 10:00', 'S', " + std::to_string(id) +
                 ", 'F', '11144477735', '9', 'CLIENTE UM', 2)");
    }
    // The id also serves as NUM_ITEM, so ids must be unique across notes. Total and discount are
    // inserted unquoted, as numbers.
    void Item(int id, int note, const char* active, const char* ncm, const char* cfop, const char* total,
              const char* discount) {
        char sql[2048];
        // The values follow the column order, where CFOP comes before NCM, so these two are passed
        // in the reverse of the parameter order.
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO NOTA_ITEM (ID, DATA_CADASTRO, ATIVO, ID_NOTA, ID_ITEM, ID_UNIDADE, NUM_ITEM, CFOP, "
                      "ORIGEM, NCM, INDICA_TOTAL, UNIDADE_COM, UNIDADE_TRIB, QUANTIDADE_COM, QUANTIDADE_TRIB, "
                      "VALOR_COM_UNITARIO, VALOR_TRIB_UNITARIO, VALOR_COM_TOTAL, VALOR_FRETE, VALOR_OUTRO, "
                      "VALOR_DESCONTO, VALOR_SEGURO, ICMSSN_ALIQUOTA_CREDITO, ICMSSN_VALOR_CREDITO, ICMS_ALIQUOTA, "
                      "ICMS_PERC_REDUC_BC, ICMS_PERC_DIFERIDO, ICMS_VALOR_DIFERIDO, ICMS_VALOR_BASE, ICMS_VALOR, "
                      "ICMS_VALOR_DESON, ICMSST_PERC_MVA, ICMSST_PERC_REDUC_BC, ICMSST_ALIQUOTA, ICMSST_VALOR_BASE, "
                      "ICMSST_VALOR, ICMSSTRET_VALOR_BASE, ICMSSTRET_ALIQUOTA_SUPORTADA, ICMSSTRET_VALOR_SUBSTITUTO, "
                      "ICMSSTRET_VALOR, ICMSSTRET_VALOR_BASE_UFDEST, ICMSSTRET_VALOR_UFDEST, FCP_ALIQUOTA, "
                      "FCP_VALOR_BASE, FCP_VALOR, FCPST_ALIQUOTA, FCPST_VALOR_BASE, FCPST_VALOR, FCPSTRET_ALIQUOTA, "
                      "FCPSTRET_VALOR_BASE, FCPSTRET_VALOR, PIS_TRIBUTACAO, PIS_ALIQUOTA, PIS_VALOR_BASE, "
                      "PIS_QUANTIDADE, PIS_VALOR, COFINS_TRIBUTACAO, COFINS_ALIQUOTA, COFINS_VALOR_BASE, "
                      "COFINS_QUANTIDADE, COFINS_VALOR, IPI_ALIQUOTA, IPI_QUANTIDADE, IPI_VALOR_BASE, "
                      "IPI_VALOR_UNITARIO, IPI_VALOR, ICMSUFDEST_VALOR_BASE, ICMSUFDEST_ALIQUOTA, ICMSUFDEST_VALOR, "
                      "ICMSUFDEST_ALIQUOTA_INTER, FCPUFDEST_VALOR_BASE, FCPUFDEST_ALIQUOTA, FCPUFDEST_VALOR, "
                      "ICMSEFET_ALIQUOTA, ICMSEFET_PERC_REDUC_BC, ICMSEFET_VALOR_BASE, ICMSEFET_VALOR, "
                      "TRIBUTOS_ALIQUOTA, TRIBUTOS_VALOR) VALUES (%d, '2024-01-01 10:00', '%s', %d, 10, 1, %d, '%s', "
                      "'0', '%s', 1, 'UN', 'UN', 0, 0, 0, 0, %s, 0, 0, %s, 0, 0, 0, 0, 0, 0, 0, 10, 1.7, 0, 0, 0, 0, 0, "
                      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '01', 0, 0, 0, 0, '01', 0, 0, 0, 0, 0, 0, 0, 0, "
                      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                      id, active, note, id, cfop, ncm, total, discount);
        Exec(sql);
    }

    // One note of each situation over two days, and a removed item.
    void SetUp() override {
        test::OperationsFixture::SetUp();
        // The payment term has to exist under id 1, because Note writes that id when its term
        // argument is true.
        Exec("INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO) VALUES (1, '2024-01-01 10:00', 'S', '30')");
        // The situation letter alone doesn't decide how a note counts: notes 1, 2, 5 and 6 all
        // have N and differ only by protocol and cstat.
        Note(1, "2022-12-01", "N", "'143220000000001'", "100", "100", true);        // authorised
        Note(2, "2022-12-01", "N", "NULL", "NULL", "50", false);                      // pending, consumer
        Note(3, "2022-12-02", "C", "'143220000000003'", "135", "30", true, true);   // cancelled after authorised
        Note(4, "2022-12-02", "C", "NULL", "NULL", "20", false);                      // cancelled, never authorised
        // This note is both cancelled and pending, the overlap that the totals must not take off
        // twice.
        Note(5, "2022-12-02", "N", "'143220000000005'", "110", "40", true);         // denied
        Note(6, "2022-12-02", "N", "'143220000000006'", "150", "60", true);         // authorised late
        // The active items add up to each note's total. For note 6 that is 65 less a discount of
        // 5, which gives 60.
        Item(1, 1, "S", "10101010", "5102", "100", "0");
        // The large value makes a mistake plain: counted in, it would lift the first day from 150
        // to 1149.
        Item(2, 1, "N", "10101010", "5102", "999", "0");  // removed from the note
        Item(3, 2, "S", "20202020", "5102", "50", "0");
        Item(4, 3, "S", "10101010", "5405", "30", "0");
        Item(5, 4, "S", "20202020", "5405", "20", "0");
        Item(6, 5, "S", "10101010", "5102", "40", "0");
        Item(7, 6, "S", "10101010", "5102", "65", "5");
        dm->CommitRetaining();
    }

    // The period covers the whole month although the notes fall on its first two days. Both dates
    // also appear in the job titles and the filter line.
    const DateTime start = DateTime::FromDate(2022, 12, 1), end = DateTime::FromDate(2022, 12, 31);
};

TEST_F(ReportNotasTest, TheListCountsEachSituationOnce) {
    TFormRelatNotas1 list(*dm);
    list.PrepareReport(start, end);
    // With no filter chosen all six notes are listed, cancelled and denied ones included. The
    // assertion stops the test here if any is missing, since the lines below are read by index.
    ASSERT_EQ(list.Lines.size(), 6u);
    // Note 2 was stored without a recipient row, while note 1 shows the formatted document
    // followed by the name.
    EXPECT_EQ(list.Lines[1].customer, "Consumidor Não Identificado");
    EXPECT_EQ(list.Lines[0].customer, "111.444.777-35 CLIENTE UM");
    EXPECT_EQ(list.JobTitle, "RelatorioNotas1_20221201_20221231");
    // The radio groups haven't been touched, so this also fixes their starting choice as no
    // filter.
    EXPECT_EQ(list.FilterLine, "Período de 01/12/2022 a 31/12/2022  | Situação: Todas | Cobrança: Todos");
    EXPECT_TRUE(list.Lines[4].denied);
    EXPECT_FALSE(list.Lines[5].denied) << "150 is an authorisation given late";

    test::TempDir dir;
    const auto pdf = dir.path() / "notas.pdf";
    list.ExportPDF(pdf.string());
    const std::string text = test::PdfText(pdf);
    // The days hold 2 and 4 notes, and 100 + 50 + 30 + 20 + 40 + 60 = 300. Note 4 is counted among
    // both the cancelled and the pending, so the counts by situation don't add up to six.
    for (const char* expected : {"Relatório de Notas Fiscais", "Data Emissão: 01/12/2022", "Data Emissão: 02/12/2022",
                                 "Qtde. Notas: 2", "Qtde. Notas: 4", "Consumidor Não Identificado", "Total Geral",
                                 "300,00", "Qtde. Documentos: 6", "Cancelados: 2", "Pendentes: 2", "Denegado: 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // total 300; cancelled 30 + 20; pending 50 + 20; final 100 + 40 + 60
    EXPECT_NE(text.find("200,00"), std::string::npos) << text;
}

TEST_F(ReportNotasTest, FiltersBySituationPersonAndTerm) {
    TFormRelatNotas1 list(*dm);
    // Situation 1 picks the notes with a protocol, so cancelled 103 and denied 105 belong to it.
    // Situation 3 picks those without one, including cancelled 104. Term 2 keeps only 103, the one
    // note with a payment term, and term 1 leaves it out.
    const struct {
        int situation, term, person;
        std::vector<std::string> numbers;
    } cases[] = {
        {1, 0, 0, {"101", "103", "105", "106"}},
        {2, 0, 0, {"103", "104"}},
        {3, 0, 0, {"102", "104"}},
        {4, 0, 0, {"105"}},
        {0, 2, 0, {"103"}},
        {0, 1, 2, {"101", "105", "106"}},
    };
    // One form serves all cases, so each sets all three filters and nothing carries over.
    // PrepareReport must also replace the earlier lines, or the numbers would pile up.
    for (const auto& c : cases) {
        list.RadioGroupSITUACAO->setItemIndex(c.situation);
        list.RadioGroupCOBRANCA->setItemIndex(c.term);
        list.IdPessoa = c.person;
        list.PrepareReport(start, end);
        std::vector<std::string> numbers;
        for (const auto& l : list.Lines) numbers.push_back(l.number);
        EXPECT_EQ(numbers, c.numbers) << c.situation << "/" << c.term << "/" << c.person;
    }
}

TEST_F(ReportNotasTest, TotalsSkipRemovedItemsAndTakeACancelledPendingNoteOffOnce) {
    TFormRelatNotas2 totals(*dm);
    // Mode 0 groups by emission date, which gives one line for each of the two days.
    totals.PrepareReport(0, start, end);
    ASSERT_EQ(totals.Lines.size(), 2u);
    EXPECT_EQ(totals.Lines[0].field, "2022-12-01");
    EXPECT_EQ(totals.Lines[0].items, Money::FromInt(150)) << "the removed item counts nowhere";
    // The first day has 150 in items, and pending note 2 takes off 50.
    EXPECT_EQ(totals.Lines[0].finalValue, Money::FromInt(100));
    // 30 + 20 + 40 + 65 = 155; discount 5; cancelled 50; pending 20 (note 4, already cancelled)
    EXPECT_EQ(totals.Lines[1].items, Money::FromInt(155));
    EXPECT_EQ(totals.Lines[1].cancelled, Money::FromInt(50));
    EXPECT_EQ(totals.Lines[1].pending, Money::FromInt(20));
    // 155 - 5 - 50 = 100. The pending 20 is shown in its own column but not subtracted again,
    // because it is already part of the cancelled 50.
    EXPECT_EQ(totals.Lines[1].finalValue, Money::FromInt(100));

    // Mode 1 groups the same items by NCM: 100 + 30 + 40 + 65 = 235 for 10101010 and 50 + 20 = 70
    // for 20202020. Together they make the 305,00 looked for in the PDF, the same as 150 + 155 by
    // day.
    totals.PrepareReport(1, start, end);
    ASSERT_EQ(totals.Lines.size(), 2u);
    EXPECT_EQ(totals.JobTitle, "RelatorioTotalNotas2_20221201_20221231");
    test::TempDir dir;
    totals.ExportPDF((dir.path() / "notas_ncm.pdf").string());
    const std::string text = test::PdfText(dir.path() / "notas_ncm.pdf");
    for (const char* expected : {"Relatório Totalizador de Notas Fiscais", "NCM", "10101010", "20202020", "TOTAL R$",
                                 "305,00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(ReportNotasTest, TheWindowAsksForThePeriodAndSaysWhenNothingIsFound) {
    test::ScriptedDialogs dialogs;
    TFormRelatNotas1 list(*dm);
    // Neither date has been set, so the click must stop at the request for a period before it
    // looks for notes.
    EXPECT_EQ(test::MessageOf([&] { list.BTNRELATORIOClick(); }), "Informe o Período, Data Inicial e Data Final.");
    // January 2023 is a complete period, but all the notes are from December 2022. The click now
    // passes the date check and ends with the message for an empty result.
    list.DateEditINI->setDate(DateTime::FromDate(2023, 1, 1));
    list.DateEditFIM->setDate(DateTime::FromDate(2023, 1, 31));
    EXPECT_EQ(test::MessageOf([&] { list.BTNRELATORIOClick(); }), "Nenhum registro encontrado!");
}

}  // namespace
}  // namespace qk::operations
