// The series form: its rules, defaults and locks, the company-user search,
// and the voiding dialogs with their recording, on a real database; the
// fiscal services above the form are stood in for through their interface.

#include <QTabWidget>
#include <QLabel>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/FiscalServices.h"
#include "registry/FormSerie.h"
#include "registry/MasterDataFixture.h"
#include "registry/RegistryTesting.h"

using namespace qk;
using registry::TFormSerie;

namespace {

// The fiscal services as the tests script them.
struct ScriptedFiscal final : registry::FiscalServices {
    // These start empty, and calling an empty std::function throws. SetUp fills Void for every
    // test, while Preview has to be set by the test that uses it.
    std::function<bool(const std::string&, int, int, int, int, int, const VoidingRecorder&)> Void;
    std::function<void(int, const std::string&, const std::string&)> Preview;
    bool VoidNumberRange(const std::string& justification, int year, int model, int series, int first, int last,
                         const VoidingRecorder& record) override {
        return Void(justification, year, model, series, first, last, record);
    }
    void PrintVoiding(const std::string&) override {}
    void PreviewLayout(int model, const std::string& series, const std::string& confession) override {
        Preview(model, series, confession);
    }
};

// Company user 1 "LOJA EXEMPLO" (CNPJ 11222333000181) comes from the fixture;
// user 2 "OUTRA LOJA" is added here.
struct FormSerieTest : test::MasterDataFixture {
    ScriptedFiscal fiscal;
    // Declared after `fiscal` on purpose: members are destroyed in reverse order, so the port goes
    // before the object it points to.
    ScopedPort<registry::FiscalServices> fiscalPort{registry::FiscalPort, &fiscal};

    void SetUp() override {
        MasterDataFixture::SetUp();
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS) VALUES (2, '2024-01-01 10:00', 'S', 'J', 'N', '11444777000161', 'OUTRA LOJA', "
             "'RS', 4314902, 1058)");
        Exec("INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO) "
             "VALUES (2, '2024-01-01 10:00', 'S', 1)");
        // CFOP 5102 is the one operation these tests add; the validation test relies on it being
        // known and on 5405 being unknown.
        Exec("INSERT INTO NATUREZA_OPERACAO (ID, DATA_CADASTRO, ATIVO, CFOP, DESCRICAO, FIN_DEVOLUCAO, FIN_AJUSTE, "
             "EXP_ESTOQUE, GERA_DUPLICATA, INC_VENDA_VISTAPRAZO, DE_OLHO_NO_IMPOSTO, NFE_INFORMA_DOCREF) VALUES "
             "(1, '2024-01-01 10:00', 'S', 5102, 'VENDA', 'N', 'N', 'S', 'S', 'N', 'N', 'N')");
        VoidCalls = 0;
        // Stands in for the fiscal authority's answer: it counts the call, keeps the arguments as
        // text in `Sent`, and hands the XML to `record` only when `Granted` is true. The recording
        // therefore runs inside this call, before the form sees the return value.
        fiscal.Void = [this](const std::string& justification, int year, int model, int series, int first, int last,
                             const registry::FiscalServices::VoidingRecorder& record) {
            ++VoidCalls;
            Sent = {justification, IntToStr(year), IntToStr(model), IntToStr(series), IntToStr(first),
                    IntToStr(last)};
            if (Granted) record(kXml);
            return Granted;
        };
    }
    void TearDown() override {
        // The form goes first because its datasets work on the database that the base class tears
        // down.
        form.reset();
        MasterDataFixture::TearDown();
    }

