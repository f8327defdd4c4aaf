#pragma once
// A user at the screen of the program under test: each window that comes to
// the front is judged as seen (with its frame), pictured, and handled by the
// step that waits for it; each message box is read and answered.
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qk::test {

class User : public QObject {
public:
    using Act = std::function<void(QWidget*)>;

    // The pictures go into `pictures`, numbered in the order taken;
    // `mainWindow` finds the program's main window (null before it exists).
    User(std::filesystem::path pictures, std::function<QWidget*()> mainWindow);

    // The next window of this name (its class without one) to come up modal is handed to `act`,
    // which runs on its own turn of the event loop: it may click buttons that
    // open windows of their own, and those are met by the steps after it.
    void When(const std::string& name, Act act);
    // Once the main window has started the day and nothing is in front of
    // it, `act` runs.
    void AtMainWindow(std::function<void()> act);
    // A message box whose text holds `fragment` is answered with `button`;
    // any other message box fails the walk and is answered by its Escape.
    void Answer(const std::string& fragment, QMessageBox::StandardButton button);
    // The same for the next such message only: the same question may want
    // another answer later in the day.
    void AnswerOnce(const std::string& fragment, QMessageBox::StandardButton button);

    // Every message box's text, in order, and its title.
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    // Steps that have not come yet.
    size_t Pending() const { return steps_.size(); }
    // Takes a picture of the whole screen, named after the step.
    void Picture(const std::string& name);

private:
    struct Step {
        std::string name;  // empty: at the main window
        Act act;
        std::function<void()> atMain;
    };
    struct Rule {
        std::string fragment;
        QMessageBox::StandardButton button;
        bool once = false;
    };
    void Look();
    void Read(QMessageBox* box);
    bool Seen(QWidget* w) const;

    std::filesystem::path pictures_;
    std::function<QWidget*()> mainWindow_;
    int taken_ = 0;
    std::deque<Step> steps_;
    std::vector<Rule> rules_;
    std::vector<QPointer<QWidget>> seen_;
    QTimer look_;
    // The walk gives up when nothing it waits for has come for this long: a
    // generous bound on a loaded machine, so that a dead end fails rather than hangs.
    static constexpr std::chrono::seconds kPatience{150};
    // a guard on each wait for the window manager, not an expectation of its speed
    static constexpr int kGuardMs = 60000;
    std::chrono::steady_clock::time_point progress_ = std::chrono::steady_clock::now();
    bool givenUp_ = false;
    void GiveUpWhenStuck();
};

}  // namespace qk::test
