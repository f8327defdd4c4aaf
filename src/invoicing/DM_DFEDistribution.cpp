// The documents suppliers addressed to the company, fetched from the
// national distribution service into MANIFESTACAO, and the recipient's
// manifestation events on them.

#include <stdexcept>

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/runtime/pcnConversao.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FiscalTables.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/FormStatus1.h"
#include "registry/RegistryCommon.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::invoicing {

namespace {

// Every field has a fixed width and the largest unit comes first, so two stamps compared as plain
// text sort in time order. The wait check in DownloadAddressedDocuments depends on this, and a
// format such as day first would break it.
const char* const kStampFormat = "yyyy-mm-dd hh:nn:ss";
// Added to the current time when the service answers 137: an answer at 14:10:00 stores 15:10:00 as
// the earliest next request.
constexpr int kEmptyQueueWaitSeconds = 3600;

// NSUs are held as text but must be compared as numbers, since as text "99" sorts after "100".
// Text without digits, or digits that do not parse, counts as 0, so a missing NSU ranks below any
// real position.
int64_t NsuValue(const std::string& nsu) {
    int64_t value = 0;
    return TryParseInt(OnlyDigits(nsu), value) ? value : 0;
}

struct RecipientEvent {
    const char* code;
    bool justified;  // the authority wants the reason the operation did not happen
};
// The one list of codes SendRecipientEvent accepts. A code absent from it is refused before
// anything is loaded or sent, and the flag decides both whether the justification is checked and
// whether it goes into the event.
constexpr RecipientEvent kRecipientEvents[] = {
    {"210200", false},
    {"210210", false},
    {"210220", false},
    {"210240", true},
};

}  // namespace

// The caller supplies both messages, so each operation can word its own refusal. It returns
// silently when the length is accepted.
void TDM_DFE::CheckJustification(const std::string& text, const std::string& tooShort, const std::string& tooLong) {
    // Counted as the authority counts it: letters, after the accents are gone.
    const int length = Utf8Length(RemoveAccents(Trim(text)));
    // Both limits are inclusive: 15 and 255 letters pass, 14 raises tooShort and 256 raises
    // tooLong. Blanks around the text do not help to reach the minimum, because it was trimmed
    // before counting.
    if (length < 15) throw std::runtime_error(tooShort);
    if (length > 255) throw std::runtime_error(tooLong);
}

// The position is looked up by company document and environment together, so test and production
// each advance through their own numbering. The result always has a lastNSU to start from when no
// row exists, while maxNSU and askAfter then stay empty, which means no wait applies.
TDM_DFE::DistributionQueue TDM_DFE::ReadDistributionQueue(const std::string& document, int environment) {
    app::TDM& dm = registry::Dm();
    db::Query q(dm.CONEXAO, dm.Trans, "QRYMANIFESTACAO_NSU", "DM_DFE");
    registry::Reopen(q, {"SELECT ULTIMO_NSU, MAXIMO_NSU, CONSULTAR_APOS FROM MANIFESTACAO_NSU",
                         "WHERE DOCUMENTO = :DOCUMENTO AND AMBIENTE = :AMBIENTE"},
                     {{"DOCUMENTO", db::Value(document)}, {"AMBIENTE", db::Value(int64_t(environment))}});
    DistributionQueue queue;
    if (!q.IsEmpty()) {
        queue.lastNSU = Trim(q.FieldByName("ULTIMO_NSU").AsString());
        queue.maxNSU = Trim(q.FieldByName("MAXIMO_NSU").AsString());
        queue.askAfter = Trim(q.FieldByName("CONSULTAR_APOS").AsString());
        return queue;
    }
    // A company without a queue row yet starts after the documents stored.
    registry::Reopen(q, {"SELECT MAX(NSU) ULTIMO_NSU FROM MANIFESTACAO"});
    // An aggregate query returns one row even over an empty table, so the field is read without an
    // IsEmpty check. With nothing stored the value is empty and the queue starts from "0".
    queue.lastNSU = Trim(q.FieldByName("ULTIMO_NSU").AsString());
    if (queue.lastNSU.empty()) queue.lastNSU = "0";
    return queue;
}

