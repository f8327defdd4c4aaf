/*
 * Carries out the note window's commands on the engine's datasets: the note and its items,
 * payments, instalments, references, carrier, volumes and places. Child rows start with ID 0 and
 * ATIVO 'S'; removal drops an unsaved row and marks a saved one 'N', so rows are counted by ATIVO.
 * Dialogs are reached through Editors and page or focus changes through the optional View, while
 * refusals with a message are thrown. Child changes wait for SaveNote or are given up in
 * CancelNote, and both reload the note. UpdateButtons derives the controls' states from the
 * datasets and a few flags.
 */
#include "invoicing/NotaActions.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/Instalments.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registry/SeriesVoiding.h"

namespace qk::invoicing {

using namespace rows;

namespace {

constexpr const char* kSituationPage = "Emissão / Situação";
constexpr const char* kItemsPage = "Itens / Produtos";
constexpr const char* kCancelQuestion = "Deseja mesmo Cancelar ?";

std::string NowStamp() { return FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()); }

// The controls' names, as the window names them.
struct Names {
    // The order is fixed: include, alter, delete, cancel, save. ListButtons addresses the names by
    // position, so a list in another order would enable the wrong buttons.
    static constexpr const char* kPayment[] = {"BTNINCLUSAOPAGTO", "BTNALTERACAOPAGTO", "BTNEXCLUSAOPAGTO",
                                               "BTNCANCELARPAGTO", "BTNGRAVARPAGTO"};
    static constexpr const char* kInstalment[] = {"BTNINCLUSAOPARCELA", "BTNALTERACAOPARCELA",
                                                  "BTNEXCLUSAOPARCELA"};
    static constexpr const char* kReference[] = {"BTNINCLUSAONFREF", "BTNALTERACAONFREF", "BTNEXCLUSAONFREF",
                                                 "BTNCANCELARNFREF", "BTNGRAVARNFREF"};
    static constexpr const char* kVolume[] = {"BTNINCLUSAOVOLUME", "BTNALTERACAOVOLUME", "BTNEXCLUSAOVOLUME",
                                              "BTNCANCELARVOLUME", "BTNGRAVARVOLUME"};
};

// A row that stands alone on its page (carrier, pickup, delivery): its
// four buttons, and the person search, enabled as the note and row allow.
void SingleRowButtons(ControlStates& s, bool editing, const db::Dataset& q, const std::string& suffix) {
    const bool browsing = q.State() == db::DatasetState::Browse;
    // Alter needs no existing row, because StartSingleRow appends one when there is none; delete
    // does need one.
    s.enabled["BTNALTERACAO" + suffix] = editing && browsing;
    s.enabled["BTNEXCLUSAO" + suffix] = editing && browsing && NotaActions::ActiveRows(q) > 0;
    s.enabled["BTNCANCELAR" + suffix] = editing && q.IsEditing();
    s.enabled["BTNGRAVAR" + suffix] = editing && q.IsEditing();
}

// Include, alter, delete, cancel and save of a list of rows.
void ListButtons(ControlStates& s, bool editing, const db::Dataset& q, const char* const (&names)[5],
                 bool includeWhileBrowsing) {
    const bool browsing = q.State() == db::DatasetState::Browse;
    const bool rows = NotaActions::ActiveRows(q) > 0;
    // With the flag set, a new row can be started only while the list is browsing; the references
    // use it, payments and volumes do not.
    s.enabled[names[0]] = editing && (!includeWhileBrowsing || browsing);
    s.enabled[names[1]] = editing && browsing && rows;
    s.enabled[names[2]] = editing && browsing && rows;
    s.enabled[names[3]] = editing && q.IsEditing();
    s.enabled[names[4]] = editing && q.IsEditing();
}

}  // namespace

bool ControlStates::Enabled(const std::string& name) const {
    auto it = enabled.find(name);
    // A name without a rule throws instead of counting as disabled, so a misspelt or forgotten
    // control is noticed.
    if (it == enabled.end()) throw std::out_of_range("Controle sem regra: " + name);
    return it->second;
}

bool ControlStates::Visible(const std::string& name) const {
    auto it = visible.find(name);
    if (it == visible.end()) throw std::out_of_range("Controle sem regra: " + name);
    return it->second;
}

NotaActions::NotaActions(NotaEngine& engine, TDM_DFE& dfe) : engine_(engine), dfe_(dfe) {}

// The note's own state decides; a child row in edit does not count as editing the note.
bool NotaActions::Editing() const { return engine_.QRYNOTA.IsEditing(); }

void NotaActions::RequireEditors() const {
    // Commands that need a dialog call this before they append or edit a row, so the exception
    // leaves no half-open row behind.
    if (!Editors) throw std::logic_error("A nota não tem janela para editar suas linhas.");
}

// ------------------------------------------------------------------ enabling

