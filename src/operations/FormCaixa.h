#pragma once
#include "operations/CashBook.h"
#include "registry/FormBase.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace qk::ui {
class DBRadioGroup;
}

namespace qk::operations {

// "Livro Caixa": one month of the cash book with its running balance; a
// month first searched empty may open with the balance of the month before.
class TFormCaixa : public registry::TFormBase {
public:
    TFormCaixa();

    CashBook Book;
    // The month shown, with the person line and the entry, exit and balance
    // columns; the grid shows it and the edit query follows its row.
    db::MemDataset BUFCAIXA;
    ui::DataSource DTSBUFCAIXA;
    db::Query QRYCALCULA;

    QSpinBox* SpinEditANO = nullptr;
    QComboBox* ComboBoxMES = nullptr;
    ui::DBRadioGroup* DBRadioGroupES = nullptr;
    QPushButton* BTNBUSCAPESSOA1 = nullptr;
    QPushButton* BTNLIMPAPESSOA = nullptr;

    void SelectMonth(int year, int month);

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
    void BTNGRAVARClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNBUSCAPESSOA1Click();
    void BTNLIMPAPESSOAClick();

protected:
    void FormShow() override;

private:
    void FillBuffer(int year, int month);
    bool bufferReady_ = true;
};

}  // namespace qk::operations
