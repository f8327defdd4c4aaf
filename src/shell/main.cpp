#include <string>
#include <vector>

#include "app/DM.h"
#include "app/DatabaseBackup.h"
#include "app/ExceptionHandler.h"
#include "app/ProgramEntry.h"
#include "dfe/runtime/DFeWebService.h"
#include "invoicing/DM_DFE.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormEstoqueSaldo.h"
#include "registry/FormPESSOA.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/FormSerie.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"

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
            // The series form voids ranges and previews its layout through the fiscal module above it.
            qk::registry::TFormSerie::VoidNumberRange = [&dmDfe](const std::string& justification, int year,
                                                                 int model, int series, int first, int last,
                                                                 const qk::registry::TFormSerie::VoidingRecorder& record) {
                return dmDfe.VoidNumberRange(justification, year, model, series, first, last, record);
            };
            qk::registry::TFormSerie::PrintVoiding = [&dmDfe](const std::string& xml) { dmDfe.PrintVoiding(xml); };
            qk::registry::TFormSerie::PreviewLayout = [&dmDfe](int model, const std::string& series,
                                                               const std::string& confession) {
                dmDfe.PrintSampleNote({model, series, confession});
            };
            // The web services show their log lines ("Visualizar") in a message box.
            qk::TDFeWebService::ShowLogMessage = [](const std::string& line) { qk::ui::ShowMessage(line); };
            // The person picker's "Incluir" opens the person form, which lives above it.
            qk::registry::TFormSelecionaPessoa::CreatePersonForm = [] {
                return std::unique_ptr<qk::registry::TFormBase>(std::make_unique<qk::registry::TFormPESSOA>());
            };
            qk::shell::TFormMenu menu(qk::shell::menu::Definition());
            // A failed backup is shown; the program still closes.
            menu.AutomaticBackup = [] { qk::ui::Guarded([] { qk::app::BackupDatabase(""); }); };
            menu.RecalculateItemBalance = [](int year, int month, int item) {
                qk::registry::TFormEstoqueSaldo balances;
                balances.RecalculateItemBalance(year, month, item);
            };
            menu.show();
            return app.exec();
        });
    });
    return result;
}