ControlStates NotaActions::UpdateButtons() const {
    ControlStates s;
    const bool editing = Editing();
    const bool browsing = engine_.QRYNOTA.State() == db::DatasetState::Browse;
    for (const char* name : {"DBLookupComboBoxCFOP", "BTNCANCELAR", "BTNGRAVAR", "BTNALTERADEST",
                             "BTNDESCONTOPERC"})
        s.enabled[name] = editing;
    // a series without instalments never offers them
    s.enabled["RadioGroupVISTAPRAZO"] = editing && engine_.AcceptsInstalments;
    // A term can be chosen, and instalments generated, only for a term sale; TermSale follows
    // ChooseTermSale and, after a load, the note's ID_PRAZO.
    s.enabled["DBLookupComboBoxPRAZO"] = editing && engine_.TermSale;
    s.enabled["BTNGERAPARCELAS"] = editing && engine_.TermSale;
    s.enabled["BTNCONSULTA"] = browsing;
    s.enabled["BTNINCLUSAO"] = browsing;
    s.enabled["BTNALTERACAO"] = browsing && !engine_.QRYNOTA.IsEmpty();
    s.enabled["BTNEXCLUSAO"] = browsing && !engine_.QRYNOTA.IsEmpty();

    // items
    const bool items = ActiveRows(engine_.QRYNOTA_ITEM) > 0;
    // Viewing an item and altering it exclude each other: the first is for a note at rest, the
    // second for one in edit.
    s.enabled["BTNCONSULTAITEM"] = !editing;
    s.enabled["BTNINCLUSAOITEM"] = editing;
    s.enabled["BTNALTERACAOITEM"] = editing && items;
    s.enabled["BTNEXCLUSAOITEM"] = editing && items;

    // carrier and volumes
    SingleRowButtons(s, editing, engine_.QRYNOTA_TRANSPORTADOR, "TRANSPORTADOR");
    // Choosing a person fills the carrier's row, so the search is available exactly when altering
    // is.
    s.enabled["BTNBUSCATRANSPORTADOR"] = s.enabled["BTNALTERACAOTRANSPORTADOR"];
    ListButtons(s, editing, engine_.QRYNOTA_TRANSPVOLUME, Names::kVolume, false);

    // payments
    const db::Query& pay = engine_.QRYNOTA_PAGAMENTO;
    ListButtons(s, editing, pay, Names::kPayment, false);
    // The grid is locked while a payment is being typed, so that the cursor cannot leave the
    // unfinished row. The same holds for the instalments below.
    s.enabled["DBGridPAGTO"] = !editing || pay.State() == db::DatasetState::Browse;
    s.enabled["DBLookupComboBoxFORMAPAGTO"] = editing && pay.IsEditing();
    s.enabled["DBEditVALOR_PAGAMENTO"] = editing && pay.IsEditing();

    // instalments: shown only for a manual term
    const db::Query& inst = engine_.QRYNOTA_PARCELA;
    const bool instBrowsing = inst.State() == db::DatasetState::Browse;
    const bool instRows = ActiveRows(inst) > 0;
    s.enabled["BTNINCLUSAOPARCELA"] = editing;
    s.enabled["BTNALTERACAOPARCELA"] = editing && instBrowsing && instRows;
    s.enabled["BTNEXCLUSAOPARCELA"] = editing && instBrowsing && instRows;
    // instalmentButtons_ is set by GenerateInstalments for a manual term and reset by a reload, a
    // new note or a change back to a cash sale.
    for (const char* name : Names::kInstalment) s.visible[name] = editing && instalmentButtons_;
    s.enabled["DBGridPARCELA"] = !editing || instBrowsing;

    // pickup and delivery: only while the note is edited
    SingleRowButtons(s, editing, engine_.QRYNOTA_RETIRADA, "RETIRADA");
    SingleRowButtons(s, editing, engine_.QRYNOTA_ENTREGA, "ENTREGA");
    s.enabled["BTNBUSCAPESSOARETIRADA"] = s.enabled["BTNALTERACAORETIRADA"];
    s.enabled["BTNBUSCAPESSOAENTREGA"] = s.enabled["BTNALTERACAOENTREGA"];

    // references
    ListButtons(s, editing, engine_.QRYNOTA_REFERENCIA, Names::kReference, true);
    return s;
}

// ------------------------------------------------------------------ the note

void NotaActions::Reload(int noteId) {
    engine_.LoadNote(noteId);
    // The sale type is not read from a flag of its own: a loaded note with an ID_PRAZO is a term
    // sale.
    engine_.TermSale = !engine_.QRYNOTA.IsEmpty() && !engine_.QRYNOTA.FieldByName("ID_PRAZO").IsNull();
    instalmentButtons_ = false;
}

void NotaActions::NewNote() {
    const db::Query& company = engine_.Dm().QRYUSUARIO;
    auto from = [&](const char* column) {
        // A closed or empty company query yields blanks, so it ends in the first message below
        // instead of a failed field read.
        return company.Active() && !company.IsEmpty() ? Trim(company.FieldByName(column).AsString()) : std::string();
    };
    if (from("DOCUMENTO").empty()) throw std::runtime_error("Usuário do Sistema não encontrado!");
    if (from("IE").empty()) throw std::runtime_error("Inscrição Estadual do Emitente NÃO foi informada !");
    // The issuer is checked before this call, so a refusal leaves the current note untouched.
    engine_.NewNote();
    engine_.TermSale = false;
    instalmentButtons_ = false;
    // With a single CFOP to choose from it is filled in, and its operation nature applied as if
    // the user had picked it.
    if (engine_.QRYCFOP.RecordCount() == 1) {
        engine_.QRYCFOP.First();
        const std::string cfop = IntToStr(engine_.QRYCFOP.FieldByName("CFOP").AsInteger());
        Set(engine_.QRYNOTA, "CFOP1", cfop);
        engine_.ApplyOperationNature(cfop);
    }
    // The joined texts are kept for the following new notes. While there are none, the query runs
    // again each time.
    if (automatic_.empty()) {
        db::Query q(engine_.Dm().CONEXAO, engine_.Dm().Trans, "QRYOBS", "FormNOTA");
        q.SQL.Add("SELECT OBS FROM OBS_NOTA WHERE ATIVO = 'S' AND AUTOMATICO = 'S' ORDER BY ID");
        q.Open();
        std::vector<std::string> texts;
        for (q.First(); !q.Eof(); q.Next()) texts.push_back(Text(q, "OBS"));
        automatic_ = Join(texts, "\r\n");
    }
    Set(engine_.QRYNOTA, "OBS_COMPLEMENTAR", automatic_);
}

