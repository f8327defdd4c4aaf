#pragma once
// How the program talks to the tax authorities' web services: environment,
// state, retries and waits, time-out, XML options, security library, TLS
// version and time zone, kept in ConfigWS.ini.

#include <string>

#include "app/FormBaseConfig.h"
#include "dfe/runtime/Configuracoes.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace qk::ui {
class RadioGroup;
}

namespace qk::app {

class TFormConfigWebservice : public TFormBaseConfig {
public:
    // companyUF: the company's state for a first show; read from the
    // company's record when not given.
    explicit TFormConfigWebservice(std::string basePath = {}, std::string companyUF = {});
    ~TFormConfigWebservice() override;

    ui::RadioGroup* rgTipoAmb;
    QCheckBox* cbxAjustarAut;
    QCheckBox* cbxValidarDigest;
    QCheckBox* cbxRetirarAcentos;
    QSpinBox* edtTimeoutWebServices;
    QCheckBox* cbxAtualizarXMLCancelado;
    QLabel* Label6;
    QSpinBox* edtAguardar;
    QSpinBox* edtTentativas;
    QSpinBox* edtIntervalo;
    QCheckBox* cbxCamposFatObrigatorio;
    ui::RadioGroup* RadioGroupBIBLIOTECA;
    ui::RadioGroup* RadioGroupFUSOHORARIO;
    QLineEdit* edTimeZoneStr;
    QComboBox* cbUF;
    QComboBox* cbSSLType;

    void BTNGRAVARClick() override;
    void RadioGroupBIBLIOTECAClick();
    void RadioGroupFUSOHORARIOClick();

protected:
    void FormShow() override;

private:
    std::string CompanyUF() const;

    std::string companyUF_;
    // Only to derive the libraries and the time-zone text shown; never saved.
    TConfiguracoes config_;
};

}  // namespace qk::app
