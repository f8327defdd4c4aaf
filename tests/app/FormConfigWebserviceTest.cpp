// The web-service settings form, offscreen: the first values of a new file,
// a stored file kept as it is, the time-zone text and the refused save.

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <QRadioButton>

#include "app/FormConfigWebservice.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace qk::app {
namespace {

using test::TempDir;

// Every test gets its own empty folder, so a form shown without writing a file first is always a
// first show.
class FormConfigWebserviceTest : public ::testing::Test {
protected:
    std::string IniPath() const { return (dir / "ConfigWS.ini").string(); }

    // Showing is what loads the stored file or fills in the first values, so the form is returned
    // already shown. `uf` is the state proposed when nothing is stored.
    std::unique_ptr<TFormConfigWebservice> Shown(const std::string& uf = "MG") {
        auto f = std::make_unique<TFormConfigWebservice>(dir.str(), uf);
        f->show();
        return f;
    }

    void Save(TFormConfigWebservice& f) {
        // Queued before ShowModal, which blocks, so the click happens inside the modal run. If the
        // save is refused the form stays visible, and hiding it ends the run with a result that
        // fails the check below.
        QTimer::singleShot(0, &f, [&f] {
            f.BTNGRAVAR->click();
            if (f.isVisible()) f.hide();
        });
        EXPECT_EQ(f.ShowModal(), ui::ModalResult::Ok);
    }

