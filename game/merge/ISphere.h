#pragma once

#include <vector>

#include "draw/Sprite.h"

// What a sphere rank shows: its three face sprites, drawn size and rank.
class ISphere {
  public:
    virtual ~ISphere() = default;
    virtual const std::vector<eng::Sprite>& GetSprites() const = 0;
    virtual void SetSprites(std::vector<eng::Sprite> sprites) = 0;
    virtual float GetScale() const = 0;
    virtual void SetScale(float scale) = 0;
    virtual int GetRank() const = 0;
    virtual void SetRank(int rank) = 0;
};
