#pragma once
// The bank form as a user fills it: the bank picked from its list, each value
// typed into the control the form shows for it and the control left with Enter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include <string>

#include "operations/FormBanco.h"
#include "platform/ui/DBComboBox.h"

namespace qk::test {

// Picks the bank of a three-digit code from the form's list, as a click on it does.
inline void PickBank(operations::TFormBanco& f, const std::string& code) {
    ui::DBComboBox* bacen = f.DBComboBoxCODIGO_BACEN;
    const int index = bacen->findData(QString::fromStdString(code));
    ASSERT_GE(index, 0) << "bank " << code << " is not offered";
    bacen->setCurrentIndex(index);
    Q_EMIT bacen->activated(index);
}

// Whether the form shows the control of a column to the user.
inline bool Shown(operations::TFormBanco& f, const std::string& column) {
    QWidget* w = f.ControlOf(column);
    return w && w->isVisibleTo(&f);
}

// Types a value over what the control of a column holds (an empty value clears
// it) and leaves the control; a column the form does not show cannot be typed.
inline void Type(operations::TFormBanco& f, const std::string& column, const std::string& value) {
    ASSERT_TRUE(Shown(f, column)) << column << " is not shown";
    QWidget* w = f.ControlOf(column);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = dynamic_cast<ui::DBComboBox*>(w)) {
        const int index = combo->findText(QString::fromStdString(value));
        if (index >= 0 || !combo->isEditable()) {
            ASSERT_GE(index, 0) << value << " is not in the list of " << column;
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
            return;
        }
        edit = combo->lineEdit();
    }
    ASSERT_NE(edit, nullptr) << column;
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(value));
    QTest::keyClick(edit, Qt::Key_Return);
    // an editable list writes its text when left
    if (w != edit) w->clearFocus();
    QApplication::processEvents();
}

}  // namespace qk::test
