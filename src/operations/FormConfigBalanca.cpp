/*
 * Edits the scale's settings and lets the user try them on a driver owned by the dialog. The
 * setting controls are generated from ScaleSettings() and looked up by name; connecting copies
 * their present values, saved or not, into Balanca and activates it. Readings and errors come back
 * through callbacks that may run on the monitoring thread, so they are passed to the window's
 * thread before they touch a label or the memo. The destructor detaches those callbacks and then
 * stops the driver.
 */
#include "operations/FormConfigBalanca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>

#include "operations/FormDeviceSettings.h"
#include "operations/PeripheralSettings.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Browser.h"
#include "platform/ui/QtText.h"

namespace qk::operations {

namespace {

using qk::ui::Q;

// The cast is unchecked, so the name must belong to a setting that is shown as a combo box.
QComboBox* Combo(const app::TFormBaseConfig& form, const char* name) {
    return static_cast<QComboBox*>(DeviceControl(form, name));
}

}  // namespace

TFormConfigBalanca::TFormConfigBalanca(std::string basePath)
    : app::TFormBaseConfig("ConfigBAL", std::move(basePath)) {
    setCaption("Configurações da Balança");
    Label2->setText("Configurações da Balança");
    AddDeviceControls(*this, ScaleSettings());
    // btnConectarClick casts the selected index to TQkBALModelo, so these names must come in the
    // enumeration's order.
    SetItems(DeviceControl(*this, "cmbBalanca"), scale::ModelNames());

    auto* grid = static_cast<QGridLayout*>(GroupBoxCONFIG->layout());
    SbArqLog = new QToolButton(GroupBoxCONFIG);
    SbArqLog->setObjectName("SbArqLog");
    SbArqLog->setText("...");
    // rowCount() is the first row after the generated controls, so the button cannot land on one
    // of them however many settings there are.
    grid->addWidget(SbArqLog, grid->rowCount(), 1);
    // the test area keeps nothing in the settings file
    auto* test = new QGroupBox("Teste", this);
    test->setObjectName("GroupBoxTESTE");
    auto* testGrid = new QGridLayout(test);
    btnConectar = new QPushButton("Ativar", test);
    btnConectar->setObjectName("btnConectar");
    btnDesconectar = new QPushButton("Desativar", test);
    btnDesconectar->setObjectName("btnDesconectar");
    btnLerPeso = new QPushButton("Ler Peso", test);
    btnLerPeso->setObjectName("btnLerPeso");
    sttPeso = new QLabel(test);
    sttPeso->setObjectName("sttPeso");
    sttResposta = new QLabel(test);
    sttResposta->setObjectName("sttResposta");
    Memo1 = new QPlainTextEdit(test);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    testGrid->addWidget(btnConectar, 0, 0);
    testGrid->addWidget(btnDesconectar, 0, 1);
    testGrid->addWidget(btnLerPeso, 1, 0);
    testGrid->addWidget(sttPeso, 1, 1);
    testGrid->addWidget(sttResposta, 2, 0, 1, 2);
    testGrid->addWidget(Memo1, 3, 0, 1, 2);
    // Relies on the dialog's main layout being a box layout, where position 2 places the test area
    // after the first two items.
    static_cast<QBoxLayout*>(layout())->insertWidget(2, test);
    // Mirrors the driver's idle state; btnConectarClick and btnDesconectarClick switch the three
    // buttons together from here on.
    btnDesconectar->setEnabled(false);
    btnLerPeso->setEnabled(false);

    ConnectClick(btnConectar, [this] { btnConectarClick(); });
    ConnectClick(btnDesconectar, [this] { btnDesconectarClick(); });
    ConnectClick(btnLerPeso, [this] { btnLerPesoClick(); });
    // Uses the name currently in the box, joined to the settings file's folder: "BalLog.txt"
    // beside /opt/app/x.ini opens /opt/app/BalLog.txt. An absolute name replaces the folder, as
    // path's operator/ does.
    ConnectClick(SbArqLog, [this] {
        const std::string log = static_cast<QLineEdit*>(DeviceControl(*this, "edLog"))->text().toStdString();
        ui::BrowserPort->OpenUrl(QUrl::fromLocalFile(Q((IniFile->FileName().parent_path() / log).string())).toString().toStdString());
    });
    auto* monitor = static_cast<QCheckBox*>(DeviceControl(*this, "chbMonitorar"));
    // clicked is emitted for user clicks and not for setChecked(), so loading the stored setting
    // does not start monitoring by itself.
    connect(monitor, &QCheckBox::clicked, this, [this, monitor] {
        ui::Guarded([this, monitor] { Balanca.SetMonitorarBalanca(monitor->isChecked()); });
    });
    // Readings of the monitoring thread are shown on the window's own thread.
    QPointer<TFormConfigBalanca> self(this);
    // Weight and text are captured by value because the inner call may run after this one has
    // returned. The pointer is tested again inside, as the window may be gone by the time a queued
    // call is delivered.
    Balanca.OnLePeso = [self](double weight, const std::string& response) {
        if (!self) return;
        QMetaObject::invokeMethod(self, [self, weight, response] {
            if (self) self->WeightRead(weight, response);
        });
    };
    Balanca.OnErro = [self](const std::string& message) {
        if (!self) return;
        QMetaObject::invokeMethod(self, [self, message] {
            if (self) self->Memo1->appendPlainText(Q(message));
        });
    };
}

TFormConfigBalanca::~TFormConfigBalanca() {
    // the monitoring thread must not outlive the window it reports to
    Balanca.OnLePeso = nullptr;
    Balanca.OnErro = nullptr;
    // Runs after both callbacks are cleared, so a report made during shutdown finds no handler.
    Balanca.Desativar();
}

// Runs the base step first, then supplies defaults just where a control is still without a value,
// so stored choices are kept.
void TFormConfigBalanca::FormShow() {
    TFormBaseConfig::FormShow();
    // Asks whether the key exists rather than whether the box is empty: a log name deliberately
    // saved as blank stays blank.
    if (!IniFile->ValueExists(SectionName, "edLog"))
        static_cast<QLineEdit*>(DeviceControl(*this, "edLog"))->setText("BalLog.txt");
    for (const char* first : {"cmbBalanca", "cmbParity", "cmbStopBits", "cmbHandShaking"})
        if (Combo(*this, first)->currentIndex() < 0) Combo(*this, first)->setCurrentIndex(0);
    // Judged by its text instead of its index, so a port name outside the list is not replaced by
    // the first item.
    QComboBox* port = Combo(*this, "cmbPortaSerial");
    if (port->currentText().isEmpty()) port->setCurrentIndex(0);
    QComboBox* baud = Combo(*this, "cmbBaudRate");
    if (baud->currentIndex() < 0) baud->setCurrentIndex(baud->findText("9600"));
    QComboBox* data = Combo(*this, "cmbDataBits");
    // Falls back to the last entry of the list, so the default depends on how the setting orders
    // its items.
    if (data->currentIndex() < 0) data->setCurrentIndex(data->count() - 1);
    auto* timeout = static_cast<QSpinBox*>(DeviceControl(*this, "edtTimeOut"));
    if (timeout->value() == 0) timeout->setValue(2000);
}

// Makes control bytes visible: the bytes 2, '1', '2', 13 become "#2 1 2 #13 ". The double quote,
// apostrophe and backquote fall between the accepted ranges and are shown as codes too. Reading
// through unsigned char keeps bytes above 127 positive, so 0xE7 gives "#231 ".
std::string TFormConfigBalanca::FormatResponse(std::string_view response) {
    std::string out;
    for (const unsigned char c : response) {
        const bool shown = c == ' ' || c == '!' || (c >= '#' && c <= '&') || (c >= '(' && c <= '_') ||
                           (c >= 'a' && c <= '~');
        if (shown) {
            out.push_back(char(c));
            out.push_back(' ');
        } else {
            out += "#" + IntToStr(c) + " ";
        }
    }
    return out;
}

// Stops the driver before its model and line parameters change. Model, handshake, parity and stop
// bits are passed by list position, data bits and speed by their text, so the order of the first
// four lists is part of the contract.
void TFormConfigBalanca::btnConectarClick() {
    Balanca.Desativar();
    Balanca.Modelo = scale::TQkBALModelo(Combo(*this, "cmbBalanca")->currentIndex());
    serial::SerialParams& line = Balanca.Device.Params;
    line.SetHandShake(serial::TQkHandShake(Combo(*this, "cmbHandShaking")->currentIndex()));
    line.Parity = serial::TQkSerialParity(Combo(*this, "cmbParity")->currentIndex());
    line.Stop = serial::TQkSerialStop(Combo(*this, "cmbStopBits")->currentIndex());
    line.Data = Combo(*this, "cmbDataBits")->currentText().toInt();
    line.Baud = Combo(*this, "cmbBaudRate")->currentText().toInt();
    Balanca.Device.Porta = Combo(*this, "cmbPortaSerial")->currentText().trimmed().toStdString();
    Balanca.ArqLOG = static_cast<QLineEdit*>(DeviceControl(*this, "edLog"))->text().toStdString();
    // A bare name is placed in the settings file's folder, a name containing '/' is used as typed,
    // and an empty one stays empty.
    if (!Balanca.ArqLOG.empty() && Balanca.ArqLOG.find('/') == std::string::npos)
        Balanca.ArqLOG = (IniFile->FileName().parent_path() / Balanca.ArqLOG).string();
    Balanca.Ativar();
    // Reached only when Ativar returns normally; if it throws, the buttons still offer to connect.
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);
    btnLerPeso->setEnabled(true);
}

