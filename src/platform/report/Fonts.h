#pragma once
// The report fonts: Liberation Sans, Serif and Mono stand for Arial, Times
// New Roman and Courier New (same metrics), DejaVu Sans Mono for Lucida
// Console. They are registered with Qt once, from the program's resources.

#include <QFont>
#include <QFontMetricsF>

#include "platform/report/Report.h"

namespace qk::report {

// Registers the fonts; true when all of them were found.
bool EnsureFonts();
// The Qt font drawn at `font.Size` points on a painter scaled to 96 pixels
// per inch on a device of deviceDpi.
QFont ToQFont(const Font& font, double deviceDpi = kDpi);
// Metrics at 96 pixels per inch (cached per font).
const QFontMetricsF& MetricsFor(const Font& font);

}  // namespace qk::report
