/*
 * Turns the database engine's status list, a series of codes each with text arguments, into
 * Portuguese messages, and sorts failures into conflict, unreachable server and duplicate key.
 * UserMessage walks a fixed table of codes, takes the first row the status satisfies and fills its
 * placeholders from the arguments, passing names through Naming when one is given. Renamed wraps
 * that result in a new error and keeps the old one when there is no message. The three predicates
 * look at codes and arguments, not at message text. Nothing here holds state between calls.
 */
#include "platform/db/EngineErrors.h"

#include <algorithm>
#include <string_view>

namespace qk::db {

namespace {

// The engine's codes (ibase.h names) that a user's message stands for.
constexpr long kNotValid = 335544347;          // isc_not_valid: column, value
constexpr long kUniqueKey = 335544665;         // isc_unique_key_violation: constraint, table
// No row of kRows has this code, so a status holding it alone yields an empty user message;
// IsDuplicateOfKey is what looks for it.
constexpr long kNoDup = 335544349;             // isc_no_dup: unique index
constexpr long kForeignKey = 335544466;        // isc_foreign_key: constraint, table
constexpr long kTargetMissing = 335544838;     // isc_foreign_key_target_doesnt_exist
constexpr long kReferencesPresent = 335544839; // isc_foreign_key_references_present
constexpr long kKeyValue = 335545072;          // isc_random-like detail: ("COLUMN" = value)
constexpr long kTruncation = 335544914;        // isc_string_truncation
constexpr long kTruncationLengths = 335545033; // isc_trunc_limits: expected, actual
constexpr long kLockConflict = 335544345;      // isc_lock_conflict
constexpr long kUpdateConflict = 335544451;    // isc_update_conflict
constexpr long kDeadlock = 335544336;          // isc_deadlock
constexpr long kShutdown = 335544856;          // isc_att_shutdown
constexpr long kConnectionLost = 335544741;    // isc_lost_db_connection
constexpr long kNetworkError = 335544721;      // isc_network_error: host

// The rows a message is chosen by: the first whose code the status holds,
// and its detail too when one is given.
struct Row {
    long code;
    long detail;  // 0: any
    std::string_view text;  // {table} {column} {value} {key} {max} {given}
};
// Row order decides, not the order of codes in the status. A row with a detail must stand before
// the row of the same code with detail 0, which would otherwise match first and hide it.
constexpr Row kRows[] = {
    {kNotValid, 0, "Campo obrigatório não informado: {table} – {column}."},
    {kUniqueKey, 0, "Já existe um registro com o mesmo valor em {table} {key}."},
    {kForeignKey, kTargetMissing, "O registro indicado não existe: {table} {key}."},
    {kForeignKey, kReferencesPresent, "O registro está em uso em {table} e não pode ser excluído nem ter o código alterado."},
    {kForeignKey, 0, "Referência inválida entre registros: {table} {key}."},
    {kTruncation, kTruncationLengths, "Texto maior que o permitido: no máximo {max} caracteres, informados {given}."},
    {kTruncation, 0, "Texto maior que o permitido pelo campo."},
    {kLockConflict, 0, "O registro está sendo alterado em outra estação. Tente novamente."},
    {kUpdateConflict, 0, "O registro está sendo alterado em outra estação. Tente novamente."},
    {kDeadlock, 0, "O registro está sendo alterado em outra estação. Tente novamente."},
    {kShutdown, 0, "A conexão com o banco de dados foi encerrada. Feche o sistema e abra-o novamente."},
    {kConnectionLost, 0, "A conexão com o banco de dados foi perdida. Feche o sistema e abra-o novamente."},
};

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged.
const EngineStatus* Find(const std::vector<EngineStatus>& status, long code) {
    auto it = std::find_if(status.begin(), status.end(), [code](const EngineStatus& s) { return s.code == code; });
    return it == status.end() ? nullptr : &*it;
}

// A null status or a missing argument gives an empty string, so the result of Find can be passed
// straight in.
std::string Arg(const EngineStatus* s, std::size_t i) {
    return s && i < s->args.size() ? s->args[i] : std::string();
}

// Removes inner quotes as well as outer ones: "T"."C" becomes T.C.
std::string Unquoted(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

void Replace(std::string& text, std::string_view name, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the name is not
    // replaced again. UserMessage relies on this when it replaces the dash with itself, which
    // would otherwise loop forever.
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
}

}  // namespace

bool IsConcurrencyConflict(const DatabaseError& error) {
    // Both the error's main code and its whole status are checked, since either may carry the
    // conflict.
    for (long code : {kLockConflict, kUpdateConflict, kDeadlock})
        if (error.GdsCode() == code || Find(error.Status(), code)) return true;
    return false;
}

bool IsServerUnreachable(const DatabaseError& error) {
    return error.GdsCode() == kNetworkError || Find(error.Status(), kNetworkError);
}

bool IsDuplicateOfKey(const DatabaseError& error, std::string_view column) {
    if (!Find(error.Status(), kUniqueKey) && !Find(error.Status(), kNoDup)) return false;
    // ("COLUMN" = value), a key of several columns ("A" = 1, "B" = 2)
    const std::string key = Arg(Find(error.Status(), kKeyValue), 0);
    const std::string head = "(\"" + std::string(column) + "\" = ";
    // The key must begin with this column and hold no second column. For A, ("A" = 1) passes,
    // while ("A" = 1, "B" = 2) fails because another quote and equals sign follow the head.
    return key.rfind(head, 0) == 0 && key.find("\" = ", head.size()) == std::string::npos;
}

std::string UserMessage(const std::vector<EngineStatus>& status, const Naming* naming) {
    for (const Row& row : kRows) {
        const EngineStatus* main = Find(status, row.code);
        if (!main || (row.detail && !Find(status, row.detail))) continue;
        std::string text(row.text);
        std::string table = Unquoted(Arg(main, 1)), column;
        // Here argument 0 is the column and argument 1 the value, so the table read from argument
        // 1 above is overwritten.
        if (row.code == kNotValid) {
            // "TABLE"."COLUMN": a variable of a procedure has no table
            const std::string name = Unquoted(Arg(main, 0));
            const auto dot = name.find('.');
            table = dot == std::string::npos ? std::string() : name.substr(0, dot);
            column = dot == std::string::npos ? name : name.substr(dot + 1);
            // a value given that the column refuses (a domain's check) is not a missing one
            if (Arg(main, 1) != "*** null ***") text = "Valor inválido para o campo {table} – {column}: {value}.";
        }
        std::string key = Unquoted(Arg(Find(status, kKeyValue), 0));
        if (naming) {
            // ("COLUMN" = value): the column by its label
            if (const auto eq = key.find(" = "); !key.empty() && key.front() == '(' && eq != std::string::npos) {
                // With the quotes gone, (COD = 5) has eq at 4, so substr(1, 3) gives COD; the
                // label then replaces it and " = 5)" is kept.
                const std::string label = naming->Column(table, key.substr(1, eq - 1));
                if (!label.empty()) key = "(" + label + key.substr(eq);
            }
            if (!column.empty()) {
                const std::string label = naming->Column(table, column);
                if (!label.empty()) column = label;
            }
            // The table's caption is put in last because both Column look-ups above need the
            // database's table name.
            if (!table.empty()) {
                const std::string caption = naming->Table(table);
                if (!caption.empty()) table = caption;
            }
        }
        const EngineStatus* lengths = Find(status, kTruncationLengths);
        Replace(text, "{table}", table);
        Replace(text, "{column}", column);
        Replace(text, "{value}", Arg(main, 1));
        Replace(text, "{key}", key);
        Replace(text, "{max}", Arg(lengths, 0));
        Replace(text, "{given}", Arg(lengths, 1));
        // no table named (a variable): no dash before the column
        Replace(text, " – ", table.empty() ? std::string(" ") : std::string(" – "));
        // Empty parts leave stray spaces: without a table, ":  – COD." has become ":  COD." and
        // now closes up to ": COD.". An empty key leaves " ." at the end, which the next line
        // tidies.
        Replace(text, "  ", " ");
        Replace(text, " .", ".");
        return text;
    }
    return {};
}

DatabaseError Renamed(const DatabaseError& error, const Naming& naming) {
    const std::string message = UserMessage(error.Status(), &naming);
    if (message.empty()) return error;
    // The codes and status are passed on with the new text, so callers can still classify the
    // failure by code.
    return DatabaseError(message, error.SqlCode(), error.GdsCode(), error.EngineText(), error.Status());
}

}  // namespace qk::db
