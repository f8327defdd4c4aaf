#pragma once
#include <functional>
#include <string>

#include <QDialog>
#include <QEvent>
#include <QPointer>

class QAbstractButton;

namespace qk::ui {

enum class ModalResult { None = 0, Ok, Cancel, Abort, Retry, Ignore, Yes, No, All, NoToAll, YesToAll, Close };

// The base of every window of the program.
// - ShowModal runs the window until a modal result is set (SetModalResult, a
//   button's ModalResult, Close or the close box) and returns it.
// - Closing, whatever asks for it, passes CanClose (the window may refuse and
//   stay open) and then FormClose.
// - Key preview: the window sees each key before the focused control, in
//   FormKeyDown and OnKeyDown; setting the key to 0 keeps it from the
//   control. Then, with EnterAsTab, Enter moves to the next control, except in
//   multi-line texts and on buttons. Esc and Enter do nothing of their own
//   (no dialog default button, no closing on Esc): each form says what they do.
// - FormShow runs each time the window is shown; the window opens centred on
//   the screen.
// Handlers that raise are reported through HandleException.
class Form : public QDialog {
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    std::string Caption() const;
    void setCaption(const std::string& caption);

    ModalResult ShowModal();
    ModalResult GetModalResult() const { return modalResult_; }
    // A result other than None ends the modal run (if the window may close).
    void SetModalResult(ModalResult r);
    // Ends the window with the result Cancel (if it may close).
    void Close();

    bool EnterAsTab = true;

    // A control by its object name (the form's control names).
    QWidget* FindControl(const std::string& name) const;
    template <class W>
    W* FindControl(const std::string& name) const {
        return findChild<W*>(QString::fromStdString(name));
    }

    // The focused control is left, so that what it holds reaches its field.
    void ClearFocusedControl();

    // A click on button runs handler (failures reported); a button given a
    // modal result ends the modal run with it after the handler.
    void ConnectClick(QAbstractButton* button, std::function<void()> handler, ModalResult result = ModalResult::None);

    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void()> OnShow;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void()> OnClose;

protected:
    virtual void FormShow();
    virtual void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    virtual bool CanClose();
    virtual void FormClose();

    void done(int r) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PreviewKey(QWidget* receiver, QKeyEvent* e);
    bool IsPropagation(QObject* receiver, QEvent* e);

    ModalResult modalResult_ = ModalResult::None;
    // the last key event seen, to tell a key passed up to a parent from a new one
    const QEvent* lastKey_ = nullptr;
    QEvent::Type lastKeyType_ = QEvent::None;
    QPointer<QObject> lastKeyReceiver_;
};

}  // namespace qk::ui
