#pragma once
// Judges a window as a user sees it on a shop's laptop under a window
// manager: where the X server shows it with its frame, and whether every
// control meant to show lies inside it.
#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qk::test {

inline constexpr QRect kLaptop(0, 0, 1366, 768);

// Once the window manager has framed `w` and the program has fitted it to
// its frame: the frame's place and size on the screen.
QRect FrameOf(QWidget* w);

// Waits until the window has settled: the window manager has framed it and
// answered its last move or resize, the frame drawn around the window where
// it now stands, and its layout's size applied.
void Settle(QWidget* w);

// The window with its frame lies on the screen, and every control meant to
// show lies inside the window: nothing is cut off at its edges.
void ExpectInside(QWidget* w, const std::string& what);

// The same for the window and each of its pages in turn; the till's grid
// shows all its columns.
void ExpectWindowFits(QWidget* w, const std::string& what);

// Runs `judge` on the window as it stands, then on each page a user brings to
// the front by a click on a tab, pages inside pages included, each once the
// window has settled; `judge` is handed the window's name and the tabs' texts.
void ForEachPage(QWidget* w, const std::string& what, const std::function<void(const std::string&)>& judge);

// A text a user does not see whole: a caption (label, button, group box
// title, tab) with less room than its text needs, a control partly outside
// the one that holds it or under another, or a button off the screen.
struct CutCaption {
    std::string widget;  // class and object name
    std::string text;
    std::string fault;
    QSize room;    // what shows of it (of a control under another: the part covered)
    QSize needed;
};

// What is cut of the window as it shows now.
std::vector<CutCaption> CutCaptions(QWidget* w);

// Nothing of the window, on any of its pages, is cut; with QK_SHOTS set, a
// picture of the screen for each page with a finding is kept in that folder.
void ExpectCaptionsWhole(QWidget* w, const std::string& what);

}  // namespace qk::test