// Updates the row of this company and environment, and inserts it when the update touched none. It
// does not commit: the caller's transaction does, together with the documents of the same portion.
void TDM_DFE::WriteDistributionQueue(const std::string& document, int environment, const DistributionQueue& queue) {
    app::TDM& dm = registry::Dm();
    db::Query q(dm.CONEXAO, dm.Trans, "QRYMANIFESTACAO_NSU", "DM_DFE");
    // Runs one statement with all the given parameters bound and returns the affected rows, which
    // is how the update reveals whether the row exists. Each name in the list must appear in the
    // statement it is run with.
    auto run = [&q](const std::vector<std::string>& lines, const registry::Params& params) {
        q.SQL.Clear();
        for (const std::string& line : lines) q.SQL.Add(line);
        for (const auto& [name, value] : params) q.ParamByName(name).SetValue(value);
        q.ExecSQL();
        return q.RowsAffected();
    };
    registry::Params params{{"DOCUMENTO", db::Value(document)},
                            {"AMBIENTE", db::Value(int64_t(environment))},
                            {"ULTIMO_NSU", db::Value(queue.lastNSU)},
                            {"MAXIMO_NSU", db::Value(queue.maxNSU)},
                            {"CONSULTAR_APOS", db::Value(queue.askAfter)},
                            {"AGORA", db::Value(registry::NowText())}};
    if (run({"UPDATE MANIFESTACAO_NSU SET ULTIMO_NSU = :ULTIMO_NSU, MAXIMO_NSU = :MAXIMO_NSU,",
             "  CONSULTAR_APOS = :CONSULTAR_APOS, ULTIMA_EDICAO = :AGORA",
             "WHERE DOCUMENTO = :DOCUMENTO AND AMBIENTE = :AMBIENTE"},
            params) > 0)
        return;
    // Added only now because the update has no :ID parameter, and so that a new number is drawn
    // only when a row is really inserted. :AGORA fills the edit time in the update and the
    // creation time here.
    params.emplace_back("ID", db::Value(int64_t(dm.NextId("MANIFESTACAO_NSU", 1))));
    run({"INSERT INTO MANIFESTACAO_NSU (ID, DATA_CADASTRO, ATIVO, DOCUMENTO, AMBIENTE, ULTIMO_NSU, MAXIMO_NSU,",
         "  CONSULTAR_APOS)",
         "VALUES (:ID, :AGORA, 'S', :DOCUMENTO, :AMBIENTE, :ULTIMO_NSU, :MAXIMO_NSU, :CONSULTAR_APOS)"},
        params);
}

