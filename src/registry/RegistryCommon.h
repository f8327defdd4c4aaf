#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/DM.h"
#include "platform/db/Query.h"

class QFormLayout;
class QWidget;

// What the registration forms share beyond their base classes.
namespace qk::registry {

// The running program's data module; raises when there is none.
app::TDM& Dm();

// The local clock as "yyyy-mm-dd hh:nn", as the time columns hold it.
std::string NowText();

// Only the letters a to z upper-cased, as names and addresses are stored
// (accented letters stay as typed); searches fold case and accents instead.
std::string UpperAZ(std::string_view text);

// The states in the order of the state lists, then "EX" for places abroad.
extern const std::vector<std::string> kStatesAndAbroad;
// The 27 states alone.
std::vector<std::string> States();

// Closes a shared scratch query however the scope ends.
class ClosesOnExit {
public:
    explicit ClosesOnExit(db::Query& q) : q_(q) {}
    ~ClosesOnExit() { q_.Close(); }
    ClosesOnExit(const ClosesOnExit&) = delete;
    ClosesOnExit& operator=(const ClosesOnExit&) = delete;

private:
    db::Query& q_;
};

using Params = std::vector<std::pair<std::string, db::Value>>;
// Closes q, gives it the lines and the named parameters and opens it.
void Reopen(db::Query& q, const std::vector<std::string>& lines, const Params& params = {});
// Runs the lines on q and returns the integer of its first column; q is
// closed afterwards.
int64_t CountRows(db::Query& q, const std::vector<std::string>& lines, const Params& params = {});

// Where the typed text may stand in the text searched; AsTyped: the text is
// the whole pattern, the user writing the wildcards.
enum class TextAt { Start, Anywhere, AsTyped };
// The condition of a name search: any of the columns holds the typed text,
// whatever its case and accents ("JOAO" finds "JOÃO DA SILVA"); the text goes
// in the parameter, so that nothing typed reaches the SQL.
std::string TextMatch(Params& params, const std::string& param, const std::string& typed, TextAt at,
                      std::initializer_list<std::string_view> columns);

// A control with its label on a form layout (no label for an empty text).
void AddLabelledRow(QFormLayout* layout, const std::string& label, QWidget* control);
template <class W>
W* AddRowTo(QFormLayout* layout, const std::string& label, W* control) {
    AddLabelledRow(layout, label, control);
    return control;
}

// Fills the calculated column QTDE_ITENS of each row of rows with the number
// of products whose column refers to the row, counted on counter.
void CountItemsPerRow(db::Query& rows, db::Query& counter, const std::string& column);

// Posts q's row, runs `withIt` and applies the cached updates in one
// transaction, and commits retaining. A failed apply rolls the database back
// and puts the row back into edit, with what the user typed, so that it can
// be corrected and saved again; the failure is raised on.
void PostAndApply(db::Query& q, const std::function<void()>& withIt = {});

// Asks "Confirma Exclusão do Cadastro ?" and deletes q's current row from the
// database. A failed delete is undone (the row comes back) and reported with
// "ATENÇÃO: Não foi possível Excluir o Registro!"; nothing is raised.
// `withIt`, when given, runs first in the delete's transaction (a row held, a
// check made under that hold): what it raises stops the delete and is raised on.
void ConfirmAndDelete(db::Query& q, const std::function<void()>& withIt = {});
// The same delete, once the user has agreed to it.
void DeleteAndApply(db::Query& q, const std::function<void()>& withIt = {});

// Gives the control the focus and raises the message.
[[noreturn]] void RefuseAt(QWidget* control, const std::string& message);

// Opens the click-to-chat page of a phone number in the browser: its digits,
// at least 11 (area code and number), with the country code 55 in front.
void OpenWhatsApp(const std::string& phone);

}  // namespace qk::registry
