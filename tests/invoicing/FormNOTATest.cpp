// The invoice window shown offscreen and driven as a user drives it: keys,
// buttons, the dialogs it opens, down to a note authorised by the stand-in
// authority with its accounts and stock.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ScrollBox.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "invoicing/DFeFiscalServices.h"
#include "invoicing/FormNOTA.h"
#include "invoicing/FormNOTADestinatario.h"
#include "invoicing/FormNOTAItem.h"
#include "invoicing/FormNotaParcela.h"
#include "invoicing/FormSelecionaNota.h"
#include "invoicing/NoteFixture.h"
#include "platform/report/Output.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Port.h"
#include "registry/FiscalServices.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormFormaPagamento.h"
#include "registry/FormPrazoParcelamento.h"
#include "registry/FormPESSOA.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/RegistryTesting.h"
#include "support/AuthorityLedger.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TestCertificates.h"

using namespace qk;

namespace {

// Answers the window's questions by their text: Yes where listed, the
// default button elsewhere; every box is recorded.
struct Answers final : ui::DialogPort {
    // The constructor installs this object as the one dialog port and the destructor sets the port
    // back to null, not to whatever was there before. Two of them alive at once would leave no
    // port as soon as either goes, so a test that needs other answers ends the first in its own
    // block.
    explicit Answers(std::vector<std::string> yes) : yes(std::move(yes)) { ui::SetDialogPort(this); }
    ~Answers() override { ui::SetDialogPort(nullptr); }
    // Matching is by substring, so a piece of the question is enough, and an empty list gives each
    // box its default button. The text is recorded before it is answered, which lets a test check
    // which questions came up and in what order.
    ui::MsgButton Show(const ui::Message& m) override {
        shown.push_back(m.text);
        for (const std::string& y : yes)
            if (m.text.find(y) != std::string::npos) return ui::MsgButton::Yes;
        return m.defaultButton;
    }
    std::string PickFile(const ui::FileRequest&) override { return {}; }
    std::string PickFolder(const std::string&, const std::string&) override { return {}; }
    // Left open to change on purpose: a handler may replace the list while a dialog is up, so that
    // the same question is declined earlier and accepted later.
    std::vector<std::string> yes, shown;
};

// The dialogs expected to open, in order, each handled as it comes up. One
// that nobody expects, or one that stays open, is closed after a few
// seconds and reported, so that a test never hangs.
class ModalScript {
public:
    // Wraps a handler written for one dialog type into one that takes any widget. A dialog of
    // another type makes the step return false without running the handler, and the step stays at
    // the front of the queue.
    template <class T>
    void Expect(std::function<void(T&)> handle) {
        steps_.push_back({[handle](QWidget* w) {
            auto* t = dynamic_cast<T*>(w);
            if (!t) return false;
            handle(*t);
            return true;
        }});
    }
    // Call it before the action that opens the dialogs. That action blocks inside the dialog's own
    // event loop, and the timer keeps ticking there, which is how a step can run while the test's
    // code is still waiting. The outer window is remembered because it is modal too and must not
    // be taken for a dialog.
    void Start(QWidget* outer) {
        outer_ = outer;
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    // A step leaves the queue only after its handler has returned true, so an empty queue means
    // that the expected dialogs came up and were handled to the end.
    bool Done() const { return steps_.empty(); }
    std::vector<std::string> problems;

private:
    struct Step {
        std::function<bool(QWidget*)> handle;
    };
    // Runs every 20 ms on the topmost modal widget. With nothing modal but the outer window the
    // clock is cleared, so time spent between dialogs never counts against the next one.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == outer_) {
            since_ = {};
            return;
        }
        if (modal == handled_) {
            // the handler's own dialog, still open: give it a moment
            if (Stuck()) Close(modal, "a dialog stayed open after its step: ");
            return;
        }
        if (!steps_.empty()) {
            // A copy, so the handler does not depend on the queue's own element while it runs. The
            // entry is popped after the handler returns: until then a dialog opened from inside
            // the handler would still meet this same step.
            auto step = steps_.front();
            QPointer<QWidget> guard(modal);
            handled_ = modal;
            since_ = {};
            if (step.handle(modal)) {
                steps_.pop_front();
                return;
            }
            handled_ = nullptr;
        }
        if (Stuck()) Close(modal, "an unexpected dialog: ");
    }
    // The first call only starts the clock and returns false; a later one returns true once more
    // than five seconds have passed. Whoever sees the dialog change has to clear since_, or the
    // next dialog would inherit the time already spent.
    bool Stuck() {
        const auto now = std::chrono::steady_clock::now();
        if (since_ == std::chrono::steady_clock::time_point{}) since_ = now;
        return now - since_ > std::chrono::seconds(5);
    }
    // A ui::Form is ended by setting its modal result and hiding it, any other widget by close().
    // The class name and title go into problems, which the tests compare with an empty list. The
    // clock is cleared so that a dialog lying underneath gets its own five seconds.
    void Close(QWidget* modal, const std::string& why) {
        problems.push_back(why + modal->metaObject()->className() + " " + modal->windowTitle().toStdString());
        if (auto* form = dynamic_cast<ui::Form*>(modal)) {
            form->SetModalResult(ui::ModalResult::Cancel);
            form->hide();
        } else {
            modal->close();
        }
        since_ = {};
    }
    std::deque<Step> steps_;
    QTimer timer_;
    QWidget* outer_ = nullptr;
    // A QPointer turns null when its dialog is destroyed. With a plain pointer, a second item
    // editor created at the address of the first would look already handled and its step would
    // never run.
    QPointer<QWidget> handled_;
    // The zero time point means that the clock is not running.
    std::chrono::steady_clock::time_point since_{};
};

// Qt gives the keyboard focus only within the active window, and offscreen no user activates one,
// so the window is activated by hand. Processing the events delivers the focus changes before the
// next key is sent.
void Focus(QWidget* w) {
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    QApplication::processEvents();
}

// Types into a data-aware edit and leaves it, so that its field takes the text.
void Type(QWidget* edit, const std::string& text, QWidget* next) {
    // The old text of a line edit is selected so that the typing replaces it; in another kind of
    // widget the text goes in at the cursor. The next widget must be a different one that accepts
    // focus, since it is the leaving that hands the text to the field.
    Focus(edit);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    Focus(next);
}

