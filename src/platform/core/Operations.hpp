#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace zb {

// The public operations of the game's classes, by class and name: the one table that buttons
// and scripts share. Each class registers its own with a static `Operations::Register`.
class Operations {
public:
    struct Op {
        bool takesInt = false;
        std::function<void(Behaviour&, int)> run;
    };
    struct Class {
        std::string name;
        std::function<bool(const Behaviour&)> isInstance;
        std::map<std::string, Op> ops;
    };

    template <class T>
    struct Entry {
        std::string name;
        Op op;
        Entry(std::string n, void (T::*f)()) : name(std::move(n)), op{false, [f](Behaviour& b, int) { (static_cast<T&>(b).*f)(); }} {}
        Entry(std::string n, void (T::*f)(int)) : name(std::move(n)), op{true, [f](Behaviour& b, int v) { (static_cast<T&>(b).*f)(v); }} {}
    };
    template <class T>
    struct Register {
        Register(const std::string& className, std::initializer_list<Entry<T>> entries) {
            Class c{className, [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; }, {}};
            for (const auto& e : entries) c.ops[e.name] = e.op;
            table()[std::type_index(typeid(T))] = std::move(c);
        }
    };

    static const Class* byName(const std::string& className);
    template <class T>
    static const Op* find(const std::string& op) {
        auto it = table().find(std::type_index(typeid(T)));
        return it == table().end() ? nullptr : lookup(it->second, op);
    }
    static const Op* lookup(const Class& c, const std::string& op);
    static std::vector<const Class*> all();

    // A click listener that runs `op` on `target` while it lives; argument for int operations.
    template <class T>
    static std::function<void()> bind(T& target, const std::string& op, int argument = 0);

private:
    static std::map<std::type_index, Class>& table();
};

template <class T>
std::function<void()> Operations::bind(T& target, const std::string& op, int argument) {
    const Op* found = find<T>(op);
    if (!found) throw std::invalid_argument("no operation " + op + " registered for this class");
    Ref<T> ref(target);
    Op copy = *found;
    return [ref, copy, argument] {
        if (T* t = ref.get()) t->world().guarded(*t, "a button", [&] { copy.run(*t, argument); });
    };
}

}  // namespace zb
