#pragma once
#include <string>
#include <string_view>

namespace qk::db {

// The computer of a connection's host text, without the port or service a
// client may give after it ("servidor/3051" is "servidor").
std::string_view HostWithoutPort(std::string_view host);

// Whether a connection's host text names the computer the program runs on:
// the loopback names and addresses, or this computer's own name (with or
// without its domain), whatever their case and port.
bool IsThisComputer(std::string_view host);

}  // namespace qk::db
