// The Firebird client library's object interface, kept inside this file.
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/FirebirdStatus.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

using namespace Firebird;

namespace qk::db {

namespace {

using fb::Master;
using fb::Status;

// The status vector's codes with their texts and numbers, in order.
std::vector<EngineStatus> StatusEntries(const intptr_t* p) {
    // Arguments belong to the code they follow, so each one is appended to the last entry, and one
    // that comes before any code is dropped. A gds code followed by the string "T1" and the number
    // 5 gives a single entry with the args "T1" and "5".
    std::vector<EngineStatus> entries;
    while (p && *p != isc_arg_end) {
        const intptr_t kind = *p++;
        switch (kind) {
            case isc_arg_gds: entries.push_back({long(*p++), {}}); break;
            case isc_arg_string:
            case isc_arg_interpreted:
            case isc_arg_sql_state:
                // Interpreted texts and SQL states share this case just to be stepped over;
                // without the increment the loop would take their value for the next kind.
                if (!entries.empty() && kind == isc_arg_string) entries.back().args.emplace_back(reinterpret_cast<const char*>(*p));
                ++p;
                break;
            // A counted string fills two slots after its kind, the length and then the pointer,
            // and its end is known from the length alone.
            case isc_arg_cstring: {
                const auto length = std::size_t(*p++);
                if (!entries.empty()) entries.back().args.emplace_back(reinterpret_cast<const char*>(*p), length);
                ++p;
                break;
            }
            case isc_arg_number:
                if (!entries.empty()) entries.back().args.push_back(std::to_string(long(*p)));
                ++p;
                break;
            // An unlisted kind is taken to carry one value, which keeps the walk aligned on kind
            // and value pairs.
            default: ++p;
        }
    }
    return entries;
}

// Copies the texts and codes out of the exception's status, since the DatabaseError outlives it.
// When UserMessage has no wording for the status, the engine's text becomes the message and
// EngineText() stays empty; otherwise both travel together.
DatabaseError ToError(const FbException& e) {
    const std::string engineText = fb::StatusText(e.getStatus());
    const intptr_t* errs = e.getStatus()->getErrors();
    // The vector starts with a kind and its value, so errs[1] is a gds code only if errs[0] says
    // so.
    long gds = (errs && errs[0] == isc_arg_gds) ? long(errs[1]) : 0;
    long sqlcode = errs ? long(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(errs))) : 0;
    std::vector<EngineStatus> status = StatusEntries(errs);
    const std::string message = UserMessage(status);
    return message.empty() ? DatabaseError(engineText, sqlcode, gds, {}, std::move(status))
                           : DatabaseError(message, sqlcode, gds, engineText, std::move(status));
}

// Runs a block of engine calls and rethrows the engine's exception as a DatabaseError. Other
// exceptions, including a DatabaseError thrown inside the block, pass through unchanged.
template <class F>
auto Guard(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const FbException& e) {
        throw ToError(e);
    }
}

// Engine interfaces are reference counted and given back with release(), not delete. A successful
// close or free already drops the reference, so the code below then calls the Ref's own release(),
// which just forgets the pointer; letting the deleter run as well would release it twice.
template <class T>
struct Releaser {
    void operator()(T* p) const {
        if (p) p->release();
    }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser<T>>;

// The transaction parameters the program names.
const std::map<std::string, unsigned char>& TpbCodes() {
    // Keys are in lower case because StartTransaction trims and lowers each entry before looking
    // it up.
    static const std::map<std::string, unsigned char> m = {
        {"isc_tpb_consistency", isc_tpb_consistency},
        {"isc_tpb_concurrency", isc_tpb_concurrency},
        {"isc_tpb_shared", isc_tpb_shared},
        {"isc_tpb_protected", isc_tpb_protected},
        {"isc_tpb_exclusive", isc_tpb_exclusive},
        {"isc_tpb_wait", isc_tpb_wait},
        {"isc_tpb_nowait", isc_tpb_nowait},
        {"isc_tpb_read", isc_tpb_read},
        {"isc_tpb_write", isc_tpb_write},
        {"isc_tpb_read_committed", isc_tpb_read_committed},
        {"isc_tpb_rec_version", isc_tpb_rec_version},
        {"isc_tpb_no_rec_version", isc_tpb_no_rec_version},
        {"isc_tpb_autocommit", isc_tpb_autocommit},
        {"isc_tpb_no_auto_undo", isc_tpb_no_auto_undo},
    };
    return m;
}

// Empty credentials are left out of the block. The caller owns the returned builder and must
// dispose of it once the engine has used the buffer.
IXpbBuilder* NewDpb(Status& st, const std::string& user, const std::string& password, bool local) {
    IXpbBuilder* dpb = Master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (!user.empty()) dpb->insertString(&st, isc_dpb_user_name, user.c_str());
    if (!password.empty()) dpb->insertString(&st, isc_dpb_password, password.c_str());
    // a local file is always opened by the engine in this process, never through a server
    if (local) dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

// Host "srv" and path "base.fdb" give "srv:base.fdb"; an empty host leaves the path alone, the
// same condition on which callers pass `local` to NewDpb.
std::string ConnectStringOf(const std::string& host, const std::string& path) {
    return host.empty() ? path : host + ":" + path;
}

}  // namespace

// The connection's engine state. The kept statements are references owned here and belong to
// `att`, so they have to go before it is detached.
struct Connection::Impl {
    IAttachment* att = nullptr;
    // Look-ups asked to stay prepared (Query::KeepPrepared), by their SQL text.
    std::unordered_map<std::string, IStatement*> kept;

