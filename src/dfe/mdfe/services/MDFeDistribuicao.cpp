// The national distribution of manifests and their events.

#include "dfe/mdfe/services/MDFeServices.h"
#include "dfe/runtime/SoapBody.h"
#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/ConsStatServ.h"
#include "dfe/runtime/DistDFeInt.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {

// Tests both length and content, so a name built from the text has no path separators or dots in
// it.
bool AllDigits(const std::string& text, std::size_t length) {
    return text.size() == length && OnlyDigits(text) == text;
}

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TQkMDFe& owner) : TMDFeWebService(owner, MDFeServiceInfoOf("TDistribuicaoDFe")) {
    // Registered before this object can parse an answer, since reading one may need the manifest
    // event types.
    RegisterMDFeEventConverter();
    TDistribuicaoDFe::Clear();
}

// Both objects are created anew, so they exist before the first answer. The list of file names
// grows over successive answers until this runs.
void TDistribuicaoDFe::Clear() {
    TMDFeWebService::Clear();
    answer_ = std::make_unique<TRetDistDFeInt>("MDFe");
    fileNames_ = std::make_unique<std::vector<std::string>>();
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt message(ServiceVersion, false, "chMDFe", "consChMDFe", "",
                        NamespaceAttribute(std::string(kNamespaceMDFe)));
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    message.CNPJCPF = CNPJCPF;
    // The three search values are trimmed and all handed over; which of them is sent is left to
    // TDistDFeInt.
    message.ultNSU = Trim(ultNSU);
    message.NSU = Trim(NSU);
    message.Chave = Trim(chMDFe);
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

// An empty result means "do not save" and covers both an unsupported schema and a malformed key or
// id. An event id such as "ID" plus 52 digits loses the prefix before the check.
std::string TDistribuicaoDFe::DocumentFileName(const TdocZipCollectionItem& item) {
    if (item.schema == schprocMDFe)
        return AllDigits(item.resDFe.chDFe, 44) ? item.resDFe.chDFe + "-mdfe.xml" : std::string();
    if (item.schema == schprocEventoMDFe) {
        std::string id = item.procEvento.Id;
        if (id.rfind("ID", 0) == 0) id.erase(0, 2);
        return AllDigits(id, 52) || AllDigits(id, 53) ? id + "-procEventoMDFe.xml" : std::string();
    }
    return {};
}

std::string TDistribuicaoDFe::GetDocumentFolder(const TdocZipCollectionItem& item) {
    TArquivosConfMDFe& arquivos = ConfiguracoesMDFe.Arquivos();
    const bool event = item.schema == schprocEventoMDFe;
    // Stays empty unless folders go by issue date. Then the document's issue date is used, or the
    // event's date when there is none.
    DateTime date;
    if (arquivos.EmissaoPathMDFe) date = item.resDFe.dhEmi.IsEmpty() ? item.procEvento.dhEvento : item.resDFe.dhEmi;
    if (!event) return arquivos.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE, date);
    return arquivos.GetPathDownloadEvento(pcnConversao::TpEventoToName(item.procEvento.tpEvento), "",
                                          item.procEvento.CNPJ, "", date);
}

bool TDistribuicaoDFe::TratarResposta() {
    ReadAnswerBody({"mdfeDistDFeInteresseResult"});
    // A new object keeps the documents of the previous answer from mixing with these.
    answer_ = std::make_unique<TRetDistDFeInt>("MDFe");
    answer_->Leitor.setArquivo(AnswerBody);
    answer_->ReadXml();
    for (const std::string& skipped : answer_->SkippedDocuments) WriteLog(skipped, false);
    TdocZipCollection& documents = answer_->docZip;
    for (int i = 0; i < documents.Count(); ++i) {
        TdocZipCollectionItem& item = documents.GetItem(i);
        if (item.XML.empty()) continue;
        const std::string name = DocumentFileName(item);
        if (name.empty()) {
            // A bad key or id is logged for the two supported schemas; other documents are passed
            // over silently.
            if (item.schema == schprocMDFe || item.schema == schprocEventoMDFe)
                WriteLog("Documento do NSU " + item.NSU + " com chave ou Id inválido não foi salvo.", false);
            continue;
        }
        DocFileName = name;
        fileNames_->push_back(name);
        // The path is recorded even when saving is switched off, so a set NomeArquivo does not
        // prove that the file exists.
        item.NomeArquivo = WithPathDelimiter(GetDocumentFolder(item)) + name;
        if (Configuracoes.Arquivos().Salvar) MDFeOwner.SaveXmlFile(item.NomeArquivo, item.XML);
    }

    StatusMessage = answer_->xMotivo;
    // Both codes count as success; the documents have been filed before this test.
    return answer_->cStat == 137 || answer_->cStat == 138;
}

std::string TDistribuicaoDFe::BuildLogMessage() { return DistributionLogMessage(*answer_); }

std::string TDistribuicaoDFe::BuildErrorMessage(const std::exception&) { return kDistributionServiceError; }

}  // namespace qk::mdfe
