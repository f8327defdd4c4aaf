// The month's EFD ICMS/IPI file from the program's database, judged by the
// file's own recount and by sums a separate client reads from the database.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/ShellFixture.h"
#include "platform/text/Strings.h"
#include "sped/screens/EfdExport.h"
#include "sped/screens/SpedFixture.h"
#include "support/SpedRecount.h"
#include "support/WideText.h"

namespace qk::sped::screens {
namespace {

namespace fs = std::filesystem;

struct EfdMonth : ::testing::Test {
    test::Shell shell;
    EfdSettings settings;

    void SetUp() override {
        shell.AddCompanyUser();
        test::FillSpedMonth(shell.dm->CONEXAO, shell.dm->Trans);
        shell.dm->QRYUSUARIO.Close();
        shell.dm->QRYUSUARIO.Open();
    }
    fs::path FileOf(const char* yyyymm) const { return shell.dir / "SPED1" / ("11222333000181_" + std::string(yyyymm) + ".txt"); }
    std::vector<std::string> Export(int month = 3) {
        EfdExport efd(*shell.dm);
        const std::string path = efd.Run(2024, month, settings);
        // the component finds nothing to warn of in what the export filled
        EXPECT_EQ(efd.Messages().Lines(), std::vector<std::string>{});
        EXPECT_EQ(fs::path(path), FileOf(month == 3 ? "202403" : "202404"));
        EXPECT_EQ(test::SpedRecount(path), std::vector<std::string>{});
        EXPECT_EQ(test::SpedBlockIndicators(path), std::vector<std::string>{});
        return test::SpedLines(path);
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& code) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind("|" + code + "|", 0) == 0) out.push_back(line);
        return out;
    }
    // One value of a separate client's query on the closed database.
    std::string Isql(const std::string& select) {
        const fs::path script = shell.dir / "soma.sql";
        test::WriteFile(script, "SET HEADING OFF;\n" + select + ";\n");
        const std::string cmd = "isql-fb -q -b -user SYSDBA -i '" + script.string() + "' '" +
                                (shell.dir / "BANCODEDADOS.FDB").string() + "' 2>&1";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[256];
            while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            ::pclose(p);
        }
        return Trim(out);
    }
};

