#pragma once
#include <vector>

#include "platform/audio/SoundClip.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"

namespace zb {
class Canvas;
class SoundSource;
class Text;
}  // namespace zb

// The garage: its vehicles one at a time on their set, the camera gliding to each one's viewing
// point, the price panel, buying with coins, unlocking with a rewarded video, and play on to
// the level map. Owns the ownership flag "car1".
class gameplay : public zb::Behaviour {
public:
    using ObjectRef = zb::Ref<zb::SceneObject>;
    using CanvasRef = zb::Ref<zb::Canvas>;

    static int count;
    std::vector<ObjectRef> bikes;
    ObjectRef cam;
    ObjectRef pos1, pos2;
    ObjectRef prices;
    zb::Ref<zb::Text> score, unlocktext, carprice;
    CanvasRef buycar, maincanvas, popup, notEnoughscr;
    ObjectRef unlockpanel;
    ObjectRef buy, play;
    ObjectRef next, back;
    int purchasedcar1 = 0;
    zb::SoundClip sound_touch;
    zb::Ref<zb::SoundSource> audio;
    float speed = 2;
    float startTime = 0;
    float journeyLength = 0;
    int scorecount = 0;
    int p = 0, q = 0;

    static constexpr int kCarPrice = 1500;

    void onStart() override;
    void onFrame() override;

    void nextteam();
    void backteam();
    void bikeselect();
    void BUYCAR();
    void DNTBUYCAR();
    void OK();
    void popupok();
    void buyflycar();
    void Unlock();
    void Notwatch();
    void watchVideo();
    void ifVideoWatched();
    void ifVideoNotWatched();
    void playlevel();

private:
    void click();
    void readStore();
    void showScore();
    void showOwned();
    void glideCamera();
};
