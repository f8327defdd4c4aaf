#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Errors.h"

namespace qk::db {

class Transaction;

// One attachment to a Firebird database: the embedded engine for a local file
// when no host is given, the server at HostName otherwise.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::string DatabaseName;
    std::string HostName;
    std::string UserName = "SYSDBA";
    std::string Password;
    std::string CharSet = "UTF8";
    bool LoginPrompt = false;

    // "host:path", or the path alone.
    std::string ConnectString() const;

    void Open();
    // Ends every transaction of the connection (rolled back) and detaches.
    void Close();
    bool Connected() const;

    // Creates an empty database (dialect 3, UTF8) at the given place.
    static void CreateDatabase(const std::string& path, const std::string& host, const std::string& user,
                               const std::string& password, int pageSize = 8192);

    // Frees a statement kept prepared (ParsedSql::keepPrepared); nothing when
    // it is not kept.
    void ForgetPrepared(const std::string& sql);

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    friend class Transaction;
    std::unique_ptr<Impl> impl_;
    std::vector<Transaction*> transactions_;
};

// A transaction on a connection, started by its first use. The retaining forms
// make the work durable (or undo it) and keep the transaction going, so the
// datasets that read through it stay usable.
class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Parameter names as "isc_tpb_read_committed", "isc_tpb_wait", ..., and
    // "isc_tpb_lock_timeout=N" (seconds a wait on a lock lasts); empty
    // means the engine's default (concurrency, wait, write).
    std::vector<std::string> Params;

    Connection& Database() const { return db_; }
    bool Active() const;
    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();
    void RollbackRetaining();

    // The engine's handle, starting the transaction when it is not active.
    void* Handle();

private:
    friend class Connection;
    Connection& db_;
    void* handle_ = nullptr;
};

// A program that ends itself on a termination signal (its closing backup
// first) keeps the embedded engine from shutting every connection down when
// that signal arrives. Once set, for the rest of the process.
void KeepEngineRunningOnSignals();

}  // namespace qk::db