// Returns true when the note is now in edit. False means there is no note, or that it was sent
// instead and reloaded.
bool NotaActions::AlterNote() {
    db::Query& n = engine_.QRYNOTA;
    if (n.IsEmpty()) return false;
    if (!Trim(Text(n, "NFE_PROTOCOLO")).empty()) {
        if (engine_.View) engine_.View->ShowPage(kSituationPage);
        throw std::runtime_error("Não pode alterar pois a Nota Fiscal possui o Protocolo de Autorização!");
    }
    // An NFC-e issued offline is offered for sending first. Declining goes on to the edit below,
    // as for other notes.
    if (n.FieldByName("MODELO").AsInteger() == 65 && Trim(Text(n, "CODIGO_EMISSAO")) == "9") {
        if (engine_.View) engine_.View->ShowPage(kSituationPage);
        if (ui::Confirm("ATENÇÃO\r\nNota Fiscal (NFC-e) emitida em Contingência OFFLINE.\r\n\r\nDeseja enviar agora ?")) {
            const int id = engine_.NoteId();
            TNotasFiscais& notes = dfe_.QkNFe1.NotasFiscais();
            // The component's list is emptied first, so that the stored XML is the one note sent.
            notes.Clear();
            notes.LoadFromString(Text(n, "NFE_XML"));
            engine_.SendNote(id);
            Reload(id);
            return false;
        }
    }
    n.Edit();
    // The sentence is rebuilt from the note's stored tax total and the current key and then cut
    // from the observations. It has to match character by character: a text with another amount or
    // key stays, and only the first match is removed.
    const std::string sentence = "Tributos Aproximados R$ " + FormatFloat("0,.00", Amount(n, "TOTAL_TRIBUTOS_VALOR")) +
                                 " Fonte:IBPT " + engine_.Dm().IbptKey;
    std::string obs = Text(n, "OBS_COMPLEMENTAR");
    if (size_t at = obs.find(sentence); at != std::string::npos) {
        obs.erase(at, sentence.size());
        Set(n, "OBS_COMPLEMENTAR", obs);
    }
    engine_.ApplyOperationNature(Text(n, "CFOP1"));
    return true;
}

// Deletes by setting ATIVO to 'N' and then offers to void the number. A note with a protocol is
// refused, whether it was stored already or only turns up when the authority is asked.
void NotaActions::DeleteNote() {
    db::Query& n = engine_.QRYNOTA;
    if (n.IsEmpty()) return;
    const int id = engine_.NoteId();
    auto refuse = [&] {
        if (engine_.View) engine_.View->ShowPage(kSituationPage);
        throw std::runtime_error("Não pode Excluir pois a Nota possui o Protocolo de Autorização!");
    };
    if (!Trim(Text(n, "NFE_PROTOCOLO")).empty()) refuse();
    // a send that timed out may have been authorised: the answer is stored, never lost
    if (engine_.SettledAtAuthority(id)) {
        // Reloaded before refusing, so that the window shows the answer just stored.
        Reload(id);
        refuse();
    }
    if (!ui::Confirm("Confirma Excluir Nota Fiscal ?")) return;
    // Read now, because Reload(0) below takes the note away while the voiding still needs them.
    const int number = n.FieldByName("NUMERO").AsInteger();
    const int model = n.FieldByName("MODELO").AsInteger();
    const int series = n.FieldByName("SERIE").AsInteger();
    {
        // Unlike the child rows' changes, the mark is written at once, in a transaction of its
        // own.
        db::TransactionScope work(engine_.Dm().Trans);
        n.Edit();
        Set(n, "ATIVO", "N");
        n.Post();
        n.ApplyUpdates();
        work.Commit();
    }
    Reload(0);
    const std::string m = IntToStr(model), s = IntToStr(series);
    // Declining leaves the note deleted and its number not voided.
    if (!ui::Confirm("Confirma Inutilizar o Número ?\r\n\r\nModelo: " + m + "\r\n" + "Série: " + s + "\r\n" +
                     "Número: " + IntToStr(number)))
        return;
    registry::VoidedRange range;
    range.serieId = engine_.SeriesId;
    range.model = model;
    range.series = series;
    range.year = DateTime::Now().Year();
    // The range covers just the deleted note's number.
    range.first = range.last = number;
    range.justification = "Exclusão de nota fiscal modelo " + m + " série " + s;
    registry::SeriesVoiding(engine_.Dm()).Void(range);
}

// Validates and stores the note, then offers to send it. Whatever becomes of the sending, the note
// stays saved, is reloaded and is shown on the situation page.
void NotaActions::SaveNote() {
    engine_.ValidateNote();
    engine_.SaveNote();
    const int id = engine_.NoteId();
    ui::Message question;
    question.title = "Confirmação";
    question.text = "Confirma enviar ?";
    question.kind = ui::MsgKind::Confirmation;
    question.buttons = {ui::MsgButton::Yes, ui::MsgButton::No};
    // No is the default, so that a hasty Enter saves without sending.
    question.defaultButton = ui::MsgButton::No;
    std::string missing;
    if (ui::Dialogs().Show(question) == ui::MsgButton::Yes) {
        // This holds the reason why the note was not sent, whether a missing setting or an
        // exception's text. Blank means that it was sent or that the user declined.
        missing = dfe_.MissingSendSettings(engine_.SeriesModel);
        if (missing.empty()) {
            try {
                // The order matters: the document is built from the saved note, its XML is
                // written, and then it is sent.
                engine_.BuildNFe();
                dfe_.SaveNFeXml();
                engine_.SendNote(id);
            } catch (const std::exception& e) {
                // a failure before the authority had it: the note is saved all the same
                missing = e.what();
            }
        }
    }
    Reload(id);
    if (engine_.View) engine_.View->ShowPage(kSituationPage);
    // Thrown last, so that the reload and the page change have happened by the time the message
    // appears.
    if (!missing.empty()) throw std::runtime_error(missing + "\r\n\r\nA nota foi gravada e NÃO foi enviada.");
}

