/*
 * Edits the SMTP account stored as ConfigEmail and can send a test message with the values on
 * screen, saved or not. Saving and testing both start with the same check of the required fields,
 * which throws at the first bad one. During a test the mailer reports each step through
 * QkMail1MailProcess, which moves the bar and adds lines to the log while the buttons are
 * disabled. Both that handler and EndTest give back the buttons and the cursor, so either one may
 * find the other has already done it.
 */
#include "app/FormConfigEmail.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/SettingsFiles.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MemoText.h"
#include "platform/ui/QtText.h"

namespace qk::app {

namespace {

using qk::ui::Q;
using qk::ui::S;

// The progress line each step of the mailer adds; steps without one add none.
constexpr struct {
    MailStatus status;
    const char* line;
} kProgressLines[] = {
    {MailStatus::Start, "Email: Iniciando processo de envio."},
    {MailStatus::Headers, "Email: Configurando o cabeçalho do e-mail."},
    {MailStatus::Login, "Email: Logando no servidor de e-mail."},
    {MailStatus::StartSending, "Email: Iniciando os envios."},
    {MailStatus::Recipients, "Email: Processando lista de destinatários."},
    {MailStatus::Data, "Email: Enviando dados."},
    {MailStatus::Logout, "Email: Fazendo Logout no servidor de e-mail."},
    {MailStatus::Done, "Email: Enviado com sucesso"},
};

// The question that AskRecipient holds by default. The recipient changes only when the user
// accepts, and false means the test is to be dropped; an accepted but empty answer is valid and is
// dealt with by the caller.
bool AskRecipientBox(std::string& recipient) {
    bool ok = false;
    QString answer = QInputDialog::getText(QApplication::activeWindow(), "Enviar E-mail",
                                           "Confirma envio de E-mail para o destinatário abaixo ?", QLineEdit::Normal,
                                           Q(recipient), &ok);
    if (ok) recipient = S(answer);
    return ok;
}

}  // namespace

// Creates the controls, lays them out in GroupBoxCONFIG and connects the mailer to the form. The
// object names are the keys of kEmailFile, so a renamed control needs its row there renamed as
// well.
TFormConfigEmail::TFormConfigEmail(std::string basePath) : TFormBaseConfig("ConfigEmail", std::move(basePath)) {
    setObjectName("FormConfigEmail");
    setCaption("Configurações de E-mail");
    Label2->setText("Configurações de E-mail");
    QWidget* g = GroupBoxCONFIG;
    auto line = [g](const char* name) {
        auto* e = new QLineEdit(g);
        e->setObjectName(name);
        return e;
    };
    auto check = [g](const char* name, const char* caption) {
        auto* c = new QCheckBox(caption, g);
        c->setObjectName(name);
        return c;
    };
    edEmailNome = line("edEmailNome");
    edEmailNome->setToolTip("Seu nome da forma como será exibido aos outros");
    edEmailEndereco = line("edEmailEndereco");
    edEmailUsuario = line("edEmailUsuario");
    edEmailSenha = line("edEmailSenha");
    edEmailSenha->setEchoMode(QLineEdit::Password);
    edEmailHost = line("edEmailHost");
    edEmailPorta = new QSpinBox(g);
    edEmailPorta->setObjectName("edEmailPorta");
    // Zero is allowed on purpose as the sign of a port not yet set: FormShow replaces it with a
    // default and CheckAccount refuses it.
    edEmailPorta->setRange(0, 99999);
    cbEmailSsl = check("cbEmailSsl", "SSL");
    cbEmailTls = check("cbEmailTls", "TLS");
    cbEmailCodificacao = new QComboBox(g);
    cbEmailCodificacao->setObjectName("cbEmailCodificacao");
    // Each item shows a caption but carries the charset's own name as its data. The test passes
    // that data to the mailer and FormShow searches by it, so the captions can change freely.
    for (auto& name : TQkMail::Charsets()) cbEmailCodificacao->addItem(Q(TQkMail::CharsetCaption(name)), Q(name));
    cbEmailCodificacao->setCurrentIndex(53);
    cbEmailConfirmation = check("cbEmailConfirmation", "Confirmação de Email");
    cbEmailThread = check("cbEmailThread", "Enviar em segundo plano");
    cbEmailCopiaRemetente = check("cbEmailCopiaRemetente", "Enviar cópia");
    mResp = new QPlainTextEdit(g);
    mResp->setObjectName("mResp");
    mResp->setReadOnly(true);
    mResp->hide();
    bEmailTestarConf = new QPushButton("Testar Configuração", g);
    bEmailTestarConf->setObjectName("bEmailTestarConf");
    pbEmailTeste = new QProgressBar(g);
    pbEmailTeste->setObjectName("pbEmailTeste");
    // The upper end must agree with the limit used in QkMail1MailProcess.
    pbEmailTeste->setRange(0, 11);
    pbEmailTeste->hide();

    auto* grid = new QGridLayout(g);
    int row = 0;
    // Gives a control its own labelled line and advances row. Controls that share a line are
    // placed by hand below, and there only the last one advances it.
    auto add = [&](const char* label, QWidget* w) {
        grid->addWidget(new QLabel(label, g), row, 0);
        grid->addWidget(w, row++, 1, 1, 3);
    };
    add("Nome do Remetente", edEmailNome);
    add("E-mail do Remetente *", edEmailEndereco);
    add("Usuário SMTP", edEmailUsuario);
    add("Senha", edEmailSenha);
    add("Servidor SMTP *", edEmailHost);
    add("Porta *", edEmailPorta);
    grid->addWidget(cbEmailSsl, row, 1);
    grid->addWidget(cbEmailTls, row++, 2);
    add("Codificação", cbEmailCodificacao);
    grid->addWidget(cbEmailConfirmation, row, 1);
    grid->addWidget(cbEmailThread, row, 2);
    grid->addWidget(cbEmailCopiaRemetente, row++, 3);
    grid->addWidget(bEmailTestarConf, row, 1);
    grid->addWidget(pbEmailTeste, row++, 2, 1, 2);
    grid->addWidget(mResp, row++, 0, 1, 4);

    // Starting values only; a test overwrites the host, port, encryption and charset from the
    // boxes, while the number of attempts stays as set here.
    QkMail1.Host = "127.0.0.1";
    QkMail1.Port = "25";
    QkMail1.SetSSL = false;
    QkMail1.SetTLS = false;
    QkMail1.Attempts = 3;
    QkMail1.DefaultCharset = "UTF_8";
    QkMail1.OnMailProcess = [this](MailStatus s) { QkMail1MailProcess(s); };
    AskRecipient = &AskRecipientBox;
    ConnectClick(bEmailTestarConf, [this] { bEmailTestarConfClick(); });
    BindRows(kEmailFile);
}

TFormConfigEmail::~TFormConfigEmail() = default;

// A new account starts from what most providers take: submission with TLS,
// texts in UTF-8. A saved port is never 0, which the form refuses.
void TFormConfigEmail::FormShow() {
    // The stored values must be in the controls first, or a saved port would be taken for a
    // missing one. With nothing saved the port reads 0 and becomes 587 with TLS ticked; a saved
    // 465 is kept along with its own choice of encryption.
    TFormBaseConfig::FormShow();
    if (edEmailPorta->value() == 0) {
        edEmailPorta->setValue(587);
        cbEmailTls->setChecked(true);
    }
    // No selection after loading means no charset was matched, so UTF-8 is picked by its data name
    // and not by its caption.
    if (cbEmailCodificacao->currentIndex() < 0)
        cbEmailCodificacao->setCurrentIndex(cbEmailCodificacao->findData(QString("UTF_8")));
}

// The starred fields: a test refuses to start without them, and an account
// saved without them could send nothing later.
void TFormConfigEmail::CheckAccount() {
    // Spaces around the address and the host do not count, so a field holding only blanks is
    // refused as empty. The checks run in the order address, host, port, and the focus goes to the
    // first one that fails.
    const std::string address = Trim(S(edEmailEndereco->text()));
    if (address.empty() || !Funcoes::IsValidEmail(address)) {
        edEmailEndereco->setFocus();
        throw std::runtime_error("O endereço de E-mail informado não é Válido ou não foi Preenchido");
    }
    if (Trim(S(edEmailHost->text())).empty()) {
        edEmailHost->setFocus();
        throw std::runtime_error("Host SMTP não informado");
    }
    if (edEmailPorta->value() == 0) {
        edEmailPorta->setFocus();
        throw std::runtime_error("A Porta SMTP informada não é Válida");
    }
}

void TFormConfigEmail::BTNGRAVARClick() {
    // The focus is dropped before the check and not after it, because CheckAccount may place it on
    // the field the user has to correct.
    ClearFocusedControl();
    CheckAccount();
    // The log of an earlier test sits in the same group as the stored controls, so it is emptied
    // before the base class writes them.
    mResp->clear();
    TFormBaseConfig::BTNGRAVARClick();
}

// Runs a whole test: check the account, ask for a recipient, fill the mailer from the boxes, send,
// and restore the form. Any failure leaves as an exception.
void TFormConfigEmail::bEmailTestarConfClick() {
    ClearFocusedControl();
    CheckAccount();
    // Proposes the current user's address in lower case. Without the data module, or with the
    // query closed or empty, the question starts with an empty box.
    std::string recipient = DM ? LowerCase(DM->QRYUSUARIO.Active() && !DM->QRYUSUARIO.IsEmpty()
                                               ? DM->QRYUSUARIO.FieldByName("CONTATO_EMAIL1").AsString()
                                               : std::string())
                               : std::string();
    if (!AskRecipient(recipient)) return;
    QCoreApplication::processEvents();

    QkMail1.Clear();
    QkMail1.FromName = S(edEmailNome->text());
    QkMail1.From = S(edEmailEndereco->text());
    QkMail1.Username = S(edEmailUsuario->text());
    QkMail1.Password = S(edEmailSenha->text());
    QkMail1.Host = S(edEmailHost->text());
    QkMail1.Port = IntToStr(edEmailPorta->value());
    QkMail1.SetTLS = cbEmailTls->isChecked();
    QkMail1.SetSSL = cbEmailSsl->isChecked();
    QkMail1.ReadingConfirmation = cbEmailConfirmation->isChecked();
    QkMail1.UseThread = cbEmailThread->isChecked();
    QkMail1.DefaultCharset = S(cbEmailCodificacao->currentData().toString());
    // The sender is a recipient too, so the test has somewhere to go even if the box for the
    // recipient was accepted empty; a blank recipient is not added.
    QkMail1.AddAddress(S(edEmailEndereco->text()));
    if (!Trim(recipient).empty()) QkMail1.AddAddress(Trim(recipient));
    QkMail1.Subject = "Teste de Configuracao de Email";
    QkMail1.IsHTML = true;
    QkMail1.Body = std::string("Se voce consegue ler esta mensagem, significa que suas configurações<br>") +
                   "de SMTP estão corretas.<br>" + "<br><br>";

    // The progress handler runs the event loop while the message is being sent, so a click could
    // otherwise start a second test or close the form in the middle of this one.
    for (auto* b : {bEmailTestarConf, BTNGRAVAR, BTNCANCELAR}) b->setEnabled(false);
    mResp->show();
    pbEmailTeste->show();
    pbEmailTeste->setValue(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    try {
        QkMail1.Send();
    } catch (...) {
        EndTest();
        throw;
    }
    // Comes before the message box so that it opens with the normal cursor.
    EndTest();
    ui::Dialogs().Show({"EMAIL", "Email enviado com sucesso", ui::MsgKind::Information, {ui::MsgButton::Ok},
                        ui::MsgButton::Ok});
}

void TFormConfigEmail::EndTest() {
    // Override cursors form a stack and the test pushed one. If the handler has already removed it
    // on Done or Error, there is none here and nothing is popped.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    mResp->hide();
    for (auto* b : {bEmailTestarConf, BTNGRAVAR, BTNCANCELAR}) b->setEnabled(true);
}

void TFormConfigEmail::QkMail1MailProcess(MailStatus status) {
    // A progress bar ignores values outside its range, so higher statuses are cut to 11 to show a
    // full bar: 12 becomes 11 and 4 stays 4.
    pbEmailTeste->setValue(int(status) > 11 ? 11 : int(status));
    std::string line;
    for (auto& p : kProgressLines)
        if (p.status == status) line = p.line;
    // An error has no fixed line in the table; its text is whatever the mailer last reported. A
    // step without any text leaves line empty and adds nothing to the log.
    if (status == MailStatus::Error) line = QkMail1.LastError;
    if (status == MailStatus::Done || status == MailStatus::Error) {
        for (auto* b : {bEmailTestarConf, BTNGRAVAR, BTNCANCELAR}) b->setEnabled(true);
        pbEmailTeste->hide();
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    if (!line.empty()) mResp->appendPlainText(Q(line));
    // Lets the window repaint the bar and the log between the mailer's steps.
    QCoreApplication::processEvents();
}

}  // namespace qk::app
