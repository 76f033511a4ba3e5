#include "persistence/SpheresRuntimeData.h"

SpheresRuntimeData::SpheresRuntimeData(const std::vector<const ISavedSphere*>& views, int score)
    : _score(score) {
    for (const ISavedSphere* view : views) {
        if (view != nullptr) {
            Append(*view);
        }
    }
}

void SpheresRuntimeData::Append(const ISavedSphere& sphere) {
    if (sphere.SavedBodyIsStatic()) {
        return;
    }
    eng::Vector3 position = sphere.SavedLocalPosition();
    eng::Quaternion rotation = sphere.SavedLocalRotation();
    _datas.push_back(SerializedSphereData{sphere.SavedRank(), position.x, position.y, rotation.x,
                                          rotation.y, rotation.z, rotation.w});
}
