#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace zb {

// One stream of what happened, as JSON objects. Services emit into it; the headless runner
// writes it out as lines, tests read it from memory. Frame and time stamps are added by the sink.
class Trace {
public:
    using Sink = std::function<void(const nlohmann::json&)>;

    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void clearSinks() { sinks_.clear(); }
    void emit(const nlohmann::json& event) const {
        for (const auto& sink : sinks_) sink(event);
    }

private:
    std::vector<Sink> sinks_;
};

}  // namespace zb
