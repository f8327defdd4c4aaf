#pragma once
#include <span>
#include <string>

#include "app/FormBaseConfig.h"
#include "platform/ini/Settings.h"

class QCheckBox;
class QPlainTextEdit;
class QToolButton;

namespace qk::ui {
class RadioGroup;
}

namespace qk::invoicing {

// A fresh form shows its file's defaults, unless its control says otherwise.
inline constexpr double kFileDefault = -1;

// One control of a print settings form, bound to the file's key of its name.
struct PrintSetting {
    enum Kind { Margin, Check, Number, Choice, Printer, Logo };
    Kind kind;
    const char* name;
    const char* caption;
    const char* items = "";  // a choice's items, "|" between them
    // what a fresh installation shows until the form is saved
    double firstUse = kFileDefault;
};

// The print settings of the A4 DANFE or of the NFC-e receipt, read by the
// fiscal module before each print. Never saved, they show their first-use
// values.
class TFormConfigImpressaoDocumento : public app::TFormBaseConfig {
public:
    // firstChoice: the choice that is unset until the form was saved once.
    // Each control's key is a row of the file's table, of its kind's type.
    TFormConfigImpressaoDocumento(const std::string& settingsName, const std::string& caption,
                                  std::span<const SettingRow> file, std::span<const PrintSetting> settings,
                                  const char* firstChoice, std::string basePath = {});

    void FormShow() override;
    QWidget* Control(const std::string& name) const;

protected:
    std::span<const SettingRow> file_;
    std::span<const PrintSetting> settings_;
    ui::RadioGroup* firstChoice_ = nullptr;
};

class TFormConfigImpressaoDANFe : public TFormConfigImpressaoDocumento {
public:
    explicit TFormConfigImpressaoDANFe(std::string basePath = {});
};

class TFormConfigImpressaoDANFCe : public TFormConfigImpressaoDocumento {
public:
    explicit TFormConfigImpressaoDANFCe(std::string basePath = {});
    QPushButton* BTNCONFIGURAESCPOS = nullptr;
};

// The subject and message of the documents' e-mails, and whether an
// authorised note is mailed at once.
class TFormConfigEmailDanfe : public app::TFormBaseConfig {
public:
    explicit TFormConfigEmailDanfe(std::string basePath = {});

    QLineEdit* edtEmailAssuntoNFe = nullptr;
    QPlainTextEdit* mmEmailMsgNFe = nullptr;
    QCheckBox* CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE = nullptr;
    QPushButton* btnEnviarEmail1 = nullptr;
    QPushButton* btnEnviarEmailEvento = nullptr;

    static const char* const kDefaultSubject;
    static const char* const kDefaultMessage;

    void FormShow() override;
};

}  // namespace qk::invoicing
