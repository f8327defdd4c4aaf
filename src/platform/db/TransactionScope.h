#pragma once
#include <exception>
#include <string>

#include "platform/db/Connection.h"

namespace qk::db {

// One unit of work on the shared transaction: leaving the scope without
// Commit undoes it, retaining the transaction as the data module does, so
// that the datasets reading through it stay open.
//
// A rollback that fails while an error is already leaving the scope cannot be
// raised over it: its message goes to undoFailure when the caller gives one
// (to report both), and is dropped otherwise, the first error being the one
// the user must see. Leaving the scope without an error raises it.
class TransactionScope {
public:
    explicit TransactionScope(Transaction& tr, std::string* undoFailure = nullptr)
        : tr_(tr), undoFailure_(undoFailure), errorsAtStart_(std::uncaught_exceptions()) {}
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    ~TransactionScope() noexcept(false) {
        if (done_) return;
        try {
            tr_.RollbackRetaining();
        } catch (const std::exception& e) {
            if (std::uncaught_exceptions() == errorsAtStart_) throw;
            if (undoFailure_) *undoFailure_ = e.what();
        } catch (...) {
            if (std::uncaught_exceptions() == errorsAtStart_) throw;
        }
    }

    // Undoes the work now, its failure thrown here rather than from the
    // destructor (which an optional's reset would turn into an abort).
    void Rollback() {
        done_ = true;
        tr_.RollbackRetaining();
    }

    // Makes the work durable; a failed commit leaves it to be undone.
    void Commit() {
        tr_.CommitRetaining();
        done_ = true;
    }

private:
    Transaction& tr_;
    std::string* undoFailure_;
    int errorsAtStart_;
    bool done_ = false;
};

}  // namespace qk::db
