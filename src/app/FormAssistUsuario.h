#pragma once
#include <functional>
#include <string>

#include "dfe/runtime/DFeSSL.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace qk::ui {
class DBEdit;
class RadioGroup;
}  // namespace qk::ui

namespace qk::app {

// What the status service answered.
struct StatusServiceAnswer {
    int CStat = 0;
    std::string XMotivo;
};

// "Assistente de Configuração do Usuário": the first-run wizard. It collects
// the company (a PESSOA row and its USUARIO row), the certificate, the tax
// web services' state and environment and, on a first installation, where the
// database is; concluding writes the settings files and both rows.
class TFormAssistUsuario : public ui::Form {
public:
    // basePath: the program folder (TDM.BasePath when empty).
    explicit TFormAssistUsuario(QWidget* parent = nullptr, std::string basePath = {});
    ~TFormAssistUsuario() override;

    db::Query QRY;         // the company's PESSOA row
    db::Query QRYUSUARIO;  // its USUARIO row
    db::Query QRYCIDADE;   // the cities of the chosen state
    ui::DataSource DS;
    TDFeSSL SSL;

    QTabWidget* PageControl1;
    QWidget* TabSheetBEMVINDO;
    QWidget* TabSheetUSUARIO;
    QWidget* TabSheetCERTIFICADO;
    QWidget* TabSheetBANCODEDADOS;
    QPushButton* BTNVOLTAR;
    QPushButton* BTNAVANCAR;
    QPushButton* BTNCONCLUIR;
    QPushButton* BTNCANCELAR;

    // user page
    ui::DBEdit* DBEdit2;  // DOCUMENTO
    ui::DBEdit* DBEditNOME;
    ui::DBEdit* DBEditFANTASIA;
    ui::DBEdit* DBEdit4;  // IE
    ui::DBEdit* DBEditIM;
    QComboBox* DBComboBoxUF;
    QComboBox* DBLookupComboBoxCIDADE;
    ui::DBEdit* DBEdit6;  // CEP
    ui::DBEdit* DBEditENDERECO;
    ui::DBEdit* DBEditENDER_NUMERO;
    ui::DBEdit* DBEditENDER_COMPLEMENTO;
    ui::DBEdit* DBEditENDER_BAIRRO;
    ui::DBEdit* DBEditCONTATO_NOME;
    ui::DBEdit* DBEditCONTATO_FONE1;
    ui::DBEdit* DBEditCONTATO_EMAIL1;
    ui::RadioGroup* RadioGroupREGIME;
    QPushButton* BTNCONSULTASEFAZ;
    QPushButton* BTNIMPORTARXML;
    QCheckBox* CheckBoxTRANSPORTA_CARGA_PROPRIA;  // the company carries its own goods: MDF-e

    // certificate page
    QLineEdit* edtNumeroSerie;
    QLineEdit* edtSenha;
    QLineEdit* edtArquivoPFX;
    QLineEdit* edtToken;
    QLineEdit* edtIdToken;
    QToolButton* sbArquivoCert;
    QToolButton* sbNumeroSerieCert;
    QToolButton* SpeedButtonMOSTRASENHA;
    QPushButton* BTNVALIDADE;
    ui::RadioGroup* RadioGroupBIBLIOTECA;
    ui::RadioGroup* rgTipoAmb;
    QComboBox* cbUF;
    QPushButton* BTNSTATUSSERVICO;

    // database page
    ui::RadioGroup* RadioGroupBANCODEDADOS;
    QGroupBox* GroupBoxREMOTO;
    QLineEdit* EditSERVIDOR;
    QLineEdit* EditCAMINHOBD;
    QPushButton* BTNBDTESTECONEXAO;

    void BTNVOLTARClick();
    void BTNAVANCARClick();
    void BTNCONCLUIRClick();
    void BTNCANCELARClick();
    void BTNVALIDADEClick();
    void BTNSTATUSSERVICOClick();
    void BTNBDTESTECONEXAOClick();
    void sbArquivoCertClick();
    void sbNumeroSerieCertClick();
    void SpeedButtonMOSTRASENHAClick();
    void RadioGroupBANCODEDADOSClick();
    void DBComboBoxUFChange();
    void DBLookupComboBoxCIDADEChange();

    // The checks of concluding, in their order; each raises its message.
    void CheckUser();
    void CheckCertificate();
    void CheckDocument();
    void CheckDatabase();

    // The status service of the fiscal runtime, with the wizard's choices
    // applied to the component.
    std::function<StatusServiceAnswer(TDFeSSL& ssl, const std::string& uf, bool production)> RunStatusService;
    // A company document whose certificates pass the document checks (an
    // installation setting; empty: none).
    std::string ExemptDocument;
    // The maker's page and the two registry pages of the look-up menu.
    std::string MakerPage, CnpjPage, TaxpayerPage;

private:
    // the constructor's parts, page by page
    void BuildWelcomePage();
    void BuildUserPage();
    void BuildCertificatePage();
    // the serial of a token or the PFX file, as the kind chosen asks
    void CertificateKindChosen();
    void BuildDatabasePage();
    void BuildButtons();
    void ConnectEvents();
    // the two new rows and the first page, as the wizard opens
    void StartRows();
    void UpdateButtons();
    void LoadCities(int cityId, const std::string& uf);
    void ApplyCertificateFields();
    bool CertificateFilled() const;
    void WriteSettingsFiles();
    // The server's database chosen on a first installation: where the
    // station goes on working once concluded.
    bool RemoteChosen() const;
    std::string RemoteHost() const;
    std::string RemotePath() const;
    void WriteConnectionFile();
    // Opens the server's database as "Testar Conexão" does, raising its
    // words on a failure; whether it already holds the company.
    bool RemoteHoldsTheCompany();
    // The station's connection moved to the server's database, the rows
    // typed so far carried over to be saved there.
    void MoveRowsToRemote();
    void OpenRows();
    void SaveRows();
    [[noreturn]] void Fail(QWidget* page, QWidget* field, const std::string& message);
    bool Inserting() const;

    std::string basePath_;
    bool fillingCities_ = false;
};

}  // namespace qk::app
