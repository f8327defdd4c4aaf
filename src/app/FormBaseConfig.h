#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qk::app {

// The base of the settings forms: one INI file beside the program per form,
// one section named as the settings, one key per control of GroupBoxCONFIG
// named as the control, the way of storing chosen by the control's kind.
// A descendant places named controls in GroupBoxCONFIG, calls FormShow first
// in its own show handler and BTNGRAVARClick last, after its own checks.
// ShowModal's Ok means the file was written.
class TFormBaseConfig : public ui::Form {
public:
    // The file is basePath + settingsName + ".ini"; basePath (ending in the
    // path separator) is the program folder, TDM.BasePath, when not given.
    explicit TFormBaseConfig(const std::string& settingsName, std::string basePath = {});
    ~TFormBaseConfig() override;

    QWidget* Panel1;
    QLabel* ImageLOGOTOPO;
    QLabel* Label2;
    QGroupBox* GroupBoxCONFIG;
    QPushButton* BTNCANCELAR;
    QPushButton* BTNGRAVAR;

    std::string SectionName;
    std::unique_ptr<qk::IniFile> IniFile;

    // Every stored control from the file, and to it.
    void ReadControls();
    void WriteControls();

    virtual void BTNGRAVARClick();
    virtual void BTNCANCELARClick();
    // Lets the user pick a folder for the edit box.
    void ChooseFolder(QLineEdit* edit);
    // Lets the user pick a logo image, from the program's folder, for the edit box.
    void ChooseLogo(QLineEdit* edit);

protected:
    // The settings file's table of keys: from then on each stored control is
    // read and written only as a row of it, of the row's type; any other is a
    // fault of the program and raises naming the key. A table with a secret
    // row keeps the file readable by its owner only.
    void BindRows(std::span<const SettingRow> rows) {
        rows_ = rows;
        if (HoldsSecret(rows)) IniFile->KeepPrivate();
    }
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    std::string basePath_;
    std::span<const SettingRow> rows_;
};

}  // namespace qk::app
