#pragma once
#include <functional>
#include <vector>

#include "platform/db/Dataset.h"

namespace qk::ui {

class DataSource;

// A control's end of a data source: told when the dataset opens or closes,
// changes state or changes data, and asked to write what it holds.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* Source() const { return source_; }
    void setSource(DataSource* source);
    db::Dataset* DataSet() const;
    bool Active() const;
    bool Editing() const;

protected:
    friend class DataSource;
    virtual void ActiveChanged() {}
    virtual void StateChanged() {}
    // field is null when the whole row changed.
    virtual void DataChanged(db::Field* field) {}
    // Writes a value the control holds and has not written yet.
    virtual void UpdateData() {}

private:
    DataSource* source_ = nullptr;
};

// The link between a dataset and the controls that show it. Declare it after
// the dataset it shows, so that it goes first.
class DataSource final : public db::DatasetListener {
public:
    explicit DataSource(db::Dataset* dataset = nullptr);
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    db::Dataset* DataSet() const { return dataset_; }
    void setDataSet(db::Dataset* dataset);
    db::DatasetState State() const;

    // Typing into a control starts an edit of the current row only with
    // AutoEdit; the program's forms all keep it off and edit through buttons.
    bool AutoEdit = false;

    // Puts the dataset into edit state when AutoEdit allows it; true when the
    // dataset is editing or inserting afterwards.
    bool Edit();
    // Every control writes what it holds and has not written yet; called
    // before a post that did not come from leaving a control.
    void UpdateRecord();

    std::function<void(DataSource&)> OnStateChange;
    std::function<void(DataSource&, db::Field*)> OnDataChange;

    void StateChanged(db::Dataset&) override;
    void DataChanged(db::Dataset&, db::Field* field) override;

private:
    friend class DataLink;
    void Attach(DataLink* link);
    void Detach(DataLink* link);
    template <class F>
    void ForEachLink(F&& f);

    db::Dataset* dataset_ = nullptr;
    bool wasActive_ = false;
    std::vector<DataLink*> links_;
};

}  // namespace qk::ui
