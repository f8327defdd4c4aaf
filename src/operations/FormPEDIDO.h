#pragma once
#include <functional>
#include <string>

#include "operations/Orders.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "registry/FormBaseSeleciona.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qk::ui {
class DateEdit;
class DBGrid;
class RadioGroup;
}  // namespace qk::ui

namespace qk::operations {

// " Tipos de Pedido ": the direction and type of a new order.
class TFormPedidoTipo : public ui::Form {
public:
    TFormPedidoTipo();
    ui::RadioGroup* RadioGroupTIPO = nullptr;
    QPushButton* BTNSELECIONAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

protected:
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
};

// The item editor: the current item of the order, edited in place.
class TFormPedidoItem : public ui::Form {
public:
    explicit TFormPedidoItem(ui::DataSource& items);
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // VALOR_TOTAL and the net value from what was typed.
    void RecalculateItem();
    void BTNGRAVARClick();
    void BTNCANCELARClick();

private:
    ui::DataSource& items_;
};

// "Selecionar Pedido": orders by number and issue date, newest first.
class TFormSelecionaPedido : public registry::TFormBaseSeleciona {
public:
    explicit TFormSelecionaPedido(QWidget* parent = nullptr);
    QSpinBox* SpinEditNUMINI = nullptr;
    QSpinBox* SpinEditNUMFIM = nullptr;
    ui::DateEdit* DateEditINI = nullptr;
    ui::DateEdit* DateEditFIM = nullptr;
    QPushButton* BTNIMPRIMIR = nullptr;
    QPushButton* BTNWHATSAPP1 = nullptr;
    QPushButton* BTNWHATSAPP2 = nullptr;

    void BTNBUSCAClick() override;
    void BTNIMPRIMIRClick();
};

// "Emissão de Pedidos/Orçamentos/Pré-venda": orders, returns and purchase
// orders typed in by code, barcode or scale label, discounted by value or
// percentage, saved with their stock movements in one commit and printed.
class TFormPEDIDO : public ui::Form {
public:
    TFormPEDIDO();

    Orders Engine;
    ui::DataSource DTSPEDIDO;
    ui::DataSource DTSPEDIDO_ITEM;
    db::Query QRYVENDEDOR;
    db::Query QRYBUSCA;
    ui::DataSource DTSVENDEDOR;

    QLineEdit* EditCLIENTE = nullptr;
    QLineEdit* EDITCODIGO_PRODUTO = nullptr;
    QLineEdit* EditQUANTIDADE = nullptr;
    QLineEdit* EditVALORUNITARIO = nullptr;
    QLabel* LabelNOMEITEM = nullptr;
    ui::DBGrid* DBGridITENS = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPushButton* BTNBUSCAPESSOA = nullptr;
    QPushButton* BTNBUSCAITEM = nullptr;
    QPushButton* BTNINCLUSAOITEM = nullptr;
    QPushButton* BTNALTERACAOITEM = nullptr;
    QPushButton* BTNEXCLUSAOITEM = nullptr;
    QPushButton* BTNDESCONTOVALOR = nullptr;
    QPushButton* BTNDESCONTOPERC = nullptr;
    QPushButton* BTNLIMPAVENDEDOR = nullptr;
    QPushButton* BTNCONSULTA = nullptr;
    QPushButton* BTNINCLUSAO = nullptr;
    QPushButton* BTNALTERACAO = nullptr;
    QPushButton* BTNEXCLUSAO = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNIMPRIMIR = nullptr;
    QPushButton* BTNSAIR = nullptr;

    void LoadOrder(int id);
    void UpdateButtons();
    // Not while an order is being typed.
    bool CanClose() override;

    void BTNINCLUSAOClick();
    void BTNALTERACAOClick();
    void BTNCANCELARClick();
    void BTNGRAVARClick();
    void BTNIMPRIMIRClick();
    void BTNCONSULTAClick();
    void BTNBUSCAPESSOAClick();
    void BTNBUSCAITEMClick();
    void BTNLIMPAVENDEDORClick();
    void EDITCODIGO_PRODUTOExit();
    void BTNINCLUSAOITEMClick();
    void BTNALTERACAOITEMClick();
    void BTNEXCLUSAOITEMClick();
    void BTNDESCONTOVALORClick();
    void BTNDESCONTOPERCClick();

    // The dialogs and prompts the screen opens, replaceable so that a test
    // answers them.
    std::function<bool(TFormPedidoTipo&)> RunTypeDialog = [](TFormPedidoTipo& d) {
        return d.ShowModal() == ui::ModalResult::Ok;
    };
    std::function<bool(TFormPedidoItem&)> RunItemDialog = [](TFormPedidoItem& d) {
        return d.ShowModal() == ui::ModalResult::Ok;
    };
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> AskValue;

protected:
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    bool Editing() const;
    void ShowCustomer();
    void StepQuantity(int delta);
};

// The columns of an order's item list.
void AddOrderItemColumns(ui::DBGrid& grid);

// Prints the order as the printing settings say.
void PrintOrderById(int orderId);

}  // namespace qk::operations
