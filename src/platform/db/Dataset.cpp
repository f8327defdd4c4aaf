/*
 * Keeps a table's rows in memory with a cursor, an edit buffer and a record of unapplied changes.
 * A derived class supplies rows in InternalOpen through AppendLoadedRow; after that, moves, edits
 * and searches work on rows_ alone. Edit and insert fill editBuf_, and Post puts it into rows_,
 * while each row's status and original values, together with deleted_, remember what differs from
 * the source. Handlers and listeners are told of each step, and a field's index is its slot in
 * every row's values, so fields and rows must stay in step.
 */
#include "platform/db/Dataset.h"

#include <algorithm>

#include "platform/text/Strings.h"

namespace qk::db {

Dataset::Dataset(std::string name, std::string ownerName) : Name(std::move(name)), OwnerName(std::move(ownerName)) {}

Dataset::~Dataset() = default;

std::string Dataset::FullName() const {
    // QRY owned by FormEstoqueMovimento gives 'FormEstoqueMovimento.QRY', quotes included.
    std::string n = OwnerName.empty() ? Name : OwnerName + "." + Name;
    return "'" + qk::Replace(n, "'", "''") + "'";
}

Field& Dataset::AddField(const std::string& name, FieldType type, int size, bool required, FieldKind kind) {
    if (Active()) throw DatasetError("Não é possível declarar campos com " + FullName() + " aberto");
    if (FindField(name)) throw DatasetError("Campo \"" + name + "\" declarado duas vezes em " + FullName());
    // declared fields stay in front of any the source created
    RemoveDynamicFields();
    auto f = std::make_unique<Field>(*this, name, type, size, kind);
    f->Required = required;
    // The index is both the position in fields_ and the slot in each row, which is why fields
    // cannot be declared while rows are open.
    f->index_ = int(fields_.size());
    fields_.push_back(std::move(f));
    byNameStale_ = true;
    ++persistentCount_;
    return *fields_.back();
}

void Dataset::AddFields(const TableDecl& table, std::span<const std::string_view> names) {
    auto add = [this](const ColumnDecl& c, std::string_view as) {
        Field& f = AddField(std::string(as), c.type, c.size);
        f.DisplayFormat = std::string(c.displayFormat);
        f.EditFormat = std::string(c.editFormat);
        f.DisplayLabel = std::string(c.caption);
    };
    if (names.empty())
        for (const ColumnDecl& c : table.columns) add(c, c.name);
    for (std::string_view n : names) {
        std::string_view column = n, as = n;
        // "CODIGO AS COD" looks up CODIGO in the table and names the field COD. The separator must
        // be in capitals with a space on each side; otherwise the whole text is taken as the
        // column name and Column raises.
        if (size_t at = n.find(" AS "); at != std::string_view::npos) {
            column = n.substr(0, at);
            as = n.substr(at + 4);
        }
        add(table.Column(column), as);
    }
}

// Unlike AddField, this leaves persistentCount_ alone, which marks the field as one that
// RemoveDynamicFields drops on closing.
Field& Dataset::AddSourceField(const std::string& name, FieldType type, int size, bool required) {
    auto f = std::make_unique<Field>(*this, name, type, size, FieldKind::Data);
    f->Required = required;
    f->index_ = int(fields_.size());
    fields_.push_back(std::move(f));
    byNameStale_ = true;
    return *fields_.back();
}

// Names SameText holds equal hash alike: ASCII letters folded, other
// characters (whose case it folds too) left out of the hash.
size_t Dataset::NameHash::operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;
    for (unsigned char c : s)
        if (c < 0x80) h = (h ^ size_t(c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211ull;
    return h;
}

// The hash alone does not decide: "PREÇO" and "PREO" share one, because the bytes of Ç are
// skipped, and this comparison keeps them apart.
bool Dataset::NameEqual::operator()(std::string_view a, std::string_view b) const { return qk::SameText(a, b); }

Field* Dataset::FindField(std::string_view name) const {
    // The index is rebuilt on the first search after a change, so code that alters fields_ must
    // set byNameStale_ or the search would answer from old pointers.
    if (byNameStale_) {
        byName_.clear();
        // the first of two fields of one name is the one found
        for (auto& f : fields_) byName_.emplace(f->FieldName, f.get());
        byNameStale_ = false;
    }
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Field& Dataset::FieldByName(std::string_view name) const {
    if (auto* f = FindField(name)) return *f;
    throw DatasetError("Campo \"" + std::string(name) + "\" não encontrado em " + FullName());
}

std::vector<Field*> Dataset::DataFields() const {
    std::vector<Field*> r;
    for (auto& f : fields_)
        if (f->Kind == FieldKind::Data) r.push_back(f.get());
    return r;
}

void Dataset::RemoveDynamicFields() {
    if (Active()) return;
    // Cutting the tail is enough because declared fields stand first. The fields cut off are
    // destroyed, so pointers to them must not be kept across a Close.
    fields_.resize(size_t(persistentCount_));
    byNameStale_ = true;
}

void Dataset::Open() {
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    rows_.clear();
    deleted_.clear();
    // The state is still Inactive here and becomes Browse only once the rows are loaded and
    // calculated, so an exception from the source leaves the dataset closed.
    InternalOpen();
    for (auto& r : rows_) CalculateFields(r);
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    SetState(DatasetState::Browse);
    if (AfterOpen) AfterOpen(*this);
    Scrolled();
}

void Dataset::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    InternalClose();
    rows_.clear();
    deleted_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    // The state has to be Inactive before RemoveDynamicFields, which does nothing on an active
    // dataset. It is set directly and not through SetState, so listeners hear of the closing even
    // while controls are disabled.
    state_ = DatasetState::Inactive;
    RemoveDynamicFields();
    for (auto* l : listeners_) l->StateChanged(*this);
    if (AfterClose) AfterClose(*this);
}

void Dataset::AppendLoadedRow(std::vector<Value> values) {
    // A source may give fewer values than there are fields; padding makes each field's index valid
    // in the row, calculated fields included.
    values.resize(fields_.size());
    Row r;
    // This second copy is what CancelUpdates goes back to.
    r.original = values;
    r.values = std::move(values);
    rows_.push_back(std::move(r));
}

void Dataset::ResetRows() {
    rows_.clear();
    deleted_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
}

void Dataset::CheckActive() const {
    if (!Active()) throw DatasetError("Operação não permitida: " + FullName() + " está fechado");
}

void Dataset::CheckHasRow() const {
    CheckActive();
    if (cur_ < 0 || cur_ >= int(rows_.size()))
        throw DatasetError("Operação não permitida: " + FullName() + " está vazio");
}

// A first row being inserted is not in rows_ yet, but the dataset already counts as not empty.
bool Dataset::IsEmpty() const { return rows_.empty() && state_ != DatasetState::Insert; }

int Dataset::RecordCount() const { return int(rows_.size()); }

// Numbering starts at 1, and 0 means that there is no current row.
int Dataset::RecNo() const { return cur_ + 1; }

void Dataset::SetRecNo(int recNo) {
    CheckActive();
    // Posting comes before the range check, so a row just appended already counts: with 3 rows and
    // a fourth being inserted, 4 is accepted. A number out of range is ignored without an error.
    CheckBrowseMode();
    if (recNo < 1 || recNo > int(rows_.size())) return;
    cur_ = recNo - 1;
    bof_ = eof_ = false;
    Scrolled();
}

void Dataset::First() {
    CheckActive();
    CheckBrowseMode();
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    Scrolled();
}

void Dataset::Last() {
    CheckActive();
    CheckBrowseMode();
    cur_ = int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    Scrolled();
}

void Dataset::Next() {
    CheckActive();
    CheckBrowseMode();
    if (cur_ + 1 < int(rows_.size())) {
        ++cur_;
        bof_ = false;
        eof_ = false;
        Scrolled();
    } else {
        // The cursor stays on the last row and only the flag changes. With 3 rows, two calls reach
        // the last one and the third sets eof_, so a loop that tests the flag after Next visits
        // every row.
        eof_ = true;
    }
}

void Dataset::Prior() {
    CheckActive();
    CheckBrowseMode();
    if (cur_ > 0) {
        --cur_;
        bof_ = false;
        eof_ = false;
        Scrolled();
    } else {
        bof_ = true;
    }
}

void Dataset::Scrolled() {
    if (AfterScroll) AfterScroll(*this);
    NotifyData(nullptr);
}

void Dataset::StartInsert(bool append) {
    CheckActive();
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    // The new row lives only in the buffer until Post, and cur_ is untouched, so a cancelled
    // insert returns to the row that was current.
    editBuf_ = Row{};
    editBuf_.values.assign(fields_.size(), Value());
    editBuf_.status = UpdateStatus::Inserted;
    // With 5 rows and the cursor at index 2, Append chooses position 5 and Insert position 2, in
    // front of the current row.
    insertPos_ = append || cur_ < 0 ? int(rows_.size()) : cur_;
    // The state changes before OnNewRecord because fields can be set only while editing, and that
    // handler is where initial values are filled in.
    SetState(DatasetState::Insert);
    if (OnNewRecord) OnNewRecord(*this);
    CalculateFields(editBuf_);
    if (AfterInsert) AfterInsert(*this);
    NotifyData(nullptr);
}

void Dataset::Append() { StartInsert(true); }
void Dataset::Insert() { StartInsert(false); }

void Dataset::Edit() {
    // A second Edit, or one during an insert, must not copy the row again, since that would
    // discard what has been typed.
    if (IsEditing()) return;
    CheckHasRow();
    if (BeforeEdit) BeforeEdit(*this);
    editBuf_ = rows_[size_t(cur_)];
    SetState(DatasetState::Edit);
    if (AfterEdit) AfterEdit(*this);
    NotifyData(nullptr);
}

void Dataset::Post() {
    CheckActive();
    if (!IsEditing()) return;
    // An exception here leaves the dataset in edit with its buffer intact, so a handler can refuse
    // the row.
    if (BeforePost) BeforePost(*this);
    CalculateFields(editBuf_);
    if (state_ == DatasetState::Insert) {
        rows_.insert(rows_.begin() + insertPos_, std::move(editBuf_));
        cur_ = insertPos_;
    } else {
        Row& r = rows_[size_t(cur_)];
        // Only an unmodified row becomes Modified. An inserted one stays Inserted however often it
        // is edited, because the source does not have it yet, and an edit that changes nothing
        // leaves the status alone.
        if (editBuf_.values != r.values && editBuf_.status == UpdateStatus::Unmodified)
            editBuf_.status = UpdateStatus::Modified;
        r = std::move(editBuf_);
    }
    editBuf_ = Row{};
    bof_ = eof_ = false;
    SetState(DatasetState::Browse);
    if (AfterPost) AfterPost(*this);
    NotifyData(nullptr);
}

void Dataset::Cancel() {
    if (!IsEditing()) return;
    if (BeforeCancel) BeforeCancel(*this);
    editBuf_ = Row{};
    SetState(DatasetState::Browse);
    if (AfterCancel) AfterCancel(*this);
    NotifyData(nullptr);
}

void Dataset::CheckBrowseMode() {
    // Moving off a row saves it, so each navigation call can run the post handlers and raise what
    // they raise.
    if (IsEditing()) Post();
}

void Dataset::Delete() {
    CheckActive();
    // Deleting during an insert only gives up the new row; the row under the cursor is kept.
    if (state_ == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (state_ == DatasetState::Edit) Cancel();
    CheckHasRow();
    if (BeforeDelete) BeforeDelete(*this);
    Row r = std::move(rows_[size_t(cur_)]);
    // A row that never reached the source needs no deletion there and is simply forgotten. The
    // others are kept with their position at the time, for CancelUpdates.
    if (r.status != UpdateStatus::Inserted) deleted_.push_back({std::move(r), cur_});
    rows_.erase(rows_.begin() + cur_);
    // The cursor now stands on the row that followed the deleted one, or on the new last row, or
    // at -1 when none is left.
    if (cur_ >= int(rows_.size())) cur_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    if (AfterDelete) AfterDelete(*this);
    Scrolled();
}

// Searches from the first row, whatever the cursor, and stops at the first match. Without a match
// the cursor stays where it was, although an edit in progress has already been posted.
bool Dataset::Locate(const std::string& keyFields, const std::vector<Value>& values, LocateOptions opt) {
    CheckActive();
    CheckBrowseMode();
    auto names = qk::Split(keyFields, ';');
    if (names.size() != values.size())
        throw DatasetError("Locate em " + FullName() + ": campos e valores em número diferente");
    std::vector<Field*> fs;
    std::vector<Value> wanted;
    for (size_t i = 0; i < names.size(); ++i) {
        Field& f = FieldByName(qk::Trim(names[i]));
        fs.push_back(&f);
        // Wanted values are converted once, to the field's type, so the text "5" can find an
        // integer 5; text fields compare as text.
        wanted.push_back(IsTextType(f.DataType) ? Value(values[i].AsString()) : CoerceTo(f.DataType, values[i]));
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const Value& have = rows_[r].values[size_t(fs[i]->Index())];
            const Value& want = wanted[i];
            if (IsTextType(fs[i]->DataType)) {
                std::string a = have.AsString(), b = want.AsString();
                if (opt.CaseInsensitive) {
                    a = qk::UpperCase(a);
                    b = qk::UpperCase(b);
                }
                // With PartialKey the wanted text need only begin the stored one: "MAR" finds
                // "MARIA".
                match = opt.PartialKey ? qk::StartsWith(a, b) : a == b;
            } else if (have.IsNull() || want.IsNull()) {
                match = have.IsNull() && want.IsNull();
            } else if (fs[i]->DataType == FieldType::Float) {
                match = have.AsDouble() == want.AsDouble();
            } else {
                match = have == want;
            }
        }
        if (match) {
            cur_ = int(r);
            bof_ = eof_ = false;
            Scrolled();
            return true;
        }
    }
    return false;
}

bool Dataset::UpdatesPending() const {
    if (!deleted_.empty()) return true;
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.status != UpdateStatus::Unmodified; });
}

