#pragma once
#include <SDL.h>

#include <bitset>
#include <optional>

#include "app/desktop/CanvasMapping.hpp"
#include "platform/services/Input.hpp"

namespace zb::desktop {

// Turns SDL's events into the engine's input: mouse and touch are the player's finger on the
// reference canvas, keys are the game's keys, WASD/arrows and a gamepad drive the stick and the bus
// (its stick steers, its right trigger accelerates and its left one brakes). Tilt comes from the
// gamepad's motion sensor when SDL offers one, otherwise from the mouse across the window.
class DesktopInput {
public:
    explicit DesktopInput(Input& input) : input_(input) {}
    ~DesktopInput();
    // The window's size in SDL's window coordinates, which mouse events use.
    void setWindowSize(int width, int height);
    // True when the event was the engine's; F11 and quitting are the window's business.
    bool handle(const SDL_Event& event);
    // Called once a frame after the events: pushes stick and drive when a device changed them,
    // so a script's stick is not overwritten by idle keys.
    void update();
    Vec2 toCanvas(float windowX, float windowY) const { return mapping_.toCanvas({windowX, windowY}); }

private:
    struct Axes {
        std::optional<Vec2> stick;
        float throttle = 0, steering = 0, tilt = 0;
        bool operator==(const Axes&) const = default;
    };
    Axes readDevices() const;
    float readTilt() const;
    void openController(int index);

    Input& input_;
    CanvasMapping mapping_;
    float windowWidth_ = 1280, windowHeight_ = 720;
    float mouseX_ = -1;  // in window coordinates; below 0 while the mouse is outside
    bool motionSensor_ = false;
    SDL_GameController* controller_ = nullptr;
    // Held keys from the events themselves, so injected events count like a keyboard's.
    std::bitset<SDL_NUM_SCANCODES> held_;
    Axes last_;
};

// The engine's key for an SDL key, if it is one the game listens to.
std::optional<Key> keyFor(SDL_Keycode key);

}  // namespace zb::desktop
