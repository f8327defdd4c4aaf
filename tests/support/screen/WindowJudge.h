#pragma once
// Judges a window as a user sees it on a shop's laptop under a window
// manager: where the X server shows it with its frame, and whether every
// control meant to show lies inside it.
#include <QRect>

#include <string>

class QWidget;

namespace qk::test {

inline constexpr QRect kLaptop(0, 0, 1366, 768);

// Once the window manager has framed `w` and the program has fitted it to
// its frame: the frame's place and size on the screen.
QRect FrameOf(QWidget* w);

// The window with its frame lies on the screen, and every control meant to
// show lies inside the window: nothing is cut off at its edges.
void ExpectInside(QWidget* w, const std::string& what);

// The same for the window and each of its pages in turn; the till's grid
// shows all its columns.
void ExpectWindowFits(QWidget* w, const std::string& what);

}  // namespace qk::test
