/*
 * Carries a consumer receipt from its first item to its issue, with one invoice engine holding the
 * note throughout. StartSale opens the note row, the item and recipient methods fill it, and
 * FinishSale saves it before building and sending it, so a later failure still leaves a stored
 * sale. The till's emission mode decides whether the note is transmitted or stored and printed
 * offline. A failed send answered with No turns the till offline and issues the same note again
 * under a new key. Sending the pending notes reuses this engine and the shared NF-e component,
 * which is why it is refused during a sale.
 */
#include "pos/PdvTill.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/StatusDisplay.h"
#include "invoicing/NotaRows.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"

namespace qk::pos {

using namespace invoicing::rows;

namespace {

// Between "à" and "Internet" stands a no-break space, as the till has always shown it.
constexpr const char* kSendFailure =
    "Foi detectado Erro de COMUNICAÇÃO com o Ambiente Autorizador !\r\n\r\nVerifique sua Conexao à\u00A0Internet "
    "e/ou seu Certificado Digital.\r\n\r\nClique em SIM para Tentar novamente.\r\n\r\nClique em NÃO para Emitir a "
    "NFC-e em Contingência OFFLINE.";
// A pending note is already offline: the other answers leave it for a later run.
constexpr const char* kPendingSendFailure =
    "Foi detectado Erro de COMUNICAÇÃO com o Ambiente Autorizador !\r\n\r\nVerifique sua Conexao à\u00A0Internet "
    "e/ou seu Certificado Digital.\r\n\r\nClique em SIM para Tentar novamente.\r\n\r\nClique em NÃO ou CANCELAR "
    "para manter esta NFC-e pendente e seguir com as próximas.";

// In this format "nn" stands for the minutes, since "mm" is the month.
std::string NowStamp() { return FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()); }

// Blank or unreadable text gives 0, which RekeyForContingency relies on when it tests the numeric
// code for zero.
int ToInt(const std::string& text) { return AsIntegerOr(Trim(text), 0); }

}  // namespace

// sale_ is built from *engine_, so engine_ has to stay declared before sale_ in the class: members
// are initialised in the order of their declaration, not of this list.
PdvTill::PdvTill(app::TDM& dm, invoicing::TDM_DFE& dfe, int seriesId)
    : dm_(dm), dfe_(dfe), engine_(std::make_unique<invoicing::NotaEngine>(dm, dfe, seriesId)), sale_(*engine_) {}

PdvTill::~PdvTill() = default;

void PdvTill::SetNormalEmission() {
    EmissionMode = "1";
    ContingencyReason = kStandardContingencyReason;
    // Emptied because WriteEmissionMode and RekeyForContingency keep a moment that is already set;
    // an old one would otherwise be written into notes of a later offline period.
    ContingencyTime = DateTime();
}

void PdvTill::SetOfflineEmission() {
    EmissionMode = "9";
    ContingencyReason = kStandardContingencyReason;
    ContingencyTime = DateTime::Now();
}

void PdvTill::GoOffline() {
    SetOfflineEmission();
    // The mode is already changed when the callback runs, so a listener that reads Offline() sees
    // the new state.
    if (OnEmissionModeChanged) OnEmissionModeChanged();
}

// The insert state of the note row is the sole mark of a sale. A saved note loaded again for
// editing does not count as one.
bool PdvTill::SaleInProgress() const { return engine_->QRYNOTA.State() == db::DatasetState::Insert; }

// Runs at the start of the sale and again in FinishSale, because the mode can change in between.
// The note row must accept edits at both moments.
void PdvTill::WriteEmissionMode() {
    db::Query& n = engine_->QRYNOTA;
    Set(n, "CODIGO_EMISSAO", EmissionMode);
    if (Offline()) {
        // The moment is set once and then kept, so notes issued while the till stays offline carry
        // the time it went offline, not their own.
        if (ContingencyTime.IsEmpty()) ContingencyTime = DateTime::Now();
        n.FieldByName("DATA_CONTINGENCIA").SetAsDateTime(ContingencyTime.Date());
        Set(n, "HORA_CONTINGENCIA", FormatDateTime("hh:nn", ContingencyTime));
        Set(n, "MOTIVO_CONTINGENCIA", ContingencyReason);
    } else {
        // a sale begun offline and paid after the till went back to normal
        for (const char* column : {"DATA_CONTINGENCIA", "HORA_CONTINGENCIA", "MOTIVO_CONTINGENCIA"})
            n.FieldByName(column).Clear();
    }
}

