#include "platform/ui/Form.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

namespace qk::ui {

Form::Form(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    qApp->installEventFilter(this);
}

Form::~Form() {
    if (qApp) qApp->removeEventFilter(this);
}

std::string Form::Caption() const { return windowTitle().toStdString(); }

void Form::setCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

ModalResult Form::ShowModal() {
    modalResult_ = ModalResult::None;
    exec();
    return modalResult_;
}

void Form::SetModalResult(ModalResult r) {
    modalResult_ = r;
    if (r != ModalResult::None && isVisible()) done(int(r));
}

void Form::Close() {
    if (!isVisible()) return;
    SetModalResult(ModalResult::Cancel);
}

void Form::done(int r) {
    if (modalResult_ == ModalResult::None) modalResult_ = r == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
    bool may = false;
    Guarded([&] { may = CanClose(); });
    if (!may) {
        modalResult_ = ModalResult::None;
        return;
    }
    Guarded([this] { FormClose(); });
    QDialog::done(int(modalResult_));
}

QWidget* Form::FindControl(const std::string& name) const { return FindControl<QWidget>(name); }

void Form::ClearFocusedControl() {
    QWidget* w = focusWidget();
    if (!w) return;
    if (w->hasFocus()) {
        w->clearFocus();
        return;
    }
    // the window is not active: the control never had the keyboard, but it
    // must still let go of what it holds
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &out);
    w->clearFocus();
}

void Form::ConnectClick(QAbstractButton* button, std::function<void()> handler, ModalResult result) {
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler), result] {
        bool ok = !handler || Guarded(handler);
        if (ok && result != ModalResult::None) SetModalResult(result);
    });
}

void Form::FormShow() {
    if (OnShow) OnShow();
}

void Form::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (OnKeyDown) OnKeyDown(key, modifiers);
}

bool Form::CanClose() {
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(can);
    return can;
}

void Form::FormClose() {
    if (OnClose) OnClose();
}

namespace {

// The frame the window manager put around the last framed window: a window
// shown before its own frame is known is fitted with that one.
QMargins lastFrame;

QMargins LastKnownFrame(const QWidget& w) {
    if (const auto frame = DeclaredFrame(w)) lastFrame = *frame;
    return lastFrame;
}

// Never larger than the screen, and never placed off it: a window taller than
// a laptop's screen would hide its title and buttons.
void FitOnScreen(QWidget& w) {
    QScreen* s = w.screen();
    if (!s || (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect screenArea = s->availableGeometry();
    const QMargins frame = LastKnownFrame(w);
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // As large as the content asks (a scrolling page asks for all of it), as the screen allows.
    const QSize fitting =
        w.size().expandedTo(w.sizeHint()).boundedTo(screenArea.size() - frameExtra).expandedTo(w.minimumSizeHint());
    QRect framed(QPoint(), fitting + frameExtra);
    framed.moveCenter(screenArea.center());
    framed.moveTop(std::max(framed.top(), screenArea.top()));
    framed.moveLeft(std::max(framed.left(), screenArea.left()));
    // Placed by the window itself, not by its frame: a move by the frame made
    // before the window manager has framed the window lands the window where
    // the frame was meant to be, and its title above the screen.
    w.setGeometry(QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), fitting));
}

// A shown window that grew (a panel its layout shows) where it stands: its
// frame kept on the screen, moved up or left as far as it overflows, and
// fitted whole when it grew past the screen.
void KeepOnScreen(QWidget& w) {
    QScreen* s = w.screen();
    if (!s || (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) return;
    const QRect screenArea = s->availableGeometry();
    const QMargins frame = LastKnownFrame(w);
    const QRect framed = w.geometry().marginsAdded(frame);
    if (screenArea.contains(framed)) return;
    if (framed.width() > screenArea.width() || framed.height() > screenArea.height()) {
        FitOnScreen(w);
        return;
    }
    QRect moved = framed;
    moved.moveBottom(std::min(moved.bottom(), screenArea.bottom()));
    moved.moveRight(std::min(moved.right(), screenArea.right()));
    moved.moveTop(std::max(moved.top(), screenArea.top()));
    moved.moveLeft(std::max(moved.left(), screenArea.left()));
    w.setGeometry(QRect(moved.topLeft() + QPoint(frame.left(), frame.top()), w.size()));
}

// Fits the window again once the window manager has framed it.
class RefitWhenFramed : public QObject {
public:
    explicit RefitWhenFramed(QWidget& w) : QObject(&w) { w.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Move && e->type() != QEvent::Resize) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!DeclaredFrame(*w)) return false;
        w->removeEventFilter(this);
        deleteLater();
        // the window manager may have placed the frame where it pleased
        FitOnScreen(*w);
        return false;
    }
};

}  // namespace

void Form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    FitOnScreen(*this);
    if (!DeclaredFrame(*this)) new RefitWhenFramed(*this);
    Guarded([this] { FormShow(); });
}

void Form::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (isVisible()) KeepOnScreen(*this);
}

void Form::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            e->ignore();
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}

bool Form::IsPropagation(QObject* receiver, QEvent* e) {
    // Qt hands an unused key to each parent in turn, as the same event object
    bool passedUp = e == lastKey_ && e->type() == lastKeyType_ && lastKeyReceiver_ &&
                    lastKeyReceiver_->isWidgetType() && static_cast<QWidget*>(lastKeyReceiver_.data())->parentWidget() == receiver;
    lastKey_ = e;
    lastKeyType_ = e->type();
    lastKeyReceiver_ = receiver;
    return passedUp;
}

namespace {

// The closed list under the pointer, if any: the wheel scrolls the window past it.
QComboBox* ClosedListAt(QObject* watched) {
    for (QObject* o = watched; o && o->isWidgetType(); o = o->parent()) {
        auto* w = static_cast<QWidget*>(o);
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->view()->isVisible() ? nullptr : combo;
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // a list changes with the wheel only while it is open: passing over one
        // while scrolling the window must not change what was chosen
        QComboBox* closed = ClosedListAt(watched);
        if (!closed) return false;
        for (QWidget* outer = closed->parentWidget(); outer && !outer->isWindow(); outer = outer->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(outer)) {
                QApplication::sendEvent(area->viewport(), event);
                break;
            }
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    if (IsPropagation(watched, event) || event->type() != QEvent::KeyPress) return false;
    return PreviewKey(w, static_cast<QKeyEvent*>(event));
}

bool Form::PreviewKey(QWidget* receiver, QKeyEvent* e) {
    int key = e->key();
    Guarded([&] { FormKeyDown(key, e->modifiers()); });
    if (key == 0) return true;
    bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (!enter || !EnterAsTab || mods != Qt::NoModifier) return false;
    QWidget* focus = focusWidget() ? focusWidget() : receiver;
    if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractButton*>(focus))
        return false;
    focusNextChild();
    return true;
}

}  // namespace qk::ui
