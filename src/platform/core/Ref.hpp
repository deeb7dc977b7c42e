#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zb {

// Shared by an object or component and every Ref to it; cleared when the target is destroyed.
struct Liveness {
    bool alive = true;
};
using LifeToken = std::shared_ptr<Liveness>;

// Dereferencing a Ref whose target is gone (or was never set). The world catches it around
// every behaviour call and logs it, so a missing scene reference costs one line, not the game.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// A reference to a scene object or component that turns false when its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->lifeToken() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference not set");
        return *p;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace zb
