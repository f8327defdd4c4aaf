/*
 * Provides the receipt printer's settings dialog and the smaller serial line dialog it opens. The
 * first works directly on the caller's printer: its controls come from PosPrinterSettings(), and
 * ApplyToPrinter writes them while the printer is stopped, then shows the model and port the
 * driver kept. The second edits its own Device, which is loaded from the printer beforehand and
 * copied back after OK. Because its controls write to Device on change, the showing_ flag
 * separates filling them from user input.
 */
#include "operations/FormConfigESCPOS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "operations/FormDeviceSettings.h"
#include "operations/PeripheralSettings.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Browser.h"
#include "platform/ui/QtText.h"

namespace qk::operations {

namespace {

using qk::ui::Q;

// Finds a setting by key and throws on an unknown name, which here means a mistyped literal. The
// reference points into the list, so PosPrinterSettings() must return one that outlives the call.
const DeviceSetting& PrinterRow(const char* name) {
    for (const DeviceSetting& s : PosPrinterSettings())
        if (std::string_view(name) == s.row.key) return s;
    throw std::logic_error(name);
}

// The serial ports of this machine, at most 64, then the usual names.
std::vector<std::string> PrinterPorts() {
    std::vector<std::string> ports;
    // Device nodes are not regular files, so QDir::System is what makes them appear. Without a
    // readable /dev the list is simply empty.
    const QStringList found =
        QDir("/dev").entryList({"ttyS*", "ttyUSB*", "ttyACM*"}, QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : found) {
        if (ports.size() == 64) break;
        ports.push_back("/dev/" + name.toStdString());
    }
    // The cap applies to the ports found: with 64 of them the result has 71 entries, 64 plus these
    // six plus the share below.
    for (const char* usual : {"LPT1", "LPT2", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/ttyUSB1"})
        ports.push_back(usual);
    ports.push_back("\\\\localhost\\Epson");
    return ports;
}

// The serial dialog's stop bits as the device names them (the scale's list differs).
const std::vector<std::string> kStopBits = {"1", "1,5", "2"};

}  // namespace

// Keeps a reference to the printer, which must therefore outlive the dialog.
TFormConfigESCPOS::TFormConfigESCPOS(pos::TQkPosPrinter& printer, std::string basePath)
    : app::TFormBaseConfig("ConfigESCPOS", std::move(basePath)), printer_(printer) {
    setCaption("NFC-e Configurar Impressão ESC/POS");
    Label2->setText("NFC-e Configurar Impressão ESC/POS");
    AddDeviceControls(*this, PosPrinterSettings());
    // The index is exchanged with printer_.Modelo as a number, so the names have to follow the
    // model enumeration's order.
    SetItems(DeviceControl(*this, "cbxModelo"), pos::ModelNames());
    SetItems(DeviceControl(*this, "cbxPagCodigo"), pos::CodePageNames());
    SetItems(DeviceControl(*this, "cbxPorta"), PrinterPorts());

    auto* grid = static_cast<QGridLayout*>(GroupBoxCONFIG->layout());
    // Read once before adding anything, because rowCount() grows as widgets are placed: the first
    // two buttons share this row and the log button takes the next.
    const int row = grid->rowCount();
    bbAtivar = new QPushButton("Ativar", GroupBoxCONFIG);
    bbAtivar->setObjectName("bbAtivar");
    sbSerial = new QToolButton(GroupBoxCONFIG);
    sbSerial->setObjectName("sbSerial");
    sbSerial->setText("Serial...");
    sbPosPrinterLog = new QToolButton(GroupBoxCONFIG);
    sbPosPrinterLog->setObjectName("sbPosPrinterLog");
    sbPosPrinterLog->setText("Log...");
    grid->addWidget(bbAtivar, row, 0);
    grid->addWidget(sbSerial, row, 1);
    grid->addWidget(sbPosPrinterLog, row + 1, 1);
    ConnectClick(bbAtivar, [this] { bbAtivarClick(); });
    ConnectClick(sbSerial, [this] { sbSerialClick(); });
    ConnectClick(sbPosPrinterLog, [this] { sbPosPrinterLogClick(); });

    auto* port = static_cast<QComboBox*>(DeviceControl(*this, "cbxPorta"));
    // A choice from the list and a finished edit both lead to PortChosen. Neither signal is
    // emitted by setCurrentText(), so writing the driver's version back does not call it again.
    // lineEdit() exists only on an editable combo, which cbxPorta must be.
    connect(port, &QComboBox::activated, this, [this] { ui::Guarded([this] { PortChosen(); }); });
    connect(port->lineEdit(), &QLineEdit::editingFinished, this, [this] { ui::Guarded([this] { PortChosen(); }); });
}

// A column count of zero marks settings that were never filled in. Any other value ends the
// method, so defaults do not overwrite a stored configuration.
void TFormConfigESCPOS::FormShow() {
    TFormBaseConfig::FormShow();
    if (static_cast<QSpinBox*>(DeviceControl(*this, "seColunas"))->value() != 0) return;
    // first use: what a fresh printer needs
    for (const char* name : {"seColunas", "seCodBarrasLargura", "cbEscPosImprimirLogo", "seLogoKC1", "seLogoKC2",
                             "seLogoFatorX", "seLogoFatorY", "seQRCodeTipo", "seQRCodeLargMod"}) {
        const DeviceSetting& s = PrinterRow(name);
        // The default is the number held in the setting's own row; the text half of the value
        // stays empty.
        SetControlValue(DeviceControl(*this, name), s, SettingValue{int(s.row.number), {}});
    }
}

void TFormConfigESCPOS::PortChosen() {
    auto* port = static_cast<QComboBox*>(DeviceControl(*this, "cbxPorta"));
    printer_.SetPorta(port->currentText().toStdString());
    // as the driver keeps it
    port->setCurrentText(Q(printer_.Porta()));
}

// Stops the printer, writes the settings, and starts it again if it was running before. If a
// setting is refused, the exception goes on to the caller and the printer remains stopped, with
// the boxes showing the model and port it actually holds.
void TFormConfigESCPOS::ApplyToPrinter(const std::string* deviceParams) {
    const bool wasActive = printer_.Ativo();
    const auto showBack = [this] {
        static_cast<QComboBox*>(DeviceControl(*this, "cbxModelo"))->setCurrentIndex(printer_.Modelo);
        static_cast<QComboBox*>(DeviceControl(*this, "cbxPorta"))->setCurrentText(Q(printer_.Porta()));
    };
    printer_.Desativar();
    try {
        // Settings without a toPrinter function are skipped; they have nothing to hand to the
        // driver.
        for (const DeviceSetting& s : PosPrinterSettings())
            if (s.toPrinter) s.toPrinter(printer_, ControlValue(DeviceControl(*this, s.row.key), s));
        // Applied after the controls, so given parameters win over what the settings wrote to the
        // device. Null leaves the device as the loop left it.
        if (deviceParams) printer_.Device.SetParamsString(*deviceParams);
    } catch (...) {
        showBack();
        throw;
    }
    showBack();
    if (wasActive) printer_.Ativar();
}

// One button toggles the printer. Serial parameters can be opened only while it is inactive, and
// the captions change after the driver calls succeed, so a failed activation leaves "Ativar" on
// the button.
void TFormConfigESCPOS::bbAtivarClick() {
    if (printer_.Ativo()) {
        printer_.Desativar();
        bbAtivar->setText("Ativar");
        sbSerial->setEnabled(true);
        return;
    }
    ApplyToPrinter();
    // The printer was inactive on entering ApplyToPrinter, which therefore does not start it; that
    // has to happen here.
    printer_.Ativar();
    sbSerial->setEnabled(false);
    bbAtivar->setText("Desativar");
}

void TFormConfigESCPOS::sbSerialClick() {
    TFormConfiguraSerial dialog;
    // The dialog edits a copy, so leaving it without OK needs no undo.
    dialog.Device.Porta = printer_.Porta();
    dialog.Device.Params = printer_.Device;
    // Takes the text from the box, which may differ from the port the driver holds.
    dialog.cmbPortaSerial->setCurrentText(static_cast<QComboBox*>(DeviceControl(*this, "cbxPorta"))->currentText());
    if (dialog.ShowModal() != ui::ModalResult::Ok) return;
    // Changes the box alone: setCurrentText() does not trigger PortChosen, so printer_ keeps its
    // port at this point. The line parameters below, by contrast, take effect on the printer
    // immediately.
    static_cast<QComboBox*>(DeviceControl(*this, "cbxPorta"))->setCurrentText(Q(dialog.Device.Porta));
    printer_.Device = dialog.Device.Params;
}

std::string TFormConfigESCPOS::LogFileName() const {
    const std::string name = static_cast<QLineEdit*>(DeviceControl(*this, "edPosPrinterLog"))->text().toStdString();
    // a bare name lives beside the program, as the settings file does
    if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos) return name;
    // For example, "pos.log" with settings in /opt/app becomes /opt/app/pos.log; an empty name
    // yields the folder itself.
    return (IniFile->FileName().parent_path() / name).string();
}

void TFormConfigESCPOS::sbPosPrinterLogClick() {
    ui::BrowserPort->OpenUrl(QUrl::fromLocalFile(Q(LogFileName())).toString().toStdString());
}

// Builds the controls first and connects them last, so adding the items does not write to Device.
TFormConfiguraSerial::TFormConfiguraSerial() {
    setObjectName("FormConfiguraSerial");
    setCaption("Porta Serial");
    auto combo = [this](const char* name, const std::vector<std::string>& items, bool editable = false) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        for (const std::string& item : items) c->addItem(Q(item));
        c->setEditable(editable);
        return c;
    };
    cmbPortaSerial = combo("cmbPortaSerial",
                           {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "/dev/ttyS0", "/dev/ttyS1",
                            "/dev/ttyUSB0", "/dev/ttyUSB1"},
                           true);
    // the line's entries are the scale settings' own, in the device's enumeration order
    const auto line = [](const char* name) { return SettingItems(ScaleSettings(), name); };
    cmbBaudRate = combo("cmbBaudRate", line("cmbBaudRate"));
    cmbDataBits = combo("cmbDataBits", line("cmbDataBits"));
    cmbParity = combo("cmbParity", line("cmbParity"));
    // The position is cast to TQkSerialStop, so "1,5" is stored as value 1 and not as a number of
    // bits.
    cmbStopBits = combo("cmbStopBits", kStopBits);
    cmbHandShaking = combo("cmbHandShaking", line("cmbHandShaking"));
    chHardFlow = new QCheckBox("HardFlow", this);
    chHardFlow->setObjectName("chHardFlow");
    chSoftFlow = new QCheckBox("SoftFlow", this);
    chSoftFlow->setObjectName("chSoftFlow");
    seSendBytesCount = new QSpinBox(this);
    seSendBytesCount->setObjectName("seSendBytesCount");
    seSendBytesCount->setRange(0, 999999);
    seSendBytesInterval = new QSpinBox(this);
    seSendBytesInterval->setObjectName("seSendBytesInterval");
    seSendBytesInterval->setRange(0, 9999);
    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    btnCancelar = new QPushButton("Cancelar", this);
    btnCancelar->setObjectName("btnCancelar");

