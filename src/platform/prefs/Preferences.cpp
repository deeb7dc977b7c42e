/*
 * Opens the save store through a chain of fallbacks, then serves integers from a map. openFile
 * calls openStore, which tries SQLite for writing; a failed open goes to afterFailedOpen, which
 * reads the file without writing, passes it to replaceBadStore if it is no store, or gives up on
 * files. These steps return an Opened, whose null backend makes openFile choose inMemory and whose
 * notice is handed to the new Preferences. From then on reads touch the map alone, while a change
 * goes to the map, the backend and the trace in that order.
 */
#include "platform/prefs/Preferences.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/prefs/MemoryPrefsBackend.hpp"
#include "platform/prefs/SqlitePrefsBackend.hpp"

namespace zb {

namespace fs = std::filesystem;

namespace {

// Ends a log line, hence the leading semicolon; kNotSavedNotice instead begins a sentence for the
// player, and the caller adds the reason and full stop.
const std::string kUnsaved = "; progress will not be saved this session";
const std::string kNotSavedNotice = "Your progress will not be saved this time: ";

// The two fields are independent: a fresh store that replaced a bad one has both a backend and a
// notice.
struct Opened {
    std::unique_ptr<PrefsBackend> backend;  // null: memory alone
    std::string notice;
};

// Does not follow a symlink, so a dangling link still counts as present and its name is not taken
// for a free one.
bool existsHere(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Appends to the name without a separator, as += does on a path: prefs.db and -wal give
// prefs.db-wal, where / would give a child of prefs.db.
fs::path withSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

// A free name <path>.broken-<unix time>[-n] to move a bad file to.
fs::path asideName(const fs::path& path) {
    const std::string stamp = ".broken-" + std::to_string(std::time(nullptr));
    fs::path target = withSuffix(path, stamp);
    // Two moves in one second share a stamp: if prefs.db.broken-1700000000 is taken,
    // prefs.db.broken-1700000000-2 is tried next. The check matters because a POSIX rename
    // replaces an existing file silently.
    for (int n = 2; existsHere(target); ++n) target = withSuffix(path, stamp + "-" + std::to_string(n));
    return target;
}

// Renames a bad store aside with its side files: the -wal may hold the latest saves, and SQLite
// deletes one it finds beside a new file. Returns the new name, or empty.
fs::path moveAside(const fs::path& path, std::error_code& ec) {
    fs::path target = asideName(path);
    fs::rename(path, target, ec);
    // The main file goes first, so when it cannot be moved its side files are still beside it.
    if (ec) return {};
    for (const char* side : {"-wal", "-shm"}) {
        fs::path from = withSuffix(path, side);
        std::error_code sideEc;
        if (!existsHere(from)) continue;
        // SQLite finds a journal by the database's name plus the suffix, so the side file takes
        // the new name too and the set can still be opened together.
        fs::rename(from, withSuffix(target, side), sideEc);
        if (sideEc) fs::remove(from, sideEc);
    }
    return target;
}

const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

// Follows symlinks, so a link to a regular file is usable; a missing side file is no obstacle
// either.
bool unusableSidecar(const fs::path& side) {
    std::error_code ec;
    auto status = fs::status(side, ec);
    return fs::exists(status) && !fs::is_regular_file(status);
}

// A journal that is not a file (a directory, say) holds none of our saves, but SQLite cannot
// open the store beside it: it is moved out of the way, and the good main file kept.
void setAsideSidecars(const fs::path& path, Log& log) {
    for (const char* suffix : kSidecars) {
        fs::path side = withSuffix(path, suffix);
        if (!unusableSidecar(side)) continue;
        fs::path target = asideName(side);
        std::error_code ec;
        fs::rename(side, target, ec);
        // A failed move is not logged here; if the store then cannot be opened for writing,
        // whyNotWritable can name the journal as the cause.
        if (!ec) log.write("Preferences journal " + side.string() + " is not a file; moved it to " + target.string());
    }
}

void reportDropped(const fs::path& path, const SqlitePrefsBackend::Contents& contents, Log& log,
                   std::string& notice) {
    if (contents.dropped.empty()) return;
    std::string keys;
    // Quotes and joins the keys: coins and level become "coins", "level".
    for (const auto& key : contents.dropped) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    log.write("Preferences file " + path.string() + ": dropped " + std::to_string(contents.dropped.size()) +
              " entries that are not 32-bit integers (" + keys + "); kept the other " +
              std::to_string(contents.values.size()));
    // A notice that saves will not be kept matters more to the player, so one already set stays.
    if (notice.empty())
        notice = "Some saved settings could not be read and were reset; the rest of your progress is kept.";
}

// Names what stops the saves: the file, its folder, a journal beside it, or SQLite's reason.
std::string whyNotWritable(const fs::path& path, const std::string& error) {
    if (access(path.c_str(), W_OK) != 0) return "the file is read-only";
    // SQLite makes its journals beside the file, so a writable file in a read-only folder still
    // cannot take saves. A bare file name has an empty parent, which is tested as the current
    // folder.
    if (access(path.parent_path().empty() ? "." : path.parent_path().c_str(), W_OK) != 0)
        return "its folder " + path.parent_path().string() + " is read-only";
    for (const char* suffix : kSidecars)
        if (unusableSidecar(withSuffix(path, suffix))) return "its journal " + path.string() + suffix + " is not a file";
    return error;
}

// The bad file must leave the path before SQLite opens it again to create the new store. If
// creation then fails, the notice reports both the move and the lack of saving, since the old file
// already has its new name.
Opened replaceBadStore(const fs::path& path, const std::string& reason, Log& log) {
    const std::string head = "Preferences file " + path.string() + " is not a usable store (" + reason + ")";
    std::error_code ec;
    fs::path moved = moveAside(path, ec);
    if (moved.empty()) {
        log.write(head + " and cannot be moved aside (" + ec.message() + ")" + kUnsaved);
        return {nullptr, kNotSavedNotice + "the save file could not be read or replaced."};
    }
    const std::string done = head + "; moved it to " + moved.string();
    const std::string notice = "Your saved progress could not be read, so the game starts afresh. The old file was kept as " +
                               moved.string() + ".";
    try {
        auto backend = std::make_unique<SqlitePrefsBackend>(path, log);
        log.write(done + " and started with empty preferences");
        return {std::move(backend), notice};
    } catch (const SqlitePrefsBackend::OpenError& e) {
        log.write(done + ", but cannot create a new store there (" + e.what() + ")" + kUnsaved);
        return {nullptr, notice + " " + kNotSavedNotice + "a new save file cannot be made."};
    }
}

// The store could not be opened for writing: play from what it holds if it can be read,
// set it aside if it is not a store at all, else run on memory.
Opened afterFailedOpen(const fs::path& path, const SqlitePrefsBackend::OpenError& error, Log& log) {
    // No file after a failed open means that creating it failed, so there is nothing to read or
    // move.
    if (!existsHere(path)) {
        log.write("Preferences file " + path.string() + " cannot be created (" + error.what() + ")" + kUnsaved);
        return {nullptr, kNotSavedNotice + "the save file cannot be created."};
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return replaceBadStore(path, "it is not a file", log);
    try {
        // The flag in error is not consulted, because a store that merely refuses writes can carry
        // it too. Only a failed read below lets a regular file be moved aside.
        SqlitePrefsBackend::Contents contents = SqlitePrefsBackend::readOnly(path);
        const std::string why = whyNotWritable(path, error.what());
        log.write("Preferences file " + path.string() + " cannot be written (" + why + "); playing from its " +
                  std::to_string(contents.values.size()) + " saved entries" + kUnsaved);
        Opened opened{nullptr, kNotSavedNotice + why + "."};
        // The notice is already set, so this adds only the log line about dropped entries.
        reportDropped(path, contents, log, opened.notice);
        // Moved out last, since the log lines above still need the contents.
        opened.backend = std::make_unique<MemoryPrefsBackend>(std::move(contents.values));
        return opened;
    } catch (const SqlitePrefsBackend::OpenError& readError) {
        if (readError.badStore) return replaceBadStore(path, readError.what(), log);
        log.write("Preferences file " + path.string() + " cannot be opened (" + error.what() + ")" + kUnsaved);
        return {nullptr, kNotSavedNotice + "the save file cannot be opened."};
    }
}

Opened openStore(const fs::path& path, Log& log) {
    std::error_code ec;
    // A bare file name has no folder to make, and an existing folder is not an error, so ec stays
    // clear in both cases.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        log.write("Preferences folder " + path.parent_path().string() + " cannot be created (" +
                  ec.message() + ")" + kUnsaved);
        return {nullptr, kNotSavedNotice + "the save folder cannot be created."};
    }
    // Must come before the open, which would fail on such a journal although the main file is
    // good.
    setAsideSidecars(path, log);
    try {
        // The constructor checks and reads the whole store, so damage surfaces here as an
        // OpenError and not later in loadAll.
        auto backend = std::make_unique<SqlitePrefsBackend>(path, log);
        Opened opened;
        reportDropped(path, {{}, backend->dropped()}, log, opened.notice);
        opened.backend = std::move(backend);
        return opened;
    } catch (const SqlitePrefsBackend::OpenError& e) {
        return afterFailedOpen(path, e, log);
    }
}

fs::path dataHome() {
    // Relative values are invalid under the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        // The user database stands in for an unset or empty HOME. If it has no entry either, the
        // result is the relative path .local/share.
        home = pw && pw->pw_dir ? pw->pw_dir : "";
    }
    return fs::path(home) / ".local" / "share";
}

}  // namespace