// Adds to the note fixture what the window's lists need: two ways of paying, one term tied to the
// second of them, and prices for the two stock items. The base SetUp has to run first, because the
// statements work on the database and the items it prepares.
struct NoteWindow : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        AddConsumer();
        // The prices are chosen for round totals: 10 units at 5 and 5 units at 10 make the 100
        // that the first test expects.
        for (const char* sql : {
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
                 "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')",
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (2, "
                 "'2024-01-01 10:00', 'S', '15', 'BOLETO')",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, ID_FORMAPAGAMENTO, MANUAL) "
                 "VALUES (1, '2024-01-01 10:00', 'S', '30,60,90', 2, 'N')",
                 "UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 5, ICMSSN_TRIBUTACAO = '102' WHERE ID = 1",
                 "UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 10, ICMSSN_TRIBUTACAO = '102' WHERE ID = 2",
             })
            Exec(sql);
    }

    // The person search as a user fills it and picks the person.
    static void PickConsumer(ModalScript& script) {
        // Two steps, in the order the window opens the dialogs: the person search, then the
        // recipient editor that follows it with the person already filled in. The script must meet
        // them in that order.
        script.Expect<registry::TFormSelecionaPessoa>([](registry::TFormSelecionaPessoa& s) {
            s.EDTPESQUISADOC->setText("52998224725");
            s.BTNBUSCAClick();
            s.BTNSELECIONAR->click();
        });
        script.Expect<invoicing::TFormNOTADestinatario>(
            [](invoicing::TFormNOTADestinatario& d) { d.BTNGRAVAR->click(); });
    }
    // The item editor: the code typed and left, the quantity typed, Gravar.
    static void TypeItem(ModalScript& script, const std::string& code, const std::string& quantity) {
        // Code and quantity are captured by value because the handler runs later from the timer,
        // when the caller's arguments may be gone. The code's edit is expected to be empty, while
        // the quantity is selected first so that the typing replaces what it holds.
        script.Expect<invoicing::TFormNOTAItem>([code, quantity](invoicing::TFormNOTAItem& item) {
            QApplication::setActiveWindow(&item);
            QApplication::processEvents();
            Focus(item.EDITCODIGO_PRODUTO);
            QTest::keyClicks(item.EDITCODIGO_PRODUTO, QString::fromStdString(code));
            // Moving on to the quantity is what leaves the code's edit, as a user does with Tab,
            // before the quantity is typed.
            Focus(item.DBEditQUANTIDADE_COM);
            item.DBEditQUANTIDADE_COM->selectAll();
            QTest::keyClicks(item.DBEditQUANTIDADE_COM, QString::fromStdString(quantity));
            item.BTNGRAVAR->click();
        });
    }
    // A note of 100,00 to the consumer in cash that passes every check; saved when asked.
    void SavedNote(invoicing::NotaEngine& e, bool save = true) {
        // One unit at 100, matched by the single payment of 100 below; a different price needs the
        // payment changed with it. Without the save the note stays in the engine's datasets, for
        // tests that save through the window or expect the save to be refused.
        NewNoteWith(e, {{1, 1, 100}});
        e.CopyRecipient(2);
        db::Query& n = e.QRYNOTA;
        n.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
        n.FieldByName("TOTAL_TRIBUTOS_VALOR").SetAsFloat(12.5);
        n.FieldByName("OBS_COMPLEMENTAR").SetAsString("PEDIDO 123");
        Payment(e, 1, "01", 100);
        if (save) e.SaveNote();
    }
    // Reads the table and not the window's dataset, so it tells what was stored rather than what
    // the screen holds. The column name goes into the SQL as it is.
    std::string Column(int id, const std::string& column) {
        return Scalar("SELECT " + column + " FROM NOTA WHERE ID = " + std::to_string(id));
    }
};

}  // namespace

// The whole path in one go: the dialogs are queued first, then the window is driven by keys and
// clicks, and the outcome is compared in the row, the authority's ledger, the receivables, the
// stock and the printed page.
TEST_F(NoteWindow, ANoteTypedInTheWindowIsSavedSentAndAuthorised) {
    UseSendingAuthority();
    test::PreviewTaker prints;
    // Both questions need a Yes for the note to go out; any other box takes its default button.
    Answers answers({"Confirma enviar ?", "Deseja Continuar mesmo Assim ?"});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    // Queued in the order of the keys below: F1 opens the search and the recipient editor, and
    // each F4 opens one item editor.
    PickConsumer(script);
    TypeItem(script, "100", "10");
    TypeItem(script, "200", "5");
    std::string page;
    // The actions run while the window is modal. A key that opens dialogs comes back only when
    // they have closed, so the lines can follow each other like a user's steps without any waiting
    // in between.
    test::RunModal(f, [&] {
        script.Start(&f);
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        QTest::keyClick(&f, Qt::Key_F4);
        QTest::keyClick(&f, Qt::Key_F4);
        // a consumer, the order's number in the additional information
        f.FindControl<ui::DBRadioGroup>("DBRadioGroupCONSFINAL")->Button(1)->click();
        Focus(f.DBMemo1);
        f.DBMemo1->selectAll();
        QTest::keyClicks(f.DBMemo1, "PEDIDO 123");
        // on the term of 30, 60 and 90 days
        f.PageControlNOTA->setCurrentIndex(ui::PageIndex(*f.PageControlNOTA, f.FindControl<QWidget>("TabSheetCOBRPAGTO")));
        f.RadioGroupVISTAPRAZO->Button(1)->click();
        ui::DBLookupComboBox* term = f.DBLookupComboBoxPRAZO;
        term->setCurrentIndex(term->findText("30,60,90"));
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand; otherwise the window would not learn of the term.
        Q_EMIT term->activated(term->currentIndex());
        // The instalments are made before saving, since the receivables checked further down come
        // from them.
        f.Button("BTNGERAPARCELAS")->click();
        f.Button("BTNGRAVAR")->click();
        // Read while the window is still open, to catch the page it turned to by itself after
        // sending.
        page = f.PageControlNOTA->tabText(f.PageControlNOTA->currentIndex()).toStdString();
    });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    const int id = f.Engine().NoteId();
    // A fatal check: every query below uses this id. The recorded questions are printed because an
    // unexpected one is the likeliest reason for a note that was not saved.
    ASSERT_GT(id, 0) << ::testing::PrintToString(answers.shown);
    EXPECT_EQ(page, "Emissão / Situação");
    // The protocol is looked up in the ledger by the key stored in the row, so a note authorised
    // under another key would not pass.
    const std::string key = Column(id, "NFE_CHAVE");
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key)) << ::testing::PrintToString(answers.shown);
    EXPECT_EQ(Column(id, "NFE_CSTAT"), "100");
    // 10 × 5 + 5 × 10 = 100.
    EXPECT_EQ(Column(id, "VALOR_TOTAL_NOTA"), "100");

    const std::string xml = Column(id, "NFE_XML");
    ExpectSchemaValidAndSigned(xml);

    // the term's three receivables in cents, one exit per item
    EXPECT_EQ(Scalar("SELECT LIST(V, ' / ') FROM (SELECT CAST(VALOR_CONTA AS NUMERIC(18, 4)) AS V FROM CONTA WHERE ID_NOTA = " +
                     std::to_string(id) + " AND ATIVO = 'S' ORDER BY DATA_VENCIMENTO)"),
              "33.3400 / 33.3300 / 33.3300");
    // Counts the whole table, which works because this note is the only one in the test's database
    // to move stock.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S' AND ES = 'S'"), "2");

    // the DANFE printed shows the key and the total
    ASSERT_EQ(prints.shown.size(), 1u);
    const auto pdf = dir / "danfe.pdf";
    report::SavePDF(prints.shown[0], pdf.string());
    std::string text = test::PdfText(pdf);
    // Only the digits are kept and joined, so that spaces or line breaks inside the printed key do
    // not hide it from the search.
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    EXPECT_NE(digits.find(key), std::string::npos) << text;
    EXPECT_NE(text.find("100,00"), std::string::npos) << text;
}

