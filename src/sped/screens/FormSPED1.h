#pragma once
#include <string>

#include "platform/ui/Form.h"
#include "sped/screens/EfdExport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qk::sped::screens {

// "Exportar Arquivo SPED (EFD IPI / ICMS)": a month of the company written as
// its EFD ICMS/IPI file in SPED1 under the program folder, shown, and offered
// to the accountant by e-mail. The settings live in FormSPED1.ini.
class TFormSPED1 : public ui::Form {
public:
    explicit TFormSPED1(app::TDM& dm, QWidget* parent = nullptr);
    ~TFormSPED1() override;

    QGroupBox* GroupBox1;
    QSpinBox* SpinEditANO;
    QComboBox* ComboBoxMES;
    QPushButton* BTNARQUIVO;
    QPushButton* BTNSAIR;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QPlainTextEdit* Memo1;
    QLabel* LabelPROGRESSO;
    QGroupBox* GroupBoxBloco0;
    QSpinBox* SpinEditCOD_VER;
    QComboBox* ComboBoxCOD_FIN;
    QComboBox* ComboBoxIND_PERFIL;
    QComboBox* ComboBoxIND_ATIV;
    QGroupBox* GroupBoxBlocoC;
    QCheckBox* CHECKBOX_C170;
    QGroupBox* GroupBoxRegistroE116;
    QLineEdit* EditBlocoE_COD_REC;
    QLineEdit* EditBlocoE_COD_OR;

    // The folder of the files, ending with the path separator.
    const std::string& SpedFolder() const { return spedFolder_; }
    // "Today" for the proposed month; the clock unless a test sets it.
    DateTime Today;

    void BTNARQUIVOClick();
    void BTNSAIRClick() { Close(); }
    void ExportEFD(int year, int month);
    // The settings the controls hold, as the export takes them.
    EfdSettings Settings() const;

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void FormClose() override;

private:
    std::string IniPath() const;
    void LoadSettings();
    // The layout version of the month picked, or the last one written.
    void ProposeLayoutVersion();
    void SaveSettings();

    app::TDM& dm_;
    std::string spedFolder_;
    bool versionSaved_ = false;  // the settings file keeps a version
    bool proposing_ = false;     // the month's controls propose the version
};

}  // namespace qk::sped::screens
