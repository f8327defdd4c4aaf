#pragma once

#include <QLineEdit>

#include "platform/text/DateTime.h"

class QCalendarWidget;

namespace qk::ui {

// A date typed as "dd/mm/yyyy" or picked from a drop-down calendar; an empty
// box is the empty date.
class DateEdit : public QLineEdit {
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // Raises the date parser's message for a text that is no date, with the
    // box's label in front.
    qk::DateTime Date() const;
    void setDate(const qk::DateTime& date);

    void ShowCalendar();

protected:
    // The date typed; a text that is no date raises the parser's message alone.
    qk::DateTime TypedDate() const;
    // A date was picked from the calendar (it is already in the box).
    virtual void DatePicked() {}

private:
    QAction* dropDown_;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace qk::ui