// Walks the window through browsing, inserting and back, checking at each state which keys and
// buttons act and whether the window may close.
TEST_F(NoteWindow, KeysAndButtonsFollowTheNoteState) {
    // This Yes serves both the recipient editor's cancel and the cancel of the note itself.
    Answers answers({"Deseja mesmo Cancelar ?"});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    // the person search cancelled: the recipient editor opens all the same, and is cancelled too
    script.Expect<registry::TFormSelecionaPessoa>([](registry::TFormSelecionaPessoa& s) { s.BTNCANCELAR->click(); });
    script.Expect<invoicing::TFormNOTADestinatario>([](invoicing::TFormNOTADestinatario& d) { d.BTNCANCELAR->click(); });
    // Each flag starts at the value that fails its check, so a run that breaks off before reaching
    // a step cannot pass by accident.
    bool f4WhileBrowsing = true, closedWhileEditing = true, f1WhileEditing = true, closedByEsc = false;
    std::string caption;
    test::RunModal(f, [&] {
        script.Start(&f);
        caption = f.Caption();
        QApplication::setActiveWindow(&f);
        // F4 does nothing while browsing: no item editor opens
        QTest::keyClick(&f, Qt::Key_F4);
        // The item dataset would be in edit if F4 had started an item.
        f4WhileBrowsing = f.Engine().QRYNOTA_ITEM.IsEditing();
        QTest::keyClick(&f, Qt::Key_F1);
        EXPECT_EQ(f.Engine().QRYNOTA.State(), db::DatasetState::Insert);
        EXPECT_FALSE(f.Button("BTNINCLUSAO")->isEnabled());
        EXPECT_TRUE(f.Button("BTNGRAVAR")->isEnabled());
        EXPECT_TRUE(f.Button("BTNINCLUSAOITEM")->isEnabled());
        // F1 again while editing starts nothing
        const int before = int(answers.shown.size());
        QTest::keyClick(&f, Qt::Key_F1);
        // True if a question was asked or if a scripted dialog is still waiting. A dialog opened
        // by this F1 would find the script empty and end up in problems, which is checked after
        // the run.
        f1WhileEditing = int(answers.shown.size()) != before || !script.Done();
        // the window stays open while the note is edited
        f.Button("BTNSAIR")->click();
        // Button and key are both tried before the one check, so either of them closing the window
        // would show.
        QTest::keyClick(&f, Qt::Key_Escape);
        closedWhileEditing = !f.isVisible();
        f.Button("BTNCANCELAR")->click();
        EXPECT_EQ(f.Engine().QRYNOTA.State(), db::DatasetState::Browse);
        EXPECT_TRUE(f.Button("BTNINCLUSAO")->isEnabled());
        // not editing, Esc closes it, as Sair does
        QTest::keyClick(&f, Qt::Key_Escape);
        // Read inside the run, where it can be put down to Esc; after the run the window is closed
        // in any case.
        closedByEsc = !f.isVisible();
    });
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_EQ(caption, "Nota Fiscal Eletrônica - Modelo 55 - Série 1");
    EXPECT_FALSE(f4WhileBrowsing);
    EXPECT_FALSE(f1WhileEditing);
    EXPECT_FALSE(closedWhileEditing);
    EXPECT_FALSE(f.isVisible());
}

// The authority's answer to the voiding of one number of series 1.
void AnswerVoiding(test::StandInAuthority& authority, int number) {
    // The same number opens and closes the range in the reply, so exactly one number is voided.
    // The model, series and year are fixed, and a test for another series needs its own reply.
    const std::string n = std::to_string(number);
    authority.Script(
        "NfeInutilizacao4",
        test::AuthorityReply::Answer(
            "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb>"
            "<verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>102</cStat><xMotivo>Inutilização de número homologado"
            "</xMotivo><cUF>43</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
            "<nNFIni>" + n + "</nNFIni><nNFFin>" + n + "</nNFFin><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto>"
            "<nProt>143260000000099</nProt></infInut></retInutNFe>"));
}

