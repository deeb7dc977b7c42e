#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
    // database, damaged, not ours, unreadable) and may be moved aside. Otherwise the trouble lies
    // around it (read-only, busy, a journal it cannot use, disk full) and the file must be kept.
    struct OpenError : std::runtime_error {
        OpenError(const std::string& what, bool badStore)
            : std::runtime_error(what), badStore(badStore) {}
        bool badStore;
    };

    // What a store holds: its integer entries, and the keys (printable) of entries that are not.
    struct Contents {
        std::map<std::string, int32_t> values;
        std::vector<std::string> dropped;
    };

    // Opens or creates the store and reads it whole: SQLite opens any file lazily, and a damaged
    // one must be found now, not at the player's first save. Entries that are not 32-bit
    // integers are deleted from the file, their keys kept in dropped(). Throws OpenError.
    SqlitePrefsBackend(const std::filesystem::path& path, Log& log);
    // Reads a store without changing it or its journal, for a file that cannot be written.
    // Throws OpenError.
    static Contents readOnly(const std::filesystem::path& path);

    const std::vector<std::string>& dropped() const { return contents_.dropped; }
    std::map<std::string, int32_t> loadAll() override;
    // A change that cannot be stored is reported to the log; the caller keeps it in memory.
    void write(const std::string& key, int32_t v) override;
    void erase(const std::string& key) override;

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

private:
    void run(sqlite3_stmt* stmt, const std::string& what);

    std::filesystem::path path_;
    Log& log_;
    Db db_;  // declared before the statements, so they are finalized first
    Stmt upsert_;
    Stmt remove_;
    Contents contents_;
};

}  // namespace zb
