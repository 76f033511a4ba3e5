#pragma once
#include "Synth.h"

#include <string>

namespace mg::assetgen {

class AssetWriter;

// A seamless loop: its last sample runs straight into its first (notes that ring past the end are
// wrapped onto the start), normalised to about -14 dBFS RMS.
struct MusicLoop {
    std::string Name;
    double Bpm;
    int Bars;
    synth::Buffer Samples;
};

MusicLoop MakeMenuMusic();
MusicLoop MakeGameMusic();
// music_menu and music_game.
void GenerateMusic(AssetWriter& out);

}  // namespace mg::assetgen
