#pragma once
#include <functional>

#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "pos/PdvPayment.h"

class QComboBox;
class QMenu;
class QPushButton;
class QWidget;

namespace qk::ui {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
}  // namespace qk::ui

namespace qk::pos {

class DecimalEdit;
class PdvSale;

// "Pagamento": how the customer pays the sale, with the change, and the
// instalments of a term; rows go to the sale's cached datasets only. OK
// only from "F12 - Finalizar"; closed otherwise, the rows added stay.
class TFormPDVPagamento : public ui::Form {
public:
    explicit TFormPDVPagamento(PdvSale& owner, QWidget* parent = nullptr);

    PdvPayment Payment;
    ui::DataSource DTSNOTA, DTSPAGTO, DTSPARCELA, DTSPRAZO;

    QComboBox* DBLookupComboBoxFORMAPAGTO = nullptr;
    DecimalEdit* EDITVALORPAGO = nullptr;
    QPushButton* BOTAOINCLUIRPAGAMENTO = nullptr;
    ui::DBGrid* DBGridPAGTO = nullptr;
    QMenu* PopupMenuPAGTO = nullptr;
    QPushButton* BTNPRAZO = nullptr;
    QWidget* PanelPRAZO = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxPRAZO = nullptr;
    QPushButton* BTNGERAPARCELAS = nullptr;
    ui::DBEdit* DBEditVALORENTRADA = nullptr;
    ui::DBGrid* DBGridPARCELA = nullptr;
    QPushButton* BTNINCLUSAOPARCELA = nullptr;
    QPushButton* BTNALTERACAOPARCELA = nullptr;
    QPushButton* BTNEXCLUSAOPARCELA = nullptr;
    QPushButton* BTNFINALIZAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // true: the cash layout; false: the on-term layout with the terms.
    void SetCashLayout(bool cash);
    bool CashLayout() const { return cash_; }

    void BOTAOINCLUIRPAGAMENTOClick();
    void CancelarPagamentoClick();
    void BTNPRAZOClick();
    void BTNGERAPARCELASClick();
    void BTNFINALIZARClick();
    void BTNCANCELARClick();

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    void LoadForms();
    void PreselectFirstForm();
    int ChosenForm() const;
    void ShowInstalmentButtons(bool shown);

    PdvSale& owner_;
    bool cash_ = true;
};

}  // namespace qk::pos
