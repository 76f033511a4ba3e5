#pragma once

namespace mg::assetgen {

class AssetWriter;

// White glyph icons with a dark outline and soft drop, 128x128, made to sit on any button:
// icon_play, icon_settings, icon_leaderboard, icon_share, icon_home, icon_close, icon_sound_on/off,
// icon_music_on/off, icon_vibration, icon_restart, icon_back, icon_arrow_left/right, icon_lock,
// icon_ad, icon_plus, icon_check, icon_games, icon_account, icon_language, icon_info, icon_pause.
void GenerateIcons(AssetWriter& out);

}  // namespace mg::assetgen
