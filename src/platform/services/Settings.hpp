#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace zb {

// Run settings named on the command line or by a script ("ads", "feed-url", "seed"), read by
// the packages that own them each time they need them, so a change takes effect at once.
class Settings {
public:
    void set(const std::string& name, std::string value) {
        values_[name] = std::move(value);
        ++revision_;
    }
    std::string get(const std::string& name, const std::string& fallback = "") const {
        auto it = values_.find(name);
        return it == values_.end() ? fallback : it->second;
    }
    bool has(const std::string& name) const { return values_.count(name) > 0; }
    // Changes whenever a setting is set: what a reader asking every frame compares.
    uint64_t revision() const { return revision_; }

private:
    std::map<std::string, std::string> values_;
    uint64_t revision_ = 0;
};

}  // namespace zb
