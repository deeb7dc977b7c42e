#include "platform/prefs/SqlitePrefsBackend.hpp"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace zb {

namespace {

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

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, sqlite3_column_bytes(stmt, col)) : std::string();
}

}  // namespace

void SqlitePrefsBackend::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePrefsBackend::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqlitePrefsBackend::SqlitePrefsBackend(const std::filesystem::path& path, Log& log)
    : path_(absolutePath(path)), log_(log) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    db_.reset(raw);  // SQLite hands back a handle even on failure, and it must be closed
    if (rc != SQLITE_OK) fail(rc);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    // SQLite quietly falls back to read-only; every save would then fail.
    if (sqlite3_db_readonly(raw, "main") == 1) throw OpenError("file is not writable", true);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    checkIntegrity();
    exec(kCreateTable);
    checkShape();
    upsert_ = prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    remove_ = prepare("DELETE FROM prefs WHERE key = ?1");
    readRows();
}

void SqlitePrefsBackend::fail(int rc) const {
    std::string what = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    int sysErr = db_ ? sqlite3_system_errno(db_.get()) : 0;
    int primary = rc & 0xff;
    if (sysErr != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR))
        what += std::string(": ") + std::strerror(sysErr);
    throw OpenError(what, isBadStore(rc));
}

void SqlitePrefsBackend::exec(const char* sql) {
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

SqlitePrefsBackend::Stmt SqlitePrefsBackend::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) fail(rc);
    return stmt;
}

void SqlitePrefsBackend::checkIntegrity() {
    Stmt check = prepare("PRAGMA quick_check");
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) fail(rc);
    std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") throw OpenError("file is damaged: " + verdict, true);
}

void SqlitePrefsBackend::checkShape() {
    struct Column {
        std::string name, type;
        int notNull, pk;
        bool operator==(const Column&) const = default;
    };
    const std::vector<Column> expected = {{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
    std::vector<Column> found;
    Stmt info = prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        found.push_back({columnText(info.get(), 0), columnText(info.get(), 1),
                         sqlite3_column_int(info.get(), 2), sqlite3_column_int(info.get(), 3)});
    if (rc != SQLITE_DONE) fail(rc);
    if (found != expected) throw OpenError("its prefs table has an unexpected shape", true);
}

void SqlitePrefsBackend::readRows() {
    Stmt rows = prepare("SELECT key, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        std::string key = columnText(row, 0);
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        bool fits = sqlite3_column_type(row, 0) == SQLITE_TEXT &&
                    sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                    value >= std::numeric_limits<int32_t>::min() &&
                    value <= std::numeric_limits<int32_t>::max();
        if (!fits) throw OpenError("entry \"" + key + "\" is not a 32-bit integer", true);
        loaded_.emplace(std::move(key), static_cast<int32_t>(value));
    }
    if (rc != SQLITE_DONE) fail(rc);
}

std::map<std::string, int32_t> SqlitePrefsBackend::loadAll() { return std::move(loaded_); }

void SqlitePrefsBackend::write(const std::string& key, int32_t v) {
    sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_.get(), 2, v);
    run(upsert_.get(), "save " + key + " = " + std::to_string(v));
}

void SqlitePrefsBackend::erase(const std::string& key) {
    sqlite3_bind_text(remove_.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    run(remove_.get(), "delete " + key);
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
