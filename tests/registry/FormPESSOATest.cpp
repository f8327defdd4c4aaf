#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "MasterDataFixture.h"
#include "app/Funcoes.h"
#include "platform/registry/RegistryLookup.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "registry/FormCaptcha.h"
#include "registry/FormPESSOA.h"
#include "registry/ReportServices.h"
#include "support/LocalHttpServer.h"

using namespace qk::registry;
using qk::db::DatasetState;
using qk::db::Value;

namespace {

// What the registry look-ups were asked, and what they answer.
struct RegistryScript {
    // The captcha stands here as the form passed it on, so a typed "ab12" is recorded as "AB12".
    std::vector<std::string> asked;  // "document|captcha" (and "|birth date" for CPF)
    // Counts the pictures asked of either look-up, the CNPJ and the CPF one sharing this script.
    int captchas = 0;
    // When false, Consultar reports no match and leaves the caller's output record untouched.
    bool found = true;
    qk::taxregistry::CnpjData company;
    qk::taxregistry::CpfData person;
};

// Encodes a real PNG in memory, because the tests require the prompt to end up with a non-null
// pixmap and arbitrary bytes would not decode. The buffer writes into bytes, which is therefore
// declared first and outlives it.
std::string CaptchaPicture() {
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Holds only a reference to the script: the factory makes a new look-up on every call, so whatever
// must be read after the look-up is gone has to live in the fixture.
class ScriptedCnpj : public qk::taxregistry::CnpjLookup {
public:
    explicit ScriptedCnpj(RegistryScript& s) : s_(s) {}
    std::string CaptchaPng() override {
        ++s_.captchas;
        return CaptchaPicture();
    }
    bool Consultar(const std::string& cnpj, const std::string& captcha, qk::taxregistry::CnpjData& out) override {
        // Recorded before the outcome is decided, so a look-up that finds nothing still counts as
        // asked.
        s_.asked.push_back(cnpj + "|" + captcha);
        if (s_.found) out = s_.company;
        return s_.found;
    }

private:
    RegistryScript& s_;
};

class ScriptedCpf : public qk::taxregistry::CpfLookup {
public:
    explicit ScriptedCpf(RegistryScript& s) : s_(s) {}
    std::string CaptchaPng() override {
        ++s_.captchas;
        return CaptchaPicture();
    }
    bool Consultar(const std::string& cpf, const qk::DateTime& birth, const std::string& captcha,
                   qk::taxregistry::CpfData& out) override {
        // The birth date is written out as text, which lets a test compare the whole request as
        // one string, such as "11144477735|AB12|17/05/1990".
        s_.asked.push_back(cpf + "|" + captcha + "|" + qk::FormatDateTime("dd/mm/yyyy", birth));
        if (s_.found) out = s_.person;
        return s_.found;
    }

private:
    RegistryScript& s_;
};

// The pages the form opens, kept instead of shown.
struct RecordingBrowser final : qk::ui::Browser {
    // Refers to the fixture's list, so the tests can read or clear it without going through the
    // browser object.
    std::vector<std::string>& opened;
    explicit RecordingBrowser(std::vector<std::string>& o) : opened(o) {}
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

// ConsentTerm starts empty, and calling an empty std::function throws std::bad_function_call. A
// test that expects a preview must assign it first.
struct ScriptedReports final : qk::registry::ReportServices {
    std::function<void(int)> ConsentTerm;
    void PreviewConsentTerm(int personId) override { ConsentTerm(personId); }
};

// Answers every captcha prompt that opens, as a user does: waits for the
// picture (a failure to load it is shown, as the prompt's own timer does),
// types the code and confirms; no code given, it cancels.
class CaptchaAnswerer : public QObject {
public:
    // The filter goes on the application because the form creates its prompts itself and the test
    // never gets a pointer to them. A QApplication must exist by now and still exist when the
    // destructor removes the filter.
    explicit CaptchaAnswerer(const std::string& typed) : typed_(typed) { qApp->installEventFilter(this); }
    ~CaptchaAnswerer() override { qApp->removeEventFilter(this); }

protected:
    // Sees the events of every object in the application, hence the cast that picks out the
    // prompts. The answer is queued instead of given at once, so it runs after the show event has
    // been dealt with and the event loop is turning. Passing the prompt as context drops the
    // queued call if the prompt is destroyed first. Returning false lets the event continue to its
    // receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* prompt = dynamic_cast<TFormCaptcha*>(watched);
        if (prompt && event->type() == QEvent::Show)
            QTimer::singleShot(0, prompt, [this, prompt] { Answer(*prompt); });
        return false;
    }

private:
    void Answer(TFormCaptcha& prompt) {
        // Loads the picture directly instead of waiting for the prompt's own one-second timer. The
        // pixmap is checked only if loading succeeded.
        if (qk::ui::Guarded([&] { prompt.LoadCaptcha(); })) { EXPECT_FALSE(prompt.ImageCAPTCHA->pixmap().isNull()); }
        if (typed_.empty()) return prompt.Close();
        // Goes through key events, as typing does, so whatever the edit box does to its input is
        // part of the test.
        QTest::keyClicks(prompt.EDTCAPTCHA, QString::fromStdString(typed_));
        prompt.BTNCONFIRMARClick();
    }
    // A reference, so a test can change the fixture's typedCaptcha between two look-ups and the
    // next prompt follows the new text.
    const std::string& typed_;
};

// Declaration order matters here: the list comes before the browser that refers to it, browser and
// reports before their ports, the typed text before the answerer. Members are destroyed in
// reverse, so none of them outlives what it refers to.
struct PersonFixture : qk::test::MasterDataFixture {
    std::vector<std::string> opened;
    RecordingBrowser browser{opened};
    qk::ScopedPort<qk::ui::Browser> browserPort{qk::ui::BrowserPort, &browser};
    ScriptedReports reports;
    qk::ScopedPort<qk::registry::ReportServices> reportPort{qk::registry::ReportPort, &reports};
    RegistryScript registry;
    std::string typedCaptcha = "ab12";  // empty: the prompt is cancelled
    CaptchaAnswerer captchas{typedCaptcha};

    void SetUp() override {
        // The base class goes first, as the statements below need its database. It also supplies
        // person 1, the company using the system, and the city 4314902 that the valid rows refer
        // to.
        MasterDataFixture::SetUp();
        // Setting the generator to 1 makes the next person number 2, after the row already there.
        // Tests rely on this when they select people by fixed IDs.
        for (const char* sql : {
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (4304606, 1058, 'S', 'CANOAS', 'RS')",
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3550308, 1058, 'S', 'SAO PAULO', 'SP')",
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (9999999, 6076, 'S', 'PORTUGAL', 'EX')",
                 "SET GENERATOR GEN_PESSOA TO 1",
             })
            Exec(sql);
        // The factories capture this fixture and are set through free functions, not held by it,
        // so TearDown has to take them back.
        qk::taxregistry::SetCnpjLookupFactory([this] { return std::make_unique<ScriptedCnpj>(registry); });
        qk::taxregistry::SetCpfLookupFactory([this] { return std::make_unique<ScriptedCpf>(registry); });
    }

    void TearDown() override {
        // An empty factory replaces the one that captured this fixture; otherwise a later look-up
        // could call into a destroyed object.
        qk::taxregistry::SetCnpjLookupFactory({});
        qk::taxregistry::SetCpfLookupFactory({});
        MasterDataFixture::TearDown();
    }

    // Writes straight to the dataset field, past the edit controls, so a test can put in values
    // that the controls might not accept. Numeric codes are given as text too.
    static void Set(TFormPESSOA& f, const char* field, const std::string& value) {
        f.QRY.FieldByName(field).SetAsString(value);
    }
    static std::string Get(TFormPESSOA& f, const char* field) { return f.QRY.FieldByName(field).AsString(); }

    // "Incluir" and a row of the kind that passes every check.
    static void NewPerson(TFormPESSOA& f, const std::string& kind) {
        // Leaves the dataset in Insert state; the caller adds its changes and then saves or
        // cancels. The sample CNPJ and CPF have correct check digits, and the CNPJ differs from
        // that of person 1, so neither the digit check nor the uniqueness check stops an unchanged
        // row.
        f.BTNINCLUSAOClick();
        Set(f, "TIPO", kind);
        if (kind == "J") {
            Set(f, "NOME", "COMERCIO SUL LTDA");
            Set(f, "DOCUMENTO", "44556677000186");
        } else if (kind == "F") {
            Set(f, "NOME", "ANA SOUZA");
            Set(f, "DOCUMENTO", "11144477735");
        } else {
            Set(f, "NOME", "JOHN SMITH");
            Set(f, "DOCUMENTO", "P1234567");
        }
        // A foreign person needs the state "EX", its matching city code, a city name in free text
        // and a country other than 1058. No postcode is set, since a foreign row is accepted
        // without one.
        if (kind == "E") {
            Set(f, "UF_CIDADE", "EX");
            Set(f, "ID_CIDADE", "9999999");
            Set(f, "EX_NOME_CIDADE", "LISBOA");
            Set(f, "ID_PAIS", "6076");
        } else {
            Set(f, "UF_CIDADE", "RS");
            Set(f, "ID_CIDADE", "4314902");
            Set(f, "ID_PAIS", "1058");
            Set(f, "CEP", "90010000");
        }
        Set(f, "ENDERECO", "RUA DA PRAIA");
        Set(f, "ENDER_NUMERO", "100");
        Set(f, "ENDER_BAIRRO", "CENTRO");
    }

    // Tests for an empty list first, because back() on an empty vector is undefined.
    std::string LastShown() const { return dialogs.shown.empty() ? std::string() : dialogs.shown.back().text; }

    // Returns the refusal text, or an empty string when the row was accepted. Callers compare
    // against "" to assert success.
    static std::string Save(TFormPESSOA& f) { return Failure([&] { f.BTNGRAVARClick(); }); }

    // Saves a valid person of the kind with the changes and returns its ID.
    int AddPerson(const std::string& kind, const std::vector<std::pair<const char*, std::string>>& changes = {}) {
        // Uses a form of its own, and reads the ID while the dataset still stands on the saved
        // row. The changes overwrite the defaults, so a second person of the same kind needs
        // another DOCUMENTO or the uniqueness check refuses it. A refused save is reported as a
        // failure but does not stop the test.
        TFormPESSOA f;
        NewPerson(f, kind);
        for (auto& [field, value] : changes) Set(f, field, value);
        EXPECT_EQ(Save(f), "") << kind;
        return f.QRY.FieldByName("ID").AsInteger();
    }

    // Lists everybody and puts the form on the person.
    static void Select(TFormPESSOA& f, int id) {
        // The search uses whatever the form's filter boxes hold, so they must not exclude the
        // person. The ASSERT ends only this helper; the calling test goes on.
        f.BTNBUSCAClick();
        ASSERT_TRUE(f.QRY.Locate("ID", {Value(id)})) << id;
    }

    // Emits activated by hand, because Qt sends that signal for a user's choice and not when code
    // sets the index. A missing item comes back as text, so the caller's assertion shows which one
    // was not found.
    static std::string Choose(qk::ui::DBComboBox* box, const std::string& text) {
        const int i = box->findText(QString::fromStdString(text));
        if (i < 0) return "no item " + text;
        Q_EMIT box->activated(i);
        return "";
    }
    static std::string Choose(qk::ui::DBLookupComboBox* box, const std::string& text) {
        const int i = box->findText(QString::fromStdString(text));
        if (i < 0) return "no item " + text;
        Q_EMIT box->activated(i);
        return "";
    }

    // Calls the handler by entry name without going through the QAction, so its enabled state does
    // not matter. This is how a refusal can be tested for an entry the menu greys out, such as
    // MenuUSUARIO on a foreign person.
    static std::string Run(TFormPESSOA& f, const std::string& entry) {
        return Failure([&] { f.MenuClick(entry); });
    }
};

TEST_F(PersonFixture, EachBrokenRuleIsRefusedWithItsMessage) {
    // The expected texts for wrong check digits are taken from the check functions themselves, so
    // their wording is not repeated here. Each sample is a valid number with its last digit one
    // too high.
    const std::string badCpf = Failure([] { Funcoes::CheckCpf("11144477736"); });
    const std::string badCnpj = Failure([] { Funcoes::CheckCnpj("44556677000187"); });
    const std::string badIe = Failure([] { Funcoes::CheckStateRegistration("0240000006", "RS"); });
    // Without these assertions a sample that passed its check would give "", and the matching case
    // below would then expect the row to be saved.
    ASSERT_NE(badCpf, "");
    ASSERT_NE(badCnpj, "");
    ASSERT_NE(badIe, "");
    struct Case {
        const char* kind;
        std::vector<std::pair<const char*, std::string>> changes;
        std::string expected;
        const char* tab;  // the sub-tab shown with the refusal, when it says
    };
    // Each case starts from a valid row and breaks one rule, so no other check can answer first.
    // The last one sets two fields because the rule is about their combination, and its IE is
    // valid to get past the digit check. " -.- " counts as empty once punctuation is dropped,
    // "11.222.333/0001-81" matches person 1 in spite of its mask, and " X " is one character after
    // trimming, which is too short.
    const Case cases[] = {
        {"J", {{"TIPO", ""}}, "Informe o Tipo !", nullptr},
        {"J", {{"NOME", ""}}, "Informe o Nome Completo / Razão Social!", nullptr},
        {"J", {{"DOCUMENTO", ""}}, "Informe o Documento !\r\rCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.", nullptr},
        {"E", {{"DOCUMENTO", " -.- "}}, "Informe o Documento !\r\rCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.", nullptr},
        {"F", {{"DOCUMENTO", "11144477736"}}, badCpf, nullptr},
        {"J", {{"DOCUMENTO", "44556677000187"}}, badCnpj, nullptr},
        {"J", {{"DOCUMENTO", "11.222.333/0001-81"}}, "Documento já cadastrado em outro registro !", nullptr},
        {"J", {{"CEP", "9001000"}}, "CEP deve ter 8 (OITO) caracteres numéricos !", nullptr},
        {"J", {{"UF_CIDADE", ""}}, "Informe a UF e Cidade.", nullptr},
        {"J", {{"IE", "0240000006"}}, badIe, nullptr},
        {"J", {{"ID_CIDADE", ""}}, "Informe Cidade", nullptr},
        {"E", {{"ID_CIDADE", "4314902"}}, "Cidade do Exterior informada incorretamente!", nullptr},
        {"E", {{"EX_NOME_CIDADE", " X "}}, "Cidade do Exterior deve ser informada!", nullptr},
        {"E", {{"ID_PAIS", ""}}, "Para Cidade do Exterior deve ser informado Código do País !", nullptr},
        {"E", {{"ID_PAIS", "1058"}},
         "Para Cidade do Exterior deve ser informado Código do País DIFERENTE de 1058 (BRASIL) !", nullptr},
        {"J", {{"ENDERECO", "R"}}, "Informe o Endereço !", nullptr},
        {"J", {{"ENDER_NUMERO", "1"}}, "Informe o Número do Endereço !", nullptr},
        {"F", {{"ENDER_BAIRRO", " X\t"}}, "Informe o Bairro do Endereço !", nullptr},
        {"J", {{"CONTATO_EMAIL2", "ana@"}}, "O E-mail informado é inválido!\r\rana@", "TabSheetCONTATO"},
        {"J", {{"IE_INDICADOR", "1"}}, "Para Indicador \"Contribuinte\" deve ser informada a Inscrição Estadual!",
         "TabSheetFISCAL"},
        {"J", {{"IE", "0240000005"}, {"IE_INDICADOR", "2"}},
         "Para Indicador \"Isento\" não pode informar a Inscrição Estadual!", "TabSheetFISCAL"},
    };
    TFormPESSOA f;
    for (const auto& c : cases) {
        NewPerson(f, c.kind);
        for (auto& [field, value] : c.changes) Set(f, field, value);
        // The label uses the first change, so every case must have at least one.
        EXPECT_EQ(Save(f), c.expected) << c.kind << " " << c.changes.front().first;
        EXPECT_EQ(f.QRY.State(), DatasetState::Insert) << "the refused row stays as typed";
        if (c.tab) {
            EXPECT_EQ(f.PageControlDADOS->currentWidget()->objectName().toStdString(), c.tab);
        }
        // Leaves Insert state, as the same form starts a new row for the next case.
        f.QRY.Cancel();
    }
    // Only the person who was there before the test remains: none of the refused rows reached the
    // table.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PESSOA"), "1");
}

TEST_F(PersonFixture, SavedPeopleKeepDigitsOnlyAndDocumentsStayUnique) {
    // Masks and surrounding white space go in on purpose: "024/0000005" must be stored as
    // "0240000005", and the tab and line break around CENTRO must disappear.
    const int company = AddPerson("J", {{"DOCUMENTO", "44.556.677/0001-86"}, {"IE", "024/0000005"},
                                        {"NOME", "  COMERCIO SUL LTDA "}, {"ENDER_BAIRRO", "\tCENTRO\r\n"}});
    EXPECT_EQ(company, 2) << "the key comes from the generator";
    EXPECT_EQ(Scalar("SELECT DOCUMENTO || '|' || IE || '|' || NOME || '|' || ENDER_BAIRRO || '|' || REPETE_CADASTRO "
                     "FROM PESSOA WHERE ID = 2"),
              "44556677000186|0240000005|COMERCIO SUL LTDA|CENTRO|N");
    // This person gets ID 3, which the last part of the test selects by number.
    AddPerson("F", {{"DOCUMENTO", "111.444.777-35"}});
    AddPerson("E");  // no postcode abroad
    EXPECT_EQ(Scalar("SELECT DOCUMENTO FROM PESSOA WHERE TIPO = 'F'"), "11144477735");
    EXPECT_EQ(Scalar("SELECT UF_CIDADE || ID_CIDADE || EX_NOME_CIDADE || ID_PAIS FROM PESSOA WHERE TIPO = 'E'"),
              "EX9999999LISBOA6076");

    TFormPESSOA f;
    NewPerson(f, "J");
    EXPECT_EQ(Save(f), "Documento já cadastrado em outro registro !");
    // The refused row is still being inserted, so changing the flag and saving again is enough.
    // The flag counts on the new row; the stored company keeps "N".
    Set(f, "REPETE_CADASTRO", "S");
    EXPECT_EQ(Save(f), "") << "a row that allows repeats skips the check";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PESSOA WHERE DOCUMENTO = '44556677000186'"), "2");

    // altering a row does not count the row itself; the company cannot be deactivated
    Select(f, 1);
    f.BTNALTERACAOClick();
    // Altering runs the checks on the whole row, so the address is completed first and the
    // deactivation rule is the one that answers.
    Set(f, "CEP", "90010000");
    Set(f, "ENDERECO", "AV BRASIL");
    Set(f, "ENDER_NUMERO", "10");
    Set(f, "ENDER_BAIRRO", "CENTRO");
    Set(f, "ATIVO", "N");
    EXPECT_EQ(Save(f), "Não pode Desativar o Usuário do Sistema!");
    Set(f, "ATIVO", "S");
    EXPECT_EQ(Save(f), "");
    // The same change is accepted on person 3, which shows that the rule protects the system's own
    // company and not people in general.
    Select(f, 3);
    f.BTNALTERACAOClick();
    Set(f, "ATIVO", "N");
    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(Scalar("SELECT ATIVO FROM PESSOA WHERE ID = 3"), "N");
}

TEST_F(PersonFixture, FillFromFiscalDataPreparesARowForGravarTodos) {
    {
        // The inner block destroys the form before the stored row is read, so the check below sees
        // what was saved and not what a form still holds.
        TFormPESSOA f;
        // The raw values exercise the clean-up: 14 characters make the kind "J", the seven-digit
        // postcode "9010000" gains a leading zero, and the IE keeps only its digits. Upper-casing
        // leaves the accented letter alone, hence "COMéRCIO SUL".
        f.FillFromFiscalData("44556677000186", "024/0000005", "comércio sul", "mercadinho", "RS", "9010000",
                             "rua a", "s/n", "sala 2", "centro", "(51) 3333-4444", 4314902, 1058);
        ASSERT_EQ(f.QRY.State(), DatasetState::Insert);
        EXPECT_TRUE(f.MultiRecord());
        EXPECT_TRUE(f.BTNCATEGORIAS->isHidden());
        struct Expect {
            const char* field;
            const char* value;
        };
        // Only the first element names its type; the compiler needs that to deduce the list, and
        // the other pairs convert to it.
        for (auto [field, value] : {Expect{"TIPO", "J"}, {"REPETE_CADASTRO", "N"}, {"ATIVO", "S"},
                                    {"DOCUMENTO", "44556677000186"}, {"IE", "0240000005"},
                                    {"NOME", "COMéRCIO SUL"}, {"FANTASIA", "MERCADINHO"}, {"CEP", "09010000"},
                                    {"ENDERECO", "RUA A"}, {"ENDER_NUMERO", "S/N"}, {"ENDER_COMPLEMENTO", "SALA 2"},
                                    {"ENDER_BAIRRO", "CENTRO"}, {"CONTATO_FONE1", "(51) 3333-4444"},
                                    {"ID_CIDADE", "4314902"}, {"ID_PAIS", "1058"}})
            EXPECT_EQ(Get(f, field), value) << field;
        EXPECT_EQ(f.QRYCIDADE.RecordCount(), 1) << "the list holds the given city";
        f.BTNGRAVARVARIOSClick();
        EXPECT_EQ(f.GetModalResult(), qk::ui::ModalResult::Ok);
        EXPECT_EQ(Get(f, "ID"), "2");
    }
    EXPECT_EQ(Scalar("SELECT NOME FROM PESSOA WHERE ID = 2"), "COMéRCIO SUL");

    TFormPESSOA f;
    // The kind is chosen by the length of the document as passed in. With its mask this one has 18
    // characters instead of 14, so TIPO stays empty and saving fails on the first rule. With city
    // code 0 the list falls back to the cities of RS, Porto Alegre and Canoas.
    f.FillFromFiscalData("99.887.766/0001-05", "", "outra", "", "RS", "90010000", "rua b", "20", "", "centro", "", 0,
                         0);
    EXPECT_EQ(Get(f, "TIPO"), "") << "18 characters name no kind";
    EXPECT_EQ(f.QRYCIDADE.RecordCount(), 2) << "the state's cities";
    EXPECT_EQ(Failure([&] { f.BTNGRAVARVARIOSClick(); }), "Informe o Tipo !");

    TFormPESSOA single;
    single.StartNewPerson();
    EXPECT_TRUE(single.SingleInsert());
    EXPECT_EQ(single.QRY.State(), DatasetState::Insert);
    EXPECT_EQ(Get(single, "ATIVO"), "S");
    EXPECT_TRUE(single.BTNCATEGORIAS->isHidden());
}

TEST_F(PersonFixture, SearchCombinesItsFiltersAsBoundParameters) {
    // The three people differ in kind, city and contact data, so a filter that was ignored would
    // show up as extra names.
    const int ana = AddPerson("F", {{"ID_CIDADE", "4304606"}, {"CONTATO_FONE1", "51999990000"},
                                    {"CONTATO_EMAIL1", "ana@exemplo.com.br"}});
    AddPerson("J", {{"FANTASIA", "MERCADINHO"}, {"UF_CIDADE", "SP"}, {"ID_CIDADE", "3550308"}, {"IE", ""}});
    AddPerson("E");
    // A seller row for this one person gives FiltroVENDEDOR exactly one match.
    Exec("INSERT INTO VENDEDOR (ID_PESSOA, DATA_CADASTRO, ATIVO) VALUES (" + std::to_string(ana) +
         ", '2024-01-01 10:00', 'S')");
    // kind is the index in the radio group: 0 for everybody, 1 for natural persons, 2 for
    // companies. expected lists the names in the order the query returns them.
    struct Case {
        std::string doc, name, other, contact;
        int kind;
        const char* filter;
        std::string expected;
    };
    // "sul" in lower case finds a name stored in capitals. The third box searches several columns:
    // CANOAS and PORTUGAL are city names, MERCAD is part of a trade name. The text with a quote
    // and OR matches nobody because it is compared as plain text; as part of the statement it
    // would have altered the condition.
    const Case cases[] = {
        {"", "", "", "", 0, nullptr, "ANA SOUZA,COMERCIO SUL LTDA,JOHN SMITH,LOJA EXEMPLO"},
        {"", "", "", "", 1, nullptr, "ANA SOUZA"},
        {"", "", "", "", 2, nullptr, "COMERCIO SUL LTDA,LOJA EXEMPLO"},
        {"", "sul", "", "", 0, nullptr, "COMERCIO SUL LTDA"},
        {"11222333000181", "", "", "", 0, nullptr, "LOJA EXEMPLO"},
        {"", "", "CANOAS", "", 0, nullptr, "ANA SOUZA"},
        {"", "", "PORTUGAL", "", 0, nullptr, "JOHN SMITH"},
        {"", "", "MERCAD", "", 0, nullptr, "COMERCIO SUL LTDA"},
        {"", "", "", "9999", 0, nullptr, "ANA SOUZA"},
        {"", "", "", "exemplo.com", 0, nullptr, "ANA SOUZA"},
        {"", "", "", "' OR 1=1 --", 0, nullptr, ""},
        {"", "", "", "", 0, "FiltroVENDEDOR", "ANA SOUZA"},
        {"", "", "", "", 0, "FiltroUSUARIO", "LOJA EXEMPLO"},
    };
    TFormPESSOA f;
    for (const auto& c : cases) {
        // All cases share one form, so every box is written each time, even when empty; otherwise
        // the previous case's filter would still apply.
        f.EDTPESQUISADOC->setText(QString::fromStdString(c.doc));
        f.EDTPESQUISA->setText(QString::fromStdString(c.name));
        f.EDTPESQCIDADE->setText(QString::fromStdString(c.other));
        f.EDTPESQUISAFONE_EMAIL->setText(QString::fromStdString(c.contact));
        f.RadioGroupTIPO->setItemIndex(c.kind);
        for (auto* a : f.PopupMenuCONSULTAPERFIL->actions()) a->setChecked(false);
        // The action is ticked before the handler receives it, because a checkable QAction has
        // already changed its state when a click reaches the handler.
        if (c.filter) f.ToggleRoleFilter([&] {
            auto* a = f.PopupMenuCONSULTAPERFIL->findChild<QAction*>(c.filter);
            a->setChecked(true);
            return a;
        }());
        f.BTNBUSCAClick();
        std::string names;
        for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next()) names += (names.empty() ? "" : ",") + Get(f, "NOME");
        EXPECT_EQ(names, c.expected) << c.doc << c.name << c.other << c.contact << c.kind;
    }

