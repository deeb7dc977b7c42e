/*
 * Keeps one table for the whole process, from a picture's name to its painter and its painted
 * texture, guarded by one mutex. Adding stores only the painter; the first find runs it and keeps
 * the texture, which later finds share.
 */
#include "platform/ui/Pictures.hpp"

#include <map>
#include <mutex>
#include <vector>

namespace zb {

namespace {
struct Entry {
    Pictures::Painter paint;
    std::shared_ptr<Texture> painted;
};
// Built on first call, so a Registrar running during static initialisation in another file finds
// the map ready.
std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> all;
    return all;
}
std::mutex& guard() {
    static std::mutex m;
    return m;
}
}  // namespace

void Pictures::add(const std::string& name, Painter paint) {
    std::lock_guard lock(guard());
    // Adding a name again replaces the painter and drops the kept texture, so the next find paints
    // anew.
    entries()[name] = Entry{std::move(paint), nullptr};
}

std::shared_ptr<Texture> Pictures::find(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard lock(guard());
    auto it = entries().find(name);
    if (it == entries().end()) return nullptr;
    // The painter runs with the lock held, so it must not call back into Pictures: the mutex is
    // not recursive.
    if (!it->second.painted) it->second.painted = std::make_shared<Texture>(it->second.paint());
    return it->second.painted;
}

void Pictures::paintAll() {
    // The names are copied first because find takes the same lock, which is then free between two
    // pictures.
    std::vector<std::string> names;
    {
        std::lock_guard lock(guard());
        for (const auto& [name, entry] : entries()) names.push_back(name);
    }
    for (const std::string& name : names) find(name);
}

}  // namespace zb
