/*
 * Runs the SQL tasks the operations share and turns stored values into display text. ExecLines,
 * EditRowById, OpenSellers and PersonLine replace the SQL of the caller's query, so it must not be
 * one whose rows are still being read.
 */
#include "operations/OperationsCommon.h"

#include "app/DM.h"
#include "app/Funcoes.h"

namespace qk::operations {

int64_t ExecLines(db::Query& q, const std::vector<std::string>& lines, const Params& params) {
    q.Close();
    q.SQL.Clear();
    for (const auto& l : lines) q.SQL.Add(l);
    for (const auto& [name, value] : params) q.ParamByName(name).SetValue(value);
    q.ExecSQL();
    return q.RowsAffected();
}

bool EditRowById(db::Query& q, const std::string& table, int id, const std::function<void(db::Query&)>& edit) {
    ClosesOnExit closes(q);
    Reopen(q, {"SELECT * FROM " + table, "WHERE ID = :ID"}, {{"ID", id}});
    if (q.IsEmpty() || q.FieldByName("ID").AsInteger() != id) return false;
    try {
        q.Edit();
        q.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
        // edit runs after the time stamp, so it can overwrite ULTIMA_EDICAO as well.
        edit(q);
        q.Post();
        q.ApplyUpdates();
    } catch (...) {
        // Cancel drops a row still being edited and CancelUpdates a posted one still waiting to be
        // applied; the failure can come before or after Post, so both are needed.
        if (q.IsEditing()) q.Cancel();
        q.CancelUpdates();
        throw;
    }
    return true;
}

db::Value CompanyId(app::TDM& dm) {
    if (!dm.QRYUSUARIO.Active() || dm.QRYUSUARIO.IsEmpty()) return {};
    return dm.QRYUSUARIO.FieldByName("ID").GetValue();
}

double TotalValue(double unitValue, double quantity) {
    return (qk::Money::FromDouble(unitValue) * qk::Money::FromDouble(quantity)).ToDouble();
}

void OpenSellers(db::Query& q) {
    // The fields are declared on the first call alone, so the same query can be reopened to
    // refresh its list.
    if (q.FieldCount() == 0) {
        q.AddField("ID", db::FieldType::Integer);
        q.AddField("NOME", db::FieldType::String, 200);
    }
    Reopen(q, {"SELECT P.ID, P.NOME", "FROM PESSOA P", "JOIN VENDEDOR V ON (V.ID_PESSOA = P.ID)"});
}

std::string PersonLine(db::Query& q, const db::Value& id) {
    if (id.IsNull()) return {};
    ClosesOnExit closes(q);
    Reopen(q, {"SELECT P.ID, P.NOME, P.DOCUMENTO, P.UF_CIDADE", "FROM PESSOA P", "WHERE P.ID = :ID"}, {{"ID", id}});
    if (q.IsEmpty()) return {};
    return Funcoes::DescribePerson(q.FieldByName("UF_CIDADE").AsString(), q.FieldByName("DOCUMENTO").AsString(),
                                   q.FieldByName("NOME").AsString());
}

std::string RegisteredAtText(const std::string& text) {
    if (text.empty()) return {};
    // "2024-03-05 14:30" gives the digits 20240305 and, from position 11, "14:30", so the result
    // is "05/03/2024 14:30"; a text with no time ends in the space.
    const std::string digits = Funcoes::OnlyDigits(text.substr(0, 10));
    return Funcoes::IntDateToText(digits.empty() ? 0 : std::stoi(digits)) + " " +
           (text.size() > 11 ? text.substr(11, 5) : "");
}

std::string SellerName(app::TDM& dm, const db::Value& id, const std::string& owner) {
    if (id.IsNull()) return {};
    db::Query q(dm.CONEXAO, dm.Trans, "QRYVENDEDOR", owner);
    Reopen(q, {"SELECT NOME FROM PESSOA ", "WHERE ID = :ID"}, {{"ID", id}});
    return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
}

}  // namespace qk::operations
