#include "support/TempDatabase.h"

namespace qk::test {

TempDatabase::TempDatabase(const std::vector<std::string>& ddl) {
    db::Connection::CreateDatabase(Path(), "", "SYSDBA", "");
    conn.DatabaseName = Path();
    conn.Open();
    trans.Params = {"isc_tpb_read_committed", "isc_tpb_wait"};
    for (auto& s : ddl) Exec(s);
}

TempDatabase::~TempDatabase() {
    try {
        conn.Close();
    } catch (...) {
    }
}

void TempDatabase::Exec(const std::string& sql) {
    db::ExecuteStatement(trans, db::ParseParams(sql), {}, nullptr, nullptr);
    trans.CommitRetaining();
}

std::unique_ptr<db::Connection> TempDatabase::OpenAnother() const {
    auto c = std::make_unique<db::Connection>();
    c->DatabaseName = Path();
    c->Open();
    return c;
}

std::string CommittedScalar(db::Connection& conn, const std::string& sql) {
    db::Transaction t(conn);
    std::string v = "(nenhuma linha)";
    bool first = true;
    db::ExecuteStatement(t, db::ParseParams(sql), {}, nullptr, [&](std::vector<db::Value>&& r) {
        if (first) v = r[0].AsString();
        first = false;
    });
    t.Commit();
    return v;
}

}  // namespace qk::test
