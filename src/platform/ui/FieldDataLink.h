#pragma once
#include <functional>
#include <string>

#include "platform/ui/DataSource.h"

namespace qk::ui {

// The binding of a data-aware control to one field of a data source. A
// control derives from its widget and from this, shows the field in
// ShowField, sets its read-only look in ShowEditable and writes in WriteField.
class FieldDataLink : public DataLink {
public:
    const std::string& DataField() const { return fieldName_; }
    void setDataField(const std::string& fieldName);
    // The field and the data source at once.
    void Bind(DataSource* source, const std::string& fieldName);

    // Null while the dataset is closed or has no such field.
    db::Field* Field() const;
    // The control may take input: a data field that is not read-only, and a
    // dataset that is editing or (with AutoEdit) may start to.
    bool CanModify() const;
    // Starts an edit through the data source where AutoEdit allows it; false
    // when the dataset is not editing afterwards.
    bool Edit();

    // The control holds a value it has not written yet.
    bool Modified = false;
    // Writes a pending value now. A value the field refuses is shown back as
    // the field holds it and the failure is raised; a text that is no value of
    // the field's kind is told with the field's name in front.
    void UpdateRecord();
    // The name the user knows the field by: the control's label, else the
    // field's display label, else its name.
    std::string FieldCaption() const;

protected:
    virtual void ShowField() = 0;
    virtual void ShowEditable() {}
    // Writes the control's pending value (controls that write when left).
    virtual void WriteField() {}

    // A user's change in a control that writes at once (check boxes, lists):
    // starts the edit, runs write, and reports a refusal through
    // HandleException. write must carry the value chosen, because starting the
    // edit shows the field again.
    void WriteNow(const std::function<void(db::Field&)>& write);
    // A user's keystroke in a control that writes when left.
    void MarkModified();
    // Leaving the control: the pending value is written.
    void ControlExit();

    void ActiveChanged() override;
    void StateChanged() override;
    void DataChanged(db::Field* field) override;
    void UpdateData() override { UpdateRecord(); }

private:
    std::string fieldName_;
};

}  // namespace qk::ui
