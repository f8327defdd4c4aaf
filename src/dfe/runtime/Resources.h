#pragma once
// Texts built into the program at build time (the services tables), found by
// name without regard to case, as the program's resources are.

#include <string>
#include <string_view>

namespace qk::Resources {

bool Exists(std::string_view name);
// Raises EQkDFeException "Recurso \"<name>\" não encontrado" for a name the
// program does not carry.
std::string Read(std::string_view name);

}  // namespace qk::Resources