void NotaActions::CancelNote() {
    if (!ui::Confirm(kCancelQuestion)) return;
    // Rows still open for typing are cancelled first; the cached changes are dropped after that.
    for (db::Query* q : {&engine_.QRYNOTA_REFERENCIA, &engine_.QRYNOTA_PAGAMENTO, &engine_.QRYNOTA_TRANSPORTADOR,
                         &engine_.QRYNOTA_TRANSPVOLUME, &engine_.QRYNOTA_PARCELA, &engine_.QRYNOTA_RETIRADA,
                         &engine_.QRYNOTA_ENTREGA})
        if (q->IsEditing()) q->Cancel();
    for (db::Query* q : {&engine_.QRYNOTA_ITEM_ARMA, &engine_.QRYNOTA_ITEM_RASTRO, &engine_.QRYNOTA_TRANSPVOLUME,
                         &engine_.QRYNOTA_TRANSPORTADOR, &engine_.QRYNOTA_PARCELA, &engine_.QRYNOTA_PAGAMENTO,
                         &engine_.QRYNOTA_DESTINATARIO, &engine_.QRYNOTA_REFERENCIA, &engine_.QRYNOTA_ITEM})
        q->CancelUpdates();
    // Read before the note's own edit is cancelled, since that can take a new note's row away.
    const int id = engine_.NoteId();
    if (engine_.QRYNOTA.IsEditing()) engine_.QRYNOTA.Cancel();
    Reload(id);
}

// ------------------------------------------------------------------ totals

void NotaActions::ApplyPercentDiscount() {
    db::Query& items = engine_.QRYNOTA_ITEM;
    if (ActiveRows(items) == 0) {
        if (engine_.View) engine_.View->ShowPage(kItemsPage);
        throw std::runtime_error("Não há Itens!");
    }
    RequireEditors();
    std::string answer = "0,00";
    if (!Editors->InputQuery("Desconto", "Informe o Percentual (%) de Desconto:", answer)) return;
    Money percent;
    // Text that is not a number becomes zero and is refused by the range check below, which
    // accepts anything above 0 up to and including 100.
    if (!Money::TryParse(Trim(answer), percent)) percent = Money();
    if (!(percent > Money() && percent <= Money::FromInt(100)))
        throw std::runtime_error("Percentual (%) inválido!\r\rInforme um número entre ZERO e CEM.");
    // Stops the controls from following the cursor through the loop. As a destructor does the
    // undoing, the list is back at its first row and live again even if an item throws.
    struct Quiet {
        db::Dataset& d;
        explicit Quiet(db::Dataset& d) : d(d) { d.DisableControls(); }
        ~Quiet() {
            d.First();
            d.EnableControls();
        }
    } quiet(items);
    for (items.First(); !items.Eof(); items.Next()) {
        if (!IsActive(items)) continue;
        items.Edit();
        // a discount in cents: the note's total and its instalments stay in cents
        items.FieldByName("VALOR_DESCONTO").SetAsCurrency(Cents(PercentOf(Amount(items, "VALOR_COM_TOTAL"), percent)));
        engine_.CalculateItemTaxes();
        items.Post();
    }
    engine_.RecalculateTotals();
    ui::ShowMessage("Percentual de Desconto aplicado!");
}

// ------------------------------------------------------------------ items

void NotaActions::AddItem() {
    RequireEditors();
    const db::Query& n = engine_.QRYNOTA;
    // Model 55 needs a recipient with a document before its first item; other models go on without
    // one.
    if (n.FieldByName("MODELO").AsInteger() == 55 &&
        (engine_.QRYNOTA_DESTINATARIO.IsEmpty() || Trim(Text(engine_.QRYNOTA_DESTINATARIO, "DOCUMENTO")).empty()))
        throw std::runtime_error("Selecione o Destinatário !");
    if (Trim(Text(n, "CFOP1")).empty() &&
        !Funcoes::ConfirmContinue("Não foi selecionada a Natureza de Operação (CFOP)!"))
        return;
    db::Query& items = engine_.QRYNOTA_ITEM;
    // Counted before the append, and including rows marked as removed: with two active items and
    // one removed, the new item gets number 4.
    const int count = items.RecordCount();
    NewChildRow(items);
    engine_.Dm().ZeroEmptyFloatFields(items, false);
    items.FieldByName("NUM_ITEM").SetAsInteger(count + 1);
    items.FieldByName("ICMS_MODBC").SetAsInteger(3);
    items.FieldByName("INDICA_TOTAL").SetAsInteger(1);
    // The row is still open while the dialog works on it. A yes posts it and updates the totals;
    // otherwise it is cancelled and the totals stay.
    if (Editors->EditItem()) {
        items.Post();
        engine_.RecalculateTotals();
    } else {
        // Read before Cancel takes the row away. The row started with ID 0, so a positive value
        // was given to it meanwhile, and batches entered under that ID must go too.
        const int id = items.FieldByName("ID").AsInteger();
        items.Cancel();
        if (id > 0) RemoveBatchesOf(id);
    }
}

void NotaActions::AlterItem() {
    RequireEditors();
    db::Query& items = engine_.QRYNOTA_ITEM;
    if (ActiveRows(items) == 0) return;
    items.Edit();
    // Stamped before the dialog opens; if the dialog is cancelled, the stamp goes with the rest of
    // the edit.
    Set(items, "ULTIMA_EDICAO", NowStamp());
    if (!Editors->EditItem()) {
        items.Cancel();
        return;
    }
    items.Post();
    // ID and position are both noted before the totals are recalculated, as that may move the
    // cursor. A saved item is found again by its ID; new ones can share ID 0, so for them the
    // position is used.
    const db::Value id = items.FieldByName("ID").GetValue();
    const int row = items.RecNo();
    engine_.RecalculateTotals();
    items.First();
    if (id.AsInt64() <= 0 || !items.Locate("ID", {id})) items.SetRecNo(row);
}

void NotaActions::DeleteItem() {
    db::Query& items = engine_.QRYNOTA_ITEM;
    if (ActiveRows(items) == 0) return;
    if (!ui::Confirm("Confirma Excluir Item selecionado ?")) return;
    // Read before the removal, because an unsaved row no longer exists afterwards.
    const int id = items.FieldByName("ID").AsInteger();
    RemoveRow(items, false);
    if (id > 0) RemoveBatchesOf(id);
    // The cursor may be left on a row marked as removed, so it is moved to one that still counts.
    FirstActive(items);
    engine_.RecalculateTotals();
}

void NotaActions::ViewItem() {
    RequireEditors();
    if (ActiveRows(engine_.QRYNOTA_ITEM) == 0) return;
    // The row is not put in edit and the answer is ignored: the dialog only shows it.
    Editors->EditItem();
}

