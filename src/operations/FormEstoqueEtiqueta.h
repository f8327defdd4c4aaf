#pragma once
// "Impressão de Etiquetas - Papel A4": the products to label, how many, and
// the sheet's layout, previewed on the report layer.

#include "operations/StockLabels.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qk::app {
class TDM;
}

namespace qk::operations {

class TFormEstoqueEtiqueta : public ui::Form {
public:
    TFormEstoqueEtiqueta();
    explicit TFormEstoqueEtiqueta(app::TDM& dm);

    QComboBox* DBLookupComboBoxGRUPO;
    QComboBox* DBLookupComboBoxLOCAL;
    QPushButton* BTNLIMPAGRUPO;
    QPushButton* BTNLIMPALOCAL;
    QLineEdit* EDTPESQNOME;
    QLineEdit* EDTPESQCOD;
    QSpinBox* spePularEtiquetas;
    QSpinBox* speQTDE;
    QCheckBox* cbxLinha;
    QSpinBox* speColunas;
    QComboBox* cbxOrganiza;
    QSpinBox* speTamNomeProd;
    QSpinBox* speTamFonteNomeProd;
    QDoubleSpinBox* fspeMargemInf;
    QDoubleSpinBox* fspeMargemSup;
    QDoubleSpinBox* fspeMargemDir;
    QDoubleSpinBox* fspeMargemEsq;
    QSpinBox* fspeTOPOCODIGO;
    QSpinBox* fspeALTURAETQ;
    QCheckBox* CheckBoxNomeProduto;
    QCheckBox* CheckBoxPRECOVENDA;
    QPushButton* BTNETIQUETA;
    QPushButton* BTNSAIR;

    void LoadSettings();
    void SaveSettings();
    LabelSettings Settings() const;
    // The rows of the current filters; "Nenhum Item encontrado!" when no product matches.
    std::vector<LabelRow> BuildRows();
    void BTNETIQUETAClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    app::TDM& dm_;
    db::Query QRY;
};

}  // namespace qk::operations
