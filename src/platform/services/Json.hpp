#pragma once
// The JSON reader and writer the game's records go through: members map to fields by exact name.
#include <nlohmann/json.hpp>

namespace zb {

using Json = nlohmann::json;
using JsonError = nlohmann::json::exception;

}  // namespace zb

// Maps a record's fields to members of the same names; a member that is absent leaves its
// field as it was, one of the wrong type is an error.
#define ZB_JSON_FIELDS(Type, ...) NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)
