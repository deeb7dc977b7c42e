#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Json.hpp"

// Reads and writes a JSON array as the object {"Items": [...]}.
class JsonHelper {
public:
    template <class T>
    class Wrapper {
    public:
        std::vector<T> Items;
    };

    // The array under "Items"; nothing when the text is not an object with an "Items" array of
    // records of T (so a caller keeps what it had).
    template <class T>
    static std::optional<std::vector<T>> FromJson(const std::string& json);
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false);
};

template <class T>
std::optional<std::vector<T>> JsonHelper::FromJson(const std::string& json) {
    try {
        zb::Json parsed = zb::Json::parse(json);
        if (!parsed.is_object() || !parsed.contains("Items") || !parsed["Items"].is_array()) return std::nullopt;
        Wrapper<T> wrapper;
        for (const zb::Json& item : parsed["Items"]) {
            if (!item.is_object()) return std::nullopt;
            wrapper.Items.push_back(item.get<T>());
        }
        return wrapper.Items;
    } catch (const zb::JsonError&) {
        return std::nullopt;
    }
}

template <class T>
std::string JsonHelper::ToJson(const std::vector<T>& array, bool prettyPrint) {
    zb::Json wrapper = {{"Items", array}};
    return wrapper.dump(prettyPrint ? 4 : -1, ' ', false, zb::Json::error_handler_t::replace);
}
