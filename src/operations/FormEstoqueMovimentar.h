#pragma once
#include <functional>
#include <string>

#include "operations/PurchaseEntry.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace qk {
class TNotasFiscais;
}
namespace qk::ui {
class DBGrid;
}

namespace qk::operations {

// "Movimentar Estoque": a supplier's NF-e entered into stock. Every row is
// associated with a stock item (the supplier's earlier entries propose it),
// its unit converted and its date adjusted; "Confirmar" writes the note.
class TFormEstoqueMovimentar : public ui::Form {
public:
    TFormEstoqueMovimentar();

    PurchaseEntry Entry;
    ui::DataSource DTSESTOQUE_MOVIMENTO;
    ui::DataSource DTSMOVRASTRO;
    db::Query QRYUNIDADE;
    ui::DataSource DTSUNIDADE;

    QLabel* LabelFORNECEDOR = nullptr;
    QTabWidget* PageControl1 = nullptr;
    ui::DBGrid* DBGridITENS = nullptr;
    ui::DBGrid* DBGridLOTE = nullptr;
    QPushButton* BTNBUSCAESTOQUEITEM1 = nullptr;
    QPushButton* BTNINCLUIRESTOQUEITEM1 = nullptr;
    QPushButton* BTNALTERARESTOQUEITEM1 = nullptr;
    QPushButton* BTNCONVERTEQTDE = nullptr;
    QPushButton* BTNALTERADATAMOVIMENTO = nullptr;
    QPushButton* BTNPREVIEWNFE = nullptr;
    QPushButton* BTNCONSULTAPORTALNFE = nullptr;
    QPushButton* BTNCONFIRMAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // Fills the rows from the first note of the collection, for the supplier.
    // The collection stays the screen's for the DANFE until it closes.
    void ImportNFeIntoStock(TNotasFiscais& notes, int supplierId);
    // Only looks at one stored movement.
    void ShowSingleMovement(int id);

    void BTNBUSCAESTOQUEITEM1Click();
    void BTNINCLUIRESTOQUEITEM1Click();
    void BTNALTERARESTOQUEITEM1Click();
    void BTNCONVERTEQTDEClick();
    void BTNALTERADATAMOVIMENTOClick();
    void BTNPREVIEWNFEClick();
    // The row's NCM as the approximate-tax table describes it.
    void BTNDICANCMClick();
    void BTNCONSULTAPORTALNFEClick();
    void BTNCONFIRMARClick();
    void BTNCANCELARClick();

    // The windows the screen opens, replaceable so that a test answers them:
    // each returns false when the user gave up.
    std::function<bool(int& item, int& unit, std::string& unitCode)> PickItem;
    std::function<bool(double& factor)> AskFactor;
    std::function<bool(qk::DateTime& date)> AskDate;

private:
    // Shows only the current row's batches.
    void FilterBatches();

    TNotasFiscais* notes_ = nullptr;
    bool filterBatches_ = true;
};

}  // namespace qk::operations
