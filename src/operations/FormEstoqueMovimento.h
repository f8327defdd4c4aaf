#pragma once
#include <optional>

#include "platform/text/DateTime.h"
#include "registry/FormBase.h"
#include "registry/StockServices.h"

class QLineEdit;
class QPushButton;

namespace qk::ui {
class DateEdit;
class DBGrid;
class DBRadioGroup;
class RadioGroup;
}  // namespace qk::ui

namespace qk::operations {

// "Movimentos do Estoque": the company's stock movements, searched by
// direction, item, supplier and dates, typed in by hand, and deactivated;
// every save and removal rebuilds the item's balance from the moved month.
class TFormEstoqueMovimento : public registry::TFormBase {
public:
    TFormEstoqueMovimento();

    db::Query QRYCALCULA;
    db::Query QRYMOVRASTRO;
    db::Query QRYUNIDADE;
    ui::DataSource DTSMOVRASTRO;
    ui::DataSource DTSUNIDADE;

    ui::RadioGroup* RadioGroupES = nullptr;
    QLineEdit* EDTPESQUISACOD = nullptr;
    QLineEdit* EDTPESQUISAPESSOA = nullptr;
    ui::DateEdit* DateEditINI = nullptr;
    ui::DateEdit* DateEditFIM = nullptr;
    QPushButton* BTNBUSCAESTOQUEITEM = nullptr;
    QPushButton* BTNBUSCAFORNECEDOR = nullptr;
    QPushButton* BTNLIMPAPESSOA = nullptr;
    QPushButton* BTNBUSCAESTOQUEITEM1 = nullptr;
    ui::DBRadioGroup* DBRadioGroupES = nullptr;
    QPushButton* BTNCONSULTAPORTALNFE = nullptr;
    QPushButton* BTNCONSULTAMOVIMENTO = nullptr;
    QWidget* TabSheetLOTE = nullptr;
    ui::DBGrid* DBGridLOTE = nullptr;

    // Insert-only mode on one item in its unit: the user types date,
    // direction, quantity and values, and "Gravar" closes with OK.
    void StartManualMovement(int idItem, int idUnidade);

    // The supplier filter of the search (0: none).
    int SupplierFilter() const { return FIdPessoa; }

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNGRAVARClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNBUSCAESTOQUEITEMClick();
    void BTNBUSCAFORNECEDORClick();
    void BTNLIMPAPESSOAClick();
    void BTNBUSCAESTOQUEITEM1Click();
    void BTNCONSULTAPORTALNFEClick();
    void BTNCONSULTAMOVIMENTOClick();

protected:
    void FormShow() override;

private:
    void CalcFields(db::Dataset& ds);
    void OpenBatches();
    // Puts the picked item into the row being typed; false when none was picked.
    bool PickItem();
    int FIdPessoa = 0;
};

// The stock screens the product form opens, for the program's wiring.
class StockScreens final : public registry::StockServices {
public:
    std::optional<qk::DateTime> ManualMovement(int itemId, int unitId) override;
};

}  // namespace qk::operations
