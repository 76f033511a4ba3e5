/*
 * Reads typed fields out of a parsed JSON object and builds JSON text from values. ReadRecord
 * first calls ParseObject, then FieldReader picks one of the readers below by the type of each
 * field. A reader that meets a wrong type sets the error through WrongType and returns false,
 * which makes the later fields be skipped. Writing goes through NullableToJson and MapToJson where
 * needed, and ends in Dump.
 */
#include "account/net/JsonFields.h"

namespace VelmoraID::JsonFields {
namespace {

// Returns false so that a reader can report and leave in one statement.
bool WrongType(const char* key, const char* expected, std::string& error) {
    error = std::string("Field '") + key + "' is not " + expected;
    return false;
}

}  // namespace

std::optional<nlohmann::json> ParseObject(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value, which
    // is tested next.
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        error = "Reply is not JSON text";
        return std::nullopt;
    }
    if (!value.is_object()) {
        error = "Reply is not a JSON object";
        return std::nullopt;
    }
    return value;
}

bool ReadString(const nlohmann::json& object, const char* key, std::string& out,
                std::string& error) {
    auto it = object.find(key);
    // A missing key counts as success and leaves the caller's value untouched, which is how a
    // record keeps its defaults.
    if (it == object.end()) {
        return true;
    }
    if (it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string()) {
        return WrongType(key, "a string", error);
    }
    out = it->get<std::string>();
    return true;
}

bool ReadNullableString(const nlohmann::json& object, const char* key,
                        std::optional<std::string>& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_string()) {
        return WrongType(key, "a string", error);
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const nlohmann::json& object, const char* key, std::int64_t min, std::int64_t max,
             std::int64_t& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    std::int64_t value = 0;
    // The unsigned case comes first because is_number_integer is also true for unsigned numbers.
    // Comparing before the cast stops a value above the signed range from wrapping to a negative
    // one. The cast of max relies on max not being negative.
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) {
            return WrongType(key, "a whole number in range", error);
        }
        value = static_cast<std::int64_t>(u);
    } else if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
    } else {
        // Null and numbers with a fraction part end here; even 5.0 is refused, since the parser
        // holds it as floating point.
        return WrongType(key, "a whole number", error);
    }
    if (value < min || value > max) {
        return WrongType(key, "a whole number in range", error);
    }
    out = value;
    return true;
}

bool ReadBool(const nlohmann::json& object, const char* key, bool& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    // Null is a wrong type here, unlike in the string readers.
    if (!it->is_boolean()) {
        return WrongType(key, "a boolean", error);
    }
    out = it->get<bool>();
    return true;
}

bool ReadStringMap(const nlohmann::json& object, const char* key, std::optional<StringMap>& out,
                   std::string& error) {
    auto it = object.find(key);
    // Unlike the other readers, a missing key also clears the old value.
    if (it == object.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_object()) {
        return WrongType(key, "an object of strings", error);
    }
    // The map is filled locally, so a wrong entry halfway through leaves the caller's map as it
    // was.
    StringMap map;
    for (const auto& [name, value] : it->items()) {
        if (value.is_null()) {
            map[name] = std::string();
        } else if (value.is_string()) {
            map[name] = value.get<std::string>();
        } else {
            return WrongType(key, "an object of strings", error);
        }
    }
    out = std::move(map);
    return true;
}

nlohmann::ordered_json NullableToJson(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json MapToJson(const std::optional<StringMap>& value) {
    // No map is written as null, while an empty map is written as {}.
    if (!value) {
        return nullptr;
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, text] : *value) {
        object[name] = text;
    }
    return object;
}

std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace VelmoraID::JsonFields
