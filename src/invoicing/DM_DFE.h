#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkNFeDANFeRL.h"

namespace qk::registry {
class TFormStatus1;
}

namespace qk::invoicing {

// The fiscal data module: the NF-e component and the status window through
// which every exchange with the tax authority is reported. Created by the
// program entry right after the main data module and alive for the whole run.
class TDM_DFE {
public:
    TDM_DFE();
    ~TDM_DFE();
    TDM_DFE(const TDM_DFE&) = delete;
    TDM_DFE& operator=(const TDM_DFE&) = delete;

    TQkNFe QkNFe1;
    // The A4 DANFE printer, owned here; the NFC-e receipt printer is null
    // while none is linked, and the prints that need it are then skipped.
    TQkNFeDANFeRL DANFeRL;
    TQkNFePrinter* QkNFeDANFeRL1 = &DANFeRL;
    TQkNFePrinter* QkNFeDANFCeFortes1 = nullptr;

    // The folder of the PDF files (ConfigPath's edtPathPDF, else the
    // program's "pdf" folder), ending in the path separator; read anew each
    // time, so a change in the settings counts at once.
    std::string PathPDF() const;

    registry::TFormStatus1& FormStatus1() const { return *status_; }

    // Red or green, the title in the label and the detail, when given, in
    // the memo; the window is shown and brought to the front.
    void ShowStatus(bool success, const std::string& title, const std::string& detail);

    // Receives the processed voiding XML the moment the authority grants a
    // range, before anything else is done with the answer.
    using GrantedHandler = std::function<void(const std::string& processedXml)>;

    // Voids the range for the company's CNPJ. The justification's length is
    // counted in bytes of its UTF-8 text; too short or too long raises before
    // anything is sent. A refusal or a failed exchange is shown in red and
    // gives false. True once the authority granted the range (status 102):
    // recordGranted runs first and its failures reach the caller; nothing
    // after it can turn the grant into a false.
    bool VoidNumberRange(const std::string& justification, int year, int model, int series, int first, int last,
                         const GrantedHandler& recordGranted = {});

    // Previews a stored voiding (its processed XML) on the A4 DANFE printer;
    // the component raises its own error while no printer is linked.
    void PrintVoiding(const std::string& processedXml);

    // What the sample document of a series' layout preview takes from the
    // series and the company.
    struct SampleNote {
        int model = 55;           // 55 or 65
        std::string series;       // read as an integer, 1 when it is not one
        std::string confession;   // the confession text to print (model 65), empty for none
    };
    // Builds the sample document in QkNFe1 (nothing is stored or sent) and
    // prints it through the printer of its model.
    void BuildSampleNote(const SampleNote& sample);
    void PrintSampleNote(const SampleNote& sample);

private:
    std::string VoidingAnswerText() const;
    void PreviewVoiding();

    std::unique_ptr<registry::TFormStatus1> status_;
};

// The running program's fiscal data module (null before start-up).
extern TDM_DFE* DM_DFE;

}  // namespace qk::invoicing
