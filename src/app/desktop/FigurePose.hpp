#pragma once
#include <vector>

#include "app/desktop/Mat4.hpp"
#include "app/desktop/Meshes.hpp"

namespace zb {
class Animator;
class Figure;
}  // namespace zb

namespace zb::desktop {

// Joint angles in degrees; positive swings a limb forwards (or the head and trunk down).
struct FigurePose {
    float leftLeg = 0, rightLeg = 0, leftKnee = 0, rightKnee = 0;
    float leftArm = 0, rightArm = 0, armSpread = 0;
    float trunkLean = 0, headPitch = 0;
    float drop = 0;  // pelvis lowered, as a fraction of the figure's height
};

// The pose the animator asks for at game time `t` (seconds), so limbs swing as it runs: its
// clip ("Walk", "Run", "Idle", "Attack", "Stand Die"), cross-faded, or else its flags.
FigurePose poseFor(const Animator* animator, double t);

struct FigurePart {
    MeshKind mesh;
    Mat4 local;  // in the figure's own axes, origin at its feet
    Colour colour;
};
std::vector<FigurePart> figureParts(const Figure& figure, const FigurePose& pose);

}  // namespace zb::desktop
