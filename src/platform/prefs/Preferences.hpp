#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/prefs/PrefsBackend.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Trace.hpp"

namespace zb {

// The game's saved integers. Reads come from memory; every change goes straight to the backend,
// so nothing needs flushing. A never-written key reads 0.
class Preferences {
public:
    Preferences(std::unique_ptr<PrefsBackend> backend, Trace& trace);

    int32_t getInt(const std::string& key) const;
    void setInt(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    const std::map<std::string, int32_t>& all() const;
    // What the player should be told about the save file, in plain words: it was reset, set
    // aside or cannot be written this session. Empty when all is well; the window shows it once.
    const std::string& notice() const { return notice_; }

    // $XDG_DATA_HOME/zembrook/prefs.db, else ~/.local/share/zembrook/prefs.db.
    static std::filesystem::path defaultPath();
    // Never throws, and loses nothing that can be kept: entries that are not integers are
    // dropped alone; a store that can be read but not written is played from in memory; a file
    // that is not a usable store (damaged, not ours) is moved aside and replaced by an empty one;
    // where no file can be used at all the game runs on memory alone. One log line each.
    static std::unique_ptr<Preferences> openFile(const std::filesystem::path& path, Log& log,
                                                 Trace& trace);
    static std::unique_ptr<Preferences> inMemory(Trace& trace);

private:
    std::unique_ptr<PrefsBackend> backend_;
    Trace& trace_;
    std::map<std::string, int32_t> values_;
    std::string notice_;
};

}  // namespace zb
