#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/ColumnDecl.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"

namespace qk::db {

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

enum class UpdateStatus { Unmodified, Modified, Inserted };

// Told about a dataset's changes; data-aware controls and data sources listen.
class DatasetListener {
public:
    virtual ~DatasetListener() = default;
    virtual void StateChanged(Dataset&) {}
    // field is null when the whole row changed (scroll, open, post, cancel).
    virtual void DataChanged(Dataset&, Field* field) {}
};

struct LocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;
};

// A table of rows held in memory with a current row, the states browse, edit
// and insert, field events and cached changes. Queries fill it from the
// database; memory datasets from the program.
class Dataset {
public:
    using Event = std::function<void(Dataset&)>;

    Dataset(std::string name, std::string ownerName);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    std::string Name;
    std::string OwnerName;
    // 'Owner.Name' in single quotes, quotes inside doubled, as messages show it.
    std::string FullName() const;

    // Persistent (declared) fields, added before the dataset opens.
    Field& AddField(const std::string& name, FieldType type, int size = 0, bool required = false,
                    FieldKind kind = FieldKind::Data);
    // Persistent fields for columns of a table, in the order named; no names
    // declares every column. "NOME AS NOME_CIDADE" declares a column under the
    // name a query gives it. The declaration's formats and caption go with it.
    void AddFields(const TableDecl& table, std::span<const std::string_view> names);
    void AddFields(const TableDecl& table, std::initializer_list<std::string_view> names = {}) {
        AddFields(table, std::span<const std::string_view>(names.begin(), names.size()));
    }
    int FieldCount() const { return int(fields_.size()); }
    Field& Fields(int i) { return *fields_.at(i); }
    const Field& Fields(int i) const { return *fields_.at(i); }
    Field* FindField(std::string_view name) const;
    Field& FieldByName(std::string_view name) const;
    // The declared data fields (no calculated or look-up ones), in order.
    std::vector<Field*> DataFields() const;
    bool HasPersistentFields() const { return persistentCount_ > 0; }

    void Open();
    void Close();
    bool Active() const { return state_ != DatasetState::Inactive; }
    DatasetState State() const { return state_; }
    bool IsEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }

    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const;  // 1-based; 0 when empty
    void SetRecNo(int recNo);

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();  // posts a pending edit

    bool Locate(const std::string& keyFields, const std::vector<Value>& values, LocateOptions opt = {});

    // Cached changes.
    bool UpdatesPending() const;
    UpdateStatus RowStatus() const;
    void CancelUpdates();

    void DisableControls() { ++disableCount_; }
    void EnableControls();
    void AddListener(DatasetListener* l);
    void RemoveListener(DatasetListener* l);

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit, BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    Event AfterScroll, OnCalcFields;

    // Any stored row's value without moving the cursor (grids paint every
    // visible row); the row being edited reads from its edit buffer. Rows are
    // 0-based; out of range reads as NULL.
    Value ValueAt(int row, const Field& f) const;

    // Internal, for fields.
    Value GetFieldValue(const Field& f) const;
    void SetFieldValue(Field& f, const Value& v);

protected:
    struct Row {
        std::vector<Value> values;
        std::vector<Value> original;
        UpdateStatus status = UpdateStatus::Unmodified;
    };
    struct DeletedRow {
        Row row;
        int position;
    };

public:
    // The rows with their pending changes, to go back to when the database
    // work that applied them is undone: the cache then holds again what is
    // still to be written. Taken and restored in browse state.
    struct CachedRows {
        std::vector<Row> rows;
        std::vector<DeletedRow> deleted;
    };
    CachedRows KeepCachedRows() const;
    void RestoreCachedRows(CachedRows kept);

protected:

    // Fills rows from the source; fields exist when called.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() {}
    // Fields from the source when there are no persistent ones.
    Field& AddSourceField(const std::string& name, FieldType type, int size, bool required);
    void RemoveDynamicFields();
    void AppendLoadedRow(std::vector<Value> values);
    void MarkAllApplied();
    void ResetRows();
    void NotifyData(Field* f);

    std::vector<Row> rows_;
    std::vector<DeletedRow> deleted_;

private:
    void SetState(DatasetState s);
    void StartInsert(bool append);
    void CalculateFields(Row& row);
    void Scrolled();
    Row& CurrentRow();
    const Row& CurrentRow() const;
    void CheckActive() const;
    void CheckHasRow() const;

    std::vector<std::unique_ptr<Field>> fields_;
    int persistentCount_ = 0;
    // Fields by name, any case, for the many look-ups of a row's columns;
    // rebuilt after the field list changes.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    mutable std::unordered_map<std::string, Field*, NameHash, NameEqual> byName_;
    mutable bool byNameStale_ = true;
    DatasetState state_ = DatasetState::Inactive;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    Row editBuf_;
    int insertPos_ = -1;
    Row* calcRow_ = nullptr;
    int disableCount_ = 0;
    std::vector<DatasetListener*> listeners_;
};

// A column of the current row, for code that reads a row column by column.
inline std::string Text(const Dataset& d, const char* column) { return d.FieldByName(column).AsString(); }
inline Money Amount(const Dataset& d, const char* column) { return d.FieldByName(column).AsCurrency(); }

// A dataset the program fills itself: declare fields, CreateDataset, append rows.
class MemDataset : public Dataset {
public:
    using Dataset::Dataset;
    void CreateDataset();
    void EmptyDataset();

protected:
    void InternalOpen() override;
};

}  // namespace qk::db
