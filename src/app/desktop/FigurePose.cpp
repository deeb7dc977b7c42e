/*
 * Works out a figure's joint angles from its animator and builds the boxes and the sphere that
 * show them. poseFor() takes a clip that clipPose() knows before the flags read by flagPose(), and
 * mix() blends the two ends of a fade. figureParts() then chains matrices from the hips outwards,
 * with sizes in proportion to the figure's height. Nothing is kept between calls, so the same
 * animator state and time give the same pose.
 */
#include "app/desktop/FigurePose.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Figure.hpp"

namespace zb::desktop {
namespace {

// The phase counts in cycles, not radians: 0.25 starts at the peak. Time stays a double up to the
// sine, as a float would lose the fraction of a cycle when it grows large.
float swing(double t, double hz, float amplitude, double phase = 0) {
    return amplitude * static_cast<float>(std::sin((t * hz + phase) * 2 * 3.14159265358979));
}

void walkCycle(FigurePose& p, double t, double hz, float amplitude) {
    float s = swing(t, hz, amplitude);
    p.leftLeg = s, p.rightLeg = -s;
    p.leftArm = -s * 0.8f, p.rightArm = s * 0.8f;
    p.leftKnee = std::max(0.0f, -s) * 0.8f, p.rightKnee = std::max(0.0f, s) * 0.8f;
}

// The named clips a behaviour cross-fades to: the creature's gaits and attack, its prey's fall.
std::optional<FigurePose> clipPose(const std::string& clip, double t) {
    FigurePose p;
    if (clip == "Walk") {
        walkCycle(p, t, 1.4, 28);
    } else if (clip == "Run") {
        walkCycle(p, t, 2.2, 50);
        p.trunkLean = 12;
    } else if (clip == "Idle") {
        p.leftArm = p.rightArm = swing(t, 0.4, 3);
        p.headPitch = swing(t, 0.3, 4);
    } else if (clip == "Attack") {
        // Lunging and clawing forwards, the head snapping down with each swipe.
        p.trunkLean = 25 + swing(t, 3, 10);
        // The opposite signs make the arms take turns: one is at 120 when the other is at 60.
        p.leftArm = 90 + swing(t, 3, 30);
        p.rightArm = 90 - swing(t, 3, 30);
        p.headPitch = 10 + swing(t, 3, 12);
        p.leftLeg = 20, p.rightLeg = -15, p.leftKnee = 25;
    } else if (clip == "Stand Die") {
        // Knees give, the body folds over, the arms hang.
        p.leftKnee = p.rightKnee = 70;
        // Nothing here depends on time, so the fall itself is the cross-fade into this pose.
        p.leftLeg = p.rightLeg = 35;
        p.trunkLean = 70;
        p.headPitch = 40;
        p.leftArm = p.rightArm = 15;
        p.drop = 0.25f;
    } else {
        // Sends poseFor() to the flags instead.
        return std::nullopt;
    }
    return p;
}

// Linear for each joint, from a at w = 0 to b at w = 1. The values fill the fields by position, so
// this list must keep the order in which FigurePose declares them.
FigurePose mix(const FigurePose& a, const FigurePose& b, float w) {
    auto m = [w](float x, float y) { return x + (y - x) * w; };
    return {m(a.leftLeg, b.leftLeg),     m(a.rightLeg, b.rightLeg),   m(a.leftKnee, b.leftKnee),
            m(a.rightKnee, b.rightKnee), m(a.leftArm, b.leftArm),     m(a.rightArm, b.rightArm),
            m(a.armSpread, b.armSpread), m(a.trunkLean, b.trunkLean), m(a.headPitch, b.headPitch),
            m(a.drop, b.drop)};
}

// Run, walk or idle lays the base; the flags after it overwrite just the joints they set, so the
// later one wins. Sitting and talking together keep the seated legs and move the head.
FigurePose flagPose(const Animator* a, double t) {
    FigurePose p;
    auto flag = [a](const char* name) { return a->getBool(name); };
    // Scales the gaits only; the other swings run on plain time, so t must come in unscaled.
    double speed = a->speed;
    // The stick's last axes stay on the animator after it is let go: only the flags say walking.
    if (flag("run")) {
        walkCycle(p, t * speed, 2.2, 50);
        p.trunkLean = 12;
    } else if (flag("walk")) {
        walkCycle(p, t * speed, 1.4, 28);
    } else if (flag("idle") || a->bools().empty()) {
        // An animator with no flags at all sways too; one whose flags are all false stands still.
        p.leftArm = p.rightArm = swing(t, 0.4, 3);
    }
    if (flag("sit")) {
        p.leftLeg = p.rightLeg = 90;
        p.leftKnee = p.rightKnee = 90;
        p.drop = 0.2f;
        p.leftArm = p.rightArm = 30;
    }
    if (flag("pick")) p.leftArm = p.rightArm = 70 + swing(t, 1, 10);
    if (flag("downPick")) {
        p.trunkLean = 45;
        p.leftArm = p.rightArm = 80;
        p.leftKnee = p.rightKnee = 30;
    }
    if (flag("wash")) {
        // Hands splashing the face, bent over the basin.
        p.leftArm = 115 + swing(t, 2, 15);
        p.rightArm = 115 - swing(t, 2, 15);
        p.trunkLean = 15;
        p.headPitch = 15;
    }
    if (flag("cry")) {
        p.headPitch = 30 + swing(t, 1.5, 5);
        p.leftArm = p.rightArm = 120;
        p.armSpread = -10;
    }
    if (flag("talk")) p.headPitch = swing(t, 2.5, 8);
    if (flag("up")) {
        p.leftArm = p.rightArm = 170;
        p.armSpread = 10;
    }
    return p;
}

}  // namespace

// A clip the animator plays or fades to wins over its flags; a fade blends from the clip (or the
// flags' pose) it left.
FigurePose poseFor(const Animator* a, double t) {
    if (!a) return {};
    const double clipTime = t * a->speed;
    std::optional<FigurePose> to = clipPose(a->clip(), clipTime);
    if (!to) return flagPose(a, t);
    const float w = a->blend();
    if (w >= 1) return *to;
    // A previous clip without a pose here gives way to the flags' pose. At w = 0.25 an arm going
    // from 0 to 90 is at 22.5.
    return mix(clipPose(a->previousClip(), clipTime).value_or(flagPose(a, t)), *to, w);
}

std::vector<FigurePart> figureParts(const Figure& f, const FigurePose& pose) {
    const float h = f.height;
    // The drop lowers the hips and all that hangs on them: a seated figure's 0.2 puts them at 0.27
    // of its height.
    const float hipY = 0.47f * h - pose.drop * h, legLen = 0.46f * h, legW = 0.12f * h;
    const float trunkH = 0.33f * h, shoulderY = hipY + trunkH - 0.03f * h;
    const float armLen = 0.36f * h, armW = 0.09f * h;
    std::vector<FigurePart> parts;

    // The trunk leans about the hips; head and arms ride on it.
    Mat4 trunk = Mat4::translation({0, hipY, 0}) * Mat4::rotationX(pose.trunkLean);
    parts.push_back({MeshKind::Box, trunk * Mat4::translation({0, trunkH / 2, 0}) *
                                        Mat4::scale({0.28f * h, trunkH, 0.17f * h}), f.body});
    // Built on the trunk, so the angles add up: a lean of 25 and a pitch of 10 tip the head by 35.
    Mat4 neck = trunk * Mat4::translation({0, trunkH, 0}) * Mat4::rotationX(pose.headPitch);
    parts.push_back({MeshKind::Sphere, neck * Mat4::translation({0, 0.1f * h, 0}) * Mat4::scale(Vec3::one() * 0.19f * h),
                     f.skin});

    // Hangs a box from the joint and returns the frame at its far end. The box's scale is left out
    // of that frame, or the next segment would be stretched by it.
    auto limb = [&](Mat4 joint, float angle, float length, float width, Colour colour) {
        // A negative pitch sends a hanging limb forwards (+Z).
        Mat4 m = joint * Mat4::rotationX(-angle);
        parts.push_back({MeshKind::Box, m * Mat4::translation({0, -length / 2, 0}) * Mat4::scale({width, length, width}),
                         colour});
        return m * Mat4::translation({0, -length, 0});
    };
    for (int side : {-1, 1}) {
        float armAngle = side < 0 ? pose.leftArm : pose.rightArm;
        // The trunk's frame already starts at hip height, so hipY is taken off to avoid counting
        // it twice.
        Mat4 shoulder = trunk * Mat4::translation({side * 0.2f * h, shoulderY - hipY, 0}) *
                        Mat4::rotation(Quat::angleAxis(side * pose.armSpread, Vec3::forward()));
        limb(shoulder, armAngle, armLen, armW, f.body);

        float legAngle = side < 0 ? pose.leftLeg : pose.rightLeg;
        float knee = side < 0 ? pose.leftKnee : pose.rightKnee;
        // Not built on the trunk, so the legs stay in place when the body leans.
        Mat4 hip = Mat4::translation({side * 0.08f * h, hipY, 0});
        Mat4 kneeJoint = limb(hip, legAngle, legLen / 2, legW, f.legs);
        // Negated, so the knee folds backwards: with leg and knee both at 90 the thigh is level
        // and the shin hangs straight down.
        limb(kneeJoint, -knee, legLen / 2, legW * 0.9f, f.legs);
    }
    return parts;
}

}  // namespace zb::desktop
