#pragma once

#include <string_view>

namespace VelmoraID {

// The account module's prefabs: the root object "VelmoraCore" (canvas, loading indicator,
// technical-work notice), the four windows by the names the module loads them by, and
// "AccountButton" for game screens. Call once at start-up, before the module starts.
void RegisterAccountPrefabs();

// The account button as a game screen places it: Resources::Instantiate(ACCOUNT_BUTTON, parent)
// gives a green pill button (480 x 132 reference pixels, centred; move its RectTransform) whose
// title follows the sign-in and the language.
inline constexpr std::string_view ACCOUNT_BUTTON = "AccountButton";

}  // namespace VelmoraID
