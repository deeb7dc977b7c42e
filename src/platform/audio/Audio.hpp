#pragma once
#include <memory>
#include <string>

#include "platform/services/Trace.hpp"

namespace zb {

// Where sound goes: a device backend on the desktop, nothing headless. Every play is traced.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void play(const std::string& clip, float volume) = 0;
};

class Audio {
public:
    explicit Audio(Trace& trace) : trace_(trace) {}
    void setBackend(std::unique_ptr<AudioOut> backend) { backend_ = std::move(backend); }
    void play(const std::string& clip, float volume);

private:
    Trace& trace_;
    std::unique_ptr<AudioOut> backend_;
};

}  // namespace zb
