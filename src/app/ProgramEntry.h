#pragma once
#include <QApplication>
#include <QSocketNotifier>
#include <QTranslator>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace qk::app {

inline constexpr const char* kApplicationTitle = "Automação e Gestão Comercial QK52";

// The running executable's files, as the entry and the update need them.
struct ProgramFiles {
    std::string Folder;             // ends in the path separator
    std::string FileName;           // as on disk: "qk52", "X.exe"
    std::string UpdateArchiveName;  // "_" + FileName with its extension replaced by ".zip"

    static ProgramFiles FromExecutable(const std::filesystem::path& executable);
    std::string Path() const { return Folder + FileName; }
    // The new executable that the update archive brings: "_" + FileName.
    std::string UpdateExecutablePath() const { return Folder + "_" + FileName; }
    std::string UpdateArchivePath() const { return Folder + UpdateArchiveName; }
    // The folders, beside the program, that the update archive is unpacked
    // into and checked in before anything of it moves: this + six characters.
    std::string UpdateScratchPrefix() const { return "_" + FileName + ".novo-"; }
};

// Kept by the entry for the whole run.
extern ProgramFiles Program;

// The application object. Whatever an event handler lets escape goes to the
// program's exception event (qk::ui::HandleException) instead of leaving the
// event loop.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // The machine shutting down or the session ending (SIGTERM, SIGHUP) runs
    // `handler` from the event loop. A signal that came before a handler was
    // set ends the event loops running then and runs the handler as soon as it
    // is set.
    void SetTerminationHandler(std::function<void()> handler);

private:
    void TerminationSignalled();

    std::unique_ptr<QTranslator> qtTranslation_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    std::function<void()> terminationHandler_;
    bool terminationPending_ = false;
};

// Qt's own dialogs (file pickers, its standard buttons) in Brazilian
// Portuguese, from the translations installed with Qt; null when they are not
// installed, and the dialogs stay in English. The translation lasts while the
// returned object does.
std::unique_ptr<QTranslator> InstallQtTranslation(QCoreApplication& app);

// The entry's decision. A program whose file name begins with "_" is the
// second half of an update: it hands over to the name without that "_" and
// returns 0 without calling normalStart. Otherwise the leftovers of an earlier
// update are deleted and normalStart's result is returned.
int RunProgramEntry(const ProgramFiles& program, const std::function<int()>& normalStart);

// Shows the update's message, then copies the running file over the name
// without its first "_" and starts that copy.
void HandOver(const ProgramFiles& program);
// Deletes "_" + FileName, its signature, the update archive and the update's
// scratch folders when present.
void RemoveUpdateLeftovers(const ProgramFiles& program);

// Starts a program as a process of its own: no arguments, not waited for.
void StartProgram(const std::string& path);

enum class UpdateResult {
    NoExecutable,  // the archive brought no new executable: the program goes on
    Rejected,      // it failed the signature check: deleted with the archive, reported
    Started,       // the new executable runs: this process must end now
};

// The version check and the update download from the maker's server (an
// HTTPS address set by the installation).
class SelfUpdate {
public:
    SelfUpdate(ProgramFiles program, std::string address, std::filesystem::path publicKey,
               qk::HttpOptions http = {});
    // Address and key from Instalacao.ini in the program folder.
    static SelfUpdate ForInstallation(const ProgramFiles& program);

    // address + "/_" + program name with ".txt"; address + "/" + archive name.
    std::string VersionTextUrl() const;
    std::string ArchiveUrl() const;

    // The trimmed version text on the server; a failed request raises.
    std::string FetchVersionText();
    // Any difference but surrounding white space is a new version; versions
    // are not ordered.
    static bool IsNewVersion(const std::string& versionText, const std::string& appVersion);

    // Loads the update archive beside the program (an unfinished one is
    // deleted first). Blocks; Abort() from another thread cancels.
    void Download(qk::TransferProgress progress = {});
    void Abort() { http_.Abort(); }

    // After the download. The installed key is read first; the archive is
    // unpacked into a scratch folder of its own beside the program. Without
    // "_" + program name in it nothing happens (the archive stays for the
    // next start). Otherwise the archive must carry "ATUALIZACAO.sha256", the
    // SHA-256 digest and name of every other file it brings in the lines of
    // sha256sum, and "ATUALIZACAO.sha256.sig", that list's detached signature
    // by the installed key (RSA or EC over SHA-256, or Ed25519/Ed448); it may
    // not bring the key itself. A refused archive is deleted with its scratch
    // folder and reported; nothing of it reaches the program folder. A
    // verified one moves its files there (0644, the executable 0755) and the
    // executable is started, after beforeStart (the data module disconnects
    // there); the caller then ends the process.
    UpdateResult CompleteDownload(const std::function<void()>& beforeStart = {});

private:
    void RequireHttps() const;

    ProgramFiles program_;
    std::string address_;
    std::filesystem::path publicKey_;
    qk::HttpClient http_;
};

}  // namespace qk::app
