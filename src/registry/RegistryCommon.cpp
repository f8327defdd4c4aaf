/*
 * Holds the helpers the registration screens share: access to the data module, query building and
 * counting, saving and deleting within a transaction, and refusing input. Reopen is the base for
 * running a query from text and parameters, and CountRows and CountItemsPerRow build on it. Saving
 * and deleting treat failure differently: PostAndApply passes the exception on, while
 * DeleteAndApply shows a message for a failed delete.
 */
#include "registry/RegistryCommon.h"

#include <QFormLayout>
#include <QWidget>
#include <stdexcept>

#include "app/Funcoes.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/Dialogs.h"

namespace qk::registry {

app::TDM& Dm() {
    if (!app::DM) throw std::runtime_error("Módulo de dados não iniciado");
    return *app::DM;
}

std::string NowText() { return qk::FormatDateTime("yyyy-mm-dd hh:nn", qk::DateTime::Now()); }

// Changes only the letters a to z. Accented letters keep their bytes, so "café" becomes "CAFé".
std::string UpperAZ(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// "EX" has to stay last, because States() drops the final entry to leave the national ones.
const std::vector<std::string> kStatesAndAbroad = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA",
                                                   "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN",
                                                   "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};

std::vector<std::string> States() { return {kStatesAndAbroad.begin(), kStatesAndAbroad.end() - 1}; }

// Typing "ana" gives "%ana%" for Anywhere, "ana" for AsTyped and "ana%" otherwise. All columns
// share the one parameter. Column names go into the SQL as they are, so they must come from code,
// not from the user.
std::string TextMatch(Params& params, const std::string& param, const std::string& typed, TextAt at,
                      std::initializer_list<std::string_view> columns) {
    params.emplace_back(param, (at == TextAt::Anywhere ? "%" : "") + typed + (at == TextAt::AsTyped ? "" : "%"));
    std::string condition;
    for (std::string_view column : columns) {
        if (!condition.empty()) condition += " OR ";
        condition += std::string(column) + " COLLATE UNICODE_CI_AI LIKE :" + param;
    }
    return columns.size() > 1 ? "(" + condition + ")" : condition;
}

void Reopen(db::Query& q, const std::vector<std::string>& lines, const Params& params) {
    // The order matters: the text is replaced while the query is closed, and parameters are set
    // once the new text names them.
    q.Close();
    q.SQL.Clear();
    for (auto& l : lines) q.SQL.Add(l);
    for (auto& [name, value] : params) q.ParamByName(name).SetValue(value);
    q.Open();
}

int64_t CountRows(db::Query& q, const std::vector<std::string>& lines, const Params& params) {
    ClosesOnExit closes(q);
    Reopen(q, lines, params);
    // The count is read into the result before the local guard is destroyed, so the query is still
    // open here.
    return q.IsEmpty() ? 0 : q.Fields(0).AsLargeInt();
}

void AddLabelledRow(QFormLayout* layout, const std::string& label, QWidget* control) {
    if (label.empty())
        layout->addRow(control);
    else
        layout->addRow(QString::fromStdString(label), control);
}

// Runs one count for each row calculated. The counter is held by reference and must outlive the
// handler, and it must be a different query from rows, since counting reopens it. The column name
// is copied, because the caller's string may be gone by then.
void CountItemsPerRow(db::Query& rows, db::Query& counter, const std::string& column) {
    rows.OnCalcFields = [&counter, column](db::Dataset& ds) {
        db::Field& id = ds.FieldByName("ID");
        int64_t n = id.IsNull() ? 0
                                : CountRows(counter, {"SELECT COUNT(*) CONTA FROM ESTOQUE_ITEM", "WHERE " + column + " = :ID"},
                                            {{"ID", id.GetValue()}});
        ds.FieldByName("QTDE_ITENS").SetAsInteger(n);
    };
}

// The extra work and the row's update share one transaction. If either fails, the scope is
// destroyed before the handler runs, and the row then returns to edit mode so the user can correct
// it. Post stands outside the try, so its own failure goes straight to the caller.
void PostAndApply(db::Query& q, const std::function<void()>& withIt) {
    q.Post();
    try {
        db::TransactionScope work(Dm().Trans);
        if (withIt) withIt();
        q.ApplyUpdates();
        work.Commit();
    } catch (...) {
        q.Edit();
        throw;
    }
}

void ConfirmAndDelete(db::Query& q, const std::function<void()>& withIt) {
    if (!ui::Confirm("Confirma Exclusão do Cadastro ?")) return;
    DeleteAndApply(q, withIt);
}

void DeleteAndApply(db::Query& q, const std::function<void()>& withIt) {
    db::TransactionScope work(Dm().Trans);
    // Outside the try on purpose of scope: an exception from the extra work reaches the caller,
    // while a failed delete is undone, shown to the user and followed by a normal return.
    if (withIt) withIt();
    try {
        q.Delete();
        q.ApplyUpdates();
        work.Commit();
    } catch (const std::exception&) {
        q.CancelUpdates();
        work.Rollback();
        ui::ShowError("ATENÇÃO: Não foi possível Excluir o Registro!");
    }
}

// Does not return, so callers need no exit after it. A null or disabled control only skips the
// focus; the message is still raised.
void RefuseAt(QWidget* control, const std::string& message) {
    if (control && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
    throw std::runtime_error(message);
}

void OpenWhatsApp(const std::string& phone) {
    std::string digits = Funcoes::OnlyDigits(phone);
    if (digits.size() < 11)
        throw std::runtime_error(
            "Informe o Telefone com Código de Área!\r\nDeve conter 11 caracteres numéricos.\r\nExemplo: 51 99999 9999");
    // eleven digits are area code and number, also when the area code is 55
    if (digits.size() == 11 || !StartsWith(digits, "55")) digits = "55" + digits;
    ui::BrowserPort->OpenUrl("https://api.whatsapp.com/send?phone=" + digits);
}

}  // namespace qk::registry
