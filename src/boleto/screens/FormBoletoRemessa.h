#pragma once
#include "boleto/screens/BoletoRemessaEngine.h"
#include "platform/ui/DataSource.h"
#include "registry/FormBase.h"

class QLineEdit;
class QPushButton;

namespace qk::ui {
class DBGrid;
class DBLookupComboBox;
}  // namespace qk::ui

namespace qk::boleto {

// "Remessa de Boletos de cobrança": the remittances of each bank, their
// titles, the boleto preview and the remittance file.
class TFormBoletoRemessa : public registry::TFormBase {
public:
    TFormBoletoRemessa();
    ~TFormBoletoRemessa() override;

    db::Query QRYBANCO;
    db::Query QRYTITULOS;
    db::Query QRYCALCULA;
    ui::DataSource DTSBANCO;
    ui::DataSource DTSTITULOS;

    ui::DBLookupComboBox* DBLookupComboBoxBANCO1 = nullptr;
    QWidget* TabSheetTITULOS = nullptr;
    ui::DBGrid* DBGridTITULOS = nullptr;
    QPushButton* BTNALTERARBOLETOS = nullptr;
    QPushButton* BTNIMPRIMIRBOLETO = nullptr;
    QPushButton* BTNREMESSA = nullptr;

    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void UpdateButtons() override;
    void BTNALTERARBOLETOSClick();
    void BTNIMPRIMIRBOLETOClick();
    void BTNREMESSAClick();
    // Shows the beneficiary code of the remittance's bank, named as the bank names it.
    void ShowBankCode();

    // The bank's open remittance, created (and announced) when it has none;
    // the list then shows it alone. `check` as the engine's.
    int GetOpenRemessa(int idBanco, const BoletoRemessaEngine::RemittanceCheck& check = {});
    // The PDF of a note's active boletos: its name in fileName, which stays as
    // passed when the note has none.
    void GerarPDFBoletosNFe(const std::string& nfeChave, std::string& fileName);

    BoletoRemessaEngine Engine;

    // After a bank is saved: its open remittances that keep what it no
    // longer has are named, and take its data now when the user agrees.
    static void OfferBankRenewal(int idBanco);

protected:
    void FormShow() override;

private:
    void OpenTitles();
    // The list read again on the remittance, as another station or the generation left it.
    void ShowRemittance(const db::Value& id);
    // False when the user stops before `what` ("o arquivo", "o boleto") is
    // written with data the bank no longer has.
    bool AgreeOnBankData(const std::string& what);
    // "Gerar Remessa" of a generated remittance: true with how to write it once
    // the user agrees; false when stopped, or when only its PDF was written.
    bool AgreeOnAnotherWrite(const RemittanceFile& state, Regenerate& regenerate);
    // The boletos written, for printing: the engine's preview, or the PDF kept with the file.
    void ShowBoletos(const WrittenRemittance& written);
    void CalcFields(db::Dataset& ds);
};

}  // namespace qk::boleto
