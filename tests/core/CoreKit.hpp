/*
 * Gives the core tests a behaviour that turns its lifecycle calls into an ordered list of strings
 * and a helper that steps a world through equal frames, so a test compares lists and frame counts
 * and needs no real clock.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/World.hpp"

// A behaviour that writes each of its moments into a shared journal as "<name>.<moment>".
struct Journal : zb::Behaviour {
    Journal(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
    void note(const std::string& what) { out_.push_back(name_ + "." + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDestroy() override { note("destroy"); }

    // Kept by reference, so the vector must outlive the behaviour, including any moments written
    // while its world is torn down.
    std::vector<std::string>& out_;
    std::string name_;
};

inline constexpr float kStep = 1.0f / 60;

inline void runFrames(zb::World& w, int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) w.frame(dt);
}
