/*
 * Converts between the LF line breaks of a QPlainTextEdit and the CR LF of stored text.
 */
#include "platform/ui/MemoText.h"

#include <QPlainTextEdit>

#include "platform/text/Strings.h"

namespace qk::ui {

std::string MemoText(const QPlainTextEdit& memo) {
    return qk::Replace(memo.toPlainText().toStdString(), "\n", "\r\n");
}

void SetMemoText(QPlainTextEdit& memo, std::string_view text) {
    // The pairs go first: replacing lone CRs before them would turn each CR LF into two breaks.
    std::string lines = qk::Replace(qk::Replace(text, "\r\n", "\n"), "\r", "\n");
    memo.setPlainText(QString::fromStdString(lines));
}

}  // namespace qk::ui
