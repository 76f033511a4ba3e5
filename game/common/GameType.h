#pragma once

// The two ways to play.
enum class GameType : int { Default = 0, Arcade = 1 };

inline const char* GameTypeName(GameType type) {
    return type == GameType::Arcade ? "Arcade" : "Default";
}
