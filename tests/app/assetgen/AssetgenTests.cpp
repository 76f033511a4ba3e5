// What would break the game if the generated assets were wrong: a SoundType without a sound, a rank
// without its three faces, a manifest entry whose file is missing, unreadable, blank or silent,
// ranks that look alike, a music loop that clicks at its seam, output that changes from run to run.
#include "AppIconArt.h"
#include "Generator.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Paths in the manifest are relative to this folder, which the build passes in as a macro.
const fs::path ROOT = MG_GENERATED_ASSETS_DIR;

// Independent of the generator's own lists on purpose: these are the game's sound types.
const std::array<const char*, 12> SOUND_TYPES = {"Buy",    "Drop",   "Lose",   "Tap",
                                                 "Up",     "Up2",    "Slime",  "Win",
                                                 "BlowUp", "Brick1", "Brick2", "Brick3"};
// Ranks count from 0, so the sprite names run from sphere_0 to sphere_10.
constexpr int RANKS = 11;

// A file that can't be opened gives an empty string and no error, so a caller that needs the file
// to exist has to check the size.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Parsed on the first call and shared by all tests after that. The `false` turns parse exceptions
// off: a missing or broken file gives a discarded value, which has to be ruled out with
// is_discarded() before anything is looked up in it.
const json& Manifest() {
    static const json m = [] {
        std::ifstream f(ROOT / "manifest.json");
        return json::parse(f, nullptr, false);
    }();
    return m;
}

// Reads the byte order of PNG: 00 00 01 00 gives 256. Each byte goes through unsigned char first,
// since a plain char above 0x7F may be negative and would fill the upper bits with ones. The
// caller makes sure that four bytes exist at the offset.
std::uint32_t Be32(const std::string& d, size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}
// Reads the byte order of WAV, starting from the last and highest byte: 44 AC 00 00 becomes
// 0xAC44, which is 44100. The result holds four bytes at most.
std::uint32_t Le(const std::string& d, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<size_t>(i)]);
    return v;
}

// Either Error is set and Samples is empty, or Error is empty and Samples holds the whole clip.
struct Pcm {
    std::string Error;  // empty when the header is a 16-bit mono 44.1 kHz PCM WAV
    std::vector<std::int16_t> Samples;
};

// Accepts only the plain layout with a 44-byte header, "fmt " at 12 and "data" at 36. A WAV with
// further chunks in between is valid elsewhere but an error here, because all offsets are fixed.
// The size test comes first so that the header reads below stay inside the string.
Pcm ReadWav(const fs::path& p) {
    const std::string d = ReadAll(p);
    Pcm out;
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0 ||
        d.compare(12, 4, "fmt ") != 0)
        return {"not a RIFF/WAVE file", {}};
    // Offset 20 holds the format tag, where 1 is PCM, 22 the channel count, 24 the sample rate and
    // 34 the bits per sample.
    if (Le(d, 20, 2) != 1 || Le(d, 22, 2) != 1 || Le(d, 24, 4) != 44100 || Le(d, 34, 2) != 16)
        return {"not PCM mono 44100 Hz 16-bit", {}};
    // The data must fill the file exactly, which catches both a cut-off file and trailing bytes:
    // one second of sound is 88200 bytes of data in a file of 88244.
    if (d.compare(36, 4, "data") != 0 || Le(d, 40, 4) + 44 != d.size())
        return {"bad data chunk", {}};
    out.Samples.resize((d.size() - 44) / 2);
    // The samples are copied as they lie in the file, low byte first, so this relies on a
    // little-endian machine.
    std::memcpy(out.Samples.data(), d.data() + 44, out.Samples.size() * 2);
    return out;
}

// Pixels lie row by row without padding, so (x, y) is at y * W + x. After a failed read W and H
// are 0 and Px is empty, which is how the tests notice it.
struct Rgba {
    std::vector<std::uint32_t> Px;  // premultiplied ARGB
    int W = 0, H = 0;
};

