#pragma once
#include "platform/prefs/PrefsBackend.hpp"

namespace zb {

// Keeps nothing past the process: tests and headless runs that name no file, and saves that
// cannot be written.
class MemoryPrefsBackend : public PrefsBackend {
public:
    MemoryPrefsBackend() = default;
    // Starts from entries read elsewhere (a store that can be read but not written).
    explicit MemoryPrefsBackend(std::map<std::string, int32_t> values) : values_(std::move(values)) {}
    std::map<std::string, int32_t> loadAll() override;
    void write(const std::string& key, int32_t v) override;
    void erase(const std::string& key) override;

private:
    std::map<std::string, int32_t> values_;
};

}  // namespace zb
