#pragma once
#include "operations/Accounts.h"
#include "platform/ui/Form.h"
#include "registry/FormBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qk::ui {
class DateEdit;
class RadioGroup;
}  // namespace qk::ui

namespace qk::operations {

// "Tipo Conta": payable or receivable, for a new account.
class TFormContaTipo : public ui::Form {
public:
    TFormContaTipo();
    ui::RadioGroup* RadioGroupTIPOCONTA = nullptr;
    QPushButton* BTNSELECIONAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
};

// "Repetir a Conta": how many further instalments and when they fall due.
class TFormContaRepetir : public ui::Form {
public:
    TFormContaRepetir();
    QSpinBox* SpinEditQTDEPARCELAS = nullptr;
    QSpinBox* SpinEditPRAZO = nullptr;
    QRadioButton* RadioButtonPRAZOSOMAR = nullptr;
    QRadioButton* RadioButtonDIAFIXO = nullptr;
    QPushButton* BTNCONFIRMAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNDICAQTDEPARCELAS = nullptr;
    QPushButton* BTNDICAPRAZO = nullptr;

    void BTNCONFIRMARClick();
    void BTNDICAPRAZOClick();
    RepeatKind Kind() const;
};

// The accounts search: payables ("P") or receivables ("R", "X" matches
// nothing), situation 0 all, 1 open, 2 overdue, 3 settled; dateKind picks
// emission, due or settlement date.
struct AccountsSearch {
    std::string tipo;
    int situation = 0;
    int personId = 0;
    int dateKind = 0;
    qk::DateTime ini, fim;
};
void OpenAccountsSearch(db::Query& q, const AccountsSearch& s);

// "Contas a Pagar e Receber": the accounts searched by type, situation,
// person and dates with their totals, included, altered, settled into the
// cash book and repeated; removal only deactivates. Also the review screen
// of payables another screen prepares (many-records mode).
class TFormCONTAS : public registry::TFormBase {
public:
    TFormCONTAS();

    Accounts Engine;
    db::Query QRYCALCULA;
    db::Query QRYBANCO;
    db::Query QRYFORMAPGTO;
    ui::DataSource DTSBANCO;
    ui::DataSource DTSFORMAPGTO;

    ui::RadioGroup* RadioGroupTIPOCONTA = nullptr;
    ui::RadioGroup* RadioGroupSITUACAO = nullptr;
    ui::RadioGroup* RadioGroupDATA_CONTA = nullptr;
    ui::DateEdit* DateEditINI = nullptr;
    ui::DateEdit* DateEditFIM = nullptr;
    QLineEdit* EDTPESQUISAPESSOA = nullptr;
    QPushButton* BTNBUSCAPESSOA = nullptr;
    QPushButton* BTNLIMPAPESSOA = nullptr;
    QLabel* LabelTOTALVALOR = nullptr;
    QLabel* LabelTOTALABERTO = nullptr;
    QLabel* LabelTOTALATRASADO = nullptr;
    QLabel* LabelTOTALQUITADO = nullptr;
    QLabel* LabelTOTALHOJE = nullptr;
    QLabel* LabelTOTALAMANHA = nullptr;
    QLabel* LabelTOTAL5DIAS = nullptr;
    QGroupBox* GroupBoxDADOSCONTA = nullptr;
    QGroupBox* GroupBoxQUITACAO = nullptr;
    QPushButton* BTNBUSCAPESSOA1 = nullptr;
    QPushButton* BTNLIMPABANCO = nullptr;
    QPushButton* BTNLIMPAFORMAPGTO = nullptr;
    QPushButton* BTNCONSULTAPORTALNFE = nullptr;
    QPushButton* BTNBOLETO = nullptr;
    QPushButton* BTNQUITAR = nullptr;
    QPushButton* BTNREPETIRCONTA = nullptr;
    QPushButton* BTNRELATORIO = nullptr;

    // Service routine of the screen: with GenerateId the account is written
    // at once (uncommitted), else it waits in this screen's list for "Gravar
    // Todos". The screen is put in many-records mode.
    int InsertAccount(const NewAccount& a);

    void RefreshTotals();
    void RecalculateSettledValue();

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNALTERACAOClick() override;
    void BTNCANCELARClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNGRAVARClick() override;
    void BTNQUITARClick();
    void BTNREPETIRCONTAClick();
    void BTNBUSCAPESSOAClick();
    void BTNLIMPAPESSOAClick();
    void BTNBUSCAPESSOA1Click();
    void BTNLIMPABANCOClick();
    void BTNLIMPAFORMAPGTOClick();
    void BTNCONSULTAPORTALNFEClick();
    void BTNBOLETOClick();
    void BTNRELATORIOClick();

    // The dialogs the screen opens, replaceable so that a test answers them.
    std::function<bool(TFormContaTipo&)> RunTypeDialog = [](TFormContaTipo& d) {
        return d.ShowModal() == ui::ModalResult::Ok;
    };
    std::function<bool(TFormContaRepetir&)> RunRepeatDialog = [](TFormContaRepetir& d) {
        return d.ShowModal() == ui::ModalResult::Ok;
    };

protected:
    void FormShow() override;

private:
    void CalcFields(db::Dataset& ds);
    void SetGroups(bool data, bool settlement);
    void AfterMove();
    void Settle();
    std::string TipoConta() const;
    int FIdPessoa = 0;
    // the settlement as the screen read it, so that one made meanwhile elsewhere is refused
    qk::DateTime seenDataQuitado_;
    qk::Money seenValorQuitado_;
};

}  // namespace qk::operations
