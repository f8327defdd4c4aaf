#pragma once
#include <map>
#include <string>

#include "registry/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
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

    db::Query QRYUNIDADE, QRYGRUPO, QRYLOCAL, QRYALIQUOTA, QRYSALDO, QRYCALCULA;
    ui::DataSource DTSUNIDADE, DTSGRUPO, DTSLOCAL, DTSALIQUOTA;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNCALCULALUCROClick();
    // Leaving the NCM box: the CEST of the longest matching NCM prefix.
    void DBEdit10Exit();

    // A new row from one item of a fiscal document, chosing the CST or CSOSN
    // the company resells it with. Repeated calls prepare several rows, saved
    // together by "Gravar Todos".
    void FillFromNFeItem(const std::string& code, const std::string& name, const std::string& ean,
                         const std::string& eanTrib, const std::string& ncm, const std::string& cest,
                         const std::string& anp, const std::string& benefit, const std::string& unit,
                         const std::string& origin, const std::string& cst, const std::string& csosn,
                         const std::string& pisCst, const std::string& cofinsCst, double cost, double price,
                         double icmsRate, double icmsReduction, double stRetBase, double stRetValue, double pisRate,
                         double cofinsRate);
    // Opens the item for editing in single-insert mode.
    void EditItem(int id);

protected:
    void FormShow() override;

private:
    void BuildEditTab();
    void ProposeCode();
    int CompanyRegime() const;
    // Shows the page of the detail tabs and refuses at the control.
    [[noreturn]] void RefuseOnPage(int page, QWidget* control, const std::string& message);
    std::map<std::string, QWidget*> controls_;
};

}  // namespace qk::registry
