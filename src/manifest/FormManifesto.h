#pragma once
#include <functional>
#include <string>

#include "manifest/ManifestoEngine.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qk::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
}  // namespace qk::ui

namespace qk::manifest {

// "Manifesto de Documentos Fiscais (MDF-e)": one manifest of one model-58
// series at a time, from a new manifest to its sending. The rows and every
// rule live in the engine; the window binds them, keeps the buttons in step
// with the queries' states and shows the page a refusal is about.
class TFormManifesto : public ui::Form {
public:
    // Reads the series ("Série NÃO encontrada!" when there is none).
    explicit TFormManifesto(int seriesId, QWidget* parent = nullptr);

    ManifestoEngine Engine;
    ui::DataSource DTSMANIFESTO;
    ui::DataSource DTSMANIFESTO_MODALRODO;
    ui::DataSource DTSMANIFESTO_CONDUTOR;
    ui::DataSource DTSMANIFESTO_MUNCARREGA;
    ui::DataSource DTSMANIFESTO_NFEDESCARREGA;
    // The cities of the journey's last state, for the unloading list.
    db::Query QRYCIDADE;
    ui::DataSource DTSCIDADE;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetEMISSAO = nullptr;
    QWidget* TabSheetVEICULO = nullptr;
    QWidget* TabSheetCONDUTOR = nullptr;
    QWidget* TabSheetCARREGA = nullptr;
    QWidget* TabSheetNFE = nullptr;
    QWidget* TabSheetPRODUTO = nullptr;

    // Beside the stored status: why the last send failed, when it did.
    QLabel* LabelSTATUS_ENVIO = nullptr;
    ui::DBEdit* DBEditPLACA = nullptr;
    ui::DBEdit* DBEditPESOBRUTO_CARGA = nullptr;
    ui::DBEdit* DBEditCONDUTOR_CPF = nullptr;
    ui::DBEdit* DBEditCONDUTOR_NOME = nullptr;
    ui::DBComboBox* DBComboBoxUFINI = nullptr;
    ui::DBComboBox* DBComboBoxUFFIM = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxMUNDESCARREGA = nullptr;
    ui::DBGrid* DBGridCONDUTOR = nullptr;
    ui::DBGrid* DBGridMUNCARREGA = nullptr;
    ui::DBGrid* DBGridNFEDESCARREGA = nullptr;

    QPushButton* BTNCONSULTA = nullptr;
    QPushButton* BTNINCLUSAO = nullptr;
    QPushButton* BTNALTERACAO = nullptr;
    QPushButton* BTNEXCLUSAO = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNSAIR = nullptr;
    QPushButton* BTNINCLUSAONFEDESCARREGA = nullptr;
    QPushButton* BTNEXCLUSAONFEDESCARREGA = nullptr;
    QPushButton* BTNINCLUSAOCONDUTOR = nullptr;
    QPushButton* BTNALTERACAOCONDUTOR = nullptr;
    QPushButton* BTNEXCLUSAOCONDUTOR = nullptr;
    QPushButton* BTNCANCELARCONDUTOR = nullptr;
    QPushButton* BTNGRAVARCONDUTOR = nullptr;
    QPushButton* BTNBUSCACONDUTOR = nullptr;
    QPushButton* BTNALTERAVEICULO = nullptr;
    QPushButton* BTNDICATIPOCARGA = nullptr;
    QPushButton* BTNLIMPATIPOCARGA = nullptr;

    // The pickers the window opens, each giving the chosen row's ID or 0;
    // replaceable so that a test chooses.
    std::function<int(int seriesId)> PickManifest;
    std::function<int()> PickNote;
    std::function<int()> PickNaturalPerson;

    void LoadManifest(int manifestId);
    // Cities of that ID, else of that state, else none.
    void LoadCities(int cityId, const std::string& uf);
    void UpdateButtons();

    void BTNCONSULTAClick();
    void BTNINCLUSAOClick();
    void BTNALTERACAOClick();
    void BTNEXCLUSAOClick();
    void BTNCANCELARClick();
    void BTNGRAVARClick();
    void BTNINCLUSAONFEDESCARREGAClick();
    void BTNEXCLUSAONFEDESCARREGAClick();
    void BTNINCLUSAOCONDUTORClick();
    void BTNALTERACAOCONDUTORClick();
    void BTNEXCLUSAOCONDUTORClick();
    void BTNCANCELARCONDUTORClick();
    void BTNGRAVARCONDUTORClick();
    void BTNBUSCACONDUTORClick();
    void BTNALTERAVEICULOClick();
    void DBEditPLACAExit();
    void BTNDICATIPOCARGAClick();
    void BTNLIMPATIPOCARGAClick();

    static constexpr const char* kCargoTypesHint =
        "01-Granel sólido;\r\n02-Granel líquido;\r\n03-Frigorificada;\r\n04-Conteinerizada;\r\n05-Carga "
        "Geral;\r\n06-Neogranel;\r\n07-Perigosa (granel sólido);\r\n08-Perigosa (granel líquido);\r\n09-Perigosa "
        "(carga frigorificada);\r\n10-Perigosa (conteinerizada);\r\n11-Perigosa (carga geral).";

protected:
    void FormShow() override;
    // Not while a manifest is being typed.
    bool CanClose() override;
    void FormClose() override;

private:
    bool Editing() const;
    void HideRemovedRows();
    void ConnectSources();
    void BuildEmissionPage();
    void BuildVehiclePage();
    void BuildDriverPage();
    void BuildLoadingPage();
    void BuildDocumentsPage();
    void BuildProductPage();
};

}  // namespace qk::manifest
