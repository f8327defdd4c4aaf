#pragma once
// The month both SPED exports read, written by SQL into a program database:
// the company's details, accountants, units, rates, items, own notes in every
// situation, received notes and stock balances.

#include <map>
#include <optional>
#include <string>

#include "platform/db/Query.h"
#include "support/LocalSmtpServer.h"

namespace qk::test {

// Rows of the exports' tables on a connection; each statement is committed.
class SpedRows {
public:
    SpedRows(db::Connection& conn, db::Transaction& tr) : conn_(conn), tr_(tr) {}
    void Exec(const std::string& sql);
    // The row with the given columns (SQL literals); every other required
    // column gets a neutral value.
    void Insert(const std::string& table, const std::map<std::string, std::string>& given);

    // The company's address and registrations (person 1, made by the shell's
    // AddCompanyUser), the cities, accountants, units, rates and items.
    void Registry();
    // An own note with its recipient (`recipient` empty: a consumer without
    // document; "-": no recipient row at all).
    void Note(int id, int model, int number, const std::string& situation, bool authorised, const std::string& day,
              const std::string& recipient, const std::map<std::string, std::string>& totals = {},
              const std::string& active = "S");
    void NoteItem(int id, int note, int numItem, int item, const std::map<std::string, std::string>& values);
    void Movement(int id, int item, const std::string& key, const std::string& es, const std::string& day,
                  const std::map<std::string, std::string>& values, const std::string& active = "S");
    void Balance(int id, int item, int year, int month, const std::string& quantity, const std::string& active = "S");

private:
    db::Connection& conn_;
    db::Transaction& tr_;
};

// The small month (March 2024 unless given) on a database with the company
// already in place. Its expected figures are worked out in SpedFixture.cpp.
void FillSpedMonth(db::Connection& conn, db::Transaction& tr, int year = 2024, int month = 3);

// The access keys of the small month's received notes.
inline constexpr const char* kReceivedEntryKey = "43240360701190000104550010000012341000012346";
inline constexpr const char* kReceivedExitKey = "43240360701190000104550010000056781000056780";

// One month of `notes` own notes of `items` items each (to 5,000 customers),
// `received` received notes of two movement rows and `balances` stock
// balances, over as many products: one row of each written, then cloned by
// set-based SQL, so that a large month takes seconds. The company must be in
// place (the shell's AddCompanyUser).
void FillSpedBulkMonth(db::Connection& conn, db::Transaction& tr, int notes, int items, int received, int balances,
                       int year = 2024, int month = 3);

// The content of the mail's attachment of that file name, when it has one.
inline std::optional<std::string> Attachment(const ReceivedMail& mail, const std::string& fileName) {
    for (const MimePart& part : DecodeMimeParts(mail.data))
        if (part.headers.find(fileName) != std::string::npos) return part.content;
    return std::nullopt;
}

}  // namespace qk::test