    // one filter at a time: ticking another unticks the first; clicking it again unticks it
    auto* seller = f.PopupMenuCONSULTAPERFIL->findChild<QAction*>("FiltroVENDEDOR");
    auto* user = f.PopupMenuCONSULTAPERFIL->findChild<QAction*>("FiltroUSUARIO");
    // trigger() flips the tick and then signals, like a click, so the handler has only to untick
    // the others.
    seller->trigger();
    user->trigger();
    EXPECT_TRUE(user->isChecked());
    EXPECT_FALSE(seller->isChecked());
    user->trigger();
    EXPECT_FALSE(user->isChecked());
}

TEST_F(PersonFixture, CalculatedColumnsAndTheScreenFollowTheRow) {
    AddPerson("F", {{"ID_CIDADE", "4304606"}});
    AddPerson("E");
    TFormPESSOA f;
    f.show();
    struct Case {
        int id;
        const char *kind, *document, *city, *documentLabel, *nameLabel;
        bool naturalTab;
    };
    // Person 1 is shown as "Usuário", not as a company, though the labels are those for a CNPJ.
    // The foreign document was stored as "P1234567" and is displayed with its digits only. LISBOA
    // comes from the free-text city name, not from the city table.
    const Case cases[] = {
        {1, "Usuário", "11.222.333/0001-81", "RS PORTO ALEGRE", "Número do CNPJ", "Razão Social", false},
        {2, "Pessoa Física", "111.444.777-35", "RS CANOAS", "Número do CPF", "Nome Completo", true},
        {3, "Estrangeiro", "1234567", "LISBOA", "Documento Estrangeiro", "Nome Completo", false},
    };
    for (const auto& c : cases) {
        Select(f, c.id);
        EXPECT_EQ(Get(f, "CALC_TIPOPESSOA"), c.kind);
        EXPECT_EQ(Get(f, "CALC_DOCUMENTO"), c.document);
        EXPECT_EQ(Get(f, "CALC_CIDADE"), c.city);
        EXPECT_EQ(f.LabelDOCUMENTO->text().toStdString(), c.documentLabel);
        EXPECT_EQ(f.LabelNOME->text().toStdString(), c.nameLabel);
        // The page for natural persons is the only one checked here, and it shows for the CPF
        // holder alone.
        EXPECT_EQ(f.PageControlDADOS->isTabVisible(f.PageControlDADOS->indexOf(f.TabSheetPESSOAFISICA)), c.naturalTab);
        // isHidden looks at the control's own flag, so the result does not depend on which page is
        // in front.
        EXPECT_EQ(!f.DBEditEX_NOME_CIDADE->isHidden(), std::string(c.kind) == "Estrangeiro");
        EXPECT_EQ(!f.DBLookupComboBoxCIDADE->isHidden(), std::string(c.kind) != "Estrangeiro");
        EXPECT_EQ(f.QRYCIDADE.RecordCount(), 1) << "the list holds the row's own city";
        // While browsing, kind, document and state are locked and the categories button is
        // available; the checks after BTNINCLUSAOClick expect the reverse.
        EXPECT_FALSE(f.DBLookupComboBoxTIPO->isEnabled());
        EXPECT_TRUE(f.DBEditDOCUMENTO->isReadOnly());
        EXPECT_FALSE(f.DBComboBoxUF->isEnabled());
        EXPECT_TRUE(f.BTNCATEGORIAS->isEnabled());
    }
    f.BTNINCLUSAOClick();
    EXPECT_EQ(Get(f, "REPETE_CADASTRO"), "N");
    // no kind yet: a document box for any document, a CPF being typed there first as often as not
    EXPECT_EQ(f.LabelDOCUMENTO->text().toStdString(), "Documento");
    EXPECT_EQ(f.LabelNOME->text().toStdString(), "Nome Completo / Razão Social");
    EXPECT_TRUE(f.DBLookupComboBoxTIPO->isEnabled());
    for (const auto& [index, label] : {std::pair{0, "Número do CPF"}, {1, "Número do CNPJ"}, {2, "Documento Estrangeiro"}}) {
        // Setting the index does not emit activated, so the signal is sent separately to let the
        // form react.
        f.DBLookupComboBoxTIPO->setCurrentIndex(index);
        f.DBLookupComboBoxTIPO->activated(index);  // as the user picks it
        EXPECT_EQ(f.LabelDOCUMENTO->text().toStdString(), label) << index;
    }
    EXPECT_FALSE(f.DBEditDOCUMENTO->isReadOnly());
    EXPECT_TRUE(f.DBComboBoxUF->isEnabled());
    EXPECT_FALSE(f.BTNCATEGORIAS->isEnabled());
    f.QRY.Cancel();
    f.hide();
}

