#pragma once
#include <optional>
#include <string>

namespace qk::app {
class TDM;
}

namespace qk::registry {

// A range of numbers of one series that the tax authority is asked to void.
struct VoidedRange {
    int serieId = 0;  // SERIE.ID
    int model = 0;    // 55 or 65
    int series = 0;
    int year = 0;
    int first = 0;
    int last = 0;
    std::string justification;
};

// Voids a range of a series with the authority (through the fiscal services)
// and records it in SERIE_INUTILIZA, in the data module's transaction.
class SeriesVoiding {
public:
    explicit SeriesVoiding(app::TDM& dm) : dm_(dm) {}

    // Once the authority granted the range, the ID of its row, written with
    // the authority's processed XML (empty when the services gave none);
    // nothing when it was refused.
    std::optional<int> Void(const VoidedRange& range);

    // Writes the row of a granted range and commits; its new ID. When the row
    // cannot be written, the authority's answer is kept first in
    // "INUTILIZACAO_<model>_<series>_<first>_<last>_<yyyymmddhhnnss>.xml"
    // beside the program (or, failing that, in the message itself), the
    // transaction is rolled back and the failure raised with both.
    int Record(const VoidedRange& range, const std::string& processedXml);

private:
    app::TDM& dm_;
};

}  // namespace qk::registry