    TempDir dir;
    test::ScriptedDialogs dialogs;
};

TEST_F(FormConfigWebserviceTest, FirstShowFillsTheFirstValuesAndSavesThem) {
    auto f = Shown("MG");
    EXPECT_EQ(f->Caption(), "Configurações Webservices");
    // the Windows library is not offered here: OpenSSL is the first value
    EXPECT_EQ(f->RadioGroupBIBLIOTECA->ItemIndex(), 1);
    EXPECT_FALSE(f->RadioGroupBIBLIOTECA->Button(0)->isEnabled());
    EXPECT_FALSE(f->RadioGroupBIBLIOTECA->Button(0)->toolTip().isEmpty());
    EXPECT_EQ(f->cbSSLType->currentText(), "TLS 1.2");
    EXPECT_TRUE(f->cbSSLType->isEnabled());
    EXPECT_EQ(f->cbUF->currentText(), "MG");
    EXPECT_EQ(f->rgTipoAmb->ItemIndex(), 1);
    EXPECT_EQ(f->edtTentativas->value(), 5);
    EXPECT_EQ(f->edtTimeoutWebServices->value(), 15);
    EXPECT_FALSE(f->cbxAjustarAut->isChecked());
    EXPECT_FALSE(f->cbxValidarDigest->isChecked());
    EXPECT_TRUE(f->cbxRetirarAcentos->isChecked());
    EXPECT_TRUE(f->cbxAtualizarXMLCancelado->isChecked());
    EXPECT_TRUE(f->cbxCamposFatObrigatorio->isChecked());
    EXPECT_EQ(f->RadioGroupFUSOHORARIO->ItemIndex(), 0);
    // Item 0 leaves the time zone to the program, so its text box is locked.
    EXPECT_FALSE(f->edTimeZoneStr->isEnabled());
    Save(*f);

    IniFile ini(IniPath());
    const struct {
        const char* key;
        // Radio groups and lists are stored by index and check boxes as 1 or 0: "5" is the
        // position of TLS 1.2, and the next test reads 6 as TLS 1.3. Reordering a list would
        // change the meaning of saved files.
        const char* value;
    } stored[] = {{"rgTipoAmb", "1"},        {"cbUF", "MG"},           {"cbSSLType", "5"},
                  {"RadioGroupBIBLIOTECA", "1"}, {"edtTentativas", "5"},  {"edtTimeoutWebServices", "15"},
                  {"cbxRetirarAcentos", "1"}, {"cbxValidarDigest", "0"}, {"RadioGroupFUSOHORARIO", "0"}};
    for (const auto& s : stored) EXPECT_EQ(ini.ReadString("ConfigWS", s.key, "?"), s.value) << s.key;
}

TEST_F(FormConfigWebserviceTest, StoredFileIsKeptWithoutFirstValues) {
    {
        // The block closes this IniFile before the form opens the same path.
        IniFile ini(IniPath());
        ini.WriteString("ConfigWS", "cbUF", "SP");
        ini.WriteInteger("ConfigWS", "edtTentativas", 9);
        ini.WriteInteger("ConfigWS", "edtTimeoutWebServices", 40);
        ini.WriteBool("ConfigWS", "cbxRetirarAcentos", false);
        ini.WriteInteger("ConfigWS", "RadioGroupBIBLIOTECA", 1);
        ini.WriteInteger("ConfigWS", "cbSSLType", 6);
        ini.WriteInteger("ConfigWS", "rgTipoAmb", 0);
        ini.WriteInteger("ConfigWS", "RadioGroupFUSOHORARIO", 1);
        ini.WriteString("ConfigWS", "edTimeZoneStr", "-04:00");
    }
    // "MG" is passed while the file says "SP": the stored state has to win.
    auto f = Shown("MG");
    EXPECT_EQ(f->cbUF->currentText(), "SP");
    EXPECT_EQ(f->edtTentativas->value(), 9);
    EXPECT_EQ(f->edtTimeoutWebServices->value(), 40);
    EXPECT_FALSE(f->cbxRetirarAcentos->isChecked());
    EXPECT_FALSE(f->cbxAtualizarXMLCancelado->isChecked()) << "absent keys are not given first values";
    EXPECT_EQ(f->RadioGroupBIBLIOTECA->ItemIndex(), 1);
    EXPECT_EQ(f->cbSSLType->currentText(), "TLS 1.3");
    EXPECT_EQ(f->rgTipoAmb->ItemIndex(), 0);
    EXPECT_EQ(f->edTimeZoneStr->text(), "-04:00");
    EXPECT_TRUE(f->edTimeZoneStr->isEnabled());
}

TEST_F(FormConfigWebserviceTest, TimeZoneTextIsEditableOnlyByHand) {
    auto f = Shown();
    f->RadioGroupFUSOHORARIO->setItemIndex(1);
    EXPECT_TRUE(f->edTimeZoneStr->isEnabled());
    // The proposed offset depends on the machine's zone, so only its shape is checked: a sign and
    // five more characters, as in "-04:00".
    const std::string offset = f->edTimeZoneStr->text().toStdString();
    ASSERT_EQ(offset.size(), 6u) << offset;
    EXPECT_TRUE(offset[0] == '+' || offset[0] == '-') << offset;
    f->RadioGroupFUSOHORARIO->setItemIndex(0);
    EXPECT_FALSE(f->edTimeZoneStr->isEnabled());
    // Going back to item 0 also empties the text, so a stale offset is not kept.
    EXPECT_EQ(f->edTimeZoneStr->text(), "");
}

TEST_F(FormConfigWebserviceTest, SaveWithoutStateOrTlsVersionIsRefused) {
    for (const char* name : {"cbUF", "cbSSLType"}) {
        // No state is passed, so cbUF starts without a choice while the TLS version has its first
        // value. The second round gives a state and takes the version away, leaving one field
        // missing each time.
        auto f = Shown("");
        if (std::string(name) == "cbSSLType") {
            f->cbUF->setCurrentIndex(0);
            f->cbSSLType->setCurrentIndex(-1);
        }
        try {
            f->BTNGRAVARClick();
            ADD_FAILURE() << name << ": saved";
        } catch (const std::exception& e) {
            // The message ends with the name of the control, which shows that the right field was
            // refused.
            EXPECT_EQ(std::string(e.what()), std::string("Este campo deve ser preenchido!\r\r") + name);
        }
        // This also keeps the second round a first show, since a file left behind would be loaded
        // instead.
        EXPECT_FALSE(std::filesystem::exists(IniPath())) << name;
    }
}

}  // namespace
}  // namespace qk::app
