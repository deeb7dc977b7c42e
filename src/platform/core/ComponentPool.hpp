#pragma once
#include <cstddef>

namespace zb {

// Where components live. Those of one size class sit side by side on whole cache lines, in the
// order they were made, so that a frame's walk over thousands of behaviours reads memory in
// sequence instead of hopping between the objects that own them. A freed slot is kept for the
// next component of its class.
class ComponentPool {
public:
    static void* allocate(size_t size);
    static void release(void* slot, size_t size);
};

}  // namespace zb
