#pragma once

#include <string>
#include <vector>

#include "core/Json.h"

// One sphere of a saved field: its rank and its local position and rotation under the field's
// sphere container.
struct SerializedSphereData {
    int Rank = 0;
    float PositionX = 0.0f;
    float PositionY = 0.0f;
    float QuaternionX = 0.0f;
    float QuaternionY = 0.0f;
    float QuaternionZ = 0.0f;
    float QuaternionW = 0.0f;

    eng::Json ToJson() const;
    // Missing or wrongly typed fields read as 0; fails only when `json` is no object.
    static bool FromJson(const eng::Json& json, SerializedSphereData& out, std::string& error);

    static eng::Json ListToJson(const std::vector<SerializedSphereData>& spheres);
    // The JSON of ListToJson(spheres), written straight into `out` (cleared first) with the
    // same fields, order and numbers: the field is saved while the game plays, and building the
    // JSON tree of a full glass costs several times a frame's saving budget.
    static void ListToText(const std::vector<SerializedSphereData>& spheres, std::string& out);
    // Fails when `json` is no array or an element is no object.
    static bool ListFromJson(const eng::Json& json, std::vector<SerializedSphereData>& out,
                             std::string& error);

    bool operator==(const SerializedSphereData&) const = default;
};