TEST_F(PersonFixture, StateAndCityChoicesSetTheCodes) {
    TFormPESSOA f;
    f.show();
    NewPerson(f, "J");
    // The row is in RS, where the country button is disabled. Calling the handler directly shows
    // that it refuses on its own account as well.
    EXPECT_EQ(Failure([&] { f.BTNPAISClick(); }), "Selecione a opção EX para Exterior!");

    // Choosing EX fills in the single foreign city code and clears the country, so the 1058 of the
    // earlier Brazilian address cannot stay behind.
    ASSERT_EQ(Choose(f.DBComboBoxUF, "EX"), "");
    EXPECT_EQ(Get(f, "ID_CIDADE"), "9999999");
    EXPECT_TRUE(f.QRY.FieldByName("ID_PAIS").IsNull());
    EXPECT_TRUE(f.BTNPAIS->isEnabled());
    EXPECT_TRUE(f.DBEditID_PAIS->isEnabled());
    EXPECT_TRUE(f.DBEditEX_NOME_CIDADE->isVisibleTo(&f));
    EXPECT_FALSE(f.DBLookupComboBoxCIDADE->isVisibleTo(&f));

    // Going back to a Brazilian state clears both codes, since the foreign city no longer fits.
    // The country returns with the choice of a city.
    ASSERT_EQ(Choose(f.DBComboBoxUF, "RS"), "");
    EXPECT_TRUE(f.QRY.FieldByName("ID_CIDADE").IsNull());
    EXPECT_TRUE(f.QRY.FieldByName("ID_PAIS").IsNull());
    EXPECT_FALSE(f.BTNPAIS->isEnabled());
    EXPECT_EQ(f.QRYCIDADE.RecordCount(), 2);
    ASSERT_EQ(Choose(f.DBLookupComboBoxCIDADE, "CANOAS"), "");
    EXPECT_EQ(Get(f, "ID_CIDADE"), "4304606");
    EXPECT_EQ(Get(f, "ID_PAIS"), "1058");

    Set(f, "IE_INDICADOR", "9");
    Set(f, "ID_VENDEDOR", "1");
    // click() does nothing on a disabled button, so these lines also show that both clear buttons
    // work while a row is being typed.
    f.BTNLIMPAIE_INDICADOR->click();
    f.BTNLIMPAVENDEDOR->click();
    EXPECT_TRUE(f.QRY.FieldByName("IE_INDICADOR").IsNull());
    EXPECT_TRUE(f.QRY.FieldByName("ID_VENDEDOR").IsNull());
    f.QRY.Cancel();
    f.hide();
}

