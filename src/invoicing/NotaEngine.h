#pragma once
#include <string>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}

namespace qk::invoicing {

class TDM_DFE;

// The issuing engine of one series: a note and its child rows held in one
// query per table, from creation to an authorised note with its accounts
// and stock. The invoice window and the point of sale drive it; it shows
// nothing itself but the fiscal module's status window.
class NotaEngine {
public:
    // Reads the series; "Série NÃO encontrada!" when there is none.
    NotaEngine(app::TDM& dm, TDM_DFE& dfe, int seriesId);
    NotaEngine(const NotaEngine&) = delete;
    NotaEngine& operator=(const NotaEngine&) = delete;

    db::Query QRYNOTA, QRYNOTA_ITEM, QRYNOTA_ITEM_ARMA, QRYNOTA_ITEM_RASTRO, QRYNOTA_DESTINATARIO,
        QRYNOTA_REFERENCIA, QRYNOTA_PAGAMENTO, QRYNOTA_PARCELA, QRYNOTA_TRANSPORTADOR, QRYNOTA_TRANSPVOLUME,
        QRYNOTA_RETIRADA, QRYNOTA_ENTREGA;
    // The operation natures a note may take (only its own once authorised).
    db::Query QRYCFOP;

    int SeriesId = 0;
    int SeriesModel = 0;
    int SeriesNumber = 0;
    int CashRegisterNumber = 0;
    std::string ApproxTaxTemplate;
    bool RegistryAccess = false;
    bool RegistryInsert = false;
    bool AcceptsInstalments = false;
    bool AcceptsDownPayment = false;
    bool DebtConfession = false;
    std::string DebtConfessionText;
    std::string AutomaticObservations;
    int MaxQuantityDecimals = 0;
    int MaxUnitPriceDecimals = 2;

    int GetSeries() const { return SeriesNumber; }
    int GetCashRegisterNumber() const { return CashRegisterNumber; }
    bool GetAcceptsInstalments() const { return AcceptsInstalments; }
    bool GetAcceptsDownPayment() const { return AcceptsDownPayment; }
    bool GetRegistryAccess() const { return RegistryAccess; }
    bool GetRegistryInsert() const { return RegistryInsert; }

    // The note of that ID with its active child rows; 0 empties every query.
    void LoadNote(int noteId);
    // A new note of the series, in insert state, with its defaults.
    void NewNote();
    // The person becomes the recipient (one row at most); the destination
    // code follows. Only while the note is being edited.
    void CopyRecipient(int personId);
    void SetDestinationCode();

    // The totals of the active items, written into the note being edited.
    void RecalculateTotals();
    // The defaults of the operation nature of that CFOP; none: nothing changes.
    void ApplyOperationNature(const std::string& cfop);
    // The approximate-tax sentence, in place of the one already there.
    void FillApproxTaxesText();

    // Writes the note and its rows in one transaction; the first save takes
    // the ID and the series' next number under the series' row lock and
    // composes the access key. A failure undoes the database work only: the
    // typed note stays, without the ID, number and key the attempt gave it.
    void SaveNote();

    // The saved note as the NF-e component's only document, built from the rows.
    void BuildNFe();

    // Sends the built note and follows the answer to its protocol. Once a
    // request has left, a retry consults the key before sending again, and a
    // receipt obtained is polled again. Only "Nota Fiscal Não selecionada!"
    // is raised; every other failure is shown and offered for a retry.
    void SendNote(int noteId);
    // Stores the protocol and the processed XML (committed first), then for
    // an authorisation (100, 150) the note's accounts and stock movements in
    // their own transaction; a denial (110, 301, 302, 303) is stored with
    // SITUACAO "D" and nothing else. Repeatable: a second run updates.
    void PostAuthorizedNote(int noteId, int cStat, const std::string& reason, const std::string& protocol,
                            const std::string& when, const std::string& xml);
    void StoreNoteXml(int noteId, const std::string& xml);
    void StoreCancellation(int noteId, const std::string& justification, const std::string& xml);

    static bool IsAuthorisation(int cStat);
    static bool IsDenial(int cStat);

    int NoteId() const;

private:
    void OpenLists();
    void LockSeries(db::Query& lock);
    void ComposeAccessKey();
    void AssignChildIds(db::Query& q, const std::string& table, bool activeOnly);

    void EnsureLoaded(int noteId);
    void PostAccountsAndStock();
    bool ItemMovesStock(int itemId);
    bool StoredProtocol(int noteId);
    bool Consult(int noteId, std::string& title);
    void Conclude(int noteId, int cStat, const std::string& reason, const std::string& protocol, const DateTime& when,
                  std::string& title);
    void PrintAuthorised(std::string& title);

    void BuildIdentification();
    void BuildParties();
    void BuildItems();
    void BuildTotalsAndRest();

    app::TDM& dm_;
    TDM_DFE& dfe_;
};

}  // namespace qk::invoicing
