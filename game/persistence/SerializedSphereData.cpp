#include "persistence/SerializedSphereData.h"

#include <charconv>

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
    // A sphere takes about 130 characters; one reserve keeps the loop free of reallocations.
    out.reserve(2 + spheres.size() * 160);
    out.push_back('[');
    char rank[16];
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const SerializedSphereData& sphere = spheres[i];
        if (i > 0) {
            out.push_back(',');
        }
        out.append("{\"Rank\":");
        auto [end, ec] = std::to_chars(rank, rank + sizeof rank, sphere.Rank);
        out.append(rank, ec == std::errc{} ? end : rank);
        out.append(",\"PositionX\":");
        eng::json::AppendFloat(out, sphere.PositionX);
        out.append(",\"PositionY\":");
        eng::json::AppendFloat(out, sphere.PositionY);
        out.append(",\"QuaternionX\":");
        eng::json::AppendFloat(out, sphere.QuaternionX);
        out.append(",\"QuaternionY\":");
        eng::json::AppendFloat(out, sphere.QuaternionY);
        out.append(",\"QuaternionZ\":");
        eng::json::AppendFloat(out, sphere.QuaternionZ);
        out.append(",\"QuaternionW\":");
        eng::json::AppendFloat(out, sphere.QuaternionW);
        out.push_back('}');
    }
    out.push_back(']');
}
