#pragma once
#include <functional>
#include <string>

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qk::operations {
class PurchaseXmlImport;
}

namespace qk::ui {
class DBEdit;
class DBGrid;
}  // namespace qk::ui

namespace qk::invoicing {

// The NF-e suppliers addressed to the company, by month: fetched from the
// distribution service, manifested on, their full XML asked for, previewed,
// saved and looked up at the public portal.
class TFormManifestacaoDFe : public ui::Form {
public:
    explicit TFormManifestacaoDFe(QWidget* parent = nullptr);

    db::Query QRYMANIFESTACAO;
    ui::DataSource DTSMANIFESTACAO{&QRYMANIFESTACAO};

    ui::DBGrid* DBGrid1 = nullptr;
    QSpinBox* SpinEditANO = nullptr;
    QComboBox* ComboBoxMES = nullptr;
    QLineEdit* EditEMITENTE = nullptr;
    QPushButton* BTNBUSCA = nullptr;
    QPushButton* BTNBUSCAWS = nullptr;
    QPushButton* BTNOPCIENCIA = nullptr;
    QPushButton* BTNOPCONFIRMA = nullptr;
    QPushButton* BTNOPNAOREALIZADA = nullptr;
    QPushButton* BTNDOWNLOAD = nullptr;
    QPushButton* BTNMOVIMENTAR = nullptr;
    QPushButton* BTNCONSULTAPORTALNFE = nullptr;
    QPushButton* BTNPREVIEWNFE = nullptr;
    QPushButton* BTNSAIR = nullptr;
    ui::DBEdit* DBEditNFE_CHAVE = nullptr;
    QLabel* StatusBarTotal = nullptr;  // the status bar's first panel
    QAction* MenuItem1 = nullptr;      // "Salvar XML..."
    QAction* MenuItem2 = nullptr;      // "Copiar Chave de Acesso..."

    // Asks the reason of an operation not performed; false when cancelled.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;
    // Sets up the supplier and stock-entry steps of "Movimentar Itens" (their
    // windows); unset, they run modally.
    std::function<void(operations::PurchaseXmlImport&)> PrepareStockEntry;

    void FormShow() override;
    void BTNBUSCAClick();
    void BTNBUSCAWSClick();
    void BTNOPCIENCIAClick();
    void BTNOPCONFIRMAClick();
    void BTNOPNAOREALIZADAClick();
    void BTNDOWNLOADClick();
    void BTNCONSULTAPORTALNFEClick();
    void BTNPREVIEWNFEClick();
    void BTNMOVIMENTARClick();
    void MenuItem1Click();
    void MenuItem2Click();

    // The month's ANOMES of the filter: the year's last two digits and the month.
    int SelectedYearMonth() const;

private:
    void UpdateTotal();
    void Reload(int locateId);
    std::string SelectedKey() const;
    // False when the user gave up before anything was sent.
    bool SendEvent(const char* code, const char* question, bool askReason);
    std::string FullXml() const;

    std::string emitterFilter_;
    int yearMonth_ = 0;
};

}  // namespace qk::invoicing