// ------------------------------------------------------------------ payments

void NotaActions::AddPayment() {
    // The new row stays open for typing until SavePayment posts it or CancelPayment drops it.
    db::Query& p = engine_.QRYNOTA_PAGAMENTO;
    NewChildRow(p);
    Set(p, "AVISTA_APRAZO", "X");
    p.FieldByName("VALOR_TROCO").SetAsInteger(0);
    // Proposes the note's whole total, without subtracting payments already entered.
    p.FieldByName("VALOR_PAGAMENTO").SetAsCurrency(Amount(engine_.QRYNOTA, "VALOR_TOTAL_NOTA"));
    if (engine_.View) engine_.View->FocusField(p, "ID_FORMA_PAGAMENTO");
}

void NotaActions::AlterPayment() {
    if (ActiveRows(engine_.QRYNOTA_PAGAMENTO) > 0) engine_.QRYNOTA_PAGAMENTO.Edit();
}

void NotaActions::DeletePayment() {
    db::Query& p = engine_.QRYNOTA_PAGAMENTO;
    if (ActiveRows(p) == 0 || !ui::Confirm("Confirma Exclusão do Pagamento ?")) return;
    RemoveRow(p, true);
    FirstActive(p);
}

void NotaActions::CancelPayment() {
    if (engine_.QRYNOTA_PAGAMENTO.IsEditing()) engine_.QRYNOTA_PAGAMENTO.Cancel();
}

void NotaActions::SavePayment() {
    // The validation comes first, so an exception from it leaves the payment open for correction.
    engine_.ValidatePayment();
    engine_.QRYNOTA_PAGAMENTO.Post();
}

// Going back to a cash sale clears the term and removes its instalments; the payments are left
// alone. Choosing a term sale only sets the flag, and the instalments come from
// GenerateInstalments.
void NotaActions::ChooseTermSale(bool term) {
    engine_.TermSale = term;
    if (term) return;
    if (Editing()) engine_.QRYNOTA.FieldByName("ID_PRAZO").Clear();
    DeactivateInstalments();
    instalmentButtons_ = false;
}

void NotaActions::ClearTerm() {
    if (Editing()) engine_.QRYNOTA.FieldByName("ID_PRAZO").Clear();
}

void NotaActions::ClearSeller() {
    if (Editing()) engine_.QRYNOTA.FieldByName("ID_VENDEDOR").Clear();
}

// Replaces the instalments with those of the chosen term, and the payments too if the term names a
// payment form.
void NotaActions::GenerateInstalments() {
    db::Query& n = engine_.QRYNOTA;
    if (n.FieldByName("ID_PRAZO").IsNull()) {
        if (engine_.View) engine_.View->FocusField(n, "ID_PRAZO");
        throw std::runtime_error("Selecione o Prazo de Parcelamento para gerar duplicatas!");
    }
    // The old instalments go first, so generating twice does not add them up.
    DeactivateInstalments();
    instalmentButtons_ = false;
    db::Query term(engine_.Dm().CONEXAO, engine_.Dm().Trans, "QRYPRAZO", "FormNOTA");
    term.SQL.Add("SELECT ID, PRAZO, PERC_JURO, ID_FORMAPAGAMENTO, MANUAL, ID_BANCO FROM PRAZO_PARCELAMENTO");
    term.SQL.Add("WHERE ATIVO = 'S' AND ID = :ID");
    term.ParamByName("ID").SetAsInteger(n.FieldByName("ID_PRAZO").AsInteger());
    term.Open();
    // A term that no longer exists or is inactive ends here, with the old instalments already
    // removed.
    if (term.IsEmpty()) return;

    if (TrimRight(Text(term, "MANUAL")) != "S") {
        const std::vector<int> days = TermDays(Text(term, "PRAZO"));
        if (days.empty()) return;
        // PRAZO "30,60,90" with a total of 100.00 issued on 1 March gives 33.34 due on 31 March,
        // 33.33 on 30 April and 33.33 on 30 May. Days and values share the index, so both lists
        // must have the same length.
        const std::vector<Money> values = SplitInCents(Amount(n, "VALOR_TOTAL_NOTA"), int(days.size()));
        const DateTime emission = n.FieldByName("DATA_EMISSAO").AsDateTime();
        db::Query& inst = engine_.QRYNOTA_PARCELA;
        for (size_t k = 0; k < days.size(); ++k) {
            NewChildRow(inst);
            inst.FieldByName("DATA_VENCIMENTO").SetAsDateTime(emission.AddDays(days[k]));
            inst.FieldByName("VALOR_PARCELA").SetAsCurrency(values[k]);
            if (!term.FieldByName("ID_BANCO").IsNull())
                inst.FieldByName("ID_BANCO").SetAsInteger(term.FieldByName("ID_BANCO").AsInteger());
            inst.Post();
        }
    } else {
        // A manual term creates no rows; it shows the buttons with which the user enters them.
        instalmentButtons_ = true;
    }
    // This applies to manual terms as well.
    if (!term.FieldByName("ID_FORMAPAGAMENTO").IsNull()) ReplacePayments(term.FieldByName("ID_FORMAPAGAMENTO").AsInteger());
}

void NotaActions::ReplacePayments(int paymentForm) {
    db::Query& p = engine_.QRYNOTA_PAGAMENTO;
    // All earlier payments give way to a single one for the note's total.
    RemoveRows(p);
    NewChildRow(p);
    Set(p, "AVISTA_APRAZO", "1");
    p.FieldByName("VALOR_TROCO").SetAsInteger(0);
    p.FieldByName("ID_FORMA_PAGAMENTO").SetAsInteger(paymentForm);
    p.FieldByName("VALOR_PAGAMENTO").SetAsCurrency(Amount(engine_.QRYNOTA, "VALOR_TOTAL_NOTA"));
    db::Query& forms = engine_.QRYFORMAGTO;
    forms.First();
    // The payment type code comes from the form's own row; if the form is not in the list,
    // CODIGO_TIPO is not filled in.
    if (forms.Locate("ID", {db::Value(paymentForm)})) Set(p, "CODIGO_TIPO", Text(forms, "CODIGO_NFE"));
    p.Post();
}

