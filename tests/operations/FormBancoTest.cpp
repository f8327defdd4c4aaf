#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>

#include "OperationsFixture.h"
#include "operations/FormBanco.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBComboBox.h"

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
    EXPECT_EQ(SaveNew(f, {{"CODIGO_BACEN", " 001 "}, {"NOME", "BANCO DO BRASIL"}, {"CONVENIO", "1234567"},
                          {"CODIGO_CARTEIRA", "17"}}),
              "");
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
        {{{"CODIGO_BACEN", "237"}, {"NOME", "BRADESCO"}, {"SITE_WWW", "https://banco.com.br"}, {"CODIGO_CARTEIRA", "09"}},
         ""},
        {{{"CODIGO_BACEN", "341"}, {"NOME", "ITAU"}, {"CODIGO_CARTEIRA", "109"}}, ""},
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
    ASSERT_EQ(SaveNew(f, {{"CODIGO_BACEN", "104"}, {"NOME", "CAIXA"}, {"SITE_WWW", "https://caixa.example"},
                          {"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "RG"}}),
              "");
    f.BTNBUSCAClick();
    f.BTNSITEClick();
    f.BTNINCLUSAOClick();
    EXPECT_EQ(Failure([&] { f.BTNSITEClick(); }), "Informe o Site do Banco!");
    EXPECT_EQ(browser.urls, std::vector<std::string>{"https://caixa.example"});
}

// A bank is saved only with what its layout takes, each refusal naming its field.
TEST_F(FormBancoTest, ABankIsSavedOnlyWithWhatItsLayoutTakes) {
    TFormBanco f;
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    using Cols = std::vector<std::pair<std::string, std::string>>;
    const struct {
        Cols columns;
        std::string refusal, control;
    } cases[] = {
        {{{"CODIGO_BACEN", "abc"}}, "Código BACEN \"abc\" não é de um banco com boleto no sistema.", "CODIGO_BACEN"},
        {{{"CODIGO_BACEN", "999"}}, "Código BACEN \"999\" não é de um banco com boleto no sistema.", "CODIGO_BACEN"},
        {{{"CODIGO_BACEN", "336"}},
         "Boletos do C6 Bank ainda não podem ser emitidos: o campo livre do C6 tem 24 dígitos, um a menos que o "
         "código de barras pede.",
         "CODIGO_BACEN"},
        {{{"CODIGO_BACEN", "001"}, {"CODIGO_CARTEIRA", "17"}}, "Informe o Convênio do Banco do Brasil.", "CONVENIO"},
        {{{"CODIGO_BACEN", "001"}, {"CONVENIO", "12AB"}, {"CODIGO_CARTEIRA", "17"}},
         "O Convênio do Banco do Brasil deve ter só dígitos.", "CONVENIO"},
        {{{"CODIGO_BACEN", "001"}, {"CONVENIO", "12345678"}, {"CODIGO_CARTEIRA", "17"}},
         "O Convênio do Banco do Brasil deve ter de 4 a 7 dígitos.", "CONVENIO"},
        {{{"CODIGO_BACEN", "001"}, {"CONVENIO", "1234567"}}, "Informe a Carteira do Banco do Brasil.",
         "CODIGO_CARTEIRA"},
        {{{"CODIGO_BACEN", "033"}, {"CODIGO_TRANSMISSAO", "1234000012345678"}, {"CEDENTE_CODIGO", "1234567"},
          {"CODIGO_CARTEIRA", "101"}},
         "O Código de Transmissão do Santander deve ter 15 ou 20 dígitos.", "CODIGO_TRANSMISSAO"},
        {{{"CODIGO_BACEN", "041"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "1"}},
         "O Código do Beneficiário do Banrisul deve ter 9 dígitos.", "CEDENTE_CODIGO"},
        {{{"CODIGO_BACEN", "104"}, {"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "14"}},
         "A Carteira da Caixa Econômica Federal deve ser uma destas: RG, SR.", "CODIGO_CARTEIRA"},
        {{{"CODIGO_BACEN", "104"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "RG"}},
         "O Código do Beneficiário da Caixa Econômica Federal deve ter 6 dígitos.", "CEDENTE_CODIGO"},
        {{{"CODIGO_BACEN", "047"}, {"AGENCIA_NUMERO", "123"}, {"CODIGO_CARTEIRA", "1"}},
         "O Número da Agência do Banese deve ter até 2 dígitos.", "AGENCIA_NUMERO"},
        {{{"CODIGO_BACEN", "748"}, {"CEDENTE_CODIGO", "12345"}, {"CODIGO_CARTEIRA", "1"}},
         "Informe o Posto do Sicredi.", "AGENCIA_DIGITO"},
        {{{"CODIGO_BACEN", "246"}, {"CODIGO_TRANSMISSAO", "123400001234567"}, {"CONVENIO", "1"},
          {"MODALIDADE", "121"}, {"CODIGO_CARTEIRA", "101"}},
         "Informe a Operação do ABC Brasil.", "OPERACAO"},
        {{{"CODIGO_BACEN", "745"}, {"CODIGO_CARTEIRA", "1"}, {"LAYOUT_REMESSA", "400"}},
         "O Citibank não escreve remessas CNAB 400.", "LAYOUT_REMESSA"},
        {{{"CODIGO_BACEN", "748"}, {"AGENCIA_NUMERO", "0100"}, {"AGENCIA_DIGITO", "02"}, {"CEDENTE_CODIGO", "12345"},
          {"CODIGO_CARTEIRA", "1"}, {"LAYOUT_REMESSA", "240"}},
         "", ""},
    };
    for (const auto& c : cases) {
        Cols columns = c.columns;
        columns.emplace_back("NOME", "BANCO");
        f.BTNINCLUSAOClick();
        for (auto& [col, v] : columns) f.QRY.FieldByName(col).SetAsString(v);
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), c.refusal) << c.columns[0].second;
        if (c.refusal.empty()) continue;
        if (f.ControlOf(c.control)->isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), f.ControlOf(c.control)) << c.refusal;
        }
        dialogs.answers.push_back(qk::ui::MsgButton::Yes);
        f.BTNCANCELARClick();
    }
    EXPECT_EQ(Committed("SELECT CODIGO_BACEN || ' ' || AGENCIA_DIGITO || ' ' || LAYOUT_REMESSA FROM BANCO"), "748 02 240");
}

