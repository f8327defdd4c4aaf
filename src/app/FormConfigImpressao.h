#pragma once
#include <string>

#include "app/FormBaseConfig.h"

class QCheckBox;
class QSpinBox;
class QToolButton;

namespace qk::ui {
class RadioGroup;
}

namespace qk::app {

// "Configurações de Impressão": how orders, quotes and pre-sales are printed
// (ConfigDA.ini), read by the order screens.
class TFormConfigImpressao : public TFormBaseConfig {
public:
    explicit TFormConfigImpressao(std::string basePath = {});

    QLabel* Label3;
    ui::RadioGroup* RadioGroupPEDIDO;
    QLineEdit* EditPEDIDOIMPRESSORA;
    QSpinBox* SpinEditPEDIDOLINHASFIM;
    QSpinBox* SpinEditPEDIDOCOPIAS;
    ui::RadioGroup* RadioGroupPEDIDOCORTE;
    QCheckBox* CheckBoxPEDIDOITEMACRESCIMO;
    QLineEdit* edtLogoTipo;
    QToolButton* sbLogoTipo;
    QCheckBox* CheckBoxIMPRIMEAUTOMATICO;
    QCheckBox* CheckBoxITEMFOTO;

    void sbLogoTipoClick();

protected:
    void FormShow() override;

private:
    std::string basePath_;
};

}  // namespace qk::app
