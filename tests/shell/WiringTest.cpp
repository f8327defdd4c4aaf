// The program's wiring: every interface a lower folder calls up through is
// set while the program runs, and says what the program does where its
// screen is not built.

#include <QLabel>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ShellFixture.h"
#include "dfe/runtime/ServiceLogDisplay.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/StatusDisplay.h"
#include "operations/FormEstoqueMovimentar.h"
#include "operations/FormEstoqueMovimento.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "platform/text/Port.h"
#include "platform/ui/Browser.h"
#include "registry/FiscalServices.h"
#include "registry/FormBase.h"
#include "registry/FormStatus1.h"
#include "registry/PersonScreens.h"
#include "registry/ReportServices.h"
#include "registry/StockServices.h"
#include "shell/Wiring.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::shell {
namespace {

// Checks that ProgramWiring connects the ports through which lower folders call up, and that the
// connected objects do the program's work. Failure runs a call and returns the text of the
// exception it throws, or an empty string if none comes, so error messages can be compared like
// values. The tests build the shell first, then the fiscal module, then the wiring, which takes
// the module and sets the ports for as long as it lives.
std::string Failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(Wiring, SetsEveryInterfaceWhileTheProgramRunsAndUnsetsThemAfter) {
    test::Shell shell;
    invoicing::TDM_DFE dfe;
    std::set<std::string> names;
    {
        const ProgramWiring wiring(dfe);
        for (const PortBase* port : PortBase::All()) {
            // The names are kept for the check below: the loop alone would also pass if the list
            // of ports were empty.
            names.insert(port->Name());
            EXPECT_TRUE(port->IsSet()) << "a lower folder calls up through " << port->Name()
                                       << ", which the program's wiring leaves unset";
        }
    }
    // the ones known today are among them; later folders add theirs
    for (const char* known : {"FiscalServices", "StockServices", "ReportServices", "PersonScreens", "Browser",
                              "ServiceLogDisplay", "PreviewEvents", "StatusDisplay"})
        EXPECT_EQ(names.count(known), 1u) << known;
    // The wiring ended with the inner block while the module is still alive, so the ports must
    // have been cleared by the wiring itself.
    for (const PortBase* port : PortBase::All()) EXPECT_FALSE(port->IsSet()) << port->Name();
}

TEST(Wiring, AnUnsetInterfaceSaysWhichWhenCalled) {
    struct Probe {
        virtual ~Probe() = default;
        virtual void Call() = 0;
    };
    {
        // A port joins the list on construction and must leave it on destruction, or the list
        // would keep a pointer to a dead object. The inner block ends its life before the loop
        // looks for its name.
        Port<Probe> probe{"ProbeServices"};
        EXPECT_EQ(Failure([&] { probe->Call(); }),
                  "A interface ProbeServices não foi configurada: o programa não a ligou ao iniciar.");
    }
    for (const PortBase* port : PortBase::All()) EXPECT_STRNE(port->Name(), "ProbeServices") << "gone with it";
}

TEST(Wiring, WhatTheProgramDoesWhereTheScreenIsNotBuilt) {
    test::Shell shell;
    invoicing::TDM_DFE dfe;
    const ProgramWiring wiring(dfe);
    // The port's static type is the interface; the cast shows which class the wiring put behind
    // it.
    EXPECT_NE(dynamic_cast<operations::StockScreens*>(registry::StockPort.Get()), nullptr)
        << "the product form's movement opens the movement screen";
    // There is no person 999, and the message is the report's own, which shows that the call got
    // through the port.
    EXPECT_EQ(Failure([] { registry::ReportPort->PreviewConsentTerm(999); }), "Nenhum registro encontrado!")
        << "the consent term is the report's, of a person that is there";
    auto person = registry::PersonScreensPort->CreatePersonForm();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->objectName().toStdString(), "FormPESSOA");
    invoicing::StatusPort->ShowStatus(true, "Gravando Protocolo 135", "");
    EXPECT_TRUE(dfe.FormStatus1().isVisible()) << "the engines' steps show in the module's status window";
    EXPECT_EQ(dfe.FormStatus1().lblStatus->text().toStdString(), "Gravando Protocolo 135");
    invoicing::StatusPort->HideStatus();
    EXPECT_FALSE(dfe.FormStatus1().isVisible());
}

TEST(Wiring, APurchaseEntryPreviewsTheSuppliersDanfeOnTheModulesPrinter) {
    test::Shell shell;
    shell.AddCompanyUser();
    invoicing::TDM_DFE dfe;
    const ProgramWiring wiring(dfe);
    test::PreviewTaker taker;
    TNotasFiscais& notes = dfe.QkNFe1.NotasFiscais();
    notes.LoadFromFile((test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
    ASSERT_EQ(notes.Count(), 1);
    // The entry form is created after the note is loaded, yet its preview button does nothing
    // until the note has been imported into the entry.
    operations::TFormEstoqueMovimentar entry;
    entry.BTNPREVIEWNFEClick();
    EXPECT_TRUE(taker.shown.empty()) << "nothing imported yet";
    entry.ImportNFeIntoStock(notes, 1);
    entry.BTNPREVIEWNFEClick();
    ASSERT_EQ(taker.shown.size(), 1u);
    EXPECT_EQ(taker.shown[0].Title, "DANFe - NF-e nº 000.045.871");
    EXPECT_EQ(taker.shown[0].JobTitle, "35240307148925000123550010000458711305719464");
    // The preview came from the module's own component, which has chosen its DANFE printer for
    // this note.
    EXPECT_EQ(dfe.QkNFe1.DANFE(), dfe.QkNFeDANFeRL1);
    const auto pdf = shell.dir / "danfe.pdf";
    // Saves the captured pages and reads them back, so the preview is shown to have printable
    // content and not just titles.
    report::SavePDF(taker.shown[0], pdf.string());
    EXPECT_NE(test::PdfText(pdf).find("DANFE"), std::string::npos);
}

}  // namespace
}  // namespace qk::shell
