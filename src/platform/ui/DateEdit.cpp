/*
 * Puts slashes into the digits typed in a line edit and reads the box back as a date. Each user
 * edit passes the slash check and then the mask, which may rewrite the text and put the cursor
 * back; texts set by code skip both, since Qt emits textEdited only for user edits. A day clicked
 * in the calendar is written into the box too, so the text is the single store of the date.
 */
#include "platform/ui/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Parsing.h"
#include "platform/ui/Application.h"
#include "platform/ui/LabelOf.h"

namespace qk::ui {

namespace {

// A slash is accepted only at index 2 or 5: "12/3" passes, while "1/2" fails and is left unmasked.
bool OnMaskSlashes(const QString& text) {
    for (int k = 0; k < text.size(); ++k) {
        if (text[k] == '/' && k != 2 && k != 5) return false;
        if (text[k] != '/' && !text[k].isDigit()) return false;
    }
    return true;
}

// The digits as "dd/mm/yyyy" so far; a slash just typed after the day or the
// month stays.
QString Masked(const QString& typed) {
    QString digits;
    for (QChar c : typed)
        if (c.isDigit()) digits += c;
    // Ten pasted digits fit the length limit, so the surplus is cut here: "1234567890" becomes
    // "12/34/5678".
    digits.truncate(8);
    QString out;
    for (int k = 0; k < digits.size(); ++k) {
        if (k == 2 || k == 4) out += '/';
        out += digits[k];
    }
    if (typed.endsWith('/') && (digits.size() == 2 || digits.size() == 4)) out += '/';
    return out;
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(10);
    setPlaceholderText("dd/mm/aaaa");
    // the digits alone are the date, as the placeholder shows it; a date
    // typed with its own slashes ("1/2/2024") is left to the parser
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!OnMaskSlashes(typed)) return;
        const QString masked = Masked(typed);
        if (masked == typed) return;
        int digitsBefore = 0;
        // The cursor is remembered as a count of digits, because added slashes shift the
        // positions: "123" with the cursor at 3 becomes "12/3" with the cursor at 4.
        for (int k = 0; k < cursorPosition() && k < typed.size(); ++k) digitsBefore += typed[k].isDigit();
        int at = 0;
        for (int seen = 0; at < masked.size() && seen < digitsBefore; ++at) seen += masked[at].isDigit();
        setText(masked);
        setCursorPosition(at < masked.size() && masked[at] == '/' && at == masked.size() - 1 ? at + 1 : at);
    });
    dropDown_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(dropDown_, &QAction::triggered, this, [this] { ShowCalendar(); });
}

DateEdit::~DateEdit() = default;

qk::DateTime DateEdit::TypedDate() const {
    std::string t = qk::Trim(text().toStdString());
    return t.empty() ? qk::DateTime() : qk::ParseDate(t).Date();
}

qk::DateTime DateEdit::Date() const {
    try {
        return TypedDate();
    } catch (const qk::NotAValue& e) {
        const std::string label = LabelOf(const_cast<DateEdit*>(this));
        // Without a label the parser's exception goes on unchanged.
        if (label.empty()) throw;
        throw qk::NotAValue(label + ": " + e.what());
    }
}

void DateEdit::setDate(const qk::DateTime& date) { setText(QString::fromStdString(qk::FormatDateTime("dd/mm/yyyy", date))); }

void DateEdit::ShowCalendar() {
    if (isReadOnly()) return;
    // Built on first use and then kept; as a child of the box it is deleted with it.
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
    // A text that doesn't parse raises nothing here; the calendar opens on its previous selection.
    if (qk::TryParseDate(qk::Trim(text().toStdString()), current))
        calendar_->setSelectedDate(QDate(current.Year(), current.Month(), current.Day()));
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
}

}  // namespace qk::ui
