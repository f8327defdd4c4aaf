// The transmission of the built note to the authority and what its answer
// leaves in the note's rows.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/DM.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/services/NFeConsulta.h"
#include "dfe/nfecomponent/services/NFeRecepcao.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/RetConsReciDFe.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/StatusDisplay.h"
#include "dfe/runtime/TransitError.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"

namespace qk::invoicing {

using namespace rows;

namespace {

// Sends the note already loaded in the component, records the authority's answer and prints what
// was authorised. SendNote is a loop whose passes look first for a stored protocol and then
// consult, send or poll, depending on what the earlier passes left behind. Conclude posts the
// protocol before it prints, so a failure after the posting resumes from the stored protocol and
// not from a new send. Connection failures lead to a question and perhaps another pass; other
// errors leave as exceptions while no protocol is stored. SettledAtAuthority settles a note
// outside that loop, starting from its saved XML file.
constexpr const char* kCommunicationFailure =
    "Foi detectado Erro de COMUNICAÇÃO com o Ambiente Autorizador !\r\n\r\nVerifique sua Conexao à Internet e/ou seu "
    "Certificado Digital.\r\n\r\nClique em SIM para Tentar novamente.";
constexpr const char* kAlreadyAuthorised =
    "A Nota Fiscal já está autorizada e seu protocolo gravado.\r\n\r\nClique em SIM para concluir a gravação e "
    "imprimir novamente.";

// No is the default button, so confirming the box without choosing does not start another attempt.
// Any result other than Yes counts as a refusal.
bool AskYes(const std::string& text) {
    ui::Message m;
    m.title = "ATENÇÃO";
    m.text = text;
    m.kind = ui::MsgKind::Warning;
    m.buttons = {ui::MsgButton::Yes, ui::MsgButton::No};
    m.defaultButton = ui::MsgButton::No;
    return ui::Dialogs().Show(m) == ui::MsgButton::Yes;
}

// Duplicate of an NF-e the authority already holds: its key tells the outcome.
bool IsDuplicate(int cStat) { return cStat == 204 || cStat == 539; }

// In this format nn stands for minutes, because mm is the month. Seconds are dropped: 14:35:59
// becomes 14:35.
std::string Stamp(const DateTime& when) { return FormatDateTime("yyyy-mm-dd hh:nn", when); }

}  // namespace

// Queries the table and not the loaded rows, so the answer does not depend on which note QRYNOTA
// holds. A missing row and a protocol made of spaces both count as no protocol.
bool NotaEngine::StoredProtocol(int noteId) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYPROTOCOLO", "FormNOTA");
    q.SQL.Add("SELECT NFE_PROTOCOLO FROM NOTA WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(noteId);
    q.Open();
    return !q.IsEmpty() && !Trim(Text(q, "NFE_PROTOCOLO")).empty();
}

// The title is an output: it names the step under way, and SendNote shows it above the error text
// if that step throws. A code that is not an authorisation is posted as well, but is then shown as
// a denial and not printed.
void NotaEngine::Conclude(int noteId, int cStat, const std::string& reason, const std::string& protocol,
                          const DateTime& when, std::string& title) {
    NotaFiscal& nf = dfe_.QkNFe1.NotasFiscais().GetItem(0);
    title = "Gravando Protocolo " + protocol;
    // The posting must come before the print. If the printer then fails, SendNote finds the
    // protocol stored and can repeat the postings and the print without sending the note again.
    PostAuthorizedNote(noteId, cStat, reason, protocol, Stamp(when), nf.Xml);
    if (!IsAuthorisation(cStat)) {
        StatusPort->ShowStatus(false, "Nota Fiscal Denegada: " + reason, "cStat=" + IntToStr(cStat) + "\r\nxMotivo=" + reason);
        return;
    }
    PrintAuthorised(title);
}

void NotaEngine::PrintAuthorised(std::string& title) {
    title = "Imprimindo";
    NotaFiscal& nf = dfe_.QkNFe1.NotasFiscais().GetItem(0);
    // a receipt prints on the receipt printer the settings chose
    if (nf.NFe.Ide.modelo == 65) {
        // Drops any report set earlier, so the test below sees a report only if SelectDanfceReport
        // has put one there.
        dfe_.QkNFe1.SetDANFE(nullptr);
        dfe_.SelectDanfceReport();
    } else {
        dfe_.QkNFe1.SetDANFE(dfe_.QkNFeDANFeRL1);
    }
    // A missing report is told as a status and not thrown, because the note is already authorised
    // and stored. The e-mail is skipped along with the print.
    if (!dfe_.QkNFe1.DANFE()) {
        StatusPort->ShowStatus(true, "Nota Fiscal autorizada; sem impressora de DANFCe associada, nada foi impresso", "");
        return;
    }
    // a demonstration prints no real company's documents; the stored XML keeps them
    TDM_DFE::MaskIssuerForPresentation(nf.NFe);
    nf.Print();
    if (dfe_.IsAutoEmailNFeEnabled()) dfe_.EmailNFe("", {});
    // the work ended well: the window of its exchange goes
    StatusPort->HideStatus();
}

// True means the authority has settled the note, by authorisation or denial, and Conclude has
// dealt with it. False leaves the status window open for the caller to go on with, and a failed
// request passes through as an exception.
bool NotaEngine::Consult(int noteId, std::string& title) {
    NotaFiscal& nf = dfe_.QkNFe1.NotasFiscais().GetItem(0);
    TNFeConsulta& consult = dfe_.QkNFe1.WebServices().Consultation();
    title = "Consultando Nota " + nf.NumID();
    StatusPort->ShowStatus(false, title, "");
    consult.SetAccessKey(nf.NumID());
    consult.Execute();
    const TProcNFe& p = consult.Protocol();
    if (!p.nProt.empty() && (IsAuthorisation(p.cStat) || IsDenial(p.cStat))) {
        Conclude(noteId, p.cStat, p.xMotivo, p.nProt, p.dhRecbto, title);
        return true;
    }
    return false;
}

// True covers a denial as well as an authorisation. False means no key, no saved file or no
// deciding protocol. A consultation that fails throws, because an unknown outcome must not be
// taken for a note the authority does not hold. A non-empty otherKey replaces the note's own key
// both in the file name and in the consultation.
bool NotaEngine::SettledAtAuthority(int noteId, const std::string& otherKey) {
    if (StoredProtocol(noteId)) return true;
    std::string key;
    {
        db::Query q(dm_.CONEXAO, dm_.Trans, "QRYCHAVE", "FormNOTA");
        q.SQL.Add("SELECT NFE_CHAVE FROM NOTA WHERE ID = :ID");
        q.ParamByName("ID").SetAsInteger(noteId);
        q.Open();
        if (!q.IsEmpty()) key = Trim(Text(q, "NFE_CHAVE"));
    }
    if (key.empty()) return false;
    const std::string ownKey = key;
    if (!otherKey.empty()) key = otherKey;
    dfe_.LoadFolderSettings();
    // the file is saved right before the first send: without it no request ever left
    const std::string file = dfe_.XmlFolder + RequirePlainFileName(key + "-nfe.xml", "NOTA.NFE_CHAVE");
    if (!std::filesystem::exists(file)) return false;
    dfe_.LoadAllSettings();
    TNotasFiscais& notes = dfe_.QkNFe1.NotasFiscais();
    // Whatever the component held before is dropped, so that item 0 below is the note read from
    // this file.
    notes.Clear();
    notes.LoadFromFile(file);
    // the settings leave the component on model 55: a receipt is asked at its own service
    if (notes.Count() > 0 && notes.GetItem(0).NFe.Ide.modelo == 65)
        dfe_.QkNFe1.Configuracoes().Geral().setModeloDF(moNFCe);
    TNFeConsulta& consult = dfe_.QkNFe1.WebServices().Consultation();
    StatusPort->ShowStatus(false, "Consultando Nota " + key, "");
    try {
        consult.SetAccessKey(key);
        consult.Execute();
    } catch (const std::exception& e) {
        // the consultation ends here: its window goes with it, the failure is told in its box
        StatusPort->HideStatus();
        // The exception is rethrown with a text that tells the user the note was sent and was not
        // deleted, followed by the original cause.
        throw std::runtime_error(
            "A Nota Fiscal foi enviada e não foi possível consultar sua situação no Ambiente Autorizador; ela não "
            "foi excluída.\r\n\r\n" + std::string(e.what()));
    }
    const TProcNFe& p = consult.Protocol();
    if (p.nProt.empty() || !(IsAuthorisation(p.cStat) || IsDenial(p.cStat))) {
        StatusPort->HideStatus();
        return false;
    }
    if (key != ownKey) {
        // the authority holds the note under the other key: the row follows it
        EnsureLoaded(noteId);
        db::TransactionScope work(dm_.Trans);
        QRYNOTA.Edit();
        // Positions in the 44-digit access key: state 2, year and month 4, CNPJ 14, model 2,
        // series 3 and number 9 make 34 digits, so index 34 is the emission type. Index 43 is the
        // last digit, the check digit. Both columns must change together with the key they are cut
        // from.
        Set(QRYNOTA, "CODIGO_EMISSAO", key.substr(34, 1));
        Set(QRYNOTA, "DIGITO_VERIFICA", key.substr(43, 1));
        Set(QRYNOTA, "NFE_CHAVE", key);
        QRYNOTA.Post();
        QRYNOTA.ApplyUpdates();
        work.Commit();
    }
    PostAuthorizedNote(noteId, p.cStat, p.xMotivo, p.nProt, Stamp(p.dhRecbto), notes.GetItem(0).Xml);
    return true;
}

// Returns None when the exchange ended with an answer, even a rejection, which stays visible in
// the status window. Any other value is the user's refusal to try again: No or Cancel from the box
// here, or whatever the caller's question returned.
ui::MsgButton NotaEngine::SendNote(int noteId, SendFailureQuestion* question) {
    TNotasFiscais& notes = dfe_.QkNFe1.NotasFiscais();
    if (notes.Count() == 0) throw std::runtime_error("Nota Fiscal Não selecionada!");
    NotaFiscal& nf = notes.GetItem(0);
    TWebServices& ws = dfe_.QkNFe1.WebServices();
    bool left = false;      // a request went out: the authority may hold the note
    std::string receipt;    // a receipt obtained is polled again, never resent
    for (;;) {
        std::string title;
        try {
            if (StoredProtocol(noteId)) {
                // a failure after the protocol was stored: the postings are repeatable
                EnsureLoaded(noteId);
                PostAccountsAndStock();
                PrintAuthorised(title);
                return ui::MsgButton::None;
            }
            // After a send that broke off without a receipt, the authority is asked about the key
            // first, and the note is sent again only if it reports no deciding protocol.
            if (left && receipt.empty() && Consult(noteId, title)) return ui::MsgButton::None;
            if (receipt.empty()) {
                title = "Enviando Nota";
                StatusPort->ShowStatus(false, title, "");
                TNFeRecepcao& batch = ws.BatchSend();
                batch.BatchNumber = "1";
                // A model 65 note is sent synchronously, so its protocol can come back in this
                // same answer. Other models go on through the receipt.
                batch.Synchronous = nf.NFe.Ide.modelo == 65;
                // Must be set before Execute. If the connection drops during the call, the next
                // pass has to know that the request may have arrived.
                left = true;
                const bool received = batch.Execute();
                if (!received && IsDuplicate(batch.cStat) && Consult(noteId, title)) return ui::MsgButton::None;
                if (!received) {
                    title = batch.xMotivo;
                    StatusPort->ShowStatus(false, title, "cStat=" + IntToStr(batch.cStat) + "\r\nxMotivo=" + batch.xMotivo);
                    return ui::MsgButton::None;
                }
                if (nf.NFe.Ide.modelo == 65 && !nf.NFe.procNFe.nProt.empty()) {
                    const TProcNFe& p = nf.NFe.procNFe;
                    StatusPort->ShowStatus(true, "Gravando Protocolo " + p.nProt,
                                          "\r\nVersao=" + p.verAplic +
                                              "\r\nTpAmb=" + pcnConversao::TpAmbToStr(TpcnTipoAmbiente(p.tpAmb)) +
                                              "\r\nCStat=" + IntToStr(p.cStat) + "\r\nXMotivo=" + p.xMotivo +
                                              "\r\nNProt=" + p.nProt +
                                              "\r\nDhRecbto=" + FormatDateTime("dd/mm/yyyy hh:nn:ss", p.dhRecbto) +
                                              "\r\nDigVal=" + p.digVal + "\r\n");
                    Conclude(noteId, p.cStat, p.xMotivo, p.nProt, p.dhRecbto, title);
                    return ui::MsgButton::None;
                }
                receipt = batch.ReceiptNumber;
                if (receipt.empty()) {
                    // an answer without a receipt is not success: say what came back
                    title = batch.xMotivo;
                    StatusPort->ShowStatus(false, title, "cStat=" + IntToStr(batch.cStat) + "\r\nxMotivo=" + batch.xMotivo);
                    return ui::MsgButton::None;
                }
            }
            title = "Consultando Recibo " + receipt;
            StatusPort->ShowStatus(false, title, "");
            TNFeRetRecepcao& polling = ws.ReceiptPolling();
            polling.ReceiptNumber = receipt;
            polling.Execute();
            const TProtDFeCollection& protocols = polling.ReceiptAnswerReader().ProtDFe;
            for (int k = 0; k < protocols.Count(); ++k) {
                const TProtDFeCollectionItem& p = protocols.Items(k);
                // Keys are compared by their digits alone, so a prefix or punctuation on either
                // side does not hide the match.
                if (OnlyDigits(p.chDFe) != OnlyDigits(nf.NumID())) continue;
                const std::string detail = "\r\nVersão: " + p.verAplic + "\r\nStatus: " + IntToStr(p.cStat) +
                                           "\r\nMotivo: " + p.xMotivo + "\r\nChave de Acesso NFe: " + p.chDFe +
                                           "\r\nNúmero Protocolo: " + p.nProt + "\r\nDigVal: =" + p.digVal + "\r\n";
                if (!p.nProt.empty() && (IsAuthorisation(p.cStat) || IsDenial(p.cStat))) {
                    StatusPort->ShowStatus(true, "Gravando Protocolo " + p.nProt, detail);
                    Conclude(noteId, p.cStat, p.xMotivo, p.nProt, p.dhRecbto, title);
                } else if (IsDuplicate(p.cStat)) {
                    // With the receipt cleared, a consultation that breaks off here is retried as
                    // a consultation; otherwise the next pass would poll the same receipt and meet
                    // the same duplicate.
                    receipt.clear();
                    if (!Consult(noteId, title)) StatusPort->ShowStatus(false, p.xMotivo, detail);
                } else {
                    StatusPort->ShowStatus(false, p.xMotivo, detail);
                }
                return ui::MsgButton::None;
            }
            StatusPort->ShowStatus(false, polling.xMotivo,
                                  "cStat=" + IntToStr(polling.cStat) + "\r\nxMotivo=" + polling.xMotivo);
            return ui::MsgButton::None;
        } catch (const std::exception& e) {
            // Read again here because the failure may have come after the posting, for instance
            // while printing. In that case any kind of error may be retried, not just a transit
            // error.
            const bool stored = StoredProtocol(noteId);
            // Nothing reached the authority (a schema, a certificate, a setting): told as
            // itself, not as a connection to try again.
            if (!stored && !dynamic_cast<const EQkDFeTransitError*>(&e)) {
                StatusPort->HideStatus();
                throw;
            }
            StatusPort->ShowStatus(false, title, e.what());
            ui::MsgButton answer = ui::MsgButton::Yes;
            // The caller's question is put only for a failed transmission. Once a protocol is
            // stored, the box about finishing the recording and printing is used instead.
            if (stored || !question) {
                if (!AskYes(stored ? kAlreadyAuthorised : kCommunicationFailure))
                    answer = stored ? ui::MsgButton::Cancel : ui::MsgButton::No;
            } else {
                answer = question->Ask();
            }
            if (answer != ui::MsgButton::Yes) {
                // the send ends here: its window goes with it
                StatusPort->HideStatus();
                return answer;
            }
            StatusPort->ShowStatus(false, title, "");
        }
    }
}

}  // namespace qk::invoicing
