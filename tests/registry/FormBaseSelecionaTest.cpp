/*
 * Drives the search dialogs that pick a person, an e-mail address, a city or a country, and checks
 * what they list and how they end. A test inserts its rows by SQL, fills the dialog's boxes,
 * clicks BTNBUSCA and reads the rows back from the dialog's own QRY. Where the way of closing
 * matters, RunModal runs a lambda while the dialog is open and returns its modal result. The
 * chosen row stays current in QRY after that, which is how a caller gets it. Messages shown on the
 * way are collected by the fixture, so an empty Shown() means the user was told nothing.
 */
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

#include "RegistryTesting.h"
#include "app/Tables.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RadioGroup.h"
#include "registry/FormBase.h"
#include "registry/FormSelecionaCidade.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/PersonScreens.h"

namespace qk::registry {
namespace {

using test::Click;
using ui::ModalResult;

// Seeds five cities: two in RS, one in SP and two with UF 'EX' whose ID_PAIS is a foreign country.
// The city and country pickers list these rows directly; the person search joins to them.
class Pickers : public test::RegistryDb {
protected:
    void SetUp() override {
        test::RegistryDb::SetUp();
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (4314902, 1058, 'PORTO ALEGRE', 'RS', 'S')");
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (4304606, 1058, 'CANOAS', 'RS', 'S')");
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (3550308, 1058, 'SÃO PAULO', 'SP', 'S')");
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (9999999, 1600, 'CHINA', 'EX', 'S')");
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF, ATIVO) VALUES (9999998, 2496, 'ESTADOS UNIDOS', 'EX', 'S')");
    }
    // The extra columns and values are pasted into the statement as they stand, so each string
    // must begin with a comma and both must name the same number of items in the same order. A
    // quote inside nome has to be doubled by the caller. UF_CIDADE is 'RS' whatever city is given.
    void AddPerson(int id, const char* tipo, const std::string& doc, const std::string& nome, int cidade = 4314902,
                   int pais = 1058, const std::string& extraColumns = "", const std::string& extraValues = "") {
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, ID_CIDADE, "
             "ID_PAIS, UF_CIDADE" +
             extraColumns + ") VALUES (" + std::to_string(id) + ", '2024-01-01 00:00', 'S', '" + tipo + "', 'N', '" +
             doc + "', '" + nome + "', " + std::to_string(cidade) + ", " + std::to_string(pais) + ", 'RS'" +
             extraValues + ")");
    }
    // Turns a person already added into the company that uses the program, by giving it a USUARIO
    // row.
    void MakeCompany(int personId) {
        Exec("INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO) VALUES (" +
             std::to_string(personId) + ", '2024-01-01 00:00', 'S', 1)");
        // The data module's query was opened before the row existed; it shows the company only
        // after being opened again.
        dm->QRYUSUARIO.Close();
        dm->QRYUSUARIO.Open();
    }
    // Keeps the order of the dataset, so comparing the result also checks the sorting. The walk
    // leaves the cursor at the end; position it again before reading a current row.
    static std::vector<std::string> Column(db::Dataset& ds, const std::string& field) {
        std::vector<std::string> v;
        for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName(field).AsString());
        return v;
    }
    static std::vector<std::string> Names(db::Dataset& ds) { return Column(ds, "NOME"); }
    using Strings = std::vector<std::string>;
};

