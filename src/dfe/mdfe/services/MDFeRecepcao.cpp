// Carrying manifests to authorisation: the reception (one manifest packed,
// or a batch), the receipt result with its polling and the single receipt
// query.

#include <algorithm>

#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "dfe/runtime/ConsReciDFe.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/ConsStatServ.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/zip/Inflate.h"

namespace qk::mdfe {

namespace {

// Compared with DadosMsg, which for a synchronous send is the packed base64 text and not the XML;
// exactly 1,048,576 bytes still passes.
constexpr std::size_t kMaxMessage = 1024 * 1024;

// "<MDFe" ... "</MDFe>" of a signed text: its declaration and any wrapper dropped.
std::string ManifestElement(const std::string& xml) { return std::string(VisibleElement(xml, "<MDFe", "</MDFe>")); }

// Every "retMDFe", whatever its letter case, renamed.
std::string AsConsultAnswer(const std::string& text) {
    // Lower case because the search runs on a lowered copy. Positions found there index the
    // original text, so LowerCase has to keep the byte length. Both tags change:
    // "<retMDFe>..</retMDFe>" becomes "<retConsSitMDFe>..</retConsSitMDFe>", and the text between
    // matches keeps its own case.
    constexpr std::string_view kFrom = "retmdfe";
    const std::string lower = LowerCase(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = lower.find(kFrom, from)) != std::string::npos; from = at + kFrom.size())
        out.append(text, from, at - from).append("retConsSitMDFe");
    return out.append(text, from, std::string::npos);
}

// Compares digits only, so punctuation in the key does not matter. Returns the first match, or
// null when the authority names a manifest that is not loaded; the pointer stays owned by the
// collection.
Manifesto* ManifestOfKey(TManifestos& manifests, const std::string& key) {
    const std::string digits = OnlyDigits(key);
    for (int i = 0; i < manifests.Count(); ++i)
        if (manifests.Items(i).Key() == digits) return &manifests.Items(i);
    return nullptr;
}

}  // namespace

// --- reception ---------------------------------------------------------------------

TMDFeRecepcao::TMDFeRecepcao(TQkMDFe& owner) : TMDFeWebService(owner, MDFeServiceInfoOf("TMDFeRecepcao")) {
    TMDFeRecepcao::Clear();
}

std::string TMDFeRecepcao::GetBatchId() const { return Trim(BatchId); }

// BatchId, Synchronous and VersaoDF are left alone: the first two are the caller's input and
// InitializeService sets the third. The base Clear also restores the response suffix that
// GetFilePrefix may have changed.
void TMDFeRecepcao::Clear() {
    TMDFeWebService::Clear();
    ClearAnswer(Configuracoes.WebServices().Ambiente, Configuracoes.WebServices().UFCodigo());
    dhRecbto = DateTime();
    tMed = 0;
    ReceiptNumber.clear();
    Protocol.clear();
    AccessKey.clear();
    UncompressedData.clear();
    // Both answers exist from construction on, because TratarResposta and BuildLogMessage
    // dereference them without a null test.
    syncAnswer_ = std::make_unique<TRetConsSitMDFe>();
    batchAnswer_ = std::make_unique<TretEnvMDFe>();
}

void TMDFeRecepcao::InitializeService() {
    TManifestos& manifests = MDFeOwner.Manifestos();
    bool ok = false;
    // The first manifest decides the layout version for the whole send; the configured version
    // serves only when none is loaded. DefinirURL hands this value to LookUp.
    VersaoDF = manifests.Count() == 0 ? ConfiguracoesMDFe.Geral().VersaoDF
                                      : DblToVersaoMDFe(ok, manifests.Items(0).MDFe.infMDFe.versao);
    TMDFeWebService::InitializeService();
}

void TMDFeRecepcao::DefinirURL() {
    // Raises when the first manifest's environment differs from the configured one, before the
    // layout or URL is touched.
    const std::string uf = FirstManifestState();
    // Has to be set before LookUp, which picks the service from Layout.
    Layout = Synchronous ? lmRecepcaoSinc : lmRecepcao;
    tpAmb = Configuracoes.WebServices().Ambiente;
    LookUp(uf, tpAmb, VersaoMDFeToDbl(VersaoDF));
}

// Replaces the table-driven base version because the table row of this class holds the batch names
// only, while the mode is chosen at run time.
void TMDFeRecepcao::DefinirServicoEAction() {
    Servico = GetWsdlNamespace() + (Synchronous ? "MDFeRecepcaoSinc" : "MDFeRecepcao");
    SoapAction = Servico + (Synchronous ? "/mdfeRecepcao" : "/mdfeRecepcaoLote");
}