void NotaActions::DeactivateInstalments() {
    db::Query& inst = engine_.QRYNOTA_PARCELA;
    // Outside an edit of the note nothing is removed, so a mere change of the sale type cannot
    // touch a saved note's instalments.
    if (Editing()) RemoveRows(inst);
}

void NotaActions::AddInstalment() {
    RequireEditors();
    db::Query& inst = engine_.QRYNOTA_PARCELA;
    NewChildRow(inst);
    // The dialog leaves the row open, so it must be posted or cancelled here in either case.
    if (Editors->EditInstalment()) inst.Post();
    else inst.Cancel();
}

void NotaActions::AlterInstalment() {
    RequireEditors();
    db::Query& inst = engine_.QRYNOTA_PARCELA;
    if (ActiveRows(inst) == 0) return;
    inst.Edit();
    if (Editors->EditInstalment()) inst.Post();
    else inst.Cancel();
}

void NotaActions::DeleteInstalment() {
    db::Query& inst = engine_.QRYNOTA_PARCELA;
    if (ActiveRows(inst) == 0 || !ui::Confirm("Confirma Exclusão da Parcela ?")) return;
    RemoveRow(inst, true);
    FirstActive(inst);
}

// ------------------------------------------------------------------ references, carrier, volumes, places

void NotaActions::AddReference() {
    db::Query& r = engine_.QRYNOTA_REFERENCIA;
    NewChildRow(r);
    const db::Query& d = engine_.QRYNOTA_DESTINATARIO;
    // The recipient's state, document and registration are proposed when there is a recipient; the
    // row stays open and they can be overwritten.
    if (!d.IsEmpty()) {
        r.FieldByName("REFNFP_CODIGO_UF").SetValue(d.FieldByName("UF_CIDADE").GetValue());
        r.FieldByName("REFNFP_CNPJCPF").SetValue(d.FieldByName("DOCUMENTO").GetValue());
        r.FieldByName("REFNFP_IE").SetValue(d.FieldByName("IE").GetValue());
    }
    if (engine_.View) engine_.View->FocusField(r, "REFNFE_CHAVE");
}

void NotaActions::AlterReference() {
    if (ActiveRows(engine_.QRYNOTA_REFERENCIA) > 0) engine_.QRYNOTA_REFERENCIA.Edit();
}

void NotaActions::DeleteReference() {
    db::Query& r = engine_.QRYNOTA_REFERENCIA;
    if (ActiveRows(r) == 0 || !ui::Confirm("Deseja mesmo Excluir o Documento Referenciado ?")) return;
    RemoveRow(r, true);
    FirstActive(r);
}

void NotaActions::CancelReference() {
    // The question is asked only if a row is really open.
    if (engine_.QRYNOTA_REFERENCIA.IsEditing() && ui::Confirm(kCancelQuestion)) engine_.QRYNOTA_REFERENCIA.Cancel();
}

void NotaActions::SaveReference() {
    engine_.ValidateReference();
    engine_.QRYNOTA_REFERENCIA.Post();
}

void NotaActions::CarrierFromPerson() {
    if (!Editing()) return;
    CopyPerson(engine_.QRYNOTA_TRANSPORTADOR,
               {"NOME", "TIPO", "DOCUMENTO", "IE", "CEP", "EX_NOME_CIDADE", "UF_CIDADE", "ID_CIDADE", "ID_PAIS"},
               [](db::Dataset& row, const db::Dataset& person) {
                   // The carrier's address is a single column, so street and number are joined:
                   // "RUA A" and "10" become "RUA A 10".
                   Set(row, "ENDERECO", Text(person, "ENDERECO") + " " + Text(person, "ENDER_NUMERO"));
               });
}

// Copies the listed columns of a chosen person into the single row of q and posts it. The names
// must exist both in PESSOA and in q; what differs between them is left to the callback, which
// runs before the post.
void NotaActions::CopyPerson(db::Query& q, std::initializer_list<const char*> columns,
                             const std::function<void(db::Dataset&, const db::Dataset&)>& more) {
    RequireEditors();
    const int person = Editors->PickPerson();
    if (person <= 0) return;
    db::Query p(engine_.Dm().CONEXAO, engine_.Dm().Trans, "QRYPESSOA", "FormNOTA");
    p.SQL.Add("SELECT * FROM PESSOA WHERE ID = :ID");
    p.ParamByName("ID").SetAsInteger(person);
    p.Open();
    if (p.IsEmpty()) return;
    // The row is opened only once a person has been chosen and found, so backing out changes
    // nothing.
    StartSingleRow(q);
    for (const char* column : columns) q.FieldByName(column).SetValue(p.FieldByName(column).GetValue());
    more(q, p);
    q.Post();
}

void NotaActions::StartSingleRow(db::Query& q) {
    // These lists hold at most one row that counts. Without one a new row is appended, even if a
    // removed one is still there.
    if (ActiveRows(q) == 0) {
        NewChildRow(q);
        return;
    }
    // The cursor may be on a removed row, which must not be edited in place of the active one.
    FirstActive(q);
    q.Edit();
}

void NotaActions::AlterCarrier() {
    if (Editing()) StartSingleRow(engine_.QRYNOTA_TRANSPORTADOR);
}

void NotaActions::DeleteCarrier() {
    db::Query& c = engine_.QRYNOTA_TRANSPORTADOR;
    if (!ui::Confirm("Confirma Excluir dados do Transportador ?") || !Editing() || ActiveRows(c) == 0) return;
    // Moves to the row that counts, since RemoveRow works on the current one.
    FirstActive(c);
    RemoveRow(c, false);
}

void NotaActions::CancelCarrier() {
    if (engine_.QRYNOTA_TRANSPORTADOR.IsEditing() && ui::Confirm(kCancelQuestion))
        engine_.QRYNOTA_TRANSPORTADOR.Cancel();
}

