/*
 * Supplies the steps the MDF-e services share, driven by each class's row in the service table.
 * Clear loads status, layout and file suffixes from that row; LookUp then turns the layout, state
 * and version into URL and ServiceVersion, which the message builders rely on. After the call,
 * ReadAnswerBody extracts the answer, and services that receive an authorisation pass it to
 * StoreProtocol, which updates the manifest and possibly its file.
 */
#include "dfe/mdfe/services/MDFeWebService.h"

#include <filesystem>
#include <stdexcept>

#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/ProcMDFe.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

// The returned reference points into a constant table with static lifetime, so a service can keep
// it as info_.
const MDFeServiceInfo& MDFeServiceInfoOf(std::string_view className) {
    for (const MDFeServiceInfo& info : kMDFeServices)
        if (info.className == className) return info;
    throw std::out_of_range("Serviço MDF-e desconhecido: " + std::string(className));
}

TMDFeWebService::TMDFeWebService(TQkMDFe& owner, const MDFeServiceInfo& info)
    : TDFeWebService(owner), ConfiguracoesMDFe(owner.Configuracoes()), MDFeOwner(owner), info_(info) {
    HeaderElement = "mdfeCabecMsg";
    BodyElement = "mdfeDadosMsg";
    TMDFeWebService::Clear();
}

// Reads info_ and MDFeOwner, so it can run only once the constructor has initialised both.
void TMDFeWebService::Clear() {
    TDFeWebService::Clear();
    Status = info_.status;
    Layout = info_.layout;
    RequestFileSuffix = info_.requestSuffix;
    ResponseFileSuffix = info_.responseSuffix;
    MDFeOwner.SSL().UseCertificateHTTP = true;
}

void TMDFeWebService::InitializeService() {
    TDFeWebService::InitializeService();
    MDFeOwner.SetStatus(Status);
}

void TMDFeWebService::FinalizeService() { MDFeOwner.SetStatus(msIdle); }

void TMDFeWebService::LookUp(const std::string& uf, TpcnTipoAmbiente environment, double version) {
    // Emptied first so that a failed look-up cannot leave the previous service's endpoint or
    // version in place.
    ServiceVersion.clear();
    URL.clear();
    MDFeOwner.LookupServiceParams(std::string(TQkMDFe::kModelName), uf, environment, LayOutToServico(Layout), version,
                                  URL);
    // Always two decimals: 3.0 becomes "3.00".
    ServiceVersion = FormatDecimal(version, 2);
}

void TMDFeWebService::DefinirURL() {
    LookUp(ConfiguracoesMDFe.WebServices().UF(), ConfiguracoesMDFe.WebServices().Ambiente,
           VersaoMDFeToDbl(ConfiguracoesMDFe.Geral().VersaoDF));
}

void TMDFeWebService::DefinirServicoEAction() {
    Servico = GetWsdlNamespace() + std::string(info_.service);
    SoapAction = Servico + std::string(info_.action);
}

std::string TMDFeWebService::GerarVersaoDadosSoap() {
    // Covers a call whose URL was set without LookUp, which leaves no version text.
    if (ServiceVersion.empty()) ServiceVersion = MDFeOwner.GetServiceVersionText(Layout);
    return "<versaoDados>" + ServiceVersion + "</versaoDados>";
}

void TMDFeWebService::ReadAnswerBody(std::initializer_list<std::string_view> candidates) {
    AnswerBody = AnswerMessage(ExtractElementContent(SoapAnswer, candidates));
    CheckResponse();
}

std::string TMDFeWebService::FirstManifestState() {
    TManifestos& manifests = MDFeOwner.Manifestos();
    // With no manifest loaded there is nothing to compare, so the configured state is used.
    if (manifests.Count() == 0) return ConfiguracoesMDFe.WebServices().UF();
    const TMDFe& first = manifests.Items(0).MDFe;
    if (first.Ide.tpAmb != ConfiguracoesMDFe.WebServices().Ambiente)
        throw EQkMDFeException(
            "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
    return pcnConversao::CUFtoUF(first.Ide.cUF);
}

void TMDFeWebService::StoreProtocol(Manifesto& manifest, const TProcMDFeValues& protocol,
                                    const std::string& protocolXml, bool buildProcessed, bool configureWriter) {
    // Checked before any write, so a mismatch leaves the manifest as it was. An empty digest in
    // the protocol skips the check.
    if (ConfiguracoesMDFe.Geral().ValidarDigest && !protocol.digVal.empty() &&
        protocol.digVal != manifest.MDFe.signature.DigestValue)
        throw EQkMDFeException("DigestValue do documento " + manifest.Key() + " não confere.");
    TProcMDFeValues& stored = manifest.MDFe.procMDFe;
    stored.tpAmb = protocol.tpAmb;
    stored.verAplic = protocol.verAplic;
    stored.chMDFe = protocol.chMDFe;
    stored.dhRecbto = protocol.dhRecbto;
    stored.nProt = protocol.nProt;
    stored.digVal = protocol.digVal;
    stored.cStat = protocol.cStat;
    stored.xMotivo = protocol.xMotivo;
    if (!buildProcessed) return;

    TProcMDFe processed;
    if (configureWriter) ConfigureWriter(processed.Gerador.Opcoes);
    // Falls back to the current text when no signed text is held. The reference points into the
    // manifest, so it must not be used after SetXmlText.
    const std::string& signedXml = manifest.SignedXml().empty() ? manifest.XmlText() : manifest.SignedXml();
    // Drops whatever precedes the root element; if none is found the text stays empty and
    // GenerateXml declines.
    const std::size_t start = HiddenMarkup(signedXml).Find("<MDFe");
    processed.MDFeXmlText = start == std::string::npos ? std::string() : signedXml.substr(start);
    processed.ProtocolXmlText = protocolXml;
    processed.versao = ServiceVersion;
    // Without both texts the manifest keeps what it had.
    if (!processed.GenerateXml()) return;
    manifest.SetXmlText(processed.Gerador.ArquivoFormatoXML);

    const TArquivosConfMDFe& arquivos = ConfiguracoesMDFe.Arquivos();
    // With SalvarApenasMDFeProcessados on, a manifest that is not processed is updated in memory
    // only.
    if (!arquivos.Salvar || (arquivos.SalvarApenasMDFeProcessados && !manifest.Processed())) return;
    const std::string standard = manifest.GetFullFileName();
    // An existing file under the manifest's own name is rewritten there; a name other than the
    // standard one also goes through SaveXml.
    if (!manifest.FileName.empty() && std::filesystem::exists(manifest.FileName))
        MDFeOwner.SaveXmlFile(manifest.FileName, manifest.XmlText());
    if (manifest.FileName != standard) manifest.SaveXml();
}

}  // namespace qk::mdfe