// Choosing the bank shows what its layout takes, with its own labels and carteiras.
TEST_F(FormBancoTest, ChoosingTheBankShowsTheSettingsItsLayoutTakes) {
    TFormBanco f;
    auto* bacen = f.DBComboBoxCODIGO_BACEN;
    auto has = [&](const char* code) { return bacen->findData(QString(code)) >= 0; };
    EXPECT_TRUE(has("001"));
    EXPECT_TRUE(has("748"));
    EXPECT_FALSE(has("336")) << "C6 is not offered";
    auto shown = [&](const char* column) { return f.ControlOf(column)->isVisibleTo(&f); };
    auto label = [&](const char* column) {
        auto* w = f.ControlOf(column);
        for (auto* form : w->parentWidget()->findChildren<QFormLayout*>())
            if (auto* l = qobject_cast<QLabel*>(form->labelForField(w))) return l->text().toStdString();
        return std::string("(no label)");
    };
    f.BTNINCLUSAOClick();
    auto choose = [&](const char* code) {
        bacen->setCurrentIndex(bacen->findData(QString(code)));
        Q_EMIT bacen->activated(bacen->currentIndex());
    };
    choose("001");
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_BACEN").AsString(), "001");
    EXPECT_TRUE(shown("CONVENIO"));
    EXPECT_FALSE(shown("OPERACAO"));
    EXPECT_FALSE(shown("CODIGO_TRANSMISSAO"));
    EXPECT_EQ(label("MODALIDADE"), "Variação da Carteira");
    EXPECT_TRUE(shown("LAYOUT_REMESSA"));
    EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->count(), 8);
    choose("748");
    EXPECT_FALSE(shown("CONVENIO"));
    EXPECT_EQ(label("AGENCIA_DIGITO"), "Posto");
    EXPECT_EQ(label("CEDENTE_CODIGO"), "Código do Beneficiário");
    f.QRY.FieldByName("LAYOUT_REMESSA").SetAsString("400");
    choose("745");
    EXPECT_FALSE(shown("LAYOUT_REMESSA")) << "Citibank writes CNAB 240 only";
    EXPECT_TRUE(f.QRY.FieldByName("LAYOUT_REMESSA").IsNull()) << "a layout the bank does not write is not kept";
    EXPECT_EQ(label("AGENCIA_DIGITO"), "Dígito da Agência");
    choose("246");
    for (const char* c : {"CODIGO_TRANSMISSAO", "CONVENIO", "MODALIDADE", "OPERACAO"}) EXPECT_TRUE(shown(c)) << c;
    choose("104");
    EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->count(), 2);
    EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->itemText(0).toStdString(), "RG");
}

}  // namespace
