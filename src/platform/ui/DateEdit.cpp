#include "platform/ui/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"

namespace qk::ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(10);
    setPlaceholderText("dd/mm/aaaa");
    dropDown_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(dropDown_, &QAction::triggered, this, [this] { ShowCalendar(); });
}

DateEdit::~DateEdit() = default;

qk::DateTime DateEdit::Date() const {
    std::string t = qk::Trim(text().toStdString());
    return t.empty() ? qk::DateTime() : qk::ParseDate(t).Date();
}

void DateEdit::setDate(const qk::DateTime& date) { setText(QString::fromStdString(qk::FormatDateTime("dd/mm/yyyy", date))); }

void DateEdit::ShowCalendar() {
    if (isReadOnly()) return;
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        // month and day names in Portuguese whatever the machine says
        calendar_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate d) {
            calendar_->hide();
            setDate(qk::DateTime::FromDate(d.year(), d.month(), d.day()));
            Guarded([this] { DatePicked(); });
        });
    }
    qk::DateTime current;
    if (qk::TryParseDate(qk::Trim(text().toStdString()), current))
        calendar_->setSelectedDate(QDate(current.Year(), current.Month(), current.Day()));
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
}

}  // namespace qk::ui