void PdvTill::StartSale() {
    // said before the first item, while the till can still be left: no sale is begun that cannot be issued
    dfe_.RequireSendSettings(65);
    invoicing::StatusPort->HideStatus();
    engine_->NewNote();
    engine_->RecalculateTotals();
    db::Query& n = engine_->QRYNOTA;
    Set(n, "ES", "S");
    Set(n, "CODIGO_FINALIDADE", "1");
    WriteEmissionMode();
    Set(n, "CODIGO_IMPRESSAO", "4");
    Set(n, "CODIGO_CONSFINAL", "1");
    Set(n, "CODIGO_PRESENCA", "1");
    Set(n, "CODIGO_DESTINO", "1");
    Set(n, "CODIGO_FRETE", "9");
    // CFOPs already in the new note are kept. CFOP1 alone is tested and both are written together,
    // so a blank CFOP1 also replaces what CFOP2 held.
    if (Trim(Text(n, "CFOP1")).empty()) {
        Set(n, "CFOP1", "5102");
        Set(n, "CFOP2", "5405");
    }
    // Provisional: FinishSale replaces it once the chosen term tells a cash sale from one on term.
    Set(n, "NATUREZA_OPERACAO", "VENDA");
}

int PdvTill::ItemCount() const { return engine_->QRYNOTA_ITEM.RecordCount(); }

void PdvTill::AddItem(const std::string& typed, Money quantity) {
    const std::string code = Trim(typed);
    if (code.empty()) throw std::runtime_error("Informe o Código do Produto!");
    db::Query& i = engine_->QRYNOTA_ITEM;
    // numbers stay unique after a deletion: the highest one goes on
    int highest = 0;
    // Counting rows would repeat a number: with items 1 and 3 left, the count plus one gives 3,
    // the highest plus one gives 4. The scan comes before Append, so the blank new row is not part
    // of it.
    for (int row = 0; row < i.RecordCount(); ++row)
        highest = std::max(highest, int(i.ValueAt(row, i.FieldByName("NUM_ITEM")).AsInt64()));
    i.Append();
    try {
        engine_->LookupItem(code, quantity.ToDouble());
        // The lookup works on the row just appended; without a positive ID_ITEM no product was
        // found, and the throw reaches the handler below, which drops that row.
        if (i.FieldByName("ID_ITEM").AsInteger() <= 0)
            throw std::runtime_error("Produto Não Encontrado !\r\n\r\nCódigo: " + code);
        i.FieldByName("ID").SetAsInteger(0);
        i.FieldByName("ID_NOTA").SetAsInteger(0);
        Set(i, "ATIVO", "S");
        Set(i, "DATA_CADASTRO", NowStamp());
        dm_.ZeroEmptyFloatFields(i, false);
        i.FieldByName("NUM_ITEM").SetAsInteger(highest + 1);
        i.FieldByName("ICMS_MODBC").SetAsInteger(3);
        i.FieldByName("INDICA_TOTAL").SetAsInteger(1);
        engine_->CalculateItemTaxes();
        i.Post();
    } catch (...) {
        // The row may have left edit state by the time something throws, hence the test.
        // Rethrowing skips the recalculation, so the note's totals stay as they were.
        if (i.IsEditing()) i.Cancel();
        throw;
    }
    engine_->RecalculateTotals();
}

void PdvTill::DeleteCurrentItem() {
    db::Query& i = engine_->QRYNOTA_ITEM;
    if (i.IsEmpty()) return;
    i.Delete();
    engine_->RecalculateTotals();
}

bool PdvTill::DiscountAllItems(const std::string& answer) {
    const std::optional<Money> percent = DiscountPercent(answer);
    if (!percent) return false;
    db::Query& i = engine_->QRYNOTA_ITEM;
    // CalculateItemTaxes works on the current item, so each row gets its discount and taxes within
    // the same edit. The note's totals are redone once, after the last row.
    for (i.First(); !i.Eof(); i.Next()) {
        i.Edit();
        ApplyDiscount(i, "VALOR_COM_TOTAL", *percent);
        // the discount lowers the bases the item's taxes are computed on
        engine_->CalculateItemTaxes();
        i.Post();
    }
    i.First();
    engine_->RecalculateTotals();
    return true;
}

void PdvTill::CancelSale() {
    db::Query& n = engine_->QRYNOTA;
    // Takes the note row out of insert state before the engine loads id 0, so that load does not
    // meet a sale still open.
    if (n.IsEditing()) n.Cancel();
    engine_->LoadNote(0);
}

