// The service manager of the Firebird client library's object interface.
#include "platform/db/Services.h"

#include "platform/db/FirebirdStatus.h"

#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

using namespace Firebird;

namespace qk::db {

namespace {

using fb::Master;
using fb::Status;

long GdsOf(const IStatus* status) {
    const intptr_t* errs = const_cast<IStatus*>(status)->getErrors();
    return (errs && errs[0] == isc_arg_gds) ? long(errs[1]) : 0;
}

// Runs f, turning the engine's failure into a DatabaseError led by `what`.
template <class F>
auto Guard(const std::string& what, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const FbException& e) {
        std::string text = fb::StatusText(e.getStatus());
        throw DatabaseError(what.empty() ? text : what + ": " + text, 0, GdsOf(e.getStatus()));
    }
}

struct BuilderDeleter {
    void operator()(IXpbBuilder* b) const {
        if (b) b->dispose();
    }
};
using Builder = std::unique_ptr<IXpbBuilder, BuilderDeleter>;

struct ProviderDeleter {
    void operator()(IProvider* p) const {
        if (p) p->release();
    }
};
using Provider = std::unique_ptr<IProvider, ProviderDeleter>;

Builder NewBuilder(Status& st, unsigned kind) {
    return Builder(Master()->getUtilInterface()->getXpbBuilder(&st, kind, nullptr, 0));
}

// A path held by the engine in this process is never reached through a server.
constexpr const char* kLocalProviders = "Providers=Engine12";

unsigned ReadLength(const unsigned char* p) { return unsigned(p[0]) | (unsigned(p[1]) << 8); }

// The engine in this process asks on standard input for the next volume of an
// incomplete backup; an empty input makes it give up at once instead of
// waiting on a terminal nobody watches.
class EmptyStandardInput {
public:
    explicit EmptyStandardInput(bool active) {
        if (!active) return;
        saved_ = ::dup(STDIN_FILENO);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
    }
    ~EmptyStandardInput() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    EmptyStandardInput(const EmptyStandardInput&) = delete;
    EmptyStandardInput& operator=(const EmptyStandardInput&) = delete;

private:
    int saved_ = -1;
};

// The last line of every restore that reached its end. A backup cut short
// ends the service without an error, so its absence is the failure.
constexpr const char* kRestoreFinished = "finishing, closing, and going home";

}  // namespace

struct ServiceManager::Impl {
    IService* svc = nullptr;
    bool local = false;
};

ServiceManager::ServiceManager(const ServiceLogin& login) : impl_(std::make_unique<Impl>()) {
    impl_->local = login.HostName.empty();
    Guard("", [&] {
        Status st;
        Builder spb = NewBuilder(st, IXpbBuilder::SPB_ATTACH);
        if (!login.UserName.empty()) spb->insertString(&st, isc_spb_user_name, login.UserName.c_str());
        if (!login.Password.empty()) spb->insertString(&st, isc_spb_password, login.Password.c_str());
        if (login.HostName.empty()) spb->insertString(&st, isc_spb_config, kLocalProviders);
        std::string name = login.HostName.empty() ? "service_mgr" : login.HostName + ":service_mgr";
        Provider prov(Master()->getDispatcher());
        impl_->svc = prov->attachServiceManager(&st, name.c_str(), spb->getBufferLength(&st), spb->getBuffer(&st));
    });
}

ServiceManager::~ServiceManager() {
    if (!impl_->svc) return;
    try {
        Status st;
        impl_->svc->detach(&st);
    } catch (const FbException&) {
        // a lost server ends the attachment on its side; nothing to give back here
        impl_->svc->release();
    }
}

namespace {

// The start request of a service action, as the builder lays it out.
template <class Fill>
std::vector<unsigned char> StartRequest(const std::string& operation, Fill&& fill) {
    std::vector<unsigned char> request;
    Guard(operation, [&] {
        Status st;
        Builder spb = NewBuilder(st, IXpbBuilder::SPB_START);
        fill(st, *spb);
        const unsigned char* b = spb->getBuffer(&st);
        request.assign(b, b + spb->getBufferLength(&st));
    });
    return request;
}

}  // namespace