void TMDFeRecepcao::DefinirDadosMsg() {
    TManifestos& manifests = MDFeOwner.Manifestos();
    // A synchronous message is a single manifest, gzipped and then base64-encoded, with no batch
    // element around it. The plain XML stays in UncompressedData.
    if (Synchronous) {
        if (manifests.Count() > 1)
            throw EQkMDFeException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                                   IntToStr(manifests.Count()));
        UncompressedData = manifests.Count() == 0 ? std::string() : ManifestElement(manifests.Items(0).GetSignedXml());
        DadosMsg = EncodeBase64(GzipBytes(UncompressedData));
    } else {
        // Each manifest is cut down to its own element, since an XML declaration may not appear
        // inside another element.
        std::string batch;
        for (int i = 0; i < manifests.Count(); ++i) batch += ManifestElement(manifests.Items(i).GetSignedXml());
        // ServiceVersion comes from LookUp, so DefinirURL must have run or the versao attribute
        // would be empty.
        DadosMsg = "<enviMDFe xmlns=\"" + std::string(kNamespaceMDFe) + "\" versao=\"" + ServiceVersion +
                   "\"><idLote>" + BatchId + "</idLote>" + batch + "</enviMDFe>";
    }
    // Measured after packing. Base64 turns 3 bytes into 4 characters, so without line breaks
    // 786,432 gzipped bytes give 1,048,576 characters, the largest size accepted.
    if (DadosMsg.size() > kMaxMessage)
        throw EQkMDFeException("Tamanho do XML de Dados superior a 1024 Kbytes. Tamanho atual: " +
                               IntToStr(static_cast<std::int64_t>(DadosMsg.size() / 1024)) + " Kbytes");
    // A receipt left from an earlier send would make GetFilePrefix name a synchronous send's files
    // after it.
    ReceiptNumber.clear();
}

// In batch mode success means only that a receipt was given; the protocols come later through
// TMDFeRetRecepcao. In synchronous mode the answer already carries the protocol, which is stored
// in the manifest here.
bool TMDFeRecepcao::TratarResposta() {
    ReadAnswerBody({"mdfeRecepcaoLoteResult", "mdfeRecepcaoResult"});
    if (!Synchronous) {
        batchAnswer_->Leitor.setArquivo(AnswerBody);
        batchAnswer_->ReadXml();
        // Assigns only the common answer part of this object; the receipt fields are copied one by
        // one below.
        static_cast<TRetAnswer&>(*this) = *batchAnswer_;
        dhRecbto = batchAnswer_->infRec.dhRecbto;
        tMed = batchAnswer_->infRec.tMed;
        StatusMessage = xMotivo;
        ReceiptNumber = batchAnswer_->infRec.nRec;
        return cStat == 103;
    }
    // The synchronous answer is a consult answer under another name.
    const std::string text = AsConsultAnswer(AnswerBody);
    TRetConsSitMDFe& answer = *syncAnswer_;
    answer.Leitor.setArquivo(text);
    answer.ReadXml();
    versao = answer.versao;
    tpAmb = answer.tpAmb;
    verAplic = answer.verAplic;
    cUF = answer.cUF;
    AccessKey = answer.protMDFe.chMDFe;
    // The protocol's own status wins when there is one: an answer of 100 without a protocol status
    // leaves cStat at 100, while a protocol status above zero replaces it. The message follows the
    // same preference.
    cStat = answer.protMDFe.cStat > 0 ? answer.protMDFe.cStat : answer.cStat;
    xMotivo = !answer.protMDFe.xMotivo.empty() ? answer.protMDFe.xMotivo : answer.xMotivo;
    StatusMessage = xMotivo;
    // Tests the answer's status and not the member cStat, which may by now hold the protocol's.
    // Both levels have to agree before anything is stored.
    const bool authorised = answer.cStat == 100 && TQkMDFe::IsProcessedStatus(answer.protMDFe.cStat);
    if (!authorised) return false;
    Protocol = answer.protMDFe.nProt;
    // A key that matches no loaded manifest is not an error: the protocol number is kept and the
    // send still counts as authorised. StoreProtocol can raise on a digest mismatch.
    if (Manifesto* manifest = ManifestOfKey(MDFeOwner.Manifestos(), AccessKey))
        StoreProtocol(*manifest, answer.protMDFe, answer.XMLprotMDFe, true, true);
    return true;
}

