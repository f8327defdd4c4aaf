#pragma once
// Texts between the program's UTF-8 strings and the controls' QString.

#include <QString>
#include <string>
#include <string_view>

namespace qk::ui {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace qk::ui
