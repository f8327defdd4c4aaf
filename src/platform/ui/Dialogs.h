#pragma once
#include <string>
#include <vector>

namespace qk::ui {

enum class MsgKind { Information, Warning, Error, Confirmation };
enum class MsgButton { None = 0, Ok, Yes, No, Cancel };

struct Message {
    std::string title;
    std::string text;
    MsgKind kind = MsgKind::Information;
    std::vector<MsgButton> buttons{MsgButton::Ok};
    MsgButton defaultButton = MsgButton::Ok;
};

struct FileRequest {
    std::string title;
    std::string initialDir;
    std::string filter;  // "Arquivos XML (*.xml)"
    bool save = false;
};

// Every message box and file or folder picker of the program passes here, so
// that tests answer them without a screen.
class DialogPort {
public:
    virtual ~DialogPort() = default;
    virtual MsgButton Show(const Message& m) = 0;
    // Empty text when the user gave up.
    virtual std::string PickFile(const FileRequest& r) = 0;
    virtual std::string PickFolder(const std::string& title, const std::string& initialDir) = 0;
};

// The port in force; the default shows real Qt dialogs (or writes to stderr
// when there is no GUI application).
DialogPort& Dialogs();
// Replaces the port (nullptr restores the default); the caller keeps ownership.
void SetDialogPort(DialogPort* port);

// The shapes the program uses.
void ShowMessage(const std::string& text);
void ShowWarning(const std::string& text, const std::string& title = "Atenção");
void ShowError(const std::string& text, const std::string& title = "Erro");
// Yes/No box titled "Confirmação", No preselected; true only for Yes.
bool Confirm(const std::string& text);

}  // namespace qk::ui
