#pragma once

#include <vector>

#include "persistence/ISavedSphere.h"
#include "persistence/SerializedSphereData.h"

// A field as it is saved: the spheres in play, in the given order, and the running score.
// Built when saving; not stored itself.
class SpheresRuntimeData {
  public:
    SpheresRuntimeData() = default;
    // Takes every sphere whose body is not static; null entries are skipped.
    SpheresRuntimeData(const std::vector<const ISavedSphere*>& views, int score);
    // Any range of pointers (or checked references) to sphere views.
    template <class Views>
    SpheresRuntimeData(const Views& views, int score) : _score(score) {
        Collect(views, _datas);
    }
    // The saved spheres of `views` into `out` (cleared first; its capacity is kept).
    template <class Views>
    static void Collect(const Views& views, std::vector<SerializedSphereData>& out) {
        out.clear();
        for (const auto& view : views) {
            if (view) {
                Append(*view, out);
            }
        }
    }

    const std::vector<SerializedSphereData>& GetDatas() const { return _datas; }
    int GetScore() const { return _score; }

  private:
    static void Append(const ISavedSphere& sphere, std::vector<SerializedSphereData>& out);

    std::vector<SerializedSphereData> _datas;
    int _score = 0;
};
