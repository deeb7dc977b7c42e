#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace zb {

// Where the preferences live between runs. Preferences keeps its own copy in memory and tells the
// backend of every change; a backend that fails to store a change reports it itself.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    virtual std::map<std::string, int32_t> loadAll() = 0;       // read once at open
    virtual void write(const std::string& key, int32_t v) = 0;  // durable on its own
    virtual void erase(const std::string& key) = 0;
};

}  // namespace zb
