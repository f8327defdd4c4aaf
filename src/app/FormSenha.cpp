/*
 * Shows the login dialog and ends it with Ok or Cancel as the modal result. FormShow fills in the
 * company data, chooses between plain entry and the operator panel by counting active operators,
 * and then looks for a newer version. The operator path checks the password against the stored
 * value and replaces a plain one with its hash before it accepts. Version lookup, update and
 * certificate expiry go through function members that the constructor fills with defaults, so they
 * can be replaced before the dialog is shown. DM must be set before the form is shown.
 */
#include "app/FormSenha.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/PasswordHash.h"
#include "app/ProgramEntry.h"
#include "app/SettingsFiles.h"
#include "dfe/runtime/DFeSSL.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"

namespace qk::app {

namespace {

using qk::ui::Q;

// Names a widget that already exists and returns it, so creation and naming fit in one assignment.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

// The name derived from the document serves both as the file name and as the section inside it.
// Failures derived from std::exception, from reading the settings to loading the certificate, come
// back as text, so the login can show them in place of the date and carry on.
std::string CertificateExpiryText(const std::string& basePath, const std::string& document) {
    try {
        const std::string section = CertificateSettingsName(document);
        const qk::IniFile file(basePath + section + ".ini");
        const Settings ini(file, section, kCertificateFile);
        std::string serial = ini.Text("edtNumeroSerie");
        std::string pfx = ini.Text("edtArquivoPFX");
        // Neither a serial number nor a PFX file means that no certificate is configured, so
        // nothing is loaded and the label stays empty.
        if (serial.empty() && pfx.empty()) return "";
        TDFeSSL ssl;
        ssl.setSSLCryptLib(cryWinCrypt);
        ssl.setArquivoPFX(pfx);
        ssl.setNumeroSerie(serial);
        ssl.setSenha(ReadSecret(ini, "edtSenha"));
        // The library, file, serial number and password are all set before this call, which loads
        // the certificate whose expiry is read next.
        ssl.LoadCertificate();
        return FormatDateTime("dd/mm/yyyy", ssl.GetCertificateExpiry());
    } catch (const std::exception& e) {
        return e.what();
    }
}

TFormSenha::TFormSenha(QWidget* parent) : ui::Form(parent) {
    setObjectName("FormSenha");
    setCaption("Acesso ao Sistema");
    // a single border with only the system menu
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    PanelTOPO = Named(new QLabel(this), "PanelTOPO");
    PanelTOPO->setAlignment(Qt::AlignCenter);
    PanelTOPO->setAutoFillBackground(true);
    QFont bold = PanelTOPO->font();
    bold.setBold(true);
    PanelTOPO->setFont(bold);
    ImageLOGOTIPO = Named(new QLabel(this), "ImageLOGOTIPO");
    ImageBrasil = Named(new QLabel(this), "ImageBrasil");
    Label1 = Named(new QLabel("Usuário do Sistema", this), "Label1");
    LabelUSUARIO = Named(new QLabel(this), "LabelUSUARIO");
    LabelUSUARIO->setFont(bold);
    Label3 = Named(new QLabel("Validade do Certificado Digital", this), "Label3");
    LabelVALIDADECERTIFICADO = Named(new QLabel(this), "LabelVALIDADECERTIFICADO");
    LabelVALIDADECERTIFICADO->setFont(bold);
    BTNENTRAR1 = Named(new QPushButton("Entrar", this), "BTNENTRAR1");
    // The operator's fields and their own "Entrar" button sit in one panel, so FormShow can hide
    // or show them together. BTNENTRAR1, for entry without a login, lives in the bottom row
    // instead.
    PanelOPERADOR = Named(new QWidget(this), "PanelOPERADOR");
    Label8 = Named(new QLabel("Operador", PanelOPERADOR), "Label8");
    EditLOGIN = Named(new QLineEdit(PanelOPERADOR), "EditLOGIN");
    Label9 = Named(new QLabel("Senha", PanelOPERADOR), "Label9");
    EditSENHA = Named(new QLineEdit(PanelOPERADOR), "EditSENHA");
    EditSENHA->setEchoMode(QLineEdit::Password);
    BTNENTRAR2 = Named(new QPushButton("Entrar", PanelOPERADOR), "BTNENTRAR2");
    BTNSAIR = Named(new QPushButton("Sair", this), "BTNSAIR");
    BTNVERNOVAVERSAO = Named(new QPushButton("Verificar Nova Versão...", this), "BTNVERNOVAVERSAO");

    auto* op = new QGridLayout(PanelOPERADOR);
    op->addWidget(Label8, 0, 0);
    op->addWidget(EditLOGIN, 0, 1);
    op->addWidget(Label9, 1, 0);
    op->addWidget(EditSENHA, 1, 1);
    op->addWidget(BTNENTRAR2, 0, 2, 2, 1);

    auto* info = new QVBoxLayout;
    info->addWidget(Label1);
    info->addWidget(LabelUSUARIO);
    info->addWidget(Label3);
    info->addWidget(LabelVALIDADECERTIFICADO);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ImageLOGOTIPO);
    middle->addLayout(info, 1);
    middle->addWidget(ImageBrasil);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BTNVERNOVAVERSAO);
    buttons->addStretch(1);
    buttons->addWidget(BTNENTRAR1);
    buttons->addWidget(BTNSAIR);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PanelTOPO);
    main->addLayout(middle);
    main->addWidget(PanelOPERADOR);
    main->addStretch(1);
    main->addLayout(buttons);
    // Only the width is fixed here; FormShow sets the height, which depends on whether the
    // operator panel is visible.
    setFixedWidth(560);

    ui::ButtonGlyphs().AssignTo(BTNVERNOVAVERSAO, 16);
    ui::ButtonGlyphs().AssignTo(BTNENTRAR1, 8);
    ui::ButtonGlyphs().AssignTo(BTNSAIR, 5);
    ui::WindowImages().AssignTo(ImageLOGOTIPO, 44);
    ui::WindowImages().AssignTo(ImageBrasil, 33);

    ConnectClick(BTNENTRAR1, [this] { BTNENTRAR1Click(); });
    ConnectClick(BTNENTRAR2, [this] { BTNENTRAR2Click(); });
    ConnectClick(BTNSAIR, [this] { BTNSAIRClick(); });
    ConnectClick(BTNVERNOVAVERSAO, [this] { BTNVERNOVAVERSAOClick(); });

    FetchVersionText = [] { return SelfUpdate::ForInstallation(Program).FetchVersionText(); };
    // The callback closes the database connection if there is one, and the program is told to exit
    // only when CompleteDownload reports Started. With another result the function simply returns
    // and the login stays usable.
    StartUpdate = [] {
        auto update = SelfUpdate::ForInstallation(Program);
        update.Download();
        if (update.CompleteDownload([] {
                if (DM) DM->CONEXAO.Close();
            }) == UpdateResult::Started)
            QCoreApplication::exit(0);
    };
    // Without DM there is no company document to look up, so the text is empty.
    GetCertificateExpiryText = [] {
        return DM ? CertificateExpiryText(DM->BasePath, DM->QRYUSUARIO.FieldByName("DOCUMENTO").AsString()) : "";
    };
}