TEST_F(EfdMonth, MarchHoldsTheMonthsDocumentsAssessmentAndInventory) {
    settings.c170 = true;
    const std::vector<std::string> lines = Export();
    EXPECT_EQ(lines.front().substr(0, 36), "|0000|014|0|01032024|31032024|LOJA E");

    // recipients and the supplier; the consumer without document is none
    EXPECT_EQ(Starting(lines, "0150"),
              (std::vector<std::string>{
                  "|0150|33000167000101|CLIENTE PAULISTA LTDA|1058|33000167000101||110042490114|3550308||AV "
                  "PAULISTA|1000|||",
                  "|0150|60701190000104|FORNECEDOR GAUCHO SA|1058|60701190000104||0960012346|4314902||RUA DOS "
                  "ANDRADAS|5|||"}));
    // every unit used, the note's box (CX) included
    EXPECT_EQ(Starting(lines, "0190"),
              (std::vector<std::string>{"|0190|UN|Unidade UN|", "|0190|KG|Unidade KG|", "|0190|CX|Unidade CX|"}));
    EXPECT_EQ(Starting(lines, "0200").size(), 4u);  // P001..P004
    EXPECT_EQ(Starting(lines, "0400"),
              (std::vector<std::string>{"|0400|6102|CFOP 6102|", "|0400|5102|CFOP 5102|", "|0400|2102|CFOP 2102|",
                                        "|0400|6202|CFOP 6202|"}));

    const std::string k101 = "43240311222333000181550010000001011000000012";
    EXPECT_EQ(Starting(lines, "C100"),
              (std::vector<std::string>{
                  "|C100|1|0|33000167000101|55|00|1|101|" + k101 +
                      "|05032024|05032024|72,50|0|0,00|0,00|64,00|9|5,00|1,00|0,50|55,00|6,60|0,00|0,00|2,00|1,04|"
                      "4,80|||",
                  "|C100|1|0||55|02|1|102|43240311222333000181550010000001021000000010|||||||||||||||||||||",
                  "|C100|1|0||55|04|1|103|43240311222333000181550010000001031000000017|||||||||||||||||||||",
                  "|C100|1|0||65|00|1|501|43240311222333000181650010000005011000000017"
                  "|09032024|09032024|8,00|0|0,00|0,00|8,00|9|0,00|0,00|0,00|8,00|1,44||||||||",
                  std::string("|C100|0|1|60701190000104|55|00|1|1234|") + test::kReceivedEntryKey +
                      "|08032024|10032024|82,50|0|0,00|0,00|80,00|9|0,00|0,00|0,00|80,00|3,20|0,00|0,00|2,50|||||",
                  std::string("|C100|1|1|60701190000104|55|00|1|5678|") + test::kReceivedExitKey +
                      "|08032024|20032024|5,00|0|0,00|0,00|5,00|9|0,00|0,00|0,00|5,00|0,60|0,00|0,00|0,00|||||"}));
    EXPECT_EQ(Starting(lines, "C170").size(), 3u + 1u + 2u + 1u);
    EXPECT_EQ(Starting(lines, "C190"),
              (std::vector<std::string>{"|C190|000|6102|12,00|47,00|40,00|4,80|0,00|0,00|0,00|2,00||",
                                        "|C190|020|6102|12,00|21,50|15,00|1,80|0,00|0,00|5,00|0,00||",
                                        "|C190|040|6102|0,00|4,00|0,00|0,00|0,00|0,00|0,00|0,00||",
                                        "|C190|000|5102|18,00|8,00|8,00|1,44|0,00|0,00|0,00|0,00||",
                                        "|C190|000|2102|4,00|82,50|80,00|3,20|0,00|0,00|0,00|2,50||",
                                        "|C190|000|6202|12,00|5,00|5,00|0,60|0,00|0,00|0,00|0,00||"}));

    EXPECT_EQ(Starting(lines, "E110"),
              std::vector<std::string>{"|E110|8,64|0,00|0,00|0,00|3,20|0,00|0,00|0,00|0,00|5,44|0,00|5,44|0,00|0,00|"});
    // what is to be paid, due after the month it is of
    EXPECT_EQ(Starting(lines, "E116"), std::vector<std::string>{"|E116|000|5,44|12042024|0217|||||032024|"});
    EXPECT_EQ(Starting(lines, "H005"), std::vector<std::string>{"|H005|31032024|60,99|01|"});
    EXPECT_EQ(Starting(lines, "H010"),
              (std::vector<std::string>{"|H010|P001|UN|15,000|2,500000|37,50|0|||1|37,50|",
                                        "|H010|P002|KG|3,000|7,333000|22,00|0|||1|22,00|",
                                        "|H010|P004|UN|1,333|1,115000|1,49|0|||1|1,49|"}));
    EXPECT_EQ(Starting(lines, "1010"), std::vector<std::string>{"|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|"});

    // a separate client's sums of the same month
    shell.dm.reset();
    const std::string own = "N.NFE_PROTOCOLO IS NOT NULL AND N.ATIVO = 'S' AND N.DATA_EMISSAO BETWEEN "
                            "'2024-03-01' AND '2024-03-31' AND N.SITUACAO = 'N'";
    const std::string moved = "EM.NFE_CHAVE IS NOT NULL AND EM.ATIVO = 'S' AND EM.DATA_MOVIMENTO BETWEEN "
                              "'2024-03-01' AND '2024-03-31'";
    // the documents' totals: own notes by their total, received by their rows
    EXPECT_EQ(Isql("SELECT CAST(SUM(N.VALOR_TOTAL_NOTA) AS NUMERIC(15,2)) FROM NOTA N WHERE " + own), "80.50");
    EXPECT_EQ(Isql("SELECT CAST(SUM(EM.VALOR_COM_TOTAL - EM.VALOR_DESCONTO + EM.VALOR_FRETE + EM.VALOR_OUTRO + "
                   "EM.ICMSST_VALOR + EM.IPI_VALOR) AS NUMERIC(15,2)) FROM ESTOQUE_MOVIMENTO EM WHERE " + moved),
              "87.50");
    // the analytic lines' ICMS and the assessment's debits and credits
    EXPECT_EQ(Isql("SELECT CAST((SELECT SUM(NI.ICMS_VALOR) FROM NOTA_ITEM NI JOIN NOTA N ON N.ID = NI.ID_NOTA "
                   "WHERE " + own + ") + (SELECT SUM(EM.ICMS_VALOR) FROM ESTOQUE_MOVIMENTO EM WHERE " + moved +
                   ") AS NUMERIC(15,2)) FROM RDB$DATABASE"),
              "11.84");
    EXPECT_EQ(Isql("SELECT CAST((SELECT SUM(NI.ICMS_VALOR) FROM NOTA_ITEM NI JOIN NOTA N ON N.ID = NI.ID_NOTA "
                   "WHERE N.ES = 'S' AND " + own + ") + (SELECT SUM(EM.ICMS_VALOR) FROM ESTOQUE_MOVIMENTO EM WHERE "
                   "EM.ES = 'S' AND " + moved + ") AS NUMERIC(15,2)) FROM RDB$DATABASE"),
              "8.64");
    EXPECT_EQ(Isql("SELECT CAST(SUM(EM.ICMS_VALOR) AS NUMERIC(15,2)) FROM ESTOQUE_MOVIMENTO EM WHERE EM.ES = 'E' "
                   "AND " + moved),
              "3.20");
}