// Runs a table of searches through one dialog, covering name, document, kind, phone and contact
// each on its own.
TEST_F(Pickers, PersonSearchFiltersByEveryBoxAndKind) {
    AddPerson(1, "F", "11144477735", "ANA SILVA", 4314902, 1058, ", CONTATO_FONE1, CONTATO_EMAIL1",
              ", '5133334444', 'ana@casa.com'");
    AddPerson(2, "J", "11222333000181", "BETA COMERCIO LTDA", 4304606, 1058, ", CONTATO_NOME, CONTATO_FONE2",
              ", 'CARLOS', '5199998888'");
    // City 9999999 belongs to country 1600 while this person says 1058. The search matches city
    // and country together, so the person is missing even from the first case, which has no
    // filter, and "ana" finds only ANA SILVA.
    AddPerson(3, "F", "22233344405", "ANA DO EXTERIOR", 9999999, 1058);  // city of another country
    AddPerson(4, "J", "99888777000166", "SÃO JOSÉ MERCADO", 4314902, 1058);
    TFormSelecionaPessoa p;
    struct Case {
        const char* nome;
        const char* doc;
        int kind;
        const char* fone;
        const char* contato;
        Strings expected;
    };
    // Kind 0 lists both kinds, 1 the 'F' rows and 2 the 'J' rows. The document must match whole:
    // 112223330001 finds nobody although it begins a stored one. Phone and contact match inside
    // either of their columns, as 9999 in 5199998888, but a single character does not filter: "9"
    // still lists SÃO JOSÉ MERCADO, which has no phone.
    const Case cases[] = {
        {"", "", 0, "", "", {"ANA SILVA", "BETA COMERCIO LTDA", "SÃO JOSÉ MERCADO"}},
        {"ana", "", 0, "", "", {"ANA SILVA"}},
        {"", "", 1, "", "", {"ANA SILVA"}},
        {"", "", 2, "", "", {"BETA COMERCIO LTDA", "SÃO JOSÉ MERCADO"}},
        {"", "11222333000181", 0, "", "", {"BETA COMERCIO LTDA"}},
        {"", "112223330001", 0, "", "", {}},
        {"", "", 0, "9999", "", {"BETA COMERCIO LTDA"}},
        {"", "", 0, "9", "", {"ANA SILVA", "BETA COMERCIO LTDA", "SÃO JOSÉ MERCADO"}},
        {"", "", 0, "", "CARL", {"BETA COMERCIO LTDA"}},
        {"", "", 0, "", "@casa", {"ANA SILVA"}},
        {"", "", 0, "", "C", {"ANA SILVA", "BETA COMERCIO LTDA", "SÃO JOSÉ MERCADO"}},
        {"são", "", 0, "", "", {"SÃO JOSÉ MERCADO"}},
        {"SÃO", "", 0, "", "", {"SÃO JOSÉ MERCADO"}},
    };
    // The dialog is shared by the cases, so each round sets all five inputs; one left out would
    // carry over from the case before.
    for (auto& c : cases) {
        p.EDTPESQUISA->setText(QString::fromUtf8(c.nome));
        p.EDTPESQUISADOC->setText(c.doc);
        p.RadioGroupTIPO->setItemIndex(c.kind);
        p.EDTPESQUISAFONE->setText(c.fone);
        p.EDTPESQUISAEMAIL->setText(c.contato);
        Click(p, "BTNBUSCA");
        EXPECT_EQ(Names(p.QRY), c.expected) << "nome '" << c.nome << "' doc '" << c.doc << "' tipo " << c.kind
                                            << " fone '" << c.fone << "' contato '" << c.contato << "'";
    }
    // A search that finds nobody gives an empty list and no message.
    EXPECT_EQ(Shown(), Strings{});
}

// The company is a 'J' row like others, yet its USUARIO row makes the kind read "Usuário".
// Documents of 'F' and 'J' rows are shown with their punctuation, and the foreign one as stored.
// The expected values follow the order of the names.
TEST_F(Pickers, KindAndDocumentColumnsNameTheCompanyRowUsuario) {
    AddPerson(1, "F", "11144477735", "ANA");
    AddPerson(2, "J", "11222333000181", "EMPRESA PROPRIA");
    AddPerson(3, "E", "X123", "ESTRANGEIRO");
    MakeCompany(2);
    TFormSelecionaPessoa p;
    Click(p, "BTNBUSCA");
    EXPECT_EQ(Column(p.QRY, "CALC_TIPOPESSOA"), (Strings{"Pessoa Física", "Usuário", "Estrangeiro"}));
    EXPECT_EQ(Column(p.QRY, "CALC_DOCUMENTO"), (Strings{"111.444.777-35", "11.222.333/0001-81", "X123"}));
}