UpdateStatus Dataset::RowStatus() const {
    if (state_ == DatasetState::Insert) return UpdateStatus::Inserted;
    if (cur_ < 0 || cur_ >= int(rows_.size())) return UpdateStatus::Unmodified;
    return rows_[size_t(cur_)].status;
}

void Dataset::CancelUpdates() {
    CheckActive();
    if (IsEditing()) Cancel();
    std::vector<Row> kept;
    for (auto& r : rows_) {
        if (r.status == UpdateStatus::Inserted) continue;
        if (r.status == UpdateStatus::Modified) {
            r.values = r.original;
            r.status = UpdateStatus::Unmodified;
        }
        kept.push_back(std::move(r));
    }
    rows_ = std::move(kept);
    // Deleted rows return in reverse order, because each position was taken after the earlier
    // deletions. From A B C, deleting B and then C stores position 1 twice; putting C back first
    // and B second restores A B C, while the other order would give A C B.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        Row r = std::move(it->row);
        r.values = r.original;
        r.status = UpdateStatus::Unmodified;
        // Dropping the inserted rows can leave fewer rows than there were at the deletion, so the
        // position is limited to the end.
        int pos = std::min(it->position, int(rows_.size()));
        rows_.insert(rows_.begin() + pos, std::move(r));
    }
    deleted_.clear();
    for (auto& r : rows_) CalculateFields(r);
    if (cur_ >= int(rows_.size())) cur_ = int(rows_.size()) - 1;
    if (cur_ < 0 && !rows_.empty()) cur_ = 0;
    eof_ = bof_ = rows_.empty();
    Scrolled();
}

