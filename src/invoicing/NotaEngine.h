#pragma once
#include <string>
#include <unordered_map>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"
#include "platform/ui/Dialogs.h"

namespace qk::app {
class TDM;
}

namespace qk::registry {
class MovedItems;
}

namespace qk::invoicing {

class TDM_DFE;
class NotaEngine;

// What the invoice window does for the engine's checks. Set by the window;
// a hidden engine has none.
class NoteView {
public:
    virtual ~NoteView() = default;
    // Brings the page of that caption (and the pages holding it) to the front.
    virtual void ShowPage(const std::string& caption) = 0;
    // Puts the input focus on the control of that column.
    virtual void FocusField(const db::Dataset& dataset, const std::string& column) = 0;
    // The recipient line of the note changed.
    virtual void ShowRecipientSummary() {}
};

// The recipient editor, run modally on the engine's recipient row: its save
// calls ValidateRecipient and stays open on a refusal. True for OK.
class RecipientEditorPort {
public:
    virtual ~RecipientEditorPort() = default;
    virtual bool EditRecipient(NotaEngine& engine, bool indicatorEnabled) = 0;
};

// The question after a failed send attempt while no protocol is stored: Yes
// sends again, any other answer ends the send.
class SendFailureQuestion {
public:
    virtual ~SendFailureQuestion() = default;
    virtual ui::MsgButton Ask() = 0;
};

// Told when a note's authorisation, or its offline issue, is committed with
// its accounts and stock still to be made, right before they are: a test ends
// the program there. The program sets none.
class PostingsDueWatch {
public:
    virtual ~PostingsDueWatch() = default;
    virtual void PostingsDue(int noteId) = 0;
};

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
    // Active payment forms and sellers.
    db::Query QRYFORMAGTO, QRYVENDEDOR;

    NoteView* View = nullptr;
    RecipientEditorPort* RecipientEditor = nullptr;
    PostingsDueWatch* DueWatch = nullptr;
    // The window's "A Prazo" choice.
    bool TermSale = false;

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

    // The product of a code, barcode or scale label becomes the item in
    // insert state; no product leaves ID_ITEM empty. Computes nothing.
    void LookupItem(const std::string& code, double quantity);
    // The total and taxes of the item being edited, from its columns.
    void CalculateItemTaxes();
    // Leaving a PIS or COFINS base ("PIS", "COFINS"): its value from the rate.
    void ContributionBaseLeft(const std::string& tax);

    // The checks before a save, in order; a refusal raises its message, a
    // declined question aborts silently (app::EAbort).
    void ValidateNote();
    void ValidatePaymentTotal();
    // Every text of the issuer, the recipient, the places and the active items
    // within what the NF-e takes: a note saved before, or imported, is
    // refused here before it is built.
    void ValidateWidths();
    // Each child row's checks before its editor posts it.
    void ValidateCarrier();
    void ValidateVolume();
    void ValidateReference();
    void ValidateInstalment();
    void ValidatePickup();
    void ValidateDelivery();
    void ValidatePayment();
    void ValidateItem();
    void ValidateRecipient();
    // The recipient from a typed CPF or CNPJ, completed in the recipient editor.
    void SetRecipientDocument(const std::string& document, const std::string& indicator);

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
    // is raised; every other failure is shown and offered for a retry, by
    // the question given or the invoice window's Yes/No. Returns the answer
    // that ended the send after a failure (Cancel when the protocol was
    // already stored), None when no failure ended it.
    ui::MsgButton SendNote(int noteId, SendFailureQuestion* question = nullptr);
    // Stores the protocol and the processed XML, for an authorisation (100,
    // 150) with the mark that the note's accounts and stock movements are due
    // (committed first), then those postings in their own transaction, which
    // takes the mark out: a failure or a stop between the two leaves them due,
    // for SendNote's retry, the next start or the next opening of the notes
    // (FinishDuePostings). A denial (110, 301, 302, 303) is stored with
    // SITUACAO "D" and nothing else. Repeatable: a second run updates.
    void PostAuthorizedNote(int noteId, int cStat, const std::string& reason, const std::string& protocol,
                            const std::string& when, const std::string& xml);
    // The XML kept for a note; a note issued offline (CODIGO_EMISSAO 9) is
    // posted as PostAuthorizedNote posts an authorisation.
    void StoreNoteXml(int noteId, const std::string& xml);
    // The due postings of that note, loaded as committed; false when none
    // were due (another station made them).
    bool FinishPostings(int noteId);
    // A note sent once may stand authorised at the authority though its
    // answer never came back. Before such a note is removed the authority is
    // asked; an authorisation or denial found is stored. True when the note
    // holds a protocol now. A consultation that fails raises. With a key,
    // that key is asked instead (the note's other emission of one number):
    // found settled, the note takes that key and its emission type back.
    bool SettledAtAuthority(int noteId, const std::string& key = {});
    void StoreCancellation(int noteId, const std::string& justification, const std::string& xml);

    static bool IsAuthorisation(int cStat);
    static bool IsDenial(int cStat);

    int NoteId() const;
    app::TDM& Dm() const { return dm_; }

    // The operation nature's standard text already stands in the additional
    // information, with its "????" places filled in or not.
    static bool HoldsStandardText(const std::string& obs, const std::string& standard);
    // `line` below `text`, the text's own line breaks at its ends dropped.
    static std::string WithLine(const std::string& text, const std::string& line);
    // The additional information as the NF-e carries it: each line break a ";".
    static std::string ComplementaryText(const std::string& obs);
    // Refuses a complementary text longer than the NF-e takes.
    static void ValidateComplementaryText(const std::string& info);

private:
    // What the taxes need of a product beyond the item row.
    struct ProductBasis {
        bool discountOffBase = false, freightInBase = false, insuranceInBase = false, othersInBase = false;
        Money pisUnitBase, cofinsUnitBase;  // per unit; 0 when the base is the item total
    };
    const ProductBasis& BasisOf(int itemId);
    static ProductBasis ReadBasis(const db::Dataset& product);
    void Page(const char* caption);
    void Focus(const db::Dataset& d, const char* column);
    void ValidatePlace(db::Query& q, bool pickup);
    void ValidatePlaceWidths(db::Query& q, bool pickup);

    void OpenLists();
    void ComposeAccessKey();
    void AssignChildIds(db::Query& q, const std::string& table, bool activeOnly);

    void EnsureLoaded(int noteId);
    // The note's accounts and stock movements while they are due; false when
    // they were not.
    bool PostAccountsAndStock();
    void PostAccounts(int noteId, int person);
    void PostStock(const DateTime& emission, registry::MovedItems& moved);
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

    db::Query QRYBUSCAITEM, QRYCALCULA;
    std::unordered_map<int, ProductBasis> products_;
    // The row and the quantity and price its last tax computation used.
    struct Computed {
        bool valid = false;
        int recNo = 0, itemId = 0;
        double quantity = 0, price = 0;
    } computed_;
};

}  // namespace qk::invoicing