// Deletes two notes in turn. The first voiding is declined and must leave no record, the second is
// accepted and must leave exactly one, holding the authority's answer.
TEST_F(NoteWindow, ADeletedNoteStaysInactiveAndItsNumberIsVoidedOnlyWhenAsked) {
    // The voiding service is named here because this test needs it as well as the sending of
    // notes.
    UseSendingAuthority({{"NfeInutilizacao_4.00", "NfeInutilizacao4"}});
    invoicing::DFeFiscalServices fiscal(*dfe);
    // Puts the fiscal services in the registry's port for the length of the test. It is declared
    // after the object it points to, so it is taken down before that object is destroyed.
    const ScopedPort<registry::FiscalServices> fiscalPort(registry::FiscalPort, &fiscal);
    test::PreviewTaker prints;
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    // Saves through the engine, which sends nothing, then reloads through the window's actions so
    // that its buttons act on a stored note.
    auto saved = [&] {
        SavedNote(f.Engine());
        f.Actions().Reload(f.Engine().NoteId());
        return f.Engine().NoteId();
    };
    // No to the voiding: the note is kept inactive, its number stays open
    int id = saved();
    {
        // Only the deletion is listed; the question about the number falls to its default button,
        // which is the No wanted here.
        Answers answers({"Confirma Excluir Nota Fiscal ?"});
        f.Button("BTNEXCLUSAO")->click();
        ASSERT_EQ(answers.shown.size(), 2u) << ::testing::PrintToString(answers.shown);
        // 42 is the number the fixture's series gives to the first note saved.
        EXPECT_EQ(answers.shown[1], "Confirma Inutilizar o Número ?\r\n\r\nModelo: 55\r\nSérie: 1\r\nNúmero: 42");
    }
    EXPECT_EQ(Column(id, "ATIVO"), "N");
    // The window lets go of the deleted note although its row is still in the table.
    EXPECT_TRUE(f.Engine().QRYNOTA.IsEmpty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "0");

    // Yes, and the authority grants it: the voiding is recorded with its answer
    id = saved();
    // The inactive note keeps 42, so the second one is 43. The reply has to be in place before the
    // click, because the request goes out during it.
    AnswerVoiding(*authority, 43);
    {
        Answers answers({"Confirma Excluir Nota Fiscal ?", "Confirma Inutilizar o Número ?"});
        f.Button("BTNEXCLUSAO")->click();
    }
    EXPECT_EQ(Column(id, "ATIVO"), "N");
    // One string for the whole row: first and last number are both 43, and the reason was written
    // by the window without being asked for. A second row would show up as well, in the query
    // having no single value.
    EXPECT_EQ(Scalar("SELECT ID_SERIE || ' ' || MODELO || ' ' || SERIE || ' ' || NUMERO_INI || ' ' || NUMERO_FIM || ' ' "
                     "|| JUSTIFICATIVA FROM SERIE_INUTILIZA"),
              "1 55 1 43 43 Exclusão de nota fiscal modelo 55 série 1");
    // This protocol appears only in the scripted reply, so finding it shows that the answer itself
    // was kept.
    EXPECT_NE(Scalar("SELECT ARQ_XML FROM SERIE_INUTILIZA").find("143260000000099"), std::string::npos);
}

// A send whose answer was lost may have been authorised: the deletion asks
// the authority first, keeps what it answers and refuses. The line is hung up
// after the request: a short time-out would lose the consultation too on a
// loaded machine.
TEST_F(NoteWindow, ANoteWhoseAnswerWasLostIsConsultedAndNotDeleted) {
    UseSendingAuthority();
    // Has to be set before sending. The ledger still counts the authorisation; only the reply
    // fails to arrive.
    ledger->DropFirstAnswer = true;
    test::PreviewTaker prints;
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    // Left unsaved, because the save below goes through the window's actions, which also ask about
    // sending.
    SavedNote(f.Engine(), false);
    {
        // sent; the answer is lost and the retry declined
        Answers answers({"Confirma enviar ?"});
        f.Actions().SaveNote();
    }
    const int id = f.Engine().NoteId();
    ASSERT_GT(id, 0);
    // The two sides disagree at this point: the row has no protocol while the ledger holds one
    // authorisation. Deleting now would drop a note that is valid at the authority.
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), "");
    EXPECT_EQ(ledger->Authorisations(), 1);
    // Yes is ready for both questions, so if the deletion were offered it would go through. The
    // exact list below shows that neither question was asked and that the refusal was the only
    // message.
    Answers answers({"Confirma Excluir Nota Fiscal ?", "Confirma Inutilizar o Número ?"});
    f.Button("BTNEXCLUSAO")->click();
    EXPECT_EQ(answers.shown, std::vector<std::string>{
                                 "Não pode Excluir pois a Nota possui o Protocolo de Autorização!"});
    const std::string key = Column(id, "NFE_CHAVE");
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key));
    EXPECT_EQ(Column(id, "ATIVO"), "S");
    EXPECT_EQ(Column(id, "NFE_CSTAT"), "100");
    // The dataset on screen must have the protocol too, not only the table, or the window would go
    // on treating the note as not sent.
    EXPECT_EQ(f.Engine().QRYNOTA.FieldByName("NFE_PROTOCOLO").AsString(), ledger->ProtocolOf(key));
    EXPECT_EQ(f.PageControlNOTA->tabText(f.PageControlNOTA->currentIndex()).toStdString(), "Emissão / Situação");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "0");
}

// A name wider than the note takes is refused in the recipient editor, which
// stays open at the field that holds it.
TEST_F(NoteWindow, TheRecipientEditorRefusesANameWiderThanTheNoteTakesAtItsField) {
    Answers answers({});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    f.Actions().NewNote();
    ModalScript script;
    std::vector<std::string> seen;
    // The refusal is watched from inside the dialog, since whether it is open and where its focus
    // lies cannot be seen after it has closed.
    script.Expect<invoicing::TFormNOTADestinatario>([&](invoicing::TFormNOTADestinatario& e) {
        QApplication::setActiveWindow(&e);
        QWidget* name = e.FindControl<QWidget>("DBEditNOME");
        Type(e.FindControl<QWidget>("DBEditDOCUMENTO"), "52998224725", name);
        e.BTNBUSCADESTINATARIOClick();
        // 61 letters, one more than the 60 allowed. The typing ends by moving to the address, so
        // finding the focus on the name afterwards means that the refusal brought it back.
        Type(name, std::string(61, 'N'), e.FindControl<QWidget>("DBEditENDERECO"));
        // An indicator is chosen so that its absence cannot be what stops the save; the name's
        // width is then the thing under test.
        e.DBRadioGroupIE_INDICADOR->Button(2)->click();
        e.BTNGRAVAR->click();
        seen.push_back(e.isVisible() ? "open" : "closed");
        seen.push_back(e.focusWidget() == name ? "at the name" : "elsewhere");
        // Allowed only now, to let the editor close; until here the list was empty and each
        // question got its default.
        answers.yes = {"Deseja mesmo Cancelar ?"};
        e.BTNCANCELAR->click();
    });
    test::RunModal(f, [&] {
        script.Start(&f);
        f.Button("BTNALTERADEST")->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "at the name"}));
    EXPECT_NE(std::find(answers.shown.begin(), answers.shown.end(),
                        "O Nome do Destinatário deve ter no máximo 60 caracteres (tem 61)!"),
              answers.shown.end())
        << ::testing::PrintToString(answers.shown);
}

