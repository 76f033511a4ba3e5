#include "persistence/SerializedSphereData.h"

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
