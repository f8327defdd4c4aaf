#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "platform/text/Money.h"

namespace qk::db {
class Dataset;
class Query;
}  // namespace qk::db

namespace qk::invoicing {

class NotaEngine;
class TDM_DFE;

// The dialogs the invoice window's actions open, each modal on the engine's
// current row. The window gives its own; a hidden run has none.
class NoteEditors {
public:
    virtual ~NoteEditors() = default;
    // The item editor on the current item, in the state the caller put it; true for OK.
    virtual bool EditItem() = 0;
    // The instalment editor on the current instalment; true for OK.
    virtual bool EditInstalment() = 0;
    // The person search; the chosen person's ID, 0 when none was chosen.
    virtual int PickPerson() = 0;
    // A one-line input box; false when cancelled.
    virtual bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) = 0;
};

// Which controls of the invoice window are enabled and shown, by control
// name. A control not named keeps what it had.
struct ControlStates {
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> visible;
    bool Enabled(const std::string& name) const;
    bool Visible(const std::string& name) const;
};

// The parts of a referenced document: from its access key, or from the
// producer's paper note.
struct ReferenceParts {
    std::string yearMonth;
    std::string document;  // masked
    int model = 0, series = 0, number = 0;
};

// What the invoice window does, without its widgets: the enabling rules,
// the note's actions, the discount, the instalments of a term and the child
// rows' buttons. The window binds controls and calls these.
class NotaActions {
public:
    NotaActions(NotaEngine& engine, TDM_DFE& dfe);

    NoteEditors* Editors = nullptr;

    // Every control's state for the note's and its child rows' states.
    ControlStates UpdateButtons() const;

    // --- the note -----------------------------------------------------------------------
    // Loads the note (0: none) and the cash/term choice that goes with it.
    void Reload(int noteId);
    // A new note with the operation nature and automatic observations; the
    // window then asks for the recipient.
    void NewNote();
    // False when the action ended without editing (an offline NFC-e sent).
    bool AlterNote();
    // Refusal, question, and the note set inactive; then the voiding of its number.
    void DeleteNote();
    // Checks, save, "Confirma enviar ?" and the send.
    void SaveNote();
    // "Deseja mesmo Cancelar ?"; Yes drops every change and reloads.
    void CancelNote();

    // The automatic observations held for the window's lifetime.
    const std::string& AutomaticObservations() const { return automatic_; }

    // --- totals ---------------------------------------------------------------------------
    // Asks for a percentage and discounts every item by it, in cents.
    void ApplyPercentDiscount();

    // --- items ------------------------------------------------------------------------------
    void AddItem();
    void AlterItem();
    void DeleteItem();
    void ViewItem();

    // --- payments and instalments ---------------------------------------------------------
    void AddPayment();
    void AlterPayment();
    void DeletePayment();
    void CancelPayment();
    void SavePayment();
    // "A Vista" (false) or "A Prazo" (true) chosen.
    void ChooseTermSale(bool term);
    void ClearTerm();
    void ClearSeller();
    // The instalments of the note's term and its payment.
    void GenerateInstalments();
    // Every instalment gone (unsaved) or inactive (saved), while editing.
    void DeactivateInstalments();
    void AddInstalment();
    void AlterInstalment();
    void DeleteInstalment();
    bool InstalmentButtonsShown() const { return instalmentButtons_; }

    // --- references, carrier, volumes, places ---------------------------------------------
    void AddReference();
    void AlterReference();
    void DeleteReference();
    void CancelReference();
    void SaveReference();
    void CarrierFromPerson();
    void AlterCarrier();
    void DeleteCarrier();
    void CancelCarrier();
    void SaveCarrier();
    // The carrier's state chose: the city list follows, "EX" is the city abroad.
    void CarrierStateChanged(const std::string& uf);
    void AddVolume();
    void AlterVolume();
    void DeleteVolume();
    void CancelVolume();
    void SaveVolume();
    // pickup: true for the pickup place, false for the delivery place
    void PlaceFromPerson(bool pickup);
    void AlterPlace(bool pickup);
    void DeletePlace(bool pickup);
    void CancelPlace(bool pickup);
    void SavePlace(bool pickup);
    void PlaceStateChanged(bool pickup, const std::string& uf);
    void PlaceCityChosen(bool pickup, int cityId);

    // The city that stands for any city abroad.
    static constexpr int kCityAbroad = 9999999;

    // --- calculated fields ---------------------------------------------------------------
    static Money Additions(const db::Dataset& note);
    static std::string CstCsosn(const db::Dataset& item, int regime);
    static ReferenceParts ReferenceOf(const db::Dataset& reference);
    std::string CityName(int cityId) const;
    int CountryOf(int cityId) const;

    // A city list reopened: the city of the ID when it is 1 or more, else
    // the cities of the UF, else none; by name.
    static void OpenCities(db::Query& q, int cityId, const std::string& uf);

    // A child row as the editors start one.
    static void NewChildRow(db::Dataset& q);
    // Not in the database yet (a new item may already hold its ID).
    static bool IsUnsaved(const db::Dataset& q);
    // An unsaved row is dropped, a saved one made inactive (and stamped when asked).
    static void RemoveRow(db::Dataset& q, bool stamp);
    // Every row so, the saved ones stamped.
    static void RemoveRows(db::Dataset& q);
    static int ActiveRows(const db::Dataset& q);
    // The first active row becomes the current one; false when there is none.
    static bool FirstActive(db::Dataset& q);
    // The batch rows of an item that is removed or whose new row is dropped:
    // none may outlive it, nor point at an item that was never written.
    void RemoveBatchesOf(int itemRowId);

private:
    bool Editing() const;
    void RequireEditors() const;
    db::Query& Place(bool pickup) const;
    // The row made or put in edit, the picked person's columns copied, posted.
    void CopyPerson(db::Query& q, std::initializer_list<const char*> columns,
                    const std::function<void(db::Dataset&, const db::Dataset&)>& more);
    static void StartSingleRow(db::Query& q);
    static void StateChanged(db::Query& q, const std::string& uf);
    void ReplacePayments(int paymentForm);

    NotaEngine& engine_;
    TDM_DFE& dfe_;
    std::string automatic_;
    bool instalmentButtons_ = false;
};

}  // namespace qk::invoicing