    auto* grid = new QGridLayout;
    int row = 0;
    // Places a caption and its control on the current row, then advances. The two flow boxes below
    // share one row, which is why row++ appears only with the second.
    auto add = [&](const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add("Porta", cmbPortaSerial);
    add("Baud rate", cmbBaudRate);
    add("Data Bits", cmbDataBits);
    add("Parity", cmbParity);
    add("Stop Bits", cmbStopBits);
    add("Handshaking", cmbHandShaking);
    grid->addWidget(chHardFlow, row, 0);
    grid->addWidget(chSoftFlow, row++, 1);
    add("Buffer de Envio:", seSendBytesCount);
    add("Espera Buffer:", seSendBytesInterval);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancelar);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    // Neither button has a handler of its own; they just close with a result. Cancel does not
    // restore Device, so the caller must ignore it unless the result is Ok.
    ConnectClick(btnOk, nullptr, ui::ModalResult::Ok);
    ConnectClick(btnCancelar, nullptr, ui::ModalResult::Cancel);

    // every change goes to the device at once
    serial::SerialParams& p = Device.Params;
    // Wires a control's signal to a write into Device. While showing_ is set the write is skipped,
    // so displaying a value is not mistaken for a change.
    auto changed = [this](auto* sender, auto signal, auto write) {
        connect(sender, signal, this, [this, write] {
            if (!showing_) ui::Guarded(write);
        });
    };
    changed(cmbPortaSerial, &QComboBox::currentTextChanged, [this] { Device.Porta = cmbPortaSerial->currentText().toStdString(); });
    // p refers to the Device member, not to a local object, so the captured reference stays valid
    // after the constructor ends.
    changed(cmbBaudRate, &QComboBox::currentIndexChanged, [this, &p] { p.Baud = cmbBaudRate->currentText().toInt(); });
    changed(cmbDataBits, &QComboBox::currentIndexChanged, [this, &p] { p.Data = cmbDataBits->currentText().toInt(); });
    changed(cmbParity, &QComboBox::currentIndexChanged,
            [this, &p] { p.Parity = serial::TQkSerialParity(cmbParity->currentIndex()); });
    changed(cmbStopBits, &QComboBox::currentIndexChanged,
            [this, &p] { p.Stop = serial::TQkSerialStop(cmbStopBits->currentIndex()); });
    // Handshake and the two flow boxes present related state in Device.Params. Whichever one
    // changes, ShowFlow rereads all three so they agree.
    changed(cmbHandShaking, &QComboBox::currentIndexChanged, [this, &p] {
        p.SetHandShake(serial::TQkHandShake(cmbHandShaking->currentIndex()));
        ShowFlow();
    });
    changed(chHardFlow, &QCheckBox::toggled, [this, &p] {
        p.SetHardFlow(chHardFlow->isChecked());
        ShowFlow();
    });
    changed(chSoftFlow, &QCheckBox::toggled, [this, &p] {
        p.SetSoftFlow(chSoftFlow->isChecked());
        ShowFlow();
    });
    changed(seSendBytesCount, &QSpinBox::valueChanged, [this, &p] { p.SendBytesCount = seSendBytesCount->value(); });
    changed(seSendBytesInterval, &QSpinBox::valueChanged,
            [this, &p] { p.SendBytesInterval = seSendBytesInterval->value(); });
}

// Sets showing_ while updating, or these setters would fire the change handlers and call back into
// ShowFlow. The former value is put back instead of false, so a call made during a larger refresh
// would not end it early.
void TFormConfiguraSerial::ShowFlow() {
    const bool was = showing_;
    showing_ = true;
    cmbHandShaking->setCurrentIndex(Device.Params.HandShake);
    chHardFlow->setChecked(Device.Params.HardFlow);
    chSoftFlow->setChecked(Device.Params.SoftFlow);
    showing_ = was;
}

// Fills the controls from Device with the handlers muted, then lets ShowFlow handle the three flow
// controls under its own guard.
void TFormConfiguraSerial::FormShow() {
    showing_ = true;
    const serial::SerialParams& p = Device.Params;
    // findText() returns -1 for a speed missing from the list, which clears the selection. As
    // showing_ is set, the handler does not turn that empty text into a speed of 0, and Device
    // keeps its value.
    cmbBaudRate->setCurrentIndex(cmbBaudRate->findText(Q(IntToStr(p.Baud))));
    cmbDataBits->setCurrentIndex(cmbDataBits->findText(Q(IntToStr(p.Data))));
    cmbParity->setCurrentIndex(p.Parity);
    cmbStopBits->setCurrentIndex(p.Stop);
    seSendBytesCount->setValue(p.SendBytesCount);
    seSendBytesInterval->setValue(p.SendBytesInterval);
    // Fills the port only when the box is empty, so the text that sbSerialClick put there before
    // showing the dialog is kept.
    if (!Device.Porta.empty() && cmbPortaSerial->currentText().isEmpty()) cmbPortaSerial->setCurrentText(Q(Device.Porta));
    showing_ = false;
    ShowFlow();
    ui::Form::FormShow();
}

}  // namespace qk::operations