TEST_F(PersonFixture, MessagingPageTakesThePhoneWithTheCountryCode) {
    struct Case {
        std::string phone, expected;
    };
    const std::string tooShort =
        "Informe o Telefone com Código de Área!\r\nDeve conter 11 caracteres numéricos.\r\nExemplo: 51 99999 9999";
    // Punctuation is dropped first. "51 99999 9999" leaves 11 digits and gets 55 in front, while
    // the 13 digits of "+55 (51) 99999-9999" already carry it. With 11 digits a leading 55 is an
    // area code, so the prefix is still added and 5555999999999 results. "51 9999-999" leaves only
    // 9 digits and is refused.
    const Case cases[] = {
        {"51 99999 9999", "https://api.whatsapp.com/send?phone=5551999999999"},
        {"+55 (51) 99999-9999", "https://api.whatsapp.com/send?phone=5551999999999"},
        {"55 99999 9999", "https://api.whatsapp.com/send?phone=5555999999999"},  // area code 55
        {"1 212 555 01234", "https://api.whatsapp.com/send?phone=55121255501234"},
        {"51 9999-999", tooShort},
        {"", tooShort},
    };
    TFormPESSOA f;
    NewPerson(f, "F");
    for (const auto& c : cases) {
        // Cleared for each case, or a page opened earlier could pass for the current one.
        opened.clear();
        Set(f, "CONTATO_FONE2", c.phone);
        const std::string failure = Failure([&] { f.OpenWhatsApp(2); });
        // Gives the page on success and the message on refusal. If nothing failed and nothing
        // opened, the result is empty and matches neither.
        EXPECT_EQ(failure.empty() && !opened.empty() ? opened.back() : failure, c.expected) << c.phone;
    }
    f.QRY.Cancel();
}

