#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "app/DM.h"
#include "platform/ui/Form.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"
#include "support/TempDir.h"

namespace qk::test {

// A program folder with a fresh database made from the empty template, and
// the data module started on it, as the forms find it at run time.
class RegistryDb : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy_file(ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
        fs::copy_file(ProgramDir() / "BD_VAZIO.ZIP", dir / "BD_VAZIO.ZIP");
        dm = std::make_unique<app::TDM>((dir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(dm->CONEXAO.Connected());
        for (const std::string& sql : ClearShippedRows()) Exec(sql);  // each test lists only its own rows
        dialogs.shown.clear();
    }

    // Runs a statement on a connection of its own, committed at once.
    void Exec(const std::string& sql) {
        db::Transaction t(dm->CONEXAO);
        db::ExecuteStatement(t, db::ParseParams(sql), {}, nullptr, nullptr);
        t.Commit();
    }

    // The first column of the first row, read by another transaction: what
    // the database holds once committed.
    std::string Scalar(const std::string& sql) { return CommittedScalar(dm->CONEXAO, sql); }

    std::vector<std::string> Shown() const { return dialogs.Texts(); }
    std::string LastShown() const { return dialogs.shown.empty() ? std::string() : dialogs.shown.back().text; }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<app::TDM> dm;
};

// Clicks a button of the form by its control name.
inline void Click(ui::Form& form, const std::string& name) {
    auto* b = form.FindControl<QAbstractButton>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Runs fn inside the modal run of form and returns the run's result.
inline ui::ModalResult RunModal(ui::Form& form, std::function<void()> fn) {
    QTimer::singleShot(0, &form, [&form, fn = std::move(fn)] {
        fn();
        // a run the steps left open ends here, so that a test never hangs
        if (form.isVisible()) form.hide();
    });
    return form.ShowModal();
}

}  // namespace qk::test