Rgba ReadPng(const fs::path& p) {
    // On failure cairo returns a surface in an error state, not a null pointer, so the status
    // tells success and the surface is destroyed on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.string().c_str());
    Rgba out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        out.W = cairo_image_surface_get_width(s);
        out.H = cairo_image_surface_get_height(s);
        // A row in memory may be longer than W * 4 bytes, so rows are found by stride; the padding
        // is dropped on the way into Px.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < out.H; ++y)
            for (int x = 0; x < out.W; ++x) {
                std::uint32_t v;
                // Cairo keeps a pixel as one 32-bit number in the machine's own byte order, so
                // after this copy alpha is in the top byte on any machine.
                std::memcpy(&v, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4,
                            4);
                out.Px.push_back(v);
            }
    }
    cairo_surface_destroy(s);
    return out;
}

// Mean straight colour of the opaque pixels of a sprite (0..255 per channel).
std::array<double, 3> MeanColor(const Rgba& img) {
    std::array<double, 3> sum{0, 0, 0};
    double n = 0;
    for (std::uint32_t v : img.Px) {
        const double a = (v >> 24) & 0xFF;
        // The channels are premultiplied, so a translucent pixel would count as darker than its
        // real colour. From 250 up the difference is small enough to use the values without
        // dividing by alpha.
        if (a < 250)
            continue;
        sum[0] += (v >> 16) & 0xFF;
        sum[1] += (v >> 8) & 0xFF;
        sum[2] += v & 0xFF;
        ++n;
    }
    // Without a single opaque pixel this divides by 1 and gives black, where 0 / 0 would give NaN
    // and spoil the distances computed from it.
    for (double& c : sum)
        c /= std::max(1.0, n);
    return sum;
}

// Checks names only. Whether the files behind them exist and hold anything is left to the
// AssetFiles tests, which walk the manifest's own entries and so can't notice one that is absent.
TEST(AssetManifest, NamesEverythingTheGameLoads) {
    const json& m = Manifest();
    // Has to be an ASSERT: the lookups below make no sense on a discarded value.
    ASSERT_FALSE(m.is_discarded()) << "manifest.json missing or not JSON in " << ROOT;
    for (const char* t : SOUND_TYPES)
        EXPECT_TRUE(m["sounds"].contains(std::string("sfx_") + t))
            << "no sound for SoundType " << t;
    for (int r = 0; r < RANKS; ++r) {
        const std::string p = "sphere_" + std::to_string(r);
        EXPECT_TRUE(m["sprites"].contains(p + "_body")) << p;
        for (int f = 1; f <= 3; ++f)
            EXPECT_TRUE(m["sprites"].contains(p + "_face_" + std::to_string(f)))
                << p << " face " << f;
    }
    for (const char* b : {"Destroy", "Upgrade", "Reroll", "Slime"})
        EXPECT_TRUE(m["sprites"].contains(std::string("booster_") + b)) << b;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(m["sprites"].contains("mouth_" + std::to_string(i)));
    for (const char* name : {"glass_back",
                             "glass_wall",
                             "glass_floor",
                             "fail_line",
                             "spawn_marker",
                             "next_marker",
                             "bg_game",
                             "bg_menu",
                             "ui_button_green",
                             "ui_button_blue",
                             "ui_button_orange",
                             "ui_button_red",
                             "ui_button_grey",
                             "ui_panel",
                             "coin",
                             "star",
                             "gift",
                             "crown",
                             "trophy",
                             "ui_bar_frame",
                             "ui_bar_fill",
                             "ui_slider_knob",
                             "ui_toggle_on",
                             "ui_toggle_off",
                             "icon_lock",
                             "roadmap_node_done",
                             "roadmap_node_current",
                             "roadmap_node_locked",
                             "mascot_cat",
                             "block",
                             "block_crack_1",
                             "block_crack_2",
                             "block_crack_3",
                             "boss",
                             "chest",
                             "icon_ad",
                             "icon_play",
                             "icon_settings",
                             "icon_leaderboard",
                             "icon_share",
                             "icon_home",
                             "icon_close",
                             "icon_sound_on",
                             "icon_music_on",
                             "icon_vibration",
                             "icon_restart",
                             "particle_glow",
                             "particle_star",
                             "particle_spark",
                             "particle_slime",
                             "particle_confetti"})
        EXPECT_TRUE(m["sprites"].contains(name)) << name;
    EXPECT_TRUE(m["music"].contains("music_menu"));
    EXPECT_TRUE(m["music"].contains("music_game"));
}

