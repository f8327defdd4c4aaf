#pragma once
#include <QTimer>
#include <memory>
#include <string>

#include "platform/registry/RegistryLookup.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qk::registry {

// The prompt that shows a registry's captcha picture and takes the typed
// code. The caller reads EDTCAPTCHA and queries the prompt's own registry
// session, to which the captcha belongs.
class TFormCaptcha : public ui::Form {
public:
    ~TFormCaptcha() override;

    QLabel* ImageCAPTCHA = nullptr;
    QLabel* LabelATUALIZAR = nullptr;
    QLineEdit* EDTCAPTCHA = nullptr;
    QPushButton* BTNCONFIRMAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    // Loads the first captcha once the prompt is up.
    QTimer TimerCAPTCHA;

    std::string Captcha() const;
    void LoadCaptcha();
    void BTNCONFIRMARClick();

protected:
    explicit TFormCaptcha(const std::string& formName);
    virtual std::string CaptchaPicture() = 0;
};

class TFormCaptchaCNPJ : public TFormCaptcha {
public:
    TFormCaptchaCNPJ();
    std::unique_ptr<taxregistry::CnpjLookup> Registry;

protected:
    std::string CaptchaPicture() override { return Registry->CaptchaPng(); }
};

class TFormCaptchaCPF : public TFormCaptcha {
public:
    TFormCaptchaCPF();
    std::unique_ptr<taxregistry::CpfLookup> Registry;

protected:
    std::string CaptchaPicture() override { return Registry->CaptchaPng(); }
};

}  // namespace qk::registry
