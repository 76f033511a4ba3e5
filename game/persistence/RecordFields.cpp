/*
 * Turns JSON values of uncertain type into C++ values without throwing. Field looks a name up,
 * Int, Float and Date check and convert a value, and the Read overloads join the two steps, with
 * the type of `out` picking the conversion. `out` is written only after the conversion has
 * succeeded, so a caller can put its default there first and ignore the result.
 */
#include "persistence/RecordFields.h"

#include <cmath>
#include <cstdint>

namespace {

// 9999-12-31T23:59:59.9999999: the last moment the round-trip text can show.
constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999LL;

}  // namespace

// The pointer leads into `object`, so it holds only while that object lives unchanged. A stored
// null is not a missing field: it gives a pointer to a JSON null.
const eng::Json* RecordFields::Field(const eng::Json& object, std::string_view field) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

std::optional<int> RecordFields::Int(const eng::Json& value) {
    // Unsigned values are taken first because a large one would wrap in an int64:
    // 18446744073709551615 would become -1 and pass the signed range check.
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(INT32_MAX) ? std::optional<int>(static_cast<int>(n))
                                                          : std::nullopt;
    }
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        return n >= INT32_MIN && n <= INT32_MAX ? std::optional<int>(static_cast<int>(n))
                                                : std::nullopt;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The bounds lie just outside the int range because the cast cuts toward zero:
        // 2147483647.9 gives 2147483647 and -2147483648.5 gives -2147483648. NaN fails the
        // comparisons and gives no value.
        return d > -2147483649.0 && d < 2147483648.0 ? std::optional<int>(static_cast<int>(d))
                                                     : std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> RecordFields::Float(const eng::Json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    float f = static_cast<float>(value.get<double>());
    // A double too large for a float, such as 1e300, does not stay finite and is turned down here.
    return std::isfinite(f) ? std::optional<float>(f) : std::nullopt;
}

std::optional<eng::DateTime> RecordFields::Date(const eng::Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    std::optional<eng::DateTime> date = eng::DateTime::Parse(value.get_ref<const std::string&>());
    // The failed parse must be tested first, since `date` then holds nothing to ask for ticks.
    if (!date || date->Ticks() < 0 || date->Ticks() > MAX_TICKS) {
        return std::nullopt;
    }
    return date;
}

bool RecordFields::Read(const eng::Json& object, std::string_view field, int& out) {
    const eng::Json* value = Field(object, field);
    std::optional<int> n = value != nullptr ? Int(*value) : std::nullopt;
    if (n) {
        out = *n;
    }
    return n.has_value();
}

bool RecordFields::Read(const eng::Json& object, std::string_view field, float& out) {
    const eng::Json* value = Field(object, field);
    std::optional<float> f = value != nullptr ? Float(*value) : std::nullopt;
    if (f) {
        out = *f;
    }
    return f.has_value();
}

bool RecordFields::Read(const eng::Json& object, std::string_view field, bool& out) {
    const eng::Json* value = Field(object, field);
    // Only true and false count: a stored 0 or 1 is a number and is refused.
    if (value == nullptr || !value->is_boolean()) {
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool RecordFields::Read(const eng::Json& object, std::string_view field, std::string& out) {
    const eng::Json* value = Field(object, field);
    if (value == nullptr || !value->is_string()) {
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool RecordFields::Read(const eng::Json& object, std::string_view field, eng::DateTime& out) {
    const eng::Json* value = Field(object, field);
    std::optional<eng::DateTime> date = value != nullptr ? Date(*value) : std::nullopt;
    if (date) {
        out = *date;
    }
    return date.has_value();
}