Dataset::CachedRows Dataset::KeepCachedRows() const {
    CheckActive();
    // The copy holds only rows_ and deleted_, so an open edit buffer would be lost without notice.
    if (IsEditing()) throw DatasetError("Dataset em edição: " + FullName());
    return {rows_, deleted_};
}

void Dataset::RestoreCachedRows(CachedRows kept) {
    CheckActive();
    if (IsEditing()) Cancel();
    rows_ = std::move(kept.rows);
    deleted_ = std::move(kept.deleted);
    // The cursor keeps its index while that is still valid and otherwise goes to the first row.
    // Listeners are told to redraw, but AfterScroll does not run.
    if (rows_.empty()) {
        cur_ = -1;
        eof_ = bof_ = true;
    } else if (cur_ < 0 || cur_ >= int(rows_.size())) {
        cur_ = 0;
        eof_ = bof_ = false;
    }
    NotifyData(nullptr);
}

// Called once the changes are written: the current values become the originals, so a later
// CancelUpdates returns to them and not to what was first loaded.
void Dataset::MarkAllApplied() {
    deleted_.clear();
    for (auto& r : rows_) {
        r.status = UpdateStatus::Unmodified;
        r.original = r.values;
    }
}

Dataset::Row& Dataset::CurrentRow() {
    // The row being calculated comes first, so that a handler reading a field gets that row's
    // value even when the cursor is elsewhere.
    if (state_ == DatasetState::CalcFields && calcRow_) return *calcRow_;
    if (IsEditing()) return editBuf_;
    CheckHasRow();
    return rows_[size_t(cur_)];
}

