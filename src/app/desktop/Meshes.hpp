#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Shape.hpp"

namespace zb::desktop {

// A procedural primitive in its unit size, centred on its origin: positions and normals
// interleaved, triangles wound counter-clockwise seen from outside.
struct Mesh {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<uint32_t> indices;
};

// Unit sizes: box, sphere and cylinder 1 across; capsule 1 across and 2 tall (scaled by half the
// shape's height); plane 1 × 1 facing up. The contact shade is a flat disc 1 across.
enum class MeshKind { Box, Cylinder, Sphere, Capsule, Plane, Disc, Count };

// Cylinder, sphere and capsule also have a coarse mesh of the same shape (`coarse`); the others
// have one mesh only and ignore it.
bool hasCoarseMesh(MeshKind kind);
Mesh buildMesh(MeshKind kind, bool coarse = false);
MeshKind meshKindOf(Shape::Kind kind);

}  // namespace zb::desktop
