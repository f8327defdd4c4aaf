/*
 * Carries the loaded notes through authorisation by two routes that meet in WriteProtocol. A
 * synchronous batch takes the protocol from its own answer; an asynchronous one gets a receipt
 * number, and polling with it later matches protocols to notes by key. The notes are held by
 * reference, so the services change the caller's list. InitializeService settles DocumentVersion
 * for DefinirURL, which settles Layout and ServiceVersion for DefinirDadosMsg. Answer readers are
 * kept after parsing because the logs, and the polling service's next Clear, still read them.
 */
#include "dfe/nfecomponent/services/NFeRecepcao.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/ConsReciDFe.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// The authorities' limit on a batch message: 500 KiB.
constexpr std::size_t kMaxBatchBytes = 512000;

// Every occurrence of `from`, in any letter case, becomes `to`.
std::string ReplaceAnyCase(const std::string& text, const std::string& from, const std::string& to) {
    // The search runs on a lower-case copy while the pieces are cut from the original at the same
    // offsets, so LowerCase has to keep the byte length. `from` must not be empty: an empty needle
    // is found again at the same place and the loop would not advance.
    const std::string lower = LowerCase(text);
    const std::string needle = LowerCase(from);
    std::string out;
    std::size_t at = 0;
    for (std::size_t found; (found = lower.find(needle, at)) != std::string::npos; at = found + needle.size())
        out.append(text, at, found - at).append(to);
    return out.append(text, at, std::string::npos);
}

bool ContainsAnyCase(const std::string& text, const std::string& piece) {
    return LowerCase(text).find(LowerCase(piece)) != std::string::npos;
}

// Brings a polled protocol into the form WriteProtocol takes. Id and dhRecbtoOffset are not filled
// from the item and keep their defaults.
TProcNFeValues ProtocolOf(const TProtDFeCollectionItem& item) {
    TProcNFeValues p;
    p.tpAmb = static_cast<int>(item.tpAmb);
    p.verAplic = item.verAplic;
    p.chNFe = item.chDFe;
    p.dhRecbto = item.dhRecbto;
    p.nProt = item.nProt;
    p.digVal = item.digVal;
    p.cStat = item.cStat;
    p.xMotivo = item.xMotivo;
    p.cMsg = item.cMsg;
    p.xMsg = item.xMsg;
    p.XML_Prot = item.XMLprotDFe;
    return p;
}

}  // namespace

// --- what the three share -------------------------------------------------------

TNFeAuthorisationService::TNFeAuthorisationService(TQkNFe& owner, TNotasFiscais& notes, const NFeServiceInfo& info)
    : TNFeWebService(owner, info), NotasFiscais(notes), batch_(info.status == stNFeRecepcao) {}

void TNFeAuthorisationService::InitializeService() {
    DocumentVersion = ConfiguracoesNFe.Geral().VersaoDF;
    if (NotasFiscais.Count() > 0) {
        bool ok = false;
        const TpcnVersaoDF version = pcnConversaoNFe::DblToVersaoDF(ok, NotasFiscais.Items(0).NFe.infNFe.Versao);
        // A note whose layout version is not recognised leaves the configured version in force.
        if (ok) DocumentVersion = version;
    }
    TNFeWebService::InitializeService();
    // Layouts from 4.00 on go out with a blank header element, older ones with the saved one. Set
    // after the base step so that this choice is the one that stands.
    HeaderElement = DocumentVersion < ve400 ? SavedHeaderElement : std::string();
}