// The result is 0 for no match and -1 for several, so a caller can tell a unique person from a
// list the user must choose from. The two branches have names in the reverse order of their IDs,
// which shows that the list is sorted by name.
TEST_F(Pickers, FindByDocumentReturnsNoneOneOrSeveral) {
    AddPerson(1, "F", "11144477735", "ANA");
    AddPerson(2, "J", "11222333000181", "FILIAL B");
    AddPerson(3, "J", "11222333000181", "FILIAL A");
    TFormSelecionaPessoa p;
    EXPECT_EQ(p.FindByDocument("00000000000"), 0);
    EXPECT_TRUE(p.QRY.IsEmpty());
    EXPECT_EQ(p.FindByDocument("11144477735"), 1);
    EXPECT_EQ(p.FindByDocument("11222333000181"), -1);
    EXPECT_EQ(Names(p.QRY), (Strings{"FILIAL A", "FILIAL B"})) << "both stay listed, by name";
    EXPECT_EQ(p.EDTPESQUISADOC->text(), "11222333000181");
    // The punctuation is not stripped, so a caller must pass the digits as they are stored.
    EXPECT_EQ(p.FindByDocument("111.444.777-35"), 0) << "compared exactly";
}

// The filter is set before the search, and the search with empty boxes then leaves out the 'J'
// row.
TEST_F(Pickers, NaturalPersonsFilter) {
    AddPerson(1, "F", "11144477735", "MOTORISTA");
    AddPerson(2, "J", "11222333000181", "TRANSPORTADORA");
    TFormSelecionaPessoa p;
    p.FilterNaturalPersons();
    Click(p, "BTNBUSCA");
    EXPECT_EQ(Names(p.QRY), Strings{"MOTORISTA"});
}

// Before the first search there is no current row to hand over, so the button only shows a message
// and the modal result stays None.
TEST_F(Pickers, SelectRefusesAnEmptyListAndEndsWithOkOnARow) {
    TFormSelecionaPessoa p;
    Click(p, "BTNSELECIONAR");
    EXPECT_EQ(LastShown(), "Selecione um Registro na Lista!");
    EXPECT_EQ(p.GetModalResult(), ModalResult::None);
    AddPerson(7, "F", "11144477735", "ESCOLHIDA");
    auto r = test::RunModal(p, [&] {
        // Where the platform gives the test window no focus, focusWidget() is null and the focus
        // cannot be judged; the check then passes.
        EXPECT_TRUE(p.EDTPESQUISA->hasFocus() || QApplication::focusWidget() == nullptr);
        Click(p, "BTNBUSCA");
        // A double click on the grid chooses the current row and ends the dialog with Ok.
        p.DBGrid1->OnDblClick();
    });
    EXPECT_EQ(r, ModalResult::Ok);
    // The dialog is closed by now, but its query must still stand on the chosen row, with the city
    // name joined in.
    EXPECT_EQ(p.QRY.FieldByName("ID").AsInteger(), 7);
    EXPECT_EQ(p.QRY.FieldByName("NOME_CIDADE").AsString(), "PORTO ALEGRE");
}

// Delivers the key straight to the widget, so it arrives whether or not that widget has the focus.
// By Qt's rule a key press the widget does not accept goes on to its parent. The events carry no
// text, so nothing is typed.
void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

