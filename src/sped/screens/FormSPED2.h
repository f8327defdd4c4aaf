/*
 * Declares a form whose widgets, data sources and handlers are public, so other code can fill a
 * field and call a handler directly, while the steps behind them stay private. The settings move
 * as one EpcSettings value: ScreenSettings gathers it from the widgets and ShowSettings puts it
 * back. Block A's rows live in the datasets inside BlocoA, and the two data sources link them to
 * the screen.
 */
#pragma once
// The screen of the monthly contributions file: the competence, the settings
// the database cannot give, the blocks to fill, the month's service invoices
// of block A, and the file's lines once written.

#include <functional>
#include <string>

#include "platform/text/DateTime.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "sped/screens/BlocoAServicos.h"
#include "sped/screens/EpcExport.h"
#include "sped/screens/EpcSettings.h"

// Only pointers to these classes appear below, so their names are enough here. Code that calls
// into a widget has to include that widget's own header.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace qk::app {
class TDM;
}
namespace qk::invoicing {
class TDM_DFE;
}
namespace qk::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBRadioGroup;
class DBText;
}  // namespace qk::ui

namespace qk::sped::screens {

// The widgets are raw pointers with no delete in sight, since Qt frees a child widget together
// with its parent. The two modules passed to the constructor are only referred to, not owned.
class TFormSPED2 : public ui::Form {
public:
    // `dfe` mails the file to the accountant (the program's fiscal module
    // unless given).
    explicit TFormSPED2(app::TDM& dm, invoicing::TDM_DFE* dfe = nullptr, QWidget* parent = nullptr);
    ~TFormSPED2() override;

    // Today's date for the proposed competence; the machine's unless set.
    std::function<DateTime()> Today;

    EpcExport Export;
    BlocoAServicos BlocoA;
    // Both sources take the address of a dataset inside BlocoA, so they must stay declared after
    // it. Members are built in declaration order and destroyed in reverse, which means the
    // datasets exist before the sources point at them and outlive them.
    ui::DataSource DTSTEMP_BLOCOA{&BlocoA.CDSTEMP_BLOCOA};
    ui::DataSource DTSCIDADE{&BlocoA.QRYCIDADE};

    // This and the other widget pointers start null, so a widget must be created before a handler,
    // ScreenSettings or ShowSettings touches it.
    QSpinBox* SpinEditANO = nullptr;
    QComboBox* ComboBoxMES = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BTNARQUIVO = nullptr;
    QPushButton* BTNSAIR = nullptr;
    QLabel* LabelPROGRESSO = nullptr;

    // Settings page.
    QComboBox *ComboBoxIND_ATIV = nullptr, *ComboBoxIND_NAT_PJ = nullptr;
    QLineEdit* EditCOD_VER = nullptr;
    QComboBox *ComboBoxCOD_INC_TRIB = nullptr, *ComboBoxIND_APRO_CRED = nullptr, *ComboBoxCOD_TIPO_CONT = nullptr,
              *ComboBoxIND_REG_CUM = nullptr;
    QToolButton* BTNLIMPAR_IND_REG_CUM = nullptr;
    QComboBox *ComboBoxCOD_NAT_CC = nullptr, *ComboBoxIND_CTA = nullptr;
    QLineEdit *EditNIVEL = nullptr, *EditCOD_CTA = nullptr, *EditNOME_CTA = nullptr, *Edit_CFOP_ENTRADA = nullptr;
    QComboBox *ComboBoxCST_PIS_ENTRADA = nullptr, *ComboBoxCST_PIS_SAIDA = nullptr,
              *ComboBoxCST_COFINS_ENTRADA = nullptr, *ComboBoxCST_COFINS_SAIDA = nullptr;
    QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;
    QComboBox* ComboBoxCOD_CONT = nullptr;
    QLineEdit *EditALIQPIS = nullptr, *EditALIQCOFINS = nullptr, *EditCOD_REC_PIS = nullptr,
              *EditCOD_REC_COFINS = nullptr;