TEST_F(PersonFixture, RoleEntriesRefuseTheWrongPeople) {
    const int natural = AddPerson("F");
    const int foreign = AddPerson("E");
    const int bare = AddPerson("J");
    // Has complete contact data and a CNPJ of its own, so it gets as far as the rule that allows a
    // single technical contact.
    const int contact = AddPerson("J", {{"DOCUMENTO", "99887766000105"}, {"CONTATO_NOME", "RAFAEL"},
                                        {"CONTATO_EMAIL1", "rafael@exemplo.com.br"}, {"CONTATO_FONE1", "5133334444"}});
    // Makes the company without contact data the registered one; its document and name then appear
    // in the message for the second candidate.
    Exec("INSERT INTO RESPONSTECNICO (ID_PESSOA, DATA_CADASTRO, ATIVO) VALUES (" + std::to_string(bare) +
         ", '2024-01-01 10:00', 'S')");
    const std::string contacts =
        "Para definir este cadastro como Responsável Técnico da NF-e,\r\ndevem ser informados os dados de contato "
        "!\r\n\r\nNome, E-mail 1 e Telefone 1.";
    struct Case {
        int id;  // 0: an empty list
        const char* entry;
        std::string expected;
    };
    // The order of the checks shows here: the registered company asks for the role again and is
    // told about its missing contact data, not that somebody already holds the role.
    const Case cases[] = {
        {0, "MenuVENDEDOR", "Selecione uma Pessoa Física ou Jurídica !"},
        {0, "MenuTRANSPORTADOR", "Selecione uma Pessoa Física ou Jurídica !"},
        {0, "MenuOPERADOR", "Selecione uma Pessoa Física !"},
        {foreign, "MenuUSUARIO", "O Usuário do Sistema deve ser Pessoa Física ou Jurídica !"},
        {foreign, "MenuCONTABILISTA", "O Usuário do Sistema deve ser Pessoa Física ou Jurídica !"},
        {bare, "MenuOPERADOR", "Operador do Sistema deve ser Pessoa Física !"},
        {1, "MenuRESPONSTECNICO", "Usuário do Sistema Não pode ser definido como Responsável Técnico!"},
        {natural, "MenuRESPONSTECNICO", "Selecione uma Pessoa Jurídica !"},
        {bare, "MenuRESPONSTECNICO", contacts},
        {contact, "MenuRESPONSTECNICO",
         "Já Existe um Responsável Técnico definido no Sistema!\r\n\r\nDocumento: 44556677000186\r\nNome: COMERCIO SUL "
         "LTDA"},
        {bare, "MenuTERMOCONSENTIMENTO",
         "Termo de Consentimento para Tratamento de Dados pessoais\r\n\r\nDisponível apenas para cadastro tipo Pessoa "
         "Física."},
        {natural, "MenuPEDIDOONLINE", "Selecione um Cadastro do tipo Pessoa Jurídica !"},
    };
    TFormPESSOA f;
    for (const auto& c : cases) {
        if (c.id) {
            // Replaces the form's query to load exactly one person, whatever the search boxes
            // hold.
            f.QRY.Close();
            f.QRY.SQL.Clear();
            f.QRY.SQL.Add("SELECT * FROM PESSOA WHERE ID = " + std::to_string(c.id));
            f.QRY.Open();
        } else {
            // No person has this document, so the search leaves an empty list.
            f.EDTPESQUISADOC->setText("00000000000");
            f.BTNBUSCAClick();
        }
        EXPECT_EQ(Run(f, c.entry), c.expected) << c.id << " " << c.entry;
    }

    // "Usuário do Sistema" is offered only on the company's own row
    f.EDTPESQUISADOC->clear();
    Select(f, 1);
    // The entries are enabled or disabled as the menu is about to open; the signal is emitted by
    // hand because the menu is never shown.
    Q_EMIT f.PopupMenuPERFIL->aboutToShow();
    EXPECT_TRUE(f.PopupMenuPERFIL->findChild<QAction*>("MenuUSUARIO")->isEnabled());
    Select(f, natural);
    Q_EMIT f.PopupMenuPERFIL->aboutToShow();
    EXPECT_FALSE(f.PopupMenuPERFIL->findChild<QAction*>("MenuUSUARIO")->isEnabled());
    EXPECT_FALSE(f.PopupMenuPERFIL->findChild<QAction*>("MenuOPERADOR")->isEnabled());

    std::vector<int> previewed;
    // Assigned only now: the refused consent entry in the table above must not get as far as a
    // preview.
    reports.ConsentTerm = [&](int id) { previewed.push_back(id); };
    EXPECT_EQ(Run(f, "MenuTERMOCONSENTIMENTO"), "");
    EXPECT_EQ(previewed, std::vector<int>{natural});

    // an accepted entry opens the role's editor for the person
    std::string shownEditor;
    // Queued before the entry is run, since the editor is modal and Run does not return until it
    // closes. The callback notes the editor's name and hides it, which ends the modal loop;
    // without it the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* editor = QApplication::activeModalWidget()) {
            shownEditor = editor->objectName().toStdString();
            editor->hide();
        }
    });
    EXPECT_EQ(Run(f, "MenuVENDEDOR"), "");
    EXPECT_EQ(shownEditor, "FormPessoaVendedor");
}

