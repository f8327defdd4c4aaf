#include "User.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/screen/WindowJudge.h"

namespace qk::test {

User::User(std::filesystem::path pictures, std::function<QWidget*()> mainWindow)
    : pictures_(std::move(pictures)), mainWindow_(std::move(mainWindow)) {
    std::filesystem::create_directories(pictures_);
    // a look at what is in front, from whichever event loop runs (the nested
    // ones of modal windows included)
    look_.setInterval(10);
    connect(&look_, &QTimer::timeout, this, &User::Look);
    look_.start();
}

void User::When(const std::string& name, Act act) { steps_.push_back({name, std::move(act), {}}); }

void User::AtMainWindow(std::function<void()> act) { steps_.push_back({"", {}, std::move(act)}); }

void User::Answer(const std::string& fragment, QMessageBox::StandardButton button) {
    rules_.push_back({fragment, button});
}

void User::AnswerOnce(const std::string& fragment, QMessageBox::StandardButton button) {
    rules_.push_back({fragment, button, true});
}

void User::Picture(const std::string& name) {
    std::string number = std::to_string(++taken_);
    number = std::string(number.size() < 2 ? 1 : 0, '0') + number + "-";
    // what the step just did is painted first: the picture is of the screen
    // the X server holds
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    screen.save(QString::fromStdString((pictures_ / (number + name + ".png")).string()));
}

bool User::Seen(QWidget* w) const {
    for (const auto& s : seen_)
        if (s.data() == w) return true;
    return false;
}

void User::GiveUpWhenStuck() {
    const auto now = std::chrono::steady_clock::now();
    if (steps_.empty() || now - progress_ < (givenUp_ ? kPatience / 5 : kPatience)) return;
    if (givenUp_) {
        // the windows still open did not let the program end
        std::fprintf(stderr, "[walk] the program did not end after the walk gave up\n");
        std::_Exit(1);
    }
    givenUp_ = true;
    progress_ = now;
    const std::string waited = steps_.front().name.empty() ? "the main window" : steps_.front().name;
    ADD_FAILURE() << "the walk waited " << kPatience.count() << " s for " << waited << " in vain";
    QWidget* front = QApplication::activeModalWidget();
    if (front) std::fprintf(stderr, "[walk] in front: %s\n", front->metaObject()->className());
    steps_.clear();
    QCoreApplication::exit(1);
}

void User::Look() {
    GiveUpWhenStuck();
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
        if (steps_.empty() || !steps_.front().name.empty()) return;
        // the main window has done its start of day (it ends maximised) and
        // only the program's own event loop runs: no window is closing
        QWidget* main = mainWindow_();
        if (!main || !main->isVisible() || !main->isMaximized() || QThread::currentThread()->loopLevel() != 1) return;
        auto act = std::move(steps_.front().atMain);
        steps_.pop_front();
        progress_ = std::chrono::steady_clock::now();
        QTimer::singleShot(0, this, act);
        return;
    }
    if (Seen(w)) return;
    seen_.emplace_back(w);
    // the program's forms go by their names
    const std::string kind =
        w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
    std::fprintf(stderr, "[walk] %s\n", kind.c_str());
    ExpectInside(w, kind + " \"" + w->windowTitle().toStdString() + "\"");
    // judged once painted, and handled once it is the active window: until the
    // window manager activates it (late on a loaded machine) a widget given the
    // focus never has it, and a field left that way never takes its text
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kGuardMs)) << kind << " was never shown";
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, kGuardMs)) << kind << " never became the active window";
    QApplication::processEvents();
    Picture(kind);
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        Read(box);
        return;
    }
    if (steps_.empty() || steps_.front().name != kind) {
        ADD_FAILURE() << "a window no step waits for: " << kind << " \"" << w->windowTitle().toStdString() << "\""
                      << (steps_.empty() ? std::string() : ", waiting for " + steps_.front().name);
        QTimer::singleShot(0, w, &QWidget::close);
        return;
    }
    auto act = std::move(steps_.front().act);
    steps_.pop_front();
    progress_ = std::chrono::steady_clock::now();
    QPointer<QWidget> window(w);
    QTimer::singleShot(0, this, [act, window] {
        if (window) act(window);
    });
}

void User::Read(QMessageBox* box) {
    const std::string text = box->text().toStdString();
    messages.push_back(text);
    titles.push_back(box->windowTitle().toStdString());
    progress_ = std::chrono::steady_clock::now();
    std::fprintf(stderr, "[walk] \"%s\"\n", text.c_str());
    QAbstractButton* answer = box->escapeButton();
    bool expected = false;
    for (auto r = rules_.begin(); r != rules_.end(); ++r)
        if (text.find(r->fragment) != std::string::npos) {
            answer = box->button(r->button);
            expected = answer != nullptr;
            if (r->once) rules_.erase(r);
            break;
        }
    if (!expected) ADD_FAILURE() << "a message no step expects: \"" << text << "\"";
    if (!answer) answer = box->defaultButton();
    QPointer<QAbstractButton> click(answer);
    QPointer<QMessageBox> shown(box);
    QTimer::singleShot(0, this, [click, shown] {
        if (click) {
            click->click();
        } else if (shown) {
            shown->close();
        }
    });
}

}  // namespace qk::test
