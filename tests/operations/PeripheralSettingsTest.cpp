// The point of sale's device settings: the receipt printer's and the scale's
// dialogs on real files and a real serial line, and the files applied to the
// drivers as the fiscal module and the sale screen apply them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <fstream>
#include <future>
#include <thread>

#include "operations/FormConfigBalanca.h"
#include "operations/FormConfigESCPOS.h"
#include "operations/FormDeviceSettings.h"
#include "operations/PeripheralSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Browser.h"
#include "support/PtyPair.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace qk::operations {
namespace {

// The addresses are only recorded, so the tests can compare them without a browser starting.
struct Opened final : ui::Browser {
    std::vector<std::string> urls;
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
};

// The cast is not checked at run time: W has to be the class of the control that goes by this
// name, or using the result is undefined.
template <class W>
W* Control(const app::TFormBaseConfig& form, const char* name) {
    return static_cast<W*>(DeviceControl(form, name));
}

// The forms and their settings files work from this folder, and the text handed to them ends in a
// slash.
std::string Base(const test::TempDir& dir) { return dir.path().string() + "/"; }

TEST(ConfigESCPOS, FirstUseDefaultsAndWhatTheFileGivesThePrinter) {
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    pos::TQkPosPrinter printer;
    {
        // The form lives in a block of its own, so it is gone before the file is read. What is
        // checked afterwards comes from the disk and not from its controls.
        TFormConfigESCPOS form(printer, Base(dir));
        form.show();
        // No settings file exists yet, so these are the values a first start shows.
        EXPECT_EQ(Control<QSpinBox>(form, "seColunas")->value(), 48);
        EXPECT_TRUE(Control<QCheckBox>(form, "cbEscPosImprimirLogo")->isChecked());
        EXPECT_EQ(Control<QSpinBox>(form, "seQRCodeTipo")->value(), 2);
        EXPECT_EQ(Control<QSpinBox>(form, "seQRCodeLargMod")->value(), 4);
        EXPECT_EQ(Control<QSpinBox>(form, "seLogoKC1")->value(), 32);
        EXPECT_EQ(Control<QComboBox>(form, "cbxModelo")->count(), 13);
        EXPECT_EQ(Control<QComboBox>(form, "cbxPagCodigo")->count(), 7);
        EXPECT_NE(Control<QComboBox>(form, "cbxPorta")->findText("/dev/ttyUSB0"), -1);

        // The values chosen differ from the defaults just checked, such as 42 columns against 48.
        // A setting that failed to reach the file would show up as its default.
        Control<QComboBox>(form, "cbxModelo")->setCurrentIndex(pos::ppEscBematech);
        Control<QComboBox>(form, "cbxPorta")->setCurrentText(QString::fromStdString((dir.path() / "cupom.prn").string()));
        Control<QSpinBox>(form, "seColunas")->setValue(42);
        Control<QCheckBox>(form, "cbEscPosImprimirLogo")->setChecked(false);
        Control<QCheckBox>(form, "cbCortarPapel")->setChecked(false);
        form.BTNGRAVARClick();
    }
    const IniFile ini(dir.path() / "ConfigESCPOS.ini");
    EXPECT_EQ(ini.ReadInteger("ConfigESCPOS", "cbxModelo", -1), int(pos::ppEscBematech));
    EXPECT_EQ(ini.ReadString("ConfigESCPOS", "cbxPorta", ""), (dir.path() / "cupom.prn").string())
        << "the port is kept as text";

    // This second printer was never given to the form, so what it holds after the call comes from
    // the file alone.
    pos::TQkPosPrinter applied;
    ApplyPosPrinterSettings(ini, applied);
    EXPECT_EQ(applied.Modelo, pos::ppEscBematech);
    EXPECT_EQ(applied.Porta(), (dir.path() / "cupom.prn").string());
    EXPECT_EQ(applied.ColunasFonteNormal, 42);
    // The sense is reversed between the two sides: the box says to print the logo, the driver's
    // field says to ignore it. An unchecked box must therefore arrive as true.
    EXPECT_TRUE(applied.ConfigLogo.IgnorarLogo);
    EXPECT_FALSE(applied.CortaPapel);
    // The module width was not touched in the form and still has to arrive with its default of 4.
    EXPECT_EQ(applied.ConfigQRCode.LarguraModulo, 4);
    // Applying the settings only configures the printer; opening it stays a separate step.
    EXPECT_FALSE(applied.Ativo());
}

TEST(ConfigESCPOS, ActivatingLocksTheSerialButtonAndTheLogLivesBesideTheProgram) {
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    Opened opened;
    // The recorder is declared first so that it outlives the port that points to it.
    ScopedPort<ui::Browser> browser(ui::BrowserPort, &opened);
    pos::TQkPosPrinter printer;
    TFormConfigESCPOS form(printer, Base(dir));
    form.show();
    // The port is a file in the temporary folder, which lets the printer become active without a
    // device.
    Control<QComboBox>(form, "cbxPorta")->setCurrentText(QString::fromStdString((dir.path() / "cupom.prn").string()));
    form.bbAtivar->click();
    EXPECT_TRUE(printer.Ativo());
    EXPECT_FALSE(form.sbSerial->isEnabled());
    EXPECT_EQ(form.bbAtivar->text(), "Desativar");
    // The same button opens and closes the printer, with its caption naming the next action. The
    // serial settings are locked only in between.
    form.bbAtivar->click();
    EXPECT_FALSE(printer.Ativo());
    EXPECT_TRUE(form.sbSerial->isEnabled());
    EXPECT_EQ(form.bbAtivar->text(), "Ativar");

    // a port of another system is the driver's refusal, shown, and nothing is active
    Control<QComboBox>(form, "cbxPorta")->setCurrentText("COM3");
    form.bbAtivar->click();
    EXPECT_FALSE(printer.Ativo());
    // The ASSERT stops the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Porta não suportada neste sistema: COM3");

    // A bare file name is looked for in the program's folder, while an absolute path is used as it
    // stands.
    Control<QLineEdit>(form, "edPosPrinterLog")->setText("PosLog.txt");
    form.sbPosPrinterLog->click();
    Control<QLineEdit>(form, "edPosPrinterLog")->setText("/var/log/pos.txt");
    form.sbPosPrinterLog->click();
    ASSERT_EQ(opened.urls.size(), 2u);
    EXPECT_EQ(opened.urls[0], "file://" + (dir.path() / "PosLog.txt").string());
    EXPECT_EQ(opened.urls[1], "file:///var/log/pos.txt");
}

TEST(ConfigESCPOS, ApplyingKeepsThePrintersActiveStateAndTakesTheSerialParameters) {
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    pos::TQkPosPrinter printer;
    TFormConfigESCPOS form(printer, Base(dir));
    form.show();
    Control<QComboBox>(form, "cbxPorta")->setCurrentText(QString::fromStdString((dir.path() / "a.prn").string()));
    // The first call finds the printer inactive and must leave it so. Once it has been activated,
    // the second call has to bring it back to active after changing its parameters.
    form.ApplyToPrinter();
    EXPECT_FALSE(printer.Ativo());
    printer.Ativar();
    const std::string params = "BAUD=19200 DATA=7 PARITY=E STOP=2";
    // The parameters are passed by pointer because they are optional, as the call without them
    // above shows.
    form.ApplyToPrinter(&params);
    EXPECT_TRUE(printer.Ativo()) << "an active printer is active again";
    EXPECT_EQ(printer.Device.Baud, 19200);
    EXPECT_EQ(printer.Device.Parity, serial::pEven);
    EXPECT_EQ(Control<QComboBox>(form, "cbxPorta")->currentText().toStdString(), printer.Porta());
}

TEST(ConfiguraSerial, ShowsTheDeviceAndWritesEveryChangeThrough) {
    TFormConfiguraSerial form;
    // The device is set before show, and the controls must then display it. None of the values
    // given is left for the reader to take as a default: 4800 baud, 7 bits, odd parity, 2 stop
    // bits and software flow control.
    form.Device.Params.SetParamsString("BAUD=4800 DATA=7 PARITY=O STOP=2 HANDSHAKE=XON/XOFF");
    form.show();
    EXPECT_EQ(form.cmbBaudRate->currentText(), "4800");
    EXPECT_EQ(form.cmbDataBits->currentText(), "7");
    EXPECT_EQ(form.cmbParity->currentIndex(), int(serial::pOdd));
    EXPECT_EQ(form.cmbStopBits->currentText(), "2");
    EXPECT_TRUE(form.chSoftFlow->isChecked());

    form.cmbBaudRate->setCurrentText("38400");
    // Hardware and software flow control exclude each other in the driver. Checking one sets the
    // handshake to RTS/CTS, and the form then reads the driver back, which clears the other box
    // and moves the list.
    form.chHardFlow->setChecked(true);
    EXPECT_EQ(form.Device.Params.Baud, 38400);
    EXPECT_EQ(form.Device.Params.HandShake, serial::hsRTS_CTS);
    EXPECT_EQ(form.cmbHandShaking->currentIndex(), int(serial::hsRTS_CTS)) << "the flow controls follow the driver";
    EXPECT_FALSE(form.chSoftFlow->isChecked());
    form.cmbPortaSerial->setCurrentText("/dev/ttyUSB1");
    EXPECT_EQ(form.Device.Porta, "/dev/ttyUSB1");
}

TEST(ConfigBalanca, ResponsesAreShownCharacterByCharacter) {
    // Each byte is followed by a blank, so "a b" has three blanks in its middle: the one after a,
    // the blank itself and its own. Quotes, control bytes and bytes above ASCII appear as # and
    // their decimal value. A two-byte UTF-8 letter therefore gives two numbers, 195 and 167.
    const struct {
        std::string response;
        std::string shown;
    } cases[] = {
        {std::string("\x02") + "12", "#2 1 2 "},
        {"a b", "a   b "},
        {"\"'`\x03", "#34 #39 #96 #3 "},
        {"!#&(_~", "! # & ( _ ~ "},
        {"\xC3\xA7", "#195 #167 "},
    };
    for (const auto& c : cases) EXPECT_EQ(TFormConfigBalanca::FormatResponse(c.response), c.shown);
}

TEST(ConfigBalanca, AFreshFileShowsTheDefaultsAndThePortIsStoredAsText) {
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    {
        // As with the printer, the block ends the form before the saved file is opened.
        TFormConfigBalanca form(Base(dir));
        form.show();
        EXPECT_EQ(Control<QComboBox>(form, "cmbBalanca")->count(), 35);
        EXPECT_EQ(Control<QComboBox>(form, "cmbBaudRate")->currentText(), "9600");
        EXPECT_EQ(Control<QComboBox>(form, "cmbDataBits")->currentText(), "8");
        EXPECT_EQ(Control<QComboBox>(form, "cmbStopBits")->count(), 4);
        EXPECT_EQ(Control<QSpinBox>(form, "edtTimeOut")->value(), 2000);
        EXPECT_EQ(Control<QLineEdit>(form, "edLog")->text(), "BalLog.txt");
        // Reading a weight needs an open line, so the button stays disabled until the scale is
        // connected.
        EXPECT_FALSE(form.btnLerPeso->isEnabled());
        Control<QComboBox>(form, "cmbPortaSerial")->setCurrentText("/dev/ttyUSB3");
        form.BTNGRAVARClick();
    }
    const IniFile ini(dir.path() / "ConfigBAL.ini");
    EXPECT_EQ(ini.ReadString("ConfigBAL", "cmbPortaSerial", ""), "/dev/ttyUSB3");
    // The default passed in comes back only when the key is absent, which shows that the memo's
    // text was not written.
    EXPECT_EQ(ini.ReadString("ConfigBAL", "Memo1", "(none)"), "(none)") << "the test area is no setting";
}

TEST(ConfigBalanca, TheSaleScreensScaleTakesTheFile) {
    test::TempDir dir;
    scale::TQkBAL bal;
    // A port is set beforehand so that the check can tell a cleared value from one that was never
    // touched.
    bal.Device.Porta = "/dev/ttyS9";
    ApplyScaleSettings((dir.path() / "ConfigBAL.ini").string(), bal);
    EXPECT_EQ(bal.Device.Porta, "") << "no file, no port";
    {
        IniFile ini(dir.path() / "ConfigBAL.ini");
        ini.WriteInteger("ConfigBAL", "cmbBalanca", scale::balToledo);
        // These lists are stored by position and not by value: entry 6 of the baud rates is 9600
        // and entry 3 of the data bits is 8. Reordering a list would change the meaning of files
        // already saved. The port is stored as text instead.
        ini.WriteInteger("ConfigBAL", "cmbBaudRate", 6);
        ini.WriteInteger("ConfigBAL", "cmbDataBits", 3);
        ini.WriteInteger("ConfigBAL", "cmbParity", 2);
        ini.WriteInteger("ConfigBAL", "cmbHandShaking", 2);
        ini.WriteString("ConfigBAL", "cmbPortaSerial", "/dev/ttyUSB0");
        ini.WriteString("ConfigBAL", "edLog", "BalLog.txt");
    }
    ApplyScaleSettings((dir.path() / "ConfigBAL.ini").string(), bal);
    EXPECT_EQ(bal.Modelo, scale::balToledo);
    EXPECT_EQ(bal.Device.Params.Baud, 9600);
    EXPECT_EQ(bal.Device.Params.Data, 8);
    EXPECT_EQ(bal.Device.Params.Parity, serial::pEven);
    EXPECT_TRUE(bal.Device.Params.HardFlow);
    EXPECT_EQ(bal.Device.Porta, "/dev/ttyUSB0");
    EXPECT_EQ(bal.ArqLOG, "BalLog.txt");
    // Taking the settings does not open the scale's line.
    EXPECT_FALSE(bal.Ativo());
}

// A scale at the far end of the line that answers every request with the weight given.
void AnswerOnce(const std::string& port, const std::string& weight, std::promise<void>* opened) {
    // This runs on a thread of its own. The promise is fulfilled only after the line is open, so
    // the caller does not send its request too early. It waits up to 5000 ms for the byte 0x05,
    // replies once with the weight between 0x02 and 0x03, and then returns. Without a request it
    // sends nothing.
    serial::TQkDevice line;
    line.Porta = port;
    line.Ativar();
    opened->set_value();
    const std::string asked = line.ReadUntil('\x05', 5000);
    if (asked.find('\x05') != std::string::npos) line.Write("\x02" + weight + "\x03");
}

TEST(ConfigBalanca, TestReadOverARealLine) {
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    test::PtyPair pair;
    TFormConfigBalanca form(Base(dir));
    form.show();
    Control<QComboBox>(form, "cmbBalanca")->setCurrentIndex(scale::balFilizola);
    Control<QComboBox>(form, "cmbPortaSerial")->setCurrentText(QString::fromStdString(pair.Near()));
    // The line is configured before connecting: scale model, near end of the pair and a short
    // timeout.
    Control<QSpinBox>(form, "edtTimeOut")->setValue(300);
    form.btnConectar->click();
    // If the connection fails, the driver's message is added to the failure, and the test stops
    // because the rest needs the open line.
    ASSERT_TRUE(form.Balanca.Ativo()) << (dialogs.shown.empty() ? "" : dialogs.shown.back().text);
    EXPECT_FALSE(form.btnConectar->isEnabled());
    EXPECT_TRUE(form.btnLerPeso->isEnabled());

    // the far end opens its line before the request goes
    std::promise<void> opened;
    // The promise is shared by reference and has to live until join. Nothing between here and join
    // may leave the test early, since destroying a thread that was not joined ends the program.
    std::thread scale(AnswerOnce, pair.Far(), "01250", &opened);
    opened.get_future().wait();
    // The longer timeout gives the other thread time to answer.
    Control<QSpinBox>(form, "edtTimeOut")->setValue(3000);
    form.btnLerPeso->click();
    scale.join();
    // The five digits are thousandths, so "01250" becomes 1,250. The raw reply is shown next to it
    // with its framing bytes as #2 and #3.
    EXPECT_EQ(form.sttPeso->text(), "1,250");
    EXPECT_EQ(form.sttResposta->text(), "#2 0 1 2 5 0 #3 ");
    EXPECT_TRUE(form.Memo1->toPlainText().endsWith("Leitura OK !"));

    // The far end answered once and has finished, so this request gets no reply. The short timeout
    // keeps the wait brief, and the old weight must be replaced by 0,000 instead of staying on
    // screen.
    Control<QSpinBox>(form, "edtTimeOut")->setValue(200);
    form.btnLerPeso->click();
    EXPECT_TRUE(form.Memo1->toPlainText().contains("TimeOut !"));
    EXPECT_TRUE(form.Memo1->toPlainText().endsWith("Coloque o produto sobre a Balança!"));
    EXPECT_EQ(form.sttPeso->text(), "0,000");

    // Disconnecting brings the buttons back to the state they had before the connection.
    form.btnDesconectar->click();
    EXPECT_FALSE(form.Balanca.Ativo());
    EXPECT_TRUE(form.btnConectar->isEnabled());
    EXPECT_FALSE(form.btnLerPeso->isEnabled());
}

}  // namespace
}  // namespace qk::operations
