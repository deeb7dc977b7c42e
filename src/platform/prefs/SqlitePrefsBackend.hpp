#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/prefs/PrefsBackend.hpp"
#include "platform/services/Log.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zb {

// The preferences as an SQLite file: WAL journal, synchronous=FULL, and every change its own
// committed transaction, so a write survives a crash right after it.
class SqlitePrefsBackend : public PrefsBackend {
public:
    // Why a file could not be opened as a store. badStore: the file itself is unusable (not a
    // database, damaged, foreign table, unreadable) and may be moved aside. Otherwise the trouble
    // lies elsewhere (busy, disk full, no memory) and the file must be left as it is.
    struct OpenError : std::runtime_error {
        OpenError(const std::string& what, bool badStore)
            : std::runtime_error(what), badStore(badStore) {}
        bool badStore;
    };

    // Opens or creates the store and reads it whole: SQLite opens any file lazily, and a damaged
    // one must be found now, not at the player's first save. Throws OpenError.
    SqlitePrefsBackend(const std::filesystem::path& path, Log& log);

    std::map<std::string, int32_t> loadAll() override;
    // A change that cannot be stored is reported to the log; the caller keeps it in memory.
    void write(const std::string& key, int32_t v) override;
    void erase(const std::string& key) override;

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    [[noreturn]] void fail(int rc) const;
    void exec(const char* sql);
    Stmt prepare(const char* sql);
    void checkIntegrity();
    void checkShape();
    void readRows();
    void run(sqlite3_stmt* stmt, const std::string& what);

    std::filesystem::path path_;
    Log& log_;
    Db db_;  // declared before the statements, so they are finalized first
    Stmt upsert_;
    Stmt remove_;
    std::map<std::string, int32_t> loaded_;
};

}  // namespace zb