void NotaActions::SaveCarrier() {
    engine_.ValidateCarrier();
    engine_.QRYNOTA_TRANSPORTADOR.Post();
}

void NotaActions::CarrierStateChanged(const std::string& uf) { StateChanged(engine_.QRYNOTA_TRANSPORTADOR, uf); }

// A city belongs to its state, so the old city is dropped. State "EX" gets the fixed city code for
// abroad instead. The country is cleared in both cases, to be filled in again for the new place.
void NotaActions::StateChanged(db::Query& q, const std::string& uf) {
    if (!q.IsEditing()) return;
    Set(q, "UF_CIDADE", uf);
    if (Trim(uf) == "EX") q.FieldByName("ID_CIDADE").SetAsInteger(kCityAbroad);
    else q.FieldByName("ID_CIDADE").Clear();
    q.FieldByName("ID_PAIS").Clear();
}

void NotaActions::AddVolume() {
    NewChildRow(engine_.QRYNOTA_TRANSPVOLUME);
    if (engine_.View) engine_.View->FocusField(engine_.QRYNOTA_TRANSPVOLUME, "QUANTIDADE");
}

void NotaActions::AlterVolume() {
    db::Query& v = engine_.QRYNOTA_TRANSPVOLUME;
    if (ActiveRows(v) == 0) return;
    v.Edit();
    if (engine_.View) engine_.View->FocusField(v, "QUANTIDADE");
}

void NotaActions::DeleteVolume() {
    db::Query& v = engine_.QRYNOTA_TRANSPVOLUME;
    // The question comes before the checks, so it appears even when there is nothing to delete.
    if (!ui::Confirm("Confirma Exclusão do Volume Transportado ?") || !Editing() || ActiveRows(v) == 0) return;
    RemoveRow(v, false);
    FirstActive(v);
}

void NotaActions::CancelVolume() {
    if (engine_.QRYNOTA_TRANSPVOLUME.IsEditing() && ui::Confirm(kCancelQuestion)) engine_.QRYNOTA_TRANSPVOLUME.Cancel();
}

void NotaActions::SaveVolume() {
    engine_.ValidateVolume();
    engine_.QRYNOTA_TRANSPVOLUME.Post();
}

db::Query& NotaActions::Place(bool pickup) const {
    // The two places share their commands, and this choice is all that tells them apart there.
    return pickup ? engine_.QRYNOTA_RETIRADA : engine_.QRYNOTA_ENTREGA;
}

void NotaActions::PlaceFromPerson(bool pickup) {
    // a saved note's places change only inside its edit
    if (!Editing()) return;
    CopyPerson(Place(pickup),
               {"NOME", "TIPO", "DOCUMENTO", "IE", "CEP", "ENDERECO", "ENDER_BAIRRO", "ENDER_COMPLEMENTO",
                "ENDER_NUMERO", "EX_NOME_CIDADE", "UF_CIDADE", "ID_CIDADE", "ID_PAIS"},
               [](db::Dataset& row, const db::Dataset&) { Set(row, "EX_NOME_PAIS", "BRASIL"); });
}

void NotaActions::AlterPlace(bool pickup) {
    if (Editing()) StartSingleRow(Place(pickup));
}

void NotaActions::DeletePlace(bool pickup) {
    db::Query& q = Place(pickup);
    const std::string question = pickup ? "Confirma Exclusão do Loca de RETIRADA ?" : "Confirma Exclusão do Loca de ENTREGA ?";
    if (!ui::Confirm(question) || !Editing() || ActiveRows(q) == 0) return;
    FirstActive(q);
    RemoveRow(q, false);
}

void NotaActions::CancelPlace(bool pickup) {
    db::Query& q = Place(pickup);
    if (q.IsEditing() && ui::Confirm(kCancelQuestion)) q.Cancel();
}

void NotaActions::SavePlace(bool pickup) {
    // Each place has its own validation, and the row is posted only after it returns.
    if (pickup) engine_.ValidatePickup();
    else engine_.ValidateDelivery();
    Place(pickup).Post();
}

void NotaActions::PlaceStateChanged(bool pickup, const std::string& uf) { StateChanged(Place(pickup), uf); }

void NotaActions::PlaceCityChosen(bool pickup, int cityId) {
    db::Query& q = Place(pickup);
    if (!q.IsEditing()) return;
    q.FieldByName("ID_CIDADE").SetAsInteger(cityId);
    // The country follows from the city's own row; an unknown city gives 0.
    q.FieldByName("ID_PAIS").SetAsInteger(CountryOf(cityId));
    Set(q, "EX_NOME_PAIS", "BRASIL");
}

// ------------------------------------------------------------------ calculated fields

Money NotaActions::Additions(const db::Dataset& note) {
    // The three amounts added on top: freight, other costs and insurance. Discounts are not taken
    // into account here.
    return Amount(note, "TOTAL_VALOR_FRETE") + Amount(note, "TOTAL_VALOR_OUTRO") + Amount(note, "TOTAL_VALOR_SEGURO");
}

std::string NotaActions::CstCsosn(const db::Dataset& item, int regime) {
    // Regime 1 reads the ICMSSN column and the others the ICMS one; origin "0" with code "102"
    // gives "0 102".
    return Text(item, "ORIGEM") + " " + Text(item, regime == 1 ? "ICMSSN_TRIBUTACAO" : "ICMS_TRIBUTACAO");
}