    // Inserts a series directly, past the form's rules, so tests can create rows the form would
    // refuse. The till number is 1 and the last number 0 for each of them.
    void AddSeries(int id, int user, int model, int series, const std::string& ativo = "S") {
        Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
             "PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) VALUES (" +
             IntToStr(id) + ", '2024-01-01 10:00', '" + ativo + "', " + IntToStr(user) + ", 1, " + IntToStr(model) +
             ", " + IntToStr(series) + ", 0, 'S', 'S', 'S', 'S')");
        // Moves the generator to the ID just used, so a series later added through the form gets
        // the next one. Add series in ascending ID order, or the generator moves back onto IDs
        // already taken.
        Exec("SET GENERATOR GEN_SERIE TO " + IntToStr(id));
    }
    // An issued note of the model and series, with only what the table demands.
    void AddNote(int id, int model, int series) {
        // The ID doubles as the note's number, so notes with different IDs also differ in number
        // within one series.
        std::string columns = "ID, DATA_CADASTRO, ATIVO, SITUACAO, EMITENTE_DOCUMENTO, EMITENTE_IE, CODIGO_UF, "
                              "CODIGO_NOTA, CFOP1, NATUREZA_OPERACAO, MODELO, SERIE, NUMERO, DATA_EMISSAO, "
                              "HORA_EMISSAO, ES, CODIGO_DESTINO, CODIGO_IMPRESSAO, CODIGO_EMISSAO, DIGITO_VERIFICA, "
                              "CODIGO_AMBIENTE, CODIGO_FINALIDADE, CODIGO_CONSFINAL, CODIGO_PRESENCA, CODIGO_FRETE, "
                              "EMITENTE_UF, EMITENTE_ID_CIDADE, EMITENTE_CRT";
        std::string values = IntToStr(id) + ", '2024-01-01 10:00', 'S', '1', '11222333000181', 'ISENTO', '43', "
                             "'00000001', '5102', 'VENDA', " + IntToStr(model) + ", " + IntToStr(series) + ", " +
                             IntToStr(id) + ", '2024-01-01', '10:00', 'S', '1', '1', '1', '0', '2', '1', '1', '1', "
                             "'9', 'RS', 4314902, '1'";
        // Column names and values grow in step, one zero per amount, which keeps the two lists of
        // the INSERT aligned.
        for (const char* amount :
             {"TOTAL_ICMS_VALOR_BASE", "TOTAL_ICMS_VALOR", "TOTAL_ICMS_VALOR_DESON", "TOTAL_ICMSST_VALOR_BASE",
              "TOTAL_ICMSST_VALOR", "TOTAL_VALOR_ITENS", "TOTAL_VALOR_FRETE", "TOTAL_VALOR_OUTRO",
              "TOTAL_VALOR_SEGURO", "TOTAL_VALOR_DESCONTO", "TOTAL_PIS_VALOR", "TOTAL_COFINS_VALOR",
              "TOTAL_IPI_VALOR", "TOTAL_FCP_VALOR", "TOTAL_FCPST_VALOR", "TOTAL_FCPSTRET_VALOR",
              "TOTAL_TRIBUTOS_VALOR", "VALOR_TOTAL_NOTA", "VALOR_ENTRADA"}) {
            columns += std::string(", ") + amount;
            values += ", 0";
        }
        Exec("INSERT INTO NOTA (" + columns + ") VALUES (" + values + ")");
    }

    TFormSerie& Open() {
        // The new form is built before the assignment destroys the previous one; a test that needs
        // the old form gone first calls `form.reset()` itself.
        form = std::make_unique<TFormSerie>();
        // Replaces the input box with the scripted `Answers`, one per prompt. A nullopt entry, or
        // no entry left, acts as Cancel; a string is typed and confirmed. With {"10", nullopt} the
        // first prompt returns "10" and the second is cancelled. Each prompt is logged as
        // "title|prompt" whether it is answered or not.
        form->InputQuery = [this](const std::string& title, const std::string& prompt, std::string& value) {
            Prompts.push_back(title + "|" + prompt);
            if (Answers.empty() || !Answers.front()) {
                if (!Answers.empty()) Answers.pop_front();
                return false;
            }
            value = *Answers.front();
            Answers.pop_front();
            return true;
        };
        return *form;
    }
    // Refers to the row the cursor is on, so the result changes with each move of the dataset; a
    // form must be open.
    db::Field& F(const std::string& name) { return form->QRY.FieldByName(name); }
    // Reads one column over the whole list, joined by commas in list order. It leaves the cursor
    // on the first row, wherever it was before.
    std::string Listed(const std::string& column) {
        std::vector<std::string> values;
        for (form->QRY.First(); !form->QRY.Eof(); form->QRY.Next()) values.push_back(F(column).AsString());
        form->QRY.First();
        return Join(values, ",");
    }
    // Chooses the list filter's company user and searches.
    void ShowUser(int index) {
        // The index is a position in the combo box, counted from 0, not a user ID: 1 selects user
        // 2, and -1 selects nobody.
        form->DBLookupComboBoxUSUARIO1->setCurrentIndex(index);
        form->BTNBUSCAClick();
    }

    static constexpr const char* kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\"/>";
    std::unique_ptr<TFormSerie> form;
    std::deque<std::optional<std::string>> Answers;
    std::vector<std::string> Prompts;
    int VoidCalls = 0;
    bool Granted = true;
    std::vector<std::string> Sent;
};

}  // namespace

TEST_F(FormSerieTest, OpensOnTheFirstCompanyUserWithItsSeriesInModelAndSeriesOrder) {
    AddSeries(1, 1, 65, 2);
    AddSeries(2, 1, 55, 3);
    AddSeries(3, 1, 55, 1);
    AddSeries(4, 2, 55, 9);
    AddNote(1, 55, 1);
    AddNote(2, 55, 1);
    Open();
    EXPECT_EQ(form->windowTitle().toStdString(), "Modelos, Séries e Números emitidos");
    EXPECT_EQ(form->HelpTopic(), "serie");
    // IDs were given against the sort order: 3 is 55/1, 2 is 55/3 and 1 is 65/2. Series 4 is left
    // out because it belongs to user 2.
    EXPECT_EQ(Listed("ID"), "3,2,1");
    EXPECT_EQ(Listed("CALC_MODELO"), "NF-e (55),NF-e (55),NFC-e (65)");
    // Both notes are of model 55 series 1, so only the first row counts them.
    EXPECT_EQ(Listed("CALC_QTDE_NOTAS"), "2,0,0");

    ShowUser(1);
    EXPECT_EQ(Listed("ID"), "4");
    // With no user chosen the search lists nothing, rather than the series of all users.
    ShowUser(-1);
    EXPECT_TRUE(form->QRY.IsEmpty());
}