// Compares three sources for each sprite: the manifest entry, the raw PNG header and the picture
// as cairo decodes it.
TEST(AssetFiles, EverySpriteIsAReadableNonBlankPngOfTheStatedSize) {
    const json& m = Manifest();
    ASSERT_FALSE(m.is_discarded());
    for (auto it = m["sprites"].begin(); it != m["sprites"].end(); ++it) {
        SCOPED_TRACE(it.key());
        const json& e = it.value();
        const fs::path file = ROOT / e["path"].get<std::string>();
        // 24 bytes reach just far enough: 8 of signature, 8 for the length and type of the first
        // chunk, then width at 16 and height at 20. A missing file gives an empty string and stops
        // at the size check below.
        const std::string head = ReadAll(file).substr(0, 24);
        ASSERT_EQ(head.size(), 24u) << file;
        ASSERT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const int w = e["size"][0], h = e["size"][1];
        EXPECT_EQ(Be32(head, 16), static_cast<std::uint32_t>(w));
        EXPECT_EQ(Be32(head, 20), static_cast<std::uint32_t>(h));
        const double px = e["pivot"][0], py = e["pivot"][1];
        // Both edges are allowed, so a pivot on the right or bottom border of the sprite passes.
        EXPECT_TRUE(px >= 0 && px <= w && py >= 0 && py <= h) << "pivot outside the sprite";
        // Borders 0 and 2 share the width and must leave at least one column between them, while 1
        // and 3 may use up the height. For a sprite of 64 by 64, 32 + 32 fails across but passes
        // down.
        if (e.contains("border")) {
            const auto& b = e["border"];
            EXPECT_LT(b[0].get<int>() + b[2].get<int>(), w)
                << "9-slice borders leave no stretchable middle";
            EXPECT_LE(b[1].get<int>() + b[3].get<int>(), h);
        }
        const Rgba img = ReadPng(file);
        // A picture cairo can't decode has width 0 and ends the test here.
        ASSERT_EQ(img.W, w);
        // Counts whole pixel values, alpha included, so shades and soft edges both add to the
        // number. Nine different values are the least that passes.
        std::set<std::uint32_t> distinct(img.Px.begin(), img.Px.end());
        EXPECT_GT(distinct.size(), 8u) << "flat or nearly flat image";
        // Glass panes are translucent by design, but every sprite must show something clearly.
        EXPECT_TRUE(std::any_of(img.Px.begin(), img.Px.end(), [](std::uint32_t v) {
            return (v >> 24) > 100;
        })) << "nothing visible: the sprite would not show";
    }
}

// Sounds and music go through the same checks, apart from their length and the rest at both ends,
// which is asked of the one-shots only: a loop is judged by its seam in the next test.
TEST(AssetFiles, EverySoundIsAShortAudibleCleanWav) {
    const json& m = Manifest();
    ASSERT_FALSE(m.is_discarded());
    for (const char* group : {"sounds", "music"})
        for (auto it = m[group].begin(); it != m[group].end(); ++it) {
            SCOPED_TRACE(it.key());
            const Pcm pcm = ReadWav(ROOT / it.value()["path"].get<std::string>());
            ASSERT_EQ(pcm.Error, "");
            ASSERT_EQ(pcm.Samples.size(), it.value()["samples"].get<size_t>());
            // In samples, a sound may have 2205 to 26460, and a music track needs at least 882000.
            const double seconds = pcm.Samples.size() / 44100.0;
            if (std::string(group) == "sounds") {
                EXPECT_GE(seconds, 0.05);
                EXPECT_LE(seconds, 0.6);
            } else {
                EXPECT_GE(seconds, 20.0);
                EXPECT_LE(seconds, 40.0);
            }
            int peak = 0, clipped = 0;
            double sum = 0;
            // The samples are widened to int before abs, as 32768, the magnitude of the lowest
            // sample, doesn't fit 16 bits. Both ends of the range count as clipped.
            for (std::int16_t s : pcm.Samples) {
                peak = std::max(peak, std::abs(static_cast<int>(s)));
                clipped += std::abs(static_cast<int>(s)) >= 32767;
                sum += s;
            }
            // An integer division: the loudest sample has to exceed 4095, an eighth of full scale.
            EXPECT_GT(peak, 32767 / 8) << "silent or nearly silent";
            EXPECT_EQ(clipped, 0) << "clipped samples";
            // The mean of a wave that swings evenly around zero is near 0. The 100 allowed here is
            // about 0.3 % of full scale.
            EXPECT_LT(std::abs(sum / static_cast<double>(pcm.Samples.size())), 100.0)
                << "DC offset";
            if (std::string(group) == "sounds") {
                // A one-shot starts and ends at rest, or it clicks when the source starts or stops.
                EXPECT_LT(std::abs(pcm.Samples.front()), 300);
                EXPECT_LT(std::abs(pcm.Samples.back()), 300);
            }
        }
}

