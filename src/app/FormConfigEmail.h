#pragma once
#include <functional>
#include <string>

#include "app/FormBaseConfig.h"
#include "platform/mail/QkMail.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;

namespace qk::app {

// "Configurações de E-mail": the SMTP account of ConfigEmail.ini, and a test
// message through the form's own mailer, listing the mailer's progress.
class TFormConfigEmail : public TFormBaseConfig {
public:
    explicit TFormConfigEmail(std::string basePath = {});
    ~TFormConfigEmail() override;

    QLineEdit* edEmailNome;
    QLineEdit* edEmailEndereco;
    QLineEdit* edEmailUsuario;
    QLineEdit* edEmailSenha;
    QLineEdit* edEmailHost;
    QSpinBox* edEmailPorta;
    QCheckBox* cbEmailSsl;
    QCheckBox* cbEmailTls;
    QComboBox* cbEmailCodificacao;
    QCheckBox* cbEmailConfirmation;
    QCheckBox* cbEmailThread;
    QCheckBox* cbEmailCopiaRemetente;
    QPlainTextEdit* mResp;
    QPushButton* bEmailTestarConf;
    QProgressBar* pbEmailTeste;

    TQkMail QkMail1;

    void BTNGRAVARClick() override;
    void bEmailTestarConfClick();
    void QkMail1MailProcess(MailStatus status);
    void EndTest();

    // The input box that confirms the test's recipient; false for Cancel.
    std::function<bool(std::string& recipient)> AskRecipient;

protected:
    void FormShow() override;

private:
    void CheckAccount();
};

}  // namespace qk::app