TEST_F(FormSerieTest, ManifestModelOnlyForCompaniesCarryingTheirOwnCargo) {
    AddSeries(1, 1, 58, 1);
    Open();
    EXPECT_EQ(form->DBRadioGroupMODELO->Count(), 2);
    EXPECT_EQ(Listed("CALC_MODELO"), "");
    EXPECT_EQ(Listed("CALC_QTDE_NOTAS"), "");

    // The flag is changed by SQL, which an already loaded company user does not see, so the old
    // form is dropped, the company user reopened and a new form built.
    form.reset();
    Exec("UPDATE USUARIO SET TRANSPORTA_CARGA_PROPRIA = 'S' WHERE ID_PESSOA = 1");
    ReopenCompanyUser();
    Open();
    ASSERT_EQ(form->DBRadioGroupMODELO->Count(), 3);
    EXPECT_EQ(form->DBRadioGroupMODELO->Items()[2], "MDF-e (58)");
    EXPECT_EQ(Listed("CALC_MODELO"), "MDF-e (58)");
}

TEST_F(FormSerieTest, NewSeriesDefaults) {
    Open();
    // Choosing user 2 in the filter makes the ID_USUARIO default telling: it must follow the
    // filter and not the first company user.
    ShowUser(1);
    form->BTNINCLUSAOClick();
    const std::pair<const char*, const char*> expected[] = {
        {"MODELO", "55"},         {"SERIE", "0"},        {"ULTIMO_NUMERO", "0"},
        {"ID_USUARIO", "2"},      {"PRAZO_ACEITA", "S"}, {"PRAZO_ACEITA_ENTRADA", "S"},
        {"PRAZO_CONFISSAO_DIVIDA", "S"}, {"ACESSO_CADGERAL", "S"}, {"INCLUIR_CADGERAL", "S"},
        {"ATIVO", "S"},
        {"PRAZO_CONFISSAO_DIVIDA_TEXTO",
         "CONFISSAO DE DIVIDA\r\nRECEBI OS PRODUTOS REFERENTE A ESTA NOTA E\r\nCOMPROMETO-ME A PAGAR A IMPORTANCIA "
         "ABAIXO,\r\nDENTRO DO PRAZO ESTABELECIDO:"},
    };
    for (const auto& [column, value] : expected) EXPECT_EQ(F(column).AsString(), value) << column;
    EXPECT_TRUE(F("NUMERO_CAIXA").IsNull());
    EXPECT_FALSE(F("DATA_CADASTRO").AsString().empty());
    // a new series chooses its user, model and series
    EXPECT_TRUE(form->DBLookupComboBoxUSUARIO->isEnabled());
    EXPECT_TRUE(form->DBRadioGroupMODELO->isEnabled());
    EXPECT_TRUE(form->DBEditSERIE->isEnabled());
    // Voiding stays off while the new series is unsaved and comes on after the save below, since a
    // voiding record refers to the ID of its series.
    EXPECT_FALSE(form->BTNINUTILIZAR->isEnabled());

    F("NUMERO_CAIXA").SetAsInteger(1);
    form->BTNGRAVARClick();
    EXPECT_EQ(Scalar("SELECT ID_USUARIO || '/' || MODELO || '/' || SERIE FROM SERIE"), "2/55/0");
    EXPECT_TRUE(form->BTNINUTILIZAR->isEnabled());
}

TEST_F(FormSerieTest, OnlyATillsSeriesAsksForTheTillsNumber) {
    Open();
    ShowUser(1);
    form->BTNINCLUSAOClick();
    form->BTNGRAVARClick();
    EXPECT_FALSE(form->QRY.IsEditing()) << "a series of notes was refused for want of a till";
    // The till number was left empty, and for model 55 the save fills in 0 instead of refusing the
    // row.
    EXPECT_EQ(Scalar("SELECT MODELO || '/' || SERIE || '/' || NUMERO_CAIXA FROM SERIE"), "55/0/0");

    form->BTNINCLUSAOClick();
    F("MODELO").SetAsString("65");
    F("SERIE").SetAsString("1");
    // Calls the validation alone, so the row stays in insertion and can be completed and saved in
    // the next lines.
    EXPECT_EQ(Failure([&] { form->ValidateRecord(); }), "Informe o Número do Caixa !");
    F("NUMERO_CAIXA").SetAsInteger(2);
    form->BTNGRAVARClick();
    EXPECT_EQ(Scalar("SELECT NUMERO_CAIXA FROM SERIE WHERE MODELO = 65"), "2");
}

