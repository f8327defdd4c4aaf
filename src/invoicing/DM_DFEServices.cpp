// The small services of the fiscal data module around a fiscal action: the
// status window's texts, the service status, consult links, the certificate
// and environment texts, saving a built note and the printer choices.

#include <QCoreApplication>

#include <array>

#include "dfe/mdfe/Manifestos.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/services/NFeStatusServico.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/runtime/pcnConversao.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/PrintSettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/FormStatus1.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/print/QkNFeDANFEClass.h"

namespace qk::invoicing {

namespace {

// By the component's status number, idle first.
constexpr std::array<const char*, 17> kStatusTexts = {
    "",
    "Verificando Status do servico...",
    "Enviando dados da NFe...",
    "Recebendo dados da NFe...",
    "Consultando NFe...",
    "Enviando cancelamento de NFe...",
    "Enviando pedido de Inutilização...",
    "Consultando Recibo de Lote...",
    "Consultando Cadastro...",
    "Enviando Email NFe...",
    "Enviando Carta de Correção...",
    "Enviando Evento NFe...",
    "Consultando Notas Destinadas...",
    "Enviando Download de NFe...",
    "Enviando Administração de CSC...",
    "Enviando Distribuição de Documentos...",
    "Enviando Webservice...",
};

// Ends at the nfe parameter, so the key's digits are appended directly.
const char* const kPortalConsult =
    "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=7PhJ+gAVw2g=&nfe=";

}  // namespace

std::string TDM_DFE::StatusText(TNFeComponentStatus status) {
    // The status number is the table's index, so the texts must keep the enum's order: status 4
    // gives "Consultando NFe...". A number past the table gives an empty text, and so does a
    // negative one, which turns into a huge size_t.
    const size_t index = size_t(status);
    return index < kStatusTexts.size() ? kStatusTexts[index] : std::string();
}

std::string TDM_DFE::StatusText(mdfe::TMDFeStatus status) {
    // Matched by name, so the enum's order does not matter here; a status without a case gives an
    // empty text.
    switch (status) {
        case mdfe::msStatusServico: return "Verificando Status do servico...";
        case mdfe::msRecepcao: return "Enviando dados da MDFe...";
        case mdfe::msRetRecepcao: return "Recebendo dados da MDFe...";
        case mdfe::msConsulta: return "Consultando MDFe...";
        case mdfe::msRecibo: return "Consultando Recibo de Lote...";
        case mdfe::msEmail: return "Enviando Email...";
        case mdfe::msEvento: return "Enviando Evento...";
        default: return "";
    }
}

void TDM_DFE::HideStatus() {
    // Dropped with the window, so a result shown later is not taken for a busy text.
    statusBusyOnly_ = false;
    status_->hide();
}

void TDM_DFE::ShowBusyStatus(const std::string& text) {
    registry::TFormStatus1& form = *status_;
    form.ShowStatusRed();
    form.SetStatusText(text);
    // Must be tested before show(), after which the window is visible in any case. True means a
    // busy text opened the window, so the return to idle may hide it; a window already open with a
    // result stays.
    if (!form.isVisible()) statusBusyOnly_ = true;
    form.show();
    form.raise();
}

void TDM_DFE::QkNFe1StatusChange() {
    // Busy statuses put up their text. On idle the window closes only if ShowBusyStatus had opened
    // it.
    if (QkNFe1.Status() != stIdle) ShowBusyStatus(StatusText(QkNFe1.Status()));
    else if (statusBusyOnly_) HideStatus();
    // the window repaints while the exchange blocks
    QCoreApplication::processEvents();
}

// The manifest component's counterpart, working on the same window and the same flag.
void TDM_DFE::QkMDFe1StatusChange() {
    if (QkMDFe1.Status() != mdfe::msIdle) ShowBusyStatus(StatusText(QkMDFe1.Status()));
    else if (statusBusyOnly_) HideStatus();
    QCoreApplication::processEvents();
}

void TDM_DFE::ShowNFeServiceStatus() { ShowServiceStatus(moNFe); }

void TDM_DFE::ShowNFCeServiceStatus() { ShowServiceStatus(moNFCe); }

void TDM_DFE::ShowServiceStatus(TpcnModeloDF model) {
    LoadCertificateSettings();
    LoadWebServiceSettings();
    // The model stays set in the shared configuration after this call.
    QkNFe1.Configuracoes().Geral().setModeloDF(model);

    TNFeStatusServico& service = QkNFe1.WebServices().StatusService();
    // Nothing is caught here, unlike in ConsultNFe: an exception reaches the caller and the result
    // window is not filled.
    service.Execute();

    registry::TFormStatus1& form = *status_;
    form.SetStatusText(service.xMotivo);
    // 107 is the authority's code for a service in operation. With other codes the colour is left
    // as it was, which is red after a busy text.
    if (service.cStat == 107) form.ShowStatusGreen();
    const std::string lines[] = {
        "Versao=" + service.verAplic,
        "TpAmb=" + pcnConversao::TpAmbToStr(service.tpAmb),
        "VerAplic=" + service.verAplic,
        "CStat=" + IntToStr(service.cStat),
        "XMotivo=" + service.xMotivo,
        "CUF=" + IntToStr(service.cUF),
        "DhRecbto=" + FormatDateTime("c", service.dhRecbto),
        "TMed=" + IntToStr(service.TMed),
        "DhRetorno=" + FormatDateTime("c", service.dhRetorno),
        "XObs=" + service.xObs,
    };
    std::string memo = service.StatusMessage + "[STATUS]";
    for (const std::string& line : lines) memo += line + "\r\n";
    form.SetResponseText(memo);
    // The window now holds a result, so the next change to idle must not hide it.
    statusBusyOnly_ = false;
    form.show();
    form.raise();
}

// Asks with the certificate, state and environment passed in, so they need not be saved first. The
// answer is returned as code and reason, and filling a window is left to the caller.
std::pair<int, std::string> TDM_DFE::QueryServiceStatus(const TDFeSSL& certificate, const std::string& uf,
                                                        bool production) {
    LoadWebServiceSettings();
    // These values go in after the web service settings are loaded, so that the load cannot
    // overwrite them. They remain in QkNFe1 until something sets them again.
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    conf.Geral().setModeloDF(moNFe);
    conf.WebServices().setUF(uf);
    conf.WebServices().Ambiente = production ? taProducao : taHomologacao;
    conf.Certificados().setArquivoPFX(certificate.ArquivoPFX());
    conf.Certificados().setNumeroSerie(certificate.NumeroSerie());
    conf.Certificados().setSenha(certificate.Senha());
    TNFeStatusServico& service = QkNFe1.WebServices().StatusService();
    service.Execute();
    return {service.cStat, service.xMotivo};
}

std::string TDM_DFE::GetPortalConsultUrl(const std::string& accessKey) {
    const std::string key = OnlyDigits(accessKey);
    int64_t model = 55;
    // The model sits at positions 21 and 22 of the key, counted from one, after state, year and
    // month, and CNPJ. Text without a number there is treated as model 55.
    if (!TryParseInt(Utf8Copy(accessKey, 21, 2), model)) model = 55;
    if (model == 55) return kPortalConsult + key;
    // Models other than 55 and 65, such as a manifest's 58, have no page here and give an empty
    // string.
    if (model != 65) return "";
    // each state has its own NFC-e page, listed beside its QR-code address
    std::string page = QkNFe1.GetNFCeConsultationURL(int(pcnAuxiliar::ExtractUFCodeFromKey(key)),
                                                     QkNFe1.Configuracoes().WebServices().Ambiente, 4.0);
    // The listed page may carry http, https or no scheme. Removing http first lets the next line
    // bring all three to https without doubling the prefix.
    if (StartsWith(page, "http://")) page = page.substr(7);
    if (!StartsWith(page, "https://")) page = "https://" + page;
    return page + "?chaveNFe=" + key;
}

std::string TDM_DFE::GetCertificateExpiryText() {
    LoadCertificateSettings();
    LoadWebServiceSettings();
    const TCertificadosConf& cert = QkNFe1.Configuracoes().Certificados();
    // With neither a PFX file nor a serial number configured, the text is blank and no load is
    // tried. Once one is configured, a failure to load it is not caught here.
    if (cert.ArquivoPFX().empty() && cert.NumeroSerie().empty()) return "";
    QkNFe1.SSL().LoadCertificate();
    return FormatDateTime("dd/mm/yyyy", QkNFe1.SSL().GetCertificateExpiry());
}

std::string TDM_DFE::GetEnvironmentText() {
    LoadWebServiceSettings();
    const TWebServicesConf& ws = QkNFe1.Configuracoes().WebServices();
    // Any environment other than production is shown as the test one.
    return "UF Destino: " + ws.UF() + "\r\n" + "\r\n" + "Ambiente Autorizador:" + "\r\n" +
           (ws.Ambiente == taProducao ? "1 - PRODUÇÃO" : "2 - TESTES / HOMOLOGAÇÃO");
}

bool TDM_DFE::SaveNFeXml() {
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    // False here means that no note is held. Otherwise only the first note is saved, and the
    // result is that of SaveXml.
    if (notes.Count() == 0) return false;
    // the consultation and the previews look for it in this same folder
    if (XmlFolder.empty()) LoadFolderSettings();
    return notes.GetItem(0).SaveXml("", XmlFolder);
}

// Works as SaveNFeXml does, on the first manifest held, and into the folder where ConsultMDFe
// looks for its file.
bool TDM_DFE::SaveMDFeXml() {
    mdfe::TManifestos& manifests = QkMDFe1.Manifestos();
    if (manifests.Count() == 0) return false;
    if (XmlFolder.empty()) LoadFolderSettings();
    return manifests.Items(0).SaveXml("", XmlFolder);
}

// Model 0 picks the report and model 1 the ESC/POS printer. With another value, or when the chosen
// object does not exist, the printer already set stays, so a caller that must not inherit one
// clears it first.
void TDM_DFE::SelectDanfceReport() {
    if (DanfceModel == 0 && QkNFeDANFCeFortes1) QkNFe1.SetDANFE(QkNFeDANFCeFortes1);
    if (DanfceModel == 1 && QkNFeDANFeESCPOS1) QkNFe1.SetDANFE(QkNFeDANFeESCPOS1);
}

std::string TDM_DFE::GetDanfePrintFormatCode() const {
    const IniFile ini(Ini("ConfigDANFe"));
    // The form stores a position counted from zero and the returned code counts from one: 0 gives
    // "1" and 1 gives "2". Any other stored value also gives "1".
    return Settings(ini, "ConfigDANFe", kDanfeFile).Integer("rgNfeTpImp") == 1 ? "2" : "1";
}

}  // namespace qk::invoicing