// A recipient's texts at the widest a note takes, a product's name at the
// widest its registration takes and an item's description at the note's: each
// line that carries one carries it whole.
TEST_F(EfdMonth, TheWidestTextsOfANoteReachTheirLinesWhole) {
    using test::WideText;
    const std::string name = WideText("CLIENTE", 60), street = WideText("RUA", 60), number = WideText("NUM", 60),
                      complement = WideText("COMPL", 60), district = WideText("BAIRRO", 60),
                      product = WideText("PRODUTO", 150), description = WideText("DESCRICAO", 120);
    shell.Exec("UPDATE NOTA_DESTINATARIO SET NOME = '" + name + "', ENDERECO = '" + street + "', ENDER_NUMERO = '" +
               number + "', ENDER_COMPLEMENTO = '" + complement + "', ENDER_BAIRRO = '" + district +
               "' WHERE ID_PESSOA = 10");
    shell.Exec("UPDATE ESTOQUE_ITEM SET NOME = '" + product + "' WHERE CODIGO_PRODUTO = 'P001'");
    shell.Exec("UPDATE NOTA_ITEM SET NOME_PRODUTO = '" + description + "' WHERE ID_ITEM = 1");
    settings.c170 = true;
    const std::vector<std::string> lines = Export();
    EXPECT_EQ(Starting(lines, "0150")[0], "|0150|33000167000101|" + name +
                                              "|1058|33000167000101||110042490114|3550308||" + street + "|" + number +
                                              "|" + complement + "|" + district + "|");
    EXPECT_EQ(Starting(lines, "0200")[0].rfind("|0200|P001|" + product + "|", 0), 0u) << Starting(lines, "0200")[0];
    int described = 0;
    for (const std::string& line : Starting(lines, "C170"))
        described += line.find("|" + description + "|") != std::string::npos;
    EXPECT_GT(described, 0) << ::testing::PrintToString(Starting(lines, "C170"));
}

TEST_F(EfdMonth, AnItemsRegisteredGtinIsItsBarcode) {
    test::SpedRows(shell.dm->CONEXAO, shell.dm->Trans)
        .Exec("UPDATE ESTOQUE_ITEM SET CODIGO_BARRAS = '7891234567895' WHERE CODIGO_PRODUTO = 'P001'");
    const std::vector<std::string> items = Starting(Export(), "0200");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].rfind("|0200|P001|PARAFUSO SEXTAVADO|7891234567895||UN|00|73181500|", 0), 0u) << items[0];
    // none registered, none written
    EXPECT_EQ(items[1].rfind("|0200|P002|ARRUELA LISA|||KG|", 0), 0u) << items[1];
}

TEST_F(EfdMonth, WithoutOwnItemsOnlyTheirAnalyticLinesAndTheReceivedItemsRemain) {
    const std::vector<std::string> lines = Export();
    // the own notes keep their C190 lines, without C170; their units and natures stay out
    EXPECT_EQ(Starting(lines, "C170").size(), 3u);
    EXPECT_EQ(Starting(lines, "C190").size(), 6u);
    EXPECT_EQ(Starting(lines, "0190"), (std::vector<std::string>{"|0190|UN|Unidade UN|", "|0190|KG|Unidade KG|"}));
    EXPECT_EQ(Starting(lines, "0400"), (std::vector<std::string>{"|0400|2102|CFOP 2102|", "|0400|6202|CFOP 6202|"}));
    // P002 stays through its balance
    EXPECT_EQ(Starting(lines, "0200").size(), 4u);

    // the same month again replaces the file
    shell.Exec("UPDATE ESTOQUE_SALDO SET SALDO = 0 WHERE ID = 3");
    const std::vector<std::string> again = Export();
    EXPECT_EQ(Starting(again, "H010").size(), 2u);
}

