#pragma once
#include <map>
#include <string>

namespace zb {

// Run settings named on the command line or by a script ("ads", "feed-url", "seed"), read by
// the packages that own them each time they need them, so a change takes effect at once.
class Settings {
public:
    void set(const std::string& name, std::string value) { values_[name] = std::move(value); }
    std::string get(const std::string& name, const std::string& fallback = "") const {
        auto it = values_.find(name);
        return it == values_.end() ? fallback : it->second;
    }
    bool has(const std::string& name) const { return values_.count(name) > 0; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace zb
