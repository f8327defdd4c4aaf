#pragma once
#include <functional>
#include <memory>
#include <string>

#include "invoicing/NotaEngine.h"
#include "platform/db/Query.h"
#include "pos/PdvSale.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}
namespace qk::invoicing {
class TDM_DFE;
}

namespace qk::pos {

inline constexpr const char* kStandardContingencyReason =
    "Contingência OFFLINE ativada devido a problema de conexão à internet.";

// One till's sales of consumer receipts: the sale held in a hidden invoice
// engine of the till's series from its start to the saved note, then the
// note's transmission, or its offline contingency when the authority cannot
// be reached, and the later sending of the offline notes. The sale screen
// binds it; it shows nothing but the fiscal module's status window and the
// questions of a failed send.
class PdvTill final : private invoicing::SendFailureQuestion {
public:
    // "Série NÃO encontrada!" when the series does not exist.
    PdvTill(app::TDM& dm, invoicing::TDM_DFE& dfe, int seriesId);
    ~PdvTill() override;
    PdvTill(const PdvTill&) = delete;
    PdvTill& operator=(const PdvTill&) = delete;

    invoicing::NotaEngine& Engine() { return *engine_; }
    const invoicing::NotaEngine& Engine() const { return *engine_; }
    // What the payment and item dialogs use of the sale.
    EngineSale& Sale() { return sale_; }

    // The till's emission mode for the sales started from now on: "1"
    // normal, "9" offline contingency, with the moment it was entered.
    std::string EmissionMode = "1";
    std::string ContingencyReason = kStandardContingencyReason;
    DateTime ContingencyTime;
    bool Offline() const { return EmissionMode == "9"; }
    void SetNormalEmission();
    void SetOfflineEmission();
    // The mode changed by itself (a failed send turned offline).
    std::function<void()> OnEmissionModeChanged;

    // A sale is in progress while its note is being inserted.
    bool SaleInProgress() const;
    void StartSale();
    // The product of a code, barcode or scale label added with that
    // quantity. A failure leaves no item row behind.
    void AddItem(const std::string& code, Money quantity);
    int ItemCount() const;
    void DeleteCurrentItem();
    // A percentage over 0 and up to 100 becomes every item's discount; any
    // other answer changes nothing. True when it acted.
    bool DiscountAllItems(const std::string& answer);
    // Drops the sale: nothing of it was written.
    void CancelSale();

    // The typed consumer document as the sale's recipient: 11 digits are
    // checked as a CPF, 14 as a CNPJ, other lengths taken as they are. No
    // digits remove the recipient (true when there was one).
    bool SetConsumerDocument(const std::string& typed);
    bool HasRecipient() const;
    // The recipient is not a registered person and the series may add one.
    bool RecipientToRegister();
    void SetRecipientPerson(int personId);

    // The checks before the payment dialog opens.
    void CheckReadyForPayment();
    // After the payment dialog's OK: the note saved, built, its file written,
    // then sent, or in offline mode stored and printed to be sent later. A
    // sale stored without its receipt issued (neither authorised nor kept
    // offline) ends in a message that says so.
    void FinishSale();
    // The note is authorised, or an offline one with its signed file kept.
    bool Issued(int noteId);

    // Sends the note the NF-e component holds; a failure asks whether to try
    // again, to issue it offline (the till turns offline) or to leave it.
    void SendNFCe(int noteId);
    // The receipt printer of the settings prints the note at that index.
    void PrintNFCe(int index);
    // The note loaded in the engine becomes an offline one: emission type,
    // contingency moment and reason, and the key that follows (same number
    // and numeric code), written and committed.
    void SwitchToContingency();
    // The same on the loaded row only, nothing written.
    void RekeyForContingency();
    // The offline notes of the till's series not yet authorised, each sent
    // once after the question; a note that still fails stays pending. Refused
    // while a sale is in progress.
    void SendPendingOfflineNotes();

    // The key of the same note under another emission type.
    static std::string KeyForEmission(const std::string& key, char emissionType);

private:
    ui::MsgButton Ask() override;
    void Send(int noteId, bool pending);
    // The mode, and with the offline one its moment and reason, into the note.
    void WriteEmissionMode();
    void GoOffline();

    app::TDM& dm_;
    invoicing::TDM_DFE& dfe_;
    std::unique_ptr<invoicing::NotaEngine> engine_;
    EngineSale sale_;
    bool sendingPending_ = false;
};

}  // namespace qk::pos
