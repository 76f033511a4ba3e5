#pragma once

#include <string>
#include <vector>

#include "draw/Sprite.h"

// One rank of the catalogue. Sprites: index 0 for face state 1, 1 for state 2, 2 for state 3.
class SphereData {
  public:
    SphereData() = default;
    SphereData(float scale, int rank, int score) : Scale(scale), Rank(rank), Score(score) {}

    std::vector<eng::Sprite> Sprites;
    // Logical sprite names the catalogue asset gives; resolved into Sprites when the scene loads.
    std::vector<std::string> SpriteNames;
    float Scale = 0.0f;
    int Rank = 0;
    int Score = 0;
};