// Not a pure getter: in synchronous mode it also sets ResponseFileSuffix, so it must run before
// that suffix is used. Batch mode keeps the suffix from the service table.
std::string TMDFeRecepcao::GetFilePrefix() {
    if (!Synchronous) return GetBatchId();
    if (!Trim(ReceiptNumber).empty()) {
        ResponseFileSuffix = "pro-rec";
        return Trim(ReceiptNumber);
    }
    ResponseFileSuffix = "pro-lot";
    return GetBatchId();
}

std::string TMDFeRecepcao::BuildLogMessage() {
    const std::string head = "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
                             " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + IntToStr(cStat) +
                             " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) + " \r\n";
    if (Synchronous)
        return head + "dhRecbto: " + QkDFeUtil::AnswerTime(syncAnswer_->protMDFe.dhRecbto) + " \r\nchMDFe: " + AccessKey + " \r\n";
    return head + "Recibo: " + ReceiptNumber + " \r\nRecebimento: " + QkDFeUtil::AnswerTime(dhRecbto) + " \r\nTempo Médio: " +
           IntToStr(tMed) + " \r\n";
}

// --- receipt queries ------------------------------------------------------------------

void TMDFeReceiptQuery::ClearReceipt() {
    // ReceiptNumber survives because it is the input of the query. answer_ is left to the derived
    // Clear, as TMDFeRetRecepcao still needs the old one.
    TMDFeWebService::Clear();
    ClearAnswer(Configuracoes.WebServices().Ambiente, Configuracoes.WebServices().UFCodigo());
    xMsg.clear();
    cMsg = 0;
}

// The versao written here is ServiceVersion, so the URL look-up has to come first.
void TMDFeReceiptQuery::DefinirDadosMsg() {
    TConsReciDFe message(ServiceVersion, "MDFe", NamespaceAttribute(std::string(kNamespaceMDFe)));
    ConfigureWriter(message.Gerador.Opcoes);
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    message.nRec = ReceiptNumber;
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

// Returns the status without judging it, because the two queries read it differently: 105 keeps
// TMDFeRetRecepcao polling, 104 is success for TMDFeRecibo.
int TMDFeReceiptQuery::ReadReceipt() {
    ReadAnswerBody({"mdfeRetRecepcaoResult"});
    answer_->Leitor.setArquivo(AnswerBody);
    answer_->ReadXml();
    static_cast<TRetAnswer&>(*this) = *answer_;
    cMsg = answer_->cMsg;
    xMsg = answer_->xMsg;
    StatusMessage = xMotivo;
    return cStat;
}

std::string TMDFeReceiptQuery::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + ReceiptNumber + " \r\nStatus Código: " +
           IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           " \r\n";
}

