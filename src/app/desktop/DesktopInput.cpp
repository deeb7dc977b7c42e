/*
 * Feeds SDL's events to the engine's input at once, and samples the held controls into axes once a
 * frame. handle() queues keys and pointer presses straight away, but for steering it only notes
 * which keys are down in held_ and where the mouse is. update() then has readDevices() combine
 * those with the gamepad and passes on the axes that differ from last_. An event handled after
 * update() therefore counts for the axes only at the next call. Pointer positions go through the
 * mapping that setWindowSize() refits, so it has to follow each change of the window's size.
 */
#include "app/desktop/DesktopInput.hpp"

#include <algorithm>
#include <cmath>

namespace zb::desktop {
namespace {

// What passes the zone is not rescaled: an axis jumps from 0 straight to 0.2.
constexpr float kDeadZone = 0.2f;
constexpr float kTiltDeadZone = 0.08f;
constexpr float kFullTilt = 0.57f;  // sin 35°: the lean that steers full lock
constexpr float kGravity = 9.81f;

float trigger(SDL_GameController* c, SDL_GameControllerAxis a) {
    return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.0f, 0.0f, 1.0f);
}

float deadened(float v, float zone) { return std::fabs(v) < zone ? 0 : std::clamp(v, -1.0f, 1.0f); }

// SDL's axes run from -32768 to 32767, so a full push one way comes out just below -1 and needs
// the clamp.
float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    float v = SDL_GameControllerGetAxis(c, a) / 32767.0f;
    return std::fabs(v) < kDeadZone ? 0 : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// Goes by keycode, which follows the keyboard layout, while held_ goes by scancode, the key's
// place. On a French layout the key in W's place moves the stick as W does, but arrives here as Z,
// which has no entry.
std::optional<Key> keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_b: return Key::B;
        case SDLK_c: return Key::C;
        case SDLK_p: return Key::P;
        case SDLK_o: return Key::O;
        case SDLK_j: return Key::J;
        case SDLK_n: return Key::N;
        case SDLK_SPACE: return Key::Space;
        case SDLK_F9: return Key::F9;
        case SDLK_F11: return Key::F11;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_RETURN: return Key::Return;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
        case SDLK_g: return Key::G;
        default: return std::nullopt;
    }
}

DesktopInput::~DesktopInput() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void DesktopInput::setWindowSize(int width, int height) {
    windowWidth_ = float(width), windowHeight_ = float(height);
    mapping_ = CanvasMapping::fit(windowWidth_, windowHeight_);
}

// The first gamepad stays in use until it is removed; others are ignored meanwhile. The index is
// SDL's device index, as an added event carries it, not an instance id.
void DesktopInput::openController(int index) {
    if (controller_ || !SDL_IsGameController(index)) return;
    controller_ = SDL_GameControllerOpen(index);
    // A sensor gives no readings until it is enabled; if that fails, readTilt() uses the mouse.
    motionSensor_ = controller_ && SDL_GameControllerHasSensor(controller_, SDL_SENSOR_ACCEL) &&
                    SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
}

bool DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A repeat would queue a second press of a key that is still down.
            if (e.key.repeat) return true;
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) held_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
            auto key = keyFor(e.key.keysym.sym);
            if (key) input_.queueKey(*key, e.type == SDL_KEYDOWN);
            return key.has_value();
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's synthesised mouse copies would tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // Moved first, so the pointer is already at the click when the press is queued, even
            // if no motion event led there.
            input_.movePointer(toCanvas(float(e.button.x), float(e.button.y)));
            input_.queuePointer(toCanvas(float(e.button.x), float(e.button.y)), e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouseX_ = float(e.motion.x);
            input_.movePointer(toCanvas(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280 is
            // x = 640 before the mapping.
            Vec2 p = toCanvas(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_);
            input_.movePointer(p);
            if (e.type != SDL_FINGERMOTION) input_.queuePointer(p, e.type == SDL_FINGERDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window had the focus never arrive here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.reset();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseX_ = -1;
            return false;
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal, which is an instance id, so unplugging some other gamepad leaves the
            // open one alone.
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                motionSensor_ = false;
            }
            return true;
        default: return false;
    }
}

// For the stick the keys win over the gamepad; for the bus the two are added and clamped.
DesktopInput::Axes DesktopInput::readDevices() const {
    auto k = [this](SDL_Scancode c) { return held_[c]; };
    // W and Up together still count as 1, and opposite directions cancel to 0.
    float up = k(SDL_SCANCODE_W) || k(SDL_SCANCODE_UP), down = k(SDL_SCANCODE_S) || k(SDL_SCANCODE_DOWN);
    float left = k(SDL_SCANCODE_A) || k(SDL_SCANCODE_LEFT), right = k(SDL_SCANCODE_D) || k(SDL_SCANCODE_RIGHT);
    float arrowsY = float(k(SDL_SCANCODE_UP)) - float(k(SDL_SCANCODE_DOWN));
    float arrowsX = float(k(SDL_SCANCODE_RIGHT)) - float(k(SDL_SCANCODE_LEFT));
    Vec2 stick{right - left, up - down};
    float padX = 0, padY = 0, pedals = 0;
    if (controller_) {
        padX = axis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
        padY = -axis(controller_, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's Y grows downwards
        pedals = trigger(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - trigger(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    }
    // With everything at rest a.stick stays unset, and update() passes that on too, which is how
    // letting go reaches the engine.
    Axes a;
    if (stick.x != 0 || stick.y != 0)
        a.stick = stick;
    else if (padX != 0 || padY != 0)
        a.stick = Vec2{padX, padY};
    // The bus: arrows or the triggers for the pedals, arrows or the stick to steer.
    a.throttle = std::clamp(arrowsY + deadened(pedals, kDeadZone), -1.0f, 1.0f);
    // Right arrow with the stick at 0.5 makes 1.5, held to 1.
    a.steering = std::clamp(arrowsX + padX, -1.0f, 1.0f);
    a.tilt = readTilt();
    return a;
}

// A gamepad leaning right reads gravity towards its left (-X); without a sensor the mouse's
// place across the window stands in: its middle is upright, its edges full lock.
float DesktopInput::readTilt() const {
    if (controller_ && motionSensor_) {
        float accel[3] = {};
        // Over gravity the reading is the sine of the lean: -2.8 gives 2.8 / (9.81 * 0.57), about
        // 0.5, or half lock. A failed read falls through to the mouse.
        if (SDL_GameControllerGetSensorData(controller_, SDL_SENSOR_ACCEL, accel, 3) == 0)
            return deadened(-accel[0] / (kGravity * kFullTilt), kTiltDeadZone);
    }
    if (mouseX_ < 0 || windowWidth_ <= 0) return 0;
    // At x = 960 of 1280 this is (0.75 - 0.5) * 2 = 0.5; within 4% of the width from the middle it
    // is 0.
    return deadened((mouseX_ / windowWidth_ - 0.5f) * 2, kTiltDeadZone);
}

// last_ starts at rest, so nothing is sent until a device first moves. Stick, drive and tilt are
// compared separately, but throttle and steering go out as a pair.
void DesktopInput::update() {
    Axes now = readDevices();
    if (now.stick != last_.stick) input_.setStick(now.stick);
    if (now.throttle != last_.throttle || now.steering != last_.steering) input_.setDrive(now.throttle, now.steering);
    if (now.tilt != last_.tilt) input_.setTilt(now.tilt);
    last_ = now;
}

}  // namespace zb::desktop
