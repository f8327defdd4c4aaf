#pragma once
#include <functional>
#include <string>

namespace qk::ui {
class Form;
}

namespace qk::app {

// Runs a script file against the connected database in the one transaction:
// one statement per line, one trailing ";" dropped, empty lines and lines
// that begin with "--" skipped. Everything is committed at the end, or, at
// the first failing statement, rolled back and raised as "Erro : " + the
// engine's message + "\r\r" + that line. `progress` is told the count of
// each statement before it runs. Returns the count of statements run.
int RunSqlScript(const std::string& path, bool removeAccents, const std::function<void(int)>& progress = {});

// "Executar arquivo Script SQL" of the main menu: picks the file, asks about
// accents and the character set, runs it with the count in the window's
// caption, and always reconnects with UTF-8 afterwards.
void MenuItem40Click(ui::Form& menu);

}  // namespace qk::app