std::string TMDFeRetRecepcao::BuildLogMessage() {
    return TMDFeReceiptQuery::BuildLogMessage() + "cMsg: " + IntToStr(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
}

TMDFeRetRecepcao::TMDFeRetRecepcao(TQkMDFe& owner) : TMDFeReceiptQuery(owner, MDFeServiceInfoOf("TMDFeRetRecepcao")) {
    TMDFeRetRecepcao::Clear();
}

void TMDFeRetRecepcao::Clear() {
    ClearReceipt();
    // Each poll starts afresh: the manifests named in the last answer lose
    // what it gave them.
    if (answer_) {
        // Must run before answer_ is replaced, since the old answer is the only record of which
        // manifests it touched. On the first call, from the constructor, answer_ is still null.
        for (int i = 0; i < answer_->ProtDFe.Count(); ++i)
            if (Manifesto* m = ManifestOfKey(MDFeOwner.Manifestos(), answer_->ProtDFe.Items(i).chDFe)) {
                TProcMDFeValues& p = m->MDFe.procMDFe;
                p.verAplic.clear();
                p.chMDFe.clear();
                p.dhRecbto = DateTime();
                p.nProt.clear();
                p.digVal.clear();
                p.cStat = 0;
                p.xMotivo.clear();
            }
    }
    answer_ = std::make_unique<TRetConsReciDFe>("MDFe");
}

void TMDFeRetRecepcao::InitializeService() {
    TManifestos& manifests = MDFeOwner.Manifestos();
    bool ok = false;
    VersaoDF = manifests.Count() == 0 ? ConfiguracoesMDFe.Geral().VersaoDF
                                      : DblToVersaoMDFe(ok, manifests.Items(0).MDFe.infMDFe.versao);
    TMDFeWebService::InitializeService();
}

void TMDFeRetRecepcao::DefinirURL() {
    const std::string uf = FirstManifestState();
    Layout = lmRetRecepcao;
    LookUp(uf, Configuracoes.WebServices().Ambiente, VersaoMDFeToDbl(VersaoDF));
}

// True means "ask again", not success; Execute uses it as its loop condition and judges the
// outcome itself.
bool TMDFeRetRecepcao::TratarResposta() { return ReadReceipt() == 105; }

bool TMDFeRetRecepcao::Execute() {
    MDFeOwner.SetStatus(msRetRecepcao);
    bool processing = false;
    try {
        MDFeOwner.Aguardar(Configuracoes.WebServices().AguardarConsultaRet);
        // Waits between polls never go below 1000, so a configured interval of 200 becomes 1000.
        const std::uint32_t interval = std::max<std::uint32_t>(Configuracoes.WebServices().IntervaloTentativas(), 1000);
        processing = TMDFeWebService::Execute();
        // The first request is outside the count: with Tentativas at 5 up to six are sent, with 0
        // just one.
        for (int attempts = 0; processing && attempts < Configuracoes.WebServices().Tentativas(); ++attempts) {
            MDFeOwner.Aguardar(interval);
            processing = TMDFeWebService::Execute();
        }
    } catch (...) {
        // FinalizeService is empty in this class so that the status does not drop to idle between
        // polls; both ways out of here must therefore reset it.
        MDFeOwner.SetStatus(msIdle);
        throw;
    }
    MDFeOwner.SetStatus(msIdle);
    // A batch still at 105 after the last attempt returns false with no protocol stored. The 104
    // test has to come first, because ProcessProtocols overwrites cStat.
    return cStat == 104 && ProcessProtocols();
}

// Stores each protocol in its manifest, then goes through all loaded manifests to report the
// unconfirmed ones. One confirmed manifest is enough for true.
bool TMDFeRetRecepcao::ProcessProtocols() {
    TProtDFeCollection& protocols = answer_->ProtDFe;
    if (protocols.Count() > 0) {
        StatusMessage = protocols.Items(0).xMotivo;
        xMotivo = StatusMessage;
    }
    TManifestos& manifests = MDFeOwner.Manifestos();
    for (int i = 0; i < protocols.Count(); ++i) {
        const TProtDFeCollectionItem& p = protocols.Items(i);
        Manifesto* manifest = ManifestOfKey(manifests, p.chDFe);
        if (!manifest) continue;
        TProcMDFeValues values;
        values.tpAmb = p.tpAmb;
        values.verAplic = p.verAplic;
        values.chMDFe = p.chDFe;
        values.dhRecbto = p.dhRecbto;
        values.nProt = p.nProt;
        values.digVal = p.digVal;
        values.cStat = p.cStat;
        values.xMotivo = p.xMotivo;
        // Only status 100 builds the processed document; any other status just records the
        // protocol values. A digest mismatch raises and leaves the remaining protocols unstored.
        StoreProtocol(*manifest, values, p.XMLprotDFe, p.cStat == 100, false);
    }
    bool confirmed = false;
    std::string missing;
    // Covers manifests the answer did not mention too. Number 12 with status 204 adds a line
    // starting "12->204-".
    for (int i = 0; i < manifests.Count(); ++i) {
        const Manifesto& m = manifests.Items(i);
        if (m.Confirmed())
            confirmed = true;
        else
            missing += IntToStr(m.MDFe.Ide.nMDF) + "->" + IntToStr(m.StatusCode()) + "-" + m.StatusMessage() + "\r\n";
    }
    if (!missing.empty()) StatusMessage += "Manifesto(s) não confirmado(s):\r\n" + missing;
    // The public fields describe the first protocol only; for a batch of several, look at each
    // manifest.
    if (protocols.Count() > 0) {
        AccessKey = protocols.Items(0).chDFe;
        Protocol = protocols.Items(0).nProt;
        cStat = protocols.Items(0).cStat;
    }
    return confirmed;
}

std::string TMDFeRetRecepcao::GetFilePrefix() { return Trim(ReceiptNumber); }

TMDFeRecibo::TMDFeRecibo(TQkMDFe& owner) : TMDFeReceiptQuery(owner, MDFeServiceInfoOf("TMDFeRecibo")) {
    TMDFeRecibo::Clear();
}

// Unlike TMDFeRetRecepcao::Clear, this leaves the manifests untouched, as this query never stores
// protocols in them.
void TMDFeRecibo::Clear() {
    ClearReceipt();
    answer_ = std::make_unique<TRetConsReciDFe>("MDFe");
}

bool TMDFeRecibo::TratarResposta() { return ReadReceipt() == 104; }

}  // namespace qk::mdfe
