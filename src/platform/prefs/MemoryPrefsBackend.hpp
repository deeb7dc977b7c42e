#pragma once
#include "platform/prefs/PrefsBackend.hpp"

namespace zb {

// Keeps nothing past the process: tests and headless runs that name no file.
class MemoryPrefsBackend : public PrefsBackend {
public:
    std::map<std::string, int32_t> loadAll() override;
    void write(const std::string& key, int32_t v) override;
    void erase(const std::string& key) override;

private:
    std::map<std::string, int32_t> values_;
};

}  // namespace zb