void TNFeAuthorisationService::DefinirURL() {
    const TWebServicesConf& webServices = Configuracoes.WebServices();
    TpcnModeloDF model = ConfiguracoesNFe.Geral().ModeloDF();
    int ufCode = webServices.UFCodigo();
    if (NotasFiscais.Count() > 0) {
        const TNFe& first = NotasFiscais.Items(0).NFe;
        bool ok = false;
        const TpcnModeloDF noteModel = pcnConversaoNFe::StrToModeloDF(ok, IntToStr(first.Ide.modelo));
        if (ok) model = noteModel;
        ufCode = first.Ide.cUF;
        // Checked before any address is looked up, so a note made for one environment is not sent
        // to the other.
        if (first.Ide.tpAmb != webServices.Ambiente)
            throw EQkNFeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                  "(Configuracoes.WebServices.Ambiente)");
    }
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double version = pcnConversaoNFe::VersaoDFToDbl(DocumentVersion);
    // Two choices combine here: version, model and state pick the service generation, and batch_
    // picks sending or fetching the result. DefinirDadosMsg later reads Layout to decide on
    // indSinc.
    if (TQkNFe::UsesAuthorisationService(version, model, ufCode))
        Layout = batch_ ? srvNfeAutorizacao : srvNfeRetAutorizacao;
    else
        Layout = batch_ ? srvNfeRecepcao : srvNfeRetRecepcao;
    std::string uf;
    // In these two contingency modes the virtual authoriser replaces the state's own in the
    // address lookup. ufCode itself is unchanged, and the service generation above was still
    // chosen by the note's state.
    switch (ConfiguracoesNFe.Geral().FormaEmissao) {
        case teSVCAN: uf = "SVC-AN"; break;
        case teSVCRS: uf = "SVC-RS"; break;
        default: uf = pcnConversao::CUFtoUF(ufCode); break;
    }
    NFeOwner.LookupServiceParams(pcnConversaoNFe::ModeloDFToPrefixo(model), uf, webServices.Ambiente,
                                 pcnConversaoNFe::LayOutToServico(Layout), version, URL, Servico, SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

std::string TNFeAuthorisationService::FilePrefixOf(const std::string& number) {
    // The receipt number comes from the answer: only its digits may name a file.
    const std::string digits = OnlyDigits(number);
    // The qualified call is needed: the overrides of GetFilePrefix call this method, so a virtual
    // call would recurse without end.
    return digits.empty() ? TNFeWebService::GetFilePrefix() : digits;
}

// Both sides are compared as digits, so a key with a letter prefix still matches. An empty key can
// match only a note whose NumID is empty too.
NotaFiscal* TNFeAuthorisationService::NoteOfKey(const std::string& key) const {
    const std::string digits = OnlyDigits(key);
    for (int i = 0; i < NotasFiscais.Count(); ++i)
        if (NotasFiscais.Items(i).NumID() == digits) return &NotasFiscais.Items(i);
    return nullptr;
}

// Copies the protocol into the note, then rebuilds the note's XML as signed note plus protocol and
// saves it if the settings ask for that. Both the synchronous answer and the polling loop end
// here.
void TNFeAuthorisationService::WriteProtocol(NotaFiscal& note, const TProcNFeValues& protocol, bool polling) {
    // The comparison comes before the first assignment, so a mismatch throws with the note
    // unchanged. A protocol without a digest, such as one for a rejected note, is let through.
    if (ConfiguracoesNFe.Geral().ValidarDigest && !protocol.digVal.empty() &&
        note.NFe.Signature.DigestValue != protocol.digVal)
        throw EQkNFeException("DigestValue do documento " + note.NumID() + " não confere.");

    TProcNFe& record = note.NFe.procNFe;
    record.tpAmb = protocol.tpAmb;
    record.verAplic = protocol.verAplic;
    record.chNFe = protocol.chNFe;
    record.dhRecbto = protocol.dhRecbto;
    record.nProt = protocol.nProt;
    record.digVal = protocol.digVal;
    record.cStat = protocol.cStat;
    record.xMotivo = protocol.xMotivo;
    record.cMsg = protocol.cMsg;
    record.xMsg = protocol.xMsg;
    record.Id = protocol.Id;
    record.dhRecbtoOffset = protocol.dhRecbtoOffset;
    record.XML_Prot = protocol.XML_Prot;
    // While polling, a rejected note keeps the status and reason just recorded, but its XML and
    // file stay as they were. The synchronous caller has tested the status already and passes
    // false.
    if (polling && !TQkNFe::IsProcessedStatus(protocol.cStat)) return;

    TProcNFe processed;
    // An XML declaration may stand only at the start of a document, so it is removed before the
    // note is placed inside the processed one.
    processed.XML_NFe = xml::WithoutDeclaration(note.GetSignedXml());
    processed.XML_Prot = protocol.XML_Prot;
    processed.Versao = ServiceVersion;
    ConfigureWriter(processed.Gerador.Opcoes);
    processed.GenerateXml();
    // If the writer gives no text, the note keeps its present XML instead of being emptied.
    if (!processed.Gerador.ArquivoFormatoXML.empty()) note.SetXml(processed.Gerador.ArquivoFormatoXML);

    const TArquivosConfNFe& arquivos = ConfiguracoesNFe.Arquivos();
    if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !note.Processed())) return;
    // The note's file follows its XML: rewritten where it lies, and kept under its name by the folder rule.
    const std::string current = note.FileName;
    // A note loaded from one path whose folder rule gives another is written twice: over the
    // loaded file and under the rule's name. When both paths agree, the second save is skipped.
    if (!current.empty() && std::filesystem::exists(current)) NFeOwner.SaveXmlFile(current, note.Xml);
    if (note.GetFullFileName() != current) note.SaveXml();
}