// Each rule's message, in the order the rules are checked: with every later
// rule broken too, the first broken one is reported.
TEST_F(FormSerieTest, ValidationRulesInOrder) {
    // The row that the duplicate rule collides with: user 1, model 55, series 1.
    AddSeries(1, 1, 55, 1);
    Open();
    form->BTNINCLUSAOClick();
    // Returns an action to run later and changes nothing by itself. A null value clears the field,
    // and the pointers may be kept because they come from string literals.
    auto set = [this](const char* column, const char* value) {
        return [this, column, value] {
            if (value)
                F(column).SetAsString(value);
            else
                F(column).Clear();
        };
    };
    const char* const kSeriesRange = "Número da Série inválido !\r\rDeve ser um número entre 0 (ZERO) e 999.";
    const char* const kReserved = "Número da Série inválido !\r\rIntrvalo entre 890 e 899 reservado pelo Fisco.";
    const char* const kLastNumber =
        "Número do Último documento emitido inválido !\r\rDeve ser um número entre 0 (ZERO) e 999.999.999.";
    const char* const kDuplicate = "Modelo e Série já cadastrados em outro registro !";
    const char* const kCfopLength = "CFOP deve ser informado com 4 (QUATRO) caracteres numéricos!";
    const char* const kCfopDigit =
        "O primeiro dígito do CFOP é Inválido!\r\n\r\nDeve ser iniciado por algum destes números: 1, 2, 3, 5, 6 ou 7.";
    const char* const kCfopUnknown = "CFOP Não está cadastrada !";
    struct Rule {
        const char* message;
        std::function<void()> breaks;
        std::function<void()> keeps;
    };
    // The order of this table is the order the form must check in. Each entry pairs a message with
    // one action that breaks the rule and one that repairs it; a new rule belongs at the place
    // where the form checks it.
    const Rule rules[] = {
        {"Informe o Usuário do Sistema !", set("ID_USUARIO", nullptr), set("ID_USUARIO", "1")},
        // asked of a till's series only
        {"Informe o Número do Caixa !",
         [&] {
             set("NUMERO_CAIXA", nullptr)();
             set("MODELO", "65")();
         },
         set("NUMERO_CAIXA", "1")},
        {"Informe o Modelo do documento !", set("MODELO", nullptr), set("MODELO", "55")},
        {"Informe o Número da Série !", set("SERIE", nullptr), set("SERIE", "2")},
        {"Informe o Número do Último documento emitido !", set("ULTIMO_NUMERO", nullptr), set("ULTIMO_NUMERO", "0")},
        {kSeriesRange, set("SERIE", "1000"), set("SERIE", "2")},
        {kReserved, set("SERIE", "895"), set("SERIE", "2")},
        {kLastNumber, set("ULTIMO_NUMERO", "1000000000"), set("ULTIMO_NUMERO", "0")},
        {kDuplicate, set("SERIE", "1"), set("SERIE", "2")},
        {kCfopLength, set("SUGERE_CFOP", "510"), set("SUGERE_CFOP", "5102")},
        {kCfopDigit, set("SUGERE_CFOP", "4102"), set("SUGERE_CFOP", "5102")},
        {kCfopUnknown, set("SUGERE_CFOP", "5405"), set("SUGERE_CFOP", "5102")},
    };
    const size_t n = std::size(rules);
    // Repairs run in table order and leave user 1, till 1, model 55, series 2, last number 0 and
    // CFOP 5102. The order matters little except that the till rule's switch to model 65 is undone
    // by the model rule's repair, not by its own.
    auto sound = [&] {
        for (const Rule& r : rules) r.keeps();
    };
    // Each round breaks rules i to the last one, from the end backwards. For i = 5, SERIE becomes
    // 1, then 895, then 1000, so the range message is due even though the last number and the CFOP
    // are wrong too.
    for (size_t i = 0; i < n; ++i) {
        sound();
        // later rules first, so that on a shared column the earliest broken rule holds
        for (size_t j = n; j-- > i;) rules[j].breaks();
        EXPECT_EQ(Failure([&] { form->ValidateRecord(); }), rules[i].message) << i;
    }
    // Shows that the repaired row passes as a whole; without this, the limit cases below could
    // fail for reasons of their own.
    sound();
    EXPECT_EQ(Failure([&] { form->ValidateRecord(); }), "");

    // the limits, each on an otherwise sound row
    struct Case {
        const char* column;
        const char* value;
        const char* message;  // "" passes
        // Series used with the case's column. It defaults to 2, which is free; the last two cases
        // use 1 to come as close as possible to the existing 55/1 row of user 1.
        const char* series = "2";
    };
    // Pairs of values on both sides of each limit: 889 passes and 890 is reserved, 899 is reserved
    // and 900 passes, 999 passes and 1000 is out of range.
    const Case cases[] = {
        {"SERIE", "0", ""},
        {"SERIE", "889", ""},
        {"SERIE", "890", kReserved},
        {"SERIE", "899", kReserved},
        {"SERIE", "900", ""},
        {"SERIE", "999", ""},
        {"SERIE", "1000", kSeriesRange},
        {"SERIE", "-1", kSeriesRange},
        {"ULTIMO_NUMERO", "999999999", ""},
        {"ULTIMO_NUMERO", "1000000000", kLastNumber},
        {"ULTIMO_NUMERO", "-1", kLastNumber},
        {"MODELO", "65", "", "1"},      // NFC-e series 1 is another series
        {"ID_USUARIO", "2", "", "1"},  // the same model and series for another company user
    };
    for (const Case& c : cases) {
        sound();
        // The series goes in first so that a case about SERIE itself overwrites it with its own
        // value.
        F("SERIE").SetAsString(c.series);
        F(c.column).SetAsString(c.value);
        EXPECT_EQ(Failure([&] { form->ValidateRecord(); }), c.message) << c.column << "=" << c.value;
    }
}