const Dataset::Row& Dataset::CurrentRow() const { return const_cast<Dataset*>(this)->CurrentRow(); }

Value Dataset::ValueAt(int row, const Field& f) const {
    // The row in edit shows its unposted values, so a grid drawn from here agrees with the fields.
    if (state_ == DatasetState::Edit && row == cur_) return editBuf_.values[size_t(f.Index())];
    if (row < 0 || row >= int(rows_.size())) return {};
    return rows_[size_t(row)].values[size_t(f.Index())];
}

Value Dataset::GetFieldValue(const Field& f) const {
    if (!Active()) return {};
    // Reading a field of a closed or empty dataset gives null where CurrentRow would raise, so
    // bound controls can show a blank.
    if (state_ == DatasetState::Browse && (cur_ < 0 || cur_ >= int(rows_.size()))) return {};
    return CurrentRow().values[size_t(f.Index())];
}

void Dataset::SetFieldValue(Field& f, const Value& v) {
    CheckActive();
    // While fields are being calculated, calculated ones may be written without an edit; such
    // writes also skip the read-only test, the handlers and the notification.
    bool calcWrite = state_ == DatasetState::CalcFields && f.IsCalculated();
    if (!calcWrite && !IsEditing())
        throw DatasetError("Não é possível alterar o campo \"" + f.FieldName + "\": " + FullName() +
                           " não está em modo de edição ou inclusão");
    if (!calcWrite && f.ReadOnly)
        throw DatasetError("O campo \"" + f.FieldName + "\" não pode ser alterado");
    // Conversion comes before the row is touched, so a value that the field cannot hold raises and
    // leaves the old one in place.
    Value nv = CoerceTo(f.DataType, v);
    Row& row = CurrentRow();
    if (f.OnValidate && !calcWrite) {
        // the handler sees the new value and may refuse it by raising
        Value old = row.values[size_t(f.Index())];
        row.values[size_t(f.Index())] = nv;
        try {
            f.OnValidate(f);
        } catch (...) {
            row.values[size_t(f.Index())] = old;
            throw;
        }
    }
    row.values[size_t(f.Index())] = nv;
    if (calcWrite) return;
    // OnChange runs with the new value stored but before the recalculation, so calculated fields
    // still show their earlier results there; whatever the handler sets is then included.
    if (f.OnChange) f.OnChange(f);
    if (f.Kind == FieldKind::Data) CalculateFields(editBuf_);
    NotifyData(&f);
}

