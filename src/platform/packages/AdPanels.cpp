/*
 * Builds the ad panels on demand and finds them again by child name, so the holder's children are
 * the only record of what exists. The full-screen kinds share one builder and differ in sort
 * order, close callback and lines of text, which are set anew on each show. The countdown text is
 * the mediation's to supply, after showVideo has made its line.
 */
#include "platform/packages/AdPanels.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb {

namespace {

constexpr Colour kBackdrop{0.06f, 0.07f, 0.09f, 0.97f}, kLight{0.92f, 0.92f, 0.94f, 1}, kDark{0.1f, 0.1f, 0.1f, 1},
    kDim{0.7f, 0.72f, 0.76f, 1}, kBannerColour{0.98f, 0.86f, 0.35f, 1};
constexpr float kBannerLabelSize = 28;
constexpr const char* kNetworkLine = "Network";
constexpr const char* kVideoLine = "Countdown";

// A line across the whole canvas width.
Text& wideText(SceneObject& parent, const std::string& name, float y, float h, const std::string& words, float size,
           Colour colour) {
    return uikit::text(parent, name, {0, y, UiSystem::kReferenceWidth, h}, words, size, colour);
}

void setLine(SceneObject& panel, const char* name, const std::string& line) {
    // A missing child or one without text is passed over silently, so a line has to be built
    // before it is set.
    if (SceneObject* o = panel.findChild(name))
        if (Text* t = o->get<Text>()) t->text = line;
}

}  // namespace

SceneObject& AdPanels::fullScreen(const char* name, int sortOrder, const std::function<void()>& onClose) {
    // Reuse returns before the listener is added below, so one tap on Close runs the callback once
    // however often the panel was shown.
    if (SceneObject* built = holder_.findChild(name)) {
        built->setShown(true);
        return *built;
    }
    SceneObject& panel = uikit::image(holder_, name, uikit::kFullScreen, kBackdrop).object();  // takes every tap that misses Close
    panel.add<Canvas>().sortOrder = sortOrder;
    wideText(panel, "Title", 170, 80, "Advertisement", 60, kLight);
    wideText(panel, kNetworkLine, 270, 50, "", 32, kDim);
    constexpr uikit::Rect kClose{530, 470, 220, 80};
    SceneObject& close = uikit::image(panel, "Close", kClose, kLight, "button").object();
    close.add<Button>().addListener(onClose);
    uikit::text(close, "Label", kClose, "Close", 36, kDark);
    return panel;
}

void AdPanels::hide(const char* name) {
    if (SceneObject* panel = holder_.findChild(name)) panel->setShown(false);
}

void AdPanels::showInterstitial(const std::string& network) {
    setLine(fullScreen(kInterstitial, kInterstitialOrder, onInterstitialClose_), kNetworkLine,
            "A simulated ad from " + network);
}

void AdPanels::showVideo() {
    SceneObject& panel = fullScreen(kVideo, kVideoOrder, onVideoClose_);
    setLine(panel, kNetworkLine, "A simulated rewarded video");
    if (!panel.findChild(kVideoLine)) wideText(panel, kVideoLine, 350, 50, "", 36, kLight);
}

void AdPanels::setVideoLine(const std::string& line) {
    if (SceneObject* panel = holder_.findChild(kVideo)) setLine(*panel, kVideoLine, line);
}

void AdPanels::showBanner(const char* name, bool shown, Vec2 topLeft, Vec2 size) {
    SceneObject* banner = holder_.findChild(name);
    if (!banner) {
        // Hiding a banner that was never shown builds nothing.
        if (!shown) return;
        const uikit::Rect place{topLeft.x, topLeft.y, size.x, size.y};
        banner = &uikit::element(holder_, name, place);
        banner->add<Canvas>().sortOrder = kBannerOrder;
        RawImage& face = banner->add<RawImage>();
        face.color = kBannerColour;
        face.takesTaps = false;
        uikit::text(*banner, "Label", place, "Ad", kBannerLabelSize, kDark);
    }
    banner->setShown(shown);
    // The place is left alone when hiding, so callers may pass zero vectors then, as the mediation
    // does without a rectangle banner.
    if (!shown) return;
    // The label was built with the banner's own rectangle, so both are moved together; without
    // this a reused panel would stay at its first place.
    for (SceneObject* o : {banner, banner->findChild("Label")}) {
        UiRect* rect = o->get<UiRect>();
        rect->position = topLeft;
        rect->size = size;
    }
}

}  // namespace zb