TEST_F(EfdMonth, AMovementWhoseKeyWasClearedIsNoNote) {
    // a manual movement whose key was typed and then erased keeps an empty text
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET NFE_CHAVE = '', NFE_NUMERO = '' WHERE ID = 5");
    const std::vector<std::string> lines = Export();
    EXPECT_EQ(Starting(lines, "C100").size(), 6u);
    EXPECT_EQ(Starting(lines, "C170").size(), 3u);
}

TEST_F(EfdMonth, AParticipantIsListedOnceAndOneAbroadWithoutItsDocument) {
    // the customer of note 101 is the supplier too; the supplier is abroad
    // (the rows of one document are taken by name: the supplier's comes first)
    shell.Exec("UPDATE NOTA_DESTINATARIO SET DOCUMENTO = '60701190000104', NOME = 'OUTRO NOME' WHERE ID_NOTA <= 3");
    shell.Exec("UPDATE PESSOA SET UF_CIDADE = 'EX' WHERE ID = 11");
    const std::vector<std::string> lines = Export();
    EXPECT_EQ(Starting(lines, "0150"),
              std::vector<std::string>{"|0150|60701190000104|FORNECEDOR GAUCHO SA|1058|||0960012346|4314902||RUA DOS "
                                       "ANDRADAS|5|||"});
    EXPECT_EQ(Starting(lines, "C100")[0].substr(0, 30), "|C100|1|0|60701190000104|55|00");
}

TEST_F(EfdMonth, RefusalsLeaveNoFile) {
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        // one item sold past its entries, the others still in stock
        {"UPDATE ESTOQUE_SALDO SET SALDO = -6 WHERE ID = 1",
         "1 item está com saldo negativo no estoque de 03/2024:\r\nP001 - PARAFUSO SEXTAVADO: saldo -6\r\n\r\n"
         "O inventário do arquivo não aceita saldo negativo: lance as entradas que faltam em F3 - Estoque > "
         "Movimentos do Estoque e gere o arquivo de novo."},
        // every item below zero; an inactive row and the month before are not this month's balance
        {"UPDATE ESTOQUE_SALDO SET SALDO = SALDO - 20 WHERE ID > 1",
         "4 itens estão com saldo negativo no estoque de 03/2024:\r\nP001 - PARAFUSO SEXTAVADO: saldo -6\r\n"
         "P002 - ARRUELA LISA: saldo -17\r\nP003 - PORCA: saldo -20\r\nP004 - BROCA: saldo -18,667\r\n\r\n"
         "O inventário do arquivo não aceita saldo negativo: lance as entradas que faltam em F3 - Estoque > "
         "Movimentos do Estoque e gere o arquivo de novo."},
        {"UPDATE ESTOQUE_SALDO SET SALDO = 0", "Dados de Inventário NÃO Encontrados!\r\n\r\nO arquivo lista o estoque do mês: lance as entradas dos itens em F3 - Estoque > Movimentos do Estoque."},
        {"UPDATE CONTABILISTA SET ATIVO = 'N'", "Dados do Contabilista não encontrados!\r\n\r\nCadastre-o em F1 - Cadastros > Cadastro Geral: selecione a pessoa do contabilista e, no botão Categorias, escolha Contabilista."},
    };
    for (const auto& c : cases) {
        shell.Exec(c.sql);
        EfdExport efd(*shell.dm);
        try {
            efd.Run(2024, 3, settings);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_FALSE(fs::exists(FileOf("202403"))) << c.message;
    }
    // a layout version the component does not know
    shell.Exec("UPDATE CONTABILISTA SET ATIVO = 'S'");
    shell.Exec("UPDATE ESTOQUE_SALDO SET SALDO = 1");
    settings.codVer = 99;
    EfdExport efd(*shell.dm);
    EXPECT_THROW(efd.Run(2024, 3, settings), std::exception);
    EXPECT_FALSE(fs::exists(FileOf("202403")));
    settings.codVer = 14;
    EXPECT_THROW(efd.Run(2024, 0, settings), std::invalid_argument);
}

}  // namespace
}  // namespace qk::sped::screens