// --- the batch --------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TQkNFe& owner, TNotasFiscais& notes)
    : TNFeAuthorisationService(owner, notes, NFeServiceInfoOf("TNFeRecepcao")) {
    TNFeRecepcao::Clear();
}

std::string TNFeRecepcao::GetBatchNumber() const { return Trim(BatchNumber); }
std::string TNFeRecepcao::GetReceiptNumber() const { return Trim(ReceiptNumber); }

// BatchNumber, ReceiptNumber and Synchronous are left alone here. The new readers drop the
// previous answer and keep the accessors and the log from meeting a null pointer.
void TNFeRecepcao::Clear() {
    TNFeWebService::Clear();
    Layout = srvNfeRecepcao;
    // Resets the whole answer part at once, so it has to come before tpAmb and cUF are preset
    // below.
    static_cast<TRetAnswer&>(*this) = TRetAnswer();
    dhRecbto = DateTime();
    tMed = 0;
    ProtocolNumber.clear();
    tpAmb = Configuracoes.WebServices().Ambiente;
    cUF = Configuracoes.WebServices().UFCodigo();
    syncReader_ = std::make_unique<TRetConsSitNFe>();
    batchReader_ = std::make_unique<TretEnvNFe>();
}

// The flag alone is not enough: a batch marked Synchronous for another model in a layout before
// 3.10 is still read as asynchronous. DocumentVersion must therefore be settled before this is
// asked.
bool TNFeRecepcao::SynchronousPath() const {
    return Synchronous && (ConfiguracoesNFe.Geral().ModeloDF() == moNFCe || DocumentVersion >= ve310);
}

