/*
 * Declares the unit-of-measure registration form, the standard table shown beside it and the set
 * of controls for conversions. Two further paths run next to the form's own record: an in-memory
 * dataset feeds the grid of standard units, and two queries feed the conversion grid and the
 * destination lookup. Each reaches its controls through a data source. Conversions have their own
 * insert, edit, delete, cancel and save handlers, separate from those overridden for the unit
 * itself.
 */
#pragma once
#include <string_view>

#include "registry/FormBase.h"

class QLabel;

namespace qk::ui {
class DBLookupComboBox;
class DBRadioGroup;
class DBSpinEdit;
class DBText;
}  // namespace qk::ui

namespace qk::registry {

// One row of the national table of commercial units, shown as a reference.
struct StandardUnit {
    // A view does not own its text, so whatever fills the table must outlive it, as string
    // literals do.
    std::string_view code;
    std::string_view description;
};
extern const std::vector<StandardUnit> kStandardUnits;

// The units of measure, with their standard conversions into other units.
class TFormUnidadeMedida : public TFormBase {
public:
    TFormUnidadeMedida();
    ~TFormUnidadeMedida() override;

    ui::DBEdit* DBEditSIGLA = nullptr;
    ui::DBEdit* DBEditNOME = nullptr;
    ui::DBRadioGroup* RadioGroupBALANCA = nullptr;
    ui::DBRadioGroup* RadioGroupVOLUME = nullptr;
    ui::DBSpinEdit* SpinEditDECIMAIS_QUANTIDADE = nullptr;
    ui::DBSpinEdit* SpinEditDECIMAIS_VALORUNITARIO = nullptr;

    db::MemDataset MEMUNIDADES{"MEMUNIDADES", "FormUnidadeMedida"};
    // Declared after its dataset: members are destroyed in reverse order, so the source goes
    // before the dataset it points to. The query and source pairs below follow the same order.
    ui::DataSource DTSUNIDADES{&MEMUNIDADES};
    ui::DBGrid* DBGridUNIDADES = nullptr;

    // The conversions of the current unit.
    QWidget* TabSheetCONVERSAO = nullptr;
    db::Query QRYCONVERSAO;
    ui::DataSource DTSCONVERSAO{&QRYCONVERSAO};
    db::Query QRYDESTINO;
    ui::DataSource DTSDESTINO{&QRYDESTINO};
    ui::DBLookupComboBox* DBLookupComboBoxDESTINO = nullptr;
    ui::DBEdit* DBEditFATOR = nullptr;
    ui::DBGrid* DBGridCONVERSAO = nullptr;
    QPushButton* BTNINCLUSAO_CONVERSAO = nullptr;
    QPushButton* BTNALTERACAO_CONVERSAO = nullptr;
    QPushButton* BTNEXCLUSAO_CONVERSAO = nullptr;
    QPushButton* BTNCANCELAR_CONVERSAO = nullptr;
    QPushButton* BTNGRAVAR_CONVERSAO = nullptr;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNINCLUSAOClick() override;
    void BTNALTERACAOClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNBUSCAClick() override;

    void BTNINCLUSAO_CONVERSAOClick();
    void BTNALTERACAO_CONVERSAOClick();
    void BTNEXCLUSAO_CONVERSAOClick();
    void BTNCANCELAR_CONVERSAOClick();
    void BTNGRAVAR_CONVERSAOClick();

    void ReloadConversions();

protected:
    void FormShow() override;

private:
    void BuildEditTab();
    void BuildConversionTab();
    void FillStandardUnits();
    void ReopenDestinations();
    void UpdateConversionButtons();

    db::Query QRYCONTA;
};

}  // namespace qk::registry