TEST_F(FormSerieTest, AlteringKeepsItsOwnModelAndSeriesAndInstalmentsOffClearTheirOptions) {
    AddSeries(1, 1, 55, 1);
    Open();
    form->BTNALTERACAOClick();
    // its own row is not a duplicate
    EXPECT_EQ(Failure([&] { form->ValidateRecord(); }), "");
    F("PRAZO_ACEITA").SetAsString("N");
    form->BTNGRAVARClick();
    // Turning PRAZO_ACEITA off also turns off the down payment and debt confession columns, though
    // the test changed only the first. The final S is ACESSO_CADGERAL, which does not depend on
    // it.
    EXPECT_EQ(Scalar("SELECT PRAZO_ACEITA || PRAZO_ACEITA_ENTRADA || PRAZO_CONFISSAO_DIVIDA || ACESSO_CADGERAL "
                     "FROM SERIE WHERE ID = 1"),
              "NNNS");
    EXPECT_FALSE(F("ULTIMA_EDICAO").AsString().empty());
}

TEST_F(FormSerieTest, SeriesWithIssuedNotesLockModelAndSeries) {
    AddSeries(1, 1, 55, 1);
    AddSeries(2, 1, 55, 2);
    for (int id = 1; id <= 3; ++id) AddNote(id, 55, 1);
    Open();
    // Both series are model 55, so series 1 comes first. The check stops the test if the cursor is
    // on another row, since the locks below depend on it.
    ASSERT_EQ(F("ID").AsInteger(), 1);
    EXPECT_EQ(F("CALC_QTDE_NOTAS").AsInteger(), 3);
    form->BTNALTERACAOClick();
    EXPECT_FALSE(form->DBRadioGroupMODELO->isEnabled());
    EXPECT_FALSE(form->DBEditSERIE->isEnabled());
    EXPECT_FALSE(form->DBLookupComboBoxUSUARIO->isEnabled());
    // the rest of the row still changes
    F("ULTIMO_NUMERO").SetAsInteger(3);
    form->BTNGRAVARClick();
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "3");

    // Series 2 has no notes, so the locks must be lifted again when the cursor moves to it; they
    // follow the row and do not stay from the previous edit.
    form->QRY.Next();
    ASSERT_EQ(F("ID").AsInteger(), 2);
    form->BTNALTERACAOClick();
    EXPECT_TRUE(form->DBRadioGroupMODELO->isEnabled());
    EXPECT_TRUE(form->DBEditSERIE->isEnabled());
}

TEST_F(FormSerieTest, SeriesWithVoidingsIsNotDeletedButCanBeDeactivated) {
    AddSeries(1, 1, 55, 1);
    // ARQ_XML is left out, so this voiding has no stored XML. That is why CALC_XMLOK is blank and
    // why the print button refuses further down.
    Exec("INSERT INTO SERIE_INUTILIZA (ID, DATA_CADASTRO, ATIVO, ID_SERIE, ANO, MODELO, SERIE, NUMERO_INI, "
         "NUMERO_FIM, JUSTIFICATIVA) VALUES (1, '2024-01-01 10:00', 'S', 1, 2024, 55, 1, 5, 6, 'NUMERACAO PULADA')");
    Open();
    ASSERT_EQ(form->QRYSERIE_INUTILIZA.RecordCount(), 1);
    EXPECT_EQ(form->QRYSERIE_INUTILIZA.FieldByName("CALC_XMLOK").AsString(), "");
    EXPECT_EQ(Failure([&] { form->BTNEXCLUSAOClick(); }),
              "Não é possível excluir, pois existe registro de Inutilização de Numeração!\r\nDesmarque a opção "
              "\"Ativo / Em uso ?\" para desativar.");
    // The refusal also brings the voidings tab to the front, so the user sees the records that
    // prevent the deletion.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheetINUTILIZAR);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE"), "1");
    // the stored voiding has no XML to print
    EXPECT_EQ(Failure([&] { form->BTNPREVIEWINUTILIZAClick(); }), "XML não encontrado!");

    form->BTNALTERACAOClick();
    F("ATIVO").SetAsString("N");
    form->BTNGRAVARClick();
    EXPECT_EQ(Scalar("SELECT ATIVO FROM SERIE WHERE ID = 1"), "N");
}