void TNFeRecepcao::DefinirDadosMsg() {
    std::string indSinc;
    // The element is left out for older layouts. Where it is written, it gives 0 as well as 1, so
    // the chosen mode is stated in both cases.
    if (Layout == srvNfeAutorizacao || ConfiguracoesNFe.Geral().ModeloDF() == moNFCe || DocumentVersion >= ve310)
        indSinc = std::string("<indSinc>") + (Synchronous ? "1" : "0") + "</indSinc>";
    std::string notes;
    for (int i = 0; i < NotasFiscais.Count(); ++i) {
        // a note loaded from outside may hold markup in comments or CDATA
        notes += VisibleElement(NotasFiscais.Items(i).GetSignedXml(), "<NFe", "</NFe>");
    }
    DadosMsg = "<enviNFe " + NFeNamespaceAttribute() + " versao=\"" + ServiceVersion + "\"><idLote>" +
               GetBatchNumber() + "</idLote>" + indSinc + notes + "</enviNFe>";
    // The limit is on the bytes of the complete message, envelope included. 512,000 bytes pass;
    // 512,001 are refused and reported as 500 Kbytes, because the division drops the remainder.
    if (DadosMsg.size() > kMaxBatchBytes)
        RaiseError("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                   IntToStr(static_cast<int64_t>(DadosMsg.size() / 1024)) + " Kbytes");
    // An old receipt number would make GetFilePrefix name a new synchronous exchange after the
    // earlier batch.
    ReceiptNumber.clear();
}

bool TNFeRecepcao::TratarResposta() {
    ReadAnswerBody({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult", "nfeResultMsg",
                    "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
    // An asynchronous answer holds no protocols, just the receipt, its time and the average
    // processing time; the notes stay untouched until the receipt is polled.
    if (!SynchronousPath()) {
        TretEnvNFe& answer = *batchReader_;
        answer.Leitor.setArquivo(AnswerBody);
        answer.ReadXml();
        static_cast<TRetAnswer&>(*this) = answer;
        StatusMessage = xMotivo;
        dhRecbto = answer.infRec.dhRecbto;
        tMed = answer.infRec.tMed;
        ReceiptNumber = answer.infRec.nRec;
        return cStat == 103;
    }

    // A synchronous answer carries the note's protocol as a consultation does.
    std::string body = AnswerBody;
    // The root element is renamed in a copy so that the consultation reader accepts it; opening
    // and closing tags change together. AnswerBody keeps the text as received.
    if (ContainsAnyCase(body, "retEnviNFe"))
        body = ReplaceAnyCase(body, "retEnviNFe", "retConsSitNFe");
    else if (ContainsAnyCase(body, "retConsReciNFe"))
        body = ReplaceAnyCase(body, "retConsReciNFe", "retConsSitNFe");
    TRetConsSitNFe& answer = *syncReader_;
    answer.Leitor.setArquivo(body);
    answer.ReadXml();
    const TProcNFe& protocol = answer.protNFe;
    static_cast<TRetAnswer&>(*this) = answer;
    ReceiptNumber = answer.nRec;
    dhRecbto = answer.dhRecbto;
    // The note's own result takes precedence over the batch's. A batch with 104 and a protocol
    // with 100 give 100; a batch refused with 225 and no protocol keeps 225.
    cStat = protocol.cStat > 0 ? protocol.cStat : answer.cStat;
    xMotivo = protocol.xMotivo.empty() ? answer.xMotivo : protocol.xMotivo;
    StatusMessage = xMotivo;
    // Tests answer.cStat, because the member cStat may by now hold the protocol's status instead
    // of 104.
    const bool result = answer.cStat == 104 && TQkNFe::IsProcessedStatus(protocol.cStat);
    if (!result) return false;
    ProtocolNumber = protocol.nProt;
    // If no loaded note has this key, nothing is written, but the method still returns true and
    // ProtocolNumber is set.
    if (NotaFiscal* note = NoteOfKey(protocol.chNFe)) {
        // A copy is changed, so the reader keeps its parsed values. Environment, application
        // version and protocol XML are taken from the answer itself, not from its protNFe.
        TProcNFeValues values = protocol;
        values.tpAmb = static_cast<int>(answer.tpAmb);
        values.verAplic = answer.verAplic;
        values.XML_Prot = answer.XMLprotNFe;
        WriteProtocol(*note, values, false);
    }
    return result;
}

std::string TNFeRecepcao::BuildLogMessage() {
    const std::string head = "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
                             " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: ";
    const std::string uf = pcnConversao::CUFtoUF(cUF);
    // Reads the same reader that TratarResposta filled, as both ask SynchronousPath; the other one
    // is still empty since Clear.
    if (SynchronousPath()) {
        const TRetConsSitNFe& answer = *syncReader_;
        return head + IntToStr(answer.protNFe.cStat) + " \r\nStatus Descrição: " + answer.protNFe.xMotivo +
               " \r\nUF: " + uf + " \r\ndhRecbto: " + QkDFeUtil::AnswerTime(answer.dhRecbto) + " \r\nchNFe: " + answer.chNFe +
               " \r\n";
    }
    const TInfREC& receipt = batchReader_->infRec;
    return head + IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + uf + " \r\nRecibo: " +
           receipt.nRec + " \r\nRecebimento: " + QkDFeUtil::AnswerTime(receipt.dhRecbto) + " \r\nTempo Médio: " +
           IntToStr(receipt.tMed) + " \r\n";
}

std::string TNFeRecepcao::GetFilePrefix() {
    // For a synchronous batch this getter also sets ResponseFileSuffix, so asking for the prefix
    // has an effect. Until a receipt number is known the files go by batch number with "pro-lot";
    // once the answer has brought one, by receipt with "pro-rec".
    if (!Synchronous) return FilePrefixOf(GetBatchNumber());
    if (!GetReceiptNumber().empty()) {
        ResponseFileSuffix = "pro-rec";
        return FilePrefixOf(GetReceiptNumber());
    }
    ResponseFileSuffix = "pro-lot";
    return FilePrefixOf(GetBatchNumber());
}

// --- the receipt ------------------------------------------------------------------

TNFeReceiptService::TNFeReceiptService(TQkNFe& owner, TNotasFiscais& notes, const NFeServiceInfo& info)
    : TNFeAuthorisationService(owner, notes, info) {
    TNFeReceiptService::Clear();
}

std::string TNFeReceiptService::GetReceiptNumber() const { return Trim(ReceiptNumber); }

// Replaces the reader, and with it the protocols of the last answer. An override that still needs
// those has to read them before calling this.
void TNFeReceiptService::Clear() {
    TNFeWebService::Clear();
    Layout = srvNfeRetRecepcao;
    static_cast<TRetAnswer&>(*this) = TRetAnswer();
    cMsg = 0;
    xMsg.clear();
    tpAmb = Configuracoes.WebServices().Ambiente;
    cUF = Configuracoes.WebServices().UFCodigo();
    reader_ = std::make_unique<TRetConsReciDFe>("NFe");
}

void TNFeReceiptService::DefinirDadosMsg() {
    TConsReciDFe request(ServiceVersion, "NFe", NFeNamespaceAttribute());
    request.tpAmb = Configuracoes.WebServices().Ambiente;
    request.nRec = GetReceiptNumber();
    ConfigureWriter(request.Gerador.Opcoes);
    request.GenerateXml();
    DadosMsg = request.Gerador.ArquivoFormatoXML;
}

bool TNFeReceiptService::TratarResposta() {
    ReadAnswerBody({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
    TRetConsReciDFe& answer = *reader_;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    static_cast<TRetAnswer&>(*this) = answer;
    StatusMessage = xMotivo;
    cMsg = answer.cMsg;
    xMsg = answer.xMsg;
    // Says nothing about success: each derived service calls this first and then returns its own
    // test of cStat.
    return true;
}

std::string TNFeReceiptService::ReceiptLog() const {
    // The receipt shown is the one repeated in the answer, not the number that was asked for.
    return "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + reader_->nRec + " \r\nStatus Código: " +
           IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           " \r\n";
}

// --- polling ----------------------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(TQkNFe& owner, TNotasFiscais& notes)
    : TNFeReceiptService(owner, notes, NFeServiceInfoOf("TNFeRetRecepcao")) {
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
    // A new poll never shows the protocols of an earlier one.
    if (reader_) {
        // Has to run before the base Clear, which discards the reader holding the keys of the
        // notes to reset. In the constructor the reader is new, so there is nothing to undo.
        for (int i = 0; i < reader_->ProtDFe.Count(); ++i) {
            NotaFiscal* note = NoteOfKey(reader_->ProtDFe.GetItem(i).chDFe);
            // Without the test for an empty key, a protocol lacking one could reset a note that
            // has no key itself.
            if (!note || reader_->ProtDFe.GetItem(i).chDFe.empty()) continue;
            TProcNFe& record = note->NFe.procNFe;
            record.verAplic.clear();
            record.chNFe.clear();
            record.dhRecbto = DateTime();
            record.nProt.clear();
            record.digVal.clear();
            record.cStat = 0;
            record.xMotivo.clear();
            record.cMsg = 0;
            record.xMsg.clear();
        }
    }
    TNFeReceiptService::Clear();
    ProtocolNumber.clear();
    AccessKey.clear();
}

// Restores the connection settings and deliberately does not report idle, since another attempt
// may follow; the guard in Execute does that once at the end.
void TNFeRetRecepcao::FinalizeService() {
    NFeOwner.SSL().SSLType = SavedSSLType;
    HeaderElement = SavedHeaderElement;
}

bool TNFeRetRecepcao::Execute() {
    // The activity is idle again however the loop ends.
    struct IdleAtEnd {
        TQkNFe& owner;
        ~IdleAtEnd() { owner.SetStatus(stIdle); }
    } idle{NFeOwner};
    NFeOwner.SetStatus(stNFeRetRecepcao);

    const TWebServicesConf& webServices = Configuracoes.WebServices();
    // Gives the authoriser time to work before the first query. The status service can set this
    // wait from the average time it is told.
    std::this_thread::sleep_for(std::chrono::milliseconds(webServices.AguardarConsultaRet));
    // The pause is never under one second: a setting of 200 gives 1000 ms, one of 3000 stays 3000.
    const auto interval = std::chrono::milliseconds(std::max<std::uint32_t>(webServices.IntervaloTentativas(), 1000));
    int attempts = 0;
    // Qualified so that the single exchange of the base runs rather than this loop again. True
    // here means the batch is still in process, not that it succeeded.
    bool inProcess = TDFeWebService::Execute();
    // The first query is not counted as an attempt: with Tentativas at 3 there are up to four
    // queries, with 0 just one.
    while (inProcess && webServices.Tentativas() > attempts) {
        ++attempts;
        std::this_thread::sleep_for(interval);
        inProcess = TDFeWebService::Execute();
    }
    // 104 is tested first, as ApplyProtocols replaces cStat with the first protocol's status. Any
    // other status leaves the notes as they are.
    return cStat == 104 && ApplyProtocols();
}

bool TNFeRetRecepcao::TratarResposta() {
    TNFeReceiptService::TratarResposta();
    return cStat == 105;
}

// Works in two passes: the protocols are written into their notes, then the loaded notes are
// judged, including those the answer did not mention. One confirmed note is enough for true, so
// callers must look at StatusMessage or the notes to find the rest.
bool TNFeRetRecepcao::ApplyProtocols() {
    TProtDFeCollection& protocols = reader_->ProtDFe;
    if (protocols.Count() > 0) {
        StatusMessage = protocols.GetItem(0).xMotivo;
        xMotivo = StatusMessage;
    }
    for (int i = 0; i < protocols.Count(); ++i)
        if (NotaFiscal* note = NoteOfKey(protocols.GetItem(i).chDFe))
            WriteProtocol(*note, ProtocolOf(protocols.GetItem(i)), true);

    bool anyConfirmed = false;
    std::string unconfirmed;
    for (int i = 0; i < NotasFiscais.Count(); ++i) {
        const NotaFiscal& note = NotasFiscais.Items(i);
        if (note.Confirmed()) {
            anyConfirmed = true;
            continue;
        }
        // One line per note, as number->status-message: note 12 with status 204 starts "12->204-".
        unconfirmed += IntToStr(note.NFe.Ide.nNF) + "->" + IntToStr(note.cStat()) + "-" + note.Msg() + "\r\n";
    }
    // Replaces the first protocol's reason in StatusMessage, while xMotivo keeps it.
    if (!unconfirmed.empty()) StatusMessage = "Nota(s) não confirmadas:\r\n" + unconfirmed;
    // From here the service reports the first protocol's result, for example 100 in place of the
    // batch's 104.
    if (protocols.Count() > 0) {
        AccessKey = protocols.GetItem(0).chDFe;
        ProtocolNumber = protocols.GetItem(0).nProt;
        cStat = protocols.GetItem(0).cStat;
    }
    return anyConfirmed;
}

std::string TNFeRetRecepcao::BuildLogMessage() {
    return ReceiptLog() + "cMsg: " + IntToStr(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
}

// --- a single receipt query -----------------------------------------------------

TNFeRecibo::TNFeRecibo(TQkNFe& owner, TNotasFiscais& notes)
    : TNFeReceiptService(owner, notes, NFeServiceInfoOf("TNFeRecibo")) {}

bool TNFeRecibo::TratarResposta() {
    TNFeReceiptService::TratarResposta();
    // A receipt still in process (105) gives false here, the reverse of the polling service, where
    // it asks for another round.
    return cStat == 104;
}

std::string TNFeRecibo::BuildLogMessage() { return ReceiptLog(); }

}  // namespace qk
