/*
 * Drives the bank registration form against the database and checks which banks it saves, what it
 * refuses and what it shows. Two ways of filling the form are used: FormBancoTest writes the
 * dataset's fields directly, while TypedBankForm picks the bank and types into the controls of a
 * shown form, so it also covers hiding, labels and lists. A case opens a new row, fills it and
 * clicks save; an empty message means the row was stored, and a refused row must be cancelled,
 * with the answer to the confirmation queued beforehand. Rows that were saved are then read back
 * through Committed, which shows that refused ones left nothing behind.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>

#include "OperationsFixture.h"
#include "operations/BankFormTyping.h"
#include "operations/FormBanco.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBComboBox.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/screens/CadastroBanco.h"
#include "platform/text/Strings.h"
#include "platform/ui/LabelOf.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using qk::operations::TFormBanco;

namespace {

// Base of both groups of tests. It adds to the operations fixture a way to save a bank through the
// dataset, without regard to which controls the form shows for it.
struct FormBancoTest : qk::test::OperationsFixture {
    // A new bank with the given columns, saved; the refusal's message or "".
    std::string SaveNew(TFormBanco& f, const std::vector<std::pair<std::string, std::string>>& columns) {
        // The new row has to be opened first, as the fields below are written into it. Everything
        // set before the caller's columns is a default that those columns may replace.
        f.BTNINCLUSAOClick();
        // the title defaults every boleto takes, unless the case says otherwise
        f.QRY.FieldByName("CODIGO_ESPECIE").SetAsString("DM");
        f.QRY.FieldByName("CODIGO_GERACAO").SetAsString("2");
        // and the account every boleto and file carries, with a layout where the bank writes both
        for (const auto& [c, v] : {std::pair<const char*, const char*>{"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "5"},
                                   {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}, {"LAYOUT_REMESSA", "400"}})
            f.QRY.FieldByName(c).SetAsString(v);
        // The caller's columns go in last and so win over the defaults: a case that passes its own
        // CODIGO_CARTEIRA adds it, and one that passed LAYOUT_REMESSA would replace the 400 set
        // above.
        for (auto& [c, v] : columns) f.QRY.FieldByName(c).SetAsString(v);
        const std::string refused = Failure([&] { f.BTNGRAVARClick(); });
        if (!refused.empty()) {
            // The answer is queued before the click because the cancel button asks for
            // confirmation while it runs. Cancelling takes the refused row away, so the next call
            // can start a new one on the same form.
            dialogs.answers.push_back(qk::ui::MsgButton::Yes);  // "Deseja mesmo Cancelar ?"
            f.BTNCANCELARClick();
        }
        return refused;
    }
};

// Stands in for the browser and keeps the addresses it is asked to open, in order, so the test can
// compare them.
struct Opened final : qk::ui::Browser {
    std::vector<std::string> urls;
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
};

TEST_F(FormBancoTest, CodesAreUniqueTrimmedAndSitesNeedTheirScheme) {
    TFormBanco f;
    EXPECT_EQ(SaveNew(f, {{"CODIGO_BACEN", " 001 "}, {"NOME", "BANCO DO BRASIL"}, {"CONVENIO", "1234567"},
                          {"CODIGO_CARTEIRA", "17"}}),
              "");
    // The code comes back without its spaces. The other letters are values the test did not set:
    // PROTESTAR N, CODIGO_ACEITE S, ULTIMO_NUMERO_REMESSA 0 and ATIVO S.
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
    // The second column is NOME in each of these cases, so it serves to name the case that fails.
    for (const auto& c : cases) EXPECT_EQ(SaveNew(f, c.columns), c.refusal) << c.columns[1].second;
    // The first 001 and the two cases with an empty refusal, 237 and 341, make the three rows.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM BANCO"), "3");

    // the same bank saved again keeps its code
    f.BTNBUSCAClick();
    // The row is found again by its code and edited, so the uniqueness check must leave the row's
    // own code out of the comparison.
    ASSERT_TRUE(f.QRY.Locate("CODIGO_BACEN", {"001"}));
    f.BTNALTERACAOClick();
    f.QRY.FieldByName("AGENCIA_NUMERO").SetAsString("1234");
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Committed("SELECT AGENCIA_NUMERO FROM BANCO WHERE CODIGO_BACEN = '001'"), "1234");
}

TEST_F(FormBancoTest, TheSiteButtonOpensTheBanksAddress) {
    // The browser is declared before the port that points to it, so it is destroyed after the port
    // is gone.
    Opened browser;
    qk::ScopedPort<qk::ui::Browser> port(qk::ui::BrowserPort, &browser);
    TFormBanco f;
    ASSERT_EQ(SaveNew(f, {{"CODIGO_BACEN", "104"}, {"NOME", "CAIXA"}, {"SITE_WWW", "https://caixa.example"},
                          {"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "RG"}}),
              "");
    f.BTNBUSCAClick();
    f.BTNSITEClick();
    // A new row has no site yet, so the button refuses instead of opening an address. The list
    // below still holds the single address of the saved bank.
    f.BTNINCLUSAOClick();
    EXPECT_EQ(Failure([&] { f.BTNSITEClick(); }), "Informe o Site do Banco!");
    EXPECT_EQ(browser.urls, std::vector<std::string>{"https://caixa.example"});
}

// A bank is saved only with what its layout takes, each refusal naming its field.
TEST_F(FormBancoTest, ABankIsSavedOnlyWithWhatItsLayoutTakes) {
    TFormBanco f;
    // The form is shown and made the active window, and pending events are run, because
    // QApplication::focusWidget gives nothing while no window of the program is active. The focus
    // checks in the loop depend on it.
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // Each case carries the least a bank needs to reach one refusal, plus the column whose control
    // should be focused. The missing account is not what these rows are refused for: 001 without a
    // convênio is told about the convênio though it has no agência either. Lengths are tried just
    // past the limit or between the allowed ones, such as eight digits for a convênio of 4 to 7,
    // or sixteen for a code of 15 or 20. The last case is complete and is saved.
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
          {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}, {"CODIGO_CARTEIRA", "1"}, {"LAYOUT_REMESSA", "240"},
          {"CODIGO_ESPECIE", "DMI"}},  // Sicredi codes no DM
         "", ""},
    };
    for (const auto& c : cases) {
        Cols columns = c.columns;
        columns.emplace_back("NOME", "BANCO");
        // The default species goes right after the first column, ahead of what else the case
        // brings, so the DMI of the last case is written after DM and replaces it. NOME was
        // appended just above, so the list is long enough for this position.
        columns.emplace(columns.begin() + 1, "CODIGO_ESPECIE", "DM");
        columns.emplace_back("CODIGO_GERACAO", "2");
        f.BTNINCLUSAOClick();
        for (auto& [col, v] : columns) f.QRY.FieldByName(col).SetAsString(v);
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), c.refusal) << c.columns[0].second;
        // A saved row leaves nothing to cancel, and a queued answer would stay behind unused.
        if (c.refusal.empty()) continue;
        // The values were written to the dataset and no bank was picked from the list, so the
        // control of a refused column may be hidden. A hidden control cannot take the focus, hence
        // the check is made just for visible ones.
        if (f.ControlOf(c.control)->isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), f.ControlOf(c.control)) << c.refusal;
        }
        dialogs.answers.push_back(qk::ui::MsgButton::Yes);
        f.BTNCANCELARClick();
    }
    // The single row is the complete case, which shows that no refused case was stored. The digit
    // column keeps "02" with its leading zero, as text.
    EXPECT_EQ(Committed("SELECT CODIGO_BACEN || ' ' || AGENCIA_DIGITO || ' ' || LAYOUT_REMESSA FROM BANCO"), "748 02 240");
}

// Choosing the bank shows what its layout takes, with its own labels and carteiras.
TEST_F(FormBancoTest, ChoosingTheBankShowsTheSettingsItsLayoutTakes) {
    TFormBanco f;
    auto* bacen = f.DBComboBoxCODIGO_BACEN;
    // findData returns -1 for a code that is not in the list, so this tells whether a bank is
    // offered.
    auto has = [&](const char* code) { return bacen->findData(QString(code)) >= 0; };
    EXPECT_TRUE(has("001"));
    EXPECT_TRUE(has("748"));
    EXPECT_FALSE(has("336")) << "C6 is not offered";
    // The form itself is not shown in this test, so isVisible would be false for every control.
    // isVisibleTo answers whether the control would show if the form did.
    auto shown = [&](const char* column) { return f.ControlOf(column)->isVisibleTo(&f); };
    // Finds the caption beside a column's control by asking each form layout under the same
    // parent, since labelForField gives null for a layout that does not hold the control. The text
    // returned when none has a label makes a comparison fail with a readable value.
    auto label = [&](const char* column) {
        auto* w = f.ControlOf(column);
        for (auto* form : w->parentWidget()->findChildren<QFormLayout*>())
            if (auto* l = qobject_cast<QLabel*>(form->labelForField(w))) return l->text().toStdString();
        return std::string("(no label)");
    };
    f.BTNINCLUSAOClick();
    // Acts as a user picking from the list: setCurrentIndex alone does not emit activated, which
    // Qt sends on a user's choice, so the signal is emitted by hand afterwards with the index
    // already changed.
    auto choose = [&](const char* code) {
        bacen->setCurrentIndex(bacen->findData(QString(code)));
        Q_EMIT bacen->activated(bacen->currentIndex());
    };
    // The steps run on one new row and change its bank again and again, so each one also checks
    // that the captions and fields of the bank before are replaced.
    choose("001");
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_BACEN").AsString(), "001");
    EXPECT_TRUE(shown("CONVENIO"));
    EXPECT_FALSE(shown("OPERACAO"));
    EXPECT_FALSE(shown("CODIGO_TRANSMISSAO"));
    EXPECT_EQ(label("MODALIDADE"), "Variação da Carteira");
    EXPECT_TRUE(shown("LAYOUT_REMESSA"));
    // The number of carteiras belongs to the bank chosen: eight here, and two for 104 at the end
    // of the test.
    EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->count(), 8);
    choose("748");
    EXPECT_FALSE(shown("CONVENIO"));
    EXPECT_EQ(label("AGENCIA_DIGITO"), "Posto");
    EXPECT_EQ(label("CEDENTE_CODIGO"), "Código do Beneficiário");
    // A layout is set while the bank takes it, so that the next choice has something to clear.
    // Bank 745 hides the field, and the value has to go with it or it would be saved unseen.
    f.QRY.FieldByName("LAYOUT_REMESSA").SetAsString("400");
    choose("745");
    EXPECT_FALSE(shown("LAYOUT_REMESSA")) << "Citibank writes CNAB 240 only";
    EXPECT_TRUE(f.QRY.FieldByName("LAYOUT_REMESSA").IsNull()) << "a layout the bank does not write is not kept";
    EXPECT_EQ(label("AGENCIA_DIGITO"), "Dígito da Agência");
    // Bank 246 asks four settings that other choices hide, among them CODIGO_TRANSMISSAO and
    // OPERACAO, which were hidden for 001.
    choose("246");
    for (const char* c : {"CODIGO_TRANSMISSAO", "CONVENIO", "MODALIDADE", "OPERACAO"}) EXPECT_TRUE(shown(c)) << c;
    choose("104");
    EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->count(), 2);
    EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->itemText(0).toStdString(), "RG");
}

}  // namespace

// The bank form filled as a user does: shown, its bank picked from the list and each value typed.
struct TypedBankForm : FormBancoTest {
    // Held by pointer so that the form can be created after the base fixture is set up and
    // destroyed before it is taken down.
    std::unique_ptr<TFormBanco> form;
    // The base goes first because the form works on what it prepares. Showing and activating the
    // window lets typed input and focus behave as they do for a user.
    void SetUp() override {
        FormBancoTest::SetUp();
        form = std::make_unique<TFormBanco>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    // The reverse order of SetUp: the form goes while the fixture still stands.
    void TearDown() override {
        form.reset();
        FormBancoTest::TearDown();
    }
    // Types the columns in order, the title's espécie last: where the bank's layout chosen carries none,
    // the form asks none.
    void TypeAll(const std::vector<std::pair<std::string, std::string>>& typed) {
        // The species is held back and typed at the end because its list follows the bank and the
        // layout, and the layout may come later in the columns. If the column appears twice the
        // last value counts, so a case can replace the common DM by an empty one. The pointer
        // refers into the caller's list, which outlives the call.
        TFormBanco& f = *form;
        const std::string* especie = nullptr;
        for (const auto& [column, value] : typed)
            if (column == "CODIGO_ESPECIE")
                especie = &value;
            else
                qk::test::Type(f, column, value);
        // Where the species is hidden nothing is typed, so the same common columns serve banks
        // that take none.
        if (especie && qk::test::Shown(f, "CODIGO_ESPECIE")) qk::test::Type(f, "CODIGO_ESPECIE", *especie);
    }
    // A new bank picked and typed, saved: the refusal or "", the row cancelled when refused.
    std::string TypeNew(const std::string& code, const std::vector<std::pair<std::string, std::string>>& typed) {
        // The bank is picked before anything is typed, since the choice decides which controls are
        // shown and what their lists hold. A refused row is cancelled here, after its message is
        // taken, so a test that needs the focus of the refusal cannot use this method.
        TFormBanco& f = *form;
        f.BTNINCLUSAOClick();
        qk::test::PickBank(f, code);
        TypeAll(typed);
        const std::string refused = Failure([&] { f.BTNGRAVARClick(); });
        if (!refused.empty()) {
            dialogs.answers.push_back(qk::ui::MsgButton::Yes);
            f.BTNCANCELARClick();
        }
        return refused;
    }
};

// What a layout writes as a number, and the title defaults every boleto takes, are refused at the form.
TEST_F(TypedBankForm, EveryValueAFileWritesIsCheckedWhereItIsTyped) {
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // Values that suit most cases, typed before the case's own. No layout is among them: a saved
    // case names one where the bank writes both, while 399, 003, 025 and 004 write a single layout
    // and are saved without it.
    const Cols comuns = {{"NOME", "BANCO"},       {"AGENCIA_NUMERO", "123"}, {"AGENCIA_DIGITO", "4"},
                         {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"},     {"CODIGO_ESPECIE", "DM"},
                         {"CODIGO_GERACAO", "2"}};
    // The refusals come in pairs with saved rows at the edge of the same limit. For 025 the
    // account and digit share seven places: 1234567 with 8 makes eight and is refused, 123456 with
    // 7 fits. For 136 the limit is ten: 9876543210 with 6 makes eleven, 876543210 with 6 makes
    // ten. The limit can also hang on the layout or on another field: 001 refuses a nine-digit
    // account for CNAB 400, or for a four-digit convênio, and takes it for CNAB 240 with a
    // seven-digit one.
    const struct {
        std::string code;
        // What this case types over the common values; the bank code is picked, not typed.
        Cols typed;
        // The whole message expected, or empty when the bank must be saved.
        std::string refusal;
    } cases[] = {
        {"104", {{"AGENCIA_NUMERO", "abc"}, {"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "RG"}},
         "O Número da Agência da Caixa Econômica Federal deve ter só dígitos."},
        {"237", {{"CONTA_NUMERO", "12ab5"}, {"CODIGO_CARTEIRA", "09"}}, "O Número da Conta do Bradesco deve ter só dígitos."},
        {"237", {{"CONTA_DIGITO", "ab"}, {"CODIGO_CARTEIRA", "09"}}, "O Dígito da Conta do Bradesco deve ser um dígito ou X."},
        // an X only where every output of the layout carries it
        {"341", {{"CONTA_DIGITO", "X"}, {"CODIGO_CARTEIRA", "109"}},
         "O Dígito da Conta do Itaú deve ser um dígito: o código de barras não leva X."},
        {"341", {{"CONTA_DIGITO", "ab"}, {"CODIGO_CARTEIRA", "109"}}, "O Dígito da Conta do Itaú deve ser um dígito."},
        {"021", {{"CONTA_DIGITO", "x"}, {"CODIGO_CARTEIRA", "11"}, {"LAYOUT_REMESSA", "CNAB 400"}},
         "O Dígito da Conta do Banestes deve ser um dígito: a remessa CNAB 400 não leva X."},
        {"136", {{"AGENCIA_DIGITO", "X"}, {"CODIGO_CARTEIRA", "09"}},
         "O Dígito da Agência da Unicred ES deve ser um dígito: a remessa CNAB 400 não leva X."},
        {"237", {{"AGENCIA_DIGITO", "45"}, {"CODIGO_CARTEIRA", "09"}}, "O Dígito da Agência do Bradesco deve ter até 1 dígito."},
        {"237", {{"CEDENTE_CODIGO", "01ab00"}, {"CODIGO_CARTEIRA", "09"}},
         "O Código da Empresa do Bradesco deve ter só dígitos."},
        {"341", {{"CODIGO_CARTEIRA", "1A9"}}, "A Carteira do Itaú deve ter só dígitos."},
        {"025", {{"CONTA_NUMERO", "1234567"}, {"CONTA_DIGITO", "8"}, {"CODIGO_CARTEIRA", "11"}},
         "O Número da Conta do Banco Alfa e o seu dígito devem ter juntos até 7 dígitos: o código de barras os leva "
         "inteiros."},
        // accounts the barcode or the CNAB 400 records would carry cut
        {"136", {{"CONTA_NUMERO", "9876543210"}, {"CODIGO_CARTEIRA", "09"}},
         "O Número da Conta da Unicred ES e o seu dígito devem ter juntos até 10 dígitos: o código de barras os leva "
         "inteiros."},
        {"001", {{"CONVENIO", "1234567"}, {"CONTA_NUMERO", "123456789"}, {"CODIGO_CARTEIRA", "18"}},
         "O Número da Conta do Banco do Brasil deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira."},
        {"001",
         {{"CONVENIO", "1234"}, {"CONTA_NUMERO", "123456789"}, {"CODIGO_CARTEIRA", "18"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "O Número da Conta do Banco do Brasil deve ter até 8 dígitos: o código de barras de um convênio de menos de 7 "
         "dígitos a leva inteira."},
        {"756",
         {{"CONTA_NUMERO", "123456789"}, {"CEDENTE_CODIGO", "1234567"}, {"MODALIDADE", "01"}, {"CODIGO_CARTEIRA", "1"},
          {"LAYOUT_REMESSA", "CNAB 400"}},
         "O Número da Conta do Sicoob deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira."},
        {"021",
         {{"CONTA_NUMERO", "12345678901"}, {"CODIGO_CARTEIRA", "11"}, {"LAYOUT_REMESSA", "CNAB 400"}},
         "O Número da Conta do Banestes e o seu dígito devem ter juntos até 11 dígitos: a remessa CNAB 400 os leva "
         "inteiros."},
        {"070", {{"CONVENIO", "12345"}, {"CODIGO_CARTEIRA", "1"}}, "O Convênio do BRB deve ter 4 dígitos."},
        {"033",
         {{"CONTA_NUMERO", "8765432109"}, {"CODIGO_TRANSMISSAO", "123456789012345"}, {"CEDENTE_CODIGO", "1234567"},
          {"MODALIDADE", "101"}, {"CODIGO_CARTEIRA", "101"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira."},
        {"085", {{"CODIGO_CARTEIRA", "1"}}, "Informe o Convênio do Cecred."},
        {"085", {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}, "O Convênio do Cecred deve ter de 1 a 6 dígitos."},
        {"041", {{"CEDENTE_CODIGO", "123456789"}, {"CODIGO_CARTEIRA", "1"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "Informe o Convênio do Banrisul, que a remessa CNAB 240 leva."},
        {"237", {{"CODIGO_CARTEIRA", "09"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "Informe o Código da Empresa do Bradesco, que a remessa CNAB 240 leva."},
        {"237", {{"CODIGO_CARTEIRA", "09"}, {"CODIGO_GERACAO", ""}},
         "Informe o Código Geração do Bradesco: um destes: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9."},
        {"748",
         {{"AGENCIA_NUMERO", "0100"}, {"AGENCIA_DIGITO", "02"}, {"CEDENTE_CODIGO", "12345"}, {"CODIGO_CARTEIRA", "1"},
          {"CODIGO_GERACAO", "1"}},
         "O Código Geração do Sicredi deve ser um destes: 2, 3, 4, 5, 6, 7, 8, 9."},
        {"237", {{"CODIGO_CARTEIRA", "09"}, {"CODIGO_ESPECIE", ""}},
         "Informe o Código Espécie do Bradesco (por exemplo DM, Duplicata Mercantil)."},
        {"246",
         {{"CODIGO_TRANSMISSAO", "123400001234567"}, {"CONVENIO", "1"}, {"MODALIDADE", "121"}, {"OPERACAO", "1234567"},
          {"CODIGO_CARTEIRA", "112"}},
         "A Carteira do ABC Brasil deve ser uma destas: 101, 102, 201, 1, 2, 3, 4, 5, 6, 7, 8, 9."},
        // widths the form took that a boleto or a file then cut or refused
        // its free field carries nine digits of the account and digit
        {"745", {{"CONTA_NUMERO", "123456789"}, {"CODIGO_CARTEIRA", "1"}},
         "O Número da Conta do Citibank e o seu dígito devem ter juntos até 9 dígitos: o código de barras os leva "
         "inteiros."},
        {"047", {{"AGENCIA_NUMERO", "12"}, {"CONTA_NUMERO", "123456789"}, {"CODIGO_CARTEIRA", "1"}},
         "O Número da Conta do Banese deve ter até 8 dígitos: o código de barras a leva inteira."},
        {"025", {{"AGENCIA_NUMERO", "12345"}, {"CODIGO_CARTEIRA", "11"}},
         "O Número da Agência do Banco Alfa deve ter até 4 dígitos: o código de barras a leva inteira."},
        {"104", {{"AGENCIA_NUMERO", "12345"}, {"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "RG"}},
         "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira."},
        {"085", {{"CONVENIO", "123456"}, {"CONTA_NUMERO", "87654321"}, {"CODIGO_CARTEIRA", "1"}},
         "O Número da Conta do Cecred e o seu dígito devem ter juntos até 8 dígitos: o código de barras os leva "
         "inteiros."},
        {"097", {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "17"}}, "O Convênio do CrediSIS deve ter de 1 a 6 dígitos."},
        {"003", {{"CONVENIO", "12345"}, {"CODIGO_CARTEIRA", "2"}},
         "O Convênio do Banco da Amazônia deve ter até 4 dígitos fora da carteira 001: o código de barras o leva "
         "inteiro."},
        {"033",
         {{"CODIGO_TRANSMISSAO", "12345678901234567890"}, {"CEDENTE_CODIGO", "1234567"}, {"MODALIDADE", "101"},
          {"CODIGO_CARTEIRA", "101"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240."},
        {"133", {{"AGENCIA_NUMERO", "12345"}, {"CONVENIO", "12345"}, {"CODIGO_CARTEIRA", "09"}},
         "O Número da Agência da Cresol deve ter até 4 dígitos: o código de barras a leva inteira."},
        {"136", {{"CEDENTE_CODIGO", "123456789012345"}, {"CODIGO_CARTEIRA", "09"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 240."},
        {"389", {{"CEDENTE_CODIGO", "1234567890"}, {"CODIGO_CARTEIRA", "09"}},
         "O Código do Cedente do Banco Mercantil do Brasil deve ter de 1 a 9 dígitos."},
        {"077", {{"CEDENTE_CODIGO", "12345678"}, {"CODIGO_CARTEIRA", "112"}},
         "O Código do Cedente do Banco Inter deve ter de 1 a 7 dígitos."},
        {"218", {{"CEDENTE_CODIGO", "12345678901"}, {"CODIGO_CARTEIRA", "1"}},
         "O Código do Cedente do Banco BS2 deve ter de 1 a 10 dígitos."},
        {"399",
         {{"CONTA_DIGITO", "123"}, {"CONVENIO", "12345"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "CSB"}},
         "O Dígito da Conta do HSBC deve ter até 2 dígitos."},
        // the same banks saved with what they take
        // HSBC numbers its accounts with a two-digit check, which its CNAB 400 records carry
        {"399",
         {{"CONTA_DIGITO", "12"}, {"CONVENIO", "12345"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "CSB"},
          {"CODIGO_ESPECIE", "DP"}},  // HSBC's duplicata
         ""},
        // Amazônia's carteira 001 leaves the convênio out of the free field
        {"003", {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}, ""},
        {"033",
         {{"CODIGO_TRANSMISSAO", "12345678901234567890"}, {"CEDENTE_CODIGO", "1234567"}, {"MODALIDADE", "101"},
          {"CODIGO_CARTEIRA", "101"}, {"LAYOUT_REMESSA", "CNAB 400"}},
         ""},
        {"237",
         {{"CODIGO_CARTEIRA", "09"}, {"CONTA_DIGITO", "X"}, {"CEDENTE_CODIGO", "1234567"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         ""},
        {"025", {{"CONTA_NUMERO", "123456"}, {"CONTA_DIGITO", "7"}, {"CODIGO_CARTEIRA", "11"}}, ""},
        {"004", {{"CODIGO_CARTEIRA", "I"}}, ""}, // Nordeste's carteira 51
        {"136", {{"CONTA_NUMERO", "876543210"}, {"CODIGO_CARTEIRA", "09"}, {"LAYOUT_REMESSA", "CNAB 400"}}, ""},
        // Banestes' CNAB 240 records carry the account apart from its digit, in twelve places
        {"021", {{"CONTA_NUMERO", "12345678901"}, {"CODIGO_CARTEIRA", "11"}, {"LAYOUT_REMESSA", "CNAB 240"}}, ""},
        // neither the CNAB 240 records nor the barcode of a 7-digit convênio cut the account
        {"001",
         {{"CONVENIO", "1234567"}, {"CONTA_NUMERO", "123456789"}, {"CODIGO_CARTEIRA", "18"},
          {"LAYOUT_REMESSA", "CNAB 240"}},
         ""},
    };
    for (const auto& c : cases) {
        // The case's values follow the common ones, so a column present in both is typed twice and
        // the later text stays: the common account 12345 gives way to 123456789 where a case
        // brings it.
        Cols typed = comuns;
        typed.insert(typed.end(), c.typed.begin(), c.typed.end());
        EXPECT_EQ(TypeNew(c.code, typed), c.refusal) << c.code << " " << c.typed.front().first;
    }
    // The rows are ordered by code inside the derived table so the joined text has a fixed order
    // to compare. It holds the nine cases without a refusal, each with the account, digit and
    // convênio as they were typed.
    EXPECT_EQ(Committed("SELECT LIST(CODIGO_BACEN || ' ' || CONTA_NUMERO || '-' || CONTA_DIGITO || ' ' || "
                        "COALESCE(CONVENIO, '') , '; ') FROM (SELECT * FROM BANCO ORDER BY CODIGO_BACEN)"),
              "001 123456789-6 1234567; 003 12345-6 1234567; 004 12345-6 ; 021 12345678901-6 ; 025 123456-7 ; 033 "
              "12345-6 ; 136 876543210-6 ; 237 12345-X ; 399 12345-12 12345");
}

// A new shop's bank saved without its account: every value its boletos and
// files ask is asked on save, in the form's order, naming the field and the
// bank; the digits only where the bank's boletos carry them.
TEST_F(TypedBankForm, EveryValueABoletoOrFileOfTheBankNeedsIsAskedOnSave) {
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // The title's defaults are given to each case, so that none is refused for them and the
    // account values are what is left to ask.
    const Cols titulo = {{"CODIGO_ESPECIE", "DM"}, {"CODIGO_GERACAO", "2"}};
    // The cases for 341 grow by one value each time: with the agência given the account is asked,
    // with the account its digit, and with the digit the layout. That fixes the order of the
    // questions. The four cases with an empty refusal show which digits may be left out, such as
    // both digits for 021.
    const struct {
        std::string code;
        Cols typed;
        // The column expected to hold the focus after the refusal, empty when the row is saved.
        std::string refusal, control;
    } cases[] = {
        {"341", {{"CODIGO_CARTEIRA", "109"}}, "Informe o Número da Agência do Itaú.", "AGENCIA_NUMERO"},
        {"341", {{"CODIGO_CARTEIRA", "109"}, {"AGENCIA_NUMERO", "1234"}}, "Informe o Número da Conta do Itaú.",
         "CONTA_NUMERO"},
        {"341", {{"CODIGO_CARTEIRA", "109"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}},
         "Informe o Dígito da Conta do Itaú.", "CONTA_DIGITO"},
        {"341", {{"CODIGO_CARTEIRA", "109"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}},
         "Informe o Layout da Remessa do Itaú: CNAB 400 ou CNAB 240.", "LAYOUT_REMESSA"},
        {"237", {{"CODIGO_CARTEIRA", "09"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}},
         "Informe o Dígito da Agência do Bradesco.", "AGENCIA_DIGITO"},
        {"104", {{"CODIGO_CARTEIRA", "RG"}, {"CEDENTE_CODIGO", "123456"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "0"},
                 {"LAYOUT_REMESSA", "CNAB 240"}},
         "Informe o Número da Agência da Caixa Econômica Federal.", "AGENCIA_NUMERO"},
        {"001", {{"CODIGO_CARTEIRA", "17"}, {"CONVENIO", "1234567"}, {"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "5"}},
         "Informe o Número da Conta do Banco do Brasil.", "CONTA_NUMERO"},
        {"001", {{"CODIGO_CARTEIRA", "17"}, {"CONVENIO", "1234567"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"},
                 {"CONTA_DIGITO", "6"}},
         "Informe o Dígito da Agência do Banco do Brasil.", "AGENCIA_DIGITO"},
        {"001", {{"CODIGO_CARTEIRA", "17"}, {"CONVENIO", "1234567"}, {"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "5"},
                 {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}, {"LAYOUT_REMESSA", "CNAB 400"}},
         "", ""},
        // Banestes takes its account without digits, Caixa and Itaú without the agency's
        {"021", {{"CODIGO_CARTEIRA", "11"}, {"AGENCIA_NUMERO", "12"}, {"CONTA_NUMERO", "12345"},
                 {"LAYOUT_REMESSA", "CNAB 400"}},
         "", ""},
        {"104", {{"CODIGO_CARTEIRA", "RG"}, {"CEDENTE_CODIGO", "123456"}, {"AGENCIA_NUMERO", "1234"},
                 {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "0"}, {"LAYOUT_REMESSA", "CNAB 240"}},
         "", ""},
        {"341", {{"CODIGO_CARTEIRA", "109"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"},
                 {"LAYOUT_REMESSA", "CNAB 400"}},
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + " " + c.refusal);
        // The name and title defaults come first, then the case's own columns. TypeAll moves the
        // species to the end whatever its place here.
        Cols typed = {{"NOME", "BANCO"}};
        typed.insert(typed.end(), titulo.begin(), titulo.end());
        typed.insert(typed.end(), c.typed.begin(), c.typed.end());
        // The steps of TypeNew are written out because the focus must be read between the refusal
        // and the cancel, and TypeNew has already cancelled when it returns.
        TFormBanco& f = *form;
        f.BTNINCLUSAOClick();
        qk::test::PickBank(f, c.code);
        TypeAll(typed);
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), c.refusal);
        if (c.refusal.empty()) continue;
        // The refusal must leave the user at the control that needs the value, not just name it.
        EXPECT_EQ(QApplication::focusWidget(), f.ControlOf(c.control));
        dialogs.answers.push_back(qk::ui::MsgButton::Yes);
        f.BTNCANCELARClick();
    }
    // The layout picked as "CNAB 400" is stored as 400, and a digit left out shows as nothing
    // after the dash, as for 021.
    EXPECT_EQ(Committed("SELECT LIST(CODIGO_BACEN || ' ' || AGENCIA_NUMERO || '/' || CONTA_NUMERO || '-' || "
                        "COALESCE(CONTA_DIGITO, '') || ' ' || LAYOUT_REMESSA, '; ') FROM (SELECT * FROM BANCO ORDER BY "
                        "CODIGO_BACEN)"),
              "001 1234/12345-6 400; 021 12/12345- 400; 104 1234/12345-0 240; 341 1234/12345-6 400");
}

// Bradesco's company code is asked once, as its code; no convênio is shown beside it.
TEST_F(TypedBankForm, BradescoAsksItsCompanyCodeOnce) {
    TFormBanco& f = *form;
    // Both codes must behave alike, so the same checks run for each on a fresh row.
    for (const char* code : {"237", "274"}) {
        f.BTNINCLUSAOClick();
        qk::test::PickBank(f, code);
        EXPECT_FALSE(qk::test::Shown(f, "CONVENIO")) << code;
        ASSERT_TRUE(qk::test::Shown(f, "CEDENTE_CODIGO")) << code;
        // This local hides the fixture's form pointer inside the loop; the bank form is reached
        // through f. The caption is looked up in the layout that holds the control, and the
        // ASSERTs stop the test before a null is used.
        auto* form = qobject_cast<QFormLayout*>(f.ControlOf("CEDENTE_CODIGO")->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        auto* label = qobject_cast<QLabel*>(form->labelForField(f.ControlOf("CEDENTE_CODIGO")));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), "Código da Empresa") << code;
        dialogs.answers.push_back(qk::ui::MsgButton::Yes);
        f.BTNCANCELARClick();
    }
}

// "Código Espécie" offers the species the bank's details code in the layout chosen and takes no other:
// "XYZ" would be printed on its boletos and written 00, 99 or as its letters by its files.
TEST_F(TypedBankForm, TheSpeciesAreThoseTheBanksLayoutsCode) {
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // The codes of the CNAB 240 list that several banks share, in the order the form offers them.
    // Both tables below compare against it, so a change here moves the expectation for all of
    // those banks.
    const std::string cnab240 = "CH DM DMI DS DSI DR LC NCC NCE NCI NCR NP NPR TM TS NS RC FAT ND AP ME PC NF DD CPR";
    // Banks checked in full: the lists they offer, the refusals and one save. Each brings an
    // account that is complete for its layouts, so the species is the one thing a case can be
    // refused for.
    const struct {
        // nome is the bank's name with its preposition, as it stands inside the refusal text.
        std::string code, nome;
        Cols typed;
        std::string offered400, offered240;
        std::string only240;  // offered with CNAB 240 only, refused with CNAB 400
    } banks[] = {
        {"001", "do Banco do Brasil",
         {{"CODIGO_CARTEIRA", "17"}, {"CONVENIO", "1234567"}, {"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "5"},
          {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}},
         "DM NP NS RC LC DS ND", "CH DM DMI DS DSI DR LC NCC NCE NCI NCR NP NPR TM TS NS RC FAT ND AP ME PC", "DMI"},
        {"341", "do Itaú",
         {{"CODIGO_CARTEIRA", "109"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}},
         "DM NP NS ME RC CT CS DS LC ND DD EC PS", "DM NP NS ME RC CTR CSG DS LC ND DD EC CPS BDP", "CTR"},
        {"237", "do Bradesco",
         {{"CODIGO_CARTEIRA", "09"}, {"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "5"}, {"CONTA_NUMERO", "12345"},
          {"CONTA_DIGITO", "6"}, {"CEDENTE_CODIGO", "4567890"}},
         "DM NP NS CS REC LC ND DS OU", cnab240, "DMI"},
        {"033", "do Santander",
         {{"CODIGO_CARTEIRA", "101"}, {"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "5"}, {"CONTA_NUMERO", "12345678"},
          {"CONTA_DIGITO", "9"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_TRANSMISSAO", "123456789012345"},
          {"MODALIDADE", "101"}},
         "DM DS NP RC NS LC BDP BCC", "DM DS NP NR RC AP CH ND", "NR"},
        {"748", "do Sicredi",
         {{"CODIGO_CARTEIRA", "1"}, {"AGENCIA_NUMERO", "1234"}, {"AGENCIA_DIGITO", "12"}, {"CONTA_NUMERO", "12345"},
          {"CONTA_DIGITO", "6"}, {"CEDENTE_CODIGO", "12345"}},
         "DMI DR NP NR NS RC LC ND DSI OS", "DMI DSI DR LC NP NPR NS RC ND BP", "NPR"},
        {"756", "do Sicoob",
         {{"CODIGO_CARTEIRA", "1"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"},
          {"CEDENTE_CODIGO", "1234567"}},
         "DM NP NS CS ND DS", "CH DM DMI DS DSI DR LC NCC NCE NCI NCR NP NPR TM TS NS RC FAT ND AP ME PC NF DD BDP",
         "DMI"},
        {"104", "da Caixa Econômica Federal",
         {{"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "0"}, {"CEDENTE_CODIGO", "123456"},
          {"CODIGO_CARTEIRA", "RG"}},
         "DM NP DS NS LC OU", cnab240, "DMI"},
    };
    TFormBanco& f = *form;
    // Reads the species list as it stands now, in order and parted by single spaces, which is the
    // form the tables use.
    const auto offered = [&] {
        std::string list;
        for (int i = 0; i < f.DBComboBoxCODIGO_ESPECIE->count(); ++i)
            list += (i ? " " : "") + f.DBComboBoxCODIGO_ESPECIE->itemText(i).toStdString();
        return list;
    };
    // Builds the expected message from a list in the tables, turning "DM NP NS" into "DM, NP, NS".
    // The search goes on two places after each hit because the replacement is two characters long
    // and ends in a space: starting one place after it would find that same space again and the
    // loop would not end.
    const auto refusal = [](const std::string& nome, std::string list) {
        for (size_t i = list.find(' '); i != std::string::npos; i = list.find(' ', i + 2)) list.replace(i, 1, ", ");
        return "O Código Espécie " + nome + " deve ser um destes: " + list + ".";
    };
    std::string saved;
    for (const auto& bank : banks) {
        SCOPED_TRACE(bank.code);
        f.BTNINCLUSAOClick();
        qk::test::PickBank(f, bank.code);
        // With no layout typed yet the list is the one for CNAB 400.
        EXPECT_EQ(offered(), bank.offered400);
        qk::test::Type(f, "LAYOUT_REMESSA", "CNAB 240");  // the list follows the layout chosen
        EXPECT_EQ(offered(), bank.offered240);
        // Going back to CNAB 400 must bring the first list back, so the list is shown to be
        // rebuilt with each change and not just widened.
        qk::test::Type(f, "LAYOUT_REMESSA", "CNAB 400");
        EXPECT_EQ(offered(), bank.offered400);
        // This row served for looking at the lists. It is cancelled before TypeNew opens rows of
        // its own.
        dialogs.answers.push_back(qk::ui::MsgButton::Yes);
        f.BTNCANCELARClick();
        // A made-up code is refused in both layouts with that layout's list in the message. The
        // code from only240 is refused with CNAB 400 and saved with CNAB 240, so each bank leaves
        // exactly one row. The pointers refer to strings of the banks table, which stays alive
        // through the loop.
        const struct {
            const char *layout, *especie;
            std::string refusal;
        } cases[] = {
            {"CNAB 400", "XYZ", refusal(bank.nome, bank.offered400)},
            {"CNAB 400", bank.only240.c_str(), refusal(bank.nome, bank.offered400)},
            {"CNAB 240", "XYZ", refusal(bank.nome, bank.offered240)},
            {"CNAB 240", bank.only240.c_str(), ""},
        };
        for (const auto& c : cases) {
            Cols cols = bank.typed;
            // The name goes in front and is typed after the bank is picked, so it replaces the
            // name the choice filled in.
            cols.insert(cols.begin(), {"NOME", "BANCO " + bank.code});
            cols.emplace_back("LAYOUT_REMESSA", c.layout);
            cols.emplace_back("CODIGO_ESPECIE", c.especie);
            cols.emplace_back("CODIGO_GERACAO", "2");
            EXPECT_EQ(TypeNew(bank.code, cols), c.refusal) << c.layout << " " << c.especie;
        }
        // Collects the text the database should give, one piece for each bank in the order of
        // saving, for example "001 DMI 240". The query below orders by ID to match that order.
        saved += (saved.empty() ? "" : "; ") + bank.code + " " + bank.only240 + " 240";
    }
    EXPECT_EQ(Committed("SELECT LIST(CODIGO_BACEN || ' ' || CODIGO_ESPECIE || ' ' || LAYOUT_REMESSA, '; ') FROM "
                        "(SELECT * FROM BANCO ORDER BY ID)"),
              saved);

    // every other bank the form offers, in each layout it writes (none: it writes no such layout; "": that
    // layout carries no species, and the form asks none)
    const std::string febraban240 = cnab240 + " CPR";
    // Here a null pointer and an empty string mean different things: null skips the layout, while
    // an empty string is an expectation that the list is empty and the control hidden.
    const struct {
        std::string code;
        const char *offered400, *offered240;
    } others[] = {
        {"003", nullptr, "DM RC NP NS ND DS"},
        {"004", "DM NP NS CS ND DS", nullptr},
        {"021", "", "CH DM DMI DS DSI DR LC NCC NCE NCI NCR NP NPR TM TS NS RC FAT ND AP ME PC NF DD"},
        {"025", "DM NP RC NS CH", nullptr},
        {"041", "", "DM"},
        {"047", "", cnab240.c_str()},
        {"070", "DM NP RC DP", nullptr},
        {"077", "DM", nullptr},
        {"084", "DM NP NS CS REC LC ND DS Outros", nullptr},
        {"085", "DM NP NS RC LC DS ND", "DM DS"},
        {"091", "", ""},
        {"097", cnab240.c_str(), cnab240.c_str()},
        {"099", "DM NP NS CS REC LC ND DS Outros", nullptr},
        {"133", "CH DM DS DR LC NP RC ND WR DE DAM DU EC OU", "CH DM DMI DS DSI DR LC NP RC ND BDP"},
        {"136", "", ""},
        {"218", "DM", nullptr},
        {"246", "DM NP NS RC DS LC", "DM"},
        {"274", "DM NP NS CS REC LC ND DS OU", cnab240.c_str()},
        {"389", "DM", nullptr},
        {"399", "DP NP NS RC DS SD CE PD", nullptr},
        {"422", "DM NP NS RC DS", "DM DS NP NR RC AP CH ND"},
        {"633", "DM NP NS CS ND DS OU", nullptr},
        {"637", "DM DS NP RC NS LC BDP BCC", nullptr},
        {"643", "DM NP CH LC RE AS DS CD OU", nullptr},
        {"707", "DM NP NS RC DS", nullptr},
        {"745", nullptr, "DM DMI"},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.code);
        f.BTNINCLUSAOClick();
        qk::test::PickBank(f, o.code);
        for (const auto& [layout, expected] : {std::pair{"CNAB 400", o.offered400}, std::pair{"CNAB 240", o.offered240}}) {
            if (!expected) continue;
            // The layout is typed just for banks that write both. With a single layout there is
            // nothing to choose, and the list is already that layout's.
            if (o.offered400 && o.offered240) qk::test::Type(f, "LAYOUT_REMESSA", layout);
            EXPECT_EQ(offered(), expected) << layout;
            // The control must be visible exactly when the expected list has something in it.
            EXPECT_EQ(qk::test::Shown(f, "CODIGO_ESPECIE"), *expected != '\0') << layout;
        }
        dialogs.answers.push_back(qk::ui::MsgButton::Yes);
        f.BTNCANCELARClick();
    }
    // a species typed while a bank that asks one was chosen is not kept for one whose layout carries none
    f.BTNINCLUSAOClick();
    // The species is typed under a bank that takes it, then the bank is changed to one that takes
    // none, within the same row. The hidden value must not reach the table.
    qk::test::PickBank(f, "237");
    qk::test::Type(f, "CODIGO_ESPECIE", "DM");
    qk::test::PickBank(f, "136");
    EXPECT_FALSE(qk::test::Shown(f, "CODIGO_ESPECIE"));
    // No species is typed here, so the save also proves that the form does not ask for one it
    // hides. The rest is what bank 136 needs to be accepted.
    for (const auto& [column, value] : Cols{{"NOME", "UNICRED"},      {"AGENCIA_NUMERO", "123"}, {"AGENCIA_DIGITO", "4"},
                                            {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"},     {"CODIGO_CARTEIRA", "09"},
                                            {"LAYOUT_REMESSA", "CNAB 400"}, {"CODIGO_GERACAO", "2"}})
        qk::test::Type(f, column, value);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    // COALESCE turns a null into "none", so the comparison shows that the column was cleared and
    // not merely left out of sight.
    EXPECT_EQ(Committed("SELECT COALESCE(CODIGO_ESPECIE, 'none') FROM BANCO WHERE CODIGO_BACEN = '136'"), "none");
}

// A value typed while another bank was chosen is not kept for the bank saved; the bank's name fills
// "Descrição / Nome" until one is typed.
TEST_F(TypedBankForm, WhatTheFormHidesForTheBankIsNotSavedAndTheChoiceNamesTheBank) {
    TFormBanco& f = *form;
    f.BTNINCLUSAOClick();
    qk::test::PickBank(f, "246");
    // The name was filled by the choice of bank, as nothing has been typed yet. That matters
    // below, where a filled name is expected to change with the bank and a typed one is not.
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "ABC Brasil");
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"CONVENIO", "7654321"}, {"CODIGO_TRANSMISSAO", "123400001234567"}, {"MODALIDADE", "121"},
             {"OPERACAO", "1234567"}})
        qk::test::Type(f, column, value);
    // The bank changes after three values were typed that 756 does not ask for. MODALIDADE is
    // asked by both and gets a new value below.
    qk::test::PickBank(f, "756");
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "Sicoob") << "the name filled for the bank chosen before follows";
    for (const char* hidden : {"CONVENIO", "CODIGO_TRANSMISSAO", "OPERACAO"}) EXPECT_FALSE(qk::test::Shown(f, hidden));
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"NOME", "SICOOB DA LOJA"}, {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"},
             {"CEDENTE_CODIGO", "1234567"}, {"MODALIDADE", "01"}, {"CODIGO_CARTEIRA", "1"}, {"CODIGO_ESPECIE", "DM"},
             {"CODIGO_GERACAO", "2"}, {"LAYOUT_REMESSA", "CNAB 400"}})
        qk::test::Type(f, column, value);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    // The three hidden columns must be null, shown as dashes, while the name and the modalidade
    // are the ones typed for the second bank.
    EXPECT_EQ(Committed("SELECT NOME || ': ' || COALESCE(CONVENIO, '-') || ' ' || COALESCE(CODIGO_TRANSMISSAO, '-') || "
                        "' ' || COALESCE(OPERACAO, '-') || ' ' || MODALIDADE FROM BANCO"),
              "SICOOB DA LOJA: - - - 01");
    // a name the user typed stays when the bank changes
    f.BTNINCLUSAOClick();
    qk::test::PickBank(f, "001");
    // Typing the name makes it the user's own, so the change of bank that follows must leave it
    // alone.
    qk::test::Type(f, "NOME", "MINHA CONTA BB");
    qk::test::PickBank(f, "104");
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "MINHA CONTA BB");
    dialogs.answers.push_back(qk::ui::MsgButton::Yes);
    f.BTNCANCELARClick();
}

// Each bank offers the carteiras its layout takes.
TEST_F(TypedBankForm, TheCarteiraListOffersTheBanksOwn) {
    TFormBanco& f = *form;
    f.BTNINCLUSAOClick();
    // the detail of ABC and Sofisa holds one position: 101, 102 and 201 are coded, the others are their digit
    for (const char* code : {"246", "637"}) {
        qk::test::PickBank(f, code);
        // Three coded carteiras and the digits 1 to 9 make twelve entries, so the first is 101 and
        // the one at index 11 is 9.
        ASSERT_EQ(f.DBComboBoxCODIGO_CARTEIRA->count(), 12) << code;
        EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->itemText(0).toStdString(), "101");
        EXPECT_EQ(f.DBComboBoxCODIGO_CARTEIRA->itemText(11).toStdString(), "9");
    }
    // Santander and Nordeste offer the carteiras they code, and take any other of digits
    const struct {
        const char* code;
        std::string offered;
    } offers[] = {{"033", "101 102 201"}, {"353", "101 102 201"}, {"004", "01 02 04 05 06 I"}};
    for (const auto& o : offers) {
        qk::test::PickBank(f, o.code);
        std::string offered;
        for (int i = 0; i < f.DBComboBoxCODIGO_CARTEIRA->count(); ++i)
            offered += (i ? " " : "") + f.DBComboBoxCODIGO_CARTEIRA->itemText(i).toStdString();
        EXPECT_EQ(offered, o.offered) << o.code;
    }
    dialogs.answers.push_back(qk::ui::MsgButton::Yes);
    f.BTNCANCELARClick();
    const std::vector<std::pair<std::string, std::string>> comuns = {
        {"NOME", "BANCO"},      {"AGENCIA_NUMERO", "123"}, {"AGENCIA_DIGITO", "4"}, {"CONTA_NUMERO", "12345"},
        {"CONTA_DIGITO", "6"}, {"CODIGO_ESPECIE", "DM"},   {"CODIGO_GERACAO", "2"}};
    const struct {
        const char* code;
        const char* carteira;
        std::string refusal;
    } typed[] = {
        {"004", "J", "A Carteira do Banco do Nordeste deve ter só dígitos."},
        {"033", "1A", "A Carteira do Santander deve ter só dígitos."},
        {"004", "03", ""}, // each bank saved once
        {"033", "3", ""},
    };
    for (const auto& c : typed) {
        auto cols = comuns;
        cols.emplace_back("CODIGO_CARTEIRA", c.carteira);
        // Bank 033 asks more than the common columns give. The modalidade has to be typed as well,
        // since a carteira of 3 does not fill it.
        if (std::string(c.code) == "033") {
            cols.emplace_back("LAYOUT_REMESSA", "CNAB 400");
            cols.emplace_back("CODIGO_TRANSMISSAO", "123456789012345");
            cols.emplace_back("CEDENTE_CODIGO", "1234567");
            cols.emplace_back("MODALIDADE", "101");
        }
        EXPECT_EQ(TypeNew(c.code, cols), c.refusal) << c.code << " " << c.carteira;
    }
}

// Santander's and Sofisa's barcode carries the carteira as the modalidade: the carteira chosen fills it and
// the list offers its code alone; a carteira of no code offers them all and keeps what was chosen.
TEST_F(TypedBankForm, TheModalidadeOfSantanderAndSofisaFollowsTheCarteira) {
    TFormBanco& f = *form;
    auto offered = [&] {
        std::string o;
        for (int i = 0; i < f.DBComboBoxMODALIDADE->count(); ++i)
            o += (i ? " " : "") + f.DBComboBoxMODALIDADE->itemText(i).toStdString();
        return o;
    };
    // The steps share one row and build on each other. Carteiras 5 and 4 are not codes themselves
    // but lead to 101 and 102. Carteira 3 leads to none, so the list opens to all three codes and
    // the 101 expected there is what the step with 5 left behind. Changing the order would change
    // that result.
    const struct {
        const char *bacen, *carteira, *offered, *modalidade;
    } steps[] = {
        {"033", "201", "201", "201"}, {"033", "102", "102", "102"}, {"033", "5", "101", "101"},
        {"033", "3", "101 102 201", "101"}, {"637", "4", "102", "102"}, {"637", "201", "201", "201"},
    };
    f.BTNINCLUSAOClick();
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.bacen) + " " + s.carteira);
        // The bank is picked again just when it differs from the one in the row, so that the
        // modalidade left by the step before is still there for the next one.
        if (f.QRY.FieldByName("CODIGO_BACEN").AsString() != s.bacen) qk::test::PickBank(f, s.bacen);
        qk::test::Type(f, "CODIGO_CARTEIRA", s.carteira);
        EXPECT_EQ(offered(), s.offered);
        EXPECT_FALSE(f.DBComboBoxMODALIDADE->isEditable());
        // The value is checked in the dataset and in the control, as the two could part when the
        // form fills the field by itself.
        EXPECT_EQ(f.QRY.FieldByName("MODALIDADE").AsString(), s.modalidade);
        EXPECT_EQ(f.DBComboBoxMODALIDADE->currentText().toStdString(), s.modalidade);
    }
    dialogs.answers.push_back(qk::ui::MsgButton::Yes);
    f.BTNCANCELARClick();
    // a bank whose modalidade is its own keeps what is typed
    f.BTNINCLUSAOClick();
    qk::test::PickBank(f, "756");
    // The modalidade is typed before the carteira on purpose: if the carteira filled it for this
    // bank too, the 01 would be lost.
    qk::test::Type(f, "MODALIDADE", "01");
    qk::test::Type(f, "CODIGO_CARTEIRA", "1");
    EXPECT_EQ(f.QRY.FieldByName("MODALIDADE").AsString(), "01");
    dialogs.answers.push_back(qk::ui::MsgButton::Yes);
    f.BTNCANCELARClick();
}

// Santander asks the modalidade its barcode carries (places 23-25 of the free field), offering its
// codes; a title of a registered carteira goes in its CNAB 240 segment P as registered (59 "1"),
// one of carteira 102, collected without registration, as such (59 "2").
TEST_F(TypedBankForm, SantanderAsksItsModalidadeAndRegistersTheTitlesOfARegisteredCarteira) {
    TFormBanco& f = *form;
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // All that a CNAB 240 bank row needs except the carteira and the modalidade, which the cases
    // below vary.
    const Cols comuns = {{"NOME", "SANTANDER"},          {"AGENCIA_NUMERO", "1234"},
                         {"AGENCIA_DIGITO", "5"},        {"CONTA_NUMERO", "12345678"},
                         {"CONTA_DIGITO", "9"},          {"CEDENTE_CODIGO", "1234567"},
                         {"CODIGO_TRANSMISSAO", "123456789012345"}, {"CODIGO_ESPECIE", "DM"},
                         {"CODIGO_GERACAO", "2"},        {"LAYOUT_REMESSA", "CNAB 240"}};
    f.BTNINCLUSAOClick();
    qk::test::PickBank(f, "033");
    ASSERT_TRUE(qk::test::Shown(f, "MODALIDADE"));
    std::string offered;
    for (int i = 0; i < f.DBComboBoxMODALIDADE->count(); ++i)
        offered += (i ? " " : "") + f.DBComboBoxMODALIDADE->itemText(i).toStdString();
    // No carteira has been chosen yet, so the list is not narrowed and holds the three codes.
    EXPECT_EQ(offered, "101 102 201");
    dialogs.answers.push_back(qk::ui::MsgButton::Yes);
    f.BTNCANCELARClick();
    // left blank under a carteira that gives none, the barcode would name modalidade 001, which the bank refuses
    Cols semModalidade = comuns;
    semModalidade.emplace_back("CODIGO_CARTEIRA", "3");
    EXPECT_EQ(TypeNew("033", semModalidade), "Informe a Modalidade do Santander.");

    // Three bank codes share this layout. The last field is the mark expected in the file:
    // carteira 102 gives "2" and the other two give "1".
    const struct {
        const char *bacen, *modalidade, *carteira, *cadastramento;
    } cases[] = {{"033", "201", "201", "1"}, {"353", "101", "101", "1"}, {"008", "102", "102", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bacen);
        Cols typed = comuns;
        typed.emplace_back("MODALIDADE", c.modalidade);
        typed.emplace_back("CODIGO_CARTEIRA", c.carteira);
        // An ASSERT, because the rest of the loop reads the row just saved from f.QRY and would
        // mean nothing after a refusal.
        ASSERT_EQ(TypeNew(c.bacen, typed), "");
        // the boleto and the remittance as the engine makes them from the row saved
        qk::boleto::RemessaDados r;
        qk::boleto::AllBankSettingsFromRow(r, f.QRY);
        // The name and document of the beneficiary do not come from the typed bank values, so they
        // are filled in by hand before the boleto is configured.
        r.CEDENTE_NOME = "LOJA";
        r.CEDENTE_DOCUMENTO = "11222333000181";
        qk::boleto::TQkBoleto b;
        qk::boleto::ConfigureBoleto(b, r);
        // The title belongs to b, which hands out a reference; it is filled in place and is part
        // of what GerarRemessa writes later.
        qk::boleto::TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(f.QRY.FieldByName("CODIGO_CARTEIRA").AsString());
        t.SetNossoNumero("1");
        t.SetVencimento(qk::DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(qk::Money::FromRaw(12345000));
        t.NumeroDocumento = "NF-1";
        t.EspecieDoc = "DM";
        t.Sacado.NomeSacado = "CLIENTE";
        t.Sacado.Pessoa = qk::boleto::TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = "11222333000181";
        const std::string barras = b.Banco().Layout().MontarCodigoBarras(t);
        // The length is asserted first, as the substr below needs at least 41 characters and the
        // positions hold just for the full 44.
        ASSERT_EQ(barras.size(), 44u);
        // the free field is 20-44: its places 23-25 are the barcode's 42-44
        EXPECT_EQ(barras.substr(41, 3), c.modalidade);
        // A folder for this round of the loop. It is declared before the stream that reads from
        // it, so the stream is closed first when the round ends.
        qk::test::TempDir dir;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "remessa.rem";
        // GerarRemessa writes the file and its result is the name opened here. Binary mode keeps
        // the bytes as they are, so a carriage return would stay at the end of a line and not
        // shift the columns.
        std::ifstream in(b.GerarRemessa(1), std::ios::binary);
        std::vector<std::string> linhas;
        for (std::string l; std::getline(in, l);) linhas.push_back(l);
        // The file and batch headers come before the first detail record, so the segment wanted is
        // the third line, index 2.
        ASSERT_GE(linhas.size(), 3u);
        const std::string& p = linhas[2];
        // Place 14 holds the segment letter. It is asserted so that place 59, at offset 58, is
        // read from the right kind of record.
        ASSERT_EQ(p.substr(13, 1), "P");
        EXPECT_EQ(p.substr(58, 1), c.cadastramento) << "segment P 59, forma de cadastramento";
    }
}

// A code typed for a bank that asks it (Sicoob) stays out of one saved that asks none (Itaú); under
// which name each bank asks it is its walk card's (tests/boleto/banks/<bank>/Walk.cpp).
TEST_F(TypedBankForm, ACodeTypedForABankThatAsksItStaysOutOfOneThatAsksNone) {
    TFormBanco& f = *form;
    // a code typed for Sicoob first stays out of the Itaú saved
    f.BTNINCLUSAOClick();
    // The code is typed while bank 756 asks for it, and the bank is then changed within the same
    // row, so the value is still pending when 341 is chosen.
    qk::test::PickBank(f, "756");
    qk::test::Type(f, "CEDENTE_CODIGO", "1234567");
    qk::test::PickBank(f, "341");
    // What 341 needs to be saved, with no agência digit and no beneficiary code among it. A code
    // left over from the first bank would therefore show up as the stored value.
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"AGENCIA_NUMERO", "1234"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"}, {"CODIGO_CARTEIRA", "109"},
             {"CODIGO_ESPECIE", "DM"}, {"CODIGO_GERACAO", "2"}, {"LAYOUT_REMESSA", "CNAB 400"}})
        qk::test::Type(f, column, value);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    // The dash stands for null: the code was dropped on the change of bank or at the save, and
    // nothing took its place.
    EXPECT_EQ(Committed("SELECT COALESCE(CEDENTE_CODIGO, '-') FROM BANCO WHERE CODIGO_BACEN = '341'"), "-");
}
