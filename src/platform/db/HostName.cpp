/*
 * Decides whether a connection's host text means the computer the program runs on. IsThisComputer
 * reduces the text to a bare lower-case host, then tries the name localhost, numeric addresses and
 * the computer's own name, in that order. Names are compared as text, without a DNS lookup, so an
 * alias of this computer counts as another one.
 */
#include "platform/db/HostName.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace qk::db {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view ShortName(std::string_view name) { return name.substr(0, name.find('.')); }

bool IsAddress(const std::string& text) {
    in6_addr six{};
    in_addr four{};
    return inet_pton(AF_INET, text.c_str(), &four) == 1 || inet_pton(AF_INET6, text.c_str(), &six) == 1;
}

// One of the addresses of this computer's own network interfaces.
bool IsOwnAddress(const std::string& text) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, &freeifaddrs);
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can have no address, and families other than IPv4 and IPv6 leave bytes
        // null; both are passed over.
        if (!a->ifa_addr) continue;
        std::array<char, INET6_ADDRSTRLEN> shown{};
        const void* bytes = nullptr;
        if (a->ifa_addr->sa_family == AF_INET)
            bytes = &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        else if (a->ifa_addr->sa_family == AF_INET6)
            bytes = &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr;
        if (bytes && inet_ntop(a->ifa_addr->sa_family, bytes, shown.data(), shown.size()) && text == shown.data())
            return true;
    }
    return false;
}

}  // namespace

std::string_view HostWithoutPort(std::string_view host) {
    while (!host.empty() && std::isspace(static_cast<unsigned char>(host.front()))) host.remove_prefix(1);
    while (!host.empty() && std::isspace(static_cast<unsigned char>(host.back()))) host.remove_suffix(1);
    // "[::1]/3051" gives "::1"; without the closing bracket the text comes back whole.
    if (!host.empty() && host.front() == '[') {  // an IPv6 address in brackets
        const auto close = host.find(']');
        return close == std::string_view::npos ? host : host.substr(1, close - 1);
    }
    return host.substr(0, host.find('/'));
}

bool IsThisComputer(std::string_view host) {
    const std::string name = Lower(HostWithoutPort(host));
    if (name.empty()) return false;
    if (name == "localhost") return true;
    if (IsAddress(name)) return name.rfind("127.", 0) == 0 || name == "::1" || IsOwnAddress(name);
    // gethostname may leave a cut name unterminated; the zeroed last byte, kept out of its reach,
    // ends it.
    std::array<char, 256> own{};
    if (gethostname(own.data(), own.size() - 1) != 0 || own[0] == '\0') return false;
    // a name given with its domain, or without it, is the same computer
    return ShortName(name) == ShortName(Lower(own.data()));
}

}  // namespace qk::db