void TFormConfigBalanca::btnDesconectarClick() {
    Balanca.Desativar();
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnLerPeso->setEnabled(false);
}

// A zero timeout falls back to 2000, the same default FormShow fills in. The value returned by
// LePeso is not used; what appears on screen comes from WeightRead, through OnLePeso.
void TFormConfigBalanca::btnLerPesoClick() {
    const int timeout = static_cast<QSpinBox*>(DeviceControl(*this, "edtTimeOut"))->value();
    Balanca.LePeso(timeout > 0 ? timeout : 2000);
}

void TFormConfigBalanca::WeightRead(double weight, const std::string& response) {
    sttPeso->setText(Q(FormatFloat("##0.000", weight)));
    sttResposta->setText(Q(FormatResponse(response)));
    if (weight > 0) {
        Memo1->appendPlainText("Leitura OK !");
        return;
    }
    // Without a positive weight the reason is taken from the driver's last reading, not from the
    // argument: -1 reports an unstable weight, 0 a timeout. A code outside these four updates the
    // labels above but adds no line to the memo.
    switch (int(Balanca.UltimoPesoLido())) {
        case -10: Memo1->appendPlainText("Sobrepeso !"); break;
        case -2: Memo1->appendPlainText("Peso Negativo !"); break;
        case -1: Memo1->appendPlainText("Peso Instavel ! \r\nTente Nova Leitura"); break;
        case 0: Memo1->appendPlainText("TimeOut !\r\nColoque o produto sobre a Balança!"); break;
        default: break;
    }
}

}  // namespace qk::operations
