#pragma once
#include <string>

#include "platform/text/DateTime.h"

namespace qk::ui {
class Form;
}

namespace qk::app {

// folder + document + "_" + "YYYYMMDD_HHNNSS" + ".fbk"; the archive is the
// same name with ".zip".
std::string BackupFileName(const std::string& folder, const std::string& document, const qk::DateTime& when);

// Backs the connected database up into `folder` (empty: "backup" beside the
// program) as a zip archive of one ".fbk" entry. Does nothing when the
// database file cannot be seen from this computer. Leaves the connection
// closed. The ".fbk" is removed only once the archive is written and reads
// back whole; a failed backup leaves no archive.
void BackupDatabase(const std::string& folder);

// Restores a ".fbk" file over the connected database. The file is restored
// into a scratch database first, so a damaged backup leaves the database as
// it was: the failure is raised with the engine's message and the connection
// is reopened. On success the connection is reopened on the restored
// database and the main window is asked to close.
void RestoreDatabase(ui::Form& menu, const std::string& backupFile);

// The main window's actions: the backup into a folder the user picks (only
// on the database's own computer) and the restore of a file the user picks.
void ActionUtilBackupExecute(ui::Form& menu);
void ActionUtilBackupRestauraExecute(ui::Form& menu);

}  // namespace qk::app