TEST(AssetMusic, LoopsJoinWithoutAClickAndSitNearMinus14dBFS) {
    const json& m = Manifest();
    ASSERT_FALSE(m.is_discarded());
    ASSERT_GE(m["music"].size(), 2u);
    for (auto it = m["music"].begin(); it != m["music"].end(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_TRUE(it.value()["loop"].get<bool>());
        const Pcm pcm = ReadWav(ROOT / it.value()["path"].get<std::string>());
        ASSERT_EQ(pcm.Error, "");
        const auto& s = pcm.Samples;
        // The jump across the seam must look like any other step of the waveform near it.
        const int seam = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
        int typical = 0;
        // Takes the largest of 63 steps at the start and 63 at the end. The backward walk reaches
        // index size - 64, so the clip needs at least 64 samples.
        for (size_t i = 1; i < 64; ++i) {
            typical =
                std::max(typical, std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1])));
            typical = std::max(typical, std::abs(static_cast<int>(s[s.size() - i]) -
                                                 static_cast<int>(s[s.size() - i - 1])));
        }
        // The floor of 200 keeps quiet ends from failing over tiny steps: with a typical step of
        // 30 the seam may be 200, with 300 it may be 600.
        EXPECT_LE(seam, std::max(typical * 2, 200))
            << "seam jump " << seam << " vs neighbouring steps " << typical;
        // An absolute cap of 654, for tracks whose own steps are large: a typical step of 400
        // would otherwise allow 800.
        EXPECT_LT(seam, 32768 / 50);
        // Summed as double, since one loud sample squared is already near 2^30 and a track has
        // close to a million samples or more.
        double sq = 0;
        for (std::int16_t v : s)
            sq += static_cast<double>(v) * v;
        // Measures the RMS level against full scale. An RMS of about 6538 is -14 dB, and the
        // tolerance lets through roughly 5500 to 7770.
        const double rmsDb =
            20 * std::log10(std::sqrt(sq / static_cast<double>(s.size())) / 32768.0);
        EXPECT_NEAR(rmsDb, -14.0, 1.5);
    }
}

