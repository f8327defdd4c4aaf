#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Errors.h"

namespace qk::db {

// Who talks to the service manager: the server at HostName, or the engine in
// this process when HostName is empty.
struct ServiceLogin {
    std::string HostName;
    std::string UserName = "SYSDBA";
    std::string Password;
};

// One attachment to a service manager, detached on destruction. Each run
// reads the service's output to its end; a failure the server reports is a
// DatabaseError whose message is the operation's name and the engine's text.
class ServiceManager {
public:
    explicit ServiceManager(const ServiceLogin& login);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // The database (a path as the server sees it) into a backup file; returns
    // the output lines (only with verbose).
    std::vector<std::string> Backup(const std::string& database, const std::string& backupFile,
                                    bool verbose = true);
    // The backup file into a new database; with replace an existing database
    // of that path is overwritten, without it the restore refuses one. A
    // backup that ends early fails too (the engine itself calls that a
    // success), leaving what it restored so far at the database's path.
    std::vector<std::string> Restore(const std::string& backupFile, const std::string& database, bool replace,
                                     bool verbose = true);

    struct Impl;

private:
    std::vector<std::string> Run(const std::string& operation, const std::vector<unsigned char>& request);
    std::unique_ptr<Impl> impl_;
};

// Removes a database through the engine (local file or server path alike).
void DropDatabase(const ServiceLogin& login, const std::string& database);

}  // namespace qk::db
