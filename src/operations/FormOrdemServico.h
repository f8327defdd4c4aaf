#pragma once
#include <functional>

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "registry/FormBaseSeleciona.h"

class QLineEdit;
class QPushButton;

namespace qk::operations {

// "Selecionar Ordem de Serviço": every order, newest first.
class TFormSelecionaOrdemServico : public registry::TFormBaseSeleciona {
public:
    explicit TFormSelecionaOrdemServico(QWidget* parent = nullptr);
    void BTNBUSCAClick() override;
};

// "Ordem de Serviço": one service order at a time, typed in, altered and
// saved; orders are never deleted. The number shown while including is only
// provisional: the generator gives the order its number when it is saved.
class TFormOrdemServico : public ui::Form {
public:
    TFormOrdemServico();

    db::Query QRYSERVICO;
    db::Query QRYVENDEDOR;
    db::Query QRYCALCULA;
    ui::DataSource DTSSERVICO;
    ui::DataSource DTSVENDEDOR;

    QLineEdit* EditCLIENTE = nullptr;
    QPushButton* BTNBUSCAPESSOA = nullptr;
    QPushButton* BTNINCLUSAO = nullptr;
    QPushButton* BTNALTERACAO = nullptr;
    QPushButton* BTNEXCLUSAO = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNSAIR = nullptr;
    QPushButton* BTNCONSULTA = nullptr;
    QPushButton* BTNIMPRIMIR = nullptr;

    void LoadOrder(int id);
    void UpdateButtons();
    // Not while an order is being typed.
    bool CanClose() override;

    void BTNINCLUSAOClick();
    void BTNALTERACAOClick();
    void BTNCANCELARClick();
    void BTNGRAVARClick();
    void BTNCONSULTAClick();
    void BTNBUSCAPESSOAClick();
    void BTNIMPRIMIRClick();

    // The search dialog, replaceable so that a test answers it.
    std::function<bool(TFormSelecionaOrdemServico&)> RunSearch = [](TFormSelecionaOrdemServico& d) {
        return d.ShowModal() == ui::ModalResult::Ok;
    };

private:
    void ShowCustomer();
};

}  // namespace qk::operations