// Needs a non-null backend. The parameter is already moved from when values_ is filled, so loadAll
// goes through backend_, which the class declares first for that reason.
Preferences::Preferences(std::unique_ptr<PrefsBackend> backend, Trace& trace)
    : backend_(std::move(backend)), trace_(trace), values_(backend_->loadAll()) {}

// A stored 0 and a missing key look alike here; hasKey tells them apart.
int32_t Preferences::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Preferences::setInt(const std::string& key, int32_t value) {
    // The map changes whatever the backend manages to store, so a failed save still holds for the
    // session.
    values_[key] = value;
    backend_->write(key, value);
    trace_.emit({{"type", "prefs"}, {"key", key}, {"value", value}});
}

bool Preferences::hasKey(const std::string& key) const { return values_.count(key) != 0; }

// Deleting an absent key still reaches the backend and the trace.
void Preferences::deleteKey(const std::string& key) {
    values_.erase(key);
    backend_->erase(key);
    trace_.emit({{"type", "prefs"}, {"key", key}, {"deleted", true}});
}

// Refers to the live map, so later changes show through it.
const std::map<std::string, int32_t>& Preferences::all() const { return values_; }

fs::path Preferences::defaultPath() { return dataHome() / "zembrook" / "prefs.db"; }

std::unique_ptr<Preferences> Preferences::openFile(const fs::path& path, Log& log,
                                                   Trace& trace) {
    Opened opened;
    try {
        // openStore deals with OpenError itself; the catch is for other standard exceptions, such
        // as a failed allocation, so that the game still starts.
        opened = openStore(path, log);
    } catch (const std::exception& e) {
        log.write("Preferences file " + path.string() + " cannot be opened (" + e.what() + ")" + kUnsaved);
        opened = {nullptr, kNotSavedNotice + "the save file cannot be opened."};
    }
    auto prefs = opened.backend ? std::make_unique<Preferences>(std::move(opened.backend), trace) : inMemory(trace);
    prefs->notice_ = std::move(opened.notice);
    return prefs;
}

std::unique_ptr<Preferences> Preferences::inMemory(Trace& trace) {
    return std::make_unique<Preferences>(std::make_unique<MemoryPrefsBackend>(), trace);
}

}  // namespace zb
