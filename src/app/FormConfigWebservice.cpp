/*
 * Builds the web service settings form, binds its controls to kWebServiceFile and supplies
 * starting choices when it is shown. Two radio groups drive other controls through the scratch
 * configuration config_: the library decides whether the protocol list is enabled, and the time
 * zone mode decides the zone text and whether it can be edited. FormShow lets the base class run
 * first, fills what is still unselected and then brings the dependent controls into line. Saving
 * goes on to the base class only when both combo boxes have a selection.
 */
#include "app/FormConfigWebservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <stdexcept>

#include "app/DM.h"
#include "app/SettingsFiles.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Tag.h"

namespace qk::app {

namespace {

// Creates the widget under its parent and names it at once; the parent owns it from then on, as
// usual in Qt.
template <class W>
W* Named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// The positions in cbUF follow this order, while FormShow finds the company's state by its text,
// so a code that isn't listed leaves the box without a selection.
constexpr const char* kStates[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                   "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// The protocols in the order of the stored index, with the user's caption.
struct SSLTypeRow {
    TSSLType type;
    const char* caption;
};
// The position in this table is the combo box index, so inserting or moving a row changes what an
// index means and also shifts kTLSv1_2Index.
constexpr SSLTypeRow kSSLTypes[] = {{LT_all, "Automático (qualquer versão)"}, {LT_SSLv2, "SSL 2"},
                                    {LT_SSLv3, "SSL 3"},                      {LT_TLSv1, "TLS 1.0"},
                                    {LT_TLSv1_1, "TLS 1.1"},                  {LT_TLSv1_2, "TLS 1.2"},
                                    {LT_TLSv1_3, "TLS 1.3"},                  {LT_SSHv2, "SSH 2"}};
// Counted from 0 in kSSLTypes: automatic 0, SSL 2 1, SSL 3 2, TLS 1.0 3, TLS 1.1 4, TLS 1.2 5.
constexpr int kTLSv1_2Index = 5;

// The security library by the radio group's item.
constexpr TSSLLib kLibraries[] = {libWinCrypt, libOpenSSL};

// The first values of a new settings file.
struct FirstValues {
    bool ajustarAut = false;
    int tentativas = 5;
    bool validarDigest = false;
    bool retirarAcentos = true;
    bool atualizarXMLCancelado = true;
    bool camposFatObrigatorio = true;
    int timeout = 15;
    // An index in RadioGroupFUSOHORARIO: 0 detects the zone from the system, 1 takes it by hand.
    int fusoHorario = 0;
};

// Qt raises the initial 0 to the minimum, so a time-out box made with 5 starts at 5, while the
// retry boxes made with 0 stay at 0.
QSpinBox* SpinEdit(QWidget* parent, const char* name, int minimum) {
    auto* spin = Named<QSpinBox>(parent, name);
    spin->setRange(minimum, 9999);
    return spin;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = Named<QCheckBox>(parent, name);
    box->setText(QString::fromUtf8(caption));
    return box;
}

}  // namespace

TFormConfigWebservice::TFormConfigWebservice(std::string basePath, std::string companyUF)
    : TFormBaseConfig("ConfigWS", std::move(basePath)), companyUF_(std::move(companyUF)) {
    setObjectName("FormConfigWebservice");
    setCaption("Configurações Webservices");
    Label2->setText(QString::fromUtf8("Configurações Webservices"));
    QWidget* area = GroupBoxCONFIG;
    auto* grid = new QGridLayout(area);

    rgTipoAmb = Named<ui::RadioGroup>(area, "rgTipoAmb");
    rgTipoAmb->setTitle(QString::fromUtf8("Ambiente Autorizador"));
    // Production is index 0 and testing index 1; FormShow falls back to 1 when neither is
    // selected.
    rgTipoAmb->setItems({"1 PRODUÇÃO", "2 TESTES / Homologação"});
    cbxAjustarAut = CheckBox(area, "cbxAjustarAut", "Ajustar Automaticamente propriedade \"Aguardar\"");
    cbxValidarDigest = CheckBox(area, "cbxValidarDigest", "Validar \"Digest Value\" ao consultar XML");
    cbxRetirarAcentos = CheckBox(area, "cbxRetirarAcentos", "Retirar Acentos do XML");
    auto* timeoutLabel = new QLabel(QString::fromUtf8("Aguardar/Timeout em segundos:"), area);
    edtTimeoutWebServices = SpinEdit(area, "edtTimeoutWebServices", 5);
    cbxAtualizarXMLCancelado = CheckBox(area, "cbxAtualizarXMLCancelado", "Atualizar XML Cancelado");
    Label6 = Named<QLabel>(area, "Label6");
    Label6->setText(QString::fromUtf8("Retorno de Envio de NFe"));
    edtAguardar = SpinEdit(area, "edtAguardar", 0);
    edtAguardar->setToolTip(QString::fromUtf8("Aguardar quantos segundos para primeira consulta de retorno de envio"));
    edtTentativas = SpinEdit(area, "edtTentativas", 0);
    edtIntervalo = SpinEdit(area, "edtIntervalo", 0);
    cbxCamposFatObrigatorio =
        CheckBox(area, "cbxCamposFatObrigatorio", "Campos do grupo \"Fatura\" Obrigatórios no XML - NFe 4.00");
    RadioGroupBIBLIOTECA = Named<ui::RadioGroup>(area, "RadioGroupBIBLIOTECA");
    RadioGroupBIBLIOTECA->setTitle(QString::fromUtf8(" Configuração SSL - Conexão Segura "));
    RadioGroupBIBLIOTECA->setItems({"Biblioteca WinCrypt (Sistema Windows)", "Biblioteca OpenSSL"});
    // Item 0 stays in the list, though it can't be clicked, so that OpenSSL keeps index 1,
    // matching kLibraries and the default in FormShow.
    RadioGroupBIBLIOTECA->Button(0)->setEnabled(false);
    RadioGroupBIBLIOTECA->Button(0)->setToolTip(
        QString::fromUtf8("Disponível apenas no Windows: aqui a conexão segura usa a biblioteca OpenSSL."));
    RadioGroupFUSOHORARIO = Named<ui::RadioGroup>(area, "RadioGroupFUSOHORARIO");
    RadioGroupFUSOHORARIO->setTitle(QString::fromUtf8(" Fuso Horário "));
    RadioGroupFUSOHORARIO->setItems({"Detectar do Sistema Automaticamente", "Informar Manualmente"});
    edTimeZoneStr = Named<QLineEdit>(area, "edTimeZoneStr");
    // Starts locked; it opens only for the manual mode, item 1 of the group above.
    edTimeZoneStr->setEnabled(false);
    // The combo boxes sit in the settings area itself (so they are stored),
    // each under the caption of its group.
    auto* ufCaption = new QLabel(QString::fromUtf8(" UF Destino "), area);
    cbUF = Named<QComboBox>(area, "cbUF");
    ui::SetTag(cbUF, 1);
    for (const char* uf : kStates) cbUF->addItem(uf);
    // Adding the first item to an empty combo box makes Qt select it. Going back to -1 keeps "not
    // chosen" distinct from "AC", which both FormShow and the check before saving rely on.
    cbUF->setCurrentIndex(-1);
    auto* sslCaption = new QLabel(QString::fromUtf8(" Versão Protocolo SSL / TLS "), area);
    cbSSLType = Named<QComboBox>(area, "cbSSLType");
    for (const SSLTypeRow& r : kSSLTypes) cbSSLType->addItem(QString::fromUtf8(r.caption));
    cbSSLType->setCurrentIndex(-1);

    // row is the next free grid row. The environment group takes rows 0 and 1, the check boxes 2
    // to 6, the time-out 7, the label 8 and the retry values 9 to 11. The library group then
    // starts on 12 with the protocol list on 13, and the time zone takes 14.
    int row = 0;
    grid->addWidget(rgTipoAmb, row, 0, 2, 1);
    grid->addWidget(ufCaption, row, 1);
    grid->addWidget(cbUF, row + 1, 1);
    row += 2;
    grid->addWidget(cbxAjustarAut, row++, 0, 1, 2);
    grid->addWidget(cbxValidarDigest, row++, 0, 1, 2);
    grid->addWidget(cbxRetirarAcentos, row++, 0, 1, 2);
    grid->addWidget(cbxAtualizarXMLCancelado, row++, 0, 1, 2);
    grid->addWidget(cbxCamposFatObrigatorio, row++, 0, 1, 2);
    grid->addWidget(timeoutLabel, row, 0);
    grid->addWidget(edtTimeoutWebServices, row++, 1);
    grid->addWidget(Label6, row++, 0, 1, 2);
    const struct {
        const char* caption;
        QSpinBox* spin;
    } retries[] = {{"Aguardar", edtAguardar}, {"Tentativas", edtTentativas}, {"Intervalo", edtIntervalo}};
    for (const auto& r : retries) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), area), row, 0);
        grid->addWidget(r.spin, row++, 1);
    }
    grid->addWidget(RadioGroupBIBLIOTECA, row, 0);
    grid->addWidget(sslCaption, row, 1, Qt::AlignBottom);
    grid->addWidget(cbSSLType, ++row, 1, Qt::AlignTop);
    grid->addWidget(RadioGroupFUSOHORARIO, ++row, 0);
    grid->addWidget(edTimeZoneStr, row++, 1);

    // Both handlers use controls made above, so they are attached after the last one exists, and
    // before BindRows.
    RadioGroupBIBLIOTECA->OnClick = [this] { RadioGroupBIBLIOTECAClick(); };
    RadioGroupFUSOHORARIO->OnClick = [this] { RadioGroupFUSOHORARIOClick(); };
    BindRows(kWebServiceFile);
}