TEST_F(PersonFixture, OnlineOrderPostingSendsTheCompanyOverHttps) {
    // The server uses a self-signed certificate, which a client would normally reject; the form is
    // told below to trust exactly this one.
    auto identity = qk::test::MakeSelfSignedIdentity(dir.path());
    qk::test::LocalHttpServer server(
        [](const qk::test::RecordedRequest&) { return qk::test::CannedReply(200, "Cadastro atualizado"); }, identity);
    // The address must be written after the server has started, as only then is its base URL
    // known.
    qk::test::WriteFile(dir / "Instalacao.ini", "[INSTALACAO]\r\nENDERECO_PEDIDOS_ONLINE=" + server.BaseUrl() + "/\r\n");
    const int id = AddPerson("J", {{"CONTATO_EMAIL1", "compras@sul.com.br"}, {"NOME", "SUL & CIA"}});
    TFormPESSOA f;
    f.OnlineHttp.trustedCertificates = identity.certificate;
    Select(f, id);
    EXPECT_EQ(Run(f, "MenuPEDIDOONLINE"), "");
    const auto requests = server.Requests();
    // Stops the test here if the request was not sent exactly once, since the lines below index
    // the first one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/pedidos/?class=AtualizaPessoa");
    // docreg is the document of person 1, the sender, and dc that of the selected company. Values
    // are percent-encoded, so the & inside "SUL & CIA" becomes %26 and cannot split the body into
    // another field. The empty second e-mail is still sent.
    EXPECT_EQ(requests[0].body, "docreg=11222333000181&cd=" + std::to_string(id) +
                                    "&dc=44556677000186&nm=SUL%20%26%20CIA&em1=compras%40sul.com.br&em2=");
    EXPECT_EQ(LastShown(), "Cadastro atualizado");

    // Replaces the whole file while the form is open. The new address is used at once, so the form
    // reads the setting when the entry is chosen and not when it is created. The other page has no
    // key, hence the message naming it.
    qk::test::WriteFile(dir / "Instalacao.ini", "[INSTALACAO]\r\nPAGINA_RECEITA_CNPJ=https://receita.example/cnpj\r\n");
    EXPECT_EQ(Run(f, "MenuSITERECEITA"), "");
    EXPECT_EQ(opened, std::vector<std::string>{"https://receita.example/cnpj"});
    EXPECT_EQ(Run(f, "MenuSITESEFAZRS"),
              "Endereço da página não informado (PAGINA_SEFAZ_RS_CONTRIBUINTE em Instalacao.ini).");
}

