/*
 * Holds the values in a map: writing replaces an entry, and erasing an absent key does nothing.
 */
#include "platform/prefs/MemoryPrefsBackend.hpp"

namespace zb {

std::map<std::string, int32_t> MemoryPrefsBackend::loadAll() { return values_; }

void MemoryPrefsBackend::write(const std::string& key, int32_t v) { values_[key] = v; }

void MemoryPrefsBackend::erase(const std::string& key) { values_.erase(key); }

}  // namespace zb
