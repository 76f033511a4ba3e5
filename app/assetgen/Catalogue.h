#pragma once
#include <array>
#include <string>
#include <string_view>

namespace mg::assetgen {

// The game's fixed content counts (ranks, faces, sound types). Changing one changes the manifest.
inline constexpr int RANK_COUNT = 11;  // ranks 0..10
inline constexpr int FACE_COUNT = 3;   // face states 1..3 (idle, drag/blink, hit/lost)
inline constexpr int MOUTH_COUNT = 4;  // LeapSingHelper mouth shapes 0..3
inline constexpr int SPHERE_SIZE = 256;
inline constexpr double SPHERE_RADIUS = 114;  // body circle radius inside the sphere sprite, pixels

// SoundType names in enum order; the file of value i is sfx_<SOUND_TYPES[i]>.wav.
inline constexpr std::array<std::string_view, 12> SOUND_TYPES = {
    "Buy",   "Drop", "Lose",   "Tap",    "Up",     "Up2",
    "Slime", "Win",  "BlowUp", "Brick1", "Brick2", "Brick3"};

inline constexpr std::array<std::string_view, 4> BOOSTERS = {"Destroy", "Upgrade", "Reroll",
                                                             "Slime"};

inline std::string SphereName(int rank, int face) {
    return "sphere_" + std::to_string(rank) + "_face_" + std::to_string(face);
}
// The part of a face that turns with the sphere (its light stays with the upright body).
inline std::string SphereFeaturesName(int rank, int face) {
    return "sphere_" + std::to_string(rank) + "_features_" + std::to_string(face);
}
inline std::string SphereBodyName(int rank) {
    return "sphere_" + std::to_string(rank) + "_body";
}

}  // namespace mg::assetgen