// Writes the portion held by the component's last distribution answer, so it must run before the
// next query replaces that answer. Rows are matched by access key, and the result counts the items
// handled, both new and already stored. The caller owns the transaction.
int TDM_DFE::StoreDistributedDocuments() {
    app::TDM& dm = registry::Dm();
    db::Query q(dm.CONEXAO, dm.Trans, "QRYMANIFESTACAO", "DM_DFE");
    q.AddFields(tables::MANIFESTACAO);
    dm.BuildInsertSQL(q, "MANIFESTACAO");
    dm.BuildUpdateSQL(q, "MANIFESTACAO", "ID");
    TdocZipCollection& documents = QkNFe1.WebServices().Distribution().AnswerReader().docZip;
    int count = 0;
    for (int i = 0; i < documents.Count(); ++i) {
        const TdocZipCollectionItem& item = documents.GetItem(i);
        const TresDFe& res = item.resDFe;
        // event items carry no summary key
        if (Trim(res.chDFe).empty()) continue;
        ++count;
        const std::string key = OnlyDigits(res.chDFe);
        registry::Reopen(q, {"SELECT * FROM MANIFESTACAO", "WHERE NFE_CHAVE = :CHAVE"},
                         {{"CHAVE", db::Value(key)}});
        const std::string now = registry::NowText();
        if (q.IsEmpty()) {
            q.Append();
            int64_t yearMonth = 0;
            // Characters 3 to 6 of an access key are the year and month of issue: a key starting
            // with 352405 gives 2405. A key too short for this leaves 0.
            if (key.size() >= 6) TryParseInt(key.substr(2, 4), yearMonth);
            q.FieldByName("ID").SetAsInteger(dm.NextId("MANIFESTACAO", 1));
            q.FieldByName("ATIVO").SetAsString("S");
            q.FieldByName("DATA_CADASTRO").SetAsString(now);
            q.FieldByName("NSU").SetAsString(item.NSU);
            q.FieldByName("NFE_CHAVE").SetAsString(key);
            q.FieldByName("ANOMES").SetAsInteger(yearMonth);
            q.FieldByName("EMITENTE_DOCUMENTO").SetAsString(res.CNPJCPF);
            q.FieldByName("EMITENTE_XNOME").SetAsString(Utf8Copy(res.xNome, 1, 60));
            q.FieldByName("EMITENTE_IE").SetAsString(res.IE);
            q.FieldByName("DATA_EMISSAO").SetAsString(FormatDateTime("c", res.dhEmi));
            q.FieldByName("DESTINATARIO_DOCUMENTO").SetAsString("");
            q.FieldByName("ES").SetAsString(res.tpNF == tpNF0 ? "E" : "S");
            q.FieldByName("VALOR_TOTAL").SetAsFloat(res.vNF.ToDouble());
            q.FieldByName("PROTOCOLO").SetAsString(res.nProt);
            q.FieldByName("SITUACAO").SetAsString(pcnConversao::SituacaoDFeToStr(res.cSitDFe));
        } else {
            // the summary stays as first received
            q.Edit();
            q.FieldByName("ULTIMA_EDICAO").SetAsString(now);
        }
        // Applies to new and existing rows alike: a note first stored from its summary gains its
        // full XML when that arrives later. Items of another schema leave the column alone, so a
        // late summary cannot erase an XML already held.
        if (item.schema == schprocNFe) q.FieldByName("ARQ_XML").SetAsString(item.XML);
        q.Post();
        q.ApplyUpdates();
    }
    return count;
}

// Checks the company's state and the stored wait, then asks the service round by round, storing
// each portion with the position it reached. With a key it makes a single request and neither
// obeys nor changes the stored queue position.
void TDM_DFE::DownloadAddressedDocuments(const std::string& accessKey) {
    LoadCertificateSettings();
    LoadWebServiceSettings();
    LoadFolderSettings();

    const std::string document = OnlyDigits(Company("DOCUMENTO"));
    const int ufCode = pcnAuxiliar::UFAbbreviationToCode(Company("UF_CIDADE"));
    // the service would refuse the request; say why here instead
    if (ufCode <= 0) throw std::runtime_error("UF da empresa inválida no cadastro: \"" + Company("UF_CIDADE") + "\"");
    const std::string key = Trim(accessKey);
    // The same number is part of the queue row's key, so the web-service settings must be loaded
    // before the queue is read.
    const int environment = QkNFe1.Configuracoes().WebServices().Ambiente == taProducao ? 1 : 2;
    DistributionQueue queue = ReadDistributionQueue(document, environment);
    registry::TFormStatus1& form = *status_;

    const std::string now = FormatDateTime(kStampFormat, DateTime::Now());
    // A plain text comparison, valid because both sides use kStampFormat. A request for one key
    // skips the wait.
    if (key.empty() && !queue.askAfter.empty() && now < queue.askAfter) {
        // asking an empty queue again within the hour gets the company blocked
        ShowStatus(false, "Nenhum documento novo na última consulta",
                   "Nova consulta permitida a partir de " + queue.askAfter + "\r\n\r\nDocumentos encontrados: 0");
        return;
    }

    TDistribuicaoDFe& distribution = QkNFe1.WebServices().Distribution();
    int found = 0;
    bool anyFound = false;
    for (int round = 0; round < kDistributionRounds; ++round) {
        QkNFe1.QueryDFeDistribution(ufCode, document, queue.lastNSU, "", key);
        const TRetDistDFeInt& answer = distribution.AnswerReader();
        form.SetStatusText(answer.xMotivo);
        // Taken before the answer moves lastNSU, so that the end of the round can tell whether the
        // queue advanced.
        const int64_t before = NsuValue(queue.lastNSU);
        if (key.empty()) {
            // The position only moves forward: an answer with a lower, equal or missing NSU keeps
            // the old one, so documents already passed are not fetched again.
            if (NsuValue(answer.ultNSU) > before) queue.lastNSU = Trim(answer.ultNSU);
            if (!Trim(answer.maxNSU).empty()) queue.maxNSU = Trim(answer.maxNSU);
            // Only 137 starts a wait. Any other answer clears it, so an old stamp does not linger
            // in the row.
            queue.askAfter = answer.cStat == 137
                                 ? FormatDateTime(kStampFormat, DateTime::Now().AddSeconds(kEmptyQueueWaitSeconds))
                                 : std::string();
        }
        // A single-key request that found nothing has no document to store and no position to
        // save, so no transaction is opened.
        if (answer.cStat != 138 && !key.empty()) break;
        {
            // the portion and the queue's new position are stored together:
            // a failure leaves both as they were, so nothing is skipped
            db::TransactionScope work(registry::Dm().Trans);
            if (answer.cStat == 138) {
                found += StoreDistributedDocuments();
                // Kept apart from the count, because a portion may hold only events: the answer is
                // then 138 while found stays 0.
                anyFound = true;
            }
            if (key.empty()) WriteDistributionQueue(document, environment, queue);
            work.Commit();
        }
        if (!key.empty() || answer.cStat != 138) break;
        // more waits in the queue while its end is ahead of the portion
        const int64_t reached = NsuValue(queue.lastNSU);
        // Starting at 100, an answer reaching 150 with the end at 180 asks again, and the next one
        // reaching 180 stops. The first test ends the loop when an answer brings no progress, and
        // an unknown end counts as 0 and stops it too.
        if (reached <= before || reached >= NsuValue(queue.maxNSU)) break;
    }
    if (anyFound) form.ShowStatusGreen();
    form.SetResponseText("Documentos encontrados: " + IntToStr(found));
    form.show();
    form.raise();
    form.activateWindow();
}