// Reads the company from DM->QRYUSUARIO, then resets the dialog to plain entry before the operator
// count decides otherwise.
void TFormSenha::FormShow() {
    Form::FormShow();
    auto& user = DM->QRYUSUARIO;
    PanelTOPO->setText(Q("Sistema de Automação e Gestão Comercial - Versão: " + DM->AppVersion));
    LabelUSUARIO->setText(Q(Funcoes::DescribePerson(user.FieldByName("UF_CIDADE").AsString(),
                                                    user.FieldByName("DOCUMENTO").AsString(),
                                                    user.FieldByName("NOME").AsString())));
    LabelVALIDADECERTIFICADO->setText(Q(GetCertificateExpiryText()));

    setFixedHeight(260);
    BTNENTRAR1->setVisible(true);
    BTNENTRAR2->setVisible(false);
    PanelOPERADOR->setVisible(false);
    // Counts operators that are active and whose person record is active too. With 0 the plain
    // button stays; from 1 on the dialog grows from 260 to 330 pixels, and the login panel with
    // its own button takes over.
    db::Query q(DM->CONEXAO, DM->Trans, "QRYOPERADOR", "FormSenha");
    for (auto* line : {"SELECT COUNT(*) CONTA", "FROM PESSOA P ", "JOIN OPERADOR O ON (O.ID_PESSOA = P.ID)",
                       "WHERE P.ATIVO = 'S' ", "AND O.ATIVO = 'S' "})
        q.SQL.Add(line);
    q.Open();
    if (q.FieldByName("CONTA").AsInteger() > 0) {
        setFixedHeight(330);
        BTNENTRAR1->setVisible(false);
        BTNENTRAR2->setVisible(true);
        PanelOPERADOR->setVisible(true);
        EditLOGIN->setFocus();
    }
    q.Close();

    // Disabled before the lookup, so a failure at any point leaves it that way. A newer version
    // enables it and puts the number in its caption; otherwise the button is hidden.
    BTNVERNOVAVERSAO->setEnabled(false);
    BTNVERNOVAVERSAO->setText(Q("Verificar Nova Versão..."));
    try {
        // Runs inside the show event handling, so the method doesn't finish until the lookup
        // returns or throws.
        std::string version = FetchVersionText();
        if (SelfUpdate::IsNewVersion(version, DM->AppVersion)) {
            BTNVERNOVAVERSAO->setEnabled(true);
            BTNVERNOVAVERSAO->setText(Q("Nova Versão " + version));
        } else {
            BTNVERNOVAVERSAO->setVisible(false);
        }
    } catch (const std::exception&) {
        // an unreachable server leaves the button disabled; login goes on
    }
}

