#pragma once
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;

namespace qk::app {

// The progress window of long tasks (the approximate-tax import, the fiscal
// exchanges): a picture, a status line and a progress bar. It is shown
// without a modal run; the task repaints it as it goes.
class TFormStatus : public ui::Form {
public:
    explicit TFormStatus(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lblStatus;
    QProgressBar* ProgressBar1;

    // The label's text and the bar's position, painted at once.
    void SetProgress(int position, const std::string& status);
};

}  // namespace qk::app