bool PdvTill::HasRecipient() const { return !engine_->QRYNOTA_DESTINATARIO.IsEmpty(); }

bool PdvTill::RecipientToRegister() {
    return HasRecipient() && !sale_.HasRegisteredCustomer() && engine_->GetRegistryInsert();
}

void PdvTill::SetRecipientPerson(int personId) {
    db::Query& d = engine_->QRYNOTA_DESTINATARIO;
    if (d.IsEmpty()) return;
    d.First();
    d.Edit();
    d.FieldByName("ID_PESSOA").SetAsInteger(personId);
    d.Post();
}

bool PdvTill::SetConsumerDocument(const std::string& typed) {
    // A blank answer changes nothing, while text without digits, such as a single dash, goes on to
    // delete the recipient. False therefore covers both "nothing done" and "document set"; true
    // means a recipient was removed.
    if (Trim(typed).empty()) return false;
    const std::string digits = Funcoes::OnlyDigits(typed);
    if (digits.size() == 11) Funcoes::CheckCpf(digits);
    else if (digits.size() == 14) Funcoes::CheckCnpj(digits);
    if (digits.empty()) {
        if (!HasRecipient()) return false;
        engine_->QRYNOTA_DESTINATARIO.First();
        engine_->QRYNOTA_DESTINATARIO.Delete();
        return true;
    }
    engine_->SetRecipientDocument(digits, "9");
    return false;
}

void PdvTill::CheckReadyForPayment() {
    if (!SaleInProgress()) throw std::runtime_error("Venda não foi iniciada!");
    if (ItemCount() == 0) throw std::runtime_error("Selecione pelo menos um Produto!");
    // a setting missing is not a connection failure: no contingency can mend it
    dfe_.RequireSendSettings(65);
}

// Asks the database instead of the loaded row. With a protocol the status code decides, so a
// protocol alone is not enough. Without one, a note counts only if its mode is "9" and its XML is
// stored: mode "1" with an XML but no protocol gives false.
bool PdvTill::Issued(int noteId) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYNOTAEMITIDA", "FormPDV");
    q.SQL.Add("SELECT NFE_PROTOCOLO, NFE_CSTAT, CODIGO_EMISSAO, NFE_XML FROM NOTA WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(noteId);
    q.Open();
    if (q.IsEmpty()) return false;
    if (!Trim(Text(q, "NFE_PROTOCOLO")).empty())
        return invoicing::NotaEngine::IsAuthorisation(q.FieldByName("NFE_CSTAT").AsInteger());
    return Trim(Text(q, "CODIGO_EMISSAO")) == "9" && !Trim(Text(q, "NFE_XML")).empty();
}

void PdvTill::FinishSale() {
    dfe_.RequireSendSettings(65);
    db::Query& n = engine_->QRYNOTA;
    const bool onTerm = !n.FieldByName("ID_PRAZO").IsNull() && n.FieldByName("ID_PRAZO").AsInteger() > 0;
    Set(n, "NATUREZA_OPERACAO", onTerm ? "VENDA A PRAZO" : "VENDA A VISTA");
    WriteEmissionMode();
    engine_->FillApproxTaxesText();
    engine_->SaveNote();
    const int id = engine_->NoteId();
    // Composed before anything is built or sent, from the row just saved, so both failure paths
    // below can use it.
    const std::string notIssued = "A venda foi gravada, mas a NFC-e Nº " + IntToStr(n.FieldByName("NUMERO").AsInteger()) +
                                  " NÃO foi emitida.\r\n\r\nEnvie-a pela Manutenção NFC-e, no menu de "
                                  "configurações do caixa.";
    try {
        engine_->BuildNFe();
        dfe_.SaveNFeXml();
        if (Trim(Text(n, "CODIGO_EMISSAO")) != "9") {
            SendNFCe(id);
        } else {
            engine_->StoreNoteXml(id, dfe_.QkNFe1.NotasFiscais().GetItem(0).GetSignedXml());
            PrintNFCe(0);
        }
    } catch (const std::runtime_error& e) {
        // The failure may come after the issue, for example from the printer once the offline XML
        // is stored. It then keeps its own message, since saying the receipt was not issued would
        // be untrue.
        if (Issued(id)) throw;
        throw std::runtime_error(std::string(e.what()) + "\r\n\r\n" + notIssued);
    }
    // Reached without an exception too, for instance when the operator answers Cancel to a failed
    // send.
    if (!Issued(id)) throw std::runtime_error(notIssued);
}

