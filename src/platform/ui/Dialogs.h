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
// Replaces the default itself (nullptr: the Qt dialogs). Test programs with a
// GUI application set a ConsoleDialogPort, so that a box nobody answers
// cannot wait for a click that never comes.
void SetDefaultDialogPort(DialogPort* port);

// Writes each message to stderr and answers its default button; pickers give up.
class ConsoleDialogPort final : public DialogPort {
public:
    MsgButton Show(const Message& m) override;
    std::string PickFile(const FileRequest&) override { return {}; }
    std::string PickFolder(const std::string&, const std::string&) override { return {}; }
};

// The shapes the program uses.
void ShowMessage(const std::string& text);
void ShowWarning(const std::string& text, const std::string& title = "Atenção");
void ShowError(const std::string& text, const std::string& title = "Erro");
// Yes/No box titled "Confirmação", No preselected; true only for Yes.
bool Confirm(const std::string& text);

}  // namespace qk::ui
