#pragma once
#include <memory>
#include <ostream>

namespace zb {

class World;

// Writes the world's trace as JSON lines, each stamped with "frame" and "t" (seconds of real
// time since the start), and closes it with the end line. The stream must outlive the world:
// events emitted after the end line (a world tearing down) are dropped.
class TraceWriter {
public:
    TraceWriter(World& world, std::ostream& out);
    // {"type":"end","scene":...,"timescale":...,"prefs":{...}}; later events are dropped.
    void writeEnd();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zb
