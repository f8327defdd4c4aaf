#pragma once
#include <stdexcept>
#include <string>

#include "platform/db/Query.h"

namespace qk::app {
class TDM;
}
namespace qk::invoicing {
class TDM_DFE;
}
namespace qk::mdfe {
class TQkMDFe;
}

namespace qk::manifest {

// A check of the manifest that names the page the user must look at.
class ManifestCheckError : public std::runtime_error {
public:
    enum class Page { Vehicle, Driver, Loading, Documents };
    ManifestCheckError(Page page, const std::string& message) : std::runtime_error(message), page(page) {}
    Page page;
};

// The manifest of one model-58 series, its vehicle, drivers, loading places
// and NF-e held in one query per table, from a new manifest to the stored
// authorisation. The manifest window drives it; it shows nothing itself but
// the fiscal module's status window and the retry question.
class ManifestoEngine {
public:
    // Reads the series; "Série NÃO encontrada!" when there is none.
    ManifestoEngine(app::TDM& dm, invoicing::TDM_DFE& dfe, mdfe::TQkMDFe& component, int seriesId);
    ManifestoEngine(const ManifestoEngine&) = delete;
    ManifestoEngine& operator=(const ManifestoEngine&) = delete;

    db::Query QRYMANIFESTO, QRYMANIFESTO_MODALRODO, QRYMANIFESTO_CONDUTOR, QRYMANIFESTO_MUNCARREGA,
        QRYMANIFESTO_NFEDESCARREGA;

    int SeriesId = 0;
    int SeriesNumber = 0;

    // The manifest of that ID with its active rows; 0 empties every query.
    void LoadManifest(int manifestId);
    int ManifestId() const;
    bool IsEditing() const;
    // A new manifest in insert state with its defaults, loading place,
    // automatic vehicle and driver.
    void NewManifest();
    // "Alterar": refused once authorised.
    void EditManifest();
    // "Excluir": the manifest is deactivated; refused once authorised, since
    // an authorised manifest must stay to be closed or cancelled.
    void DeactivateManifest();
    void CancelEdit();

    // Raises ManifestCheckError naming the page of the first thing missing.
    void CheckManifest();
    // Writes the manifest and its rows in one transaction; the first save
    // takes the ID and the series' next number under the series' row lock.
    // A failure undoes the database work only: the typed rows stay, without
    // the ID, number, code and key the attempt gave them.
    void SaveManifest();

    // The note becomes an unloading document of its recipient's city.
    void AddNFe(int noteId);
    // The current document leaves the manifest; the totals follow.
    void RemoveCurrentNFe();
    void RecalculateTotals();

    // The vehicle row in edit (appended when there is none).
    void EditVehicle();
    // The registered vehicle of that plate copied in; an empty or unknown
    // plate cancels the vehicle edit (unknown: "Veículo não cadastrado: ").
    void VehiclePlateEntered(const std::string& plate);

    void NewDriver();
    void PickDriver(int personId);
    void SaveDriver();
    void RemoveCurrentDriver();

    // The saved manifest as the component's only document, built from the rows.
    void BuildMDFe();
    // Sends the built manifest and stores the answer. After a failure, Yes to
    // the retry question consults the key first: a manifest the authority
    // already authorised is stored, not sent again.
    void SendMDFe(int manifestId);
    // Why the last send of the loaded manifest ended without an
    // authorisation; empty after one, and once another manifest is loaded.
    const std::string& SendFailure() const { return sendFailure_; }
    // What the authority answered, in the manifest's row; the protocol and
    // the processed XML only for an authorisation (100, 150).
    void StoreProtocol(int manifestId, int cStat, const std::string& xml, const std::string& when,
                       const std::string& protocol, const std::string& reason);
    // A consult's answer: an authorisation as the send stores it; a
    // cancelled (101) or closed (132) manifest takes that situation, with the
    // authorisation's protocol and time, never the event's; anything else
    // only its code and text.
    void StoreConsultation(int manifestId, int cStat, const std::string& xml, const std::string& authorisedAt,
                           const std::string& authorisation, const std::string& reason);
    void MarkCancelled(int manifestId, const std::string& justification);
    void MarkClosed(int manifestId, int cityId, int countryId);

    std::string CityName(int cityId);

private:
    void EnsureLoaded(int manifestId);
    void WriteRow(int manifestId, const std::function<void()>& fill);
    void ComposeAccessKey();
    void AssignChildIds(db::Query& q, const std::string& table, int manifestId);
    void CopyVehicle(db::Query& vehicle);
    bool Consulted(int manifestId, std::string& step);
    void ConcludeProtocol(int manifestId, std::string& step, const std::string& detail);

    app::TDM& dm_;
    invoicing::TDM_DFE& dfe_;
    mdfe::TQkMDFe& component_;
    std::string sendFailure_;
};

}  // namespace qk::manifest
