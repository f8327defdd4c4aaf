#pragma once
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;

namespace qk::registry {

// The window in which the fiscal services show the state and the answer of
// an exchange with the tax authority; shown without a modal run and reused.
class TFormStatus1 : public ui::Form {
public:
    TFormStatus1();

    QLabel* lblStatus = nullptr;
    QPlainTextEdit* MemoResposta = nullptr;

    void SetStatusText(const std::string& text);
    void ShowStatusRed();
    void ShowStatusGreen();
    void SetResponseText(const std::string& text);

protected:
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void FormClose() override;
};

}  // namespace qk::registry