    // A successful free() also drops the interface. When it throws, the reference is still held,
    // so it is released by hand and the loop goes on to the next statement.
    void FreeKept() {
        for (auto& [sql, stmt] : kept) {
            Status st;
            try {
                stmt->free(&st);
            } catch (const FbException&) {
                stmt->release();  // a lost attachment frees it too
            }
        }
        kept.clear();
    }
};

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

// Matches the exact SQL text and does nothing when that text is not kept. The entry leaves the map
// before the engine is called, so a failing free() cannot leave a dead pointer behind for
// PrepareStatement to find.
void Connection::ForgetPrepared(const std::string& sql) {
    auto it = impl_->kept.find(sql);
    if (it == impl_->kept.end()) return;
    IStatement* stmt = it->second;
    impl_->kept.erase(it);
    Status st;
    try {
        stmt->free(&st);
    } catch (const FbException&) {
        stmt->release();
    }
}

Connection::~Connection() {
    try {
        Close();
    } catch (...) {
        // nothing can be reported from a destructor; the engine frees the attachment
    }
}

std::string Connection::ConnectString() const { return ConnectStringOf(HostName, DatabaseName); }

bool Connection::Connected() const { return impl_->att != nullptr; }

// Does nothing when already attached. Whether the attach succeeds or throws, the builder and the
// provider are given back. `att` is set by a successful attach alone, so after a failure the
// connection still counts as closed and Open can be called again.
void Connection::Open() {
    if (Connected()) return;
    Guard([&] {
        Status st;
        IXpbBuilder* b = NewDpb(st, UserName, Password, HostName.empty());
        b->insertString(&st, isc_dpb_lc_ctype, CharSet.c_str());
        auto cs = ConnectString();
        IProvider* prov = Master()->getDispatcher();
        try {
            impl_->att = prov->attachDatabase(&st, cs.c_str(), b->getBufferLength(&st), b->getBuffer(&st));
        } catch (...) {
            b->dispose();
            prov->release();
            throw;
        }
        b->dispose();
        prov->release();
    });
}

// The order matters: transactions end first, because the engine refuses to detach while one is
// active; kept statements are freed while their attachment still exists; the attachment goes last.
// `att` is cleared after detach succeeds, so a refused detach leaves the connection counted as
// open.
void Connection::Close() {
    if (!Connected()) return;
    for (auto* t : std::vector<Transaction*>(transactions_)) {
        // Closing discards uncommitted work; a caller who wants to keep it must commit beforehand.
        if (t->Active()) t->Rollback();
    }
    impl_->FreeKept();
    Guard([&] {
        Status st;
        impl_->att->detach(&st);
        impl_->att = nullptr;
    });
}

// Creates the database and lets go of it at once. No member of a connection is read or changed, so
// Open is still needed to work in the new database.
void Connection::CreateDatabase(const std::string& path, const std::string& host, const std::string& user,
                                const std::string& password, int pageSize) {
    Guard([&] {
        Status st;
        IXpbBuilder* b = NewDpb(st, user, password, host.empty());
        // In dialect 3 a DATE has no time part and exact numerics may take 64 bits, forms that
        // TypeOf tells apart.
        b->insertInt(&st, isc_dpb_sql_dialect, 3);
        b->insertInt(&st, isc_dpb_page_size, pageSize);
        b->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        IProvider* prov = Master()->getDispatcher();
        auto cs = ConnectStringOf(host, path);
        IAttachment* att = nullptr;
        try {
            att = prov->createDatabase(&st, cs.c_str(), b->getBufferLength(&st), b->getBuffer(&st));
        } catch (...) {
            b->dispose();
            prov->release();
            throw;
        }
        b->dispose();
        prov->release();
        att->detach(&st);
    });
}

// Registers with the connection so that Close can roll this transaction back. The destructor goes
// back to the same list, so the Connection must outlive its transactions.
Transaction::Transaction(Connection& db) : db_(db) { db_.transactions_.push_back(this); }

Transaction::~Transaction() {
    try {
        if (Active()) Rollback();
    } catch (...) {
        // the attachment ends the transaction itself when it goes
    }
    // Reached even when the rollback threw; otherwise the connection would keep a pointer to a
    // destroyed object and Close would follow it.
    auto& v = db_.transactions_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Transaction::Active() const { return handle_ != nullptr; }

// With empty Params no block is sent and the engine applies its defaults. Otherwise the block is a
// version byte followed by the items in the order given. The parameters are checked before the
// engine is called, so a bad one leaves the transaction inactive.
void Transaction::StartTransaction() {
    if (Active()) throw DatabaseError("A transação já está ativa");
    if (!db_.Connected()) throw DatabaseError("Não há conexão com o banco de dados");
    std::vector<unsigned char> tpb;
    if (!Params.empty()) {
        tpb.push_back(isc_tpb_version3);
        for (auto& p : Params) {
            const std::string item = qk::LowerCase(qk::Trim(p));
            // the lock time-out is the one parameter with a value: "isc_tpb_lock_timeout=30" (seconds)
            if (const size_t eq = item.find('='); eq != std::string::npos) {
                // A number that cannot be parsed is turned into -1, so it fails the same range
                // test as zero, a negative or a value above 0x7fffffff.
                int64_t seconds = -1;
                if (!qk::TryParseInt(qk::Trim(item.substr(eq + 1)), seconds)) seconds = -1;
                if (qk::Trim(item.substr(0, eq)) != "isc_tpb_lock_timeout" || seconds <= 0 || seconds > 0x7fffffff)
                    throw DatabaseError("Parâmetro de transação desconhecido: " + p);
                tpb.push_back(isc_tpb_lock_timeout);
                tpb.push_back(4);
                // The item is its code, a length byte and then the value with the lowest byte
                // first: a time-out of 30 adds 4, 30, 0, 0, 0 after the code.
                for (int shift = 0; shift < 32; shift += 8) tpb.push_back(static_cast<unsigned char>(seconds >> shift));
                continue;
            }
            auto it = TpbCodes().find(item);
            if (it == TpbCodes().end()) throw DatabaseError("Parâmetro de transação desconhecido: " + p);
            tpb.push_back(it->second);
        }
    }
    Guard([&] {
        Status st;
        handle_ = db_.impl().att->startTransaction(&st, unsigned(tpb.size()), tpb.empty() ? nullptr : tpb.data());
    });
}

// Starts the transaction on first use, so a statement can run without an explicit
// StartTransaction. The pointer is an ITransaction that stays owned here; it must not be used
// after Commit or Rollback.
void* Transaction::Handle() {
    if (!Active()) StartTransaction();
    return handle_;
}

// A successful commit also releases the interface, so the handle is cleared right after it. If the
// engine refuses, the handle stays, Active() remains true and the caller can still roll back.
void Transaction::Commit() {
    if (!Active()) return;
    Guard([&] {
        Status st;
        static_cast<ITransaction*>(handle_)->commit(&st);
        handle_ = nullptr;
    });
}

void Transaction::Rollback() {
    if (!Active()) return;
    Guard([&] {
        Status st;
        static_cast<ITransaction*>(handle_)->rollback(&st);
        handle_ = nullptr;
    });
}

// Makes the changes permanent but keeps the transaction's context, so the handle stays valid and
// Active() is still true afterwards.
void Transaction::CommitRetaining() {
    if (!Active()) return;
    Guard([&] {
        Status st;
        static_cast<ITransaction*>(handle_)->commitRetaining(&st);
    });
}

// Undoes the changes yet leaves the transaction open; later statements continue on the same
// handle.
void Transaction::RollbackRetaining() {
    if (!Active()) return;
    Guard([&] {
        Status st;
        static_cast<ITransaction*>(handle_)->rollbackRetaining(&st);
    });
}

namespace {

// The most bytes one character can take, used to turn byte lengths into character counts: 40 bytes
// of UTF8 are 10 characters. Other character sets count as one byte per character.
int BytesPerChar(unsigned charset) {
    switch (charset) {
        case 4: return 4;  // UTF8
        case 3: return 3;  // UNICODE_FSS
        default: return 1;
    }
}

// The low bit of an engine type just marks it nullable, so it is masked off. Exact decimals arrive
// as integers with a negative scale: a NUMERIC(9,2) is SQL_LONG with scale -2 and becomes Money.
// Scale -6 has more decimals than Money's four and becomes Float, while scale 0 keeps the integer
// type.
FieldType TypeOf(unsigned type, int scale, int subType) {
    switch (type & ~1u) {
        case SQL_SHORT: return scale < 0 ? (scale >= -4 ? FieldType::Money : FieldType::Float) : FieldType::SmallInt;
        case SQL_LONG: return scale < 0 ? (scale >= -4 ? FieldType::Money : FieldType::Float) : FieldType::Integer;
        case SQL_INT64: return scale < 0 ? (scale >= -4 ? FieldType::Money : FieldType::Float) : FieldType::LargeInt;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return FieldType::Float;
        case SQL_TEXT: return FieldType::FixedChar;
        case SQL_VARYING: return FieldType::String;
        case SQL_TYPE_DATE: return FieldType::Date;
        case SQL_TYPE_TIME: return FieldType::Time;
        case SQL_TIMESTAMP: return FieldType::DateTime;
        case SQL_BLOB: return subType == 1 ? FieldType::Memo : FieldType::Blob;
        case SQL_BOOLEAN: return FieldType::Boolean;
        default: return FieldType::Unknown;
    }
}

// Zero or a negative n gives 1; the result fits in 64 bits up to n = 18.
int64_t Pow10(int n) {
    int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// The limits must match those in TypeOf, or a column's values would not be of the type announced
// for it. Raw 12345 with scale -2 means 123.45; Money counts ten-thousandths, so it is multiplied
// by 100 to 1234500. Raw 1500000 with scale -6 becomes the double 1.5.
Value ScaledValue(int64_t raw, int scale) {
    if (scale >= 0) return Value(raw);
    if (scale >= -4) return Value(qk::Money::FromRaw(raw * Pow10(4 + scale)));
    return Value(double(raw) / double(Pow10(-scale)));
}

// A missing part keeps its starting value: a TIME column lands on 30/12/1899 and a DATE column on
// midnight. The engine counts fractions in ten-thousandths of a second, so 1230 divided by 10
// gives 123 milliseconds.
qk::DateTime DecodeTimestamp(IUtil* u, const ISC_DATE* d, const ISC_TIME* t) {
    unsigned y = 1899, mo = 12, da = 30, h = 0, mi = 0, s = 0, frac = 0;
    if (d) u->decodeDate(*d, &y, &mo, &da);
    if (t) u->decodeTime(*t, &h, &mi, &s, &frac);
    return qk::DateTime::FromDateTime(int(y), int(mo), int(da), int(h), int(mi), int(s), int(frac / 10));
}

// RESULT_SEGMENT means the segment is longer than the buffer and its rest comes with the next
// call, so that piece is appended like a complete one. Any other result ends the loop.
std::string ReadBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    Status st;
    Ref<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    std::string out;
    char buf[32768];
    for (;;) {
        unsigned got = 0;
        int r = blob->getSegment(&st, sizeof buf, buf, &got);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            out.append(buf, got);
            continue;
        }
        break;
    }
    // After a successful close the Ref must forget the interface; if a call above throws, the Ref
    // releases it instead.
    blob->close(&st);
    (void)blob.release();
    return out;
}

// Stores the text as a new blob and returns the id that goes into the message. The data is sent in
// pieces of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464. Empty data still creates
// a blob, so it differs from null.
ISC_QUAD WriteBlob(IAttachment* att, ITransaction* tra, const std::string& data) {
    Status st;
    ISC_QUAD id{};
    IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    try {
        size_t pos = 0;
        while (pos < data.size()) {
            unsigned n = unsigned(std::min<size_t>(32768, data.size() - pos));
            blob->putSegment(&st, n, data.data() + pos);
            pos += n;
        }
        blob->close(&st);
    } catch (...) {
        // Discards the half-written blob before the error goes on to the caller.
        blob->cancel(&st);
        throw;
    }
    return id;
}

}  // namespace

// The steps of one statement, on the engine's interfaces; every call may
// throw the engine's exception, which ExecuteStatement turns into ours.
namespace {

// What one statement works with, set once.
struct Call {
    // The pointers are borrowed, so a Call must not outlive the ExecuteStatement block that fills
    // it.
    IAttachment* att;
    ITransaction* tra;
    IUtil* util;
    Status& st;
};

// A kept statement that fails is prepared afresh next time: the guard
// drops it unless the run ends well.
struct KeptGuard {
    // While `key` is null the guard does nothing. ExecuteStatement points it at the SQL text once
    // a kept statement is in use and clears it after success, so that text must outlive the guard.
    // The destructor calls release() rather than free(), which could throw while another exception
    // is already unwinding.
    Connection::Impl& impl;
    const std::string* key = nullptr;
    ~KeptGuard() {
        if (key == nullptr) return;
        auto it = impl.kept.find(*key);
        if (it == impl.kept.end()) return;
        it->second->release();
        impl.kept.erase(it);
    }
};

// The statement kept prepared for this text, or a new one; a new statement
// the caller may keep goes to the connection's, otherwise to `owned`.
IStatement* PrepareStatement(const Call& c, Connection::Impl& impl, const ParsedSql& sql, Ref<IStatement>& owned) {
    // On return an empty `owned` tells the caller that the connection holds the statement, whether
    // it was found here or added below.
    if (sql.keepPrepared) {
        auto it = impl.kept.find(sql.sql);
        if (it != impl.kept.end()) return it->second;
    }
    // Fetching the metadata along with the prepare saves further round trips to a server when the
    // type and columns are asked for.
    owned.reset(c.att->prepare(&c.st, c.tra, 0, sql.sql.c_str(), SQL_DIALECT_V6,
                               IStatement::PREPARE_PREFETCH_METADATA));
    IStatement* stmt = owned.get();
    const unsigned t = stmt->getType(&c.st);
    // Other kinds, such as DDL or a select for update, stay in `owned` and are freed after one run
    // even if keeping was requested.
    const bool keepable = t == isc_info_sql_stmt_select || t == isc_info_sql_stmt_insert ||
                          t == isc_info_sql_stmt_update || t == isc_info_sql_stmt_delete;
    if (sql.keepPrepared && keepable) impl.kept.emplace(sql.sql, owned.release());
    return stmt;
}

// A parameter described by the value we have; the engine converts it to the
// declared type.
void DescribeParameter(const Call& c, IMetadataBuilder* b, IMessageMetadata* decl, unsigned i, const Value& v) {
    Status& st = c.st;
    // The nullable bit is stripped for comparison and put back as `| 1u` in each description
    // below, so every parameter has a usable null flag.
    const unsigned declType = decl->getType(&st, i) & ~1u;
    // A null has no kind of its own to describe, so it borrows the declared column's whole
    // description.
    if (v.IsNull()) {
        b->setType(&st, i, declType | 1u);
        b->setLength(&st, i, decl->getLength(&st, i));
        b->setScale(&st, i, decl->getScale(&st, i));
        b->setSubType(&st, i, decl->getSubType(&st, i));
        b->setCharSet(&st, i, decl->getCharSet(&st, i));
        return;
    }
    // A blob travels as the id WriteBlob returns, so the length is that of the id and not of the
    // content.
    if (declType == SQL_BLOB) {
        b->setType(&st, i, SQL_BLOB | 1u);
        b->setSubType(&st, i, decl->getSubType(&st, i));
        b->setCharSet(&st, i, decl->getCharSet(&st, i));
        b->setLength(&st, i, sizeof(ISC_QUAD));
        return;
    }
    // WriteParameter switches on the same index and must write values of exactly the type and size
    // described here; change the two together.
    switch (v.storage().index()) {
        case 1:  // integer
            b->setType(&st, i, SQL_INT64 | 1u);
            b->setLength(&st, i, sizeof(ISC_INT64));
            b->setScale(&st, i, 0);
            break;
        case 2:  // double
            b->setType(&st, i, SQL_DOUBLE | 1u);
            b->setLength(&st, i, sizeof(double));
            break;
        case 3:  // money
            b->setType(&st, i, SQL_INT64 | 1u);
            b->setLength(&st, i, sizeof(ISC_INT64));
            // Money's raw number counts ten-thousandths: 12.5 is sent as 125000 with scale -4.
            b->setScale(&st, i, -4);
            break;
        case 4: {  // text
            auto len = std::get<std::string>(v.storage()).size();
            b->setType(&st, i, SQL_VARYING | 1u);
            // The length is in bytes, with 1 as the least even for an empty text; its real length
            // of 0 goes in the count WriteParameter puts before the text. Character set 4 is UTF8,
            // as in BytesPerChar.
            b->setLength(&st, i, unsigned(std::max<size_t>(len, 1)));
            b->setCharSet(&st, i, 4);
            break;
        }
        case 5:  // date-time
            b->setType(&st, i, SQL_TIMESTAMP | 1u);
            b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
            break;
        case 6:  // boolean
            b->setType(&st, i, SQL_BOOLEAN | 1u);
            b->setLength(&st, i, 1);
            break;
    }
}

// A non-null value into its place of the message, as described.
void WriteParameter(const Call& c, unsigned type, unsigned char* p, const Value& v) {
    // `type` is the one DescribeParameter chose, not the declared one. The content is stored first
    // because the message can hold just its id.
    if (type == SQL_BLOB) {
        ISC_QUAD id = WriteBlob(c.att, c.tra, v.AsString());
        std::memcpy(p, &id, sizeof id);
        return;
    }
    switch (v.storage().index()) {
        case 1: {
            ISC_INT64 x = std::get<int64_t>(v.storage());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 2: {
            double x = std::get<double>(v.storage());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 3: {
            ISC_INT64 x = std::get<qk::Money>(v.storage()).Raw();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 4: {
            const auto& s = std::get<std::string>(v.storage());
            // A varying text is a two-byte length followed by its bytes: "abc" is written as 3 and
            // then the three letters, with no terminator.
            ISC_USHORT n = ISC_USHORT(s.size());
            std::memcpy(p, &n, sizeof n);
            std::memcpy(p + sizeof n, s.data(), s.size());
            break;
        }
        case 5: {
            auto d = std::get<qk::DateTime>(v.storage());
            ISC_TIMESTAMP ts;
            // Milliseconds times ten give the engine's ten-thousandths, the reverse of the
            // division in DecodeTimestamp.
            ts.timestamp_date = c.util->encodeDate(unsigned(d.Year()), unsigned(d.Month()), unsigned(d.Day()));
            ts.timestamp_time = c.util->encodeTime(unsigned(d.Hour()), unsigned(d.Minute()), unsigned(d.Second()),
                                                   unsigned(d.MilliSecond() * 10));
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case 6: *p = std::get<bool>(v.storage()) ? 1 : 0; break;
    }
}

// The input message: its description and its bytes (none without parameters).
struct InputMessage {
    // Both stay empty for a statement without parameters, and Data() then gives null to go with
    // the null description.
    Ref<IMessageMetadata> meta;
    std::vector<unsigned char> buf;
    unsigned char* Data() { return buf.empty() ? nullptr : buf.data(); }
};

// Works in two passes, because offsets and the total length are known only when the whole
// description is built. The count is compared first, since both passes index `params` by the
// statement's own count.
InputMessage BindParameters(const Call& c, IStatement* stmt, const std::vector<Value>& params) {
    Status& st = c.st;
    Ref<IMessageMetadata> decl(stmt->getInputMetadata(&st));
    const unsigned n = decl->getCount(&st);
    if (n != params.size()) throw DatabaseError("Número de parâmetros não confere com o comando SQL");
    InputMessage in;
    if (n == 0) return in;
    Ref<IMetadataBuilder> b(Master()->getMetadataBuilder(&st, n));
    for (unsigned i = 0; i < n; ++i) DescribeParameter(c, b.get(), decl.get(), i, params[i]);
    in.meta.reset(b->getMetadata(&st));
    // Starts as zeros, so a null parameter needs nothing written but its flag.
    in.buf.assign(in.meta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = params[i];
        auto* nullFlag = reinterpret_cast<short*>(in.buf.data() + in.meta->getNullOffset(&st, i));
        *nullFlag = v.IsNull() ? -1 : 0;
        if (!v.IsNull())
            WriteParameter(c, in.meta->getType(&st, i) & ~1u, in.buf.data() + in.meta->getOffset(&st, i), v);
    }
    return in;
}

// A statement that returns no cursor; the count of the rows it touched.
int64_t ExecuteCommand(const Call& c, IStatement* stmt, InputMessage& in) {
    // Statements without a cursor can still return one row, as INSERT ... RETURNING does, and the
    // engine needs a place to put it. That row is not handed to the caller; the result is the
    // count alone.
    Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(&c.st));
    std::vector<unsigned char> outBuf(outMeta->getMessageLength(&c.st));
    stmt->execute(&c.st, c.tra, in.meta.get(), in.Data(), outMeta.get(), outBuf.empty() ? nullptr : outBuf.data());
    return int64_t(stmt->getAffectedRecords(&c.st));
}

// Where and how a column stands in the output message.
struct ColumnPlace {
    // Offsets are bytes from the start of the message, and `type` has already lost its nullable
    // bit.
    unsigned type, offset, nullOffset, length, charset;
    int scale;
};

// Fills two lists with the same indexes: `cols` for the caller and the returned places for
// ReadColumn. Size is in characters for texts, so a UTF8 VARCHAR(10) of 40 bytes gives 10; for
// Money it is the scale, so NUMERIC(9,2) gives 2.
std::vector<ColumnPlace> DescribeColumns(const Call& c, IMessageMetadata* meta, std::vector<ColumnInfo>& cols) {
    Status& st = c.st;
    const unsigned n = meta->getCount(&st);
    cols.assign(n, ColumnInfo{});
    std::vector<ColumnPlace> places(n);
    for (unsigned i = 0; i < n; ++i) {
        ColumnPlace& p = places[i];
        p.type = meta->getType(&st, i) & ~1u;
        p.offset = meta->getOffset(&st, i);
        p.nullOffset = meta->getNullOffset(&st, i);
        p.length = meta->getLength(&st, i);
        p.charset = meta->getCharSet(&st, i);
        p.scale = meta->getScale(&st, i);
        ColumnInfo& ci = cols[i];
        // The alias is the name given with AS, or the column's own name without one.
        ci.name = meta->getAlias(&st, i);
        ci.type = TypeOf(p.type, p.scale, meta->getSubType(&st, i));
        ci.nullable = meta->isNullable(&st, i);
        if (p.type == SQL_TEXT || p.type == SQL_VARYING)
            ci.size = int(p.length) / BytesPerChar(p.charset);
        else if (ci.type == FieldType::Money)
            ci.size = -p.scale;
        else
            ci.size = 0;
    }
    return places;
}

// Copies the bytes instead of casting the pointer, so the value's alignment in the buffer does not
// matter.
template <class T>
T Read(const unsigned char* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// One non-null column of a fetched row.
Value ReadColumn(const Call& c, const ColumnPlace& col, const unsigned char* p) {
    // The caller must have checked the null flag first. A type not listed gives an empty Value,
    // just as TypeOf reports it as Unknown.
    switch (col.type) {
        case SQL_SHORT: return ScaledValue(Read<int16_t>(p), col.scale);
        case SQL_LONG: return ScaledValue(Read<int32_t>(p), col.scale);
        case SQL_INT64: return ScaledValue(Read<int64_t>(p), col.scale);
        case SQL_FLOAT: return Value(double(Read<float>(p)));
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return Value(Read<double>(p));
        case SQL_TEXT: {
            // CHAR(n) arrives padded to n characters' worth of bytes; keep n characters
            std::string s(reinterpret_cast<const char*>(p), col.length);
            // A UTF8 CHAR(3) has a length of 12, and 12 / 4 keeps 3 characters. In one-byte sets
            // the length is already right.
            if (BytesPerChar(col.charset) > 1) s = qk::Utf8Copy(s, 1, int(col.length) / BytesPerChar(col.charset));
            return Value(std::move(s));
        }
        case SQL_VARYING: {
            const auto n = Read<ISC_USHORT>(p);
            return Value(std::string(reinterpret_cast<const char*>(p + sizeof n), n));
        }
        case SQL_TYPE_DATE: {
            const auto d = Read<ISC_DATE>(p);
            return Value(DecodeTimestamp(c.util, &d, nullptr));
        }
        case SQL_TYPE_TIME: {
            const auto t = Read<ISC_TIME>(p);
            return Value(DecodeTimestamp(c.util, nullptr, &t));
        }
        case SQL_TIMESTAMP: {
            const auto ts = Read<ISC_TIMESTAMP>(p);
            return Value(DecodeTimestamp(c.util, &ts.timestamp_date, &ts.timestamp_time));
        }
        // The content is read in full here, so the Value does not depend on the cursor or the
        // transaction afterwards.
        case SQL_BLOB: return Value(ReadBlob(c.att, c.tra, Read<ISC_QUAD>(p)));
        case SQL_BOOLEAN: return Value(*p != 0);
        default: return Value();
    }
}

// A cursor's rows to `onRow`, after its columns to `onColumns`; their count.
int64_t FetchRows(const Call& c, IStatement* stmt, InputMessage& in,
                  const std::function<void(const std::vector<ColumnInfo>&)>& onColumns,
                  const std::function<void(std::vector<Value>&&)>& onRow) {
    // `onColumns` runs before the cursor opens, so the caller learns the columns even when no row
    // follows, and also when opening the cursor then fails.
    Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(&c.st));
    std::vector<ColumnInfo> cols;
    const std::vector<ColumnPlace> places = DescribeColumns(c, outMeta.get(), cols);
    if (onColumns) onColumns(cols);

    std::vector<unsigned char> outBuf(outMeta->getMessageLength(&c.st));
    Ref<IResultSet> rs(stmt->openCursor(&c.st, c.tra, in.meta.get(), in.Data(), outMeta.get(), 0));
    int64_t count = 0;
    while (rs->fetchNext(&c.st, outBuf.data()) == IStatus::RESULT_OK) {
        // A new row is built each time because `onRow` takes it by move. Columns whose null flag
        // is non-zero are skipped and keep the default Value, the same one Field::Clear uses.
        std::vector<Value> row(places.size());
        for (size_t i = 0; i < places.size(); ++i) {
            const ColumnPlace& col = places[i];
            if (*reinterpret_cast<short*>(outBuf.data() + col.nullOffset)) continue;
            row[i] = ReadColumn(c, col, outBuf.data() + col.offset);
        }
        ++count;
        if (onRow) onRow(std::move(row));
    }
    rs->close(&c.st);
    (void)rs.release();
    return count;
}

}  // namespace

int64_t ExecuteStatement(Transaction& tr, const ParsedSql& sql, const std::vector<Value>& params,
                         const std::function<void(const std::vector<ColumnInfo>&)>& onColumns,
                         const std::function<void(std::vector<Value>&&)>& onRow) {
    // Prepares, binds and runs one statement. Handle() starts the transaction if none is active,
    // and the caller ends it; nothing is committed here.
    Connection& db = tr.Database();
    if (!db.Connected()) throw DatabaseError("Não há conexão com o banco de dados");
    return Guard([&]() -> int64_t {
        Status st;
        const Call c{db.impl().att, static_cast<ITransaction*>(tr.Handle()), Master()->getUtilInterface(), st};
        KeptGuard kept{db.impl()};
        Ref<IStatement> owned;
        IStatement* stmt = PrepareStatement(c, db.impl(), sql, owned);
        // An empty `owned` means the connection holds the statement. From here on any exception
        // drops it from the kept ones, including a wrong parameter count or one thrown by the
        // caller's own callbacks.
        if (sql.keepPrepared && !owned) kept.key = &sql.sql;
        InputMessage in = BindParameters(c, stmt, params);

        const unsigned type = stmt->getType(&st);
        // A select for update returns a cursor too, although PrepareStatement does not keep it.
        const bool isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        const int64_t n = isSelect ? FetchRows(c, stmt, in, onColumns, onRow) : ExecuteCommand(c, stmt, in);
        // The run succeeded, so the guard is disarmed and a kept statement stays for the next
        // call. One held in `owned` is freed instead.
        kept.key = nullptr;
        if (owned) {
            stmt->free(&st);
            (void)owned.release();
        }
        return n;
    });
}

namespace {
// Asked before a shutdown the engine starts on a signal; non-zero refuses it.
int RefuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }
}  // namespace

void KeepEngineRunningOnSignals() {
    // The initializer runs once, on the first call, and C++ makes simultaneous first callers wait
    // for it. The outcome is remembered, so after a failed registration every later call throws as
    // well, without trying again.
    static const bool registered = [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr);
        // The second element holds the error code, and zero means the callback was accepted.
        return status[1] == 0;
    }();
    if (!registered) throw DatabaseError("Não foi possível proteger o banco de dados contra o encerramento do sistema");
}

}  // namespace qk::db
