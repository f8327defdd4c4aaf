/*
 * Carries a control's value to its field and back, with Modified marking a value not written yet.
 * The first keystroke starts an edit and sets the flag; leaving the control or UpdateData then
 * writes the value through WriteField. A notice of changed data clears the flag and shows the
 * field again, dropping what was pending. Controls that write at once skip the flag and use
 * WriteNow.
 */
#include "platform/ui/FieldDataLink.h"

#include <QWidget>

#include "platform/text/Parsing.h"
#include "platform/ui/Application.h"
#include "platform/ui/LabelOf.h"

namespace qk::ui {

void FieldDataLink::setDataField(const std::string& fieldName) {
    fieldName_ = fieldName;
    ActiveChanged();
}

void FieldDataLink::Bind(DataSource* source, const std::string& fieldName) {
    fieldName_ = fieldName;
    if (Source() == source)
        ActiveChanged();
    else
        setSource(source);
}

db::Field* FieldDataLink::Field() const {
    db::Dataset* ds = DataSet();
    if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
    return ds->FindField(fieldName_);
}

bool FieldDataLink::CanModify() const {
    db::Field* f = Field();
    if (!f || f->ReadOnly || f->IsCalculated()) return false;
    if (DataSet()->IsEditing()) return true;
    // An edit may start only from browsing and on an existing record, so an empty dataset is
    // refused.
    return Source()->AutoEdit && DataSet()->State() == db::DatasetState::Browse && !DataSet()->IsEmpty();
}

bool FieldDataLink::Edit() { return Source() && Source()->Edit(); }

void FieldDataLink::UpdateRecord() {
    if (!Modified) return;
    // Cleared before the write, so a refused value isn't tried again and a nested call returns at
    // once.
    Modified = false;
    // With no field or no running edit there is nowhere to write, and the typed value is given up.
    if (!Field() || !Editing()) {
        ShowField();
        return;
    }
    try {
        WriteField();
    } catch (const qk::NotAValue& e) {
        // the text is gone from the box once it is shown back: say whose it was
        const std::string name = FieldCaption();
        ShowField();
        if (name.empty()) throw;
        throw qk::NotAValue(name + ": " + e.what());
    } catch (...) {
        ShowField();
        throw;
    }
}

std::string FieldDataLink::FieldCaption() const {
    if (std::string label = LabelOf(dynamic_cast<QWidget*>(const_cast<FieldDataLink*>(this))); !label.empty())
        return label;
    db::Field* f = Field();
    if (!f) return fieldName_;
    return f->DisplayLabel.empty() ? f->FieldName : f->DisplayLabel;
}

void FieldDataLink::WriteNow(const std::function<void(db::Field&)>& write) {
    Guarded([&] {
        if (!CanModify() || !Edit()) {
            ShowField();
            return;
        }
        try {
            write(*Field());
        } catch (...) {
            ShowField();
            throw;
        }
    });
}

void FieldDataLink::MarkModified() {
    if (Modified) return;
    Guarded([this] {
        if (!Editing() && !Edit()) {
            ShowField();
            return;
        }
        // Set last: a DataChanged arriving while the edit starts would clear it.
        Modified = true;
    });
}

void FieldDataLink::ControlExit() { Guarded([this] { UpdateRecord(); }); }

void FieldDataLink::ActiveChanged() {
    Modified = false;
    ShowField();
    ShowEditable();
}

void FieldDataLink::StateChanged() { ShowEditable(); }

void FieldDataLink::DataChanged(db::Field* field) {
    // A null field names no single field, so the link refreshes whichever one it shows.
    if (field && field != Field()) return;
    Modified = false;
    ShowField();
}

}  // namespace qk::ui
