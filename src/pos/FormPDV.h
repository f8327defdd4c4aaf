#pragma once
#include <functional>
#include <memory>
#include <string>

#include "invoicing/NotaEngine.h"
#include "platform/scale/Scale.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "pos/PdvTill.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace qk::app {
class TDM;
}
namespace qk::invoicing {
class TDM_DFE;
}
namespace qk::ui {
class DBGrid;
class DBMemo;
class DBText;
}  // namespace qk::ui

namespace qk::pos {

class DecimalEdit;

// The point of sale of one consumer-receipt series, full screen: a free
// till or a sale in progress, fast item entry, the consumer, the payment
// and the receipt's emission. Every rule is the till's (PdvTill); here the
// controls are bound and the dialogs opened.
class TFormPDV : public ui::Form, private invoicing::RecipientEditorPort {
    // before the data sources that show its queries
    app::TDM& dm_;
    invoicing::TDM_DFE& dfe_;
    std::unique_ptr<PdvTill> till_;

public:
    TFormPDV(app::TDM& dm, invoicing::TDM_DFE& dfe, int seriesId, QWidget* parent = nullptr);
    ~TFormPDV() override;
    // The screen of a series, on the program's data modules.
    static std::unique_ptr<TFormPDV> CreateForSeries(int seriesId);

    PdvTill& Till() { return *till_; }

    ui::DataSource DTSPDV_NOTA, DTSPDV_NOTA_ITEM;
    // Configured from ConfigBAL when the screen shows; weighed goods come in
    // through scale labels, so it is never read here.
    scale::TQkBAL QkBAL1;

    QPushButton* BOTAOINICIARVENDA = nullptr;
    QLineEdit* EDTCODIGO_PRODUTO = nullptr;
    DecimalEdit* EDTQUANTIDADE = nullptr;
    DecimalEdit* EDTVALORUNITARIO = nullptr;
    QPushButton* BOTAOINCLUIRITEM = nullptr;
    QPushButton* BOTAOBUSCARITEM = nullptr;
    QLineEdit* EDTDOCUMENTOCLIENTE = nullptr;
    QPushButton* BOTAOINCLUIRCLIENTE = nullptr;
    QPushButton* BOTAOBUSCARCLIENTE = nullptr;
    ui::DBMemo* MemoOBS = nullptr;
    QPushButton* BOTAOPAGAMENTO = nullptr;
    QPushButton* BOTAOCANCELAR = nullptr;
    QPushButton* BOTAOSAIR = nullptr;
    QPushButton* BOTAOCONFIG = nullptr;
    ui::DBGrid* DBGridITENS = nullptr;
    QMenu* PopupMenuITENS = nullptr;
    QMenu* PopupMenuCONFIG = nullptr;
    QAction* MenuItemStatusServico = nullptr;
    QAction* MenuItemManutNFCe = nullptr;
    QAction* MenuItemEMISSAONORMAL = nullptr;
    QAction* MenuItemEMISSAOOFFLINE = nullptr;
    QAction* MenuItemENVIARNFCEOFFLINE = nullptr;
    QAction* MenuItem3 = nullptr;  // "Configurar Balança..."
    QAction* MenuItem4 = nullptr;  // "Configurar Impressão DANFCe"
    QAction* MenuItem2 = nullptr;  // "Sair..."
    QLabel* LabelCAIXA = nullptr;
    QLabel* LabelUSUARIO = nullptr;
    // shown while the till issues offline
    QLabel* LabelCONTINGENCIA = nullptr;
    QWidget* PanelCAIXALIVRE = nullptr;
    QWidget* PanelVENDA = nullptr;
    ui::DBText* LabelTOTALITENS = nullptr;
    ui::DBText* LabelTOTALDESCONTO = nullptr;
    QLabel* LabelTOTALACRESCIMO = nullptr;
    ui::DBText* LabelTOTALNOTA = nullptr;

    // The discount's input box; tests answer it.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQueryFn;

    void BOTAOINICIARVENDAClick();
    void BOTAOINCLUIRITEMClick();
    void BOTAOBUSCARITEMClick();
    void BOTAOINCLUIRCLIENTEClick();
    void BOTAOBUSCARCLIENTEClick();
    void AlterarItemClick();
    void ExcluirItemClick();
    void DescontoTodosItensClick();
    void BOTAOCANCELARClick();
    void BOTAOPAGAMENTOClick();
    void BOTAOSAIRClick();
    void MenuItemEMISSAONORMALClick();
    void MenuItemEMISSAOOFFLINEClick();
    void MenuItemENVIARNFCEOFFLINEClick();
    void MenuItemManutNFCeClick();
    void MenuItemStatusServicoClick();
    void MenuItem3Click();
    void MenuItem4Click();

    // Product code empty, quantity "1,00", unit value "0,00".
    void ResetItemEntry();
    void ApplyScaleSettings();

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool CanClose() override;

private:
    bool EditRecipient(invoicing::NotaEngine& engine, bool indicatorEnabled) override;
    void Build();
    QPushButton* NewButton(const char* name, const char* caption, QWidget* parent, std::function<void()> click);
    // Panels, buttons and menu items of the free till or the sale.
    void UpdateState();
    void ShowTotals();
    void ShowEmissionMode();
    void FocusCode();
};

}  // namespace qk::pos