// Two separate questions: within a rank the three faces must differ pixel by pixel, and between
// ranks the mean colours must lie apart.
TEST(AssetSpheres, RanksLookDistinctAndFacesDiffer) {
    const json& m = Manifest();
    ASSERT_FALSE(m.is_discarded());
    std::vector<std::array<double, 3>> colors;
    for (int r = 0; r < RANKS; ++r) {
        SCOPED_TRACE("rank " + std::to_string(r));
        std::array<Rgba, 3> faces;
        for (int f = 1; f <= 3; ++f)
            faces[static_cast<size_t>(f - 1)] = ReadPng(
                ROOT /
                m["sprites"]["sphere_" + std::to_string(r) + "_face_" + std::to_string(f)]["path"]
                    .get<std::string>());
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                // Equal sizes keep the index below in range. Two unreadable files would pass here
                // as empty, but then fail for having no differing pixels.
                ASSERT_EQ(faces[static_cast<size_t>(a)].Px.size(),
                          faces[static_cast<size_t>(b)].Px.size());
                size_t differing = 0;
                for (size_t i = 0; i < faces[static_cast<size_t>(a)].Px.size(); ++i)
                    differing +=
                        faces[static_cast<size_t>(a)].Px[i] != faces[static_cast<size_t>(b)].Px[i];
                EXPECT_GT(differing, 500u)
                    << "face " << a + 1 << " and face " << b + 1 << " look the same";
            }
        // The first face stands for the rank's colour, which makes 11 colours and 55 pairs to
        // compare.
        colors.push_back(MeanColor(faces[0]));
    }
    for (size_t a = 0; a < colors.size(); ++a)
        for (size_t b = a + 1; b < colors.size(); ++b) {
            // The straight-line distance in RGB: ranks that differ by 30 in one channel only are
            // too close, while 30 in two channels gives about 42 and passes.
            const double d = std::hypot(colors[a][0] - colors[b][0], colors[a][1] - colors[b][1],
                                        colors[a][2] - colors[b][2]);
            EXPECT_GT(d, 40.0) << "ranks " << a << " and " << b << " have nearly the same colour";
        }
}

// Turned, a sphere is drawn as its upright body and its turning features: laid over the body at
// its frame, the features must give back the whole face picture.
TEST(AssetSpheres, BodyAndFeaturesComposeTheFace) {
    const json& m = Manifest();
    ASSERT_FALSE(m.is_discarded());
    const json& sprites = m["sprites"];
    for (int r = 0; r < RANKS; ++r) {
        for (int f = 1; f <= 3; ++f) {
            const std::string name = "sphere_" + std::to_string(r) + "_face_" + std::to_string(f);
            SCOPED_TRACE(name);
            const json& entry = sprites[name];
            // Both keys hold the names of other sprites in the manifest, not paths, so they are
            // looked up once more to get at the files.
            ASSERT_TRUE(entry.contains("upright") && entry.contains("turning"));
            const Rgba whole = ReadPng(ROOT / entry["path"].get<std::string>());
            Rgba composed = ReadPng(
                ROOT / sprites[entry["upright"].get<std::string>()]["path"].get<std::string>());
            const Rgba part = ReadPng(
                ROOT / sprites[entry["turning"].get<std::string>()]["path"].get<std::string>());
            // The frame is x, y, width and height in pixels of the face picture. The features are
            // stored cropped to it, so their size must match its last two numbers.
            const std::array<int, 4> frame = entry["turning_frame"].get<std::array<int, 4>>();
            ASSERT_EQ(part.W, frame[2]);
            ASSERT_EQ(part.H, frame[3]);
            ASSERT_EQ(composed.Px.size(), whole.Px.size());
            for (int y = 0; y < part.H; ++y)
                for (int x = 0; x < part.W; ++x) {
                    const std::uint32_t p = part.Px[static_cast<size_t>(y * part.W + x)];
                    // Shifts the feature pixel by the frame's corner into the body picture. The
                    // frame has to lie within the body for this index to be valid.
                    std::uint32_t& q =
                        composed
                            .Px[static_cast<size_t>((y + frame[1]) * composed.W + x + frame[0])];
                    // Lays one premultiplied pixel over another: the upper channel plus what its
                    // alpha leaves of the lower one. With alpha 128, an upper value of 100 and a
                    // lower one of 200, 127/255 of 200 is kept, rounded to 100, and the result is
                    // 200.
                    const std::uint32_t keep = 255 - (p >> 24);
                    std::uint32_t out = 0;
                    for (int c = 0; c < 4; ++c) {
                        const std::uint32_t a = (p >> (8 * c)) & 0xFF, b = (q >> (8 * c)) & 0xFF;
                        // Adding 127 rounds to the nearest value. The cap at 255 matters because a
                        // larger sum would spill into the next channel's bits.
                        out |= std::min<std::uint32_t>(a + (b * keep + 127) / 255, 255) << (8 * c);
                    }
                    q = out;
                }
            // Counts pixels, not channels: the break leaves after the first channel that is more
            // than 8 off. Smaller gaps pass as rounding. A face of 256 by 256 may have up to 654
            // such pixels.
            size_t off = 0;
            for (size_t i = 0; i < whole.Px.size(); ++i)
                for (int c = 0; c < 4; ++c) {
                    const int a = static_cast<int>((whole.Px[i] >> (8 * c)) & 0xFF);
                    const int b = static_cast<int>((composed.Px[i] >> (8 * c)) & 0xFF);
                    if (std::abs(a - b) > 8) {
                        ++off;
                        break;
                    }
                }
            // The top rank's crown sits over its face in the whole picture: a few pixels apart.
            EXPECT_LT(off, whole.Px.size() / 100);
        }
    }
}