void Dataset::CalculateFields(Row& row) {
    bool anyCalc = std::any_of(fields_.begin(), fields_.end(), [](auto& f) { return f->IsCalculated(); });
    if (!anyCalc) return;
    // State and row are saved rather than assumed, because this runs from loading, editing and
    // cancelling, and both must come back even when a handler raises.
    DatasetState saved = state_;
    Row* savedRow = calcRow_;
    calcRow_ = &row;
    state_ = DatasetState::CalcFields;
    try {
        for (auto& f : fields_) {
            if (f->Kind == FieldKind::Calculated) {
                // Cleared first, so a calculated field that OnCalcFields does not set ends as null
                // and not with an old result.
                row.values[size_t(f->Index())] = Value();
            } else if (f->Kind == FieldKind::Lookup && f->LookupDataSet && f->LookupDataSet->Active()) {
                // look up without moving the other dataset's cursor
                Value result;
                auto keys = qk::Split(f->KeyFields, ';');
                auto lkeys = qk::Split(f->LookupKeyFields, ';');
                Dataset& ld = *f->LookupDataSet;
                Field& res = ld.FieldByName(f->LookupResultField);
                for (auto& lr : ld.rows_) {
                    // Key lists of different lengths match nothing, and the lookup field becomes
                    // null.
                    bool match = keys.size() == lkeys.size();
                    for (size_t i = 0; i < keys.size() && match; ++i) {
                        Value a = row.values[size_t(FieldByName(qk::Trim(keys[i])).Index())];
                        Value b = lr.values[size_t(ld.FieldByName(qk::Trim(lkeys[i])).Index())];
                        // A null key finds no row, even one whose own key is null. Keys compare as
                        // text, so an integer 7 matches the text "7".
                        match = !a.IsNull() && a.AsString() == b.AsString();
                    }
                    if (match) {
                        result = lr.values[size_t(res.Index())];
                        break;
                    }
                }
                row.values[size_t(f->Index())] = result;
            }
        }
        // The handler runs after the loop and can use the lookup results.
        if (OnCalcFields) OnCalcFields(*this);
    } catch (...) {
        state_ = saved;
        calcRow_ = savedRow;
        throw;
    }
    state_ = saved;
    calcRow_ = savedRow;
}

