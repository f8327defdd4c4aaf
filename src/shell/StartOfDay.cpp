/*
 * Answers from the database what the start of day needs to know: whether last month's mail is due,
 * which items' balances to carry over and which open remittances to announce. Each method runs its
 * own SELECTs through a local query on the data module's connection and transaction, and acting on
 * the answers is left to the caller. The balances and the remittances are read after TableExists
 * has found their table, and an absent table gives an empty list.
 */
#include "shell/StartOfDay.h"

#include "app/DM.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::shell {

namespace {

// January steps back over the year: any day of January 2025 gives {2024, 12}, any day of March
// 2025 gives {2025, 2}.
StartOfDay::Month PreviousMonth(const qk::DateTime& today) {
    return today.Month() == 1 ? StartOfDay::Month{today.Year() - 1, 12}
                              : StartOfDay::Month{today.Year(), today.Month() - 1};
}

}  // namespace

// Looks the name up in Firebird's own catalog by exact match. Firebird keeps unquoted names in
// upper case, so the name must be passed that way.
bool StartOfDay::TableExists(const std::string& name) const {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYTABELA", "StartOfDay");
    q.SQL.Add("SELECT COUNT(*) CONTA FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME");
    q.ParamByName("NOME").SetAsString(name);
    q.Open();
    return q.FieldByName("CONTA").AsInteger() > 0;
}

std::optional<StartOfDay::Month> StartOfDay::MonthToMail(const qk::DateTime& today) const {
    const Month last = PreviousMonth(today);
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYEMAIL_MES", "StartOfDay");
    // For March 2025 the pattern becomes "__2503%": the two underscores stand for any state, and
    // the zero padding keeps month 3 in two places.
    for (auto* line : {"SELECT COUNT(*) CONTA", "FROM NOTA", "WHERE NFE_CHAVE LIKE :ANOMES"}) q.SQL.Add(line);
    // the access key: state (2 digits), then year and month of issue
    q.ParamByName("ANOMES").SetAsString("__" + PadLeft(IntToStr(last.year % 100), 2, '0') +
                                        PadLeft(IntToStr(last.month), 2, '0') + "%");
    q.Open();
    const bool notes = q.FieldByName("CONTA").AsInteger() > 0;
    q.Close();
    if (!notes) return std::nullopt;
    // The same query object runs a second statement, so the old text has to go first or the new
    // lines would be added to it.
    q.SQL.Clear();
    for (auto* line : {"SELECT PERGUNTAR,ENVIOU_EMAIL_XML", "FROM VIRAMES", "WHERE ANOMES = :ANOMES"}) q.SQL.Add(line);
    q.ParamByName("ANOMES").SetAsInteger(last.year * 100 + last.month);
    q.Open();
    // A month without a row in VIRAMES (202503 for March 2025) has not been dealt with yet, so it
    // is asked about.
    const bool ask = q.IsEmpty() || (q.FieldByName("PERGUNTAR").AsString() == "S" &&
                                     q.FieldByName("ENVIOU_EMAIL_XML").AsString() == "N");
    if (!ask) return std::nullopt;
    return last;
}

std::vector<int> StartOfDay::ItemsToRollOver(const qk::DateTime& today, int userId) const {
    if (!TableExists("ESTOQUE_SALDO")) return {};
    const Month now{today.Year(), today.Month()}, last = PreviousMonth(today);
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYSALDO", "StartOfDay");
    for (auto* line : {"SELECT ID_ITEM", "FROM ESTOQUE_SALDO", "WHERE ID_USUARIO = :IDUSUARIO", "AND ANO = :ANO",
                       "AND MES = :MES"})
        q.SQL.Add(line);
    // One statement serves both months. It is closed first because the second run sets new
    // parameters on a query that is still open.
    auto items = [&](const Month& m) {
        q.Close();
        q.ParamByName("IDUSUARIO").SetAsInteger(userId);
        q.ParamByName("ANO").SetAsInteger(m.year);
        q.ParamByName("MES").SetAsInteger(m.month);
        q.Open();
        std::vector<int> ids;
        for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("ID_ITEM").AsInteger());
        return ids;
    };
    // A single row in today's month is enough to stop the roll over, which keeps it from being
    // done twice.
    if (!items(now).empty()) return {};
    return items(last);
}

std::vector<StartOfDay::Remittance> StartOfDay::OpenRemittances() const {
    if (!TableExists("BOLETO_REMESSA")) return {};
    // The inner join drops remittances without titles, while the left join keeps those whose bank
    // is not found, with an empty name.
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "StartOfDay");
    // each bank numbers its remittances from 1: the count is of one remittance, not of a number
    for (auto* line : {"SELECT R.ID, R.NUMERO_REMESSA, R.CODIGO_BACEN, B.NOME, COUNT(*) CONTA",
                       "FROM BOLETO_REMESSA R", " JOIN BOLETO_TITULO T ON (T.ID_REMESSA = R.ID)",
                       " LEFT JOIN BANCO B ON (B.ID = R.ID_BANCO)", "WHERE R.SITUACAO = 'A'",
                       "GROUP BY R.ID, R.NUMERO_REMESSA, R.CODIGO_BACEN, B.NOME", "ORDER BY R.ID"})
        q.SQL.Add(line);
    q.Open();
    std::vector<Remittance> open;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string number = q.FieldByName("NUMERO_REMESSA").AsString();
        // An empty number keeps the remittance out of the list, and so out of the notice.
        if (number.empty()) continue;
        const std::string bacen = Trim(q.FieldByName("CODIGO_BACEN").AsString());
        const std::string name = Trim(q.FieldByName("NOME").AsString());
        // Code 123 and name ABC give "123 - ABC". With one of them missing the other stands alone,
        // without the dash.
        open.push_back({number, int(q.FieldByName("CONTA").AsInteger()),
                        bacen.empty() || name.empty() ? bacen + name : bacen + " - " + name});
    }
    return open;
}

std::string StartOfDay::OpenRemittanceNotice() const {
    std::string text;
    for (const Remittance& r : OpenRemittances()) {
        // The blank line goes before each paragraph but the first, so the text does not end with
        // one.
        if (!text.empty()) text += "\r\n\r\n";
        text += "Remessa de Boletos \"Em Aberto\" Número: " + r.number + "\r\n";
        if (!r.bank.empty()) text += "Banco: " + r.bank + "\r\n";
        text += "Quantidade de títulos:" + std::to_string(r.titles);
    }
    return text;
}

}  // namespace qk::shell
