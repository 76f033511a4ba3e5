#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Finds sounds and music tracks in the generated assets manifest ("manifest.json" at an asset
// root: {"sounds": {name: {"path", "seconds"}}, "music": {...}}). Roots are searched in order.
class AudioManifest {
  public:
    struct Entry {
        std::string Path;  // absolute file path
        double Seconds = 0.0;
    };

    // Nothing when no root's manifest names the clip; an unreadable manifest is skipped with a
    // warning.
    static std::optional<Entry> Find(std::string_view name);
};

}  // namespace eng