TFormConfigWebservice::~TFormConfigWebservice() = default;

// The state given to the constructor wins. Otherwise it comes from the open company record; with
// no DM or a closed query the result is the empty companyUF_.
std::string TFormConfigWebservice::CompanyUF() const {
    if (!companyUF_.empty() || !DM || !DM->QRYUSUARIO.Active()) return companyUF_;
    return DM->QRYUSUARIO.FieldByName("UF_CIDADE").AsString();
}

// The base class must run first, because each test below asks whether a control still has no
// selection afterwards.
void TFormConfigWebservice::FormShow() {
    TFormBaseConfig::FormShow();
    if (RadioGroupBIBLIOTECA->ItemIndex() < 0) {
        RadioGroupBIBLIOTECA->setItemIndex(1);
        // TLS 1.2 is set only along with a missing library; if just the protocol is missing it
        // stays empty, and saving asks for it.
        if (cbSSLType->currentIndex() < 0) cbSSLType->setCurrentIndex(kTLSv1_2Index);
    }
    // An unselected state marks settings that were never filled in, so the whole group of first
    // values is applied, replacing what these controls hold. If the company's state is unknown,
    // findText gives -1 and the box stays empty until the user chooses.
    if (cbUF->currentIndex() < 0) {
        cbUF->setCurrentIndex(cbUF->findText(QString::fromStdString(CompanyUF())));
        const FirstValues first;
        cbxAjustarAut->setChecked(first.ajustarAut);
        edtTentativas->setValue(first.tentativas);
        cbxValidarDigest->setChecked(first.validarDigest);
        cbxRetirarAcentos->setChecked(first.retirarAcentos);
        cbxAtualizarXMLCancelado->setChecked(first.atualizarXMLCancelado);
        cbxCamposFatObrigatorio->setChecked(first.camposFatObrigatorio);
        edtTimeoutWebServices->setValue(first.timeout);
        RadioGroupFUSOHORARIO->setItemIndex(first.fusoHorario);
    }
    if (rgTipoAmb->ItemIndex() < 0) rgTipoAmb->setItemIndex(1);
    // a file written before the zone was asked: the system's zone
    if (RadioGroupFUSOHORARIO->ItemIndex() < 0) RadioGroupFUSOHORARIO->setItemIndex(0);
    // The time zone's click ran while the file was read, before its text was.
    RadioGroupBIBLIOTECAClick();
    // Only the enabled state is set here. Running the click handler instead would overwrite the
    // zone text just read from the file.
    edTimeZoneStr->setEnabled(RadioGroupFUSOHORARIO->ItemIndex() == 1);
}

