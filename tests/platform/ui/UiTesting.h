/*
 * Shared helpers for widget tests: they bring a window up, put the keyboard in one of its controls
 * and supply a small in-memory dataset to bind. A test shows the window first and only then gives
 * focus, since a control holds the focus only while its window is active. Both helpers report
 * failure with a fatal assertion, which leaves just the helper, so callers wrap them in
 * ASSERT_NO_FATAL_FAILURE to stop there too.
 */
#pragma once
#include <memory>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/db/Dataset.h"
#include "support/ScriptedDialogs.h"

namespace qk::test {

// A shown, active window, so that focus and keys behave as on a screen.
inline void ShowActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Gives a control the keyboard in its active window.
inline void FocusOn(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    // Focus events may still be queued after setFocus, so they are delivered before the check.
    QApplication::processEvents();
    ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
}

// Rows of people, as the registration forms show them.
inline std::unique_ptr<db::MemDataset> PeopleDataset() {
    auto ds = std::make_unique<db::MemDataset>("QRY", "Form");
    ds->AddField("ID", db::FieldType::Integer);
    ds->AddField("NOME", db::FieldType::String, 10);
    // The reference is used at once to set the formats on the field the dataset holds.
    auto& v = ds->AddField("VALOR", db::FieldType::Money, 4);
    v.DisplayFormat = "0,.00";
    v.EditFormat = "0.00";
    ds->AddField("ATIVO", db::FieldType::FixedChar, 1);
    ds->AddField("OBS", db::FieldType::Memo);
    ds->AddField("NASCIMENTO", db::FieldType::Date);
    ds->AddField("UF", db::FieldType::FixedChar, 2);
    ds->AddField("ID_CIDADE", db::FieldType::Integer);
    ds->AddField("TIPO", db::FieldType::FixedChar, 1);
    ds->AddField("DECIMAIS", db::FieldType::Integer);
    ds->CreateDataset();
    struct Row {
        int id;
        const char* nome;
        const char* valor;
        const char* ativo;
        const char* uf;
        int cidade;
        const char* tipo;
    };
    const Row rows[] = {
        {1, "ANA", "1234,5", "S", "SP", 3550308, "F"},
        {2, "BRUNO", "0,25", "N", "RJ", 3304557, "J"},
        {3, "CARLA", "10", "S", "MG", 3106200, "E"},
    };
    for (auto& r : rows) {
        ds->Append();
        ds->FieldByName("ID").SetAsInteger(r.id);
        ds->FieldByName("NOME").SetText(r.nome);
        ds->FieldByName("VALOR").SetText(r.valor);
        ds->FieldByName("ATIVO").SetText(r.ativo);
        ds->FieldByName("UF").SetText(r.uf);
        ds->FieldByName("ID_CIDADE").SetAsInteger(r.cidade);
        ds->FieldByName("TIPO").SetText(r.tipo);
        // The id doubles as the number here, so the three rows carry 1, 2 and 3.
        ds->FieldByName("DECIMAIS").SetAsInteger(r.id);
        ds->Post();
    }
    // Appending leaves the cursor on the last row; callers start on ANA.
    ds->First();
    return ds;
}

}  // namespace qk::test
