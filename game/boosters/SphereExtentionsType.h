#pragma once

// Kinds of sphere extension. Only Explode has a behaviour; the others name kinds to come.
enum class SphereExtentionsType : int { Explode = 0, Sticky = 1, Boost = 2 };

inline const char* SphereExtentionsTypeName(SphereExtentionsType type) {
    switch (type) {
        case SphereExtentionsType::Explode:
            return "Explode";
        case SphereExtentionsType::Sticky:
            return "Sticky";
        case SphereExtentionsType::Boost:
            return "Boost";
    }
    return "Explode";
}
