#pragma once
// The client library's master interface and status objects, for the files of
// this folder that talk to the engine (not a public header: it needs the
// engine's own headers).
#include <firebird/Interface.h>

#include <string>

namespace qk::db::fb {

inline Firebird::IMaster* Master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

// A status object that throws FbException on error, given back on scope exit.
class Status {
public:
    Status() : st_(Master()->getStatus()), w_(st_) {}
    ~Status() { st_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &w_; }
    Firebird::ThrowStatusWrapper* get() { return &w_; }

private:
    Firebird::IStatus* st_;
    Firebird::ThrowStatusWrapper w_;
};

// The engine's text for a failure, without its closing line breaks.
inline std::string StatusText(const Firebird::IStatus* status) {
    char buf[2048];
    Master()->getUtilInterface()->formatStatus(buf, sizeof buf, const_cast<Firebird::IStatus*>(status));
    std::string msg(buf);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    return msg;
}

}  // namespace qk::db::fb