// ------------------------------------------------------------------ fiscal side

ui::MsgButton PdvTill::Ask() {
    ui::Message m;
    m.title = "ATENÇÃO";
    m.text = sendingPending_ ? kPendingSendFailure : kSendFailure;
    m.kind = ui::MsgKind::Warning;
    m.buttons = {ui::MsgButton::Yes, ui::MsgButton::No, ui::MsgButton::Cancel};
    m.defaultButton = ui::MsgButton::Cancel;
    return ui::Dialogs().Show(m);
}

void PdvTill::SendNFCe(int noteId) { Send(noteId, false); }

void PdvTill::Send(int noteId, bool pending) {
    sendingPending_ = pending;
    const ui::MsgButton answer = engine_->SendNote(noteId, this);
    // Only No on a fresh sale goes on to contingency. For a pending note No changes nothing, as it
    // is offline already.
    if (answer != ui::MsgButton::No || pending) return;

    // Comes before the authority is asked, so the till turns offline even when this note proves to
    // have been authorised.
    GoOffline();
    // a lost answer may hide an authorisation: the note keeps it rather than becoming a second one
    bool settled = false;
    try {
        settled = engine_->SettledAtAuthority(noteId);
    } catch (const std::exception&) {
        // unreachable still: the pending send asks again under both keys
    }
    if (settled) {
        // the customer's receipt, as after an answer that came back
        if (invoicing::NotaEngine::IsAuthorisation(engine_->QRYNOTA.FieldByName("NFE_CSTAT").AsInteger()))
            PrintNFCe(0);
        return;
    }
    // The steps below act on whichever note the engine has loaded, so it must be this one.
    if (engine_->NoteId() != noteId) engine_->LoadNote(noteId);
    // The order matters: the new mode and key must be in the row before BuildNFe uses it, and the
    // signed XML is stored before printing, so a printer failure still leaves a note that Issued
    // accepts.
    SwitchToContingency();
    engine_->BuildNFe();
    dfe_.SaveNFeXml();
    engine_->StoreNoteXml(noteId, dfe_.QkNFe1.NotasFiscais().GetItem(0).GetSignedXml());
    PrintNFCe(0);
}

// Masking is applied to the note the component holds, so callers store the signed XML before they
// print.
void PdvTill::PrintNFCe(int index) {
    dfe_.LoadPrinterSettings();
    dfe_.QkNFe1.SetDANFE(nullptr);
    dfe_.SelectDanfceReport();
    NotaFiscal& nf = dfe_.QkNFe1.NotasFiscais().GetItem(index);
    // a demonstration prints no real company's documents; the stored XML keeps them
    invoicing::TDM_DFE::MaskIssuerForPresentation(nf.NFe);
    nf.Print();
}

std::string PdvTill::KeyForEmission(const std::string& key, char emissionType) {
    if (key.size() != 44) return {};
    std::string digits = key.substr(0, 43);
    // Index 34 is the emission type: before it stand the state (2), year and month (4), issuer
    // document (14), model (2), series (3) and number (9), 34 digits in all. Changing it
    // invalidates the 44th digit, which is therefore left off above and computed again.
    digits[34] = emissionType;
    int digit = 0;
    if (!pcnAuxiliar::ComputeKeyCheckDigit(digit, digits)) return {};
    return digits + IntToStr(digit);
}

// Leaves the row in edit state with the changes unposted; SwitchToContingency posts and commits
// them.
void PdvTill::RekeyForContingency() {
    db::Query& n = engine_->QRYNOTA;
    if (ContingencyTime.IsEmpty()) ContingencyTime = DateTime::Now();
    if (!n.IsEditing()) n.Edit();
    Set(n, "CODIGO_EMISSAO", "9");
    n.FieldByName("DATA_CONTINGENCIA").SetAsDateTime(ContingencyTime.Date());
    Set(n, "HORA_CONTINGENCIA", FormatDateTime("hh:nn", ContingencyTime));
    Set(n, "MOTIVO_CONTINGENCIA", ContingencyReason);
    // the numeric code stays; a code of zero is written as eight zeros
    const int code = ToInt(Text(n, "CODIGO_NOTA"));
    const std::string key = QkDFeUtil::GenerateAccessKey(
        ToInt(Text(n, "CODIGO_UF")), n.FieldByName("DATA_EMISSAO").AsDateTime(), Text(n, "EMITENTE_DOCUMENTO"),
        n.FieldByName("SERIE").AsInteger(), n.FieldByName("NUMERO").AsInteger(), 9, code == 0 ? -2 : code,
        n.FieldByName("MODELO").AsInteger());
    // Position 43 holds the last of the 44 digits, the check digit. On a key shorter than 43
    // characters substr throws, before NFE_CHAVE is touched.
    Set(n, "DIGITO_VERIFICA", key.substr(43));
    Set(n, "NFE_CHAVE", key);
}

