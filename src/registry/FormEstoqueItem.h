#pragma once
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"
#include "registry/FormBase.h"
#include "registry/ItemFromNFe.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qk::ui {
class DBComboBox;
class DBLookupComboBox;
}  // namespace qk::ui

namespace qk::registry {

// The stock items (ESTOQUE_ITEM): identification and prices with the profit
// calculation, classification, and the tax data the invoice engine copies
// into NF-e and NFC-e items. Other screens prepare items from fiscal
// document items (FillFromNFeItem) or open one item for editing (EditItem).
class TFormEstoqueItem : public TFormBase {
public:
    TFormEstoqueItem();
    ~TFormEstoqueItem() override;

    QLineEdit* EDTPESQUISACOD = nullptr;
    QLineEdit* EDTPESQUISANOME = nullptr;
    QLineEdit* EDTPESQUISANCM = nullptr;
    QLineEdit* EDTPESQUISAGRUPO = nullptr;
    ui::DBEdit* DBEditCODIGO_PRODUTO = nullptr;
    ui::DBEdit* DBEditCODIGO_BARRAS = nullptr;
    ui::DBEdit* DBEditNOME = nullptr;
    ui::DBEdit* DBEdit10 = nullptr;  // NCM
    ui::DBEdit* DBEditCEST = nullptr;
    QTabWidget* PageControlDETALHES = nullptr;
    QLabel* LabelTITULOCSOSN = nullptr;
    ui::DBComboBox* DBComboBoxCSOSN = nullptr;
    QWidget* TabSheetHISTORICO = nullptr;
    ui::DBGrid* DBGridSALDO = nullptr;
    QMenu* PopupMenuSALDO = nullptr;
    QAction* MenuItem1 = nullptr;
    // The picture of FOTO1.
    QLabel* DBImageFOTO1 = nullptr;

    db::Query QRYUNIDADE, QRYGRUPO, QRYLOCAL, QRYALIQUOTA, QRYSALDO, QRYCALCULA;
    ui::DataSource DTSUNIDADE, DTSGRUPO, DTSLOCAL, DTSALIQUOTA, DTSSALDO, DTSTIPOITEM;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNCALCULALUCROClick();
    // Leaving the NCM box: the CEST of the longest matching NCM prefix.
    void DBEdit10Exit();
    void BTNBUSCANCMClick();
    void BTNBUSCAPROPRIETARIOClick();
    void BTNLIMPAPROPRIETARIOClick();
    void BTNSELECIONAFOTO1Click();
    void BTNLIMPARFOTO1Click();
    void BTNLIMPAICMSMODBCClick();
    void BTNLIMPAICMSDESONMOTClick();
    void BTNLIMPAICMSST_MODBCClick();
    void BTNLIMPATRIBUNIDADEClick();
    void BTNTABELAGRUPOClick();
    void BTNTABELALOCALClick();
    void BTNTABELAUNIDADEClick();
    void BTNTABELAICMSALIQUOTAClick();
    void BTNDICANCMClick();
    void BTNDICACESTClick();
    void BTNDICAORIGEMClick();
    void BTNDICAICMSTRIBUTACAOClick();
    void BTNDICACSOSNClick();
    // For both PIS and COFINS.
    void BTNDICAPISTRIBUTACAOClick();
    void BTNDICACODIGOANPClick();
    void BTNDICATRIBUNIDADEClick();
    // A manual movement through the stock services; the month it falls in
    // is rebuilt and the item listed alone.
    void BTNMOVIMENTOClick();
    // "Atualizar Saldo" of the history grid.
    void MenuItem1Click();

    // A new row from one item of a fiscal document (see ItemFromNFe).
    // Repeated calls prepare several rows, saved together by "Gravar Todos".
    void FillFromNFeItem(const NFeItem& item);
    // Opens the item for editing in single-insert mode.
    void EditItem(int id);

protected:
    void FormShow() override;

private:
    void BuildEditTab();
    void BuildPhotoPage(QWidget* page);
    void BuildHistoryTab();
    // Shows a registration form modally, then reopens the list it feeds.
    template <class Form>
    void OpenRegistration(db::Query& list);
    // Sets the column to null while the row is edited.
    void ClearWhileEditing(const char* column);
    void ProposeCode();
    int CompanyRegime() const;
    // Shows the page of the detail tabs and refuses at the control.
    [[noreturn]] void RefuseOnPage(int page, QWidget* control, const std::string& message);
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, QPushButton*> buttons_;
};

}  // namespace qk::registry
