#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/Math.h"

namespace eng {

using Json = nlohmann::ordered_json;

// Lenient readers for records mapped by field name: a missing field or one of the wrong type
// leaves the target unchanged and returns false, never throws.
namespace json {

bool Read(const Json& object, std::string_view field, int& out);
bool Read(const Json& object, std::string_view field, long long& out);
bool Read(const Json& object, std::string_view field, float& out);
bool Read(const Json& object, std::string_view field, double& out);
bool Read(const Json& object, std::string_view field, bool& out);
bool Read(const Json& object, std::string_view field, std::string& out);
// A string field that may be JSON null (null reads as empty and returns true).
bool ReadNullable(const Json& object, std::string_view field, std::string& out);
bool Read(const Json& object, std::string_view field, DateTime& out);
bool Read(const Json& object, std::string_view field, Vector3& out);
bool Read(const Json& object, std::string_view field, Quaternion& out);

Json Write(const Vector3& v);
Json Write(const Quaternion& q);
// A date as its round-trip text.
Json Write(const DateTime& d);
// An unfilled string as null, otherwise the text.
Json NullableString(const std::string& s);

// The double whose shortest text equals the float's shortest text (0.1f is written as 0.1).
double FloatValue(float value);
// Appends the number Json(FloatValue(value)) holds in Dump's layout (1.0, 0.25, 1e-05; 0.0 for a
// value that is not finite) in its shortest digits, without building a Json: for records written
// while the game plays.
void AppendFloat(std::string& out, float value);
// The same text written to `out`, which must hold FLOAT_TEXT_MAX characters; returns its length.
inline constexpr std::size_t FLOAT_TEXT_MAX = 40;
std::size_t FormatFloat(float value, char* out);

// Parses text; nothing on malformed input.
std::optional<Json> Parse(std::string_view text);
// The keys that occur more than once in the text's top-level object, each named once, in the
// order of their second occurrence (a parse keeps only the last of each: a caller that must not
// lose the others in silence reports them). Empty for malformed text or a root that is no object.
std::vector<std::string> DuplicateTopLevelKeys(std::string_view text);
// Compact text as the records are stored.
std::string Dump(const Json& value);

}  // namespace json
}  // namespace eng