// The build's own output serves as the first run, and a fresh run into a temporary folder is
// compared with it byte by byte.
TEST(AssetGenerator, IsDeterministic) {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // what an earlier process with the same id left behind is removed first.
    const fs::path tmp =
        fs::temp_directory_path() / ("mg_assetgen_test_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    const auto errors = mg::assetgen::GenerateAll(tmp);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ReadAll(tmp / "manifest.json"), ReadAll(ROOT / "manifest.json"));
    const json& m = Manifest();
    for (const char* group : {"sprites", "sounds", "music"})
        for (auto it = m[group].begin(); it != m[group].end(); ++it) {
            const std::string rel = it.value()["path"];
            // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not two
            // binary files.
            EXPECT_TRUE(ReadAll(tmp / rel) == ReadAll(ROOT / rel))
                << rel << " differs between two runs";
        }
    fs::remove_all(tmp);
}

// The desktop icons: every hicolor size drawn at that size on a tile with round corners, the
// same bytes as the build installs, and a clear error where the folder cannot be made.
TEST(AppIcons, EverySizeIsARoundTileDrawnAtItsSizeAsTheBuildInstalls) {
    const fs::path tmp =
        fs::temp_directory_path() / ("mg_appicons_test_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    const auto errors = mg::assetgen::WriteAppIcons(tmp, MG_APP_ID);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (int size : mg::assetgen::APP_ICON_SIZES) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path rel =
            fs::path("hicolor") / name / "apps" / (std::string(MG_APP_ID) + ".png");
        SCOPED_TRACE(rel.string());
        const Rgba img = ReadPng(tmp / rel);
        ASSERT_EQ(img.W, size);
        ASSERT_EQ(img.H, size);
        // Indexes with the expected size, so it may only be used after the two checks of width and
        // height above.
        auto alpha = [&](int x, int y) { return img.Px[static_cast<size_t>(y * size + x)] >> 24; };
        EXPECT_EQ(alpha(0, 0), 0u);
        EXPECT_EQ(alpha(size - 1, size - 1), 0u);
        EXPECT_EQ(alpha(size / 2, size / 2), 255u);
        // Spheres and glass on the tile, not one flat colour: the brightest and darkest opaque
        // pixels lie far apart.
        int lo = 255 * 3, hi = 0;
        // Both limits start at the wrong end of the range 0 to 765, so an icon without opaque
        // pixels gives -765 and fails as well.
        for (std::uint32_t v : img.Px)
            if ((v >> 24) == 255) {
                const int sum =
                    static_cast<int>(((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF));
                lo = std::min(lo, sum);
                hi = std::max(hi, sum);
            }
        EXPECT_GT(hi - lo, 300);
        EXPECT_TRUE(ReadAll(tmp / rel) == ReadAll(fs::path(MG_APP_ICONS_DIR) / rel))
            << "differs from the icon the build installs";
    }
    fs::remove_all(tmp);

    // A file where the folder should be.
    std::ofstream(tmp.string()) << "x";
    // The path now names a plain file, so no folder can be made beneath it. One error for each
    // size is expected back, not just the first.
    const auto refused = mg::assetgen::WriteAppIcons(tmp, MG_APP_ID);
    EXPECT_EQ(refused.size(), mg::assetgen::APP_ICON_SIZES.size());
    fs::remove_all(tmp);
}

}  // namespace
