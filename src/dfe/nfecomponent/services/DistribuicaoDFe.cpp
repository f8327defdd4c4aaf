/*
 * Asks the national environment for documents and files what comes back. The query fields become
 * DadosMsg; TratarResposta then parses the answer and takes its documents one by one, naming each
 * through the table of kinds and passing it to SaveDocument. DocFileName is shared between those
 * two steps and changes with each document. The result depends on the answer's status, not on how
 * many files were written.
 */
#include "dfe/nfecomponent/services/DistribuicaoDFe.h"

#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/DistDFeInt.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// What each kind of returned document is saved as.
struct DocumentKind {
    TSchemaDFe schema;
    std::string_view suffix;
    bool event;  // saved only when events are saved, in the event folders
};

// The single place that decides which schemas are handled: one without a row here gets no name and
// is not saved.
constexpr DocumentKind kDocumentKinds[] = {
    {schresNFe, "-resNFe.xml", false},
    {schresEvento, "-resEventoNFe.xml", true},
    {schprocNFe, "-nfe.xml", false},
    {schprocEventoNFe, "-procEventoNFe.xml", true},
};

// Null stands for a schema without a row, so callers have to test the result before using it.
const DocumentKind* KindOf(TSchemaDFe schema) {
    for (const DocumentKind& kind : kDocumentKinds)
        if (kind.schema == schema) return &kind;
    return nullptr;
}

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TQkNFe& owner) : TNFeWebService(owner, NFeServiceInfoOf("TDistribuicaoDFe")) {
    pcnConversaoNFe::RegisterNFeEventConverter();
    TDistribuicaoDFe::Clear();
}

void TDistribuicaoDFe::Clear() {
    TNFeWebService::Clear();
    // Set after the base Clear so that these values win over whatever it assigns.
    BodyElement = "nfeDistDFeInteresse";
    HeaderElement.clear();
    answerReader_ = std::make_unique<TRetDistDFeInt>("NFe");
    fileNames_ = std::make_unique<std::vector<std::string>>();
}

void TDistribuicaoDFe::DefinirURL() {
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    // The lookup receives the configured version, and ServiceVersion is formatted from this
    // variable only after the call.
    double version = pcnConversaoNFe::VersaoDFToDbl(ConfiguracoesNFe.Geral().VersaoDF);
    NFeOwner.LookupServiceParams(pcnConversaoNFe::ModeloDFToPrefixo(ModelFromKey(chNFe)), "AN",
                                 Configuracoes.WebServices().Ambiente, pcnConversaoNFe::LayOutToServico(Layout),
                                 version, URL, Servico, SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
    Servico = GetWsdlNamespace() + std::string(info_.service);
    SoapAction = Servico + std::string(info_.action);
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt message(ServiceVersion, true, "chNFe", "consChNFe", "nfeDadosMsg", NFeNamespaceAttribute());
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    message.cUFAutor = cUFAutor;
    message.CNPJCPF = CNPJCPF;
    message.ultNSU = Trim(ultNSU);
    message.NSU = Trim(NSU);
    message.Chave = Trim(chNFe);
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

std::string TDistribuicaoDFe::DocumentFileName(const TdocZipCollectionItem& item) {
    const DocumentKind* kind = KindOf(item.schema);
    if (!kind) return {};
    std::string digits;
    switch (item.schema) {
        case schresEvento:
            // Type, key and sequence together keep two events of one note apart. Type 110111 with
            // sequence 1 gives "110111", the digits of the key and "01", followed by
            // "-resEventoNFe.xml".
            digits = OnlyDigits(pcnConversao::TpEventoToStr(item.resEvento.tpEvento) + item.resEvento.chDFe +
                                pcnAuxiliar::PadZeros(item.resEvento.nSeqEvento, 2));
            break;
        // The Id's letters are dropped, so only its digits reach the name.
        case schprocEventoNFe: digits = OnlyDigits(item.procEvento.Id); break;
        default: digits = OnlyDigits(item.resDFe.chDFe); break;
    }
    // Without digits the name would be the bare suffix, the same for every such document, so none
    // is given.
    return digits.empty() ? std::string() : digits + std::string(kind->suffix);
}

void TDistribuicaoDFe::SaveDocument(const TdocZipCollectionItem& item) {
    TArquivosConfNFe& arquivos = ConfiguracoesNFe.Arquivos();
    const DocumentKind* kind = KindOf(item.schema);
    // Depends on DocFileName having been set for this very item by TratarResposta.
    if (!arquivos.Salvar || DocFileName.empty() || !kind) return;
    // Events need both settings; summaries and full notes need only the general one.
    if (kind->event && !arquivos.SalvarEvento) return;
    std::string folder;
    if (!kind->event) {
        const TresDFe& res = item.resDFe;
        // The issue date takes part in the folder only when the setting asks for it; otherwise an
        // empty DateTime is passed.
        folder = arquivos.GetPathDownload(res.xNome, res.CNPJCPF, res.IE,
                                          arquivos.EmissaoPathNFe ? res.dhEmi : DateTime());
    } else if (item.schema == schresEvento) {
        const TresEvento& ev = item.resEvento;
        // The name and IE are taken from resDFe even for an event, while the document number and
        // date are the event's own.
        folder = arquivos.GetPathDownloadEvento(pcnConversao::TpEventoToName(ev.tpEvento), item.resDFe.xNome,
                                                ev.CNPJCPF, item.resDFe.IE,
                                                arquivos.EmissaoPathNFe ? ev.dhEvento : DateTime());
    } else {
        const TprocEvento& ev = item.procEvento;
        folder = arquivos.GetPathDownloadEvento(pcnConversao::TpEventoToName(ev.tpEvento), item.resDFe.xNome,
                                                ev.CNPJ, item.resDFe.IE,
                                                arquivos.EmissaoPathNFe ? ev.dhEvento : DateTime());
    }
    NFeOwner.SaveXmlFile(WithPathDelimiter(folder) + DocFileName, item.XML);
}

bool TDistribuicaoDFe::TratarResposta() {
    ReadAnswerBody({"nfeDistDFeInteresseResult", "nfeResultMsg"});
    // A fresh reader for each answer, so documents of an earlier one cannot be handled again.
    answerReader_ = std::make_unique<TRetDistDFeInt>("NFe");
    answerReader_->Leitor.setArquivo(AnswerBody);
    answerReader_->ReadXml();
    // Documents the reader passed over do not appear in the loop below; the log is where they are
    // reported.
    for (const std::string& skipped : answerReader_->SkippedDocuments) WriteLog(skipped, false);
    TdocZipCollection& documents = answerReader_->docZip;
    for (int i = 0; i < documents.Count(); ++i) {
        const TdocZipCollectionItem& item = documents.GetItem(i);
        // Cleared for each document, so one that is skipped does not leave its predecessor's name
        // behind. After the loop it holds the name for the last document, or nothing.
        DocFileName.clear();
        if (item.XML.empty()) continue;
        DocFileName = DocumentFileName(item);
        if (DocFileName.empty()) continue;
        // The name is listed even if the settings keep SaveDocument from writing the file.
        fileNames_->push_back(DocFileName);
        SaveDocument(item);
    }

    StatusMessage = answerReader_->xMotivo;
    return answerReader_->cStat == 137 || answerReader_->cStat == 138;
}

std::string TDistribuicaoDFe::BuildLogMessage() { return DistributionLogMessage(*answerReader_); }

std::string TDistribuicaoDFe::BuildErrorMessage(const std::exception&) { return kDistributionServiceError; }

}  // namespace qk
