#pragma once

// How a tutorial step advances: by taps on the next button only, or (with a zone) by what the
// player does in the highlighted zone.
enum class TutorType : int { TextOnly = 0, Interactive = 1 };

inline const char* TutorTypeName(TutorType type) {
    return type == TutorType::Interactive ? "Interactive" : "TextOnly";
}