// Validates the code and justification, sends one event through the shared component, then records
// the registered answers under the stored document. Bad input raises before the settings are read.
void TDM_DFE::SendRecipientEvent(const std::string& accessKey, const std::string& eventCode, int sequence,
                                 const std::string& justification) {
    const RecipientEvent* kind = nullptr;
    for (const RecipientEvent& e : kRecipientEvents)
        if (eventCode == e.code) kind = &e;
    if (!kind) throw std::runtime_error("Tipo de evento inválido!");
    if (kind->justified)
        CheckJustification(justification, "Justificativa deve ter no mínimo 15 (QUINZE) caracteres!",
                           "Justificativa NÃO pode ter mais de 255 caracteres!");

    LoadCertificateSettings();
    LoadWebServiceSettings();
    LoadFolderSettings();
    LoadEmailSettings();

    TEventoNFe& events = QkNFe1.EventoNFe();
    // The component is shared and keeps its events between calls, so without this an earlier event
    // would be sent again with the new one.
    events.Evento.Clear();
    events.idLote = 1;
    TInfEvento& event = events.Evento.AddNew().InfEvento;
    event.cOrgao = 91;
    event.CNPJ = Company("DOCUMENTO");
    event.chNFe = accessKey;
    event.dhEvento = DateTime::Now();
    // Set by the conversion. The code passed the table above, but the component must also know it
    // before the event can be sent.
    bool known = false;
    event.tpEvento = pcnConversaoNFe::StrToTpEventoNFe(known, eventCode);
    if (!known) throw std::runtime_error("Tipo de evento inválido!\rCódigo: " + eventCode);
    event.nSeqEvento = sequence;
    if (kind->justified) event.detEvento.xJust = Trim(justification);

    registry::TFormStatus1& form = *status_;
    TNFeEnvEvento& service = QkNFe1.WebServices().EventSend();
    // On a failure the service's reason, if it gave one, is put in the status window before the
    // exception continues to the caller, so nothing below runs.
    try {
        QkNFe1.SendEvents(1);
    } catch (...) {
        if (!service.xMotivo.empty()) form.SetStatusText(service.xMotivo);
        throw;
    }
    form.SetStatusText(service.xMotivo);

    std::string text;
    app::TDM& dm = registry::Dm();
    db::Query documents(dm.CONEXAO, dm.Trans, "QRYMANIFESTACAO", "DM_DFE");
    registry::ClosesOnExit closeDocuments(documents);
    registry::Reopen(documents, {"SELECT * FROM MANIFESTACAO", "WHERE NFE_CHAVE = :CHAVE"},
                     {{"CHAVE", db::Value(OnlyDigits(accessKey))}});
    // Answers are read only for a processed batch (128) and a document held in MANIFESTACAO, as
    // each event row needs that document's ID. Otherwise no row is written and the response text
    // stays empty.
    if (service.cStat == 128 && !documents.IsEmpty()) {
        db::Query stored(dm.CONEXAO, dm.Trans, "QRYMANIFESTACAO_EVENTO", "DM_DFE");
        stored.AddFields(tables::MANIFESTACAO_EVENTO);
        dm.BuildInsertSQL(stored, "MANIFESTACAO_EVENTO");
        registry::Reopen(stored, {"SELECT * FROM MANIFESTACAO_EVENTO", "WHERE ID = 0"});
        db::TransactionScope work(dm.Trans);
        TRetInfEventoCollection& answers = service.AnswerReader().retEvento;
        for (int i = 0; i < answers.Count(); ++i) {
            const TRetInfEvento& r = answers.GetItem(i).RetInfEvento;
            const std::string lines[] = {
                "id=" + r.Id,
                "tpAmb=" + pcnConversao::TpAmbToStr(r.tpAmb),
                "verAplic=" + r.verAplic,
                "cOrgao=" + IntToStr(r.cOrgao),
                "cStat=" + IntToStr(r.cStat),
                "xMotivo=" + r.xMotivo,
                "chNFe=" + r.chNFe,
                "tpEvento=" + pcnConversao::TpEventoToStr(r.tpEvento),
                "xEvento=" + r.xEvento,
                "nSeqEvento=" + IntToStr(r.nSeqEvento),
                "CNPJDest=" + r.CNPJDest,
                "emailDest=" + r.emailDest,
                "dhRegEvento=" + FormatDateTime("c", r.dhRegEvento),
                "nProt=" + r.nProt,
                "Arquivo=" + r.NomeArquivo,
                "XML=" + r.XML,
            };
            // Collected before the status is tested, so refused events appear in the window as
            // well. The text grows over all the answers, separated by blank lines.
            text += "\r\n";
            for (const std::string& line : lines) text += line + "\r\n";
            // Only a registered event (135) becomes a row. An answer with another code is just
            // listed in the text.
            if (r.cStat != 135) continue;
            ShowStatus(true, r.xMotivo, text);
            stored.Append();
            stored.FieldByName("ID").SetAsInteger(dm.NextId("MANIFESTACAO_EVENTO", 1));
            stored.FieldByName("ATIVO").SetAsString("S");
            stored.FieldByName("DATA_CADASTRO").SetAsString(registry::NowText());
            stored.FieldByName("ID_MANIFESTACAO").SetAsInteger(documents.FieldByName("ID").AsInteger());
            stored.FieldByName("CODIGO_TIPO_EVENTO").SetAsString(eventCode);
            stored.FieldByName("RETORNO_CSTAT").SetAsInteger(r.cStat);
            stored.FieldByName("RETORNO_XMOTIVO").SetAsString(Utf8Copy(r.xMotivo, 1, 255));
            stored.FieldByName("RETORNO_DHREGEVENTO").SetAsString(FormatDateTime("c", r.dhRegEvento));
            stored.FieldByName("RETORNO_NPROT").SetAsString(r.nProt);
            stored.Post();
            stored.ApplyUpdates();
            dm.CommitRetaining();
        }
        work.Commit();
    }
    // Replaces what ShowStatus displayed during the loop with the complete text, including answers
    // that came after the last registered one.
    form.SetResponseText(text);
    form.show();
    form.raise();
    form.activateWindow();
}

}  // namespace qk::invoicing
