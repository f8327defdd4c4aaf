#pragma once
#include <functional>
#include <string>

#include "registry/FormBase.h"

class QGroupBox;

namespace qk::ui {
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
}  // namespace qk::ui

namespace qk::registry {

// The document series of each company user (SERIE): model, series and last
// number issued, with the point-of-sale options; voids skipped number ranges
// with the tax authority (SERIE_INUTILIZA), prints a stored voiding and
// previews the DANFE layout through the fiscal services above this folder.
class TFormSerie : public TFormBase {
public:
    TFormSerie();
    ~TFormSerie() override;

    // Asks for a text; false when the user cancelled. A test answers it.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;

    db::Query QRYSERIE_INUTILIZA;
    ui::DataSource DTSSERIE_INUTILIZA;
    db::Query QRYUSUARIO;
    ui::DataSource DTSUSUARIO;
    db::Query QRYCALCULA;

    ui::DBLookupComboBox* DBLookupComboBoxUSUARIO1 = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxUSUARIO = nullptr;
    ui::DBRadioGroup* DBRadioGroupMODELO = nullptr;
    ui::DBEdit* DBEditSERIE = nullptr;
    ui::DBEdit* DBEditULTIMO_NUMERO = nullptr;
    ui::DBEdit* DBEditSUGERE_CFOP = nullptr;
    ui::DBEdit* DBEditNUMERO_CAIXA = nullptr;
    QPushButton* BTNTABELACFOP = nullptr;
    ui::DBRadioGroup* DBRadioGroupPRAZO_ACEITA = nullptr;
    QGroupBox* GroupBoxNFCe = nullptr;
    ui::DBMemo* DBMemoPRAZO_CONFISSAO_DIVIDA_TEXTO = nullptr;
    QPushButton* BTNPREVIEWMODELO = nullptr;
    QWidget* TabSheetINUTILIZAR = nullptr;
    ui::DBGrid* DBGridINUTILIZA = nullptr;
    QPushButton* BTNPREVIEWINUTILIZA = nullptr;
    QPushButton* BTNINUTILIZAR = nullptr;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNALTERACAOClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNINUTILIZARClick();
    void BTNPREVIEWINUTILIZAClick();
    void BTNPREVIEWMODELOClick();
    void BTNTABELACFOPClick();
    void DBRadioGroupMODELOChange();

protected:
    void FormShow() override;

private:
    void BuildEditTab();
    void BuildVoidingTab();
    void ReopenVoidings();
    // The company user the list shows, or the current row of the user list.
    std::string CompanyUserText(const char* column) const;
    // Asks one number of the range; false when cancelled.
    bool AskNumber(const std::string& prompt, int& number);
};

}  // namespace qk::registry
