#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/FormBanco.h"
#include "platform/ui/Browser.h"

using qk::operations::TFormBanco;

namespace {

struct FormBancoTest : qk::test::OperationsFixture {
    // A new bank with the given columns, saved; the refusal's message or "".
    std::string SaveNew(TFormBanco& f, const std::vector<std::pair<std::string, std::string>>& columns) {
        f.BTNINCLUSAOClick();
        for (auto& [c, v] : columns) f.QRY.FieldByName(c).SetAsString(v);
        const std::string refused = Failure([&] { f.BTNGRAVARClick(); });
        if (!refused.empty()) {
            dialogs.answers.push_back(qk::ui::MsgButton::Yes);  // "Deseja mesmo Cancelar ?"
            f.BTNCANCELARClick();
        }
        return refused;
    }
};

struct Opened final : qk::ui::Browser {
    std::vector<std::string> urls;
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
};

TEST_F(FormBancoTest, CodesAreUniqueTrimmedAndSitesNeedTheirScheme) {
    TFormBanco f;
    EXPECT_EQ(SaveNew(f, {{"CODIGO_BACEN", " 001 "}, {"NOME", "BANCO DO BRASIL"}}), "");
    EXPECT_EQ(Committed("SELECT '[' || CODIGO_BACEN || '] ' || PROTESTAR || CODIGO_ACEITE || ULTIMO_NUMERO_REMESSA || "
                        "ATIVO FROM BANCO"),
              "[001] NS0S");
    const struct {
        std::vector<std::pair<std::string, std::string>> columns;
        std::string refusal;
    } cases[] = {
        {{{"CODIGO_BACEN", "001"}, {"NOME", "OUTRO"}}, "Código BACEN já cadastrado em outro registro !"},
        {{{"CODIGO_BACEN", ""}, {"NOME", "SEM CODIGO"}}, "Informe o Código do Banco Central BACEN."},
        {{{"CODIGO_BACEN", "237"}, {"NOME", "  "}}, "Informe o Nome do Banco."},
        {{{"CODIGO_BACEN", "237"}, {"NOME", "BRADESCO"}, {"SITE_WWW", "HTTPS://banco.com.br"}},
         "Site na Internet deve iniciar com \"http://\" ou \"https://\"."},
        {{{"CODIGO_BACEN", "237"}, {"NOME", "BRADESCO"}, {"SITE_WWW", "https://banco.com.br"}}, ""},
        {{{"CODIGO_BACEN", "341"}, {"NOME", "ITAU"}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveNew(f, c.columns), c.refusal) << c.columns[1].second;
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM BANCO"), "3");

    // the same bank saved again keeps its code
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("CODIGO_BACEN", {"001"}));
    f.BTNALTERACAOClick();
    f.QRY.FieldByName("AGENCIA_NUMERO").SetAsString("1234");
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Committed("SELECT AGENCIA_NUMERO FROM BANCO WHERE CODIGO_BACEN = '001'"), "1234");
}

TEST_F(FormBancoTest, TheSiteButtonOpensTheBanksAddress) {
    Opened browser;
    qk::ScopedPort<qk::ui::Browser> port(qk::ui::BrowserPort, &browser);
    TFormBanco f;
    SaveNew(f, {{"CODIGO_BACEN", "104"}, {"NOME", "CAIXA"}, {"SITE_WWW", "https://caixa.example"}});
    f.BTNBUSCAClick();
    f.BTNSITEClick();
    f.BTNINCLUSAOClick();
    EXPECT_EQ(Failure([&] { f.BTNSITEClick(); }), "Informe o Site do Banco!");
    EXPECT_EQ(browser.urls, std::vector<std::string>{"https://caixa.example"});
}

}  // namespace
