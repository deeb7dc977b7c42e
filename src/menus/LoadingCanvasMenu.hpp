#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"

// The menu scene's loading canvas: a bar that fills in a fixed number of frames beside a tyre
// that spins ever faster, then the main canvas in its place.
class LoadingCanvasMenu : public zb::Behaviour {
public:
    static constexpr int kSteps = 1000;  // one a frame

    zb::Ref<zb::Image> fillImage;
    zb::Ref<zb::Canvas> MainCanvas;
    zb::Ref<zb::Image> tyerImage;
    int boost = 1;

    void onStart() override;
    zb::Coroutine FillingPosition();

private:
    // Steps are counted: a thousand float additions of 0.001 fall short of 1.
    int steps_ = 0;
};