// No check is made here: FormShow leaves this button visible only when it counted no active
// operators.
void TFormSenha::BTNENTRAR1Click() { SetModalResult(ui::ModalResult::Ok); }

// Looks up the active operator, verifies the password and closes with Ok. An unknown login and a
// wrong password both return without a message, and the dialog stays open for another try.
void TFormSenha::BTNENTRAR2Click() {
    db::Query q(DM->CONEXAO, DM->Trans, "QRYOPERADOR", "FormSenha");
    for (auto* line : {"SELECT ID_PESSOA, LOGIN, SENHA FROM OPERADOR", "WHERE LOGIN = :LOGIN", "AND ATIVO = 'S' "})
        q.SQL.Add(line);
    const std::string login = EditLOGIN->text().toStdString();
    // The login travels as a parameter, so quotes typed in it are compared as text and can't alter
    // the statement.
    q.ParamByName("LOGIN").SetAsString(login);
    q.Open();
    // the database ignores trailing blanks when it compares; the login is taken exactly as typed
    while (!q.Eof() && q.FieldByName("LOGIN").AsString() != login) q.Next();
    // The loop above ran out of rows: no active operator has exactly this login.
    if (q.Eof()) return;
    // The stored password and the id are taken from the row before the query is closed, since both
    // are needed after it.
    const std::string typed = EditSENHA->text().toStdString();
    const std::string stored = q.FieldByName("SENHA").AsString();
    const int id = q.FieldByName("ID_PESSOA").AsInteger();
    q.Close();
    if (!PasswordHash::Verify(typed, stored)) return;
    // By now the typed text has been verified, so it can be hashed in place of the plain value.
    // This happens once per operator, as the stored value is a hash from then on.
    if (!PasswordHash::IsHash(stored)) {
        // an older plain value gives way to its hash at the first login
        db::Query upd(DM->CONEXAO, DM->Trans, "QRYOPERADOR", "FormSenha");
        upd.SQL.Add("UPDATE OPERADOR SET SENHA = :SENHA WHERE ID_PESSOA = :ID");
        upd.ParamByName("SENHA").SetAsString(PasswordHash::Hash(typed));
        upd.ParamByName("ID").SetAsInteger(id);
        upd.ExecSQL();
        // Committed before the dialog closes; an exception in the update or here leaves the modal
        // result unset.
        DM->CommitRetaining();
    }
    SetModalResult(ui::ModalResult::Ok);
}

void TFormSenha::BTNSAIRClick() { SetModalResult(ui::ModalResult::Cancel); }

// Turns on all four buttons whatever their state was before, including the version button.
void TFormSenha::EnableButtons() {
    for (auto* b : {BTNENTRAR1, BTNENTRAR2, BTNSAIR, BTNVERNOVAVERSAO}) b->setEnabled(true);
}

// Used while an update is under way, so that pending clicks can't start a login or a second
// update.
void TFormSenha::DisableButtons() {
    for (auto* b : {BTNENTRAR1, BTNENTRAR2, BTNSAIR, BTNVERNOVAVERSAO}) b->setEnabled(false);
}

// Asks for the version again instead of trusting the caption, then confirms, downloads and
// installs. The buttons are off for the whole run, so each way out has to switch them on again. A
// failure up to the confirmation is silent, while one in the update itself reaches the caller.
void TFormSenha::BTNVERNOVAVERSAOClick() {
    DisableButtons();
    try {
        std::string version = FetchVersionText();
        if (!SelfUpdate::IsNewVersion(version, DM->AppVersion)) {
            EnableButtons();
            return;
        }
        if (!ui::Confirm("ATENÇÃO\r\n\r\nEncontrada uma Nova Versão: " + version + "\r\n" + "\r\n" +
                         "Confirma Atualizar Agora ?")) {
            EnableButtons();
            return;
        }
        BTNVERNOVAVERSAO->setText(Q("Atualizando... Aguarde!"));
        // Lets the new caption be painted before StartUpdate blocks the thread. It also delivers
        // waiting clicks, which is why the buttons were disabled first.
        QCoreApplication::processEvents();
    } catch (const std::exception&) {
        EnableButtons();
        return;
    }
    // the download's own failures are reported; the buttons come back
    try {
        StartUpdate();
        // Reached after a successful start as well: QCoreApplication::exit only asks the event
        // loop to end and then returns.
        EnableButtons();
    } catch (...) {
        // Catches everything, not just std::exception, so the buttons come back before the error
        // is passed on.
        EnableButtons();
        throw;
    }
}

}  // namespace qk::app
