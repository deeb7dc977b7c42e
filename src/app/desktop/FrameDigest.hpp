#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace zb::desktop {

// A 64-bit fingerprint of everything a frame sends to the GPU, so that a frame that would look
// exactly like the one on screen need not be drawn again. Values are taken as their bytes: give
// it only types without padding.
class FrameDigest {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            mix(word);
        }
        uint64_t tail = 0;
        if (size) std::memcpy(&tail, bytes, size);  // an empty vector's data may be null
        mix(tail ^ (uint64_t(size) << 56));
    }
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&value, sizeof value);
    }
    template <class T>
    void add(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(values.size());
        add(values.data(), values.size() * sizeof(T));
    }
    uint64_t value() const { return hash_; }

private:
    void mix(uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    }

    uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace zb::desktop
