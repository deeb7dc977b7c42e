#include "platform/headless/TraceWriter.hpp"

#include <cmath>

#include "platform/core/World.hpp"

namespace zb {

struct TraceWriter::State {
    World& world;
    std::ostream& out;
    bool ended = false;

    // "type" first and the stamps last, so that lines read well.
    void write(const nlohmann::json& event) {
        if (ended) return;
        nlohmann::ordered_json line;
        if (event.contains("type")) line["type"] = event["type"];
        for (const auto& [key, value] : event.items())
            if (key != "type") line[key] = value;
        line["frame"] = world.time().frameCount;
        // Microseconds: the frame steps add up in float, and the noise below is of no use.
        line["t"] = std::round(world.time().realTime * 1e6) / 1e6;
        // A line at a time, so that a reader following the run (a bot, a pipe) sees it at once.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    }
};

TraceWriter::TraceWriter(World& world, std::ostream& out) : state_(std::make_shared<State>(State{world, out})) {
    world.trace().addSink([state = state_](const nlohmann::json& event) { state->write(event); });
}

void TraceWriter::writeEnd() {
    World& world = state_->world;
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : world.prefs().all()) prefs[key] = value;
    state_->write({{"type", "end"},
                   {"scene", world.scenes().activeName()},
                   {"timescale", world.time().timeScale},
                   {"prefs", prefs}});
    state_->ended = true;
    state_->out.flush();
}

}  // namespace zb
