#pragma once

#include <optional>
#include <string_view>

#include "input/InputEvents.h"

namespace eng {

// The names automation scripts give keys and pad controls, lower case: "left", "enter",
// "space", "escape", "f11", "a".."z", "0".."9"; pad buttons "a" "b" "x" "y" (by the common
// layout's place: a is the bottom one), "back", "guide", "start", "leftstick", "rightstick",
// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; axes "leftx", "lefty",
// "rightx", "righty", "lefttrigger", "righttrigger".
std::optional<KeyCode> KeyFromName(std::string_view name);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

}  // namespace eng
