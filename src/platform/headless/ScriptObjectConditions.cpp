// The runner's conditions on one object's parts: an animator flag, a canvas, a button, a raw
// image's picture, a terrain cell's weight, how far it stands from another, and whether the
// object is still there.
#include <cmath>
#include <sstream>

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RawImage.hpp"

namespace zb {

namespace {

// An empty result means the condition holds; otherwise the text says what was found instead. The
// functions below follow the same convention.
std::optional<std::string> compare(bool seen, bool wanted) {
    if (seen == wanted) return std::nullopt;
    return std::string("saw ") + (seen ? "true" : "false");
}

// The caller decides whether the number is acceptable; the value itself serves just for the
// message.
std::optional<std::string> compareNumber(float seen, bool holds) {
    if (holds) return std::nullopt;
    std::ostringstream out;
    out << "saw " << seen;
    return out.str();
}

std::optional<std::string> cellWeight(const Terrain& terrain, const script::Condition& c) {
    const TerrainData& d = terrain.terrainData();
    // Cells count from 0, so on a terrain 64 cells wide 63 is the last valid X. The bounds are
    // tested before the weight is read, and a miss counts as unmet, with the real size in the
    // message.
    if (c.cellX < 0 || c.cellZ < 0 || c.cellX >= d.cellsX() || c.cellZ >= d.cellsZ())
        return "saw a terrain of " + std::to_string(d.cellsX()) + " x " + std::to_string(d.cellsZ()) + " cells";
    if (c.layer < 0 || c.layer >= d.layerCount()) return "saw " + std::to_string(d.layerCount()) + " layers";
    const float w = d.weight(c.cellX, c.cellZ, c.layer);
    // Allows for rounding in stored weights: for a wanted 0.5, a weight of 0.5004 holds and 0.502
    // does not.
    return compareNumber(w, std::fabs(w - c.number) <= 1e-3);
}

}  // namespace

std::optional<std::string> ScriptRunner::unmetOnObject(const script::Condition& c) const {
    using K = script::Condition::Kind;
    SceneObject* o = world_.find(c.subject);
    // Has to come before the general check for a missing object, since here a missing object is
    // the success. A hidden object still counts as there.
    if (c.kind == K::Destroyed) {
        if (!o) return std::nullopt;
        return "saw it still there" + std::string(o->shownInHierarchy() ? "" : " (hidden)");
    }
    if (!o) return "saw no object " + c.subject;
    switch (c.kind) {
        case K::Flag: {
            const Animator* anim = o->get<Animator>();
            if (!anim) return "saw no animator on " + c.subject;
            return compare(anim->getBool(c.text), c.shown);
        }
        case K::Canvas: {
            const Canvas* canvas = o->get<Canvas>();
            if (!canvas) return "saw no canvas on " + c.subject;
            return compare(canvas->enabled(), c.shown);
        }
        case K::Picture: {
            const RawImage* raw = o->get<RawImage>();
            if (!raw) return "saw no raw image on " + c.subject;
            // A fully transparent image counts as showing nothing, even with a texture set.
            return compare(raw->texture && raw->color.a > 0, c.shown);
        }
        case K::Near: {
            const SceneObject* other = world_.find(c.text);
            if (!other) return "saw no object " + c.text;
            // Measured between the two positions in three dimensions, so a difference in height
            // counts too. The limit is inclusive.
            const float apart = Vec3::distance(o->transform().position(), other->transform().position());
            return compareNumber(apart, apart <= c.number);
        }
        case K::Weight: {
            const Terrain* terrain = o->get<Terrain>();
            if (!terrain) return "saw no terrain on " + c.subject;
            return cellWeight(*terrain, c);
        }
        case K::Interactable: {
            const Button* button = o->get<Button>();
            if (!button) return "saw no button on " + c.subject;
            return compare(button->interactable, c.shown);
        }
        // A kind without a case above counts as met here, so a new object condition needs its own
        // case.
        default: return std::nullopt;
    }
}

}  // namespace zb