// The voidings shown are always those of the series on screen: a new series
// starts with none, and leaving it without saving shows the previous one's again.
TEST_F(FormSerieTest, VoidingsListFollowsANewSeries) {
    AddSeries(1, 1, 55, 1);
    Exec("INSERT INTO SERIE_INUTILIZA (ID, DATA_CADASTRO, ATIVO, ID_SERIE, ANO, MODELO, SERIE, NUMERO_INI, "
         "NUMERO_FIM, JUSTIFICATIVA, ARQ_XML) VALUES (1, '2024-01-01 10:00', 'S', 1, 2024, 55, 1, 5, 6, "
         "'NUMERACAO PULADA', '<ProcInutNFe/>')");
    // Without this the voiding made later through the form would be given ID 1 again and collide
    // with the row inserted here.
    Exec("SET GENERATOR GEN_SERIE_INUTILIZA TO 1");
    Open();
    ASSERT_EQ(form->QRYSERIE_INUTILIZA.RecordCount(), 1);

    form->BTNINCLUSAOClick();
    EXPECT_TRUE(form->QRYSERIE_INUTILIZA.IsEmpty());
    // Cancels on the dataset and not through a button, so the voidings list has to react to the
    // dataset's own change of row.
    form->QRY.Cancel();
    ASSERT_EQ(F("ID").AsInteger(), 1);
    EXPECT_EQ(form->QRYSERIE_INUTILIZA.RecordCount(), 1);
    // `rfind` at position 0 is a starts-with test. The refused deletion shows that the form again
    // counts the voidings of series 1, and does not merely display them.
    EXPECT_EQ(Failure([&] { form->BTNEXCLUSAOClick(); }).rfind("Não é possível excluir", 0), 0u);

    form->BTNINCLUSAOClick();
    F("NUMERO_CAIXA").SetAsInteger(1);
    F("SERIE").SetAsInteger(2);
    form->BTNGRAVARClick();
    ASSERT_EQ(F("SERIE").AsInteger(), 2);
    EXPECT_TRUE(form->QRYSERIE_INUTILIZA.IsEmpty());
    // With an empty voidings list, printing gives the same message as a voiding without XML.
    EXPECT_EQ(Failure([&] { form->BTNPREVIEWINUTILIZAClick(); }), "XML não encontrado!");
    // its own voiding is the only one listed
    Answers = {"10", "10", "NUMERACAO PULADA POR FALHA"};
    form->BTNINUTILIZARClick();
    ASSERT_EQ(form->QRYSERIE_INUTILIZA.RecordCount(), 1);
    EXPECT_EQ(form->QRYSERIE_INUTILIZA.FieldByName("NUMERO_INI").AsInteger(), 10);
    // Series 1 keeps its single voiding, so the new one was recorded under the new series and not
    // under the one shown before.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA WHERE ID_SERIE = 1"), "1");
}

TEST_F(FormSerieTest, VoidingDialogs) {
    // The expected text matches the "title|prompt" form in which `Open` logs each question;
    // company and series head each of the three prompts.
    const std::string head = "Inutilizar Numeração|CNPJ: 11222333000181\r\nModelo: 55 Série: 1\r\n";
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;
        const char* failure;  // "" ends quietly
        size_t prompts;
    };
    // The prompt count shows where the dialog stops: a bad number is refused right after its own
    // question, before the next one is asked. A last number equal to the first is valid, as the 10
    // to 10 ranges in other tests show.
    const Case cases[] = {
        {"cancel at the first number", {std::nullopt}, "", 1},
        {"cancel at the last number", {"10", std::nullopt}, "", 2},
        {"cancel at the justification", {"10", "10", std::nullopt}, "", 3},
        {"first number not a number", {"dez"}, "Número informado é inválido!", 1},
        {"first number 0", {"0"}, "Número informado é inválido!", 1},
        {"first number beyond nine digits", {"1000000000"}, "Número informado é inválido!", 1},
        {"last number empty", {"10", ""}, "Número informado é inválido!", 2},
        {"last number 0", {"10", "0"}, "Número informado é inválido!", 2},
        {"last below first", {"10", "9"}, "Número Final deve ser Maior que Número Inicial!", 2},
    };
    AddSeries(1, 1, 55, 1);
    Open();
    for (const Case& c : cases) {
        Prompts.clear();
        // Replaces the whole queue, so answers left unused by one case cannot leak into the next.
        Answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Failure([&] { form->BTNINUTILIZARClick(); }), c.failure) << c.what;
        EXPECT_EQ(Prompts.size(), c.prompts) << c.what;
    }
    // None of the cancelled or refused cases reached the fiscal services, and none opened a
    // message box; refusals arrive through `Failure`.
    EXPECT_EQ(VoidCalls, 0);
    EXPECT_TRUE(dialogs.shown.empty());

    Prompts.clear();
    Answers = {"10", "12", "NUMERACAO PULADA POR FALHA"};
    form->BTNINUTILIZARClick();
    ASSERT_EQ(Prompts.size(), 3u);
    EXPECT_EQ(Prompts[0], head + "Numero Inicial:");
    EXPECT_EQ(Prompts[1], head + "Numero Final:");
    EXPECT_EQ(Prompts[2], head + "Número Inicial: 10 Número Final: 12\r\nJustificativa:");
    // The year is not asked for: it is the current one, sent along with the model and series of
    // the selected row.
    const std::vector<std::string> sent = {"NUMERACAO PULADA POR FALHA", IntToStr(DateTime::Now().Year()), "55", "1",
                                           "10", "12"};
    EXPECT_EQ(Sent, sent);
}