// Each step adds a short code to a list that is compared at the end, so a failure shows the whole
// course. The first editor is saved and the second cancelled, and the row must then still hold
// what the first one posted.
TEST_F(NoteWindow, TheRecipientEditorFillsFromTheRegistryAndKeepsTheAbroadRule) {
    // This person and the next share one document, which makes the lookup ambiguous and forces the
    // search to open.
    Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, ID_CIDADE, "
         "ID_PAIS, IE_INDICADOR, CONTATO_FONE1, CONTATO_EMAIL1) VALUES (3, '2024-01-01 10:00', 'S', 'J', 'S', "
         "'11444777000161', 'LOJA UM', 'RS', 4314902, 1058, '1', '4833334444', 'um@loja.invalid')");
    Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, ID_CIDADE, "
         "ID_PAIS, IE_INDICADOR) VALUES (4, '2024-01-01 10:00', 'S', 'J', 'S', '11444777000161', 'LOJA DOIS', 'RS', "
         "4314902, 1058, '1')");
    Answers answers({});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    f.Actions().NewNote();
    db::Query& d = f.Engine().QRYNOTA_DESTINATARIO;
    ModalScript script;
    std::vector<std::string> seen;
    script.Expect<invoicing::TFormNOTADestinatario>([&](invoicing::TFormNOTADestinatario& e) {
        // the consumer's document: one person, taken with no indicator chosen
        Type(e.FindControl<QWidget>("DBEditDOCUMENTO"), "52998224725", e.FindControl<QWidget>("DBEditNOME"));
        e.BTNBUSCADESTINATARIOClick();
        // Gives "CLIENTE GAUCHO|0|2": name and person are filled in while the indicator is still
        // 0, and the save that follows is therefore refused.
        seen.push_back(d.FieldByName("NOME").AsString() + "|" + d.FieldByName("IE_INDICADOR").AsString() + "|" +
                       d.FieldByName("ID_PESSOA").AsString());
        e.BTNGRAVAR->click();
        seen.push_back(e.isVisible() ? "open" : "closed");
        // abroad: the foreign city's text and the country code; back home: both cleared
        e.DBComboBoxUF->setCurrentText("EX");
        Q_EMIT e.DBComboBoxUF->activated(e.DBComboBoxUF->currentIndex());
        // Expected "9999999|-|text+country": the city code used for abroad, the country emptied,
        // the city as free text and the country open to typing. isVisibleTo asks about the widget
        // within the editor, whatever the state of the windows around it.
        seen.push_back(d.FieldByName("ID_CIDADE").AsString() + "|" + (d.FieldByName("ID_PAIS").IsNull() ? "-" : "?") +
                       "|" + (e.DBEditEX_NOME_CIDADE->isVisibleTo(&e) ? "text" : "") +
                       (e.DBEditID_PAIS->isEnabled() ? "+country" : ""));
        e.DBComboBoxUF->setCurrentText("RS");
        Q_EMIT e.DBComboBoxUF->activated(e.DBComboBoxUF->currentIndex());
        // The way back gives "-|list": the city emptied, the list shown again and the country
        // locked, hence no "+country".
        seen.push_back((d.FieldByName("ID_CIDADE").IsNull() ? "-" : "?") + std::string("|") +
                       (e.DBLookupComboBoxCIDADE->isVisibleTo(&e) ? "list" : "") +
                       (e.DBEditID_PAIS->isEnabled() ? "+country" : ""));
        // Changing the state cleared both fields, so they are filled again before the editor is
        // saved.
        d.FieldByName("ID_CIDADE").SetAsInteger(4314902);
        d.FieldByName("ID_PAIS").SetAsInteger(1058);
        // The third button stands for the value 9, which the end of the test reads back.
        e.DBRadioGroupIE_INDICADOR->Button(2)->click();
        e.BTNGRAVAR->click();
    });
    script.Expect<invoicing::TFormNOTADestinatario>([&](invoicing::TFormNOTADestinatario& e) {
        // a document two persons share: the search opens, and cancelling it changes nothing
        Type(e.FindControl<QWidget>("DBEditDOCUMENTO"), "11444777000161", e.FindControl<QWidget>("DBEditNOME"));
        // Queued before the call that opens the search, because that call blocks until the search
        // closes. The script cannot handle it, being still inside this very step, so the queued
        // function runs in the search's own event loop.
        QTimer::singleShot(0, [&] {
            auto* search = dynamic_cast<registry::TFormSelecionaPessoa*>(QApplication::activeModalWidget());
            seen.push_back(search ? "search of " + std::to_string(search->QRY.RecordCount()) : "no search");
            if (search) search->BTNCANCELAR->click();
        });
        e.BTNBUSCADESTINATARIOClick();
        // Still the first person's name: the cancelled search wrote nothing over it.
        seen.push_back(d.FieldByName("NOME").AsString());
        answers.yes = {"Deseja mesmo Cancelar ?"};
        e.BTNCANCELAR->click();
    });
    test::RunModal(f, [&] {
        script.Start(&f);
        // One click for each queued editor; the second is made only after the first editor has
        // closed.
        f.Button("BTNALTERADEST")->click();
        f.Button("BTNALTERADEST")->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_EQ(seen, (std::vector<std::string>{"CLIENTE GAUCHO|0|2", "open", "9999999|-|text+country", "-|list",
                                              "search of 2", "CLIENTE GAUCHO"}));
    // the first editor's OK posted the row; the second's cancel left it as it was
    EXPECT_EQ(d.State(), db::DatasetState::Browse);
    EXPECT_EQ(d.FieldByName("IE_INDICADOR").AsString(), "9");
    EXPECT_EQ(d.FieldByName("DOCUMENTO").AsString(), "52998224725");
    EXPECT_EQ(f.EditDESTINATARIO->text().toStdString(), "CLIENTE GAUCHO");
}

TEST_F(NoteWindow, TheTransportAndReferencePagesFollowWhatIsChosen) {
    Answers answers({});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    // Shown without a modal run, since nothing in this test opens a dialog.
    f.show();
    f.Actions().NewNote();
    // the series' operation nature shows; choosing another applies it
    EXPECT_EQ(f.DBLookupComboBoxCFOP->currentText().toStdString(), "VENDA DE MERCADORIA");
    f.DBLookupComboBoxCFOP->setCurrentIndex(f.DBLookupComboBoxCFOP->findText("DEVOLUCAO DE VENDA"));
    Q_EMIT f.DBLookupComboBoxCFOP->activated(f.DBLookupComboBoxCFOP->currentIndex());
    // The chosen nature carries its own code and direction: the return of a sale is 1202 and an
    // entry, E.
    EXPECT_EQ(f.Engine().QRYNOTA.FieldByName("CFOP1").AsString(), "1202");
    EXPECT_EQ(f.Engine().QRYNOTA.FieldByName("ES").AsString(), "E");
    EXPECT_EQ(f.Engine().QRYNOTA.FieldByName("CODIGO_FINALIDADE").AsString(), "3");  // an adjustment first
    f.Button("BTNALTERACAOTRANSPORTADOR")->click();
    db::Query& c = f.Engine().QRYNOTA_TRANSPORTADOR;
    ASSERT_EQ(c.State(), db::DatasetState::Insert);
    // A country is set first, so that finding it null afterwards proves that the change of state
    // cleared it.
    c.FieldByName("ID_PAIS").SetAsInteger(1058);
    f.DBComboBoxUF->setCurrentText("EX");
    Q_EMIT f.DBComboBoxUF->activated(f.DBComboBoxUF->currentIndex());
    EXPECT_EQ(c.FieldByName("ID_CIDADE").AsInteger(), 9999999);
    EXPECT_TRUE(c.FieldByName("ID_PAIS").IsNull());
    // isHidden tells whether the widget itself was hidden. isVisible would also be false just
    // because its page is not the one on top.
    EXPECT_TRUE(f.DBLookupComboBoxCIDADE->isHidden());
    EXPECT_FALSE(f.DBEditEX_NOME_CIDADE->isHidden());
    f.DBComboBoxUF->setCurrentText("RS");
    Q_EMIT f.DBComboBoxUF->activated(f.DBComboBoxUF->currentIndex());
    EXPECT_TRUE(c.FieldByName("ID_CIDADE").IsNull());
    EXPECT_FALSE(f.DBLookupComboBoxCIDADE->isHidden());
    EXPECT_EQ(f.DBLookupComboBoxCIDADE->count(), 1) << "the cities of RS";
    // while the carrier is typed the note cannot be left for another action
    EXPECT_FALSE(f.Button("BTNALTERACAOTRANSPORTADOR")->isEnabled());
    EXPECT_TRUE(f.Button("BTNGRAVARTRANSPORTADOR")->isEnabled());
    // Drops the carrier being typed, which would otherwise keep the note's other actions locked.
    c.Cancel();

    // a referenced key shows its parts
    f.Button("BTNINCLUSAONFREF")->click();
    db::Query& r = f.Engine().QRYNOTA_REFERENCIA;
    // The label cuts the key by position: 43, then 2101 for year and month, 11222333000181, model
    // 55, series 001 and number 000001234. The last two are shown without their leading zeros, as
    // 1 and 1234.
    r.FieldByName("REFNFE_CHAVE").SetAsString("43210111222333000181550010000012341000012345");
    r.Post();
    EXPECT_EQ(f.LabelREFERENCIA->text().toStdString(),
              "AAMM 2101  CNPJ/CPF 11.222.333/0001-81  Modelo 55  Série 1  Número 1234");
    f.hide();
}

// An NFC-e issued offline is sent from Alter, without entering edit.
TEST_F(NoteWindow, AnOfflineConsumerReceiptIsSentFromAlterWithoutEditing) {
    UseSendingAuthority();
    test::PreviewTaker prints;
    // A series of model 65, whose id 2 is the one handed to the window below in place of the usual
    // 1.
    Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
         "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
         "VALUES (2, '2024-01-01 10:00', 'S', 1, 1, 65, 1, 0, 5102, 'N', 'N', 'N', 'N')");
    invoicing::TFormNOTA f(*dm, *dfe, 2);
    invoicing::NotaEngine& e = f.Engine();
    // Two units at 5, covered by the payment of 10.
    NewNoteWith(e, {{1, 2, 5}});
    e.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
    e.QRYNOTA.FieldByName("CODIGO_PRESENCA").SetAsString("1");
    Payment(e, 1, "01", 10);
    e.SaveNote();
    // Builds the note in the component, which is where the signed XML stored below is taken from.
    e.BuildNFe();
    const int id = e.NoteId();
    // what the point of sale stores when it issues offline
    {
        db::Query q(dm->CONEXAO, dm->Trans, "Q", "T");
        // The XML goes in as a parameter, so its quotes need no escaping and its length no care in
        // the SQL text.
        q.SQL.Add("UPDATE NOTA SET CODIGO_EMISSAO = '9', NFE_XML = :XML WHERE ID = :ID");
        q.ParamByName("XML").SetAsString(dfe->QkNFe1.NotasFiscais().GetItem(0).GetSignedXml());
        q.ParamByName("ID").SetAsInteger(id);
        q.ExecSQL();
        dm->CommitRetaining();
    }
    // Clears what was built above, so that the sending cannot lean on it and has to start from the
    // stored XML.
    dfe->QkNFe1.NotasFiscais().Clear();
    // Has to come after the update: the dataset was read before the note was marked as offline.
    f.Actions().Reload(id);
    Answers answers({"Deseja enviar agora ?"});
    f.Button("BTNALTERACAO")->click();
    ASSERT_FALSE(answers.shown.empty());
    EXPECT_EQ(answers.shown[0],
              "ATENÇÃO\r\nNota Fiscal (NFC-e) emitida em Contingência OFFLINE.\r\n\r\nDeseja enviar agora ?");
    // Browse shows that the note was sent without being opened for editing.
    EXPECT_EQ(e.QRYNOTA.State(), db::DatasetState::Browse);
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(Column(id, "NFE_CHAVE")));
    EXPECT_EQ(e.QRYNOTA.FieldByName("NFE_PROTOCOLO").AsString(), ledger->ProtocolOf(Column(id, "NFE_CHAVE")));
    EXPECT_EQ(f.PageControlNOTA->tabText(f.PageControlNOTA->currentIndex()).toStdString(), "Emissão / Situação");
}

