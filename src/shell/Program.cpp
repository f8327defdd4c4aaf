/*
 * Builds the data module, the fiscal module, the wiring and the main window, then runs the event
 * loop until the program ends. The window receives its work as callbacks, so the mail, backup,
 * wizard and stock code is joined to it here.
 */
#include "shell/Program.h"

#include "app/DM.h"
#include "app/DatabaseBackup.h"
#include "app/FormAssistUsuario.h"
#include "app/FormConfigEmail.h"
#include "app/ProgramEntry.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/DuePostings.h"
#include "invoicing/FormEnviarEmailXML.h"
#include "platform/ui/Application.h"
#include "registry/StockBalance.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/Wiring.h"

namespace qk::shell {

int RunProgram(app::TApplication& app, const std::string& executable, const std::vector<std::string>& args) {
    // The order of these locals matters: they are destroyed in reverse, so the window goes before
    // the modules its callbacks hold by reference.
    app::TDM dm(executable, args);
    invoicing::TDM_DFE dmDfe;
    const ProgramWiring wiring(dmDfe);
    TFormMenu menu(menu::Definition());
    menu.GetEnvironmentText = [&dmDfe] { return dmDfe.GetEnvironmentText(); };
    dmDfe.ShowEmailSettingsForm = [] {
        app::TFormConfigEmail form;
        form.ShowModal();
    };
    menu.OnRunWizard = [&menu, &dmDfe] {
        app::TFormAssistUsuario wizard(&menu);
        wizard.RunStatusService = [&dmDfe](TDFeSSL& ssl, const std::string& uf, bool production) {
            const auto [cStat, reason] = dmDfe.QueryServiceStatus(ssl, uf, production);
            return app::StatusServiceAnswer{cStat, reason};
        };
        // Ok is the one result that counts as a finished wizard; closing it any other way gives
        // false.
        return wizard.ShowModal() == ui::ModalResult::Ok;
    };
    // A failed backup is shown; the program still closes.
    menu.AutomaticBackup = [] { ui::Guarded([] { app::BackupDatabase(""); }); };
    // the month-turn offer sends on a hidden form
    menu.SendMonthlyXml = [](int year, int month) {
        ui::Guarded([&] {
            invoicing::TFormEnviarEmailXML mail;
            mail.SendMonthlyXml(year, month);
        });
    };
    menu.FinishDuePostings = [&dm, &dmDfe] { invoicing::FinishAndTellDuePostings(dm, dmDfe); };
    menu.RecalculateItemBalance = [](int year, int month, int item) {
        registry::TFormEstoqueSaldo balances;
        balances.RecalculateItemBalance(year, month, item);
    };
    app.SetTerminationHandler([&menu] { menu.CloseForShutdown(); });
    // Told to end before or while it opened (the start-of-day tasks run
    // then): a shutdown signal, a cancelled wizard or login.
    if (!menu.Terminated) menu.show();
    // Asked again because showing the window can itself end the program. The event loop is then
    // not entered and the exit code is 0.
    if (menu.Terminated) return 0;
    const int code = app.exec();
    app.SetTerminationHandler(nullptr);
    return code;
}

}  // namespace qk::shell
