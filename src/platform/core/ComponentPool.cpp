#include "platform/core/ComponentPool.hpp"

#include <array>
#include <mutex>
#include <new>
#include <utility>

namespace zb {
namespace {

constexpr size_t kLine = 64;
constexpr size_t kClasses = 16;  // slots of 1 to 16 lines; larger components go to the heap
constexpr size_t kBlock = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* next = nullptr;  // the unused rest of the newest block
    char* end = nullptr;
};

struct Pools {
    std::mutex lock;
    std::array<SizeClass, kClasses> classes;
};

// Never destroyed: components of kept objects may be freed after static destruction began.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

size_t lines(size_t size) { return (size + kLine - 1) / kLine; }

// AddressSanitizer sees each component as its own heap block, so that it still catches a
// component used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* ComponentPool::allocate(size_t size) {
    const size_t n = lines(size);
    if (!kPooled || n > kClasses) return ::operator new(size, std::align_val_t(kLine));
    Pools& p = pools();
    std::lock_guard guard(p.lock);
    SizeClass& c = p.classes[n - 1];
    if (FreeSlot* slot = c.free) {
        c.free = slot->next;
        return slot;
    }
    if (static_cast<size_t>(c.end - c.next) < n * kLine) {
        c.next = static_cast<char*>(::operator new(kBlock, std::align_val_t(kLine)));
        c.end = c.next + kBlock;
    }
    return std::exchange(c.next, c.next + n * kLine);
}

void ComponentPool::release(void* slot, size_t size) {
    const size_t n = lines(size);
    if (!kPooled || n > kClasses) return ::operator delete(slot, std::align_val_t(kLine));
    Pools& p = pools();
    std::lock_guard guard(p.lock);
    SizeClass& c = p.classes[n - 1];
    c.free = new (slot) FreeSlot{c.free};
}

}  // namespace zb
