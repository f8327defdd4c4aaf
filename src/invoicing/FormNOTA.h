#pragma once
#include <functional>
#include <memory>
#include <string>

#include "invoicing/NotaActions.h"
#include "invoicing/NotaEngine.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qk::app {
class TDM;
}

namespace qk::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class RadioGroup;
}  // namespace qk::ui

namespace qk::invoicing {

class TDM_DFE;

// "Nota Fiscal Eletrônica": writes, saves, sends, alters and deletes the
// notes of one series. The window is the engine's face: every rule it
// follows is the engine's or NotaActions'; here controls are bound and
// the dialogs opened.
class TFormNOTA : public ui::Form, private NoteView, private NoteEditors, private RecipientEditorPort {
    // before the data sources that show their queries
    app::TDM& dm_;
    TDM_DFE& dfe_;
    std::unique_ptr<NotaEngine> engine_;
    std::unique_ptr<NotaActions> actions_;

public:
    TFormNOTA(app::TDM& dm, TDM_DFE& dfe, int seriesId, QWidget* parent = nullptr);
    ~TFormNOTA() override;
    // The window of a series, on the program's data modules.
    static std::unique_ptr<TFormNOTA> CreateForSeries(int seriesId);

    NotaEngine& Engine() { return *engine_; }
    NotaActions& Actions() { return *actions_; }

    db::Query QRYPRAZO, QRYCIDADE1, QRYCIDADE2, QRYCIDADE3;
    ui::DataSource DTSNOTA, DTSNOTA_ITEM, DTSNOTA_DESTINATARIO, DTSNOTA_REFERENCIA, DTSNOTA_PAGAMENTO,
        DTSNOTA_PARCELA, DTSNOTA_TRANSPORTADOR, DTSNOTA_TRANSPVOLUME, DTSNOTA_RETIRADA, DTSNOTA_ENTREGA, DTSCFOP,
        DTSPRAZO, DTSFORMAGTO, DTSVENDEDOR, DTSCIDADE1, DTSCIDADE2, DTSCIDADE3, DTSTIPOPESSOA;

    QTabWidget* PageControlNOTA = nullptr;
    QTabWidget* PageControlTIPONFREF = nullptr;
    QLineEdit* EditDESTINATARIO = nullptr;
    ui::DBEdit* DBEditCFOP1 = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxCFOP = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxPRAZO = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxFORMAPAGTO = nullptr;
    ui::RadioGroup* RadioGroupVISTAPRAZO = nullptr;
    ui::DBEdit* DBEditVALORENTRADA = nullptr;
    ui::DBGrid* DBGridITENS = nullptr;
    ui::DBGrid* DBGridPAGTO = nullptr;
    ui::DBGrid* DBGridPARCELA = nullptr;
    ui::DBGrid* DBGridNFREF = nullptr;
    ui::DBGrid* DBGridVOLUME = nullptr;
    ui::DBComboBox* DBComboBoxUF = nullptr;
    ui::DBComboBox* DBComboBoxUFRETIRADA = nullptr;
    ui::DBComboBox* DBComboBoxUFENTREGA = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxCIDADE = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxCIDADERETIRADA = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxCIDADEENTREGA = nullptr;
    ui::DBEdit* DBEditEX_NOME_CIDADE = nullptr;
    ui::DBEdit* DBEditEX_NOME_CIDADERETIRADA = nullptr;
    ui::DBEdit* DBEditEX_NOME_CIDADEENTREGA = nullptr;
    ui::DBMemo* DBMemo1 = nullptr;
    QLabel* LabelREFERENCIA = nullptr;
    QLabel* LabelACRESCIMO = nullptr;

    // The button of that name (the form's control names).
    QPushButton* Button(const std::string& name) const;

    // The person search, the item editor, the instalment editor and the
    // discount's input box; tests replace the input box.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQueryFn;

    // The enabling rules applied to the controls.
    void UpdateButtons();

    void BTNINCLUSAOClick();
    void BTNALTERACAOClick();
    void BTNEXCLUSAOClick();
    void BTNCANCELARClick();
    void BTNGRAVARClick();
    void BTNCONSULTAClick();
    void BTNCONSULTAPORTALNFE1Click();
    void BTNCONSULTAPORTALNFE2Click();
    void BTNAJUDAClick();
    void BTNTABELACFOPClick();
    void BTNTABELAFORMAPAGTOClick();
    void BTNALTERADESTClick();
    void BTNBUSCADESTINATARIOClick();
    void LoadCarrierCities(int cityId, const std::string& uf);
    void LoadPickupCities(int cityId, const std::string& uf);
    void LoadDeliveryCities(int cityId, const std::string& uf);

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool CanClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // NoteView
    void ShowPage(const std::string& caption) override;
    void FocusField(const db::Dataset& dataset, const std::string& column) override;
    void ShowRecipientSummary() override;
    // NoteEditors
    bool EditItem() override;
    bool EditInstalment() override;
    int PickPerson() override;
    bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    // RecipientEditorPort
    bool EditRecipient(NotaEngine& engine, bool indicatorEnabled) override;

    void BuildHeader(QWidget* parent);
    void BuildItemsPage();
    void BuildSituationPage();
    void BuildTotalsPage();
    void BuildPaymentPage();
    void BuildReferencePage();
    void BuildTransportPage();
    void BuildPlacesPage();
    QWidget* Page(const char* name, const char* caption);
    QPushButton* NewButton(const char* name, const char* caption, QWidget* parent, std::function<void()> click);
    void LoadCities(db::Query& q, int cityId, const std::string& uf, QWidget* cityLookup, QWidget* abroadText);
    void RowsChanged();
    void SelectRecipient();

    int regime_ = 1;
};

}  // namespace qk::invoicing
