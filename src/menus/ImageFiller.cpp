#include "menus/ImageFiller.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

void ImageFiller::onEnable() {
    zb::Image* image = object().get<zb::Image>();
    if (!image) return;
    // No time to fill in means full at once, not a division by zero.
    startfilling = timefor > 0;
    image->setFillAmount(startfilling ? 0 : 1);
}

void ImageFiller::onFrame() {
    zb::Image* image = object().get<zb::Image>();
    if (!startfilling || !image) return;
    image->setFillAmount(image->fillAmount() + (1 / timefor) * world().time().deltaTime);
    if (image->fillAmount() >= 1) startfilling = false;
}