// Splits a reference into the parts shown in the list. The access key wins; the separately typed
// columns are used when it is blank, and with neither the parts keep their defaults.
ReferenceParts NotaActions::ReferenceOf(const db::Dataset& reference) {
    ReferenceParts parts;
    auto number = [](const std::string& text) {
        int64_t v = 0;
        // Text that is not a number counts as 0, so an incomplete reference can still be
        // displayed.
        return TryParseInt(text, v) ? int(v) : 0;
    };
    const std::string key = Trim(Text(reference, "REFNFE_CHAVE"));
    if (!key.empty()) {
        // A short key gives blanks for the parts it does not fully reach; substr alone would throw
        // once the start lies beyond the end.
        auto piece = [&](size_t from, size_t length) { return key.size() >= from + length ? key.substr(from, length) : std::string(); };
        // Positions count from 0, after the two digits of the state. A key that starts "352401",
        // then 14 digits of the issuer, "55", "001" and "000000123", gives "2401", model 55,
        // series 1 and number 123.
        parts.yearMonth = piece(2, 4);
        parts.document = Funcoes::FormatDocument(piece(6, 14));
        parts.model = number(piece(20, 2));
        parts.series = number(piece(22, 3));
        parts.number = number(piece(25, 9));
    } else if (!Trim(Text(reference, "REFNFP_AAMM")).empty()) {
        parts.yearMonth = Text(reference, "REFNFP_AAMM");
        parts.document = Funcoes::FormatDocument(Text(reference, "REFNFP_CNPJCPF"));
        parts.model = number(Text(reference, "REFNFP_CODIGO_MODELO"));
        parts.series = number(Text(reference, "REFNFP_SERIE"));
        parts.number = number(Text(reference, "REFNFP_NUMERO"));
    }
    return parts;
}

std::string NotaActions::CityName(int cityId) const {
    db::Query q(engine_.Dm().CONEXAO, engine_.Dm().Trans, "QRYCALCULA", "FormNOTA");
    q.SQL.Add("SELECT NOME FROM CIDADE WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(cityId);
    q.Open();
    return q.IsEmpty() ? std::string() : Text(q, "NOME");
}

int NotaActions::CountryOf(int cityId) const {
    db::Query q(engine_.Dm().CONEXAO, engine_.Dm().Trans, "QRYCALCULA", "FormNOTA");
    q.SQL.Add("SELECT ID_PAIS FROM CIDADE WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(cityId);
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName("ID_PAIS").AsInteger();
}

void NotaActions::OpenCities(db::Query& q, int cityId, const std::string& uf) {
    // Closed before its text and parameters are replaced, because the same query serves each
    // choice of state or city.
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT ID, ID_PAIS, NOME, UF FROM CIDADE");
    // A known city is fetched alone; otherwise the whole state is listed.
    if (cityId >= 1) {
        q.SQL.Add("WHERE ID = :ID");
        q.ParamByName("ID").SetAsInteger(cityId);
    } else if (!Trim(uf).empty()) {
        q.SQL.Add("WHERE UF = :UF");
        q.ParamByName("UF").SetAsString(Trim(uf));
    } else {
        // With neither city nor state the query still opens, so the bound control has a dataset,
        // but it asks for ID 0, below the IDs accepted above.
        q.SQL.Add("WHERE ID = 0");
    }
    q.SQL.Add("ORDER BY NOME");
    q.Open();
}

// ------------------------------------------------------------------ rows

void NotaActions::NewChildRow(db::Dataset& q) {
    q.Append();
    q.FieldByName("ID").SetAsInteger(0);
    q.FieldByName("ID_NOTA").SetAsInteger(0);
    Set(q, "ATIVO", "S");
    Set(q, "DATA_CADASTRO", NowStamp());
}

bool NotaActions::IsUnsaved(const db::Dataset& q) {
    // Either sign is enough: a row added in this session, or one that has no ID yet.
    return q.RowStatus() == db::UpdateStatus::Inserted || q.FieldByName("ID").AsInteger() <= 0;
}

void NotaActions::RemoveRows(db::Dataset& q) {
    // An open row is cancelled first, as the loop moves the cursor and changes rows itself.
    if (q.IsEditing()) q.Cancel();
    q.First();
    while (!q.Eof()) {
        if (IsUnsaved(q)) {
            q.Delete();
            // Delete makes the next row the current one; a Next here would skip it.
            continue;
        }
        if (IsActive(q)) RemoveRow(q, true);
        q.Next();
    }
}

void NotaActions::RemoveRow(db::Dataset& q, bool stamp) {
    // Any unfinished typing in the row is given up. If that was a new row, the cancel may leave
    // nothing to remove, hence the check that follows.
    if (q.IsEditing()) q.Cancel();
    if (q.IsEmpty()) return;
    if (IsUnsaved(q)) {
        q.Delete();
        return;
    }
    // A saved row is kept and marked, so that the change reaches the database with the note;
    // deleting it here would lose the mark.
    q.Edit();
    Set(q, "ATIVO", "N");
    if (stamp) Set(q, "ULTIMA_EDICAO", NowStamp());
    q.Post();
}

// Reads the values by row number and never moves the cursor, so UpdateButtons can call it at any
// moment. A closed dataset has 0 rows, and one without an ATIVO column counts them all.
int NotaActions::ActiveRows(const db::Dataset& q) {
    if (!q.Active()) return 0;
    const db::Field* active = q.FindField("ATIVO");
    if (!active) return q.RecordCount();
    int n = 0;
    for (int row = 0; row < q.RecordCount(); ++row)
        n += Trim(q.ValueAt(row, *active).AsString()) == "S";
    return n;
}

// Callers pass only an ID above zero: new items can share ID 0, which would not tell one item's
// batches from another's.
void NotaActions::RemoveBatchesOf(int itemRowId) {
    db::Query& q = engine_.QRYNOTA_ITEM_RASTRO;
    if (q.IsEditing()) q.Cancel();
    q.First();
    while (!q.Eof()) {
        if (q.FieldByName("ID_NOTA_ITEM").AsInteger() == itemRowId && IsActive(q)) {
            // Asked before the removal, because afterwards the cursor may already be on another
            // row.
            const bool dropped = IsUnsaved(q);
            RemoveRow(q, true);
            if (dropped) continue;  // the next row took its place
        }
        q.Next();
    }
}

// Leaves the cursor on the first row that counts; false means there is none and the cursor is at
// the end.
bool NotaActions::FirstActive(db::Dataset& q) {
    for (q.First(); !q.Eof(); q.Next())
        if (IsActive(q)) return true;
    return false;
}

}  // namespace qk::invoicing