void Dataset::SetState(DatasetState s) {
    if (state_ == s) return;
    state_ = s;
    if (disableCount_ == 0)
        for (auto* l : listeners_) l->StateChanged(*this);
}

void Dataset::NotifyData(Field* f) {
    if (disableCount_ > 0) return;
    // The loop walks over a copy, so a listener may add or remove listeners while it is being
    // told.
    for (auto* l : std::vector<DatasetListener*>(listeners_)) l->DataChanged(*this, f);
}

void Dataset::EnableControls() {
    // Disabling nests: with a count of 2 the first call only lowers it, and the second tells the
    // listeners once about everything missed. Extra calls at zero do nothing.
    if (disableCount_ > 0 && --disableCount_ == 0) {
        for (auto* l : listeners_) l->StateChanged(*this);
        NotifyData(nullptr);
    }
}

void Dataset::AddListener(DatasetListener* l) {
    // Adding a listener twice has no effect. Plain pointers are kept, so a listener must be
    // removed before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void Dataset::RemoveListener(DatasetListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void MemDataset::CreateDataset() {
    // Closing first makes this start afresh even when the dataset is open.
    Close();
    Open();
}

void MemDataset::EmptyDataset() {
    if (!Active()) return;
    if (IsEditing()) Cancel();
    // The rows vanish without entering deleted_, so they leave no pending deletions, and the
    // dataset stays open with its fields.
    ResetRows();
    NotifyData(nullptr);
}

// There is no source to read: Open has already cleared the rows, which leaves an empty table of
// the declared fields.
void MemDataset::InternalOpen() {}

}  // namespace qk::db
