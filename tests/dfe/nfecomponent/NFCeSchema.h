#pragma once
// The NFC-e supplementary group judged by its definition in the official
// layout schema, with xmllint.

#include <string>

#include "support/TempDir.h"

namespace qk::test {

// Empty when <infNFeSupl> with these texts is valid; xmllint's words otherwise.
std::string ValidateInfNFeSupl(const TempDir& dir, const std::string& qrCode, const std::string& urlChave);

}  // namespace qk::test