    // Blocks and registers.
    QCheckBox *CheckBoxBLOCO_A = nullptr, *CheckBoxREGISTRO_A010 = nullptr, *CheckBoxBLOCO_C = nullptr,
              *CheckBoxREGISTRO_C010 = nullptr, *CheckBoxREGISTRO_C100 = nullptr, *CheckBoxREGISTRO_C170 = nullptr,
              *CheckBoxREGISTRO_C180 = nullptr, *CheckBoxREGISTRO_0120 = nullptr, *CheckBoxBLOCO_M = nullptr,
              *CheckBoxREGISTRO_M200 = nullptr, *CheckBoxREGISTRO_M205 = nullptr, *CheckBoxREGISTRO_M210 = nullptr,
              *CheckBoxREGISTRO_M600 = nullptr, *CheckBoxREGISTRO_M605 = nullptr, *CheckBoxREGISTRO_M610 = nullptr;

    // Block-A page.
    QLabel* LabelTOTAL_BLOCOA = nullptr;
    ui::DBGrid* DBGridBLOCOA = nullptr;
    QPushButton *BTNINCLUSAO_BLOCOA = nullptr, *BTNALTERACAO_BLOCOA = nullptr, *BTNEXCLUSAO_BLOCOA = nullptr,
                *BTNCANCELAR_BLOCOA = nullptr, *BTNGRAVAR_BLOCOA = nullptr;
    QMenu* PopupMenuINCLUIBLOCOA = nullptr;
    QAction *MenuItem1 = nullptr, *MenuItem2 = nullptr;
    QToolButton *BTNCRIA_CDS_BLOCOA = nullptr, *BTNBUSCA_ID_ITEM = nullptr;
    ui::DBEdit* DBEditNUM_DOC = nullptr;
    ui::DBEdit* DBEdit4 = nullptr;  // VL_DOC
    ui::DBComboBox *ComboBoxCST_PIS_SERVICO = nullptr, *ComboBoxCST_COFINS_SERVICO = nullptr;
    ui::DBRadioGroup *DBRadioGroupCOD_SIT = nullptr, *DBRadioGroupIND_PGTO = nullptr;
    // A plain Qt combo among data-bound editors: its type has no link to a field, so code has to
    // keep it in step with the current row.
    QComboBox* ComboBoxUF = nullptr;
    ui::DBLookupComboBox* DBLCBCIDADE = nullptr;
    ui::DBText* DBTextCOD_MUN_PART = nullptr;

    void BTNARQUIVOClick();
    void BTNLIMPAR_IND_REG_CUMClick();
    // The item's text and its value's identifier, for the CST list `box`.
    void ShowCstDescription(QComboBox* box, bool cofins);

    void BTNINCLUSAO_BLOCOAClick();
    void MenuItem1Click();
    void MenuItem2Click();
    void BTNALTERACAO_BLOCOAClick();
    void BTNCANCELAR_BLOCOAClick();
    void BTNEXCLUSAO_BLOCOAClick();
    void BTNGRAVAR_BLOCOAClick();
    void BTNCRIA_CDS_BLOCOAClick();
    void BTNBUSCA_ID_ITEMClick();
    void ComboBoxUFChange();

    // The settings as the screen holds them, and shown from a set.
    EpcSettings ScreenSettings() const;
    // Takes the whole set at once. ScreenSettings returns its set by value, so later edits on the
    // screen do not alter a set already taken.
    void ShowSettings(const EpcSettings& s);

protected:
    void FormShow() override;
    // The key comes by reference, so what is written to it here is what the caller goes on to see.
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void FormClose() override;

private:
    int Year() const;
    int Month() const;
    void LoadSettings();
    // The layout version of the month picked.
    void ProposeLayoutVersion();
    void SaveSettings();
    void ExportEPC(int year, int month);
    void OpenBlockAFile();
    void ShowBlockATotal();
    void UpdateBlockAButtons();
    void SyncUFWithCity();
    void CitiesOfRow();
    // The three builders return bare pointers. Qt frees a page only once it has a parent, so the
    // caller must place each one in the form.
    QWidget* BuildSettingsPage();
    QWidget* BuildBlocksPage();
    QWidget* BuildBlockAPage();

    // A reference, so the module must outlive the form, and it cannot be exchanged after
    // construction.
    app::TDM& dm_;
    // A pointer rather than a reference because the constructor's argument may be left out and is
    // then null.
    invoicing::TDM_DFE* dfe_;
    // Both flags belong to the instance and start false, so a newly created form begins with
    // neither set.
    bool shown_ = false;
    bool settingsShown_ = false;
};

}  // namespace qk::sped::screens