TEST_F(Pickers, EscClosesFromAFieldAndEnterOnTheFoundRowPicksIt) {
    AddPerson(7, "F", "11144477735", "ESCOLHIDA");
    {
        TFormSelecionaPessoa p;
        // Esc pressed inside a search field has to end the whole dialog, not just be swallowed by
        // the edit.
        EXPECT_EQ(test::RunModal(p, [&] {
                      p.EDTPESQUISA->setFocus();
                      Press(p.EDTPESQUISA, Qt::Key_Escape);
                  }),
                  ModalResult::Cancel);
    }
    TFormSelecionaPessoa p;
    auto r = test::RunModal(p, [&] {
        // Enter in a search field still moves on; on the list it picks the row
        Click(p, "BTNBUSCA");
        p.DBGrid1->setFocus();
        Press(p.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(r, ModalResult::Ok);
    EXPECT_EQ(p.QRY.FieldByName("ID").AsInteger(), 7);
    EXPECT_EQ(Shown(), Strings{});
}

// The person search keeps its place and size from one run to the next: a
// long name or address found does not widen it.
TEST_F(Pickers, PersonSearchKeepsItsSizeAndPlaceWhateverItFinds) {
    // The texts are far wider than a grid column, with a name of 88 characters and a trade name of
    // 120, so a layout that followed its contents would grow.
    const std::string longText(120, 'X');
    AddPerson(7, "J", "11222333000181", "EMPRESA " + std::string(80, 'N'), 4314902, 1058,
              ", FANTASIA, CONTATO_FONE1, CONTATO_FONE2, CONTATO_EMAIL1, CONTATO_EMAIL2",
              ", '" + longText + "', '5133334444', '5133335555', 'a" + std::string(60, 'e') + "@exemplo.com.br', 'b" +
                  std::string(60, 'f') + "@exemplo.com.br'");
    std::vector<QRect> seen;
    // Each run builds a new dialog and measures it before and after the search. The second run
    // shows that the place does not drift between runs either.
    for (int run = 0; run < 2; ++run) {
        TFormSelecionaPessoa p;
        test::RunModal(p, [&] {
            // Lets the showing and the first layout finish, so the first measurement is of the
            // settled window.
            QApplication::processEvents();
            seen.push_back(p.geometry());
            Click(p, "BTNBUSCA");
            // the layout settles in a few turns, each widget's change passed to its parent
            for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
            seen.push_back(p.geometry());
        });
    }
    // Two runs of two measurements. If the lambda had not run, the loop below would compare
    // nothing and pass.
    ASSERT_EQ(seen.size(), 4u);
    for (const QRect& g : seen) EXPECT_EQ(g, seen[0]);
}

// Types a text key by key, accented letters as a keyboard sends them.
void TypeInto(QWidget* box, const QString& text) {
    for (QChar ch : text) {
        // A plain ASCII character has a key of its own. One like "ã", code 227, has none here, so
        // it goes as an unknown key that carries the character as its text.
        if (ch.unicode() < 128)
            QTest::keyClick(box, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A clerk types a name as it comes, without its accents and in any case, and
// finds the person registered with them; what is typed is never SQL.
TEST_F(Pickers, ANameTypedWithoutItsAccentsFindsThePerson) {
    // The contact name is stored with accents and the address in mixed case, so the contact box is
    // tested for both differences.
    AddPerson(1, "F", "11144477735", "JOÃO DA SILVA", 4314902, 1058, ", CONTATO_NOME, CONTATO_EMAIL1",
              ", 'CONCEIÇÃO', 'Joao@Silva.com.br'");
    // The doubled quote is SQL for one, so the stored name reads COMÉRCIO D'ÁVILA LTDA.
    AddPerson(2, "J", "11222333000181", "COMÉRCIO D''ÁVILA LTDA");
    AddPerson(3, "F", "22233344405", "MARIA JOSÉ");
    // Accents may be typed or left out: "JOAO" and "joão da" both find JOÃO DA SILVA. The last
    // text is full of quotes and is compared as part of a name, so it finds nobody.
    const struct {
        const char* name;
        const char* contact;
        Strings found;
    } cases[] = {
        {"JOAO", "", {"JOÃO DA SILVA"}},
        {"joão da", "", {"JOÃO DA SILVA"}},
        {"Jose", "", {"MARIA JOSÉ"}},
        {"comercio d'avila", "", {"COMÉRCIO D'ÁVILA LTDA"}},
        {"SILVA", "", {"JOÃO DA SILVA"}},
        {"", "conceicao", {"JOÃO DA SILVA"}},
        {"", "JOAO@SILVA", {"JOÃO DA SILVA"}},
        {"x' OR ''='", "", {}},
    };
    for (const auto& c : cases) {
        // The checks run inside a lambda, where a failure would not say which case it belongs to.
        SCOPED_TRACE(c.name + std::string(" / ") + c.contact);
        TFormSelecionaPessoa p;
        test::RunModal(p, [&] {
            for (auto [box, text] : {std::pair{p.EDTPESQUISA, c.name}, {p.EDTPESQUISAEMAIL, c.contact}}) {
                box->setFocus();
                TypeInto(box, QString::fromUtf8(text));
            }
            Click(p, "BTNBUSCA");
            EXPECT_EQ(Names(p.QRY), c.found);
            p.Close();
        });
    }
    // The e-mail picker runs its own query, so matching without accents is checked there again.
    TFormSelecionaPessoaEmail e;
    test::RunModal(e, [&] {
        e.EDTPESQUISA->setFocus();
        QTest::keyClicks(e.EDTPESQUISA, "joao");
        Click(e, "BTNBUSCA");
        EXPECT_EQ(Names(e.QRY), Strings{"JOÃO DA SILVA"});
        e.Close();
    });
    EXPECT_EQ(Shown(), Strings{});
}

TEST_F(Pickers, CancelEndsWithoutAChoice) {
    TFormSelecionaCidade c;
    // Only Ok means that a row was chosen, so a caller needs no more than a result other than Ok.
    EXPECT_NE(test::RunModal(c, [&] { Click(c, "BTNCANCELAR"); }), ModalResult::Ok);
}

// A person with two addresses gives two rows, each with its address in CONTATO_EMAIL1, and one
// with no address gives none. SO SEGUNDO has only the second address and still appears, with a
// city and country that the person search would drop.
TEST_F(Pickers, EmailPickerListsOneRowPerStoredAddress) {
    AddPerson(1, "F", "11144477735", "DUAS CONTAS", 4314902, 1058, ", CONTATO_EMAIL1, CONTATO_EMAIL2",
              ", 'a@um.com', 'b@dois.com'");
    AddPerson(2, "J", "11222333000181", "SEM EMAIL");
    AddPerson(3, "J", "99888777000166", "SO SEGUNDO", 9999999, 1058, ", CONTATO_EMAIL2", ", 'c@tres.com'");
    TFormSelecionaPessoaEmail p;
    Click(p, "BTNBUSCA");
    auto emails = Column(p.QRY, "CONTATO_EMAIL1");
    // Sorted here so that the check does not depend on the order of the rows.
    std::sort(emails.begin(), emails.end());
    EXPECT_EQ(emails, (Strings{"a@um.com", "b@dois.com", "c@tres.com"})) << "no city join here";
    p.EDTPESQUISAEMAIL->setText("dois");
    Click(p, "BTNBUSCA");
    EXPECT_EQ(Column(p.QRY, "CONTATO_EMAIL1"), Strings{"b@dois.com"});
    EXPECT_EQ(Column(p.QRY, "CALC_TIPOPESSOA"), Strings{"Pessoa Física"});
}

// The state comes from the company, so MakeCompany has to run before the dialog is built.
TEST_F(Pickers, CityPickerStartsOnTheCompanyStateAndMatchesTheNameStart) {
    AddPerson(1, "J", "11222333000181", "EMPRESA");
    MakeCompany(1);
    TFormSelecionaCidade c;
    // Twenty-six states, the federal district and "EX" for abroad. The list has no blank first
    // entry: AC, AL and AM come before AP at index 3, and EX is last at 27.
    EXPECT_EQ(c.ComboBoxUF->count(), 28);
    EXPECT_EQ(c.ComboBoxUF->itemText(3), "AP");
    EXPECT_EQ(c.ComboBoxUF->itemText(27), "EX");
    test::RunModal(c, [&] {
        EXPECT_EQ(c.ComboBoxUF->currentText(), "RS");
        c.EDTPESQUISA->setText("can");
        Click(c, "BTNBUSCA");
        EXPECT_EQ(Names(c.QRY), Strings{"CANOAS"});
        c.EDTPESQUISA->setText("ALEGRE");
        Click(c, "BTNBUSCA");
        EXPECT_EQ(Names(c.QRY), Strings{}) << "the name must begin with the text";
        c.ComboBoxUF->setCurrentText("EX");
        c.EDTPESQUISA->clear();
        Click(c, "BTNBUSCA");
        EXPECT_EQ(c.QRY.RecordCount(), 2);
        c.Close();
    });
}

// The places abroad are the cities with UF 'EX', so the three Brazilian ones stay out. Unlike the
// city search, this one matches inside the name: "ina" finds CHINA.
TEST_F(Pickers, CountryPickerListsThePlacesAbroadByName) {
    TFormSelecionaPais p;
    p.EDTPESQUISA->setText("ina");
    Click(p, "BTNBUSCA");
    EXPECT_EQ(Names(p.QRY), Strings{"CHINA"});
    EXPECT_EQ(p.QRY.FieldByName("ID_PAIS").AsInteger(), 1600);
    p.EDTPESQUISA->clear();
    Click(p, "BTNBUSCA");
    EXPECT_EQ(Names(p.QRY), (Strings{"CHINA", "ESTADOS UNIDOS"}));
}

// The person registration as the picker's "Incluir" opens it.
class PersonStandIn : public TFormBase {
public:
    PersonStandIn()
        : TFormBase("FormPESSOA", "PESSOA", true,
                    [](db::Dataset& q) {
                        // Just the columns that the test fills or the base form handles. Nothing
                        // here sets REPETE_CADASTRO, so the "N" read later does not come from this
                        // class.
                        q.AddFields(app::tables::PESSOA, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "TIPO",
                                                          "REPETE_CADASTRO", "DOCUMENTO", "NOME", "ID_CIDADE", "ID_PAIS",
                                                          "UF_CIDADE"});
                    }) {}
};

// Hands the dialog whatever form the test's Create builds. Create must be set before the dialog
// asks, because calling an empty std::function throws.
struct ScriptedPersonScreens final : registry::PersonScreens {
    std::function<std::unique_ptr<TFormBase>()> Create;
    std::unique_ptr<TFormBase> CreatePersonForm() override { return Create(); }
};

TEST_F(Pickers, IncluirRegistersAPersonAndListsEveryoneWithItsDocument) {
    AddPerson(1, "J", "11222333000181", "MATRIZ");
    AddPerson(2, "F", "11144477735", "OUTRA");
    // Puts the next ID at 11, clear of the persons 1 and 2 inserted by hand.
    Exec("SET GENERATOR GEN_PESSOA TO 10");
    PersonStandIn* opened = nullptr;
    std::string title, repete;
    ScriptedPersonScreens screens;
    std::optional<ScopedPort<registry::PersonScreens>> screensPort;
    // Held in an optional so that the test can withdraw the screens halfway. Being declared after
    // the screens, it is also destroyed before them if the test ends early.
    screensPort.emplace(registry::PersonScreensPort, &screens);
    screens.Create = [&]() -> std::unique_ptr<TFormBase> {
        auto f = std::make_unique<PersonStandIn>();
        opened = f.get();
        // The click on "Incluir" blocks while the form is open, so the form's input is queued and
        // runs once its event loop turns. With the form as context, the call is dropped if the
        // form is gone by then.
        QTimer::singleShot(0, f.get(), [&] {
            title = opened->LabelTITULO_TOPO->text().toStdString();
            repete = opened->QRY.FieldByName("REPETE_CADASTRO").AsString();
            for (auto [field, value] : {std::pair{"TIPO", "J"}, {"DOCUMENTO", "11222333000181"}, {"NOME", "FILIAL"},
                                        {"ID_CIDADE", "4314902"}, {"ID_PAIS", "1058"}, {"UF_CIDADE", "RS"}})
                opened->QRY.FieldByName(field).SetAsString(value);
            Click(*opened, "BTNGRAVAR");
            // If the save was refused the form is still open; hiding it lets the test go on to its
            // checks.
            if (opened->isVisible()) opened->hide();
        });
        return f;
    };
    TFormSelecionaPessoa p;
    // These filters would all hide the new person: another name, another phone, and kind 1 while
    // FILIAL is a 'J'. The dialog has to clear them after the save.
    p.EDTPESQUISA->setText("XYZ");
    p.EDTPESQUISAFONE->setText("1234");
    p.RadioGroupTIPO->setItemIndex(1);
    // The dialog is not shown here, so isVisible() would be false in any case; isHidden() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(p.BTNINCLUSAO->isHidden());
    Click(p, "BTNINCLUSAO");
    screensPort.reset();
    EXPECT_EQ(title, "Incluir Novo Cadastro...");
    EXPECT_EQ(repete, "N");
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_EQ(p.RadioGroupTIPO->ItemIndex(), 0);
    EXPECT_EQ(p.EDTPESQUISA->text(), "");
    EXPECT_EQ(p.EDTPESQUISAFONE->text(), "");
    // The dialog searches by the document just registered, so MATRIZ, which shares it, is listed
    // too and OUTRA is not.
    EXPECT_EQ(Names(p.QRY), (Strings{"FILIAL", "MATRIZ"}));
    // Built after the port was emptied: with no registration screen to open, the button is hidden.
    TFormSelecionaPessoa without;
    EXPECT_TRUE(without.BTNINCLUSAO->isHidden());
}

}  // namespace
}  // namespace qk::registry
