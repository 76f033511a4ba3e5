#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Field-by-name JSON mapping shared by the record files of this folder. The reading rules follow
// the JSON reader the service and earlier versions were written against: the text must hold one
// JSON object; a missing key keeps the field's default; null reads as an empty string (or "no
// value" for a nullable field); a value of the wrong type makes the whole record unreadable.
// Nothing throws.
namespace VelmoraID::JsonFields {

using StringMap = std::map<std::string, std::string>;

// Parses `text` as one JSON object. On failure returns nothing and sets `error`.
std::optional<nlohmann::json> ParseObject(std::string_view text, std::string& error);

// Each reader returns false (and sets `error`, naming the key) when the value has the wrong type.
bool ReadString(const nlohmann::json& object, const char* key, std::string& out,
                std::string& error);
bool ReadNullableString(const nlohmann::json& object, const char* key,
                        std::optional<std::string>& out, std::string& error);
// Whole numbers only, within [min, max].
bool ReadInt(const nlohmann::json& object, const char* key, std::int64_t min, std::int64_t max,
             std::int64_t& out, std::string& error);
bool ReadBool(const nlohmann::json& object, const char* key, bool& out, std::string& error);
// A JSON object of strings (a null value reads as an empty string), or null/missing = no map.
bool ReadStringMap(const nlohmann::json& object, const char* key, std::optional<StringMap>& out,
                   std::string& error);

// Null for an unfilled nullable string.
nlohmann::ordered_json NullableToJson(const std::optional<std::string>& value);
nlohmann::ordered_json MapToJson(const std::optional<StringMap>& value);

// Compact JSON text, UTF-8 kept as is; invalid UTF-8 in a string is replaced, never thrown on.
std::string Dump(const nlohmann::ordered_json& value);

// Writes each field a record lists in its static `Fields(self, visitor)` under its own name, in
// the order listed.
struct FieldWriter {
    nlohmann::ordered_json& Json;
    void operator()(const char* key, const std::string& value) { Json[key] = value; }
    void operator()(const char* key, const std::optional<std::string>& value) {
        Json[key] = NullableToJson(value);
    }
    void operator()(const char* key, std::int32_t value) { Json[key] = value; }
    void operator()(const char* key, std::uint8_t value) { Json[key] = static_cast<int>(value); }
    void operator()(const char* key, bool value) { Json[key] = value; }
    void operator()(const char* key, const std::optional<StringMap>& value) {
        Json[key] = MapToJson(value);
    }
};

// Reads each listed field by name; stops at the first field of the wrong type.
struct FieldReader {
    const nlohmann::json& Object;
    std::string& Error;
    bool Ok = true;
    void operator()(const char* key, std::string& value) {
        Ok = Ok && ReadString(Object, key, value, Error);
    }
    void operator()(const char* key, std::optional<std::string>& value) {
        Ok = Ok && ReadNullableString(Object, key, value, Error);
    }
    void operator()(const char* key, std::int32_t& value) {
        std::int64_t wide = value;
        Ok = Ok && ReadInt(Object, key, INT32_MIN, INT32_MAX, wide, Error);
        value = static_cast<std::int32_t>(wide);
    }
    void operator()(const char* key, std::uint8_t& value) {
        std::int64_t wide = value;
        Ok = Ok && ReadInt(Object, key, 0, 255, wide, Error);
        value = static_cast<std::uint8_t>(wide);
    }
    void operator()(const char* key, bool& value) {
        Ok = Ok && ReadBool(Object, key, value, Error);
    }
    void operator()(const char* key, std::optional<StringMap>& value) {
        Ok = Ok && ReadStringMap(Object, key, value, Error);
    }
};

template <class Record>
std::string WriteRecord(const Record& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    FieldWriter writer{json};
    Record::Fields(record, writer);
    return Dump(json);
}

template <class Record>
std::optional<Record> ReadRecord(std::string_view text, std::string& error) {
    auto object = ParseObject(text, error);
    if (!object) {
        return std::nullopt;
    }
    Record record{};
    FieldReader reader{*object, error};
    Record::Fields(record, reader);
    if (!reader.Ok) {
        return std::nullopt;
    }
    return record;
}

}  // namespace VelmoraID::JsonFields
