/*
 * Edits one company's certificate settings, with the company's document choosing the INI file, and
 * offers a modal picker for certificates of the system store. The settings form fills the picker
 * through SSL and copies the serial number of the chosen row into its own box; a PFX file is
 * instead copied beside the settings where possible. SSL also serves the validity check, which
 * works from the boxes and not from the saved file. Loading and saving go through the base class,
 * with the security code's box masked for just that time. Entries are checked before the base
 * class writes, so a refused one leaves the file unchanged.
 */
#include "app/FormConfigCertificado.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>

#include "app/Funcoes.h"
#include "app/SettingsFiles.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"

namespace qk::app {

namespace {

using qk::ui::Q;

// The widget is owned by its parent through Qt, so callers keep plain pointers and never delete
// them. The name doubles as the settings key for controls placed in GroupBoxCONFIG.
template <class W>
W* Named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// The security code is a secret: while the settings are read or written its
// edit box counts as a password box, so it is stored scrambled (an older file
// that holds it in plain text still reads), yet it shows as typed.
class TokenAsSecret {
public:
    // Works by scope: the box is masked from here until the guard is destroyed, also when loading
    // or saving throws. Copying is disabled because a second guard on the same box would unmask it
    // too early.
    explicit TokenAsSecret(QLineEdit* edit) : edit_(edit) { edit_->setEchoMode(QLineEdit::Password); }
    ~TokenAsSecret() { edit_->setEchoMode(QLineEdit::Normal); }
    TokenAsSecret(const TokenAsSecret&) = delete;
    TokenAsSecret& operator=(const TokenAsSecret&) = delete;

private:
    QLineEdit* edit_;
};

struct Column {
    const char* title;
    int width;
};
// The order must match the cells built in AddRow, and the serial number must stay in column 0,
// where sbNumeroSerieCertClick reads it.
constexpr Column kColumns[] = {
    {"Num.Série", 280}, {"Razão Social", 250}, {"CNPJ", 120}, {"Validade", 100}, {"Certificadora", 120}};

}  // namespace

// --- the store picker ------------------------------------------------------------

TFormSelecionarCertificado::TFormSelecionarCertificado(QWidget* parent) : ui::Form(parent) {
    setObjectName("FormSelecionarCertificado");
    setCaption("Selecione o certificado Digital");
    StringGrid1 = Named<QTableWidget>(this, "StringGrid1");
    StringGrid1->setColumnCount(static_cast<int>(std::size(kColumns)));
    for (int i = 0; i < StringGrid1->columnCount(); ++i) {
        StringGrid1->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::fromUtf8(kColumns[i].title)));
        StringGrid1->setColumnWidth(i, kColumns[i].width);
    }
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->verticalHeader()->setDefaultSectionSize(35);
    // Whole rows are selected, one at a time, and cells cannot be edited, so the current row
    // stands for exactly one certificate and its serial number stays as read from the store.
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSortingEnabled(true);
    StringGrid1->setMinimumSize(900, 300);

    BTNCONFIRMAR = Named<QPushButton>(this, "BTNCONFIRMAR");
    BTNCONFIRMAR->setText("Confirmar");
    BTNCANCELAR = Named<QPushButton>(this, "BTNCANCELAR");
    BTNCANCELAR->setText("Cancelar");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BTNCONFIRMAR);
    buttons->addWidget(BTNCANCELAR);
    auto* main = new QVBoxLayout(this);
    main->addWidget(StringGrid1, 1);
    main->addLayout(buttons);

    // Neither button has a handler of its own; each only closes the form with its result, and the
    // caller reads the chosen row from StringGrid1 afterwards.
    ConnectClick(BTNCONFIRMAR, {}, ui::ModalResult::Ok);
    ConnectClick(BTNCANCELAR, {}, ui::ModalResult::Cancel);
}

void TFormSelecionarCertificado::FormShow() {
    ui::ButtonGlyphs().AssignTo(BTNCONFIRMAR, 8);
    ui::ButtonGlyphs().AssignTo(BTNCANCELAR, 3);
    ui::Form::FormShow();
}