TEST_F(PersonFixture, CnpjLookUpFillsTheRowAndFindsTheCityByName) {
    // Filled by position: name, trade name, postcode, street, number, complement, district, city,
    // state.
    registry.company = {"SUL COMERCIO LTDA", "SUL", "92.010-000", "AV GUILHERME SCHELL", "500", "SALA 1",
                        "CENTRO",            "CANOAS", "RS"};
    TFormPESSOA f;
    f.show();
    EXPECT_FALSE(f.PopupMenuCONSULTASITE->findChild<QAction*>("MenuBUSCARRECEITA")->isEnabled())
        << "only a row being typed takes the answer";
    NewPerson(f, "F");
    EXPECT_TRUE(f.PopupMenuCONSULTASITE->findChild<QAction*>("MenuBUSCARRECEITA")->isEnabled());
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "Informe o CNPJ com 14 caracteres!");
    Set(f, "TIPO", "J");
    Set(f, "DOCUMENTO", "4455667700018");
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "Informe o CNPJ com 14 caracteres!");
    Set(f, "DOCUMENTO", "44556677000186");
    // The two refusals above came before any request was made.
    EXPECT_TRUE(registry.asked.empty());

    // The answerer sees the emptied text at the next prompt and closes it without a code.
    typedCaptcha.clear();
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "");
    EXPECT_TRUE(registry.asked.empty()) << "a cancelled prompt asks nothing";
    EXPECT_EQ(Get(f, "NOME"), "ANA SOUZA");

    typedCaptcha = "ab12";
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "");
    EXPECT_EQ(registry.asked, std::vector<std::string>{"44556677000186|AB12"});
    struct Expect {
        const char* field;
        const char* value;
    };
    // The city code is found through the name: CANOAS in RS gives 4304606, replacing the 4314902
    // the row started with. The postcode loses its punctuation. The complement "SALA 1" from the
    // registry is not carried over.
    for (auto [field, value] : {Expect{"NOME", "SUL COMERCIO LTDA"}, {"FANTASIA", "SUL"}, {"CEP", "92010000"},
                                {"ENDERECO", "AV GUILHERME SCHELL"}, {"ENDER_NUMERO", "500"},
                                {"ENDER_COMPLEMENTO", ""}, {"ENDER_BAIRRO", "CENTRO"}, {"UF_CIDADE", "RS"},
                                {"ID_CIDADE", "4304606"}, {"ID_PAIS", "1058"}})
        EXPECT_EQ(Get(f, field), value) << field;
    EXPECT_EQ(Save(f), "");

    // A row being altered takes the answer just as a new one does.
    f.BTNALTERACAOClick();
    // An unknown city clears the code instead of keeping 4304606, which would no longer belong to
    // the address received.
    registry.company.Cidade = "CIDADE NENHUMA";
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "");
    EXPECT_TRUE(f.QRY.FieldByName("ID_CIDADE").IsNull()) << "no city of that name";

    registry.found = false;
    Set(f, "NOME", "TYPED");
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "");
    EXPECT_EQ(Get(f, "NOME"), "TYPED") << "a company the registry does not know changes nothing";

    // With no factory set, the look-up is refused with a message.
    qk::taxregistry::SetCnpjLookupFactory({});
    EXPECT_EQ(Run(f, "MenuBUSCARRECEITA"), "Consulta ao cadastro da Receita Federal não disponível nesta instalação.");
    f.QRY.Cancel();
    f.hide();
}

