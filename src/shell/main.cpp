#include <string>
#include <vector>

#include "app/DM.h"
#include "app/DatabaseBackup.h"
#include "app/ExceptionHandler.h"
#include "app/FormAssistUsuario.h"
#include "app/FormConfigEmail.h"
#include "app/ProgramEntry.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormEnviarEmailXML.h"
#include "platform/ui/Application.h"
#include "registry/FormEstoqueSaldo.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/Wiring.h"

int main(int argc, char** argv) {
    qk::app::TApplication app(argc, argv);
    QApplication::setApplicationName(qk::app::kApplicationTitle);
    const auto program = qk::app::ProgramFiles::FromExecutable(QCoreApplication::applicationFilePath().toStdString());
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The main window takes this over once it exists.
    qk::app::InstallExceptionHandler(qk::app::ExceptionHandler(program.Folder, program.FileName));

    int result = 0;
    qk::ui::Guarded([&] {
        result = qk::app::RunProgramEntry(program, [&] {
            qk::app::TDM dm(program.Path(), args);
            qk::invoicing::TDM_DFE dmDfe;
            const qk::shell::ProgramWiring wiring(dmDfe);
            qk::shell::TFormMenu menu(qk::shell::menu::Definition());
            menu.GetEnvironmentText = [&dmDfe] { return dmDfe.GetEnvironmentText(); };
            dmDfe.ShowEmailSettingsForm = [] {
                qk::app::TFormConfigEmail form;
                form.ShowModal();
            };
            menu.OnRunWizard = [&menu, &dmDfe] {
                qk::app::TFormAssistUsuario wizard(&menu);
                wizard.RunStatusService = [&dmDfe](qk::TDFeSSL& ssl, const std::string& uf, bool production) {
                    const auto [cStat, reason] = dmDfe.QueryServiceStatus(ssl, uf, production);
                    return qk::app::StatusServiceAnswer{cStat, reason};
                };
                return wizard.ShowModal() == qk::ui::ModalResult::Ok;
            };
            // A failed backup is shown; the program still closes.
            menu.AutomaticBackup = [] { qk::ui::Guarded([] { qk::app::BackupDatabase(""); }); };
            // the month-turn offer sends on a hidden form
            menu.SendMonthlyXml = [](int year, int month) {
                qk::ui::Guarded([&] {
                    qk::invoicing::TFormEnviarEmailXML mail;
                    mail.SendMonthlyXml(year, month);
                });
            };
            menu.RecalculateItemBalance = [](int year, int month, int item) {
                qk::registry::TFormEstoqueSaldo balances;
                balances.RecalculateItemBalance(year, month, item);
            };
            app.SetTerminationHandler([&menu] { menu.CloseForShutdown(); });
            // Told to end before or while it opened (the start-of-day tasks run
            // then): a shutdown signal, a cancelled wizard or login.
            if (!menu.Terminated) menu.show();
            if (menu.Terminated) return 0;
            const int code = app.exec();
            app.SetTerminationHandler(nullptr);
            return code;
        });
    });
    return result;
}
