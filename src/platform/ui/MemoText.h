#pragma once
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace qk::ui {

// A memo's text as the program stores it: lines ended by CR LF, as the files
// and rows written by earlier versions hold them.
std::string MemoText(const QPlainTextEdit& memo);
// Shows a stored text; CR LF, CR and LF all break lines.
void SetMemoText(QPlainTextEdit& memo, std::string_view text);

}  // namespace qk::ui