TEST_F(PersonFixture, CpfLookUpTakesTheNameAndShowsTheStatus) {
    registry.person = {"ANA SOUZA OLIVEIRA", "REGULAR"};
    TFormPESSOA f;
    NewPerson(f, "J");
    auto lookUp = [&] { return Failure([&] { f.BTNCONSULTACPFClick(); }); };
    // The row holds a 14-digit CNPJ here. The length is checked before the birth date, which is
    // still missing at this point.
    EXPECT_EQ(lookUp(), "Informe o CPF com 11 caracteres!");
    Set(f, "TIPO", "F");
    Set(f, "DOCUMENTO", "1114447773");
    EXPECT_EQ(lookUp(), "Informe o CPF com 11 caracteres!");
    Set(f, "DOCUMENTO", "11144477735");
    EXPECT_EQ(lookUp(), "Informe a Data de Nascimento!");
    // Set as a date value, so the test does not depend on how text would be read as a date.
    f.QRY.FieldByName("DATA_NASCIMENTO").SetAsDateTime(qk::DateTime::FromDate(1990, 5, 17));
    EXPECT_EQ(lookUp(), "");
    // A single entry: none of the three refusals above reached the registry.
    EXPECT_EQ(registry.asked, std::vector<std::string>{"11144477735|AB12|17/05/1990"});
    EXPECT_EQ(Get(f, "NOME"), "ANA SOUZA OLIVEIRA");
    EXPECT_EQ(LastShown(), "Nome encontrado:\r\nANA SOUZA OLIVEIRA\r\n\r\nSituação: REGULAR");

    // An unknown person is reported in a dialog and is not a failure, so lookUp returns "" and the
    // text has to be read from the last dialog.
    registry.found = false;
    EXPECT_EQ(lookUp(), "");
    EXPECT_EQ(LastShown(), "CPF e Data de nascimento informados não encontrado!");
    f.QRY.Cancel();
}

TEST_F(PersonFixture, CaptchaPromptLoadsItsPictureAndNeedsTheCode) {
    // Built directly and never shown, so the answerer, which waits for a show event, does not
    // interfere.
    TFormCaptchaCNPJ prompt;
    EXPECT_TRUE(prompt.TimerCAPTCHA.isActive());
    EXPECT_EQ(prompt.TimerCAPTCHA.interval(), 1000);
    // the event loop runs until the timer has fired
    QDeadlineTimer limit(60000);
    // The deadline keeps the test from hanging if the timer never fires; the next check then fails
    // instead.
    while (prompt.TimerCAPTCHA.isActive() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_FALSE(prompt.TimerCAPTCHA.isActive());
    EXPECT_EQ(registry.captchas, 1) << "the first picture comes by itself";
    EXPECT_FALSE(prompt.ImageCAPTCHA->pixmap().isNull());
    // The refresh link asks for another picture, so the count goes from 1 to 2.
    Q_EMIT prompt.LabelATUALIZAR->linkActivated("#");
    EXPECT_EQ(registry.captchas, 2);
    // Confirming without a code is refused and leaves the result at None, so a caller cannot take
    // the prompt for confirmed.
    EXPECT_EQ(Failure([&] { prompt.BTNCONFIRMARClick(); }), "Informe o Código Captcha!");
    EXPECT_EQ(prompt.GetModalResult(), qk::ui::ModalResult::None);
    // The code comes back in capitals whatever case was typed, which is why the look-ups above
    // receive "AB12".
    QTest::keyClicks(prompt.EDTCAPTCHA, "x7k");
    EXPECT_EQ(prompt.Captcha(), "X7K");
    prompt.BTNCONFIRMARClick();
    EXPECT_EQ(prompt.GetModalResult(), qk::ui::ModalResult::Ok);
}

}  // namespace
