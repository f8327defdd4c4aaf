#include "app/ProgramEntry.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "app/Installation.h"
#include "dfe/runtime/SSLUtil.h"
#include "platform/db/Connection.h"
#include "platform/file/ReplacingFile.h"
#include "platform/ini/ScratchFolder.h"
#include "platform/text/Binary.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

namespace qk::app {

ProgramFiles Program;

namespace {

const char* const kHandOverMessage =
    "Nova Versão recebida com sucesso!\r\n\r\nClique em OK para concluir atualização.";

std::string ChangeFileExt(const std::string& name, const char* ext) {
    return fs::path(name).replace_extension(ext).string();
}

std::string SignaturePath(const std::string& executable) { return executable + ".sig"; }

// The maker's signed list of the update's files, and its detached signature
// beside it ("<list>.sig").
constexpr const char* kUpdateList = "ATUALIZACAO.sha256";

constexpr fs::perms kProgramFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kExecutableMode =
    kProgramFileMode | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// Leftovers that cannot be deleted now are tried again at the next start.
void RemoveIfPresent(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

template <class T, void (*Free)(T*)>
struct OpenSslDeleter {
    void operator()(T* p) const { Free(p); }
};
using Bio = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;
using PKey = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, OpenSslDeleter<EVP_MD_CTX, EVP_MD_CTX_free>>;

}  // namespace

ProgramFiles ProgramFiles::FromExecutable(const fs::path& executable) {
    const fs::path full = fs::absolute(executable);
    ProgramFiles p;
    p.Folder = full.parent_path().string();
    if (p.Folder.empty() || p.Folder.back() != fs::path::preferred_separator) p.Folder += fs::path::preferred_separator;
    p.FileName = full.filename().string();
    p.UpdateArchiveName = "_" + ChangeFileExt(p.FileName, ".zip");
    return p;
}

namespace {

// A signal handler may only write to a descriptor: the event loop reads the
// other end and does the work.
int terminationPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), qtTranslation_(InstallQtTranslation(*this)) {
    if (terminationPipe[0] < 0 && ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signalNotifier_ = std::make_unique<QSocketNotifier>(terminationPipe[0], QSocketNotifier::Read);
    connect(signalNotifier_.get(), &QSocketNotifier::activated, this, [this] { TerminationSignalled(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    // The program closes the database itself, after its backup: from the
    // first connection on, the engine must not close it on the signal.
    qk::db::KeepEngineRunningOnSignals();
}

TApplication::~TApplication() {
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
}

void TApplication::SetTerminationHandler(std::function<void()> handler) {
    terminationHandler_ = std::move(handler);
    if (terminationPending_ && terminationHandler_) {
        terminationPending_ = false;
        qk::ui::Guarded(terminationHandler_);
    }
}

void TApplication::TerminationSignalled() {
    char bytes[16];
    while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!terminationHandler_) {
        terminationPending_ = true;
        exit(0);
        return;
    }
    qk::ui::Guarded(terminationHandler_);
}

namespace {

// Qt's installed translation lacks the file types its file picker lists;
// those few are the program's own.
class QtTranslation final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        QString text = QTranslator::translate(context, source, disambiguation, n);
        if (!text.isEmpty() || !context || !source) return text;
        static constexpr struct {
            std::string_view context, source, text;
        } kMissing[] = {
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QAbstractFileIconProvider", "File", "Arquivo"},
            {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
            {"QAbstractFileIconProvider", "Drive", "Unidade"},
        };
        for (const auto& m : kMissing)
            if (m.context == context && m.source == source) return QString::fromUtf8(m.text.data(), qsizetype(m.text.size()));
        return text;
    }
};

}  // namespace

std::unique_ptr<QTranslator> InstallQtTranslation(QCoreApplication& app) {
    std::unique_ptr<QTranslator> translation = std::make_unique<QtTranslation>();
    if (!translation->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    app.installTranslator(translation.get());
    return translation;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    qk::ui::Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

int RunProgramEntry(const ProgramFiles& program, const std::function<int()>& normalStart) {
    Program = program;
    if (qk::StartsWith(program.FileName, "_")) {
        HandOver(program);
        return 0;
    }
    RemoveUpdateLeftovers(program);
    return normalStart();
}

void HandOver(const ProgramFiles& program) {
    qk::ui::ShowMessage(kHandOverMessage);
    std::string target = program.FileName;
    target.erase(target.find('_'), 1);
    const fs::path targetPath = program.Folder + target;
    // Under a temporary name and then renamed: the old executable may still be
    // running, and a running file cannot be written over.
    try {
        qk::ReplacingFile copy(targetPath);
        fs::copy_file(program.Path(), copy.TempPath(), fs::copy_options::overwrite_existing);
        copy.SetPermissions(fs::status(program.Path()).permissions());
        copy.Commit();
    } catch (const std::exception& e) {
        // The target is started all the same (the old one offers the update
        // again); the user learns that this one did not take.
        qk::ui::ShowError("Não foi possível concluir a atualização de " + targetPath.string() + ":\r\n" + e.what());
    }
    StartProgram(targetPath.string());
}

void RemoveUpdateLeftovers(const ProgramFiles& program) {
    RemoveIfPresent(program.UpdateExecutablePath());
    RemoveIfPresent(SignaturePath(program.UpdateExecutablePath()));
    RemoveIfPresent(program.UpdateArchivePath());
    // a scratch folder of an update killed before it finished
    std::vector<fs::path> scratch;
    std::error_code ec;
    for (fs::directory_iterator it(program.Folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (qk::StartsWith(it->path().filename().string(), program.UpdateScratchPrefix())) scratch.push_back(it->path());
    for (const fs::path& p : scratch) fs::remove_all(p, ec);
}

void StartProgram(const std::string& path) {
    if (!QProcess::startDetached(QString::fromStdString(path), {}))
        throw std::runtime_error("Não foi possível iniciar o programa:\r\n" + path);
}

namespace {

// An update refused before anything of it moved; the text says why.
class UpdateRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The installed key, read whole before any archive is opened.
PKey ReadUpdateKey(const fs::path& publicKey) {
    if (publicKey.empty() || !fs::is_regular_file(publicKey))
        throw UpdateRefusal("Chave pública de atualização não encontrada: " + publicKey.string());
    const std::string pem = qk::ReadWholeFile(publicKey, 1 << 16);
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    PKey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    if (!key) throw UpdateRefusal("Chave pública de atualização inválida: " + publicKey.string());
    return key;
}

void RequireSignature(const std::string& data, const fs::path& signature, EVP_PKEY* key) {
    if (!fs::is_regular_file(signature)) throw UpdateRefusal("Assinatura não encontrada: " + signature.string());
    const std::string sig = qk::ReadWholeFile(signature, 1 << 16);
    // Ed25519 and Ed448 hash the message themselves.
    const bool pureSignature = EVP_PKEY_is_a(key, "ED25519") || EVP_PKEY_is_a(key, "ED448");
    MdCtx ctx(EVP_MD_CTX_new());
    const bool ok = ctx &&
                    EVP_DigestVerifyInit(ctx.get(), nullptr, pureSignature ? nullptr : EVP_sha256(), nullptr, key) ==
                        1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    ERR_clear_error();
    if (!ok) throw UpdateRefusal("Assinatura não confere.");
}

// Every file the update brings, by its name in the archive ("/" between
// folders), with the SHA-256 digest its signed list gives it.
using UpdateList = std::map<std::string, std::string>;

// The lines of "sha256sum": 64 hexadecimal digits, a blank, a blank or "*",
// the name. A name that would leave the program folder is refused.
UpdateList ReadUpdateList(const std::string& text) {
    UpdateList files;
    int n = 0;
    for (std::string line : qk::Split(text, '\n', qk::TrailingSeparator::Ends)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (qk::Trim(line).empty()) continue;
        const auto refuse = [&] {
            throw UpdateRefusal("Linha " + std::to_string(n) + " inválida em " + kUpdateList + ".");
        };
        if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*')) refuse();
        const std::string digest = qk::LowerCase(line.substr(0, 64));
        if (digest.find_first_not_of("0123456789abcdef") != std::string::npos) refuse();
        const std::string name = line.substr(66);
        for (const std::string& part : qk::Split(name, '/'))
            if (!qk::IsPlainFileName(part)) refuse();
        if (!files.emplace(name, digest).second) refuse();
    }
    return files;
}

std::string Sha256Hex(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw qk::FileError("Não foi possível ler o arquivo \"" + file.string() + "\".");
    return qk::BytesToHex(qk::SSLUtil::DigestStream(in, qk::dgstSHA256), true);
}

// The files unpacked below `scratch`, by their names in the archive.
std::vector<std::string> UnpackedFiles(const fs::path& scratch) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(scratch))
        if (!e.is_directory()) files.push_back(e.path().lexically_relative(scratch).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The key's name relative to the program folder, empty when it lives elsewhere.
std::string KeyNameInFolder(const fs::path& key, const fs::path& folder) {
    std::error_code ec;
    const fs::path rel = fs::weakly_canonical(key, ec).lexically_relative(fs::weakly_canonical(folder, ec));
    if (ec || rel.empty() || *rel.begin() == "..") return "";
    return rel.generic_string();
}

// Refuses, before anything moves, an update whose list the installed key did
// not sign, that brings a file its list does not give with that digest or
// lacks one it gives, or that would replace the key. The files to move, the
// list and its signature left out.
std::vector<std::string> VerifiedUpdateFiles(const fs::path& scratch, EVP_PKEY* key, const std::string& keyName) {
    const fs::path listPath = scratch / kUpdateList;
    if (!fs::is_regular_file(listPath))
        throw UpdateRefusal(std::string("Lista assinada dos arquivos não encontrada: ") + kUpdateList);
    const std::string listText = qk::ReadWholeFile(listPath, 1 << 20);
    RequireSignature(listText, scratch / (std::string(kUpdateList) + ".sig"), key);
    UpdateList listed = ReadUpdateList(listText);
    std::vector<std::string> files;
    for (const std::string& name : UnpackedFiles(scratch)) {
        if (name == kUpdateList || name == std::string(kUpdateList) + ".sig") continue;
        if (!keyName.empty() && qk::SameText(name, keyName))
            throw UpdateRefusal("A atualização não pode substituir a chave pública de atualização: " + name);
        const auto it = listed.find(name);
        if (it == listed.end()) throw UpdateRefusal("Arquivo fora da lista assinada: " + name);
        if (Sha256Hex(scratch / name) != it->second) throw UpdateRefusal("Arquivo diferente do assinado: " + name);
        listed.erase(it);
        files.push_back(name);
    }
    if (!listed.empty()) throw UpdateRefusal("Arquivo da lista assinada não recebido: " + listed.begin()->first);
    return files;
}

// Moves the verified files into the program folder, the new executable last.
// What stands in the way (a folder where a file goes) stops it before the
// first move.
void InstallUpdateFiles(const fs::path& scratch, std::vector<std::string> files, const fs::path& folder,
                        const std::string& executable) {
    std::stable_partition(files.begin(), files.end(), [&](const std::string& f) { return f != executable; });
    std::error_code ec;
    for (const std::string& f : files) {
        const fs::path target = folder / f;
        for (fs::path up = fs::path(f).parent_path(); !up.empty(); up = up.parent_path())
            if (fs::exists(folder / up, ec) && !fs::is_directory(folder / up, ec))
                throw std::runtime_error("A atualização traz a pasta " + (folder / up).string() +
                                         ", mas já existe um arquivo com esse nome.");
        if (fs::is_directory(target, ec))
            throw std::runtime_error("A atualização traz o arquivo " + target.string() +
                                     ", mas já existe uma pasta com esse nome.");
    }
    for (const std::string& f : files) {
        const fs::path target = folder / f;
        // The signed list covers the bytes, not the archive's permission bits.
        const fs::perms mode = f == executable ? kExecutableMode : kProgramFileMode;
        fs::permissions(scratch / f, mode, fs::perm_options::replace, ec);
        fs::create_directories(target.parent_path(), ec);
        if (::rename((scratch / f).c_str(), target.c_str()) != 0)
            throw std::runtime_error("Não foi possível instalar o arquivo da atualização: " + target.string());
    }
}

}  // namespace

SelfUpdate::SelfUpdate(ProgramFiles program, std::string address, fs::path publicKey, qk::HttpOptions http)
    : program_(std::move(program)),
      address_(std::move(address)),
      publicKey_(std::move(publicKey)),
      http_(std::move(http)) {
    while (!address_.empty() && address_.back() == '/') address_.pop_back();
}

SelfUpdate SelfUpdate::ForInstallation(const ProgramFiles& program) {
    const Installation settings = Installation::Load(program.Folder);
    return SelfUpdate(program, settings.UpdateAddress, settings.UpdatePublicKey);
}

std::string SelfUpdate::VersionTextUrl() const {
    return qk::EncodeUrl(address_ + "/_" + ChangeFileExt(program_.FileName, ".txt"));
}

std::string SelfUpdate::ArchiveUrl() const { return qk::EncodeUrl(address_ + "/" + program_.UpdateArchiveName); }

void SelfUpdate::RequireHttps() const {
    if (address_.empty())
        throw std::runtime_error("Endereço de atualização não informado (ENDERECO_ATUALIZACAO em Instalacao.ini).");
    if (!qk::StartsWith(qk::LowerCase(address_), "https://"))
        throw std::runtime_error("O endereço de atualização precisa usar HTTPS: " + address_);
}

std::string SelfUpdate::FetchVersionText() {
    RequireHttps();
    return qk::Trim(http_.Get(VersionTextUrl()));
}

bool SelfUpdate::IsNewVersion(const std::string& versionText, const std::string& appVersion) {
    return qk::Trim(versionText) != qk::Trim(appVersion);
}

void SelfUpdate::Download(qk::TransferProgress progress) {
    RequireHttps();
    const fs::path archive = program_.UpdateArchivePath();
    fs::remove(archive.string() + ".part");
    http_.Download(ArchiveUrl(), archive, std::move(progress));
}

UpdateResult SelfUpdate::CompleteDownload(const std::function<void()>& beforeStart) {
    const fs::path archive = program_.UpdateArchivePath();
    const std::string executable = program_.UpdateExecutablePath();
    const std::string executableName = fs::path(executable).filename().string();
    // The key is the installation's, read before the archive is opened.
    PKey key;
    std::string refusal;
    try {
        key = ReadUpdateKey(publicKey_);
    } catch (const UpdateRefusal& e) {
        refusal = e.what();
    }
    const qk::ScratchFolder scratch(program_.Folder, program_.UpdateScratchPrefix());
    try {
        qk::UnzipAll(archive, scratch.Path(), qk::kProgramLimits);
    } catch (...) {
        RemoveIfPresent(archive);
        throw;
    }
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!fs::is_regular_file(scratch.Path() / executableName)) return UpdateResult::NoExecutable;

    std::vector<std::string> files;
    try {
        if (!refusal.empty()) throw UpdateRefusal(refusal);
        files = VerifiedUpdateFiles(scratch.Path(), key.get(), KeyNameInFolder(publicKey_, program_.Folder));
    } catch (const UpdateRefusal& e) {
        RemoveIfPresent(archive);
        qk::ui::ShowError("A atualização recebida não passou na verificação de autenticidade e foi descartada:\r\n" +
                          executable + "\r\n\r\n" + e.what());
        return UpdateResult::Rejected;
    }
    InstallUpdateFiles(scratch.Path(), std::move(files), program_.Folder, executableName);
    if (beforeStart) beforeStart();
    StartProgram(executable);
    return UpdateResult::Started;
}

}  // namespace qk::app
