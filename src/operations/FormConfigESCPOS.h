#pragma once
// The receipt printer's settings (ConfigESCPOS) and the serial parameters of
// a device, for the point of sale's DANFCe.

#include <memory>
#include <string>

#include "app/FormBaseConfig.h"
#include "platform/pos/PosPrinter.h"
#include "platform/serial/Device.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QToolButton;

namespace qk::operations {

class TFormConfigESCPOS : public app::TFormBaseConfig {
public:
    TFormConfigESCPOS(pos::TQkPosPrinter& printer, std::string basePath = {});

    QPushButton* bbAtivar = nullptr;
    QToolButton* sbSerial = nullptr;
    QToolButton* sbPosPrinterLog = nullptr;

    // Every control into the printer, keeping its active state; the
    // printer's model and port are shown back.
    void ApplyToPrinter(const std::string* deviceParams = nullptr);
    void bbAtivarClick();
    void sbSerialClick();
    void sbPosPrinterLogClick();
    // The log file that sbPosPrinterLog opens.
    std::string LogFileName() const;

protected:
    void FormShow() override;

private:
    void PortChosen();
    pos::TQkPosPrinter& printer_;
};

class TFormConfiguraSerial : public ui::Form {
public:
    TFormConfiguraSerial();

    // The dialog's own device: the caller copies port and parameters in
    // before showing it and out after Ok.
    serial::TQkDevice Device;

    QComboBox* cmbPortaSerial;
    QComboBox* cmbBaudRate;
    QComboBox* cmbDataBits;
    QComboBox* cmbParity;
    QComboBox* cmbStopBits;
    QComboBox* cmbHandShaking;
    QCheckBox* chHardFlow;
    QCheckBox* chSoftFlow;
    QSpinBox* seSendBytesCount;
    QSpinBox* seSendBytesInterval;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

protected:
    void FormShow() override;

private:
    void ShowFlow();
    bool showing_ = false;
};

}  // namespace qk::operations