TEST_F(FormSerieTest, VoidingNeedsAListedNFeOrNFCeSeries) {
    Open();
    EXPECT_EQ(Failure([&] { form->BTNINUTILIZARClick(); }), "Selecione um registro!");
    // The form read its list before this row existed, so it is opened again. The manifest series
    // is listed even for a company that does not carry its own cargo, because the refusal now
    // concerns the model and not a missing selection.
    AddSeries(1, 1, 58, 1);
    Open();
    EXPECT_EQ(Failure([&] { form->BTNINUTILIZARClick(); }), "Opção disponível apenas para modelos 55 e 65.");
    // Both refusals come before the first question, so the user types nothing in vain.
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(FormSerieTest, AGrantedVoidingIsRecordedWithItsXml) {
    AddSeries(1, 1, 65, 3);
    Open();
    Answers = {"10", "10", "NUMERACAO PULADA POR FALHA"};
    form->BTNINUTILIZARClick();
    // Read as ID 1, series ID 1, active, model 65, series 3, numbers 10 to 10, then the
    // justification and the year. Model and series are copied into the voiding row as well as the
    // reference to the series.
    EXPECT_EQ(Scalar("SELECT ID || '/' || ID_SERIE || '/' || ATIVO || '/' || MODELO || '/' || SERIE || '/' || "
                     "NUMERO_INI || '/' || NUMERO_FIM || '/' || JUSTIFICATIVA || '/' || ANO FROM SERIE_INUTILIZA"),
              "1/1/S/65/3/10/10/NUMERACAO PULADA POR FALHA/" + IntToStr(DateTime::Now().Year()));
    EXPECT_EQ(Scalar("SELECT ARQ_XML FROM SERIE_INUTILIZA"), kXml);
    ASSERT_EQ(form->QRYSERIE_INUTILIZA.RecordCount(), 1);
    EXPECT_EQ(form->QRYSERIE_INUTILIZA.FieldByName("CALC_XMLOK").AsString(), "OK");
    // a voiding does not move the last number
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE"), "0");

    // a refused range leaves nothing behind
    Granted = false;
    Answers = {"11", "11", "NUMERACAO PULADA POR FALHA"};
    form->BTNINUTILIZARClick();
    // The second request did reach the services. Nothing was stored because a refusal never calls
    // the recorder.
    EXPECT_EQ(VoidCalls, 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "1");
}

TEST_F(FormSerieTest, AGrantedVoidingThatCannotBeWrittenKeepsItsXmlInANamedFile) {
    AddSeries(1, 1, 55, 1);
    Exec("CREATE EXCEPTION E_SEM_GRAVACAO 'gravação recusada'");
    // Makes the database refuse every insert into the voidings table. The services still grant the
    // range, which gives the case where the voiding is valid but its record cannot be written.
    Exec("CREATE TRIGGER T_SEM_GRAVACAO FOR SERIE_INUTILIZA BEFORE INSERT AS BEGIN EXCEPTION E_SEM_GRAVACAO; END");
    Open();
    Answers = {"10", "10", "NUMERACAO PULADA POR FALHA"};
    const std::string failure = Failure([&] { form->BTNINUTILIZARClick(); });
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "0");

    std::vector<std::filesystem::path> kept;
    // The name begins with model, series, first and last number, here 55, 1, 10 and 10. What
    // follows that prefix is left open, so the search goes by the prefix.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("INUTILIZACAO_55_1_10_10_", 0) == 0) kept.push_back(entry.path());
    // Must be an ASSERT: the lines below index `kept[0]`, which would be undefined on an empty
    // vector.
    ASSERT_EQ(kept.size(), 1u) << failure;
    EXPECT_EQ(test::ReadFile(kept[0]), kXml);
    // The message has to name the full path of the saved file, as that copy is the only one left,
    // and further on it must also carry the database's own error text.
    EXPECT_EQ(failure.rfind("A Inutilização de Numeração foi HOMOLOGADA, mas NÃO foi possível gravá-la no Banco de "
                            "Dados!\r\n\r\nO XML da Inutilização foi salvo no arquivo:\r\n" + kept[0].string(),
                            0),
              0u)
        << failure;
    EXPECT_NE(failure.find("gravação recusada"), std::string::npos) << failure;
    EXPECT_TRUE(form->QRYSERIE_INUTILIZA.IsEmpty());
    // The failed row must not linger in the dataset, or a later save could try to write it again.
    EXPECT_FALSE(form->QRYSERIE_INUTILIZA.UpdatesPending());
}

