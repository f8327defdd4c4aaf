/*
 * Passes a dataset's notices on to the controls attached to it. The source listens to one dataset
 * and calls each link; a link registers itself through setSource, and neither side owns the other.
 */
#include "platform/ui/DataSource.h"

#include <algorithm>

namespace qk::ui {

DataLink::~DataLink() { setSource(nullptr); }

// The link is told after the switch, also on detaching, so ActiveChanged already sees the new
// dataset or none.
void DataLink::setSource(DataSource* source) {
    if (source_ == source) return;
    if (source_) source_->Detach(this);
    source_ = source;
    if (source_) source_->Attach(this);
    ActiveChanged();
}

db::Dataset* DataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool DataLink::Active() const { return DataSet() && DataSet()->Active(); }

bool DataLink::Editing() const { return DataSet() && DataSet()->IsEditing(); }

// Walks a copy of the list and looks each link up in the real one before calling it, so a link
// detached by an earlier call is skipped. Links attached meanwhile are not told in this round.
template <class F>
void DataSource::ForEachLink(F&& f) {
    // a link may leave while it is told
    for (auto* l : std::vector<DataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), l) != links_.end()) f(*l);
}

DataSource::DataSource(db::Dataset* dataset) { setDataSet(dataset); }

DataSource::~DataSource() {
    if (dataset_) dataset_->RemoveListener(this);
    // Clears the pointers directly, without ActiveChanged, so that later setSource calls do not
    // reach a destroyed source.
    for (auto* l : std::vector<DataLink*>(links_)) l->source_ = nullptr;
}

void DataSource::setDataSet(db::Dataset* dataset) {
    if (dataset_ == dataset) return;
    if (dataset_) dataset_->RemoveListener(this);
    dataset_ = dataset;
    if (dataset_) dataset_->AddListener(this);
    // Recorded before the links are told, so the next StateChanged compares with the new dataset.
    wasActive_ = dataset_ && dataset_->Active();
    ForEachLink([](DataLink& l) { l.ActiveChanged(); });
}

db::DatasetState DataSource::State() const { return dataset_ ? dataset_->State() : db::DatasetState::Inactive; }

bool DataSource::Edit() {
    if (!dataset_ || !dataset_->Active()) return false;
    if (AutoEdit && dataset_->State() == db::DatasetState::Browse) dataset_->Edit();
    return dataset_->IsEditing();
}

void DataSource::UpdateRecord() {
    if (!dataset_ || !dataset_->IsEditing()) return;
    ForEachLink([](DataLink& l) { l.UpdateData(); });
}

void DataSource::StateChanged(db::Dataset& ds) {
    bool active = ds.Active();
    // Opening or closing is told as ActiveChanged instead of StateChanged, never both; a move from
    // Browse to an edit is told as StateChanged.
    if (active != wasActive_) {
        wasActive_ = active;
        ForEachLink([](DataLink& l) { l.ActiveChanged(); });
    } else {
        ForEachLink([](DataLink& l) { l.StateChanged(); });
    }
    if (OnStateChange) OnStateChange(*this);
}

void DataSource::DataChanged(db::Dataset&, db::Field* field) {
    // Controls come first, so OnDataChange runs after they have been told.
    ForEachLink([field](DataLink& l) { l.DataChanged(field); });
    if (OnDataChange) OnDataChange(*this, field);
}

void DataSource::Attach(DataLink* link) {
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void DataSource::Detach(DataLink* link) { links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end()); }

}  // namespace qk::ui
