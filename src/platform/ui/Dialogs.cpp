/*
 * Puts messages and file questions to the port in force and returns its answer. The helpers at the
 * end build a message and send it through Dialogs(), which looks the port up on each call, so a
 * replacement takes effect from the next box on. The Qt port translates the program's buttons to
 * Qt's and back, and sends both kinds of picker through one routine. The two port pointers are
 * globals that own nothing, so a port must outlive its time in them.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <iostream>
#include <map>

namespace qk::ui {

namespace {

// None maps to NoButton, which is zero and so adds nothing when the buttons are OR-ed together.
QMessageBox::StandardButton ToQt(MsgButton b) {
    switch (b) {
        case MsgButton::Ok: return QMessageBox::Ok;
        case MsgButton::Yes: return QMessageBox::Yes;
        case MsgButton::No: return QMessageBox::No;
        case MsgButton::Cancel: return QMessageBox::Cancel;
        case MsgButton::None: break;
    }
    return QMessageBox::NoButton;
}

// The buttons speak the user's language whatever the machine's locale is.
struct ButtonText {
    MsgButton button;
    const char* text;
};
constexpr ButtonText kButtonTexts[] = {
    {MsgButton::Ok, "OK"}, {MsgButton::Yes, "Sim"}, {MsgButton::No, "Não"}, {MsgButton::Cancel, "Cancelar"}};

// Takes an int because exec() returns one; an answer outside the four known buttons becomes None.
MsgButton FromQt(int b) {
    switch (b) {
        case QMessageBox::Ok: return MsgButton::Ok;
        case QMessageBox::Yes: return MsgButton::Yes;
        case QMessageBox::No: return MsgButton::No;
        case QMessageBox::Cancel: return MsgButton::Cancel;
        default: return MsgButton::None;
    }
}

// Qt's picker dates its files in the machine's own language ("16 Dec"):
// the shop reads them as every other date of the program.
class BrazilianDates final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Column 3 of Qt's file model is the modification date. Other roles and columns pass
        // through unchanged, and the index is mapped back because the file model works only with
        // its own.
        if (files && role == Qt::DisplayRole && index.column() == 3)
            return QLocale(QLocale::Portuguese, QLocale::Brazil)
                .toString(files->lastModified(mapToSource(index)), "dd/MM/yyyy HH:mm");
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own picker (the same on every machine), "" when the user gave up.
std::string Pick(const std::string& title, const std::string& initialDir, const std::string& filter,
                 QFileDialog::FileMode mode, bool save) {
    QFileDialog dialog(nullptr, QString::fromStdString(title), QString::fromStdString(initialDir),
                       QString::fromStdString(filter));
    // Set before the other properties, as Qt asks, and needed for the proxy model below, which a
    // native dialog would not use.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
    if (save) dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog is the proxy's parent and frees it on return.
    dialog.setProxyModel(new BrazilianDates(&dialog));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

class QtDialogPort final : public DialogPort {
public:
    MsgButton Show(const Message& m) override {
        // Widgets can't exist without a QApplication; the cast is null for a plain
        // QCoreApplication as well as for no application.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::cerr << m.title << ": " << m.text << std::endl;
            return m.defaultButton;
        }
        QMessageBox box;
        box.setWindowTitle(QString::fromStdString(m.title));
        box.setText(QString::fromStdString(m.text));
        switch (m.kind) {
            case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
            case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
            case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
            case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        }
        QMessageBox::StandardButtons buttons;
        for (auto b : m.buttons) buttons |= ToQt(b);
        box.setStandardButtons(buttons);
        // button() gives null for a button the box doesn't have, so only those present are
        // renamed. This and the default button must follow setStandardButtons, which creates the
        // buttons.
        for (const auto& t : kButtonTexts)
            if (auto* button = box.button(ToQt(t.button))) button->setText(QString::fromUtf8(t.text));
        box.setDefaultButton(ToQt(m.defaultButton));
        return FromQt(box.exec());
    }

    std::string PickFile(const FileRequest& r) override {
        // Saving accepts a name that doesn't exist yet; opening insists on an existing file.
        return Pick(r.title, r.initialDir, r.filter, r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile, r.save);
    }

    std::string PickFolder(const std::string& title, const std::string& initialDir) override {
        return Pick(title, initialDir, {}, QFileDialog::Directory, false);
    }
};
QtDialogPort& DefaultPort() {
    static QtDialogPort port;
    return port;
}

DialogPort* current = nullptr;
DialogPort* fallback = nullptr;

}  // namespace

// A port from SetDialogPort wins; once that is cleared, the one from SetDefaultDialogPort serves,
// and only without either do the Qt dialogs.
DialogPort& Dialogs() {
    if (current) return *current;
    return fallback ? *fallback : DefaultPort();
}

void SetDialogPort(DialogPort* port) { current = port; }

void SetDefaultDialogPort(DialogPort* port) { fallback = port; }

MsgButton ConsoleDialogPort::Show(const Message& m) {
    std::cerr << m.title << ": " << m.text << std::endl;
    return m.defaultButton;
}

void ShowMessage(const std::string& text) {
    Dialogs().Show({"Informação", text, MsgKind::Information, {MsgButton::Ok}, MsgButton::Ok});
}

void ShowWarning(const std::string& text, const std::string& title) {
    Dialogs().Show({title, text, MsgKind::Warning, {MsgButton::Ok}, MsgButton::Ok});
}

void ShowError(const std::string& text, const std::string& title) {
    Dialogs().Show({title, text, MsgKind::Error, {MsgButton::Ok}, MsgButton::Ok});
}

// Comparing with Yes makes every other answer, None included, a refusal; under ConsoleDialogPort
// the default No gives false.
bool Confirm(const std::string& text) {
    return Dialogs().Show({"Confirmação", text, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No},
                           MsgButton::No}) == MsgButton::Yes;
}

}  // namespace qk::ui