// Passes the choice to config_ and reads back which HTTP library follows from it; the protocol
// list is enabled only for WinHttp and OpenSSL. With no selection the library is left as it was,
// but the list is still updated.
void TFormConfigWebservice::RadioGroupBIBLIOTECAClick() {
    const int index = RadioGroupBIBLIOTECA->ItemIndex();
    if (index >= 0 && index < static_cast<int>(std::size(kLibraries))) config_.Geral().setSSLLib(kLibraries[index]);
    const TSSLHttpLib http = config_.Geral().SSLHttpLib();
    cbSSLType->setEnabled(http == httpWinHttp || http == httpOpenSSL);
}

// Switching mode replaces the text in the box with the one config_ reports for the new mode, so
// anything typed there is lost. An index other than 1, including -1, counts as system detection.
void TFormConfigWebservice::RadioGroupFUSOHORARIOClick() {
    TTimeZoneConf& zone = config_.WebServices().TimeZoneConf;
    zone.setModoDeteccao(RadioGroupFUSOHORARIO->ItemIndex() == 1 ? tzManual : tzSistema);
    edTimeZoneStr->setText(QString::fromStdString(zone.TimeZoneStr()));
    edTimeZoneStr->setEnabled(zone.ModoDeteccao() == tzManual);
}

// Checks the state first, then the protocol, and stops at the first one empty by throwing before
// the base class saves. The message ends with the control's name, such as cbUF.
void TFormConfigWebservice::BTNGRAVARClick() {
    for (QComboBox* combo : {cbUF, cbSSLType}) {
        if (combo->currentIndex() >= 0) continue;
        // Focus moves only to a control that can take it; a disabled or hidden box still raises
        // the error.
        if (combo->isEnabled() && combo->isVisible() && combo->focusPolicy() != Qt::NoFocus) combo->setFocus();
        throw std::runtime_error("Este campo deve ser preenchido!\r\r" + combo->objectName().toStdString());
    }
    TFormBaseConfig::BTNGRAVARClick();
}

}  // namespace qk::app
