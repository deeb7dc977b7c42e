/*
 * Keeps one table of operations by type, filled by static registrations and read by class name or
 * type.
 */
#include "platform/core/Operations.hpp"

namespace zb {

// Built on first use, so a static Register in another source file can fill it whatever the order
// of static initialization.
std::map<std::type_index, Operations::Class>& Operations::table() {
    static std::map<std::type_index, Class> classes;
    return classes;
}

const Operations::Class* Operations::byName(const std::string& className) {
    for (const auto& [_, c] : table())
        if (c.name == className) return &c;
    return nullptr;
}

const Operations::Op* Operations::lookup(const Class& c, const std::string& op) {
    auto it = c.ops.find(op);
    return it == c.ops.end() ? nullptr : &it->second;
}

std::vector<const Operations::Class*> Operations::all() {
    std::vector<const Class*> out;
    for (const auto& [_, c] : table()) out.push_back(&c);
    return out;
}

}  // namespace zb
