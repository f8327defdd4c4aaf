/*
 * Tests the stock item screen from a new row to its stored record, along with its pickers, hints,
 * photo, import from fiscal documents and monthly balances. The item tests begin with a complete
 * valid row and change a few columns, so that a refusal points to the change. Dialog answers and
 * picked files are queued before the click that uses them, and a modal form is served by a timer
 * set before it opens. The history tests add stored balances and replace the movement service with
 * a scripted one. The tax regime belongs to the company user, which must be reopened after a
 * change.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "MasterDataFixture.h"
#include "RegistryTesting.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/DateTime.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/StockServices.h"

using qk::Money;
using qk::registry::TFormEstoqueItem;
using Columns = std::vector<std::pair<std::string, std::string>>;

namespace {

struct ItemFixture : qk::test::MasterDataFixture {
    // The CEST links are NCM prefixes of different lengths: 22021000 in full, 210690 and 21. The
    // last two overlap, so a lookup has to prefer the longer one. Items whose NCM is missing from
    // NCM_IBPT raise a question when saved, which is why the usual NCM is seeded here.
    void SetUp() override {
        MasterDataFixture::SetUp();
        for (const char* sql : {
                 "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('21069010', 'Preparacoes')",
                 "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('22021000', 'Agua mineral')",
                 "INSERT INTO CEST (ID, CODIGO_CEST, DESCRICAO) VALUES (1, '0300100', 'Agua')",
                 "INSERT INTO CEST (ID, CODIGO_CEST, DESCRICAO) VALUES (2, '1700100', 'Preparacoes')",
                 "INSERT INTO CEST (ID, CODIGO_CEST, DESCRICAO) VALUES (3, '1799900', 'Outras')",
                 "INSERT INTO CEST_NCM (ID_CEST, CODIGO_NCM) VALUES (1, '22021000')",
                 "INSERT INTO CEST_NCM (ID_CEST, CODIGO_NCM) VALUES (2, '210690')",
                 "INSERT INTO CEST_NCM (ID_CEST, CODIGO_NCM) VALUES (3, '21')",
             })
            Exec(sql);
    }

    // A complete new item with the columns changed as given, being inserted.
    void FillNew(TFormEstoqueItem& f, const Columns& columns) {
        // Returns with the row still in insert, for tests that go on working with it. The product
        // code is not among the base columns, so the code the form proposes stays unless a test
        // overrides it.
        f.BTNINCLUSAOClick();
        const Columns base = {{"NOME", "AGUA MINERAL"}, {"VALOR_UNITARIO_VENDA", "2,5"}, {"NCM", "22021000"},
                              {"ID_UNIDADE", "1"},      {"ID_GRUPO", "1"},                {"ID_LOCAL", "1"},
                              {"ORIGEM", "0"},          {"ICMS_TRIBUTACAO", "00"},        {"ICMS_ID_ALIQUOTA", "1"},
                              {"ICMSSN_TRIBUTACAO", "102"}, {"PIS_TRIBUTACAO", "01"},     {"COFINS_TRIBUTACAO", "01"}};
        // The base values go in first so that the test's own columns win. An empty string takes a
        // required value away again, and decimals are typed with a comma.
        for (auto& [c, v] : base) f.QRY.FieldByName(c).SetAsString(v);
        for (auto& [c, v] : columns) f.QRY.FieldByName(c).SetAsString(v);
    }

    // A complete new item saved; the refusal or "".
    std::string SaveNew(TFormEstoqueItem& f, const Columns& columns) {
        FillNew(f, columns);
        std::string msg = Failure([&] { f.BTNGRAVARClick(); });
        // Only a refused save leaves the row open. Cancelling it here lets the next case start
        // afresh on the same form, while a row that was saved stays in the table.
        if (f.QRY.IsEditing()) f.QRY.Cancel();
        return msg;
    }
};

TEST_F(ItemFixture, ANewItemProposesTheNextCodeAndItsDefaults) {
    // With the generator at 41 the next ID is 42, and that is the code the form proposes.
    Exec("SET GENERATOR GEN_ESTOQUE_ITEM TO 41");
    TFormEstoqueItem f;
    f.BTNINCLUSAOClick();
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "42");
    EXPECT_EQ(f.QRY.FieldByName("TIPO_ITEM").AsString(), "00");
    EXPECT_EQ(f.QRY.FieldByName("INDICADOR_PROPRIETARIO").AsString(), "0");
    EXPECT_EQ(f.QRY.FieldByName("VALOR_UNITARIO_CUSTO").AsString(), "0") << "required decimals start at 0";
    // GEN_ID with a step of 0 reads the generator without moving it. The proposal is only a look
    // ahead, so the cancelled insert below uses up no number.
    EXPECT_EQ(Scalar("SELECT GEN_ID(GEN_ESTOQUE_ITEM, 0) FROM RDB$DATABASE"), "41") << "the generator is not advanced";
    f.QRY.Cancel();
    // The earlier proposal was cancelled, so this item is offered 42 again and also receives 42 as
    // its ID when saved.
    EXPECT_EQ(SaveNew(f, {}), "");
    EXPECT_EQ(Scalar("SELECT ID || '/' || CODIGO_PRODUTO FROM ESTOQUE_ITEM"), "42/42") << "code and ID agree";
}

TEST_F(ItemFixture, ProfitCalculation) {
    TFormEstoqueItem f;
    // The price is the cost raised by the percentage: 10 with 33,333 gives 10 + 3.3333 = 13.3333,
    // and 0,5 with 1 gives 0.505. The third decimal has to survive, so the result may not be
    // rounded to cents. A profit of 0 leaves the cost as the price.
    struct Case {
        const char* cost;
        const char* profit;
        double price;
    } cases[] = {{"10", "33,333", 13.3333}, {"0,5", "1", 0.505}, {"3", "0", 3}};
    for (auto& c : cases) {
        f.BTNINCLUSAOClick();
        f.QRY.FieldByName("VALOR_UNITARIO_CUSTO").SetAsString(c.cost);
        f.QRY.FieldByName("PERC_LUCRO").SetAsString(c.profit);
        f.BTNCALCULALUCROClick();
        EXPECT_DOUBLE_EQ(f.QRY.FieldByName("VALOR_UNITARIO_VENDA").AsFloat(), c.price) << c.cost << " " << c.profit;
        f.QRY.Cancel();
    }
}

TEST_F(ItemFixture, CestIsSuggestedFromTheLongestNcmPrefix) {
    TFormEstoqueItem f;
    // For 21069010 both 210690 and 21 match, and the longer prefix decides, giving 1700100 and not
    // 1799900. The seven digits of 2106901 also begin with 210690 but get no suggestion, because
    // the NCM is incomplete. 84713012 matches no prefix and leaves the CEST empty.
    struct Case {
        const char* ncm;
        const char* cest;
    } cases[] = {{"22021000", "0300100"}, {"2106901", ""}, {"21069999", "1700100"}, {"21069010", "1700100"}, {"84713012", ""}};
    for (auto& c : cases) {
        f.BTNINCLUSAOClick();
        f.QRY.FieldByName("NCM").SetAsString(c.ncm);
        // Setting the column in code moves no focus, so the handler for leaving the NCM box is
        // called by hand.
        f.DBEdit10Exit();
        EXPECT_EQ(f.QRY.FieldByName("CEST").AsString(), c.cest) << c.ncm;
        EXPECT_EQ(f.QRY.FieldByName("NCM").AsString(), c.ncm) << "the NCM stays as typed";
        f.QRY.Cancel();
    }
}

TEST_F(ItemFixture, ValidationRules) {
    // The Q in BALANCA_INTEGRACAO marks unit 3 as a scale unit. Only items sold in it are held to
    // the label rules: digits only, no leading zero, at most six digits.
    Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
         "VALUES (3, '2024-01-01 10:00', 'S', 'KG', 'QUILO', 'Q')");
    // This item owns the code and the barcode that the two duplicate cases try to reuse.
    AddItem(90, "EXISTE", "OUTRO", "7891000315507");
    const std::string scale = "Pois a Unidade de Comercialização é utilizada para a emissão de Etiqueta de Balança.\r\nGrupo: GERAL";
    // Cases with an empty message are saved for good, so they stay in the table while later ones
    // run. Limits are tried on both sides: a percentage of 100 passes, while 100,0001 and -0,0001
    // are refused. The taxable unit and its factor go together: either one alone is refused, and
    // so is a taxable unit equal to the item's own.
    struct Case {
        const char* what;
        Columns columns;
        std::string message;
    } cases[] = {
        {"repeated code", {{"CODIGO_PRODUTO", "EXISTE"}}, "Código já cadastrado em outro registro!"},
        {"no name", {{"NOME", ""}}, "Informe o Nome / Descrição do Item"},
        {"repeated barcode", {{"CODIGO_BARRAS", "7891000315507"}},
         "Código de Barras / GTIN já cadastrado em outro registro!"},
        {"no price", {{"VALOR_UNITARIO_VENDA", "0"}}, "Informe o Valor Unitário de Venda !"},
        {"NCM of 7 digits", {{"NCM", "2202100"}}, "Informe o Código NCM com 8 (OITO) dígitos!"},
        {"scale unit, letters", {{"CODIGO_PRODUTO", "12A"}, {"ID_UNIDADE", "3"}},
         "O Código do Item possui caracteres Inválidos!\r\r" + scale},
        {"scale unit, leading zero", {{"CODIGO_PRODUTO", "0123"}, {"ID_UNIDADE", "3"}},
         "O Código do Item Não permite ZEROS à Esquerda!\r\r" + scale},
        {"scale unit, seven digits", {{"CODIGO_PRODUTO", "1234567"}, {"ID_UNIDADE", "3"}},
         "O Código do Item Não pode conter mais de 6 (SEIS) caracteres numéricos!\r\n\r\n" + scale},
        {"taxable unit equal", {{"TRIB_ID_UNIDADE", "1"}, {"TRIB_CONVERTE", "1"}},
         "Informe a Unidade Tributável DIFERENTE da Unidade de Medida !"},
        {"factor without taxable unit", {{"TRIB_CONVERTE", "2"}},
         "Fator de Conversão deve ser informado apenas quando informar a Unidade Tributável !"},
        {"taxable unit without factor", {{"TRIB_ID_UNIDADE", "2"}},
         "Quando informar a Unidade Tributável também deve ser informado o Fator de Conversão !"},
        {"Simples without CSOSN", {{"ICMSSN_TRIBUTACAO", ""}}, "Para Simples Nacional, informe o CSOSN."},
        {"ST with CSOSN 102", {{"ICMS_TRIBUTACAO", "60"}}, "Para Item com Substituição Tributária, informe o CSOSN igual a 500."},
        {"reduction above 100", {{"ICMS_PERC_REDUC_BC", "100,0001"}},
         "Percentual (%) inválido de Redução da Base de Cálculo do ICMS . "},
        {"deferral below 0", {{"ICMS_PERC_DIFERIDO", "-0,0001"}}, "Percentual (%) inválido de Diferimento do ICMS. "},
        {"short ANP code", {{"CODIGO_ANP", "2102030"}}, "Informe corretamente o Código ANP, com no mínimo 8 caracteres !"},
        {"owner with indicator 0", {{"ID_PROPRIETARIO", "1"}}, "Não informar o Proprietário / Terceiro."},
        {"indicator 2 without owner", {{"INDICADOR_PROPRIETARIO", "2"}}, "Deve selecionar o Proprietário / Terceiro."},
        // the CSOSN is the Simples Nacional's taxation; the ST charged before still names its CST
        {"Simples, CSOSN 500 without CST", {{"ICMS_TRIBUTACAO", ""}, {"ICMSSN_TRIBUTACAO", "500"}},
         "Informe a Tributação do ICMS."},
        {"Simples, CSOSN 102 without CST passes", {{"CODIGO_PRODUTO", "SN1"}, {"ICMS_TRIBUTACAO", ""}}, ""},
        {"scale unit, code 123 passes", {{"CODIGO_PRODUTO", "123"}, {"ID_UNIDADE", "3"}}, ""},
        {"NCM 00 clears the CEST", {{"CODIGO_PRODUTO", "S1"}, {"NCM", "00"}, {"CEST", "0300100"}}, ""},
        {"percentages of 100 pass", {{"CODIGO_PRODUTO", "P1"}, {"ICMS_PERC_REDUC_BC", "100"}, {"ICMS_PERC_DIFERIDO", "100"}}, ""},
    };
    TFormEstoqueItem f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SaveNew(f, c.columns), c.message);
    }
    // An NCM of 00 is accepted although it has no eight digits, and the CEST given with it is
    // dropped. COALESCE turns only a null into "vazio", so the column has to be null and not an
    // empty text.
    EXPECT_EQ(Scalar("SELECT COALESCE(CEST, 'vazio') FROM ESTOQUE_ITEM WHERE CODIGO_PRODUTO = 'S1'"), "vazio");

    // Up to here the company was under Simples Nacional, where CST 60 called for CSOSN 500 and a
    // missing CST could pass with CSOSN 102. Under regime 3 the CST alone decides, so both
    // outcomes turn round. The form is the same one, so it has to take the regime from the
    // reopened user.
    Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
    ReopenCompanyUser();
    EXPECT_EQ(SaveNew(f, {{"CODIGO_PRODUTO", "R3"}, {"ICMS_TRIBUTACAO", "60"}, {"ICMSSN_TRIBUTACAO", ""}}), "")
        << "regime 3 needs no CSOSN";
    EXPECT_EQ(SaveNew(f, {{"CODIGO_PRODUTO", "R4"}, {"ICMS_TRIBUTACAO", ""}}), "Informe a Tributação do ICMS.")
        << "regime 3 taxes by the CST";
}

TEST_F(ItemFixture, NcmOrCestMissingFromTheTablesAsks) {
    TFormEstoqueItem f;
    dialogs.answers = {qk::ui::MsgButton::No};
    EXPECT_EQ(SaveNew(f, {{"NCM", "84713012"}}), "Operation aborted");
    // The answers are used in order: Yes accepts the unknown NCM, then No stops at the unknown
    // CEST.
    dialogs.answers = {qk::ui::MsgButton::Yes, qk::ui::MsgButton::No};
    EXPECT_EQ(SaveNew(f, {{"NCM", "84713012"}, {"CEST", "99.999.99"}}), "Operation aborted");
    // The first save asked once and the second twice, so the CEST question is at index 2. It
    // quotes 9999999 because the dots are removed before the lookup.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_NE(dialogs.shown[0].text.find("O Código NCM (84713012) NÃO foi encontrado na tabela IBPT !"), std::string::npos);
    EXPECT_NE(dialogs.shown[2].text.find("O Código CEST (9999999) NÃO foi encontrado na tabela !"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_ITEM"), "0");

    // a save refused for something else asks nothing; the question comes once, last
    dialogs.shown.clear();
    // No answers are queued because none should be needed. The group and the PIS code are checked
    // before the tables are consulted, so nobody confirms an NCM for a save that is refused
    // anyway.
    dialogs.answers = {};
    EXPECT_EQ(SaveNew(f, {{"NCM", "84713012"}, {"ID_GRUPO", ""}}), "Informe o Grupo do Item");
    EXPECT_EQ(SaveNew(f, {{"NCM", "84713012"}, {"PIS_TRIBUTACAO", ""}}), "Informe o Código de Tributação PIS do Item");
    EXPECT_EQ(dialogs.shown.size(), 0u);
}

TEST_F(ItemFixture, ItemsFromFiscalDocumentItems) {
    TFormEstoqueItem f;
    // CST 10 and, when no CST is given, CSOSN 202 both become CST 60, while CSOSN 102 alone
    // becomes 00. A missing CSOSN beside CST 10 is filled with 500, but one that is given is kept.
    // The unit is matched whatever its case, so "un" finds unit 1, while CX, UNID and an empty
    // unit end at unit 2. Rates of 17 and 17.5 find rates 1 and 2, and 12 gives 0.
    struct Case {
        const char* cst;
        const char* csosn;
        const char* unit;
        double rate;
        const char* wantCst;
        const char* wantCsosn;
        const char* wantUnit;
        const char* wantRate;
    } cases[] = {
        {"10", "", "un", 17, "60", "500", "1", "1"},
        {"10", "102", "CX", 17.5, "60", "102", "2", "2"},
        {"", "202", "UNID", 12, "60", "202", "2", "0"},
        {"", "102", "", 17, "00", "102", "2", "1"},
    };
    // Each call starts another insert, which posts the row before it to the cache. After four
    // calls three rows are cached and the last one is still open.
    for (auto& c : cases)
        f.FillFromNFeItem({.name = "café torrado", .ean = "7891000315507", .ncm = "09012100", .anp = "210203001",
                           .unit = c.unit, .origin = "0", .cst = c.cst, .csosn = c.csosn, .pisCst = "01",
                           .cofinsCst = "01", .cost = Money::FromDouble(8.5), .price = Money::FromDouble(12.75),
                           .icmsRate = Money::FromDouble(c.rate), .icmsReduction = Money::FromDouble(10.123456),
                           .stRetBase = Money::FromDouble(1), .stRetValue = Money::FromDouble(2),
                           .pisRate = Money::FromDouble(1.65), .cofinsRate = Money::FromDouble(7.6)});
    EXPECT_TRUE(f.MultiRecord());
    ASSERT_EQ(f.QRY.RecordCount(), 3) << "three rows in the cache, the fourth being inserted";
    EXPECT_EQ(f.QRY.State(), qk::db::DatasetState::Insert);
    // Rows 0..2 are read from the cache without scrolling: a scroll would post the fourth.
    auto text = [&](int row, const char* field) {
        auto& fd = f.QRY.FieldByName(field);
        return row < 3 ? f.QRY.ValueAt(row, fd).AsString() : fd.AsString();
    };
    for (int i = 0; i < 4; ++i) {
        auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(text(i, "ICMS_TRIBUTACAO"), c.wantCst);
        EXPECT_EQ(text(i, "ICMSSN_TRIBUTACAO"), c.wantCsosn);
        EXPECT_EQ(text(i, "ID_UNIDADE"), c.wantUnit);
        EXPECT_EQ(text(i, "ICMS_ID_ALIQUOTA"), c.wantRate);
        EXPECT_EQ(text(i, "NOME"), "CAFé TORRADO") << "only a to z are upper-cased";
        EXPECT_EQ(text(i, "CODIGO_ANP"), "210203001");
        // The column keeps four decimals, so 10.123456 is rounded up to 10,1235.
        EXPECT_EQ(text(i, "ICMS_PERC_REDUC_BC"), "10,1235");
        EXPECT_EQ(text(i, "ID_GRUPO"), "1");
        EXPECT_EQ(text(i, "ID_LOCAL"), "1");
    }

    TFormEstoqueItem g;
    // A single document item leaves the form on one insert instead of a list. The code given in
    // the document replaces the proposed one.
    g.FillFromNFeItem({.code = "X1", .name = "a", .ncm = "00", .anp = "21020300", .unit = "UN", .origin = "0"});
    EXPECT_TRUE(g.SingleInsert());
    EXPECT_EQ(g.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "X1");
    EXPECT_EQ(g.QRY.FieldByName("CODIGO_ANP").AsString(), "") << "an ANP code of 8 characters is not copied";
}

TEST_F(ItemFixture, EditItemOpensOneItemOrRefuses) {
    AddItem(7, "SETE", "ITEM SETE");
    TFormEstoqueItem f;
    // The form goes straight into edit on that one item, so the caller has no search to run and no
    // button to press.
    f.EditItem(7);
    EXPECT_TRUE(f.SingleInsert());
    EXPECT_EQ(f.QRY.State(), qk::db::DatasetState::Edit);
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "SETE");
    TFormEstoqueItem g;
    // An ID that matches no item is refused by an exception that names the ID.
    EXPECT_EQ(Failure([&] { g.EditItem(0); }), "Item Não encontrado!\r\nCódigo: 0");
}

using qk::ui::MsgButton;
using qk::test::Click;

TEST_F(ItemFixture, HintButtonsShowTheirTexts) {
    // The rate is set so that the NCM hint has a value to format: 13.45 has to appear as 13,45.
    Exec("UPDATE NCM_IBPT SET ALIQNAC = 13.45, VIGENCIA_INI = 20240101, VIGENCIA_FIM = 20241231 "
         "WHERE CODIGO = '22021000'");
    TFormEstoqueItem f;
    // The NCM and CEST hints describe the codes of the current row, so a row with both has to be
    // open.
    FillNew(f, {{"CEST", "0300100"}});
    struct Case {
        const char* button;
        std::string heading;  // the whole text for the fixed ones
        size_t lines;         // 0: a fixed text
    } cases[] = {
        {"BTNDICAORIGEM", "Código da Origem da Mercadoria:", 9},
        {"BTNDICAICMSTRIBUTACAO", "Códigos da Situação Tributária:", 11},
        {"BTNDICACSOSN", "Códigos do CSOSN (Código de Situação da Operação – Simples Nacional):", 10},
        {"BTNDICAPISTRIBUTACAO", "Códigos de Tributação PIS e COFINS:", 33},
        {"BTNDICACOFINSTRIBUTACAO", "Códigos de Tributação PIS e COFINS:", 33},
        {"BTNDICACODIGOANP",
         "Código de produto da ANP (Agência Nacional do Petróleo)\r\n\r\nInformar apenas para operações com "
         "combustíveis líquidos e lubrificantes.\r\n\r\nPor exemplo:\r\nGLP = 210203001",
         0},
        {"BTNDICATRIBUNIDADE", "exemplo do Gás de cozinha (GLP)... 1 botijão, unidade tributável é KG... melhor esse texto aqui..",
         0},
        {"BTNDICACEST", "0300100 Agua", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        dialogs.shown.clear();
        Click(f, c.button);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const std::string text = dialogs.shown[0].text;
        if (c.lines == 0) {
            EXPECT_EQ(text, c.heading);
            continue;
        }
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // text begins with the heading.
        EXPECT_EQ(text.rfind(c.heading + "\r", 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << "list lines end in a carriage return alone";
        // The number of carriage returns fixes the length of the list, so a code added to or taken
        // from the tables changes the count expected above.
        EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\r')), c.lines);
    }
    // CSOSN 500 and CST 60 have similar descriptions but separate tables: the addition about
    // "antecipação" belongs to the CSOSN text only.
    EXPECT_EQ(qk::codes::DescriptionOfCode(qk::pcnConversao::CSOSNDescricoes(), "500"),
              "ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação");
    EXPECT_EQ(qk::codes::DescriptionOfCode(qk::pcnConversao::CSTICMSDescricoes(), "45"), "")
        << "not a code an item may have";
    // Clearing the list puts the next two hints at indexes 0 and 1.
    dialogs.shown.clear();
    Click(f, "BTNDICAICMSTRIBUTACAO");
    EXPECT_NE(dialogs.shown[0].text.find("\r60 - ICMS cobrado anteriormente por substituição tributária\r"),
              std::string::npos);
    Click(f, "BTNDICANCM");
    EXPECT_NE(dialogs.shown[1].text.find("NCM : 22021000\rDescrição : Agua mineral\rAlíq.Nacional : 13,45"),
              std::string::npos)
        << dialogs.shown[1].text;
}

TEST_F(ItemFixture, PhotoIsLoadedFromThePickedFileStoredAsJpegAndCleared) {
    // A tiny picture is written in two formats, with a text file beside them, to cover the three
    // outcomes: kept as it is, converted, and refused.
    QImage red(12, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::string jpg = (dir / "foto.jpg").string(), png = (dir / "foto.png").string(),
                      text = (dir / "nota.txt").string();
    ASSERT_TRUE(red.save(QString::fromStdString(jpg), "JPG"));
    ASSERT_TRUE(red.save(QString::fromStdString(png), "PNG"));
    qk::test::WriteFile(dir / "nota.txt", "não é imagem");
    TFormEstoqueItem f;
    auto* select = f.FindControl<QPushButton>("BTNSELECIONAFOTO1");
    auto* clear = f.FindControl<QPushButton>("BTNLIMPARFOTO1");
    ASSERT_TRUE(select && clear && f.DBImageFOTO1);
    auto* itemType = f.FindControl<QWidget>("DBLookupComboBoxTIPO_ITEM");
    ASSERT_NE(itemType, nullptr);
    EXPECT_FALSE(select->isEnabled() || clear->isEnabled() || itemType->isEnabled()) << "only while editing";

    FillNew(f, {});
    EXPECT_TRUE(select->isEnabled() && clear->isEnabled() && itemType->isEnabled());
    // No file is queued yet, which stands for closing the picker without a choice. The column has
    // to stay null.
    Click(f, "BTNSELECIONAFOTO1");  // the picker given up
    EXPECT_TRUE(f.QRY.FieldByName("FOTO1").IsNull());
    dialogs.files = {jpg};
    Click(f, "BTNSELECIONAFOTO1");
    EXPECT_EQ(f.QRY.FieldByName("FOTO1").GetValue().AsString(), qk::ReadWholeFile(jpg)) << "the file as it is";
    EXPECT_FALSE(f.DBImageFOTO1->pixmap().isNull()) << "the picture is shown";
    f.BTNGRAVARClick();
    // Comparing lengths in the database shows that the whole picture was written, with nothing cut
    // off or re-encoded on the way.
    EXPECT_EQ(Scalar("SELECT OCTET_LENGTH(FOTO1) FROM ESTOQUE_ITEM"), std::to_string(qk::ReadWholeFile(jpg).size()));

    f.BTNALTERACAOClick();
    dialogs.files = {png};
    Click(f, "BTNSELECIONAFOTO1");
    const std::string stored = f.QRY.FieldByName("FOTO1").GetValue().AsString();
    // These three bytes open a JPEG stream, so the PNG was converted before it was put in the
    // column.
    EXPECT_EQ(stored.substr(0, 3), "\xFF\xD8\xFF") << "another kind of picture is kept as JPEG";
    // The handler is called directly, not through Click, so that its refusal reaches Failure
    // without passing through the button's signal.
    EXPECT_EQ(Failure([&] {
                  dialogs.files = {text};
                  f.BTNSELECIONAFOTO1Click();
              }),
              "O arquivo selecionado não é uma imagem válida:\r\n" + text);
    EXPECT_EQ(f.QRY.FieldByName("FOTO1").GetValue().AsString(), stored) << "a refused file changes nothing";

    dialogs.shown.clear();
    // The first click is declined and has to leave the photo, the second is confirmed and clears
    // both the column and the picture on screen.
    dialogs.answers = {MsgButton::No, MsgButton::Yes};
    Click(f, "BTNLIMPARFOTO1");
    EXPECT_FALSE(f.QRY.FieldByName("FOTO1").IsNull());
    Click(f, "BTNLIMPARFOTO1");
    EXPECT_TRUE(f.QRY.FieldByName("FOTO1").IsNull());
    EXPECT_TRUE(f.DBImageFOTO1->pixmap().isNull());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Deseja mesmo Excluir a Foto ?");
    EXPECT_EQ(dialogs.shown[0].title, "Confirmação");
}

TEST_F(ItemFixture, ShortcutsOpenTheRegistrationAndReloadItsList) {
    TFormEstoqueItem f;
    // The new rows are inserted after the form has loaded its lists. That order is what makes the
    // first Locate fail and the second succeed, so moving the inserts above the form would void
    // the test.
    Exec("INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, MOVIMENTA_PEDIDO, "
         "MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, BCICMS_DESCONTO) "
         "VALUES (2, '2024-01-01 10:00', 'S', 'BEBIDAS', 0, 'N', 'N', 'S', 'N', 'N', 'N', 'N')");
    Exec("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (2, '2024-01-01 10:00', 'S', 'DEPOSITO')");
    Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
         "VALUES (3, '2024-01-01 10:00', 'S', 'CX', 'CAIXA', 'N')");
    Exec("INSERT INTO ALIQUOTA (ID, DATA_CADASTRO, ATIVO, NOME, ICMS_ALIQUOTA) VALUES (3, '2024-01-01 10:00', 'S', "
         "'ISENTO', -1)");
    struct Case {
        const char* button;
        const char* form;
        qk::db::Query& list;
        const char* field;
        const char* added;
    } cases[] = {
        {"BTNTABELAGRUPO", "FormEstoqueGrupo", f.QRYGRUPO, "NOME", "BEBIDAS"},
        {"BTNTABELALOCAL", "FormEstoqueLocal", f.QRYLOCAL, "NOME", "DEPOSITO"},
        {"BTNTABELAUNIDADE", "FormUnidadeMedida", f.QRYUNIDADE, "SIGLA", "CX"},
        {"BTNTABELAICMSALIQUOTA", "FormAliquota", f.QRYALIQUOTA, "NOME", "ISENTO"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_FALSE(c.list.Locate(c.field, {qk::db::Value(c.added)}));
        std::string shown;
        // Click does not return while the opened form is modal, so the timer is set beforehand and
        // fires inside that form's event loop. It notes the form's name and hides it, which lets
        // Click return. If nothing opens, the name stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto* w = QApplication::activeModalWidget()) {
                shown = w->objectName().toStdString();
                w->hide();
            }
        });
        Click(f, c.button);  // browsing: they work in any state
        EXPECT_EQ(shown, c.form);
        EXPECT_TRUE(c.list.Locate(c.field, {qk::db::Value(c.added)})) << "the list is read again";
    }
}

TEST_F(ItemFixture, PickersAndClearButtonsFillTheRow) {
    Exec("INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('09012100', 'Cafe torrado')");
    TFormEstoqueItem f;
    // The NCM is emptied so that the picker has to supply it. The other columns are filled only to
    // be cleared again at the end of the test.
    FillNew(f, {{"NCM", ""}, {"ICMS_MODBC", "3"}, {"ICMS_DESON_MOTIVO", "9"}, {"ICMSST_MODBC", "4"},
                {"TRIB_ID_UNIDADE", "2"}, {"TRIB_CONVERTE", "12"}});
    auto* reason = f.FindControl<qk::ui::DBRadioGroup>("DBRadioGroupICMS_DESON_MOTIVO");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->Value(), "9") << "stored values stand for their captions";
    EXPECT_EQ(reason->Count(), 11) << "there is no reason 2";

    // Runs while the picker is modal: it types the beginning of the code, searches, and takes the
    // row found, which also closes the picker. The search has to come before the selection, since
    // the selection takes the current row.
    QTimer::singleShot(0, [] {
        if (auto* picker = dynamic_cast<qk::ui::Form*>(QApplication::activeModalWidget())) {
            picker->findChild<QLineEdit*>("EDTPESQUISACOD")->setText("0901");
            Click(*picker, "BTNBUSCA");
            Click(*picker, "BTNSELECIONAR");
        }
    });
    Click(f, "BTNBUSCANCM");
    EXPECT_EQ(f.QRY.FieldByName("NCM").AsString(), "09012100");

    // Searches without a filter, so the person taken is the current row of the whole list, here ID
    // 1.
    QTimer::singleShot(0, [] {
        if (auto* picker = dynamic_cast<qk::registry::TFormSelecionaPessoa*>(QApplication::activeModalWidget())) {
            Click(*picker, "BTNBUSCA");
            Click(*picker, "BTNSELECIONAR");
        }
    });
    Click(f, "BTNBUSCAPROPRIETARIO");
    EXPECT_EQ(f.QRY.FieldByName("ID_PROPRIETARIO").AsString(), "1");
    // The owner's name is a calculated column, built from the state, the formatted registration
    // number and the name. It has to follow the ID, both here and when the owner is cleared below.
    EXPECT_EQ(f.QRY.FieldByName("CALC_PROPRIETARIO_NOME").AsString(), "RS 11.222.333/0001-81 LOJA EXEMPLO");

    dialogs.shown.clear();
    dialogs.answers = {MsgButton::No, MsgButton::Yes};
    Click(f, "BTNLIMPAPROPRIETARIO");
    EXPECT_EQ(f.QRY.FieldByName("ID_PROPRIETARIO").AsString(), "1") << "declined";
    Click(f, "BTNLIMPAPROPRIETARIO");
    EXPECT_TRUE(f.QRY.FieldByName("ID_PROPRIETARIO").IsNull());
    EXPECT_EQ(f.QRY.FieldByName("CALC_PROPRIETARIO_NOME").AsString(), "");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].text, "Confirma Apagar o Proprietário / Terceiro ?");

    // Four buttons empty five columns, because clearing the taxable unit also clears its
    // conversion factor. A factor left on its own would make the save below fail.
    for (auto* b : {"BTNLIMPAICMSMODBC", "BTNLIMPAICMSDESONMOT", "BTNLIMPAICMSST_MODBC", "BTNLIMPATRIBUNIDADE"})
        Click(f, b);
    for (auto* c : {"ICMS_MODBC", "ICMS_DESON_MOTIVO", "ICMSST_MODBC", "TRIB_ID_UNIDADE", "TRIB_CONVERTE"})
        EXPECT_TRUE(f.QRY.FieldByName(c).IsNull()) << c;
    EXPECT_EQ(reason->Value(), "");
    // The owner had to be cleared as well: the new row has owner indicator 0, and with that an
    // owner is refused.
    f.BTNGRAVARClick();
    EXPECT_EQ(Scalar("SELECT COALESCE(ICMS_DESON_MOTIVO, -1) || '/' || NCM FROM ESTOQUE_ITEM"), "-1/09012100");
}

TEST_F(ItemFixture, TheCsosnControlsShowOnlyForSimplesNacional) {
    // Each regime gets a form of its own, built after the user is reopened, because the controls
    // are set up for the regime in force then.
    for (int regime : {1, 3}) {
        SCOPED_TRACE(regime);
        Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = " + std::to_string(regime));
        ReopenCompanyUser();
        TFormEstoqueItem f;
        f.show();
        const bool hidden = regime > 1;
        // isHidden tells whether the control itself was hidden. isVisible would also be false for
        // a control on a tab page that is not in front.
        EXPECT_EQ(f.DBComboBoxCSOSN->isHidden(), hidden);
        ASSERT_NE(f.LabelTITULOCSOSN, nullptr);
        EXPECT_EQ(f.LabelTITULOCSOSN->isHidden(), hidden);
        EXPECT_EQ(f.FindControl<QPushButton>("BTNDICACSOSN")->isHidden(), hidden);
        f.hide();
    }
}

// Adds one item and hand-made monthly balances to the item fixture. The dates are relative to
// today, because a rebuild is tested on the current month and the one before it.
struct HistoryFixture : ItemFixture {
    qk::DateTime now = qk::DateTime::Today(), before = now.AddMonths(-1);
    int nextBalance = 1;

    void SetUp() override {
        ItemFixture::SetUp();
        AddItem(10, "A10", "ITEM A");
        // Balances stored by hand are numbered from 1, so the generator starts at 100 to keep
        // those the program creates from colliding with them.
        Exec("SET GENERATOR GEN_ESTOQUE_SALDO TO 100");
    }
    void Stored(const qk::DateTime& month, int saldo) {
        // Year and month both come from the date, so in January the month before is stored under
        // December of the previous year.
        Exec("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO, "
             "ID_USUARIO) VALUES (" + std::to_string(nextBalance++) + ", '2024-01-01 10:00', 'S', 10, " +
             std::to_string(month.Year()) + ", " + std::to_string(month.Month()) + ", " + std::to_string(saldo) +
             ", 2, 1)");
    }
    void List(TFormEstoqueItem& f) {
        // Narrows the list to the one item, which then becomes the current row that the balance
        // actions work on.
        f.EDTPESQUISACOD->setText("A10");
        f.BTNBUSCAClick();
    }
};

// The stock services as a test scripts them.
struct ScriptedStock final : qk::registry::StockServices {
    // Has to be assigned before a movement is requested, because calling an empty std::function
    // throws.
    std::function<std::optional<qk::DateTime>(int, int)> Move;
    std::optional<qk::DateTime> ManualMovement(int itemId, int unitId) override { return Move(itemId, unitId); }
};

TEST_F(HistoryFixture, MovementNeedsAnItemAndTheMovementScreen) {
    TFormEstoqueItem f;
    EXPECT_EQ(Failure([&] { f.BTNMOVIMENTOClick(); }), "Selecione um Item!");
    List(f);
    // the program's own answer, while the movement screen is not there, is the shell's
    EXPECT_EQ(Failure([&] { f.BTNMOVIMENTOClick(); }),
              "A interface StockServices não foi configurada: o programa não a ligou ao iniciar.");
    EXPECT_TRUE(f.FindControl<QPushButton>("BTNMOVIMENTO")->isEnabled());
    f.BTNALTERACAOClick();
    EXPECT_FALSE(f.FindControl<QPushButton>("BTNMOVIMENTO")->isEnabled()) << "only while browsing";
    f.QRY.Cancel();
}

TEST_F(HistoryFixture, AMovementRebuildsTheBalanceAndListsTheItemAlone) {
    // Only the month before has a balance, so the one for the current month has to be created by
    // the rebuild.
    Stored(before, 7);
    AddItem(11, "A11", "ITEM B");
    TFormEstoqueItem f;
    f.BTNBUSCAClick();
    ASSERT_EQ(f.QRY.RecordCount(), 2);
    ASSERT_TRUE(f.QRY.Locate("ID", {10}));
    EXPECT_EQ(f.QRYSALDO.RecordCount(), 1) << "the history follows the row";
    std::vector<std::pair<int, int>> calls;
    bool saved = false;
    ScriptedStock stock;
    // Declared after the stock object, so it is destroyed first and the port never points to a
    // service that is gone.
    const qk::ScopedPort<qk::registry::StockServices> stockPort(qk::registry::StockPort, &stock);
    // Returns nothing while saved is false, as when the user gives up, and afterwards the date of
    // the movement. That date tells the form which month to rebuild.
    stock.Move = [&](int item, int unit) -> std::optional<qk::DateTime> {
        calls.emplace_back(item, unit);
        if (!saved) return std::nullopt;
        return now;
    };
    f.BTNMOVIMENTOClick();
    EXPECT_EQ(f.QRY.RecordCount(), 2) << "a movement given up changes nothing";
    saved = true;
    f.BTNMOVIMENTOClick();
    // Both clicks passed the item's ID and its unit, so giving up the first one did not lose the
    // current row.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{10, 1}, {10, 1}}));
    // After a saved movement the list of two shrinks to the moved item.
    ASSERT_EQ(f.QRY.RecordCount(), 1);
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), 10);
    // The scripted service records no movement, so the current month simply carries over the 7 of
    // the month before.
    EXPECT_EQ(f.QRY.FieldByName("CALC_SALDO").AsFloat(), 7) << "the month of the movement was rebuilt";
    ASSERT_EQ(f.QRYSALDO.RecordCount(), 2);
    EXPECT_EQ(f.QRYSALDO.FieldByName("MES").AsInteger(), now.Month()) << "newest month first";
}

TEST_F(HistoryFixture, UpdatingTheBalanceOfTheChosenMonth) {
    TFormEstoqueItem f;
    EXPECT_EQ(Failure([&] { f.MenuItem1Click(); }), "Selecione um Item.");
    // The item has no balance yet, so the list of months is empty and there is no month to update.
    List(f);
    EXPECT_EQ(Failure([&] { f.MenuItem1Click(); }), "Selecione a competência (Ano e mês).");

    Stored(before, 7);
    // This is the second stored balance, so it has ID 2. The newest month comes first, which makes
    // it the current row and the month named in the question.
    Stored(now, 99);  // out of step with the month before and its movements
    f.BTNBUSCAClick();
    ASSERT_EQ(f.QRYSALDO.RecordCount(), 2);
    const std::string question = "Confirma Atualizar Saldo do Item ?\r\nAno " + std::to_string(now.Year()) +
                                 " e mês " + std::to_string(now.Month());
    dialogs.shown.clear();
    dialogs.answers = {MsgButton::No};
    // Triggering the action also tests that the menu entry is connected to its handler, which the
    // direct calls above do not.
    f.MenuItem1->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, question);
    EXPECT_EQ(f.QRYSALDO.FieldByName("SALDO").AsFloat(), 99);
    dialogs.answers = {MsgButton::Yes};
    f.MenuItem1->trigger();
    // The wrong 99 is not used as a starting point: the balance becomes the previous month's 7
    // plus the current month's movements, of which there are none.
    EXPECT_EQ(f.QRYSALDO.FieldByName("SALDO").AsFloat(), 7) << "rebuilt and read again";
    // Looking it up by ID 2 shows that the existing row was corrected and not replaced. The cast
    // removes the decimals so that the text compares as 7.
    EXPECT_EQ(Scalar("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID = 2"), "7");
}

}  // namespace
