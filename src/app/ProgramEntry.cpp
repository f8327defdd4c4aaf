#include "app/ProgramEntry.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>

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
#include "platform/db/Connection.h"
#include "platform/ini/ReplacingFile.h"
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
}

void StartProgram(const std::string& path) {
    if (!QProcess::startDetached(QString::fromStdString(path), {}))
        throw std::runtime_error("Não foi possível iniciar o programa:\r\n" + path);
}

std::string VerifyDetachedSignature(const fs::path& file, const fs::path& signature, const fs::path& publicKey) {
    if (publicKey.empty() || !fs::is_regular_file(publicKey))
        return "Chave pública de atualização não encontrada: " + publicKey.string();
    if (!fs::is_regular_file(signature)) return "Assinatura não encontrada: " + signature.string();

    const std::string pem = qk::ReadWholeFile(publicKey);
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    PKey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        ERR_clear_error();
        return "Chave pública de atualização inválida: " + publicKey.string();
    }
    const std::string sig = qk::ReadWholeFile(signature);
    const std::string data = qk::ReadWholeFile(file);
    // Ed25519 and Ed448 hash the message themselves.
    const bool pureSignature = EVP_PKEY_is_a(key.get(), "ED25519") || EVP_PKEY_is_a(key.get(), "ED448");
    MdCtx ctx(EVP_MD_CTX_new());
    const bool ok = ctx &&
                    EVP_DigestVerifyInit(ctx.get(), nullptr, pureSignature ? nullptr : EVP_sha256(), nullptr,
                                         key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    ERR_clear_error();
    return ok ? "" : "Assinatura não confere.";
}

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
    qk::UnzipAll(archive, program_.Folder, qk::kProgramLimits);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!fs::exists(executable)) return UpdateResult::NoExecutable;

    const std::string refusal = VerifyDetachedSignature(executable, SignaturePath(executable), publicKey_);
    if (!refusal.empty()) {
        RemoveIfPresent(executable);
        RemoveIfPresent(SignaturePath(executable));
        RemoveIfPresent(archive);
        qk::ui::ShowError("A atualização recebida não passou na verificação de autenticidade e foi descartada:\r\n" +
                          executable + "\r\n\r\n" + refusal);
        return UpdateResult::Rejected;
    }
    // An archive packed elsewhere may not carry the execute bit.
    fs::permissions(executable, fs::perms::owner_exec, fs::perm_options::add);
    if (beforeStart) beforeStart();
    StartProgram(executable);
    return UpdateResult::Started;
}

}  // namespace qk::app
