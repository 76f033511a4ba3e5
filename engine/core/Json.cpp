/*
 * Moves values between JSON and the engine's types. The Read overloads look a field up through
 * Field, check its JSON type and write the result only on success, so a caller can preset a
 * default and ignore a false return. In the other direction, Write builds JSON with floats passed
 * through FloatValue, while FormatFloat and AppendFloat produce number text directly, without a
 * JSON value. Parse and Dump wrap the library so that malformed text and invalid UTF-8 do not
 * throw.
 */
#include "core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace eng::json {
namespace {

// Null stands for both a missing field and a parent that is not an object, so the readers need no
// separate check.
const Json* Field(const Json& object, std::string_view field) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

bool Read(const Json& object, std::string_view field, int& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_number()) {
        return false;
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        // The range is tested before the cast, because casting an out-of-range double to int is
        // undefined. The negated form also rejects NaN, for which both comparisons are false.
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
            return false;
        }
        // Drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3.
        out = static_cast<int>(d);
        return true;
    }
    long long n = v->is_number_unsigned() ? static_cast<long long>(v->get<unsigned long long>())
                                          : v->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) {
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool Read(const Json& object, std::string_view field, long long& out) {
    const Json* v = Field(object, field);
    // Stricter than the int overload: a number written as 5.0 is a float in JSON terms and is
    // refused here.
    if (v == nullptr || !v->is_number_integer()) {
        return false;
    }
    out = v->get<long long>();
    return true;
}

bool Read(const Json& object, std::string_view field, float& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_number()) {
        return false;
    }
    out = static_cast<float>(v->get<double>());
    return true;
}

bool Read(const Json& object, std::string_view field, double& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_number()) {
        return false;
    }
    out = v->get<double>();
    return true;
}

bool Read(const Json& object, std::string_view field, bool& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_boolean()) {
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool Read(const Json& object, std::string_view field, std::string& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_string()) {
        return false;
    }
    out = v->get<std::string>();
    return true;
}

// An explicit null counts as a successful read of an empty string, while a missing field returns
// false and leaves out alone.
bool ReadNullable(const Json& object, std::string_view field, std::string& out) {
    const Json* v = Field(object, field);
    if (v != nullptr && v->is_null()) {
        out.clear();
        return true;
    }
    return Read(object, field, out);
}

bool Read(const Json& object, std::string_view field, DateTime& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_string()) {
        return false;
    }
    auto parsed = DateTime::Parse(v->get_ref<const std::string&>());
    if (!parsed) {
        return false;
    }
    out = *parsed;
    return true;
}

bool Read(const Json& object, std::string_view field, Vector3& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_object()) {
        return false;
    }
    // Filled as a local first, so a vector with x but no y leaves out untouched.
    Vector3 r;
    if (!Read(*v, "x", r.x) || !Read(*v, "y", r.y)) {
        return false;
    }
    // The result is ignored because z is optional: {"x":1,"y":2} is accepted and r.z keeps its
    // initial value.
    Read(*v, "z", r.z);
    out = r;
    return true;
}

bool Read(const Json& object, std::string_view field, Quaternion& out) {
    const Json* v = Field(object, field);
    if (v == nullptr || !v->is_object()) {
        return false;
    }
    Quaternion q;
    if (!Read(*v, "x", q.x) || !Read(*v, "y", q.y) || !Read(*v, "z", q.z) || !Read(*v, "w", q.w)) {
        return false;
    }
    out = q;
    return true;
}

// Goes through the shortest text that identifies the float. A direct cast of 0.1f would give
// 0.10000000149011612 as a double; the text "0.1" read back gives 0.1, which dumps as briefly.
// Infinity and NaN, which JSON cannot express, become 0.
double FloatValue(float value) {
    if (!std::isfinite(value)) {
        return 0.0;
    }
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc{}) {
        return static_cast<double>(value);
    }
    double d = 0.0;
    std::from_chars(buf.data(), end, d);
    return d;
}