void PdvTill::SwitchToContingency() {
    const int id = engine_->NoteId();
    try {
        // The scope is destroyed on leaving the try block, before the handler runs, so the reload
        // there happens outside the unfinished work.
        db::TransactionScope work(dm_.Trans);
        RekeyForContingency();
        engine_->QRYNOTA.Post();
        engine_->QRYNOTA.ApplyUpdates();
        work.Commit();
    } catch (...) {
        // the row goes back to what the database holds
        engine_->LoadNote(id);
        throw;
    }
}

void PdvTill::SendPendingOfflineNotes() {
    struct Pending {
        int id;
        std::string key, xml;
    };
    // each note is loaded into the engine that holds the sale being typed
    if (SaleInProgress())
        throw std::runtime_error(
            "Existe uma Venda em andamento!\r\n\r\nFinalize ou Cancele a Venda antes de enviar as Notas OFFLINE "
            "Pendentes.");
    // The whole list is read and the query destroyed before the first send, because sending can
    // change the very columns the query selects on.
    std::vector<Pending> pending;
    {
        db::Query q(dm_.CONEXAO, dm_.Trans, "QRYNOTAOFFLINEPENDENTE", "FormPDV");
        q.SQL.Add("SELECT ID, MODELO, SERIE, NUMERO,NFE_XML, NFE_CHAVE");
        q.SQL.Add("FROM NOTA");
        q.SQL.Add("WHERE MODELO = 65");
        q.SQL.Add("AND CODIGO_EMISSAO = '9' ");
        q.SQL.Add("AND NFE_PROTOCOLO IS NULL");
        q.SQL.Add("AND SERIE = :SERIE ");
        q.SQL.Add("ORDER BY NUMERO, ID");
        q.ParamByName("SERIE").SetAsInteger(engine_->GetSeries());
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            pending.push_back({q.FieldByName("ID").AsInteger(), Trim(Text(q, "NFE_CHAVE")), Text(q, "NFE_XML")});
    }
    if (pending.empty()) throw std::runtime_error("Nenhuma Nota Fiscal pendente foi encontrada!");
    if (!ui::Confirm("Notas Pendentes encontradas: " + IntToStr(int64_t(pending.size())) +
                     "\r\n\r\nConfirma Enviar agora ?"))
        return;

    TNotasFiscais& notes = dfe_.QkNFe1.NotasFiscais();
    for (const Pending& p : pending) {
        // sent before with its answer lost, or authorised under its first key: nothing is sent again
        bool settled = false;
        try {
            const std::string first = KeyForEmission(p.key, '1');
            // The note's present key is asked first, then the one it had under normal emission,
            // which differs in the type digit and the check digit. A stored key that is not 44
            // characters long gives an empty result and skips the second question.
            settled = engine_->SettledAtAuthority(p.id) ||
                      (!first.empty() && engine_->SettledAtAuthority(p.id, first));
        } catch (const std::exception&) {
            // unreachable: the send below meets it and asks
        }
        if (settled) continue;
        // SwitchToContingency commits before Send stores the XML, so a stop between the two leaves
        // such a row.
        if (Trim(p.xml).empty()) {
            // turned offline but stopped before its XML was stored: built again from its rows
            engine_->LoadNote(p.id);
            engine_->BuildNFe();
            dfe_.SaveNFeXml();
            engine_->StoreNoteXml(p.id, notes.GetItem(0).GetSignedXml());
        } else {
            dfe_.LoadAllSettings();
            dfe_.QkNFe1.Configuracoes().Geral().setModeloDF(moNFCe);
            // Drops the note left by the previous turn. The stored XML is loaded as it stands, not
            // rebuilt, so what is sent is the document signed when the note was issued.
            notes.Clear();
            notes.LoadFromString(p.xml);
        }
        // An exception from here ends the run; notes not reached keep their state and are found
        // again by the next call.
        Send(p.id, true);
    }
}

}  // namespace qk::pos
