#pragma once
#include <functional>
#include <string>

#include <QString>

#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "pos/CounterOrders.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qk::operations {
class TFormPEDIDO;
class TFormPedidoTipo;
}  // namespace qk::operations

namespace qk::registry {
class TFormSelecionaEstoqueItem;
class TFormSelecionaPessoa;
}  // namespace qk::registry

namespace qk::ui {
class DBGrid;
class DBMemo;
}  // namespace qk::ui

namespace qk::pos {

class DecimalEdit;
class TFormPEDIDOPDVItem;

// "Emissão de Pedidos/Orçamentos": orders, quotations and returns typed in
// at the counter by code, barcode or scale label, written with their stock
// movements in one commit and printed.
class TFormPEDIDOPDV : public ui::Form {
public:
    TFormPEDIDOPDV();
    ~TFormPEDIDOPDV() override;

    CounterOrders Engine;
    ui::DataSource DTSPEDIDO, DTSPEDIDO_ITEM;

    QLabel* LabelCAIXA = nullptr;
    QLabel* LabelUSUARIO = nullptr;
    QLabel* PanelCAIXALIVRE = nullptr;
    QWidget* PanelPEDIDO = nullptr;
    QLabel* PanelNOVOITEM = nullptr;
    QLineEdit* EDTCODIGO_PRODUTO = nullptr;
    DecimalEdit* EDTQUANTIDADE = nullptr;
    DecimalEdit* EDTVALORUNITARIO = nullptr;
    QPushButton* BOTAOINCLUIRITEM = nullptr;
    QPushButton* BOTAOBUSCARITEM = nullptr;
    QLineEdit* EDTDOCUMENTOCLIENTE = nullptr;
    QPushButton* BOTAOINCLUIRCLIENTE = nullptr;
    QPushButton* BOTAOBUSCARCLIENTE = nullptr;
    ui::DBMemo* MemoOBS = nullptr;
    ui::DBGrid* DBGridITENS = nullptr;
    QMenu* PopupMenuITENS = nullptr;
    QPushButton* BOTAOPAGAMENTO = nullptr;
    QPushButton* BOTAOCANCELAR = nullptr;
    QPushButton* BOTAOINICIARPEDIDO = nullptr;
    QPushButton* BOTAOSAIR = nullptr;
    QPushButton* BOTAOCONFIG = nullptr;
    QMenu* PopupMenuCONFIG = nullptr;
    QTimer* TimerNOVOITEM = nullptr;

    void ClearOrder();
    void LoadOrder(int id);
    db::Query& GetItemsQuery() { return Engine.Order.QRYPEDIDO_ITEM; }

    void BOTAOINICIARPEDIDOClick();
    void EDTCODIGO_PRODUTOExit();
    void BOTAOINCLUIRITEMClick();
    void BOTAOBUSCARITEMClick();
    void BOTAOINCLUIRCLIENTEClick();
    void BOTAOBUSCARCLIENTEClick();
    void AlterarItemClick();
    void ExcluirItemClick();
    void DescontoTodosClick();
    void BOTAOPAGAMENTOClick();
    void BOTAOCANCELARClick();
    void ManutencaoPedidosClick();
    void TimerNOVOITEMTimer();

    // The right-scrolling marquee of a name longer than 25 characters: its
    // last character moves to the front.
    static QString ScrollName(const QString& text);

    // The dialogs the screen opens, replaceable so that a test answers them.
    std::function<bool(operations::TFormPedidoTipo&)> RunTypeDialog;
    std::function<bool(TFormPEDIDOPDVItem&)> RunItemDialog;
    std::function<bool(registry::TFormSelecionaPessoa&)> RunPersonSearch;
    std::function<bool(registry::TFormSelecionaEstoqueItem&)> RunItemSearch;
    std::function<void(operations::TFormPEDIDO&)> RunOrderForm;
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> AskValue;
    // Prints the saved order as the printing settings say.
    std::function<void(int orderId)> PrintOrder;

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    // Not while an order is being typed.
    bool CanClose() override;

private:
    // The item of what the entry fields hold, the fields emptied after it.
    void AddTyped();
    void UpdateState();
    void ResetItemEntry();
    void StepQuantity(int step);

    // a weighed label went in as the code field was left; a new code clears it
    bool addedOnExit_ = false;
    QObject* codeLeft_ = nullptr;
};

}  // namespace qk::pos
