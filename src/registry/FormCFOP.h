#pragma once

#include "registry/FormBase.h"

class QLineEdit;

namespace qk::ui {
class DBCheckBox;
class DBMemo;
}  // namespace qk::ui

namespace qk::registry {

// The operation natures (NATUREZA_OPERACAO): the CFOP codes the company uses
// with the switches the invoice engine reads, and the complete CFOP table
// from which a nature is made in one click.
class TFormCFOP : public TFormBase {
public:
    TFormCFOP();

    QLineEdit* EDTPESQUISA = nullptr;
    QLineEdit* EDTPESQUISACFOP = nullptr;
    ui::DBEdit* DBEditCFOP = nullptr;
    ui::DBEdit* DBEditSUGERE_CFOP2 = nullptr;
    ui::DBEdit* DBEditDESCRICAO = nullptr;
    ui::DBEdit* DBEditCFOP_SPED_CONTRARIA = nullptr;
    ui::DBMemo* DBMemoOBS_NFE = nullptr;

    QWidget* TabSheetTABELA = nullptr;
    db::Query QRYCFOP;
    ui::DataSource DTSCFOP;
    ui::DBGrid* DBGridCFOP = nullptr;
    QLineEdit* EDTPESQUISATABELACFOP = nullptr;
    QLineEdit* EDTPESQUISATABELA = nullptr;
    QPushButton* BTNBUSCATABELA = nullptr;
    QPushButton* BTNINCLUSAOCFOP = nullptr;
    QPushButton* BTNDICADEOLHONOIMPOSTO = nullptr;

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNBUSCATABELAClick();
    void BTNINCLUSAOCFOPClick();
    void BTNDICADEOLHONOIMPOSTOClick();

protected:
    void FormShow() override;

private:
    void BuildReferenceTab();
    // The CFOP text of column: 4 characters and a valid first digit.
    void CheckCfopText(const std::string& column, QWidget* control, const char* lengthMessage);
};

}  // namespace qk::registry
