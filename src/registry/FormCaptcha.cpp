/*
 * Builds a modal prompt in code, fetches a picture through the virtual CaptchaPicture and hands
 * back the typed text. The two subclasses supply a form name and the lookup object that is asked
 * for the picture. A timer makes the first load, and the link runs LoadCaptcha again on demand.
 * Confirming closes the prompt with Ok, after which Captcha() still returns the text for as long
 * as the form exists.
 */
#include "registry/FormCaptcha.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/ProgramImages.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

TFormCaptcha::TFormCaptcha(const std::string& formName) {
    setObjectName(QString::fromStdString(formName));
    setCaption("Captcha");
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel("Digite o Código Captcha e clique em Confirmar", this);
    header->setObjectName("Panel1");
    header->setAutoFillBackground(true);
    header->setStyleSheet("#Panel1 { background: white; }");
    root->addWidget(header);
    ImageCAPTCHA = new QLabel(this);
    ImageCAPTCHA->setObjectName("ImageCAPTCHA");
    ImageCAPTCHA->setMinimumSize(180, 50);
    root->addWidget(ImageCAPTCHA);
    LabelATUALIZAR = new QLabel("<a href=\"#\">Atualizar Captcha</a>", this);
    LabelATUALIZAR->setObjectName("LabelATUALIZAR");
    connect(LabelATUALIZAR, &QLabel::linkActivated, this, [this] { ui::Guarded([this] { LoadCaptcha(); }); });
    root->addWidget(LabelATUALIZAR);
    root->addWidget(new QLabel("Digite o Captcha", this));
    EDTCAPTCHA = new QLineEdit(this);
    EDTCAPTCHA->setObjectName("EDTCAPTCHA");
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, hence the saved position: a letter typed in the middle
    // would otherwise throw the cursor to the end.
    connect(EDTCAPTCHA, &QLineEdit::textEdited, EDTCAPTCHA, [this](const QString& t) {
        const int at = EDTCAPTCHA->cursorPosition();
        EDTCAPTCHA->setText(t.toUpper());
        EDTCAPTCHA->setCursorPosition(at);
    });
    root->addWidget(EDTCAPTCHA);
    auto* buttons = new QHBoxLayout;
    BTNCONFIRMAR = new QPushButton("Confirmar", this);
    BTNCONFIRMAR->setObjectName("BTNCONFIRMAR");
    BTNCANCELAR = new QPushButton("Cancelar", this);
    BTNCANCELAR->setObjectName("BTNCANCELAR");
    for (auto* b : {BTNCONFIRMAR, BTNCANCELAR}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    ui::ButtonGlyphs().AssignTo(BTNCONFIRMAR, 8);
    ui::ButtonGlyphs().AssignTo(BTNCANCELAR, 3);
    root->addLayout(buttons);
    ConnectClick(BTNCONFIRMAR, [this] { BTNCONFIRMARClick(); });
    ConnectClick(BTNCANCELAR, [this] { Close(); });

    // The first load has to wait for the event loop: while this base constructor runs, the
    // subclass's Registry does not exist yet and CaptchaPicture is still pure virtual.
    TimerCAPTCHA.setSingleShot(true);
    TimerCAPTCHA.setInterval(1000);
    connect(&TimerCAPTCHA, &QTimer::timeout, this, [this] {
        TimerCAPTCHA.stop();
        ui::Guarded([this] { LoadCaptcha(); });
    });
    TimerCAPTCHA.start();
}

TFormCaptcha::~TFormCaptcha() = default;

std::string TFormCaptcha::Captcha() const { return EDTCAPTCHA->text().toStdString(); }

void TFormCaptcha::LoadCaptcha() {
    const std::string png = CaptchaPicture();
    QPixmap picture;
    // Bytes that do not decode as PNG leave the pixmap null and the label without a picture. The
    // typed text is then cleared, as it answered the previous picture.
    picture.loadFromData(reinterpret_cast<const uchar*>(png.data()), uint(png.size()), "PNG");
    ImageCAPTCHA->setPixmap(picture);
    EDTCAPTCHA->clear();
    EDTCAPTCHA->setFocus(Qt::OtherFocusReason);
}

void TFormCaptcha::BTNCONFIRMARClick() {
    // The Ok below relies on RefuseAt not returning when the text is empty.
    if (EDTCAPTCHA->text().isEmpty()) RefuseAt(EDTCAPTCHA, "Informe o Código Captcha!");
    SetModalResult(ui::ModalResult::Ok);
}

TFormCaptchaCNPJ::TFormCaptchaCNPJ() : TFormCaptcha("FormCaptchaCNPJ"), Registry(taxregistry::NewCnpjLookup()) {}

TFormCaptchaCPF::TFormCaptchaCPF() : TFormCaptcha("FormCaptchaCPF"), Registry(taxregistry::NewCpfLookup()) {}

}  // namespace qk::registry
