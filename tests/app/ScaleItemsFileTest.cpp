/*
 * Checks the fixed-width text file that carries products to a weighing scale, at two levels. The
 * first tests build lines in memory from code, name and price, and pin the byte position of each
 * field, the counters for codes that cannot be sent and the error for a price that does not fit.
 * The fixture tests then run the menu action on a real database, with the answers to its question
 * and its file picker queued beforehand. The queues must be filled before the action is called,
 * and the dialogs it showed are read afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DM.h"
#include "app/ScaleItemsFile.h"
#include "app/ShellFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

namespace qk::app {
namespace {

using qk::Money;

// Prices are parsed from text because a value such as 1.005 has no exact double, and the rounding
// case needs exactly half a cent.
Money P(const char* text) { return Money::Parse(text); }

TEST(ScaleItemsFile, TheLineForCode12345At3And50) {
    std::string line = ScaleItemLine({"12345", "QUEIJO MUSSARELA", P("3.5")});
    // The 20 leading characters are 01000, the code padded to six digits (012345), the price in
    // cents padded to six (000350) and 000.
    EXPECT_EQ(line.rfind("01000012345000350000", 0), 0u) << line;
    EXPECT_EQ(line.size(), 320u);
    EXPECT_EQ(line.substr(20, 50), "QUEIJO MUSSARELA" + std::string(34, ' '));
    // The name field ends at 20 + 50 = 70, so 250 zeros fill the line up to 320.
    EXPECT_EQ(line.substr(70), std::string(250, '0'));
}

// What each product becomes: its line's code, price and name fields, or the
// counters it raises when the scale cannot take its code.
TEST(ScaleItemsFile, OneTableOfProducts) {
    const std::string sixty(60, 'N');
    struct Case {
        const char* what;
        std::string code;
        std::string name;
        Money price;
        std::string codeField;  // empty: skipped
        std::string priceField;
        std::string nameField;
        // The counters are not exclusive: 0A1234567 starts with a zero, holds a letter and has
        // nine characters, so it raises all three. A blank code counts as invalid.
        int zeros, invalid, tooLong;
    } cases[] = {
        {"plain", "12345", "PAO", P("3.5"), "012345", "000350", "PAO" + std::string(47, ' '), 0, 0, 0},
        {"blanks around the code", "  77 ", "X", P("0"), "000077", "000000", "X" + std::string(49, ' '), 0, 0, 0},
        {"six digits", "999999", "Y", P("9999.99"), "999999", "999999", "Y" + std::string(49, ' '), 0, 0, 0},
        {"cents rounded half away", "1", "Z", P("1.005"), "000001", "000101", "Z" + std::string(49, ' '), 0, 0, 0},
        {"name cut to 50", "2", sixty, P("1"), "000002", "000100", std::string(50, 'N'), 0, 0, 0},
        // the fields count bytes: a cut never splits a letter, the bytes stay as stored
        {"accented name", "3", "AÇÚCAR" + std::string(45, 'A'), P("1"), "000003", "000100",
         "AÇÚCAR" + std::string(42, 'A'), 0, 0, 0},
        {"leading zero", "0123", "A", P("1"), "", "", "", 1, 0, 0},
        {"three faults at once", "0A1234567", "A", P("1"), "", "", "", 1, 1, 1},
        {"letters", "12A", "A", P("1"), "", "", "", 0, 1, 0},
        {"seven digits", "1234567", "A", P("1"), "", "", "", 0, 0, 1},
        {"empty code", "   ", "A", P("1"), "", "", "", 0, 1, 0},
    };
    // Each product gets a file of its own, so the counters and lines checked belong to that case
    // alone.
    for (auto& c : cases) {
        auto file = BuildScaleItemsFile({{c.code, c.name, c.price}});
        EXPECT_EQ(file.LeadingZeros, c.zeros) << c.what;
        EXPECT_EQ(file.InvalidCharacters, c.invalid) << c.what;
        EXPECT_EQ(file.TooLong, c.tooLong) << c.what;
        if (c.codeField.empty()) {
            EXPECT_TRUE(file.Lines.empty()) << c.what;
            EXPECT_TRUE(file.AnySkipped()) << c.what;
            // A skipped product has no line, so the field checks below would index an empty list.
            continue;
        }
        ASSERT_EQ(file.Lines.size(), 1u) << c.what;
        const std::string& l = file.Lines[0];
        EXPECT_EQ(l.size(), 320u) << c.what;
        EXPECT_EQ(l.substr(0, 5), "01000") << c.what;
        EXPECT_EQ(l.substr(5, 6), c.codeField) << c.what;
        EXPECT_EQ(l.substr(11, 6), c.priceField) << c.what;
        EXPECT_EQ(l.substr(17, 3), "000") << c.what;
        // Positions are bytes: AÇÚCAR takes eight in UTF-8, which leaves room for 42 more letters
        // in the 50.
        EXPECT_EQ(l.substr(20, 50), c.nameField) << c.what;
        EXPECT_FALSE(file.AnySkipped()) << c.what;
    }
}

TEST(ScaleItemsFile, APriceTheLineCannotHoldIsRefusedNamingTheItem) {
    // Six digits of cents end at 999999. 10000 needs seven, 9999.995 rounds up to the same amount,
    // and a negative price is refused too.
    for (const char* price : {"10000", "9999.995", "-1"}) {
        try {
            // The valid first item makes sure the message names the item at fault and not simply
            // the first one.
            BuildScaleItemsFile({{"1", "BOM", P("1")}, {"4321", "PICANHA KG", P(price)}});
            ADD_FAILURE() << price;
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("4321 - PICANHA KG"), std::string::npos) << m;
            // The message also quotes the largest price that fits, in Brazilian format.
            EXPECT_NE(m.find("9.999,99"), std::string::npos) << m;
        }
    }
}

// The action on a real database.
struct ScaleAction : ::testing::Test {
    // Must stay declared before out, whose initializer reads the shell's directory; members are
    // initialized in declaration order.
    test::Shell shell;
    ui::Form menu;
    std::string out = (shell.dir / "balanca.txt").string();

    void SetUp() override {
        // the item's other references are of no interest here
        for (auto* fk : {"FK_ESTOQUE_ITEM_3", "FK_ESTOQUE_ITEM_4", "FK_ESTOQUE_ITEM_5"})
            shell.Exec(std::string("ALTER TABLE ESTOQUE_ITEM DROP CONSTRAINT ") + fk);
        // Items of unit 901, marked Q, are expected in the file; those of 902, marked N, are left
        // out.
        shell.Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, BALANCA_INTEGRACAO) "
                   "VALUES (901, '2024-01-01 10:00', 'S', 'KG', 'Q')");
        shell.Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, BALANCA_INTEGRACAO) "
                   "VALUES (902, '2024-01-01 10:00', 'S', 'UN', 'N')");
    }
    // Every other required column of the item gets a neutral value.
    void AddItem(int id, const std::string& code, const std::string& name, double price, int unit) {
        // The values are pieces of SQL, so text brings its own quotes while numbers go in bare.
        shell.InsertRow("ESTOQUE_ITEM", {{"ID", std::to_string(id)},
                                         {"CODIGO_PRODUTO", "'" + code + "'"},
                                         {"NOME", "'" + name + "'"},
                                         {"VALOR_UNITARIO_VENDA", std::to_string(price)},
                                         {"ID_UNIDADE", std::to_string(unit)}});
    }
};

TEST_F(ScaleAction, WritesTheScaleItemsAndCountsTheSkippedOnes) {
    AddItem(1, "12345", "QUEIJO", 3.5, 901);
    AddItem(2, "0123", "PRESUNTO", 2, 901);
    AddItem(3, "555", "PARAFUSO", 1, 902);  // a unit not for the scale
    shell.dialogs.answers = {ui::MsgButton::Yes};
    shell.dialogs.files = {out};
    ActionEstoqueArqBalancaExecute(menu);
    std::string content = test::ReadFile(out);
    // An assertion that stops the test, because substr(320) below would throw on content shorter
    // than that.
    ASSERT_EQ(content.size(), 322u) << "one line ended by CR LF";
    EXPECT_EQ(content.rfind("01000012345000350000QUEIJO ", 0), 0u);
    EXPECT_EQ(content.substr(320), "\r\n");
    // The question and the final report; the file picker is not among them. PARAFUSO adds to no
    // counter, since its unit keeps it out before its code matters.
    ASSERT_EQ(shell.dialogs.shown.size(), 2u);
    EXPECT_EQ(shell.dialogs.shown[0].text, "Confirma Geração do Arquivo de Itens para Balança ?");
    EXPECT_EQ(shell.dialogs.shown[1].text,
              "Arquivo Gerado com Sucesso, porém Itens NÃO foram Exportados!\r" + out +
                  "\r\rQuantidade de Itens NÃO Exportados:\r - que possuem ZERO(S) à Esquerda no Código: 1\r"
                  " - que possuem caracteres Inválidos no Código: 0\r"
                  " - que possuem MAIS de 6 (SEIS) caracteres no Código: 0");
    EXPECT_FALSE(shell.dm->QRYIMPORTA.Active());
}

TEST_F(ScaleAction, NothingIsWrittenForARefusedPriceNoItemsOrACancelledDialog) {
    struct Case {
        const char* what;
        bool items;
        double bigPrice;
        // Just the number of entries counts, as each is replaced by the real path below; an empty
        // list makes the picker act as cancelled.
        std::deque<std::string> files;
        const char* raised;  // empty: none
    } cases[] = {
        {"no items", false, 0, {"x"}, "Nenhum Item Encontrado!"},
        {"price of 10.000,00", true, 10000, {"x"}, "O item 77 - CONTRAFILE"},
        {"dialog cancelled", true, 0, {}, ""},
    };
    for (auto& c : cases) {
        // The cases share one database, and the items reuse IDs 1 and 2.
        shell.Exec("DELETE FROM ESTOQUE_ITEM");
        if (c.items) {
            AddItem(1, "12345", "QUEIJO", 3.5, 901);
            // A bigPrice of 0 stands for an ordinary price of 5.
            AddItem(2, "77", "CONTRAFILE", c.bigPrice ? c.bigPrice : 5, 901);
        }
        // The recorded dialogs would otherwise pile up from case to case and spoil the count of
        // one.
        shell.dialogs.shown.clear();
        shell.dialogs.pickerTitles.clear();
        shell.dialogs.answers = {ui::MsgButton::Yes};
        shell.dialogs.files.assign(c.files.size(), out);
        try {
            ActionEstoqueArqBalancaExecute(menu);
            // Reached when the action returns normally, which is right just for the case that
            // expects no error.
            EXPECT_STREQ(c.raised, "") << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.raised, 0), 0u) << c.what << ": " << e.what();
            // Items and prices are checked before a file is asked for, so a refusal never opens
            // the picker.
            EXPECT_TRUE(shell.dialogs.pickerTitles.empty()) << c.what << ": no file asked for";
        }
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
        EXPECT_EQ(shell.dialogs.shown.size(), 1u) << c.what << ": only the question";
    }
}

}  // namespace
}  // namespace qk::app
