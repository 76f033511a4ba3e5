#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Json.h"

// Lenient readers of stored record fields. A missing field or a value of the wrong type leaves
// the target as it was and returns false; nothing throws. Numbers read as ints when they fit
// (a fraction is cut off); floats only when they stay finite; dates only in their round-trip
// text between years 1 and 9999.
class RecordFields {
  public:
    static std::optional<int> Int(const eng::Json& value);
    static std::optional<float> Float(const eng::Json& value);
    static std::optional<eng::DateTime> Date(const eng::Json& value);

    static bool Read(const eng::Json& object, std::string_view field, int& out);
    static bool Read(const eng::Json& object, std::string_view field, float& out);
    static bool Read(const eng::Json& object, std::string_view field, bool& out);
    static bool Read(const eng::Json& object, std::string_view field, std::string& out);
    static bool Read(const eng::Json& object, std::string_view field, eng::DateTime& out);

    // The field's value, or null when the object lacks it.
    static const eng::Json* Field(const eng::Json& object, std::string_view field);
    // A float as its shortest text reads (0.1f is written as 0.1).
    static eng::Json WriteFloat(float value) { return eng::json::FloatValue(value); }
};
