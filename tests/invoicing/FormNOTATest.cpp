// The invoice window shown offscreen and driven as a user drives it: keys,
// buttons, the dialogs it opens, down to a note authorised by the stand-in
// authority with its accounts and stock.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "invoicing/FormNOTA.h"
#include "invoicing/FormNOTADestinatario.h"
#include "invoicing/FormNOTAItem.h"
#include "invoicing/NoteFixture.h"
#include "platform/report/Output.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/RadioGroup.h"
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
    explicit Answers(std::vector<std::string> yes) : yes(std::move(yes)) { ui::SetDialogPort(this); }
    ~Answers() override { ui::SetDialogPort(nullptr); }
    ui::MsgButton Show(const ui::Message& m) override {
        shown.push_back(m.text);
        for (const std::string& y : yes)
            if (m.text.find(y) != std::string::npos) return ui::MsgButton::Yes;
        return m.defaultButton;
    }
    std::string PickFile(const ui::FileRequest&) override { return {}; }
    std::string PickFolder(const std::string&, const std::string&) override { return {}; }
    std::vector<std::string> yes, shown;
};

// The dialogs expected to open, in order, each handled as it comes up. One
// that nobody expects, or one that stays open, is closed after a few
// seconds and reported, so that a test never hangs.
class ModalScript {
public:
    template <class T>
    void Expect(std::function<void(T&)> handle) {
        steps_.push_back({[handle](QWidget* w) {
            auto* t = dynamic_cast<T*>(w);
            if (!t) return false;
            handle(*t);
            return true;
        }});
    }
    void Start(QWidget* outer) {
        outer_ = outer;
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool Done() const { return steps_.empty(); }
    std::vector<std::string> problems;

private:
    struct Step {
        std::function<bool(QWidget*)> handle;
    };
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
    bool Stuck() {
        const auto now = std::chrono::steady_clock::now();
        if (since_ == std::chrono::steady_clock::time_point{}) since_ = now;
        return now - since_ > std::chrono::seconds(5);
    }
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
    QPointer<QWidget> handled_;
    std::chrono::steady_clock::time_point since_{};
};

void Focus(QWidget* w) {
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    QApplication::processEvents();
}

// Types into a data-aware edit and leaves it, so that its field takes the text.
void Type(QWidget* edit, const std::string& text, QWidget* next) {
    Focus(edit);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    Focus(next);
}

struct NoteWindow : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        AddConsumer();
        for (const char* sql : {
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
        script.Expect<invoicing::TFormNOTAItem>([code, quantity](invoicing::TFormNOTAItem& item) {
            QApplication::setActiveWindow(&item);
            QApplication::processEvents();
            Focus(item.EDITCODIGO_PRODUTO);
            QTest::keyClicks(item.EDITCODIGO_PRODUTO, QString::fromStdString(code));
            Focus(item.DBEditQUANTIDADE_COM);
            item.DBEditQUANTIDADE_COM->selectAll();
            QTest::keyClicks(item.DBEditQUANTIDADE_COM, QString::fromStdString(quantity));
            item.BTNGRAVAR->click();
        });
    }
    std::string Column(int id, const std::string& column) {
        return Scalar("SELECT " + column + " FROM NOTA WHERE ID = " + std::to_string(id));
    }
};

}  // namespace