// Returns the number of characters written and adds no terminator; out must have room for
// FLOAT_TEXT_MAX characters.
std::size_t FormatFloat(float value, char* out) {
    char* w = out;
    auto put = [&w](const char* text, std::size_t n) {
        std::memcpy(w, text, n);
        w += n;
    };
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    // Zero has no significant digits for the layout below to work on, so it is written here, with
    // its sign kept.
    if (value == 0.0f) {
        std::signbit(value) ? put("-0.0", 4) : put("0.0", 3);
        return static_cast<std::size_t>(w - out);
    }
    // FloatValue's text (to_chars' shortest, fixed or scientific), reduced to its significant
    // digits and the place of the point, then laid out as the JSON library lays out a double:
    // plain with ".0" up to 15 integer digits, "0.000ddd" down to 1e-4, otherwise "d.ddde+XX".
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) {
        put("0.0", 3);
        return static_cast<std::size_t>(w - out);
    }
    const char* p = buf;
    if (*p == '-') {
        *w++ = '-';
        ++p;
    }
    char digits[32];
    int k = 0;
    int pointAt = -1;  // digits of the text before its point
    int leadingZeros = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            pointAt = k + leadingZeros;
        } else if (*p == '0' && k == 0) {
            ++leadingZeros;
        } else {
            digits[k++] = *p;
        }
    }
    // Text without a point, such as "1500000", has its point after the last digit.
    if (pointAt < 0) {
        pointAt = k + leadingZeros;
    }
    int exponent = 0;
    if (p < end) {
        // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
        // read.
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
    }
    // Runs after pointAt is fixed, so trimming "1500000" to "15" does not move the point.
    while (k > 1 && digits[k - 1] == '0') {
        --k;
    }
    // Zero or negative when the value is below 0.1 or 1: "0.05" has pointAt 1 and two leading
    // zeros, so n is -1, and "0.5" gives 0.
    const int n = pointAt - leadingZeros + exponent;  // digits before the point
    const auto count = [](int c) { return static_cast<std::size_t>(c); };
    // Whole numbers: digits "15" with n = 7 get five zeros and ".0", giving 1500000.0.
    if (k <= n && n <= 15) {
        put(digits, count(k));
        std::memset(w, '0', count(n - k));
        w += n - k;
        put(".0", 2);
    } else if (0 < n && n <= 15) {
        put(digits, count(n));
        *w++ = '.';
        put(digits + n, count(k - n));
    } else if (-4 < n && n <= 0) {
        put("0.", 2);
        std::memset(w, '0', count(-n));
        w += -n;
        put(digits, count(k));
    } else {
        *w++ = digits[0];
        if (k > 1) {
            *w++ = '.';
            put(digits + 1, count(k - 1));
        }
        // Scientific form has one digit before the point, so the exponent is one less than n:
        // 1e-05 has n = -4 and e = -5.
        const int e = n - 1;
        *w++ = 'e';
        *w++ = e < 0 ? '-' : '+';
        const int magnitude = e < 0 ? -e : e;
        // The exponent is padded to at least two digits.
        if (magnitude < 10) {
            *w++ = '0';
        }
        w = std::to_chars(w, w + 4, magnitude).ptr;
    }
    return static_cast<std::size_t>(w - out);
}

void AppendFloat(std::string& out, float value) {
    char text[FLOAT_TEXT_MAX];
    out.append(text, FormatFloat(value, text));
}

Json Write(const Vector3& v) {
    return Json{{"x", FloatValue(v.x)}, {"y", FloatValue(v.y)}, {"z", FloatValue(v.z)}};
}

Json Write(const Quaternion& q) {
    return Json{{"x", FloatValue(q.x)},
                {"y", FloatValue(q.y)},
                {"z", FloatValue(q.z)},
                {"w", FloatValue(q.w)}};
}

Json Write(const DateTime& d) {
    return d.ToIsoString();
}

// The counterpart of ReadNullable: an empty string is written as null and read back as empty.
Json NullableString(const std::string& s) {
    return s.empty() ? Json(nullptr) : Json(s);
}

std::optional<Json> Parse(std::string_view text) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::string Dump(const Json& value) {
    // Writes one line without indentation. Invalid UTF-8 is replaced by the Unicode replacement
    // character, where the library's default handler would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng::json

namespace eng::json {

// Lists each repeated key once, in the order the repeats are met: {"a":1,"b":2,"a":3,"a":4} gives
// just "a". The parsed object cannot show this, as it holds one value per key, so the keys are
// caught during parsing.
std::vector<std::string> DuplicateTopLevelKeys(std::string_view text) {
    std::vector<std::string> duplicates;
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> reported;
    bool rootIsObject = false;
    auto noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start && depth == 0) {
            rootIsObject = true;
        } else if (event == Json::parse_event_t::key && depth == 1 && rootIsObject) {
            const std::string& key = parsed.get_ref<const std::string&>();
            // The first insert fails on a repeat; the second succeeds only for the first repeat of
            // that key.
            if (!seen.insert(key).second && reported.insert(key).second) {
                duplicates.push_back(key);
            }
        }
        // Nothing below the top level is kept: only the keys matter here.
        return depth == 0 || event == Json::parse_event_t::key;
    };
    Json parsed = Json::parse(text, noteKeys, false);
    // Malformed text gives an empty list, even if repeats were noted before the error.
    if (parsed.is_discarded()) {
        return {};
    }
    return duplicates;
}

}  // namespace eng::json
