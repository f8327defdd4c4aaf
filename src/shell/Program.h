#pragma once
#include <string>
#include <vector>

namespace qk::app {
class TApplication;
}

namespace qk::shell {

// The program's normal start after the entry's checks: the data modules, the
// wiring and the main window, run until the main window ends the program.
// The executable's path names the program folder (its settings and database).
int RunProgram(app::TApplication& app, const std::string& executable, const std::vector<std::string>& args);

}  // namespace qk::shell
