#pragma once
// The portrait A4 DAMDFE: the issuer and the manifest's identification on
// every page; the key, the protocol and the modal's vehicles, drivers,
// vouchers and insurance on the first; the observation with the status
// marks; then the documents of each unloading municipality in two columns.

#include <string>
#include <vector>

#include "dfe/print/QkMDFeDAMDFeRL.h"

namespace qk {

class TfrlDAMDFeRLRetrato : public TfrlDAMDFeRL {
public:
    TfrlDAMDFeRLRetrato(TQkMDFeDAMDFeRL& printer, const mdfe::TMDFe& manifest);

    // The observation as printed: "<BR>" in any case and ";" break the line.
    static std::string ObservationText(const std::string& infCpl);
    // The two status marks of a manifest (either may be empty).
    static std::pair<std::string, std::string> StatusMarks(const mdfe::TMDFe& manifest, bool cancelled, bool closed);
    // A plate of the old pattern as "ABC-1234"; any other as it is.
    static std::string FormatPlate(const std::string& plate);

    // One line of the documents' list: a municipality's heading or a pair of
    // documents (the right one may be empty).
    struct DocumentRow {
        bool heading = false;
        std::string left;
        std::string right;
    };
    static std::vector<DocumentRow> DocumentRows(const mdfe::TMDFe& manifest);

private:
    void Build();
    void Fill();
    void FillHeader();
    void FillKey();
    void FillRoad();
    void FillWaterway();
    void FillObservation();

    std::vector<DocumentRow> rows_;
    std::size_t row_ = 0;
};

}  // namespace qk
