#pragma once
// The one exception class of the fiscal runtime. Messages are UTF-8 texts,
// the program's own, shown as they are.

#include <stdexcept>
#include <string>

namespace qk {

class EQkDFeException : public std::runtime_error {
public:
    explicit EQkDFeException(const std::string& message) : std::runtime_error(message) {}
};

// A certificate whose private key cannot leave its store.
class EQkDFeExceptionNoPrivateKey : public EQkDFeException {
public:
    using EQkDFeException::EQkDFeException;
};

}  // namespace qk
