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

const std::string kUnsaved = "; progress will not be saved this session";

bool existsHere(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

// Renames a bad store to <name>.broken-<unix time>, with its side files: the -wal may hold the
// latest saves, and SQLite deletes one it finds beside a new file. Returns the new name, or empty.
fs::path moveAside(const fs::path& path, std::error_code& ec) {
    const std::string stamp = ".broken-" + std::to_string(std::time(nullptr));
    fs::path target = withSuffix(path, stamp);
    for (int n = 2; existsHere(target); ++n) target = withSuffix(path, stamp + "-" + std::to_string(n));
    fs::rename(path, target, ec);
    if (ec) return {};
    for (const char* side : {"-wal", "-shm"}) {
        fs::path from = withSuffix(path, side);
        std::error_code sideEc;
        if (!existsHere(from)) continue;
        fs::rename(from, withSuffix(target, side), sideEc);
        if (sideEc) fs::remove(from, sideEc);
    }
    return target;
}

std::unique_ptr<PrefsBackend> replaceBadStore(const fs::path& path, const std::string& reason,
                                              Log& log) {
    const std::string head =
        "Preferences file " + path.string() + " is not a readable store (" + reason + ")";
    std::error_code ec;
    fs::path moved = moveAside(path, ec);
    if (moved.empty()) {
        log.write(head + " and cannot be moved aside (" + ec.message() + ")" + kUnsaved);
        return nullptr;
    }
    const std::string done = head + "; moved it to " + moved.string();
    try {
        auto backend = std::make_unique<SqlitePrefsBackend>(path, log);
        log.write(done + " and started with empty preferences");
        return backend;
    } catch (const SqlitePrefsBackend::OpenError& e) {
        log.write(done + ", but cannot create a new store there (" + e.what() + ")" + kUnsaved);
        return nullptr;
    }
}

std::unique_ptr<PrefsBackend> openStore(const fs::path& path, Log& log) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        log.write("Preferences folder " + path.parent_path().string() + " cannot be created (" +
                  ec.message() + ")" + kUnsaved);
        return nullptr;
    }
    try {
        return std::make_unique<SqlitePrefsBackend>(path, log);
    } catch (const SqlitePrefsBackend::OpenError& e) {
        if (e.badStore && existsHere(path)) return replaceBadStore(path, e.what(), log);
        log.write("Preferences file " + path.string() + " cannot be opened (" + e.what() + ")" +
                  kUnsaved);
        return nullptr;
    }
}

fs::path dataHome() {
    // Relative values are invalid under the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "";
    }
    return fs::path(home) / ".local" / "share";
}

}  // namespace

Preferences::Preferences(std::unique_ptr<PrefsBackend> backend, Trace& trace)
    : backend_(std::move(backend)), trace_(trace), values_(backend_->loadAll()) {}

int32_t Preferences::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Preferences::setInt(const std::string& key, int32_t value) {
    values_[key] = value;
    backend_->write(key, value);
    trace_.emit({{"type", "prefs"}, {"key", key}, {"value", value}});
}

bool Preferences::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::deleteKey(const std::string& key) {
    values_.erase(key);
    backend_->erase(key);
    trace_.emit({{"type", "prefs"}, {"key", key}, {"deleted", true}});
}

const std::map<std::string, int32_t>& Preferences::all() const { return values_; }

fs::path Preferences::defaultPath() { return dataHome() / "zembrook" / "prefs.db"; }

std::unique_ptr<Preferences> Preferences::openFile(const fs::path& path, Log& log,
                                                   Trace& trace) {
    std::unique_ptr<PrefsBackend> backend;
    try {
        backend = openStore(path, log);
    } catch (const std::exception& e) {
        log.write("Preferences file " + path.string() + " cannot be opened (" + e.what() + ")" +
                  kUnsaved);
    }
    if (!backend) return inMemory(trace);
    return std::make_unique<Preferences>(std::move(backend), trace);
}

std::unique_ptr<Preferences> Preferences::inMemory(Trace& trace) {
    return std::make_unique<Preferences>(std::make_unique<MemoryPrefsBackend>(), trace);
}

}  // namespace zb