TEST_F(NoteWindow, ANoteTypedInTheWindowIsSavedSentAndAuthorised) {
    UseSendingAuthority();
    test::PreviewTaker prints;
    Answers answers({"Confirma enviar ?", "Deseja Continuar mesmo Assim ?"});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    PickConsumer(script);
    TypeItem(script, "100", "10");
    TypeItem(script, "200", "5");
    std::string page;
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
        f.PageControlNOTA->setCurrentWidget(f.FindControl<QWidget>("TabSheetCOBRPAGTO"));
        f.RadioGroupVISTAPRAZO->Button(1)->click();
        ui::DBLookupComboBox* term = f.DBLookupComboBoxPRAZO;
        term->setCurrentIndex(term->findText("30,60,90"));
        Q_EMIT term->activated(term->currentIndex());
        f.Button("BTNGERAPARCELAS")->click();
        f.Button("BTNGRAVAR")->click();
        page = f.PageControlNOTA->tabText(f.PageControlNOTA->currentIndex()).toStdString();
    });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    const int id = f.Engine().NoteId();
    ASSERT_GT(id, 0) << ::testing::PrintToString(answers.shown);
    EXPECT_EQ(page, "Emissão / Situação");
    const std::string key = Column(id, "NFE_CHAVE");
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key)) << ::testing::PrintToString(answers.shown);
    EXPECT_EQ(Column(id, "NFE_CSTAT"), "100");
    EXPECT_EQ(Column(id, "VALOR_TOTAL_NOTA"), "100");

    const std::string xml = Column(id, "NFE_XML");
    ExpectSchemaValidAndSigned(xml);

    // the term's three receivables in cents, one exit per item
    EXPECT_EQ(Scalar("SELECT LIST(V, ' / ') FROM (SELECT CAST(VALOR_CONTA AS NUMERIC(18, 4)) AS V FROM CONTA WHERE ID_NOTA = " +
                     std::to_string(id) + " AND ATIVO = 'S' ORDER BY DATA_VENCIMENTO)"),
              "33.3400 / 33.3300 / 33.3300");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S' AND ES = 'S'"), "2");

    // the DANFE printed shows the key and the total
    ASSERT_EQ(prints.shown.size(), 1u);
    const auto pdf = dir / "danfe.pdf";
    report::SavePDF(prints.shown[0], pdf.string());
    std::string text = test::PdfText(pdf);
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    EXPECT_NE(digits.find(key), std::string::npos) << text;
    EXPECT_NE(text.find("100,00"), std::string::npos) << text;
}

TEST_F(NoteWindow, KeysAndButtonsFollowTheNoteState) {
    Answers answers({"Deseja mesmo Cancelar ?"});
    invoicing::TFormNOTA f(*dm, *dfe, 1);
    ModalScript script;
    // the person search cancelled: the recipient editor opens all the same, and is cancelled too
    script.Expect<registry::TFormSelecionaPessoa>([](registry::TFormSelecionaPessoa& s) { s.BTNCANCELAR->click(); });
    script.Expect<invoicing::TFormNOTADestinatario>([](invoicing::TFormNOTADestinatario& d) { d.BTNCANCELAR->click(); });
    bool f4WhileBrowsing = true, closedWhileEditing = true, f1WhileEditing = true;
    std::string caption;
    test::RunModal(f, [&] {
        script.Start(&f);
        caption = f.Caption();
        QApplication::setActiveWindow(&f);
        // F4 does nothing while browsing: no item editor opens
        QTest::keyClick(&f, Qt::Key_F4);
        f4WhileBrowsing = f.Engine().QRYNOTA_ITEM.IsEditing();
        QTest::keyClick(&f, Qt::Key_F1);
        EXPECT_EQ(f.Engine().QRYNOTA.State(), db::DatasetState::Insert);
        EXPECT_FALSE(f.Button("BTNINCLUSAO")->isEnabled());
        EXPECT_TRUE(f.Button("BTNGRAVAR")->isEnabled());
        EXPECT_TRUE(f.Button("BTNINCLUSAOITEM")->isEnabled());
        // F1 again while editing starts nothing
        const int before = int(answers.shown.size());
        QTest::keyClick(&f, Qt::Key_F1);
        f1WhileEditing = int(answers.shown.size()) != before || !script.Done();
        // the window stays open while the note is edited
        f.Button("BTNSAIR")->click();
        closedWhileEditing = !f.isVisible();
        f.Button("BTNCANCELAR")->click();
        EXPECT_EQ(f.Engine().QRYNOTA.State(), db::DatasetState::Browse);
        EXPECT_TRUE(f.Button("BTNINCLUSAO")->isEnabled());
        f.Button("BTNSAIR")->click();
    });
    EXPECT_EQ(script.problems, std::vector<std::string>{});
    EXPECT_EQ(caption, "Nota Fiscal Eletrônica - Modelo 55 - Série 1");
    EXPECT_FALSE(f4WhileBrowsing);
    EXPECT_FALSE(f1WhileEditing);
    EXPECT_FALSE(closedWhileEditing);
    EXPECT_FALSE(f.isVisible());
}
