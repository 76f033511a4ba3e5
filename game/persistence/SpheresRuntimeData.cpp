/*
 * Fills the saved list from live spheres: Collect clears it and hands the non-null views to
 * Append, which adds those whose body is not static.
 */
#include "persistence/SpheresRuntimeData.h"

SpheresRuntimeData::SpheresRuntimeData(const std::vector<const ISavedSphere*>& views, int score)
    : _score(score) {
    Collect(views, _datas);
}

void SpheresRuntimeData::Append(const ISavedSphere& sphere,
                                std::vector<SerializedSphereData>& out) {
    if (sphere.SavedBodyIsStatic()) {
        return;
    }
    eng::Vector3 position = sphere.SavedLocalPosition();
    eng::Quaternion rotation = sphere.SavedLocalRotation();
    // The values follow the member order of SerializedSphereData; position.z is not saved.
    out.push_back(SerializedSphereData{sphere.SavedRank(), position.x, position.y, rotation.x,
                                       rotation.y, rotation.z, rotation.w});
}
