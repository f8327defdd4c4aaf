/*
 * Connects the lower folders' interfaces to the classes that carry them out, by building one Parts
 * object that holds the implementations and the ports pointing at them. Creating a ProgramWiring
 * sets the ports, and destroying it unsets them before the implementations go. The fiscal data
 * module is held by reference and must outlive the wiring.
 */
#include "shell/Wiring.h"

#include <stdexcept>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/ServiceLogDisplay.h"
#include "invoicing/DFeFiscalServices.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/StatusDisplay.h"
#include "operations/BusinessReports.h"
#include "operations/FiscalLinks.h"
#include "operations/FormEstoqueMovimento.h"
#include "platform/ui/Browser.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormPESSOA.h"
#include "registry/PersonScreens.h"
#include "registry/ReportServices.h"
#include "registry/StockServices.h"
#include "shell/ReportPreviewHooks.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::shell {

namespace {

// The web services' log lines the settings ask to see, in a message box.
class LogInMessageBox final : public ServiceLogDisplay {
public:
    void ShowLogLine(const std::string& line) override { ui::ShowMessage(line); }
};

class Links final : public operations::FiscalLinks {
public:
    explicit Links(invoicing::TDM_DFE& dfe) : dfe_(dfe) {}
    std::string PortalConsultUrl(const std::string& accessKey) override { return dfe_.GetPortalConsultUrl(accessKey); }
    void PreviewDANFE(TNotasFiscais& notes) override {
        // Settings and report have to be in place before Print: the report is attached to the
        // component these notes belong to, and its preview flag is turned on. The flag is not
        // turned back here.
        dfe_.LoadAllSettings();
        notes.Component().SetDANFE(dfe_.QkNFeDANFeRL1);
        if (dfe_.QkNFeDANFeRL1) dfe_.QkNFeDANFeRL1->setMostraPreview(true);
        notes.Print();
    }

private:
    invoicing::TDM_DFE& dfe_;
};

class Reports final : public registry::ReportServices {
public:
    void PreviewConsentTerm(int personId) override {
        operations::TFormReportLGPDTermoConsentimento1::CreateForPerson(personId)->PreviewReport();
    }
};

// Hands out a new form at each call. The caller owns it and sees it as a TFormBase.
class PersonForms final : public registry::PersonScreens {
public:
    std::unique_ptr<registry::TFormBase> CreatePersonForm() override {
        return std::make_unique<registry::TFormPESSOA>();
    }
};

}  // namespace

// The order of the members matters: C++ builds them from top to bottom and destroys them in
// reverse. Implementations stand above the ports, so no port is left pointing at a destroyed
// object.
struct ProgramWiring::Parts {
    // The lambda refers to the data module itself, so it stays valid after the constructor
    // returns, and the PDF path is read when it is called. The data module is also its own status
    // display.
    explicit Parts(invoicing::TDM_DFE& dfe)
        : fiscal(dfe),
          links(dfe),
          mail(dfe),
          preview(dfe.QkNFe1, [&dfe] { return dfe.PathPDF(); }, &mail),
          statusPort(invoicing::StatusPort, &dfe) {}

    invoicing::DFeFiscalServices fiscal;
    operations::StockScreens stock;
    Links links;
    Reports reports;
    PersonForms persons;
    ui::DesktopBrowser browser;
    LogInMessageBox log;
    FiscalPreviewMail mail;
    ReportPreviewHooks preview;

    // The ports keep addresses of the members above, which hold because Parts stays where it was
    // allocated.
    ScopedPort<registry::FiscalServices> fiscalPort{registry::FiscalPort, &fiscal};
    ScopedPort<registry::StockServices> stockPort{registry::StockPort, &stock};
    ScopedPort<operations::FiscalLinks> linksPort{operations::FiscalLinksPort, &links};
    ScopedPort<registry::ReportServices> reportPort{registry::ReportPort, &reports};
    ScopedPort<registry::PersonScreens> personPort{registry::PersonScreensPort, &persons};
    ScopedPort<ui::Browser> browserPort{ui::BrowserPort, &browser};
    ScopedPort<ServiceLogDisplay> logPort{ServiceLogPort, &log};
    ScopedPort<report::PreviewEvents> previewPort{report::PreviewEventsPort, &preview};
    // the engines' steps in the fiscal data module's status window
    ScopedPort<invoicing::StatusDisplay> statusPort;
    // "Gerando página n de m" while reports are written.
    report::StatusWindow status;
    // Does for the report status what ScopedPort does for the others, through a setter function.
    // It cannot be copied, since the copy's destructor would clear the port too early. It comes
    // after the window it points at, so the port is cleared first.
    struct StatusHook {
        explicit StatusHook(report::StatusPort* p) { report::SetStatusPort(p); }
        ~StatusHook() { report::SetStatusPort(nullptr); }
        StatusHook(const StatusHook&) = delete;
        StatusHook& operator=(const StatusHook&) = delete;
    } statusHook{&status};
};

// If a part throws while being built, the ones before it are destroyed again and their ports
// unset.
ProgramWiring::ProgramWiring(invoicing::TDM_DFE& dfe) : parts_(std::make_unique<Parts>(dfe)) {}

// Defined here because unique_ptr needs the complete Parts to delete it, and the header only
// declares it.
ProgramWiring::~ProgramWiring() = default;

}  // namespace qk::shell
