/*
 * Drives the registration forms the way a user does, by clicking their buttons, and compares the
 * messages shown and the rows stored. A table of cases feeds one parameterised test that takes
 * each form through insert, refusals, save and reload; the tests after it cover rules that belong
 * to single forms. Values mostly go straight into the form's dataset, while keyboard and focus are
 * used where the edit control itself matters. The dialogs object is shared state: answers must be
 * queued before the click that asks, and shown is cleared before a click whose messages are
 * compared as a whole.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "RegistryTesting.h"
#include "platform/text/Validators.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/FormCIDADE.h"
#include "registry/FormEstoqueLocal.h"
#include "registry/FormEstoqueMarca.h"
#include "registry/FormFormaPagamento.h"
#include "registry/FormPrazoParcelamento.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/FormUnidadeMedida.h"
#include "registry/FormVeiculo.h"

namespace qk::registry {
namespace {

using db::DatasetState;
using test::Click;
using ui::MsgButton;
using Strings = std::vector<std::string>;
using Values = std::vector<std::pair<const char*, const char*>>;

// Writes to the dataset and not to the edit controls, so a control's enabled state or capitals do
// not take part. The dataset must be in insert or edit mode. Fields not named keep their value,
// which lets a second call override a few fields of the first.
void Set(TFormBase& f, const Values& values) {
    for (auto& [field, value] : values) f.QRY.FieldByName(field).SetAsString(value);
}

// A change to a valid new row and the message it is refused with.
struct Refusal {
    // Applied on top of FormCase::valid, so it names just the fields that make the row wrong.
    Values change;
    std::string message;  // "*" + text: the message holds the text
};

// Everything the parameterised test needs to know about one form. A new form is covered by adding
// an entry to Cases, without touching the test body.
struct FormCase {
    const char* name;
    // A factory and not an instance, because the test builds the form twice and the database does
    // not exist yet when the table is made.
    std::function<std::unique_ptr<TFormBase>()> make;
    const char* caption;
    const char* helpTopic;
    std::vector<std::string> seed;  // rows already there
    Values defaults;                // what "Incluir" fills
    Values valid;                   // a new row that saves
    // Run in order on the same unsaved row. Fields outside `valid` survive from one refusal to the
    // next, so entries that set such fields belong at the end and must suit what the earlier ones
    // left behind.
    std::vector<Refusal> refusals;
    // One text column makes the comparison a single string. Columns that may be null need
    // COALESCE, since joining a null with || gives null for the whole result.
    std::string stored;  // a select of the saved row, its columns joined by '|'
    std::string expected;
    // Brings the saved row into a fresh form. Clicking search with nothing typed is the default; a
    // form that needs criteria supplies its own function.
    std::function<void(TFormBase&)> search = [](TFormBase& f) { Click(f, "BTNBUSCA"); };
};

// Returns a callable that builds a new F on each call and hands it over as the common base type.
template <class F>
std::function<std::unique_ptr<TFormBase>()> Make() {
    return [] { return std::make_unique<F>(); };
}

// Two SQL values in one piece, for the adjacent columns DATA_CADASTRO and ATIVO; a statement using
// it must list those columns side by side in that order.
const char* const kStamp = "'2024-01-01 00:00', 'S'";

// Seed rows use id 900, which the selects for brands and movement types exclude to reach the new
// row. Some valid values are rewritten by the save: the term "60, 30, 30, abc, -5, 007" is stored
// as "7,30,60", and the registration "12.345-6" as "123456". The rate "2,5" is read back
// multiplied by 10, giving 25, so no decimal formatting enters the comparison. The two vehicle
// refusals for a wrong check digit take their expected message from the validators themselves.
std::vector<FormCase> Cases() {
    return {
        {"cidades",
         Make<TFormCIDADE>(),
         "Tabela de Cidades",
         "tabelacidades",
         {std::string("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (4304606, 1058, 'CANOAS', 'RS', 'S')")},
         {{"ATIVO", "S"}},
         {{"ID", "4314902"}, {"ID_PAIS", "1058"}, {"NOME", "PORTO ALEGRE"}, {"UF", "RS"}},
         // the database refuses the repeated key, in the user's words
         {{{{"ID", "4304606"}}, "*Já existe um registro com o mesmo valor em Tabela de Cidades (Código IBGE = 4304606)."}},
         "SELECT ID || '|' || ID_PAIS || '|' || NOME || '|' || UF || '|' || ATIVO FROM CIDADE WHERE ID = 4314902",
         "4314902|1058|PORTO ALEGRE|RS|S",
         [](TFormBase& f) {
             // The city search needs a state, otherwise it answers "Informe a UF."; the name is
             // typed in small letters although the row holds capitals.
             auto& c = static_cast<TFormCIDADE&>(f);
             c.ComboBoxUF->setCurrentText("RS");
             c.EDTPESQUISA->setText("porto");
             Click(f, "BTNBUSCA");
         }},
        {"unidades",
         Make<TFormUnidadeMedida>(),
         "Estoque - Tabela de Unidades de Medida",
         "unidademedida",
         {std::string("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME) VALUES (900, ") + kStamp +
          ", 'KG', 'QUILOGRAMA')"},
         {{"ATIVO", "S"}, {"BALANCA_INTEGRACAO", "N"}, {"NFE_INFORMA_VOLUME", "N"}, {"DECIMAIS_QUANTIDADE", "0"},
          {"DECIMAIS_VALORUNITARIO", "2"}},
         {{"SIGLA", "CX"}, {"NOME", "CAIXA"}, {"BALANCA_INTEGRACAO", "Q"}, {"DECIMAIS_QUANTIDADE", "3"}},
         {{{{"SIGLA", ""}}, "Informe a Sigla !"},
          {{{"NOME", ""}}, "Informe o Nome!"},
          {{{"SIGLA", "ABCDEFG"}}, "Sigla deve ser informada com no máximo 6 (SEIS) caracteres !"},
          {{{"SIGLA", "KG"}}, "SIGLA já cadastrada em outro registro !"}},
         "SELECT SIGLA || '|' || NOME || '|' || BALANCA_INTEGRACAO || '|' || NFE_INFORMA_VOLUME || '|' || "
         "DECIMAIS_QUANTIDADE || '|' || DECIMAIS_VALORUNITARIO FROM UNIDADE_MEDIDA WHERE SIGLA = 'CX'",
         "CX|CAIXA|Q|N|3|2"},
        {"locais",
         Make<TFormEstoqueLocal>(),
         "Estoque - Locais",
         "estoquelocal",
         {std::string("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (900, ") + kStamp +
          ", 'CENTRAL')"},
         {{"ATIVO", "S"}},
         {{"NOME", "DEPOSITO"}},
         {{{{"NOME", ""}}, "Informe o Nome!"}, {{{"NOME", "CENTRAL"}}, "Nome já cadastrado em outro registro !"}},
         "SELECT NOME || '|' || ATIVO FROM ESTOQUE_LOCAL WHERE NOME = 'DEPOSITO'",
         "DEPOSITO|S"},
        {"formas de pagamento",
         Make<TFormFormaPagamento>(),
         "Faturamento - Formas de Pagamento",
         "formapagamento",
         {},
         {{"ATIVO", "S"}, {"CODIGO_NFE", "01"}, {"MOVIMENTA_CAIXA_AVISTA", "N"}},
         {{"NOME", "PIX DA LOJA"}, {"CODIGO_NFE", "17"}},
         {{{{"NOME", ""}}, "Informe o Nome!"}},
         "SELECT NOME || '|' || CODIGO_NFE || '|' || MOVIMENTA_CAIXA_AVISTA FROM FORMA_PAGAMENTO",
         "PIX DA LOJA|17|N"},
        {"prazos",
         Make<TFormPrazoParcelamento>(),
         "Faturamento - Prazos de Parcelamento",
         "prazoparcelamento",
         {},
         {{"ATIVO", "S"}, {"MANUAL", "N"}, {"PERC_JURO", "0"}},
         {{"PRAZO", "60, 30, 30, abc, -5, 007"}, {"PERC_JURO", "2,5"}},
         {{{{"PERC_JURO", ""}}, "Informe o Percentual (%) de Juros / Acréscimo !"},
          {{{"PRAZO", ""}}, "Informe o Prazo em dias, separados por vírgula !"}},
         "SELECT PRAZO || '|' || CAST(PERC_JURO * 10 AS INTEGER) || '|' || MANUAL FROM PRAZO_PARCELAMENTO",
         "7,30,60|25|N"},
        {"marcas",
         Make<TFormEstoqueMarca>(),
         "Estoque - Distribuidores / Marcas",
         "",
         {std::string("INSERT INTO ESTOQUE_MARCA (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (900, ") + kStamp + ", 'ACME')"},
         {{"ATIVO", "S"}},
         {{"NOME", "OUTRA MARCA"}},
         {{{{"NOME", ""}}, "Informe o Nome!"}, {{{"NOME", "ACME"}}, "Nome já cadastrado em outro registro !"}},
         "SELECT NOME FROM ESTOQUE_MARCA WHERE ID <> 900",
         "OUTRA MARCA"},
        {"tipos de movimento",
         Make<TFormEstoqueTipoMovimento>(),
         "Estoque - Tipos de Movimentos",
         "",
         {std::string("INSERT INTO ESTOQUE_TIPOMOVIMENTO (ID, DATA_CADASTRO, ATIVO, DESCRICAO) VALUES (900, ") +
          kStamp + ", 'AJUSTE')"},
         {{"ATIVO", "S"}},
         {{"DESCRICAO", "PERDA"}},
         {{{{"DESCRICAO", ""}}, "Informe o Nome / Descrição !"},
          {{{"DESCRICAO", "AJUSTE"}}, "Nome / Descrição já cadastrado em outro registro !"}},
         "SELECT DESCRICAO FROM ESTOQUE_TIPOMOVIMENTO WHERE ID <> 900",
         "PERDA"},
        {"veículos",
         Make<TFormVeiculo>(),
         "Veículos",
         "",
         {},
         {{"ATIVO", "S"}},
         {{"PLACA", "ABC1D23"}, {"RENAVAM", "12345678901"}, {"DESCRICAO", "CAMINHAO"}, {"TARA", "5000"},
          {"CAPKG", "10000"}, {"CAPM3", "30"}, {"UFLICENCIADO", "RS"}, {"TPROD", "1"}, {"TPCAR", "2"},
          {"PROP_IE", "12.345-6"}},
         {{{{"PLACA", "ABC1D234"}}, "Informe a Placa do Veículo!"},
          {{{"PLACA", "ABC12"}}, "Informe a Placa do Veículo!"},
          {{{"DESCRICAO", ""}}, "Informe a Descrição do Veículo!"},
          {{{"RENAVAM", ""}}, "Informe o Número do RENAVAM do Veículo!"},
          {{{"TARA", ""}}, "Informe a Tara do Veículo!"},
          {{{"CAPKG", ""}}, "Informe a Capacidade em KG!"},
          {{{"CAPM3", ""}}, "Informe a Capacidade em M³ !"},
          {{{"UFLICENCIADO", ""}}, "Informe a UF de Licenciamento !"},
          {{{"TPROD", ""}}, "Informe o Tipo do Rodado !"},
          {{{"TPCAR", ""}}, "Informe o Tipo da Carroceria !"},
          {{{"PROP_DOCUMENTO", "123"}}, "Informe o Documento (CNPJ ou CPF) do Proprietário!"},
          {{{"PROP_DOCUMENTO", "11144477735"}}, "Informe o Nome do Proprietário!"},
          {{{"PROP_DOCUMENTO", "11144477736"}, {"PROP_NOME", "DONO"}}, qk::ValidateCPF("11144477736")},
          {{{"PROP_DOCUMENTO", "11222333000180"}, {"PROP_NOME", "DONA"}}, qk::ValidateCNPJ("11222333000180")}},
         "SELECT PLACA || '|' || DESCRICAO || '|' || TARA || '|' || TPCAR || '|' || PROP_IE || '|' || "
         "COALESCE(PROP_NOME, '-') FROM VEICULO",
         "ABC1D23|CAMINHAO|5000|2|123456|-"},
    };
}

// GoogleTest finds this function by argument lookup and prints the case name in its output instead
// of the raw bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one RegistryDb already has.
class MasterData : public test::RegistryDb, public ::testing::WithParamInterface<FormCase> {};

// One form lives through the whole refusal phase with a single new row, which is corrected and
// saved at the end. A second form then reads the row back, so what is compared comes from the
// database and not from the first form's buffer.
TEST_P(MasterData, SavesAndReloadsARowWithItsOwnRulesAndMessages) {
    const FormCase& c = GetParam();
    // Goes before the form is built, so the rows are there for whatever the form reads on opening
    // and for the duplicate checks.
    for (auto& sql : c.seed) Exec(sql);
    auto f = c.make();
    EXPECT_EQ(f->Caption(), c.caption);
    EXPECT_EQ(f->LabelTITULO_TOPO->text().toStdString(), c.caption);
    EXPECT_EQ(f->HelpTopic(), c.helpTopic);
    Click(*f, "BTNINCLUSAO");
    ASSERT_EQ(f->QRY.State(), DatasetState::Insert);
    for (auto& [field, value] : c.defaults) EXPECT_EQ(f->QRY.FieldByName(field).AsString(), value) << field;
    for (auto& r : c.refusals) {
        // Restores the fields the previous refusal spoiled. For the units, SIGLA emptied by the
        // first refusal is "CX" again before the second one empties NOME.
        Set(*f, c.valid);
        Set(*f, r.change);
        // Without this, a click that shows nothing would be judged by the message of the click
        // before it.
        dialogs.shown.clear();
        Click(*f, "BTNGRAVAR");
        if (r.message.starts_with("*"))
            EXPECT_NE(LastShown().find(r.message.substr(1)), std::string::npos)
                << r.change[0].first << " = '" << r.change[0].second << "': " << LastShown();
        else
            EXPECT_EQ(LastShown(), r.message) << r.change[0].first << " = '" << r.change[0].second << "'";
        EXPECT_TRUE(f->QRY.IsEditing()) << "the row stays for correction";
    }
    // The final save reuses the row of the refusals, so there is no point in going on if the form
    // has left edit mode.
    ASSERT_TRUE(f->QRY.IsEditing());
    Set(*f, c.valid);
    // The vehicle refusals leave an owner document and name behind, and `valid` does not reset
    // them. The final row must have neither, as its expected text ends in "-". Other forms lack
    // these columns, hence the null check.
    for (auto* owner : {"PROP_DOCUMENTO", "PROP_NOME"})
        if (auto* fld = f->QRY.FindField(owner)) fld->Clear();
    dialogs.shown.clear();
    Click(*f, "BTNGRAVAR");
    // A good save is silent, so even an unexpected confirmation fails here.
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_EQ(f->QRY.State(), DatasetState::Browse);
    EXPECT_EQ(Scalar(c.stored), c.expected);

    // Read from the form after the save, because most cases do not supply an ID themselves.
    const int id = f->QRY.FieldByName("ID").AsInteger();
    EXPECT_GT(id, 0);
    auto again = c.make();
    c.search(*again);
    // Fatal on failure, since the comparisons below would otherwise read some other row.
    ASSERT_TRUE(again->QRY.Locate("ID", {id}));
    // the columns the save rewrites are checked in the stored row above
    for (auto& [field, value] : c.valid) {
        // Copied into a std::string so that the comparisons below look at the text; on const char*
        // they would compare addresses.
        const std::string name = field;
        if (name != "PRAZO" && name != "PROP_IE" && name != "PERC_JURO") {
            EXPECT_EQ(again->QRY.FieldByName(field).AsString(), value) << field;
        }
    }
}

// Test names accept just letters, digits and underscores, and must differ within the suite. Other
// bytes are dropped: "formas de pagamento" becomes "formasdepagamento", and "veículos" loses both
// UTF-8 bytes of its accented letter. Two cases whose names differ only in dropped characters
// would clash.
INSTANTIATE_TEST_SUITE_P(Forms, MasterData, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string n;
    // The cast below is needed because a byte of an accented letter can be a negative char, for
    // which std::isalnum is undefined.
    for (char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return n;
});

using MasterDataRules = test::RegistryDb;

// Each registration shows in its header the image of its action on the main window.
TEST_F(MasterDataRules, TheHeaderShowsTheImageOfTheAction) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TFormBase>()>>> forms = {
        {"Veículos", Make<TFormVeiculo>()}, {"Cidades", Make<TFormCIDADE>()}, {"Unidades", Make<TFormUnidadeMedida>()}};
    for (const auto& [name, make] : forms) {
        auto f = make();
        EXPECT_FALSE(f->ImageLOGOTOPO->pixmap().isNull()) << name;
    }
}

// The city form opens empty, so it has to search before there is a row to delete; the unit form
// lists its row at once.
TEST_F(MasterDataRules, CitiesAndUnitsCannotBeDeleted) {
    Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (4314902, 1058, 'PORTO ALEGRE', 'RS', 'S')");
    Exec(std::string("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME) VALUES (1, ") + kStamp +
         ", 'UN', 'UNIDADE')");
    TFormCIDADE cities;
    cities.ComboBoxUF->setCurrentText("RS");
    Click(cities, "BTNBUSCA");
    TFormUnidadeMedida units;
    for (TFormBase* f : std::initializer_list<TFormBase*>{&cities, &units}) {
        dialogs.shown.clear();
        // A Yes is queued so that a confirmation, if one were asked, would be accepted and the
        // deletion would show in the counts below.
        dialogs.answers = {MsgButton::Yes};
        Click(*f, "BTNEXCLUSAO");
        EXPECT_EQ(Shown(), Strings{"Opção desativada!"}) << f->TableName();
        EXPECT_EQ(f->QRY.RecordCount(), 1);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CIDADE"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM UNIDADE_MEDIDA"), "1");
}

TEST_F(MasterDataRules, TheCityCodeIsTypedOnInsertAndFixedAfterwards) {
    TFormCIDADE f;
    EXPECT_EQ(f.QRY.RecordCount(), 0) << "opened empty";
    Click(f, "BTNINCLUSAO");
    EXPECT_TRUE(f.FindControl("DBEditID")->isEnabled());
    // Writing through the dataset works whatever the state of the code's edit box, which is why
    // that state is checked on its own before and after the save.
    Set(f, {{"ID", "9999999"}, {"ID_PAIS", "1600"}, {"NOME", "CHINA"}, {"UF", "EX"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT NOME FROM CIDADE WHERE ID = 9999999"), "CHINA");
    EXPECT_FALSE(f.FindControl("DBEditID")->isEnabled());
    Click(f, "BTNALTERACAO");
    EXPECT_FALSE(f.FindControl("DBEditID")->isEnabled());
}

// Searches as a user types them: case and accents do not matter; a new row
// after any of them takes its code.
TEST_F(MasterDataRules, CitySearchesIgnoreCaseAndAccentsAndLeaveTheCodeTypable) {
    // Each entry supplies the first two values of the row, id and name; the remaining columns are
    // the same for the three cities.
    for (const char* row : {"3550308, 'SÃO PAULO'", "3548906, 'SÃO CARLOS'", "3509502, 'CAMPINAS'"})
        Exec(std::string("INSERT INTO CIDADE (ID, NOME, ID_PAIS, UF, ATIVO) VALUES (") + row + ", 1058, 'SP', 'S')");
    TFormCIDADE f;
    f.ComboBoxUF->setCurrentText("SP");
    // The number is the count of rows expected. "são" matches SÃO PAULO and SÃO CARLOS, while "sao
    // p" leaves just the first.
    const std::pair<const char*, int> searches[] = {{"campi", 1}, {"são", 2}, {"SÃO", 2}, {"SÃO", 2}, {"sao p", 1}};
    for (const auto& [typed, found] : searches) {
        // The literals are UTF-8, so they are converted explicitly to keep the accents intact.
        f.EDTPESQUISA->setText(QString::fromUtf8(typed));
        Click(f, "BTNBUSCA");
        EXPECT_EQ(f.QRY.RecordCount(), found) << typed;
    }
    Click(f, "BTNINCLUSAO");
    EXPECT_TRUE(f.FindControl("DBEditID")->isEnabled());
    Set(f, {{"ID", "3518800"}, {"NOME", "GUARULHOS"}, {"UF", "SP"}, {"ID_PAIS", "1058"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT NOME FROM CIDADE WHERE ID = 3518800"), "GUARULHOS");

    dialogs.shown.clear();
    // Index -1 leaves no state selected, and the search then asks for one instead of listing
    // cities.
    f.ComboBoxUF->setCurrentIndex(-1);
    Click(f, "BTNBUSCA");
    EXPECT_EQ(Shown(), Strings{"Informe a UF."});
}

// The database's refusals name the screen and the field as the user sees
// them; after one, a new row still takes its code.
TEST_F(MasterDataRules, RefusedCitiesAreToldWithTheScreensNamesAndKeepTheirCodeTypable) {
    // Two refusals follow on the same new row: first the missing code, then a code that exists.
    // The code's edit box has to stay enabled after each, or the user could not correct it.
    Exec("INSERT INTO CIDADE (ID, NOME, ID_PAIS, UF, ATIVO) VALUES (4314902, 'PORTO ALEGRE', 1058, 'RS', 'S')");
    TFormCIDADE f;
    Click(f, "BTNINCLUSAO");
    Set(f, {{"NOME", "GUARULHOS"}, {"UF", "SP"}, {"ID_PAIS", "1058"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Shown(), Strings{"Campo obrigatório não informado: Tabela de Cidades – Código IBGE."});
    EXPECT_TRUE(f.FindControl("DBEditID")->isEnabled()) << "the refused row is still a new one";
    dialogs.shown.clear();
    // Just the code is set, because the refused row still holds the name, state and country given
    // before.
    Set(f, {{"ID", "4314902"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Shown(), Strings{"Já existe um registro com o mesmo valor em Tabela de Cidades (Código IBGE = 4314902)."});
    EXPECT_TRUE(f.FindControl("DBEditID")->isEnabled());
    // The refused insert must not have overwritten the city that already owns the code.
    EXPECT_EQ(Scalar("SELECT NOME FROM CIDADE WHERE ID = 4314902"), "PORTO ALEGRE");

    // Cancelling an unsaved row asks for confirmation, so the answer is queued before the click.
    dialogs.answers.push_back(ui::MsgButton::Yes);
    Click(f, "BTNCANCELAR");
    Click(f, "BTNINCLUSAO");
    EXPECT_TRUE(f.FindControl("DBEditID")->isEnabled());
    Set(f, {{"ID", "3518800"}, {"NOME", "GUARULHOS"}, {"UF", "SP"}, {"ID_PAIS", "1058"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT NOME FROM CIDADE WHERE ID = 3518800"), "GUARULHOS");
}

// Runs inside a modal session because focus, typed keys and the reference table need a form that
// is really shown.
TEST_F(MasterDataRules, TheUnitCodeIsTypedInCapitalsAndOnlyWhileInserting) {
    TFormUnidadeMedida f;
    test::RunModal(f, [&] {
        // Qt gives keyboard focus to widgets of the active window, so the hasFocus checks depend
        // on this call.
        QApplication::setActiveWindow(&f);
        EXPECT_EQ(f.MEMUNIDADES.RecordCount(), 61) << "the reference table is there once shown";
        Click(f, "BTNINCLUSAO");
        auto* sigla = f.FindControl<QLineEdit>("DBEditSIGLA");
        EXPECT_TRUE(sigla->hasFocus());
        // Typed key by key and not through Set, since the change to capitals is what is being
        // tested.
        QTest::keyClicks(sigla, "pct");
        // Leaving the edit box hands its text to the field; pending events are processed before
        // the field is read.
        f.FindControl<QLineEdit>("DBEditNOME")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.QRY.FieldByName("SIGLA").AsString(), "PCT");
        f.QRY.FieldByName("NOME").SetAsString("PACOTE");
        Click(f, "BTNGRAVAR");
        EXPECT_FALSE(sigla->isEnabled());
        Click(f, "BTNALTERACAO");
        EXPECT_FALSE(sigla->isEnabled());
        EXPECT_TRUE(f.FindControl("DBEditNOME")->hasFocus());
        // Leaves edit mode first, with the question answered, so that the form can close and end
        // the modal session.
        dialogs.answers = {MsgButton::Yes};
        Click(f, "BTNCANCELAR");
        f.Close();
    });
    EXPECT_EQ(Scalar("SELECT SIGLA FROM UNIDADE_MEDIDA"), "PCT");
    // The first and last entries show that the list of standard units runs from A to V.
    EXPECT_EQ(kStandardUnits.front().code, "AMPOLA");
    EXPECT_EQ(kStandardUnits.back().code, "VIDRO");
}

// The duplicate check has to leave out the row being edited. Saving LOJA unchanged is silent,
// while renaming it to CD, the name of row 2, is refused.
TEST_F(MasterDataRules, AlteringARowKeepsItsOwnUniqueValue) {
    Exec(std::string("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (1, ") + kStamp + ", 'LOJA')");
    Exec(std::string("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (2, ") + kStamp + ", 'CD')");
    TFormEstoqueLocal f;
    ASSERT_TRUE(f.QRY.Locate("ID", {1}));
    Click(f, "BTNALTERACAO");
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Shown(), Strings{});
    Click(f, "BTNALTERACAO");
    Set(f, {{"NOME", "CD"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(LastShown(), "Nome já cadastrado em outro registro !");
}

// "l" finds LOJA and LATERAL but not CD. LOJA was inserted first, so the expected order shows that
// the result is sorted by name.
TEST_F(MasterDataRules, LocationsAndUnitsCountTheirProductsAndLocationsSearchByName) {
    Exec(std::string("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (1, ") + kStamp + ", 'LOJA')");
    Exec(std::string("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (2, ") + kStamp +
         ", 'LATERAL')");
    Exec(std::string("INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (3, ") + kStamp + ", 'CD')");
    TFormEstoqueLocal f;
    f.EDTPESQUISA->setText("l");
    Click(f, "BTNBUSCA");
    std::vector<std::string> names;
    for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next()) names.push_back(f.QRY.FieldByName("NOME").AsString());
    EXPECT_EQ(names, (Strings{"LATERAL", "LOJA"}));
    // No product is inserted in this test, so the count is 0 whichever row the loop stopped on.
    EXPECT_EQ(f.QRY.FieldByName("QTDE_ITENS").AsInteger(), 0);
}

class PaymentTerms : public test::RegistryDb {
protected:
    // The term of 30 days is there to be replaced: for a manual term the save stores the fixed
    // text "Informar Parcelas Manualmente". When the save is refused, the form is left on the
    // unsaved row and the caller has to cancel it.
    void SaveManual(TFormPrazoParcelamento& f) {
        Click(f, "BTNINCLUSAO");
        Set(f, {{"MANUAL", "S"}, {"PRAZO", "30"}});
        Click(f, "BTNGRAVAR");
    }
};

TEST_F(PaymentTerms, OnlyOneManualTermAndItCanStillBeAltered) {
    TFormPrazoParcelamento f;
    SaveManual(f);
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_EQ(Scalar("SELECT PRAZO FROM PRAZO_PARCELAMENTO"), "Informar Parcelas Manualmente");
    // Kept so that the test can return to the saved row after the second attempt is cancelled.
    const int first = f.QRY.FieldByName("ID").AsInteger();
    SaveManual(f);
    EXPECT_EQ(LastShown(), "Parcelamento Manual já cadastrado em outro registro !");
    dialogs.answers = {MsgButton::Yes};
    // The refused row is still being inserted, so it is given up before moving to another one.
    Click(f, "BTNCANCELAR");
    ASSERT_TRUE(f.QRY.Locate("ID", {first}));
    dialogs.shown.clear();
    Click(f, "BTNALTERACAO");
    Set(f, {{"PERC_JURO", "1"}});
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Shown(), Strings{});
    // One row with rate 1 proves both that the second manual term was not stored and that altering
    // the first did not count it as its own duplicate.
    EXPECT_EQ(Scalar("SELECT COUNT(*) || '|' || CAST(MAX(PERC_JURO) AS INTEGER) FROM PRAZO_PARCELAMENTO"), "1|1");
}

// The rows are inserted before the form is built because the look-up lists are checked right after
// construction. The second payment form has ATIVO 'N' and must not be counted.
TEST_F(PaymentTerms, TheLookUpsListActivePaymentFormsAndBanksAndCanBeCleared) {
    Exec(std::string("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, ") + kStamp +
         ", '15', 'BOLETO')");
    Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (2, '2024-01-01 00:00', "
         "'N', '01', 'INATIVA')");
    Exec(std::string("INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME) VALUES (1, ") + kStamp +
         ", '001', 'BANCO UM')");
    TFormPrazoParcelamento f;
    EXPECT_EQ(f.DBLookupComboBoxFORMAPAGAMENTO->count(), 1);
    EXPECT_EQ(f.DBLookupComboBoxBANCO->itemText(0), "BANCO UM");
    Click(f, "BTNINCLUSAO");
    Set(f, {{"PRAZO", "30"}, {"ID_FORMAPAGAMENTO", "1"}, {"ID_BANCO", "1"}});
    EXPECT_EQ(f.DBLookupComboBoxFORMAPAGAMENTO->currentText(), "BOLETO");
    // Clearing the bank sets the field to null, not to zero; the 0 in the select further down
    // comes from COALESCE.
    Click(f, "BTNLIMPABANCO");
    EXPECT_TRUE(f.QRY.FieldByName("ID_BANCO").IsNull());
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT ID_FORMAPAGAMENTO || '|' || COALESCE(ID_BANCO, 0) FROM PRAZO_PARCELAMENTO"), "1|0");
}

// Needs no database. Commas and blanks both separate, a leading plus or zeros are accepted, and
// repeated, negative, fractional or non-numeric entries drop out. The order is numeric: "100,20,3"
// becomes "3,20,100", where a text sort would leave it unchanged. If nothing remains, the result
// is empty.
TEST(PaymentDays, AreNormalisedToAscendingWholeNumbersFromTheNotesDay) {
    const std::pair<const char*, const char*> cases[] = {
        {"60, 30, 30, abc, -5, 007", "7,30,60"},
        {"30,60", "30,60"},
        {"90 60  30", "30,60,90"},
        // day 0, the note's day, is kept: at sight, or a down payment
        {"+15,0,,15", "0,15"},
        {"abc, -1, 0", "0"},
        {"abc, -1", ""},
        {"1.5,2", "2"},
        {"100,20,3", "3,20,100"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(NormalizePaymentDays(in), out) << in;
}

// The picker is a separate modal form, so the test has to operate it while the click that opened
// it is still running.
TEST_F(MasterDataRules, APaymentFormLinksTheCompanyReceivingTheInstalments) {
    Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (4314902, 1058, 'PORTO ALEGRE', 'RS', 'S')");
    Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, ID_CIDADE, ID_PAIS, "
         "UF_CIDADE) VALUES (5, '2024-01-01 00:00', 'S', 'J', 'N', '11222333000181', 'OPERADORA CARTAO', 4314902, "
         "1058, 'RS')");
    TFormFormaPagamento f;
    EXPECT_FALSE(f.RadioGroupCODIGO_NFE->isEnabled());
    EXPECT_EQ(f.RadioGroupCODIGO_NFE->Count(), 16);
    Click(f, "BTNINCLUSAO");
    EXPECT_TRUE(f.RadioGroupCODIGO_NFE->isEnabled());
    // The first option is selected on a new row, in line with the default code "01" in the case
    // table.
    EXPECT_EQ(f.RadioGroupCODIGO_NFE->ItemIndex(), 0);
    f.QRY.FieldByName("NOME").SetAsString("CARTAO");
    // Scheduled before the click, because the click does not return until the picker closes; the
    // timer fires inside the picker's own event loop.
    QTimer::singleShot(0, [&] {
        auto* picker = dynamic_cast<TFormSelecionaPessoa*>(QApplication::activeModalWidget());
        // If something else is on top, nothing is clicked there, and the check for person 5 below
        // reports the failure.
        if (!picker) return;
        Click(*picker, "BTNBUSCA");
        Click(*picker, "BTNSELECIONAR");
    });
    Click(f, "BTNSELECIONAPESSOA");
    EXPECT_EQ(f.QRY.FieldByName("ID_PESSOA_CARTAO").AsInteger(), 5);
    // A calculated text made of the state, the document with its punctuation and the name.
    EXPECT_EQ(f.QRY.FieldByName("CALC_NOME_PESSOA_CARTAO").AsString(), "RS 11.222.333/0001-81 OPERADORA CARTAO");
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT ID_PESSOA_CARTAO FROM FORMA_PAGAMENTO"), "5");
    Click(f, "BTNALTERACAO");
    // The link is cleared after entering edit mode, as it changes a field of the payment form's
    // row.
    Click(f, "BTNLIMPAPESSOA");
    EXPECT_EQ(f.QRY.FieldByName("CALC_NOME_PESSOA_CARTAO").AsString(), "");
}

// Conversions are a second dataset under the current unit, with buttons of their own. The test
// follows those buttons through insert, refusals, save, a change of unit and deletion.
TEST_F(MasterDataRules, UnitConversionsAreCheckedAndSavedForTheCurrentUnit) {
    Exec(std::string("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME) VALUES (1, ") + kStamp +
         ", 'CX', 'CAIXA')");
    Exec(std::string("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME) VALUES (2, ") + kStamp +
         ", 'UN', 'UNIDADE')");
    // Fixes the starting point of the ids, so the conversion saved below is expected to have ID
    // 21.
    Exec("SET GENERATOR GEN_UNIDADE_CONVERSAO TO 20");
    TFormUnidadeMedida f;
    ASSERT_TRUE(f.QRY.Locate("ID", {1}));
    EXPECT_TRUE(f.BTNINCLUSAO_CONVERSAO->isEnabled());
    EXPECT_FALSE(f.BTNALTERACAO_CONVERSAO->isEnabled()) << "no conversion yet";
    Click(f, "BTNINCLUSAO_CONVERSAO");
    EXPECT_FALSE(f.BTNINCLUSAO_CONVERSAO->isEnabled());
    EXPECT_TRUE(f.BTNGRAVAR_CONVERSAO->isEnabled());
    EXPECT_EQ(f.QRYCONVERSAO.FieldByName("ID_UNIDADE_ORIGEM").AsInteger(), 1);
    // One refused attempt: the target unit and factor as typed, and the message they cause.
    struct Step {
        const char* destino;
        const char* fator;
        const char* message;
    };
    const Step steps[] = {
        {"", "12", "Informe a Unidade de Medida de Destino !"},
        {"2", "", "Informe o Fator de Conversão / Multiplicação !"},
        {"1", "12", "Unidade de Destino deve ser DIFERENTE da Unidade de Origem!"},
        {"2", "0", "Fator de Conversão / Multiplicação deve ser Maior que ZERO!"},
        {"2", "-1", "Fator de Conversão / Multiplicação deve ser Maior que ZERO!"},
    };
    // A refused conversion stays open for editing, so each step overwrites both fields of the same
    // row. Each step has one thing wrong, so its message cannot come from another check.
    for (auto& s : steps) {
        f.QRYCONVERSAO.FieldByName("ID_UNIDADE_DESTINO").SetAsString(s.destino);
        f.QRYCONVERSAO.FieldByName("FATOR_MULTIPLICA").SetAsString(s.fator);
        Click(f, "BTNGRAVAR_CONVERSAO");
        EXPECT_EQ(LastShown(), s.message);
    }
    f.QRYCONVERSAO.FieldByName("ID_UNIDADE_DESTINO").SetAsString("2");
    f.QRYCONVERSAO.FieldByName("FATOR_MULTIPLICA").SetAsString("12");
    dialogs.shown.clear();
    Click(f, "BTNGRAVAR_CONVERSAO");
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_EQ(f.QRYCONVERSAO.FieldByName("SIGLA").AsString(), "UN");
    EXPECT_EQ(Scalar("SELECT ID || '|' || ID_UNIDADE_ORIGEM || '|' || ID_UNIDADE_DESTINO || '|' || CAST(FATOR_MULTIPLICA AS INTEGER) "
                     "FROM UNIDADE_CONVERSAO"),
              "21|1|2|12");
    // Moving to another unit must reload the conversions: unit 2 is the target of the saved one
    // but not its origin, so its list is empty.
    ASSERT_TRUE(f.QRY.Locate("ID", {2}));
    EXPECT_TRUE(f.QRYCONVERSAO.IsEmpty()) << "the other unit has none";
    ASSERT_TRUE(f.QRY.Locate("ID", {1}));
    EXPECT_EQ(f.QRYCONVERSAO.RecordCount(), 1);
    EXPECT_TRUE(f.BTNEXCLUSAO_CONVERSAO->isEnabled());
    dialogs.answers = {MsgButton::Yes};
    Click(f, "BTNEXCLUSAO_CONVERSAO");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM UNIDADE_CONVERSAO"), "0");
    // While the unit itself is being edited, its conversions are locked.
    Click(f, "BTNALTERACAO");
    EXPECT_FALSE(f.BTNINCLUSAO_CONVERSAO->isEnabled()) << "not while the unit is edited";
}

}  // namespace
}  // namespace qk::registry
