#include "platform/prefs/SqlitePrefsBackend.hpp"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/services/Printable.hpp"

namespace zb {

namespace {

using Db = SqlitePrefsBackend::Db;
using Stmt = SqlitePrefsBackend::Stmt;
using OpenError = SqlitePrefsBackend::OpenError;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Codes that say the file is not something we can use as our store, as opposed to trouble
// around it (locks, space, memory) that says nothing about its contents.
bool isBadStore(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_ERROR:  // our fixed statements fail to compile only on a foreign schema
            return true;
        default:
            return false;
    }
}

std::filesystem::path absolutePath(const std::filesystem::path& path) {
    // Absolute, so a name such as "file:x?mode=ro" is never read as an SQLite URI.
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs;
}

// An SQLite URI for the file: every byte but the plainest percent-encoded.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, sqlite3_column_bytes(stmt, col)) : std::string();
}

[[noreturn]] void fail(sqlite3* db, int rc) {
    std::string what = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int sysErr = db ? sqlite3_system_errno(db) : 0;
    int primary = rc & 0xff;
    if (sysErr != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR))
        what += std::string(": ") + std::strerror(sysErr);
    throw OpenError(what, isBadStore(rc));
}

Db open(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);  // SQLite hands back a handle even on failure, and it must be closed
    if (rc != SQLITE_OK) fail(db.get(), rc);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

void exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) fail(db, rc);
    return stmt;
}

// Steps a query to its end, handing each row to the visitor.
template <class Visit>
void eachRow(sqlite3* db, const char* sql, Visit visit) {
    Stmt stmt = prepare(db, sql);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) visit(stmt.get());
    if (rc != SQLITE_DONE) fail(db, rc);
}

void checkIntegrity(sqlite3* db) {
    std::string verdict;
    eachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        if (verdict.empty()) verdict = columnText(row, 0);
    });
    if (verdict != "ok") throw OpenError("file is damaged: " + printable(verdict), true);
}

// Ours is an empty file or our one table with its key index, and nothing else: a file that
// holds other tables, views or triggers belongs to something else and is never changed.
void checkOwnership(sqlite3* db) {
    std::string foreign;
    eachRow(db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* row) {
        std::string type = columnText(row, 0), name = columnText(row, 1);
        bool ours = (type == "table" && name == "prefs") ||
                    (type == "index" && name == "sqlite_autoindex_prefs_1");
        if (!ours && foreign.empty()) foreign = type + " \"" + printable(name, 60) + "\"";
    });
    if (!foreign.empty()) throw OpenError("it is not a Zembrook store: it holds a " + foreign, true);
}

void checkShape(sqlite3* db) {
    struct Column {
        std::string name, type;
        int notNull, pk;
        bool operator==(const Column&) const = default;
    };
    const std::vector<Column> expected = {{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
    std::vector<Column> found;
    eachRow(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", [&](sqlite3_stmt* row) {
        found.push_back({columnText(row, 0), columnText(row, 1), sqlite3_column_int(row, 2),
                         sqlite3_column_int(row, 3)});
    });
    if (!found.empty() && found != expected)
        throw OpenError("it is not a Zembrook store: its prefs table has an unexpected shape", true);
}

void checkStore(sqlite3* db) {
    checkIntegrity(db);
    checkOwnership(db);
    checkShape(db);
}

bool tableExists(sqlite3* db) {
    bool found = false;
    eachRow(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", [&](sqlite3_stmt*) { found = true; });
    return found;
}

// The integer entries, and the row ids of those that are not (a text, a real, beyond 32 bits).
SqlitePrefsBackend::Contents readRows(sqlite3* db, std::vector<sqlite3_int64>* badRows) {
    SqlitePrefsBackend::Contents contents;
    if (!tableExists(db)) return contents;
    eachRow(db, "SELECT rowid, key, value FROM prefs", [&](sqlite3_stmt* row) {
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        bool fits = sqlite3_column_type(row, 1) == SQLITE_TEXT &&
                    sqlite3_column_type(row, 2) == SQLITE_INTEGER &&
                    value >= std::numeric_limits<int32_t>::min() &&
                    value <= std::numeric_limits<int32_t>::max();
        if (fits) {
            contents.values.emplace(columnText(row, 1), static_cast<int32_t>(value));
            return;
        }
        contents.dropped.push_back(printable(columnText(row, 1), 60));
        if (badRows) badRows->push_back(sqlite3_column_int64(row, 0));
    });
    return contents;
}

void deleteRows(sqlite3* db, const std::vector<sqlite3_int64>& rows) {
    if (rows.empty()) return;
    exec(db, "BEGIN IMMEDIATE");
    Stmt remove = prepare(db, "DELETE FROM prefs WHERE rowid = ?1");
    for (sqlite3_int64 row : rows) {
        sqlite3_bind_int64(remove.get(), 1, row);
        int rc = sqlite3_step(remove.get());
        sqlite3_reset(remove.get());
        if (rc != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            fail(db, rc);
        }
    }
    exec(db, "COMMIT");
}

}  // namespace

void SqlitePrefsBackend::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePrefsBackend::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqlitePrefsBackend::SqlitePrefsBackend(const std::filesystem::path& path, Log& log)
    : path_(absolutePath(path)), log_(log),
      db_(open(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    sqlite3* db = db_.get();
    // SQLite quietly falls back to read-only; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) throw OpenError("file is not writable", false);
    // Checked before anything is written: a file that is not ours is left as it was.
    checkStore(db);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
    exec(db, kCreateTable);
    upsert_ = prepare(db,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    remove_ = prepare(db, "DELETE FROM prefs WHERE key = ?1");
    std::vector<sqlite3_int64> badRows;
    contents_ = readRows(db, &badRows);
    deleteRows(db, badRows);
}

SqlitePrefsBackend::Contents SqlitePrefsBackend::readOnly(const std::filesystem::path& path) {
    const std::filesystem::path abs = absolutePath(path);
    constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // Read-only keeps the journal's latest saves; where even that needs a write (a read-only
    // folder, a journal that is not a file), the main file alone is read as it stands.
    std::optional<OpenError> last;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        try {
            Db db = open(fileUri(abs, query), kFlags);
            checkStore(db.get());
            return readRows(db.get(), nullptr);
        } catch (const OpenError& e) {
            last = e;
        }
    }
    throw *last;
}

std::map<std::string, int32_t> SqlitePrefsBackend::loadAll() { return std::move(contents_.values); }

void SqlitePrefsBackend::write(const std::string& key, int32_t v) {
    sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_.get(), 2, v);
    run(upsert_.get(), "save " + printable(key, 60) + " = " + std::to_string(v));
}

void SqlitePrefsBackend::erase(const std::string& key) {
    sqlite3_bind_text(remove_.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    run(remove_.get(), "delete " + printable(key, 60));
}

void SqlitePrefsBackend::run(sqlite3_stmt* stmt, const std::string& what) {
    int rc = sqlite3_step(stmt);
    std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        log_.write("Preferences could not " + what + " in " + path_.string() + " (" + error +
                   "); the change holds for this session only");
}

}  // namespace zb