namespace qk::sped::screens {
namespace {

// The benchmark's month, small: its cloned rows make a file that holds.
TEST(EfdBulkMonth, ClonedNotesMakeAValidFile) {
    test::Shell shell;
    shell.AddCompanyUser();
    test::FillSpedBulkMonth(shell.dm->CONEXAO, shell.dm->Trans, 40, 5, 10, 20);
    shell.dm->QRYUSUARIO.Close();
    shell.dm->QRYUSUARIO.Open();
    EfdSettings settings;
    settings.c170 = true;
    EfdExport efd(*shell.dm);
    const std::string path = efd.Run(2024, 3, settings);
    EXPECT_EQ(efd.Messages().Lines(), std::vector<std::string>{});
    EXPECT_EQ(test::SpedRecount(path), std::vector<std::string>{});
    EXPECT_EQ(test::SpedBlockIndicators(path), std::vector<std::string>{});
    std::map<std::string, int> counts;
    for (const std::string& line : test::SpedLines(path)) ++counts[line.substr(1, 4)];
    // one of the 40 notes is cancelled: no items
    EXPECT_EQ(counts["C100"], 40 + 10);
    EXPECT_EQ(counts["C170"], 39 * 5 + 10 * 2);
    EXPECT_EQ(counts["0150"], 40 + 1);
    EXPECT_EQ(counts["H010"], 20);
    EXPECT_EQ(counts["0200"], 21);
}

TEST_F(EfdMonth, AMonthWithoutNotesHasItsBlockCEmpty) {
    shell.Exec("UPDATE NOTA SET NFE_PROTOCOLO = NULL");
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET NFE_CHAVE = NULL");
    const std::vector<std::string> lines = Export();
    EXPECT_EQ(Starting(lines, "C001"), std::vector<std::string>{"|C001|1|"});
    EXPECT_EQ(Starting(lines, "C990"), std::vector<std::string>{"|C990|2|"});
    // nothing to pay is no obligation
    EXPECT_EQ(Starting(lines, "E110"),
              std::vector<std::string>{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_TRUE(Starting(lines, "E116").empty());
}

TEST(EfdLayoutVersion, ThePeriodsVersionAndWhatIsSaidOfAnother) {
    const std::pair<std::pair<int, int>, int> table[] = {
        {{2011, 12}, 4}, {{2012, 6}, 5}, {{2012, 7}, 6}, {{2019, 12}, 13}, {{2020, 1}, 14},
        {{2021, 6}, 15},  {{2022, 1}, 16}, {{2023, 1}, 17}, {{2024, 3}, 18}, {{2025, 12}, 19},
        {{2026, 1}, 20}, {{2026, 12}, 20}, {{2031, 6}, 20}};
    for (const auto& [period, version] : table)
        EXPECT_EQ(LayoutVersionOf(period.first, period.second), version) << period.first << "/" << period.second;
    EXPECT_EQ(LayoutVersionNotice(2022, 5, 16), "");
    EXPECT_EQ(LayoutVersionNotice(2021, 3, 14),
              "O período 03/2021 é escriturado na versão 015 do leiaute, e foi escolhida a versão 014.");
    EXPECT_EQ(LayoutVersionNotice(2024, 3, 16),
              "O período 03/2024 é escriturado na versão 018 do leiaute; este programa gera até a versão 016.");
    EXPECT_EQ(LayoutVersionNotice(2026, 7, 16),
              "O período 07/2026 é escriturado na versão 020 do leiaute; este programa gera até a versão 016.");
}

TEST_F(EfdMonth, AKeyADocumentOrARegistrationWithWrongDigitsIsListedWithItsNote) {
    // note 101's key with another check digit, its recipient a person with another CPF's last digit, the
    // supplier's CNPJ and registration with another last digit
    shell.Exec("UPDATE NOTA SET NFE_CHAVE = '43240311222333000181550010000001011000000019' WHERE ID = 1");
    shell.Exec("UPDATE NOTA_DESTINATARIO SET TIPO = 'F', DOCUMENTO = '52998224726', NOME = 'CLIENTE PESSOA' "
               "WHERE ID = 1");
    shell.Exec("UPDATE PESSOA SET DOCUMENTO = '60701190000100', IE = '0960012345' WHERE ID = 11");
    EfdExport efd(*shell.dm);
    const std::string path = efd.Run(2024, 3, settings);
    EXPECT_EQ(efd.Messages().Lines(),
              (std::vector<std::string>{
                  "(0-0150) 00052998224726-CLIENTE PESSOA, o CPF \"52998224726\" digitado é inválido!",
                  "(0-0150) 60701190000100-FORNECEDOR GAUCHO SA, o CNPJ \"60701190000100\" digitado é inválido!",
                  "(0-0150) 60701190000100-FORNECEDOR GAUCHO SA, a inscrição estadual \"0960012345\" digitada é "
                  "inválida!",
                  "(C-C100) Nota 101 série 1: a chave de acesso \"43240311222333000181550010000001011000000019\" é "
                  "inválida!"}));
    EXPECT_EQ(test::SpedRecount(path), std::vector<std::string>{});
}

}  // namespace
}  // namespace qk::sped::screens
