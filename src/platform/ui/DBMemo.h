#pragma once
#include <functional>
#include <string>

#include <QPlainTextEdit>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A multi-line text on a field; Enter breaks the line here (forms that move
// on with Enter leave memos alone). Writes when left.
class DBMemo : public QPlainTextEdit, public FieldDataLink {
public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(DataSource* source, const std::string& field, QWidget* parent = nullptr);

    std::function<void()> OnExit;

protected:
    void ShowField() override;
    void ShowEditable() override;
    void WriteField() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool showing_ = false;
};

}  // namespace qk::ui
