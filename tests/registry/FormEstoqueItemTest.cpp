#include <gtest/gtest.h>

#include "MasterDataFixture.h"
#include "registry/FormEstoqueItem.h"

using qk::registry::TFormEstoqueItem;
using Columns = std::vector<std::pair<std::string, std::string>>;

namespace {

struct ItemFixture : qk::test::MasterDataFixture {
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

    // A complete new item with the columns changed as given; the refusal or "".
    std::string SaveNew(TFormEstoqueItem& f, const Columns& columns) {
        f.BTNINCLUSAOClick();
        const Columns base = {{"NOME", "AGUA MINERAL"}, {"VALOR_UNITARIO_VENDA", "2,5"}, {"NCM", "22021000"},
                              {"ID_UNIDADE", "1"},      {"ID_GRUPO", "1"},                {"ID_LOCAL", "1"},
                              {"ORIGEM", "0"},          {"ICMS_TRIBUTACAO", "00"},        {"ICMS_ID_ALIQUOTA", "1"},
                              {"ICMSSN_TRIBUTACAO", "102"}, {"PIS_TRIBUTACAO", "01"},     {"COFINS_TRIBUTACAO", "01"}};
        for (auto& [c, v] : base) f.QRY.FieldByName(c).SetAsString(v);
        for (auto& [c, v] : columns) f.QRY.FieldByName(c).SetAsString(v);
        std::string msg = Failure([&] { f.BTNGRAVARClick(); });
        if (f.QRY.IsEditing()) f.QRY.Cancel();
        return msg;
    }
};

TEST_F(ItemFixture, ANewItemProposesTheNextCodeAndItsDefaults) {
    Exec("SET GENERATOR GEN_ESTOQUE_ITEM TO 41");
    TFormEstoqueItem f;
    f.BTNINCLUSAOClick();
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "42");
    EXPECT_EQ(f.QRY.FieldByName("TIPO_ITEM").AsString(), "00");
    EXPECT_EQ(f.QRY.FieldByName("INDICADOR_PROPRIETARIO").AsString(), "0");
    EXPECT_EQ(f.QRY.FieldByName("VALOR_UNITARIO_CUSTO").AsString(), "0") << "required decimals start at 0";
    EXPECT_EQ(Scalar("SELECT GEN_ID(GEN_ESTOQUE_ITEM, 0) FROM RDB$DATABASE"), "41") << "the generator is not advanced";
    f.QRY.Cancel();
    EXPECT_EQ(SaveNew(f, {}), "");
    EXPECT_EQ(Scalar("SELECT ID || '/' || CODIGO_PRODUTO FROM ESTOQUE_ITEM"), "42/42") << "code and ID agree";
}

TEST_F(ItemFixture, ProfitCalculation) {
    TFormEstoqueItem f;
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
    struct Case {
        const char* ncm;
        const char* cest;
    } cases[] = {{"22021000", "0300100"}, {"2106901", ""}, {"21069999", "1700100"}, {"21069010", "1700100"}, {"84713012", ""}};
    for (auto& c : cases) {
        f.BTNINCLUSAOClick();
        f.QRY.FieldByName("NCM").SetAsString(c.ncm);
        f.DBEdit10Exit();
        EXPECT_EQ(f.QRY.FieldByName("CEST").AsString(), c.cest) << c.ncm;
        EXPECT_EQ(f.QRY.FieldByName("NCM").AsString(), c.ncm) << "the NCM stays as typed";
        f.QRY.Cancel();
    }
}

TEST_F(ItemFixture, ValidationRules) {
    Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
         "VALUES (3, '2024-01-01 10:00', 'S', 'KG', 'QUILO', 'Q')");
    AddItem(90, "EXISTE", "OUTRO", "7891000315507");
    const std::string scale = "Pois a Unidade de Comercialização é utilizada para a emissão de Etiqueta de Balança.\r\nGrupo: GERAL";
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
        {"scale unit, code 123 passes", {{"CODIGO_PRODUTO", "123"}, {"ID_UNIDADE", "3"}}, ""},
        {"NCM 00 clears the CEST", {{"CODIGO_PRODUTO", "S1"}, {"NCM", "00"}, {"CEST", "0300100"}}, ""},
        {"percentages of 100 pass", {{"CODIGO_PRODUTO", "P1"}, {"ICMS_PERC_REDUC_BC", "100"}, {"ICMS_PERC_DIFERIDO", "100"}}, ""},
    };
    TFormEstoqueItem f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SaveNew(f, c.columns), c.message);
    }
    EXPECT_EQ(Scalar("SELECT COALESCE(CEST, 'vazio') FROM ESTOQUE_ITEM WHERE CODIGO_PRODUTO = 'S1'"), "vazio");

    Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
    ReopenCompanyUser();
    EXPECT_EQ(SaveNew(f, {{"CODIGO_PRODUTO", "R3"}, {"ICMS_TRIBUTACAO", "60"}, {"ICMSSN_TRIBUTACAO", ""}}), "")
        << "regime 3 needs no CSOSN";
}

TEST_F(ItemFixture, NcmOrCestMissingFromTheTablesAsks) {
    TFormEstoqueItem f;
    dialogs.answers = {qk::ui::MsgButton::No};
    EXPECT_EQ(SaveNew(f, {{"NCM", "84713012"}}), "Operation aborted");
    dialogs.answers = {qk::ui::MsgButton::Yes, qk::ui::MsgButton::No};
    EXPECT_EQ(SaveNew(f, {{"NCM", "84713012"}, {"CEST", "99.999.99"}}), "Operation aborted");
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_NE(dialogs.shown[0].text.find("O Código NCM (84713012) NÃO foi encontrado na tabela IBPT !"), std::string::npos);
    EXPECT_NE(dialogs.shown[2].text.find("O Código CEST (9999999) NÃO foi encontrado na tabela !"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_ITEM"), "0");
}

TEST_F(ItemFixture, ItemsFromFiscalDocumentItems) {
    TFormEstoqueItem f;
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
    for (auto& c : cases)
        f.FillFromNFeItem("", "café torrado", "7891000315507", "", "09012100", "", "210203001", "", c.unit, "0", c.cst,
                          c.csosn, "01", "01", 8.5, 12.75, c.rate, 10.123456, 1, 2, 1.65, 7.6);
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
        EXPECT_EQ(text(i, "ICMS_PERC_REDUC_BC"), "10,1235");
        EXPECT_EQ(text(i, "ID_GRUPO"), "1");
        EXPECT_EQ(text(i, "ID_LOCAL"), "1");
    }

    TFormEstoqueItem g;
    g.FillFromNFeItem("X1", "a", "", "", "00", "", "21020300", "", "UN", "0", "", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(g.SingleInsert());
    EXPECT_EQ(g.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "X1");
    EXPECT_EQ(g.QRY.FieldByName("CODIGO_ANP").AsString(), "") << "an ANP code of 8 characters is not copied";
}

TEST_F(ItemFixture, EditItemOpensOneItemOrRefuses) {
    AddItem(7, "SETE", "ITEM SETE");
    TFormEstoqueItem f;
    f.EditItem(7);
    EXPECT_TRUE(f.SingleInsert());
    EXPECT_EQ(f.QRY.State(), qk::db::DatasetState::Edit);
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "SETE");
    TFormEstoqueItem g;
    EXPECT_EQ(Failure([&] { g.EditItem(0); }), "Item Não encontrado!\r\nCódigo: 0");
}

}  // namespace
