/*
 * Keeps three sets of typed values and decides which one a read sees: the active set first, then
 * the defaults. Fetched values stay invisible until Activate copies them over. Reads convert
 * between flag, number and text and fall back to false or 0 instead of failing. The JSON functions
 * are static and touch none of the sets, so a caller passes their result to a setter itself.
 */
#include "services/RemoteConfigValues.h"

#include <charconv>
#include <string>

#include "core/Log.h"

namespace eng {

const char* RemoteDependencyStatusName(RemoteDependencyStatus status) {
    switch (status) {
        case RemoteDependencyStatus::Available:
            return "Available";
        case RemoteDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case RemoteDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

// Replaces the active set as a whole rather than merging: a key missing from the fetched set drops
// out and reads as its default again. The fetched set is kept, so a second call without a new
// fetch returns false.
bool RemoteConfigValues::Activate() {
    const bool changed = _fetched != _active;
    _active = _fetched;
    return changed;
}

const RemoteValue* RemoteConfigValues::Find(std::string_view key) const {
    if (auto it = _active.find(key); it != _active.end()) {
        return &it->second;
    }
    if (auto it = _defaults.find(key); it != _defaults.end()) {
        return &it->second;
    }
    return nullptr;
}

// A number is true unless it is 0. Of texts, only "true", "True" and "1" count, so "TRUE" or "yes"
// reads as false, the same as an unknown key.
bool RemoteConfigValues::GetBoolean(std::string_view key) const {
    const RemoteValue* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(value)) {
        return *number != 0;
    }
    const std::string& text = std::get<std::string>(*value);
    return text == "true" || text == "True" || text == "1";
}

std::int64_t RemoteConfigValues::GetLong(std::string_view key) const {
    const RemoteValue* value = Find(key);
    if (value == nullptr) {
        return 0;
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag ? 1 : 0;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(value)) {
        return *number;
    }
    const std::string& text = std::get<std::string>(*value);
    std::int64_t parsed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // The whole text must be a number that fits: "42" gives 42, while "42px", " 42", an empty text
    // or one beyond 64 bits gives 0.
    return ec == std::errc() && ptr == end ? parsed : 0;
}

// Skips unsuitable members one by one and keeps the rest, so an object with none left gives an
// empty set, not nothing. A number written as 3.0 is parsed as floating point and is skipped too.
std::optional<RemoteValues> RemoteConfigValues::FromJsonObject(const Json& root,
                                                               std::string_view source) {
    if (!root.is_object()) {
        Log::Warning("Remote configuration from " + std::string(source) +
                     " is not a JSON object; ignored");
        return std::nullopt;
    }
    RemoteValues values;
    for (const auto& [key, value] : root.items()) {
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer()) {
            values[key] = value.get<std::int64_t>();
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            Log::Warning("Remote configuration from " + std::string(source) + ": value of \"" +
                         key + "\" is neither a flag, a whole number nor a text; skipped");
        }
    }
    return values;
}

std::optional<RemoteValues> RemoteConfigValues::FromJson(std::string_view text,
                                                         std::string_view source) {
    std::optional<Json> root = json::Parse(text);
    if (!root) {
        Log::Warning("Remote configuration from " + std::string(source) +
                     " is not valid JSON; ignored");
        return std::nullopt;
    }
    return FromJsonObject(*root, source);
}

// Each value keeps its own JSON type, so FromJsonObject reads the result back as the same set.
Json RemoteConfigValues::ToJson(const RemoteValues& values) {
    Json out = Json::object();
    for (const auto& entry : values) {
        const auto& key = entry.first;
        std::visit([&out, &key](const auto& v) { out[key] = v; }, entry.second);
    }
    return out;
}

}  // namespace eng
