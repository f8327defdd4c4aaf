#pragma once
#include <functional>
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qk::app {

// "Acesso ao Sistema": names the company, the version and the certificate's
// expiry, lets an active operator in by login and password (anyone, when no
// operator is registered) and offers the update to a newer version.
class TFormSenha : public ui::Form {
public:
    explicit TFormSenha(QWidget* parent = nullptr);

    QLabel* PanelTOPO;
    QLabel* ImageLOGOTIPO;
    QLabel* ImageBrasil;
    QLabel* Label1;
    QLabel* LabelUSUARIO;
    QLabel* Label3;
    QLabel* LabelVALIDADECERTIFICADO;
    QPushButton* BTNENTRAR1;
    QWidget* PanelOPERADOR;
    QLabel* Label8;
    QLineEdit* EditLOGIN;
    QLabel* Label9;
    QLineEdit* EditSENHA;
    QPushButton* BTNENTRAR2;
    QPushButton* BTNSAIR;
    QPushButton* BTNVERNOVAVERSAO;

    void BTNENTRAR1Click();
    void BTNENTRAR2Click();
    void BTNSAIRClick();
    void BTNVERNOVAVERSAOClick();
    void EnableButtons();
    void DisableButtons();

    // The server's version text (raises when it cannot be had); the update's
    // download, which ends the program when it completes.
    std::function<std::string()> FetchVersionText;
    std::function<void()> StartUpdate;
    // The configured certificate's expiry "dd/mm/yyyy", "" when none is
    // configured, or the message of the failure to load it.
    std::function<std::string()> GetCertificateExpiryText;

protected:
    void FormShow() override;
};

// The company's certificate from its settings file: the expiry text the
// login shows.
std::string CertificateExpiryText(const std::string& basePath, const std::string& document);

}  // namespace qk::app