TEST_F(FormSerieTest, LayoutPreviewTakesTheChosenModelAndTheConfessionOfNFCe) {
    AddSeries(1, 1, 55, 7);
    AddSeries(2, 1, 65, 8);
    std::vector<std::string> previews;
    fiscal.Preview = [&](int model, const std::string& series, const std::string& confession) {
        previews.push_back(IntToStr(model) + "|" + series + "|" + confession);
    };
    // Both series get the same two-line text. The line break is built from character codes 13 and
    // 10 because SQL string literals have no \r\n escapes.
    Exec("UPDATE SERIE SET PRAZO_CONFISSAO_DIVIDA_TEXTO = 'LINHA UM' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
         "'LINHA DOIS'");
    Open();
    // The first row is 55/7: its confession text is stored but must not be passed on, as only
    // NFC-e uses it.
    form->BTNPREVIEWMODELOClick();
    form->QRY.Next();
    form->BTNPREVIEWMODELOClick();
    form->BTNALTERACAOClick();
    // Changed but not saved: the next preview must follow the value on screen, so the confession
    // is dropped although the table still says S.
    F("PRAZO_CONFISSAO_DIVIDA").SetAsString("N");
    form->BTNPREVIEWMODELOClick();
    const std::vector<std::string> expected = {"55|7|", "65|8|LINHA UM\r\nLINHA DOIS", "65|8|"};
    EXPECT_EQ(previews, expected);
}

// A clerk registering the MDF-e series is not offered a CFOP to suggest nor
// sales on credit: a manifest has neither.
TEST_F(FormSerieTest, AManifestSeriesOffersNoCfopNorPaymentTerms) {
    Exec("UPDATE USUARIO SET TRANSPORTA_CARGA_PROPRIA = 'S' WHERE ID_PESSOA = 1");
    ReopenCompanyUser();
    Open();
    // isVisible is true only when the whole chain of parents is shown, so these checks have to run
    // while the form is open.
    test::RunModal(*form, [&] {
        form->BTNINCLUSAOClick();
        const QLabel* cfopLabel = nullptr;
        // The label is found by its caption, so a change to that text must be repeated here; the
        // ASSERT catches a mismatch. Inside a lambda it leaves only the lambda, not the test.
        for (const QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == "Sugere CFOP") cfopLabel = l;
        ASSERT_NE(cfopLabel, nullptr);
        // Button 2 is MDF-e. Coming back to it between the two invoice models checks that the
        // fields are hidden again as well as shown again.
        const struct {
            int button;
            bool invoices;
        } cases[] = {{2, false}, {0, true}, {2, false}, {1, true}};
        for (const auto& c : cases) {
            // Clicks the button as a user would, so the path from the control to the MODELO field
            // is covered too; pending events are then processed before visibility is read.
            form->DBRadioGroupMODELO->Button(c.button)->click();
            QApplication::processEvents();
            SCOPED_TRACE(F("MODELO").AsString());
            EXPECT_EQ(form->DBEditSUGERE_CFOP->isVisible(), c.invoices);
            EXPECT_EQ(cfopLabel->isVisible(), c.invoices);
            EXPECT_EQ(form->DBRadioGroupPRAZO_ACEITA->isVisible(), c.invoices);
        }
        // Drops the new row, which was never meant to be saved, before the modal run ends.
        form->QRY.Cancel();
    });
}

TEST_F(FormSerieTest, ModelChoiceShowsTheNFCeOptionsAndEditingEnablesThem) {
    AddSeries(1, 1, 55, 1);
    AddSeries(2, 1, 58, 2);
    Exec("UPDATE USUARIO SET TRANSPORTA_CARGA_PROPRIA = 'S' WHERE ID_PESSOA = 1");
    ReopenCompanyUser();
    Open();
    test::RunModal(*form, [&] {
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheetCONSULTA);
        struct Case {
            int row;
            const char* model;
            bool nfce;
            bool preview;
        };
        // Row 1 is stored as model 55 and is also tried as 65, so visibility must follow the value
        // being edited and not the stored one. Row 2 is the manifest series, which has neither the
        // NFC-e options nor a layout preview.
        const Case cases[] = {{1, "55", false, true}, {1, "65", true, true}, {2, "58", false, false}};
        const QLabel* tillLabel = nullptr;
        for (const QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8("Nº do Caixa")) tillLabel = l;
        ASSERT_NE(tillLabel, nullptr);
        for (const Case& c : cases) {
            form->QRY.SetRecNo(c.row);
            form->BTNALTERACAOClick();
            // Sets the field directly, without the radio buttons, so the controls must react to
            // the data itself.
            F("MODELO").SetAsString(c.model);
            EXPECT_EQ(form->GroupBoxNFCe->isVisible(), c.nfce) << c.model;
            // the till's number, label and box, only for a till's receipts
            EXPECT_EQ(form->DBEditNUMERO_CAIXA->isVisible(), c.nfce) << c.model;
            EXPECT_EQ(tillLabel->isVisible(), c.nfce) << c.model;
            EXPECT_TRUE(form->GroupBoxNFCe->isEnabled()) << c.model;
            EXPECT_EQ(form->BTNPREVIEWMODELO->isEnabled(), c.preview) << c.model;
            // Cancelling puts back the stored model, so the second case starts from 55 again, and
            // it must disable the NFC-e group.
            form->QRY.Cancel();
            EXPECT_FALSE(form->GroupBoxNFCe->isEnabled()) << c.model;
            // The voiding button stays enabled even on the manifest row; that model is refused
            // only when the button is clicked.
            EXPECT_TRUE(form->BTNINUTILIZAR->isEnabled()) << c.model;
        }
    });
}