// Appends a certificate at the end of the grid and then restores the sorting state it found, so
// with sorting on the row may move once it is complete.
void TFormSelecionarCertificado::AddRow(const TDadosCertificado& data) {
    // Sorting would move the row while it is being filled.
    const bool sorting = StringGrid1->isSortingEnabled();
    StringGrid1->setSortingEnabled(false);
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    const std::string cells[] = {data.SerialNumber, data.HolderName, data.HolderDocument,
                                 FormatDateTime("dd/mm/yyyy", data.ExpiryDate), data.IssuerCommonName};
    for (int i = 0; i < static_cast<int>(std::size(cells)); ++i)
        StringGrid1->setItem(row, i, new QTableWidgetItem(Q(cells[i])));
    StringGrid1->setSortingEnabled(sorting);
}

// --- the settings form -----------------------------------------------------------

TFormConfigCertificadoDigital::TFormConfigCertificadoDigital(const std::string& document, std::string basePath)
    : TFormBaseConfig(CertificateSettingsName(document), std::move(basePath)),
      basePath_(IniFile->FileName().parent_path().string() + "/") {
    // basePath was moved into the base class, so basePath_ is derived from the INI file that class
    // opened. parent_path drops the final separator and it is added back, because file names are
    // appended directly to basePath_ and sbArquivoCertClick compares folders with it: a file in
    // /opt/app gives "/opt/app/".
    setObjectName("FormConfigCertificadoDigital");
    setCaption("Configurações do Certificado Digital");
    std::string caption = "Configurações do Certificado Digital - ";
    // The length tells the two documents apart: 11 digits are shown as a CPF, 14 as a CNPJ. With
    // any other length the title ends after the dash.
    if (document.size() == 11) caption += "CPF: " + Funcoes::FormatCpf(document);
    if (document.size() == 14) caption += "CNPJ: " + Funcoes::FormatCnpj(document);
    GroupBoxCONFIG->setTitle(Q(caption));

    auto* grid = new QGridLayout(GroupBoxCONFIG);
    int row = 0;
    // Adds a label and moves on to the next line. A box and its button then share that line, since
    // only the last widget placed advances row: the first label takes row 0, the serial number and
    // its button row 1, the next label row 2.
    const auto label = [&](const char* text, int column = 0, int span = 1) {
        auto* l = new QLabel(QString::fromUtf8(text), GroupBoxCONFIG);
        grid->addWidget(l, row++, column, 1, span);
        return l;
    };
    // the serial names a certificate on a token or smart card, as the first-start wizard says
    label("Número de Série (certificado A3 no token ou cartão)", 0, 2);
    edtNumeroSerie = Named<QLineEdit>(GroupBoxCONFIG, "edtNumeroSerie");
    sbNumeroSerieCert = Named<QToolButton>(GroupBoxCONFIG, "sbNumeroSerieCert");
    grid->addWidget(edtNumeroSerie, row, 0);
    grid->addWidget(sbNumeroSerieCert, row++, 1);

    label("Arquivo PFX (somente certificado A1)", 0, 2);
    edtArquivoPFX = Named<QLineEdit>(GroupBoxCONFIG, "edtArquivoPFX");
    sbArquivoCert = Named<QToolButton>(GroupBoxCONFIG, "sbArquivoCert");
    grid->addWidget(edtArquivoPFX, row, 0);
    grid->addWidget(sbArquivoCert, row++, 1);

    label("Senha", 0, 2);
    edtSenha = Named<QLineEdit>(GroupBoxCONFIG, "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    SpeedButtonMOSTRASENHA = Named<QToolButton>(GroupBoxCONFIG, "SpeedButtonMOSTRASENHA");
    // The button starts hidden; Ctrl+F12, handled in FormKeyDown, does the same as a click on it.
    SpeedButtonMOSTRASENHA->setVisible(false);
    grid->addWidget(edtSenha, row, 0);
    grid->addWidget(SpeedButtonMOSTRASENHA, row++, 1);

    chkVerificarValidadeCertificado = Named<QCheckBox>(GroupBoxCONFIG, "chkVerificarValidadeCertificado");
    chkVerificarValidadeCertificado->setText("Verificar a Validade do Certificado");
    grid->addWidget(chkVerificarValidadeCertificado, row++, 0, 1, 2);

    Label3 = label("Código de Segurança do Contribuinte", 0, 2);
    Label3->setObjectName("Label3");
    label("Código de Segurança do Contribuinte (requisito para emitir NFC-e)", 0, 2);
    edtToken = Named<QLineEdit>(GroupBoxCONFIG, "edtToken");
    grid->addWidget(edtToken, row++, 0, 1, 2);
    label("ID CSC", 0, 2);
    edtIdToken = Named<QLineEdit>(GroupBoxCONFIG, "edtIdToken");
    grid->addWidget(edtIdToken, row++, 0, 1, 2);
    Label1 = label("", 0, 2);
    Label1->setObjectName("Label1");
    // The link target is only a marker. QLabel does not open links by itself unless told to, so
    // the click arrives as linkActivated and Label1Click opens ECacAddress.
    Label1->setText(QString::fromUtf8("<a href=\"ecac\">Acessar Portal e-CAC (RS)</a>"));
    Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    BTNVALIDADE = Named<QPushButton>(this, "BTNVALIDADE");
    BTNVALIDADE->setText("Validade do Certificado");
    // Puts the button first in the row of the save button, taken to be the last item of that
    // panel's box layout. If either cast gives null the button is left outside the layout, so a
    // change to the base form's panel must be matched here.
    if (auto* buttons = qobject_cast<QBoxLayout*>(BTNGRAVAR->parentWidget()->layout()))
        if (auto* row2 = qobject_cast<QBoxLayout*>(buttons->itemAt(buttons->count() - 1)->layout()))
            row2->insertWidget(0, BTNVALIDADE);

    ConnectClick(sbArquivoCert, [this] { sbArquivoCertClick(); });
    ConnectClick(sbNumeroSerieCert, [this] { sbNumeroSerieCertClick(); });
    ConnectClick(BTNVALIDADE, [this] { BTNVALIDADEClick(); });
    ConnectClick(SpeedButtonMOSTRASENHA, [this] { SpeedButtonMOSTRASENHAClick(); });
    connect(Label1, &QLabel::linkActivated, this, [this] { Label1Click(); });
    BindRows(kCertificateFile);
}

TFormConfigCertificadoDigital::~TFormConfigCertificadoDigital() = default;

void TFormConfigCertificadoDigital::FormShow() {
    ui::ButtonGlyphs().AssignTo(sbArquivoCert, 18);
    ui::ButtonGlyphs().AssignTo(sbNumeroSerieCert, 18);
    ui::ButtonGlyphs().AssignTo(BTNVALIDADE, 25);
    // The guard has to exist before the base class loads the controls and lasts until this method
    // returns, after which the code is readable again.
    const TokenAsSecret secret(edtToken);
    TFormBaseConfig::FormShow();
}

// Checks the file and the id first and hands over to the base class last, which does the writing.
// Each failed check throws, so nothing is written and the form stays open for correction.
void TFormConfigCertificadoDigital::BTNGRAVARClick() {
    const std::string pfx = edtArquivoPFX->text().toStdString();
    std::error_code ec;
    // An empty path is allowed, as the certificate may be given by serial number instead. With the
    // error code passed, exists does not throw on a path it cannot examine but returns false,
    // which gives the same message as a missing file.
    if (!pfx.empty() && !std::filesystem::exists(pfx, ec))
        throw std::runtime_error("Arquivo PFX informado não foi encontrado !");
    // The state reads the id as a number in the NFC-e's QR code: a text would go as 0.
    const std::string idCsc = edtIdToken->text().trimmed().toStdString();
    // An empty id passes, since not every company needs one. "000001" passes with its six digits,
    // "0000001" fails for its length and "12a" for its letter.
    if (!idCsc.empty() && (idCsc.size() > 6 || !IsDigits(idCsc))) {
        edtIdToken->setFocus();
        throw std::runtime_error("ID CSC inválido: informe somente números, até 6 dígitos (ex.: 000001).");
    }
    // A password shown in clear is still written scrambled.
    edtSenha->setEchoMode(QLineEdit::Password);
    // Declared before the call so that it is still alive while the base class writes, and
    // destroyed on the way out even if that throws.
    const TokenAsSecret secret(edtToken);
    TFormBaseConfig::BTNGRAVARClick();
}

// Puts the chosen PFX file's path in the box, first copying the file into the settings folder if
// it lies elsewhere. Cancelling the dialog returns an empty name and changes nothing.
void TFormConfigCertificadoDigital::sbArquivoCertClick() {
    const std::string chosen = ui::Dialogs().PickFile(
        {"Selecione o certificado", basePath_, "Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)", false});
    if (chosen.empty()) return;
    const std::filesystem::path file(chosen);
    // Cuts the file name off the end and keeps the separator, so the result compares directly with
    // basePath_: "/home/a/cert.pfx" has 16 characters, less the 8 of "cert.pfx" leaves "/home/a/".
    // A file already in place is used as it is and not copied onto itself.
    const std::string folder = chosen.substr(0, chosen.size() - file.filename().string().size());
    if (folder == basePath_) {
        edtArquivoPFX->setText(Q(chosen));
        return;
    }
    const std::string copy = basePath_ + file.filename().string();
    // Reading the original is inside the try as well, so a failure to read or to write ends the
    // same way: the box points at the original file and the user is told.
    try {
        // It holds the private key: for this user only, from its first byte.
        ReplacingFile target(copy, kOwnerOnly);
        target.Write(ReadWholeFile(file));
        target.Commit();
    } catch (const std::exception&) {
        edtArquivoPFX->setText(Q(chosen));
        ui::ShowMessage(
            "ATENÇÃO: Não foi possível copiar o arquivo PFX para a pasta do Sistema !\r\n\r\n"
            "O sistema vai selecionar o arquivo no local indicado.");
        return;
    }
    edtArquivoPFX->setText(Q(copy));
    ui::ShowMessage("ATENÇÃO: Uma cópia do arquivo PFX foi salva na pasta do Sistema !");
}

void TFormConfigCertificadoDigital::sbNumeroSerieCertClick() {
    // The library is chosen before the store is read; BTNVALIDADEClick makes the same choice for
    // itself, so neither depends on the other having run.
    SSL.setSSLCryptLib(cryWinCrypt);
    SSL.ReadStoreCertificates();
    TFormSelecionarCertificado picker(this);
    const TListaCertificados& list = SSL.GetListaCertificados();
    // Only holders with a 14-character document, a CNPJ, are offered; certificates of persons,
    // with an 11-digit CPF, are left out.
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (list.GetItem(i).HolderDocument.size() == 14) picker.AddRow(list.GetItem(i));
    if (picker.ShowModal() != ui::ModalResult::Ok) return;
    // The serial number is read from the grid and not from the list by index, because sorting and
    // the filter above make row numbers differ from list positions. Confirming with no row
    // selected leaves both boxes as they were.
    const int row = picker.StringGrid1->currentRow();
    if (row < 0 || picker.StringGrid1->item(row, 0) == nullptr) return;
    edtNumeroSerie->setText(picker.StringGrid1->item(row, 0)->text());
    // A store certificate and a PFX file exclude each other.
    edtArquivoPFX->clear();
}

// Loads the certificate described by the boxes, saved or not, and shows its expiry date and CNPJ.
// One of the two sources must be filled in; if loading throws, the error goes to the caller and no
// message with a date appears.
void TFormConfigCertificadoDigital::BTNVALIDADEClick() {
    if (edtArquivoPFX->text().trimmed().isEmpty() && edtNumeroSerie->text().trimmed().isEmpty()) {
        edtArquivoPFX->setFocus();
        throw std::runtime_error("Informe o arquivo PFX do certificado.");
    }
    SSL.setSSLCryptLib(cryWinCrypt);
    // Nothing of an earlier try may stand in for what the boxes hold now.
    SSL.setDadosPFX("");
    SSL.setURLPFX("");
    SSL.setArquivoPFX(edtArquivoPFX->text().toStdString());
    SSL.setNumeroSerie(edtNumeroSerie->text().toStdString());
    SSL.setSenha(edtSenha->text().toStdString());
    SSL.LoadCertificate();
    ui::ShowMessage("Data de Validade do Certificado Digital:\r\r" +
                    FormatDateTime("dd/mm/yyyy", SSL.GetCertificateExpiry()) + "\r" + "\r" + "CNPJ : " +
                    SSL.GetCertificateCnpj());
}

// Flips between masked and readable text. Saving masks the box again, so a password left readable
// here is hidden after a save.
void TFormConfigCertificadoDigital::ToggleSenha() {
    edtSenha->setEchoMode(edtSenha->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormConfigCertificadoDigital::SpeedButtonMOSTRASENHAClick() { ToggleSenha(); }

void TFormConfigCertificadoDigital::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    // Tests only that Ctrl is among the modifiers, so Ctrl+Shift+F12 works too. Zeroing key marks
    // it as used, and the base class does not see it.
    if (key == Qt::Key_F12 && (modifiers & Qt::ControlModifier)) {
        key = 0;
        ToggleSenha();
        return;
    }
    TFormBaseConfig::FormKeyDown(key, modifiers);
}

void TFormConfigCertificadoDigital::Label1Click() { QDesktopServices::openUrl(QUrl(Q(ECacAddress))); }

}  // namespace qk::app
