/*
 * Converts spheres to JSON and back, singly and as the array that makes up a saved field. There
 * are two ways out: ListToJson builds a tree from ToJson, while ListToText writes the characters
 * itself, so the key names and their order in both must change together. ListFromJson reads the
 * array back through FromJson and fails as a whole if one element is no object.
 */
#include "persistence/SerializedSphereData.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/Json.h"
#include "persistence/RecordFields.h"

eng::Json SerializedSphereData::ToJson() const {
    return eng::Json{
        {"Rank", Rank},
        {"PositionX", RecordFields::WriteFloat(PositionX)},
        {"PositionY", RecordFields::WriteFloat(PositionY)},
        {"QuaternionX", RecordFields::WriteFloat(QuaternionX)},
        {"QuaternionY", RecordFields::WriteFloat(QuaternionY)},
        {"QuaternionZ", RecordFields::WriteFloat(QuaternionZ)},
        {"QuaternionW", RecordFields::WriteFloat(QuaternionW)},
    };
}

bool SerializedSphereData::FromJson(const eng::Json& json, SerializedSphereData& out,
                                    std::string& error) {
    if (!json.is_object()) {
        error = "a SerializedSphereData value must be a JSON object";
        return false;
    }
    SerializedSphereData data;
    // The results are not checked: a failed read leaves the 0 that `data` started with.
    RecordFields::Read(json, "Rank", data.Rank);
    RecordFields::Read(json, "PositionX", data.PositionX);
    RecordFields::Read(json, "PositionY", data.PositionY);
    RecordFields::Read(json, "QuaternionX", data.QuaternionX);
    RecordFields::Read(json, "QuaternionY", data.QuaternionY);
    RecordFields::Read(json, "QuaternionZ", data.QuaternionZ);
    RecordFields::Read(json, "QuaternionW", data.QuaternionW);
    out = data;
    return true;
}

eng::Json SerializedSphereData::ListToJson(const std::vector<SerializedSphereData>& spheres) {
    eng::Json list = eng::Json::array();
    for (const SerializedSphereData& sphere : spheres) {
        list.push_back(sphere.ToJson());
    }
    return list;
}

bool SerializedSphereData::ListFromJson(const eng::Json& json,
                                        std::vector<SerializedSphereData>& out,
                                        std::string& error) {
    if (!json.is_array()) {
        error = "a saved field must be a JSON array";
        return false;
    }
    std::vector<SerializedSphereData> spheres;
    spheres.reserve(json.size());
    for (const eng::Json& element : json) {
        SerializedSphereData sphere;
        // One element that is no object ends the read with FromJson's error. `out` keeps its old
        // content then, since it is replaced only after the last element.
        if (!FromJson(element, sphere, error)) {
            return false;
        }
        spheres.push_back(sphere);
    }
    out = std::move(spheres);
    return true;
}

void SerializedSphereData::ListToText(const std::vector<SerializedSphereData>& spheres,
                                      std::string& out) {
    out.clear();
    // A sphere takes about 130 characters; one reserve keeps the loop free of reallocations, and
    // each sphere is composed on the stack and appended once.
    out.reserve(2 + spheres.size() * 160);
    out.push_back('[');
    // Reused for each sphere. `put` relies on its size, so it must hold the longest possible
    // sphere: the keys, the rank and six floats. A new or longer key has to fit as well.
    char text[16 * eng::json::FLOAT_TEXT_MAX];
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const SerializedSphereData& sphere = spheres[i];
        char* w = text;
        auto put = [&w](std::string_view part) {
            std::memcpy(w, part.data(), part.size());
            w += part.size();
        };
        // The comma goes before every sphere but the first, so nothing has to be trimmed at the
        // end; an empty list gives "[]".
        put(i > 0 ? ",{\"Rank\":" : "{\"Rank\":");
        // The longest int, -2147483648, has 11 characters, so 12 are enough for any rank.
        w = std::to_chars(w, w + 12, sphere.Rank).ptr;
        const std::pair<std::string_view, float> fields[] = {
            {",\"PositionX\":", sphere.PositionX},     {",\"PositionY\":", sphere.PositionY},
            {",\"QuaternionX\":", sphere.QuaternionX}, {",\"QuaternionY\":", sphere.QuaternionY},
            {",\"QuaternionZ\":", sphere.QuaternionZ}, {",\"QuaternionW\":", sphere.QuaternionW}};
        for (const auto& [key, value] : fields) {
            put(key);
            // The returned character count moves `w` to where the next key starts.
            w += eng::json::FormatFloat(value, w);
        }
        *w++ = '}';
        // The text has no closing zero, so its length comes from how far `w` has moved.
        out.append(text, static_cast<std::size_t>(w - text));
    }
    out.push_back(']');
}