std::vector<std::string> ServiceManager::Backup(const std::string& database, const std::string& backupFile,
                                                bool verbose) {
    auto request = StartRequest("Backup", [&](Status& st, IXpbBuilder& spb) {
        spb.insertTag(&st, isc_action_svc_backup);
        spb.insertString(&st, isc_spb_dbname, database.c_str());
        spb.insertString(&st, isc_spb_bkp_file, backupFile.c_str());
        if (verbose) spb.insertTag(&st, isc_spb_verbose);
    });
    return Run("Backup", request);
}

std::vector<std::string> ServiceManager::Restore(const std::string& backupFile, const std::string& database,
                                                 bool replace, bool verbose) {
    auto request = StartRequest("Restore", [&](Status& st, IXpbBuilder& spb) {
        spb.insertTag(&st, isc_action_svc_restore);
        spb.insertString(&st, isc_spb_bkp_file, backupFile.c_str());
        spb.insertString(&st, isc_spb_dbname, database.c_str());
        spb.insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        // always verbose: only the output tells a finished restore
        spb.insertTag(&st, isc_spb_verbose);
    });
    EmptyStandardInput noPrompt(impl_->local);
    auto lines = Run("Restore", request);
    bool finished = false;
    for (auto& l : lines)
        if (l.find(kRestoreFinished) != std::string::npos) finished = true;
    if (!finished) {
        std::string last = lines.empty() ? std::string() : lines.back();
        while (!last.empty() && (last.back() == ' ' || last.back() == '\n')) last.pop_back();
        throw DatabaseError("Restore: o arquivo de backup está incompleto ou danificado; a restauração parou em \"" +
                            last + "\"");
    }
    if (!verbose) lines.clear();
    return lines;
}

std::vector<std::string> ServiceManager::Run(const std::string& operation, const std::vector<unsigned char>& request) {
    std::vector<std::string> lines;
    Guard(operation, [&] {
        Status st;
        impl_->svc->start(&st, unsigned(request.size()), request.data());
        // The service's failure comes back on the query that reaches it, so
        // the output is read to its end even when nobody wants the lines.
        const unsigned char receive[] = {isc_info_svc_line};
        std::vector<unsigned char> buf(16384);
        for (;;) {
            impl_->svc->query(&st, 0, nullptr, sizeof receive, receive, unsigned(buf.size()), buf.data());
            const unsigned char* p = buf.data();
            const unsigned char* end = p + buf.size();
            bool more = false;
            while (p < end && *p != isc_info_end) {
                unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    if (end - p < 2) break;
                    unsigned len = ReadLength(p);
                    p += 2;
                    if (len > unsigned(end - p)) len = unsigned(end - p);
                    if (len > 0) {
                        lines.emplace_back(reinterpret_cast<const char*>(p), len);
                        more = true;
                    }
                    p += len;
                } else if (item == isc_info_truncated || item == isc_info_data_not_ready ||
                           item == isc_info_svc_timeout) {
                    more = true;
                } else {
                    break;
                }
            }
            if (!more) break;
        }
    });
    return lines;
}

void DropDatabase(const ServiceLogin& login, const std::string& database) {
    Guard("", [&] {
        Status st;
        Builder dpb = NewBuilder(st, IXpbBuilder::DPB);
        if (!login.UserName.empty()) dpb->insertString(&st, isc_dpb_user_name, login.UserName.c_str());
        if (!login.Password.empty()) dpb->insertString(&st, isc_dpb_password, login.Password.c_str());
        if (login.HostName.empty()) dpb->insertString(&st, isc_dpb_config, kLocalProviders);
        std::string cs = login.HostName.empty() ? database : login.HostName + ":" + database;
        Provider prov(Master()->getDispatcher());
        IAttachment* att = prov->attachDatabase(&st, cs.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        try {
            att->dropDatabase(&st);
        } catch (...) {
            Status quiet;
            try {
                att->detach(&quiet);
            } catch (const FbException&) {
                att->release();
            }
            throw;
        }
    });
}

}  // namespace qk::db