TEST_F(NoteWindow, TheSearchLoadsANoteAndItsKeyOpensThePortal) {
    // Records the addresses instead of opening them, so that no real browser starts.
    struct Pages final : ui::Browser {
        void OpenUrl(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    } pages;
    const ScopedPort<ui::Browser> browser(ui::BrowserPort, &pages);
    IniFile(dir / "Instalacao.ini").WriteString("INSTALACAO", "PAGINA_AJUDA", "https://ajuda.invalid/");
    Answers answers({});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    // Pressed with no note loaded: the message appears and no page is opened, which the exact
    // count of two at the end confirms.
    f.Button("BTNCONSULTAPORTALNFE1")->click();
    EXPECT_EQ(answers.shown, std::vector<std::string>{"A Chave de Acesso não foi gerada !"});
    SavedNote(f.Engine());
    const int id = f.Engine().NoteId();
    // Makes the window let go of the note, so that the id found later can only have come from the
    // search.
    f.Actions().Reload(0);
    ModalScript script;
    script.Expect<invoicing::TFormSelecionaNota>([](invoicing::TFormSelecionaNota& s) {
        s.BTNBUSCAClick();
        s.BTNSELECIONAR->click();
    });
    test::RunModal(f, [&] {
        script.Start(&f);
        f.Button("BTNCONSULTA")->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_EQ(f.Engine().NoteId(), id);
    EXPECT_TRUE(f.Button("BTNALTERACAO")->isEnabled());
    EXPECT_EQ(f.EditDESTINATARIO->text().toStdString(), "CLIENTE GAUCHO");
    f.Button("BTNCONSULTAPORTALNFE1")->click();
    f.Button("BTNAJUDA")->click();
    // Fatal, because both entries are indexed below.
    ASSERT_EQ(pages.opened.size(), 2u);
    EXPECT_NE(pages.opened[0].find(Column(id, "NFE_CHAVE")), std::string::npos) << pages.opened[0];
    // The base address from Instalacao.ini with the name of this window's help page added.
    EXPECT_EQ(pages.opened[1], "https://ajuda.invalid/emitirnfe");
}

// A first note need not leave its window to register how it is paid.
// A shop's first note: with no one to pick yet but the shop itself, the
// recipient's search opens the registration first.
TEST_F(NoteWindow, TheRecipientSearchOpensTheRegistrationWhenThereIsNoOneToPick) {
    // People linked to a user stay active, so the table is not empty, yet there is nobody to whom
    // a note could be addressed.
    Exec("UPDATE PESSOA SET ATIVO = 'N' WHERE ID NOT IN (SELECT ID_PESSOA FROM USUARIO)");
    Answers answers({"Deseja mesmo Cancelar ?"});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    // The order is the point of the test: with the registration queued first, a search that opened
    // before it would not match the step at the front.
    script.Expect<registry::TFormPESSOA>([](registry::TFormPESSOA& r) { r.BTNSAIR->click(); });
    script.Expect<registry::TFormSelecionaPessoa>([](registry::TFormSelecionaPessoa& s) { s.BTNCANCELAR->click(); });
    script.Expect<invoicing::TFormNOTADestinatario>([](invoicing::TFormNOTADestinatario& d) { d.BTNCANCELAR->click(); });
    test::RunModal(f, [&] {
        script.Start(&f);
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_F1);
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_TRUE(script.Done()) << "the registration opened before the search";
}

// With no item registered, the item's "..." opens the item registration first.
TEST_F(NoteWindow, TheItemSearchOpensTheRegistrationWhenThereIsNoItem) {
    Exec("UPDATE ESTOQUE_ITEM SET ATIVO = 'N'");
    Answers answers({"Deseja mesmo Cancelar ?"});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    // F1 still asks for the recipient before any item, so those two steps come first.
    PickConsumer(script);
    // the item's search runs on its own turn: its windows open inside it
    script.Expect<invoicing::TFormNOTAItem>([](invoicing::TFormNOTAItem& item) {
        // The search blocks until its windows close, and the script moves on only when this step
        // has returned, so the clicks are put off to the next turn of the event loop. Tying the
        // timer to the item drops the call if the editor is gone by then.
        QTimer::singleShot(0, &item, [&item] {
            item.BTNBUSCAESTOQUEITEM->click();
            // Reached only after the registration and the search have both been closed.
            item.BTNCANCELAR->click();
        });
    });
    script.Expect<registry::TFormEstoqueItem>([](registry::TFormEstoqueItem& r) { r.BTNSAIR->click(); });
    script.Expect<registry::TFormSelecionaEstoqueItem>(
        [](registry::TFormSelecionaEstoqueItem& s) { s.BTNCANCELAR->click(); });
    test::RunModal(f, [&] {
        script.Start(&f);
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        QTest::keyClick(&f, Qt::Key_F4);
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_TRUE(script.Done()) << "the registration opened before the search";
}

TEST_F(NoteWindow, ThePaymentFormsDotsOpenTheirRegistrationAndTheListIsReadAgain) {
    Answers answers({});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    db::Query& forms = f.Engine().QRYFORMAGTO;
    if (!forms.Active()) forms.Open();
    // The way of paying must be absent at first, or finding it at the end would prove nothing.
    EXPECT_FALSE(forms.Locate("NOME", {db::Value("PIX")}));
    ModalScript script;
    // Writes the row straight to the table in place of filling in the form, then closes it with
    // Cancel. The list must therefore be read again whatever result the registration gives.
    script.Expect<registry::TFormFormaPagamento>([this](registry::TFormFormaPagamento& r) {
        Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (3, "
             "'2024-01-01 10:00', 'S', '17', 'PIX')");
        r.SetModalResult(ui::ModalResult::Cancel);
        r.hide();
    });
    test::RunModal(f, [&] {
        script.Start(&f);
        f.Button("BTNTABELAFORMAPAGTO")->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_TRUE(script.Done()) << "the registration opened";
    EXPECT_TRUE(forms.Locate("NOME", {db::Value("PIX")})) << "what was registered is offered";
}

// A first note on term: the term is registered from its list, the payments
// read as code and meaning, and a note not sent says so and how to send it.
TEST_F(NoteWindow, TheTermsDotsThePaymentKindAndTheStateOfANoteNotSent) {
    Answers answers({});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    script.Expect<registry::TFormPrazoParcelamento>([this](registry::TFormPrazoParcelamento& r) {
        Exec("INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL) VALUES (5, "
             "'2024-01-01 10:00', 'S', '28,56', 'N')");
        r.SetModalResult(ui::ModalResult::Cancel);
        r.hide();
    });
    test::RunModal(f, [&] {
        script.Start(&f);
        // Checked before use; in a lambda a fatal check leaves only the lambda, so the checks
        // after the run still happen.
        QPushButton* dots = f.Button("BTNTABELAPRAZO");
        ASSERT_NE(dots, nullptr) << "the term list has its '...'";
        dots->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_TRUE(script.Done()) << "the registration opened";
    EXPECT_TRUE(f.QRYPRAZO.Locate("PRAZO", {db::Value("28,56")})) << "what was registered is offered";

    SavedNote(f.Engine());
    f.Actions().Reload(f.Engine().NoteId());
    // The state's label and box are set from the reloaded row, so both calls are needed after each
    // change made directly in the table.
    f.UpdateButtons();
    db::Query& p = f.Engine().QRYNOTA_PAGAMENTO;
    p.First();
    EXPECT_EQ(p.FieldByName("CALC_TIPO").AsString(), "01 - Dinheiro");
    const QLabel* situation = f.findChild<QLabel*>("LabelSITUACAO");
    ASSERT_NE(situation, nullptr) << "the note shows its state in words";
    EXPECT_EQ(situation->text().toStdString(),
              "Não enviada: clique em Alterar e depois em Gravar para enviá-la.");
    // the Situação box says it too, and the authority's code once there is one
    const QLineEdit* box = f.findChild<QLineEdit*>("EditSITUACAO");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "Não enviada");
    // A code without a protocol: the box puts the number in front, while the words still say that
    // the note was not sent.
    Exec("UPDATE NOTA SET NFE_CSTAT = 539 WHERE ID = " + std::to_string(f.Engine().NoteId()));
    f.Actions().Reload(f.Engine().NoteId());
    f.UpdateButtons();
    EXPECT_EQ(box->text().toStdString(), "539 - Não enviada");
    // With a protocol the words change to Normal. The wording follows the protocol and the number
    // in front follows the code.
    Exec("UPDATE NOTA SET NFE_PROTOCOLO = '143240000000001', NFE_CSTAT = 100 WHERE ID = " +
         std::to_string(f.Engine().NoteId()));
    f.Actions().Reload(f.Engine().NoteId());
    f.UpdateButtons();
    EXPECT_EQ(situation->text().toStdString(), "Normal");
    EXPECT_EQ(box->text().toStdString(), "100 - Normal");
}

TEST_F(NoteWindow, AnInstalmentIsCheckedBeforeItsEditorClosesAndRemovedRowsLeaveTheLists) {
    Answers answers({"Confirma Exclusão da Parcela ?", "Confirma Excluir Item selecionado ?"});
    // A manual term has no days to work from, so nothing can be generated and the user enters each
    // instalment by hand.
    Exec("INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL) VALUES (2, '2024-01-01 10:00', "
         "'S', '', 'S')");
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    SavedNote(f.Engine());
    f.Actions().Reload(f.Engine().NoteId());
    f.Button("BTNALTERACAO")->click();
    invoicing::NotaEngine& e = f.Engine();
    ASSERT_EQ(e.QRYNOTA.State(), db::DatasetState::Edit);
    // The term is set in the dataset because choosing it from the list is tested elsewhere.
    e.QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(2);
    f.RadioGroupVISTAPRAZO->Button(1)->click();
    f.Button("BTNGERAPARCELAS")->click();
    ASSERT_FALSE(f.Button("BTNINCLUSAOPARCELA")->isHidden()) << "a manual term offers the instalment buttons";
    ModalScript script;
    std::vector<std::string> seen;
    script.Expect<invoicing::TFormNotaParcela>([&](invoicing::TFormNotaParcela& p) {
        // The first save meets an instalment with no due date or amount, and the editor must stay
        // open. With both filled in, the same button closes it, hence "open" and then "closed".
        p.BTNGRAVAR->click();
        seen.push_back(p.isVisible() ? "open" : "closed");
        db::Query& i = e.QRYNOTA_PARCELA;
        i.FieldByName("DATA_VENCIMENTO").SetAsDateTime(DateTime::Today().AddDays(30));
        i.FieldByName("VALOR_PARCELA").SetAsFloat(100);
        p.BTNGRAVAR->click();
        seen.push_back(p.isVisible() ? "open" : "closed");
    });
    test::RunModal(f, [&] {
        script.Start(&f);
        f.Button("BTNINCLUSAOPARCELA")->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "closed"}));
    ASSERT_FALSE(answers.shown.empty());
    // Counts active rows only, because a removed row may stay in the dataset as inactive.
    EXPECT_EQ(invoicing::NotaActions::ActiveRows(e.QRYNOTA_PARCELA), 1);
    EXPECT_EQ(e.QRYNOTA_PARCELA.State(), db::DatasetState::Browse);

    // the saved item removed: kept inactive and out of the list
    f.Button("BTNEXCLUSAOITEM")->click();
    // The dataset still holds its one row, so the list has to hide it; looking at the record count
    // alone would suggest that the item was never removed.
    ASSERT_EQ(e.QRYNOTA_ITEM.RecordCount(), 1);
    EXPECT_TRUE(f.DBGridITENS->isRowHidden(0));
    EXPECT_FALSE(f.Button("BTNALTERACAOITEM")->isEnabled());
}

// A failed save must cost the user nothing: the note stays open for editing with its values, and
// the number it would have taken stays free.
TEST_F(NoteWindow, ARefusedSaveKeepsTheNoteInEditWithWhatWasTyped) {
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    invoicing::NotaEngine& e = f.Engine();
    SavedNote(e, false);
    db::Query& n = e.QRYNOTA;
    // a CFOP typed that the table does not hold: the note is neither of entry nor exit
    n.FieldByName("CFOP1").SetAsString("5949");
    // The direction is normally set along with a registered code, so it is emptied to match a code
    // that the table does not know.
    n.FieldByName("ES").Clear();
    try {
        e.ValidateNote();
        ADD_FAILURE() << "an unregistered CFOP passed";
    } catch (const std::runtime_error& refused) {
        const std::string text = refused.what();
        // The message has to name the field, the value typed and the table to look in, so that the
        // user can mend it.
        EXPECT_NE(text.find("CFOP 1 5949"), std::string::npos) << text;
        EXPECT_NE(text.find("Tabela CFOP"), std::string::npos) << text;
    }
    // the store refuses it too, and nothing looks saved
    EXPECT_THROW(e.SaveNote(), db::DatabaseError);
    EXPECT_TRUE(n.IsEditing());
    EXPECT_TRUE(f.Button("BTNGRAVAR")->isEnabled());
    EXPECT_FALSE(f.Button("BTNALTERACAO")->isEnabled());
    EXPECT_FALSE(f.Button("BTNEXCLUSAO")->isEnabled());
    EXPECT_EQ(n.FieldByName("CFOP1").AsString(), "5949");
    EXPECT_EQ(e.QRYNOTA_ITEM.RecordCount(), 1);
    // The failed save left no partial row behind, although the item and the payment were already
    // in their datasets.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "0");
    // mended, the same note is stored with the series' next number
    n.FieldByName("CFOP1").SetAsString("5102");
    // Applies the registered nature again, since the direction was emptied above and correcting
    // the code alone would not bring it back.
    e.ApplyOperationNature("5102");
    e.SaveNote();
    // Still 42, the first number of the series: the refused attempt used none up.
    EXPECT_EQ(Column(e.NoteId(), "NUMERO"), "42");
}
