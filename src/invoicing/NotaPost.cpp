// What follows an authority's protocol: the protocol and the processed XML
// stored first, with the mark that the note's accounts and stock movements are
// due, then those postings, which take the mark out with their own commit.

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/DM.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "operations/Accounts.h"
#include "operations/StockMovements.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/StockBalance.h"

namespace qk::invoicing {

using namespace rows;

namespace {

// Written in the transaction of what makes the note's accounts and stock due,
// so that a program stopped before they are made leaves it for the next start.
void MarkPostingsDue(db::Transaction& trans, int noteId) {
    // Runs in the caller's transaction and does not commit. A note can be marked more than once,
    // for instance at offline issue and again at authorisation; the delete in PostAccountsAndStock
    // goes by note and takes all its marks.
    db::ExecuteStatement(trans,
                         db::ParseParams("INSERT INTO NOTA_LANCAMENTO_PENDENTE (ID, ID_NOTA) VALUES "
                                         "(GEN_ID(GEN_NOTA_LANCAMENTO_PENDENTE, 1), :IDNOTA)"),
                         {noteId}, nullptr, nullptr);
}

}  // namespace

bool NotaEngine::IsAuthorisation(int cStat) { return cStat == 100 || cStat == 150; }
// The two lists do not overlap, and a status in neither is refused by PostAuthorizedNote.
bool NotaEngine::IsDenial(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

// Reuses the note in memory when it is the one asked for and loads it otherwise. QRYNOTA is tested
// again after loading, so callers can edit its row without checking for an empty one.
void NotaEngine::EnsureLoaded(int noteId) {
    if (QRYNOTA.IsEmpty() || NoteId() != noteId) LoadNote(noteId);
    if (QRYNOTA.IsEmpty()) throw std::runtime_error("Nota Fiscal não encontrada: " + IntToStr(noteId));
}

// Stores the XML for every note, but goes on to the postings only for offline issue; other notes
// wait for PostAuthorizedNote. The mark and the XML share one commit, so neither is stored without
// the other.
void NotaEngine::StoreNoteXml(int noteId, const std::string& xml) {
    EnsureLoaded(noteId);
    // A note issued in offline contingency is a sale made: its accounts and stock
    // move now; its authorisation later finds the same rows and only updates them.
    const bool offline = Trim(Text(QRYNOTA, "CODIGO_EMISSAO")) == "9";
    db::TransactionScope work(dm_.Trans);
    if (offline) MarkPostingsDue(dm_.Trans, noteId);
    QRYNOTA.Edit();
    Set(QRYNOTA, "NFE_XML", xml);
    QRYNOTA.Post();
    QRYNOTA.ApplyUpdates();
    work.Commit();
    if (!offline) return;
    // Told after the commit, when the mark really exists, and before the postings, so the watcher
    // already knows of the note if they throw.
    if (DueWatch) DueWatch->PostingsDue(noteId);
    PostAccountsAndStock();
}

// Changes only the note's own row, with status, justification and XML in one commit. Receivables
// and stock movements are not touched by this method.
void NotaEngine::StoreCancellation(int noteId, const std::string& justification, const std::string& xml) {
    EnsureLoaded(noteId);
    db::TransactionScope work(dm_.Trans);
    QRYNOTA.Edit();
    Set(QRYNOTA, "SITUACAO", "C");
    Set(QRYNOTA, "OBS_CANCELAMENTO", justification);
    Set(QRYNOTA, "NFE_XML_CANCELA", xml);
    QRYNOTA.Post();
    QRYNOTA.ApplyUpdates();
    work.Commit();
}

// Runs in two stages with separate commits: first the protocol and XML, then the accounts and
// stock. An exception from the second stage reaches the caller with the first already stored, and
// the mark left behind lets FinishPostings complete the work.
void NotaEngine::PostAuthorizedNote(int noteId, int cStat, const std::string& reason, const std::string& protocol,
                                    const std::string& when, const std::string& xml) {
    if (!IsAuthorisation(cStat) && !IsDenial(cStat))
        throw std::runtime_error("O status " + IntToStr(cStat) + " não autoriza a Nota Fiscal: " + reason);
    EnsureLoaded(noteId);

    // The authorisation is kept whatever happens to the postings after it.
    {
        // The note's cached row is saved before it is edited. If the transaction fails, it is put
        // back, so the screen and later calls do not see a protocol the database never took.
        auto kept = QRYNOTA.KeepCachedRows();
        try {
            db::TransactionScope work(dm_.Trans);
            QRYNOTA.Edit();
            QRYNOTA.FieldByName("NFE_CSTAT").SetAsInteger(cStat);
            Set(QRYNOTA, "NFE_XMOTIVO", reason);
            Set(QRYNOTA, "NFE_PROTOCOLO", protocol);
            Set(QRYNOTA, "NFE_PROTDATAHORA", when);
            Set(QRYNOTA, "NFE_XML", xml);
            // a denied note is closed for good: no accounts, stock or print
            if (IsDenial(cStat)) Set(QRYNOTA, "SITUACAO", "D");
            QRYNOTA.Post();
            QRYNOTA.ApplyUpdates();
            // A denied note gets no mark, so a later FinishPostings finds nothing due for it.
            if (IsAuthorisation(cStat)) MarkPostingsDue(dm_.Trans, noteId);
            work.Commit();
        } catch (...) {
            QRYNOTA.RestoreCachedRows(std::move(kept));
            throw;
        }
    }
    if (!IsAuthorisation(cStat)) return;
    if (DueWatch) DueWatch->PostingsDue(noteId);
    // The result is ignored on purpose of the protocol: false only means that the mark was already
    // gone, taken by another station's postings.
    PostAccountsAndStock();
}

bool NotaEngine::FinishPostings(int noteId) {
    // the rows as committed: another station may have posted the note since it was read
    LoadNote(noteId);
    if (QRYNOTA.IsEmpty()) throw std::runtime_error("Nota Fiscal não encontrada: " + IntToStr(noteId));
    return PostAccountsAndStock();
}

// Posts the note currently loaded. Returns true once the mark has been taken and the work
// committed, even when the CFOP asks for neither accounts nor stock, and false when no mark was
// due.
bool NotaEngine::PostAccountsAndStock() {
    const DateTime emission = QRYNOTA.FieldByName("DATA_EMISSAO").AsDateTime();
    bool duplicates = false, stock = false;
    {
        db::Query nature(dm_.CONEXAO, dm_.Trans, "QRYNATUREZA", "FormNOTA");
        nature.SQL.Add("SELECT GERA_DUPLICATA, EXP_ESTOQUE FROM NATUREZA_OPERACAO WHERE CFOP = :CFOP");
        nature.ParamByName("CFOP").SetAsInteger(AsIntegerOr(Trim(Text(QRYNOTA, "CFOP1")), -1));
        nature.Open();
        duplicates = Trim(Text(nature, "GERA_DUPLICATA")) == "S";
        stock = Trim(Text(nature, "EXP_ESTOQUE")) == "S";
    }
    const int noteId = NoteId();
    // Zero stands for a note without a recipient, and is passed on as the person of its
    // receivables.
    const int person = QRYNOTA_DESTINATARIO.IsEmpty() ? 0 : QRYNOTA_DESTINATARIO.FieldByName("ID_PESSOA").AsInteger();
    // balances to rebuild once the postings are committed
    registry::MovedItems moved;
    // The postings write new account and movement ids into these cached rows. After a failure
    // those ids would point to entries that were never committed, and a retry would try to update
    // them instead of inserting, so both sets are restored before the exception goes on.
    auto keptParcels = QRYNOTA_PARCELA.KeepCachedRows();
    auto keptItems = QRYNOTA_ITEM.KeepCachedRows();
    try {
        db::TransactionScope work(dm_.Trans);
        // Taken first: a station making the same postings waits here until this
        // one commits, and then finds none due.
        if (db::ExecuteStatement(dm_.Trans,
                                 db::ParseParams("DELETE FROM NOTA_LANCAMENTO_PENDENTE WHERE ID_NOTA = :IDNOTA"),
                                 {noteId}, nullptr, nullptr) == 0)
            return false;
        if (duplicates && !QRYNOTA_PARCELA.IsEmpty()) PostAccounts(noteId, person);
        if (stock) PostStock(emission, moved);
        // The removal of the mark and the postings become final together; a failure before this
        // point leaves the mark for another attempt.
        work.Commit();
    } catch (...) {
        QRYNOTA_PARCELA.RestoreCachedRows(std::move(keptParcels));
        QRYNOTA_ITEM.RestoreCachedRows(std::move(keptItems));
        throw;
    }
    // Outside the try block because the postings are already committed: an error while rebuilding
    // balances must not put back rows without their ids.
    moved.RecalculateBalances();
    return true;
}

// One receivable per instalment, updated or deactivated once it has one.
void NotaEngine::PostAccounts(int noteId, int person) {
    operations::Accounts accounts(dm_);
    const std::string invoice = "NOTA SÉRIE " + Text(QRYNOTA, "SERIE") + " NÚMERO " + Text(QRYNOTA, "NUMERO");
    int count = 0;
    for (QRYNOTA_PARCELA.First(); !QRYNOTA_PARCELA.Eof(); QRYNOTA_PARCELA.Next()) {
        // Counts every instalment, inactive ones included, so numbers follow the position in the
        // note: with the second of three inactive, the new receivables are 1 and 3.
        ++count;
        db::Query& p = QRYNOTA_PARCELA;
        const int account = p.FieldByName("ID_CONTA").AsInteger();
        // An inactive instalment removes the account it had, and one that never had an account is
        // passed over.
        if (!IsActive(p)) {
            if (account > 0) accounts.DeleteAccount(account);
        } else if (account > 0) {
            // Only person, amount and due date are sent; the instalment number and invoice text
            // are given when the account is inserted.
            accounts.UpdateAccount({.Id = account,
                                    .IdPessoa = person,
                                    .Valor = Amount(p, "VALOR_PARCELA"),
                                    .Vencimento = p.FieldByName("DATA_VENCIMENTO").AsDateTime()});
        } else {
            const int id = accounts.InsertAccount({.GenerateId = true,
                                                   .PR = "R",
                                                   .IdNota = noteId,
                                                   .IdPessoa = person,
                                                   .IdBanco = p.FieldByName("ID_BANCO").AsInteger(),
                                                   .Valor = Amount(p, "VALOR_PARCELA"),
                                                   .Vencimento = p.FieldByName("DATA_VENCIMENTO").AsDateTime(),
                                                   .Parcela = count,
                                                   .Fatura = invoice,
                                                   .NfeChave = Text(QRYNOTA, "NFE_CHAVE")});
            // Storing the id is what makes a later run update this account instead of inserting a
            // second one. It stays in the cache until ApplyUpdates below, inside the caller's
            // transaction.
            p.Edit();
            p.FieldByName("ID_CONTA").SetAsInteger(id);
            p.Post();
        }
    }
    QRYNOTA_PARCELA.ApplyUpdates();
}

// One movement per item of a stock-moving group; the items and months moved
// go into `moved`.
void NotaEngine::PostStock(const DateTime& emission, registry::MovedItems& moved) {
    operations::StockMovements movements(dm_);
    const std::string direction = Trim(Text(QRYNOTA, "ES"));
    for (QRYNOTA_ITEM.First(); !QRYNOTA_ITEM.Eof(); QRYNOTA_ITEM.Next()) {
        db::Query& i = QRYNOTA_ITEM;
        const int item = i.FieldByName("ID_ITEM").AsInteger();
        if (!ItemMovesStock(item)) continue;
        const int movement = i.FieldByName("ID_MOVIMENTO").AsInteger();
        // Holds the item and date the movement had before it was changed or deleted. If it moves
        // from one product in March to another in April, both balances need rebuilding, so both
        // pairs are added to moved below.
        std::optional<operations::MovedItem> before;
        if (!IsActive(i)) {
            if (movement > 0) before = movements.DeleteMovement(movement);
        } else if (movement > 0) {
            before = movements.UpdateMovement({.Id = movement,
                                               .Quantidade = i.FieldByName("QUANTIDADE_COM").AsFloat(),
                                               .ValorUnitario = i.FieldByName("VALOR_COM_UNITARIO").AsFloat(),
                                               .ES = direction,
                                               .IdItem = item,
                                               .IdUnidade = i.FieldByName("ID_UNIDADE").AsInteger(),
                                               .DataMovimento = emission});
        } else {
            const int id = movements.InsertMovement({.Apply = true,
                                                     .ES = direction,
                                                     .IdItem = item,
                                                     .IdUnidade = i.FieldByName("ID_UNIDADE").AsInteger(),
                                                     .Quantidade = i.FieldByName("QUANTIDADE_COM").AsFloat(),
                                                     .ValorUnitario =
                                                         i.FieldByName("VALOR_COM_UNITARIO").AsFloat(),
                                                     .DataMovimento = emission});
            // As with the receivables, the stored id turns the next run into an update of the same
            // movement.
            i.Edit();
            i.FieldByName("ID_MOVIMENTO").SetAsInteger(id);
            i.Post();
        }
        moved.Add(item, emission);
        if (before) moved.Add(before->IdItem, before->DataMovimento);
    }
    QRYNOTA_ITEM.ApplyUpdates();
}

// The inner JOIN means that a product without a group returns no row and so moves no stock, unlike
// BasisOf, which keeps such a product. PostStock calls this once for each item row.
bool NotaEngine::ItemMovesStock(int itemId) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYGRUPO", "FormNOTA");
    q.SQL.Add("SELECT G.MOVIMENTA_NOTA FROM ESTOQUE_ITEM I JOIN ESTOQUE_GRUPO G ON G.ID = I.ID_GRUPO");
    q.SQL.Add("WHERE I.ID = :ID");
    q.ParamByName("ID").SetAsInteger(itemId);
    q.Open();
    return !q.IsEmpty() && Trim(Text(q, "MOVIMENTA_NOTA")) == "S";
}

}  // namespace qk::invoicing
