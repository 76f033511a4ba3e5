/*
 * Draws PNG preview sheets of a generated asset folder: the spheres by rank, a grid for each
 * sprite group, waveforms and spectrograms of the sounds, and four mock screens.
 * WriteContactSheets parses manifest.json and builds one Sheet, which finds sprites by their
 * manifest name, loads them on first use and keeps them for the later sheets. The sound sheet
 * reads the WAV files directly, using the manifest for names, paths and lengths. The assets must
 * exist before this runs. A sheet that cannot be written adds a message to a shared error list,
 * and the rest are still drawn.
 */
#include "ContactSheet.h"

#include "Catalogue.h"
#include "Image.h"
#include "Paint.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace mg::assetgen {

namespace fs = std::filesystem;

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Owns the manifest copy and every loaded surface. Fit and Slice take the top left corner of a
// box, while Place and PlaceTinted take the centre, so coordinates cannot be moved between them
// unchanged.
class Sheet {
  public:
    Sheet(const fs::path& root, nlohmann::json manifest)
        : _root(root), _manifest(std::move(manifest)) {}

    // The manifest path is relative to the asset folder. The returned surface is borrowed: the
    // cache owns it and frees it when the Sheet is destroyed, so callers must not destroy it.
    cairo_surface_t* Load(const std::string& name) {
        auto it = _cache.find(name);
        if (it != _cache.end())
            return it->second.get();
        const auto& e = _manifest["sprites"][name];
        cairo_surface_t* s = cairo_image_surface_create_from_png(
            (_root / e["path"].get<std::string>()).string().c_str());
        _cache[name] = SurfacePtr(s);
        return s;
    }

    // Draws the sprite so that it fits a box of (w, h) at (x, y), keeping its aspect.
    void Fit(cairo_t* cr, const std::string& name, double x, double y, double w, double h) {
        cairo_surface_t* s = Load(name);
        // The smaller of the two ratios is used, so the sprite fits both ways, and the space left
        // over is split evenly. A 200 by 100 sprite in a 164 square box gets k 0.82, is drawn 164
        // by 82 and starts 41 px down.
        const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        const double k = std::min(w / sw, h / sh);
        cairo_save(cr);
        cairo_translate(cr, x + (w - sw * k) / 2, y + (h - sh * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // Draws the sprite centred at (cx, cy) with size (w, h), tinted by multiplying with `tint`.
    void Place(cairo_t* cr, const std::string& name, double cx, double cy, double w, double h,
               double alpha = 1.0) {
        // Width and height are scaled separately, so the sprite is stretched to exactly the given
        // size, unlike in Fit.
        cairo_surface_t* s = Load(name);
        const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        cairo_save(cr);
        cairo_translate(cr, cx - w / 2, cy - h / 2);
        cairo_scale(cr, w / sw, h / sh);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // Works on a temporary copy, because multiplying straight onto the sheet would tint the
    // background as well. White areas of the sprite take the tint itself and darker ones a darker
    // shade of it. The copy is made anew on each call; only the untinted sprite is cached.
    void PlaceTinted(cairo_t* cr, const std::string& name, double cx, double cy, double w, double h,
                     Color tint) {
        cairo_surface_t* s = Load(name);
        const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        Image tmp(sw, sh);
        cairo_set_source_surface(tmp.Cr(), s, 0, 0);
        cairo_paint(tmp.Cr());
        cairo_set_operator(tmp.Cr(), CAIRO_OPERATOR_MULTIPLY);
        // The tint is made opaque here, and its own alpha is applied once in the final paint. An
        // opaque multiply also fills the transparent pixels with the tint, so the next step must
        // cut the copy back.
        SetColor(tmp.Cr(), WithAlpha(tint, 1));
        cairo_paint(tmp.Cr());
        // DEST_IN scales what is in the copy by the alpha of the original sprite, which brings
        // back its silhouette and soft edges.
        cairo_set_operator(tmp.Cr(), CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(tmp.Cr(), s, 0, 0);
        cairo_paint(tmp.Cr());
        cairo_save(cr);
        cairo_translate(cr, cx - w / 2, cy - h / 2);
        cairo_scale(cr, w / sw, h / sh);
        cairo_set_source_surface(cr, tmp.Surface(), 0, 0);
        cairo_paint_with_alpha(cr, tint.A);
        cairo_restore(cr);
    }

    // Nine-slice draw using the manifest's border.
    void Slice(cairo_t* cr, const std::string& name, double x, double y, double w, double h) {
        cairo_surface_t* s = Load(name);
        const auto& e = _manifest["sprites"][name];
        // A sprite without a border is simply stretched over the box; Place wants a centre, hence
        // the half sizes.
        if (!e.contains("border")) {
            Place(cr, name, x + w / 2, y + h / 2, w, h);
            return;
        }
        const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        // The manifest lists the borders as left, top, right, bottom, in sprite pixels.
        double l = e["border"][0], t = e["border"][1], r = e["border"][2], b = e["border"][3];
        // Drawn smaller than its borders: shrink all borders alike (the rule README.md gives the
        // engine).
        const double k =
            std::min({1.0, w / std::max(1.0, l + r + 2), h / std::max(1.0, t + b + 2)});
        // The unshrunk borders are kept for cutting the source, since only the drawn borders may
        // shrink. The 2 added to each sum leaves room for the centre: with left and right borders
        // of 40 and a width of 41, k is 41 / 82 = 0.5, giving two borders of 20 and a centre of 1
        // px.
        const double sl = l, st = t, sr = r, sb = b;
        l *= k, t *= k, r *= k, b *= k;
        // Four cut lines on each axis bound three columns and three rows. Corners keep their
        // proportions, edges stretch along one axis and the middle along both.
        const double sx[4] = {0, sl, sw - sr, sw}, sy[4] = {0, st, sh - sb, sh};
        const double dx[4] = {x, x + l, x + w - r, x + w}, dy[4] = {y, y + t, y + h - b, y + h};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double srcW = sx[i + 1] - sx[i], srcH = sy[j + 1] - sy[j];
                const double dstW = dx[i + 1] - dx[i], dstH = dy[j + 1] - dy[j];
                // Cells without area are skipped, such as those of a zero border; they would
                // otherwise lead to a division by zero or a scale of zero.
                if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
                    continue;
                cairo_save(cr);
                // The clip limits the paint to this cell, because the whole sprite is drawn each
                // time and only one ninth of it belongs here. It is set before the scale, so it
                // stays in sheet pixels.
                cairo_rectangle(cr, dx[i], dy[j], dstW, dstH);
                cairo_clip(cr);
                cairo_translate(cr, dx[i], dy[j]);
                cairo_scale(cr, dstW / srcW, dstH / srcH);
                // After the scale, units are source pixels, so the negative offset brings the
                // corner of this slice to the corner of the cell.
                cairo_set_source_surface(cr, s, -sx[i], -sy[j]);
                // The filter belongs to the source pattern, which the call above has just
                // replaced, so it has to be set again for every cell.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                cairo_paint(cr);
                cairo_restore(cr);
            }
    }

    const nlohmann::json& Manifest() const { return _manifest; }

  private:
    fs::path _root;
    nlohmann::json _manifest;
    std::map<std::string, SurfacePtr> _cache;
};

// Floods the area with the first colour and then adds every other cell in the second, all as one
// path with one fill.
void Checker(cairo_t* cr, int w, int h, Color a, Color b, int cell) {
    SetColor(cr, a);
    cairo_paint(cr);
    SetColor(cr, b);
    // Odd rows start one cell further right. With cell 15, the row at y 0 fills x 0, 30, 60 and
    // the row at y 15 fills x 15, 45, 75.
    for (int y = 0; y < h; y += cell)
        for (int x = (y / cell) % 2 * cell; x < w; x += 2 * cell)
            cairo_rectangle(cr, x, y, cell, cell);
    cairo_fill(cr);
}

// One column per rank, with the bare body in the top row and the faces below it. The 4 in the
// height is FACE_COUNT plus the body row, so a new face needs a taller sheet.
void SpheresSheet(Sheet& sh, const fs::path& file, std::vector<std::string>& errors) {
    const int cell = 136, pad = 12;
    const int w = RANK_COUNT * cell + pad * 2, h = 4 * cell + pad * 2;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex(0xBFE6FF), Hex(0xFFE0F0));
    for (int rank = 0; rank < RANK_COUNT; ++rank)
        for (int f = 0; f <= FACE_COUNT; ++f) {
            const std::string name = f == 0 ? SphereBodyName(rank) : SphereName(rank, f);
            sh.Fit(cr, name, pad + rank * cell + 4, pad + f * cell + 4, cell - 8, cell - 8);
        }
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

// Every sprite of one group (the folder under sprites/), on a checker so transparency shows.
void GroupSheet(Sheet& sh, const std::string& group, const fs::path& file,
                std::vector<std::string>& errors) {
    // Keys come out in alphabetical order, since the JSON object keeps them sorted. The slash
    // after the group name stops a group from also matching a folder whose name merely begins the
    // same way.
    std::vector<std::string> names;
    for (auto it = sh.Manifest()["sprites"].begin(); it != sh.Manifest()["sprites"].end(); ++it)
        if (it.value()["path"].get<std::string>().rfind("sprites/" + group + "/", 0) == 0)
            names.push_back(it.key());
    // A group with no sprites produces no file and no error.
    if (names.empty())
        return;
    const int cell = 180, cols = 8;
    // Division rounded up: 17 names in 8 columns give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((names.size() + cols - 1) / cols);
    Image img(cols * cell, rows * cell);
    Checker(img.Cr(), img.Width(), img.Height(), Hex(0x6B7BB8), Hex(0x7788C4), 15);
    for (size_t i = 0; i < names.size(); ++i) {
        const int cx = static_cast<int>(i % cols), cy = static_cast<int>(i / cols);
        sh.Fit(img.Cr(), names[i], cx * cell + 8, cy * cell + 8, cell - 16, cell - 16);
    }
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

// --- Audio previews: a waveform and a spectrogram per sound, so sounds can be judged by eye. ---

std::vector<float> ReadWavSamples(const fs::path& file) {
    // A file that cannot be opened reads as empty and yields no samples.
    std::ifstream f(file, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    // Takes for granted a 44 byte header followed by 16-bit little-endian samples; the header
    // itself is not checked. An odd last byte is dropped.
    for (size_t i = 44; i + 1 < d.size(); i += 2) {
        // The bytes pass through uint8_t because char may be signed, and a negative low byte would
        // overwrite the high one. The joined value is then read as signed and scaled to -1 up to
        // just under 1.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(d[i]) |
                                                 (static_cast<std::uint8_t>(d[i + 1]) << 8));
        out.push_back(v / 32768.0f);
    }
    return out;
}

// In-place radix-2 FFT.
void Fft(std::vector<double>& re, std::vector<double>& im) {
    // Both vectors must have the same length, and it must be a power of two; the caller uses 512.
    // The result is not scaled by the length.
    const size_t n = re.size();
    // Puts the input into bit-reversed order. j counts like i but carries from the top bit down:
    // for n = 8 it goes 4, 2, 6 while i goes 1, 2, 3. The i < j test swaps each pair once, as a
    // second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(re[i], re[j]), std::swap(im[i], im[j]);
    }
    // Joins transforms of half the length into longer ones, doubling each time, so 512 points take
    // nine passes.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double a = -2 * M_PI / static_cast<double>(len);
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < len / 2; ++k) {
                const double wr = std::cos(a * static_cast<double>(k)),
                             wi = std::sin(a * static_cast<double>(k));
                const double xr = re[i + k + len / 2] * wr - im[i + k + len / 2] * wi;
                const double xi = re[i + k + len / 2] * wi + im[i + k + len / 2] * wr;
                // The second half is written first because it needs the old values of the first
                // half, which the two lines after it overwrite.
                re[i + k + len / 2] = re[i + k] - xr;
                im[i + k + len / 2] = im[i + k] - xi;
                re[i + k] += xr;
                im[i + k] += xi;
            }
    }
}

// One row per sound, with name and length on the left, the waveform in the middle and the
// spectrogram on the right. Sounds come before music.
void SoundsSheet(const nlohmann::json& m, const fs::path& root, const fs::path& file,
                 std::vector<std::string>& errors) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const char* group : {"sounds", "music"})
        for (auto it = m[group].begin(); it != m[group].end(); ++it)
            items.emplace_back(it.key(), it.value()["path"]);
    // The spectrogram takes what the other columns leave: 1400 - 150 - 420 - 20 = 810 px.
    const int rowH = 150, w = 1400, labelW = 150, waveW = 420, specW = w - labelW - waveW - 20;
    Image img(w, static_cast<int>(items.size()) * rowH);
    cairo_t* cr = img.Cr();
    SetColor(cr, Hex(0x14122A));
    cairo_paint(cr);
    for (size_t row = 0; row < items.size(); ++row) {
        const double y0 = static_cast<double>(row) * rowH;
        auto s = ReadWavSamples(root / items[row].second);
        // Music: show the last 2 s then the first 2 s, so the seam sits in the middle.
        const bool music = items[row].first.rfind("music_", 0) == 0;
        // 88200 samples are 2 s at 44.1 kHz. The threshold lies above twice that, so tail and head
        // never overlap; a shorter track is shown whole. A click or jump at the loop point appears
        // in the middle of the row.
        if (music && s.size() > 200000) {
            std::vector<float> seam(s.end() - 88200, s.end());
            seam.insert(seam.end(), s.begin(), s.begin() + 88200);
            s = seam;
        }
        SetColor(cr, WHITE);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 16);
        cairo_move_to(cr, 10, y0 + 30);
        cairo_show_text(cr, items[row].first.c_str());
        // The length comes from the manifest, so for music it is that of the whole track and not
        // of the 4 s excerpt. The key prefix decides which manifest group is looked up, so music
        // keys have to begin with music_.
        char info[64];
        std::snprintf(info, sizeof info, "%.2f s",
                      m[music ? "music" : "sounds"][items[row].first]["seconds"].get<double>());
        cairo_move_to(cr, 10, y0 + 52);
        cairo_show_text(cr, info);
        const double mid = y0 + rowH / 2.0;
        SetColor(cr, Hex(0x7FD8FF));
        const size_t n = s.size();
        for (int x = 0; x < waveW; ++x) {
            // Each pixel column covers an even share of the samples: with 42000 samples, column 3
            // takes 300 up to 400. b is at least a + 1, so a sound with fewer samples than columns
            // still gets one per column.
            const size_t a = n * static_cast<size_t>(x) / waveW,
                         b = std::max(a + 1, n * static_cast<size_t>(x + 1) / waveW);
            // Starting both at 0 makes every bar touch the centre line.
            float lo = 0, hi = 0;
            for (size_t i = a; i < b && i < n; ++i)
                lo = std::min(lo, s[i]), hi = std::max(hi, s[i]);
            cairo_rectangle(cr, labelW + x, mid - hi * (rowH / 2.0 - 6), 1,
                            std::max(1.0, (hi - lo) * (rowH / 2.0 - 6)));
        }
        cairo_fill(cr);
        // Spectrogram 0..11 kHz, log magnitude.
        const int fft = 512, bins = 128;
        const int x0 = labelW + waveW + 20;
        for (int x = 0; x < specW; ++x) {
            // The window slides evenly from the start of the sound to about its end. The size test
            // comes first because n - fft is unsigned and would wrap for a sound shorter than the
            // window.
            const size_t start =
                (n > static_cast<size_t>(fft)) ? (n - fft) * static_cast<size_t>(x) / specW : 0;
            // Fresh zeros for every column: the transform overwrites both arrays, and a short
            // sound leaves the rest of the window silent.
            std::vector<double> re(fft, 0), im(fft, 0);
            // The cosine factor is a Hann window. It fades the block towards zero at both ends, so
            // the cut edges do not smear energy over all the bins.
            for (int i = 0; i < fft && start + static_cast<size_t>(i) < n; ++i)
                re[static_cast<size_t>(i)] =
                    s[start + static_cast<size_t>(i)] * (0.5 - 0.5 * std::cos(2 * M_PI * i / fft));
            Fft(re, im);
            // Only the lowest 128 of the 512 bins are drawn. At 44.1 kHz each is about 86 Hz wide,
            // so the top lies near 11 kHz.
            for (int bin = 0; bin < bins; ++bin) {
                const double mag =
                    std::hypot(re[static_cast<size_t>(bin)], im[static_cast<size_t>(bin)]);
                // Maps -40 dB to 0 and +30 dB to 1, so a magnitude of 1 gives 40 / 70 = 0.57. The
                // tiny addend keeps the logarithm finite in silence. The result sets both hue and
                // brightness, from black through blue and green to orange.
                const double v = std::clamp((20 * std::log10(mag + 1e-9) + 40) / 70.0, 0.0, 1.0);
                SetColor(cr, Hsv(0.7 - 0.6 * v, 0.8, v));
                // Bin 0 sits at the bottom. A bin is about 1.1 px high, and the extra half pixel
                // overlaps its neighbour to hide seams.
                cairo_rectangle(cr, x0 + x, y0 + rowH - 4 - (bin + 1) * (rowH - 8.0) / bins, 1,
                                (rowH - 8.0) / bins + 0.5);
                cairo_fill(cr);
            }
        }
        SetColor(cr, WithAlpha(WHITE, 0.15));
        cairo_rectangle(cr, 0, y0 + rowH - 1, w, 1);
        cairo_fill(cr);
    }
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

// --- Mock screens: the sprites composed roughly as the game lays them out, to judge cohesion. ---

void Label(cairo_t* cr, const char* text, double x, double y, double size, bool centre = true) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Centres the inked box of the text, not its advance. With width 40, bearing 2 and x 100, the
    // pen starts at 78 and the ink covers 80 to 120. Without centre, x is the pen start, but y is
    // still the middle of the text.
    const double tx = centre ? x - ext.width / 2 - ext.x_bearing : x;
    const double ty = y - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, text);
    SetColor(cr, UI_INK);
    // The outline goes first and the fill covers its inner half, so a size of 50 gives an 11 px
    // stroke of which 5.5 px shows around the letters.
    cairo_set_line_width(cr, size * 0.22);
    cairo_stroke_preserve(cr);
    SetColor(cr, WHITE);
    cairo_fill(cr);
}

// Centre and radius are in sheet pixels; Rank picks the sprite.
struct Ball {
    double X, Y, R;
    int Rank;
};

// Drops circles one by one: each rests on the floor or on the highest circle beneath it.
std::vector<Ball> Pile(double left, double right, double floor,
                       const std::vector<std::pair<double, int>>& drops, double (*radius)(int)) {
    std::vector<Ball> balls;
    // Order matters, since a circle looks only at those dropped before it. Nothing rolls or
    // pushes: x is fixed by the drop, and only y is searched for.
    for (const auto& [fx, rank] : drops) {
        const double r = radius(rank);
        // fx is a fraction of the inner width, and the clamp keeps the circle between the walls.
        // In GameMock the first drop, 0.1 at rank 7, falls at x 106.8 with radius 76.5 and is
        // moved to 142.5.
        const double x = std::clamp(left + fx * (right - left), left + r, right - r);
        double y = floor - r;
        for (const auto& b : balls) {
            const double dx = x - b.X, rr = r + b.R;
            // Two circles touch when their centres are rr apart, so the height difference is the
            // other side of a right triangle: rr 50 and dx 30 rest 40 px above. Taking the
            // smallest y settles on the highest support.
            if (std::abs(dx) < rr)
                y = std::min(y, b.Y - std::sqrt(rr * rr - dx * dx));
        }
        balls.push_back({x, y, r, rank});
    }
    return balls;
}

// Grows in a straight line from 17 px at rank 0 to 102 px at rank 10.
double MockRadius(int rank) {
    return 17 + rank * 8.5;
}

// Composes a 540 by 960 play screen from back to front. The glass back goes behind the spheres,
// and the walls and floor are drawn after them so that they overlap the pile's edges.
void GameMock(Sheet& sh, const fs::path& file, std::vector<std::string>& errors) {
    const int w = 540, h = 960;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    sh.Place(cr, "bg_game", w / 2.0, h / 2.0, w, h);
    // HUD top: coins pill, score, settings.
    sh.Slice(cr, "ui_pill", 16, 22, 170, 62);
    sh.Place(cr, "coin", 46, 52, 56, 56);
    Label(cr, "1 250", 124, 52, 26);
    sh.Place(cr, "ui_button_round_blue", 496, 52, 70, 74);
    sh.Place(cr, "icon_settings", 496, 48, 42, 42);
    sh.Place(cr, "ui_button_round_orange", 418, 52, 70, 74);
    sh.Place(cr, "icon_home", 418, 48, 42, 42);
    Label(cr, "4820", w / 2.0, 130, 52);
    // Next sphere box.
    sh.Slice(cr, "ui_panel_dark", 402, 170, 110, 110);
    sh.Place(cr, "sphere_3_face_1", 457, 225, 66, 66);
    sh.Place(cr, "next_marker", 457, 225, 96, 96);
    // Glass.
    const double gx = 40, gy = 250, gw = 460, gh = 590;
    sh.Slice(cr, "glass_back", gx, gy, gw, gh);
    sh.Slice(cr, "fail_line", gx + 18, gy + 62, gw - 36, 20);
    // The insets give the space inside the glass art, x 66 to 474 with the floor at y 818, which
    // is all that Pile knows of the glass.
    const double left = gx + 26, right = gx + gw - 26, floor = gy + gh - 22;
    const std::vector<std::pair<double, int>> drops = {
        {0.1, 7},  {0.75, 8}, {0.4, 9},  {0.45, 6}, {0.9, 4},  {0.3, 5}, {0.6, 3},
        {0.05, 2}, {0.2, 4},  {0.85, 5}, {0.5, 2},  {0.38, 1}, {0.7, 0}, {0.15, 3},
        {0.95, 1}, {0.55, 0}, {0.27, 9}, {0.8, 2},  {0.62, 1}};
    int faceCycle = 0;
    for (const auto& b : Pile(left, right, floor, drops, MockRadius)) {
        // The sprite is 256 px wide but its body radius is 114, not 128. Scaling by 128 / 114
        // makes the visible body match the radius used for stacking: radius 76.5 needs a sprite of
        // about 172 px.
        const double size = 2 * b.R * 128.0 / 114.0;
        // The counter is raised in the first test, so the second sees the next value. Counting
        // from 0, circles 2, 7, 12 and 17 get face 2, circles 9 and 16 get face 3, and the others
        // face 1.
        const int face = (faceCycle++ % 5 == 2) ? 2 : ((faceCycle % 7 == 3) ? 3 : 1);
        sh.Place(cr, "sphere_" + std::to_string(b.Rank) + "_face_" + std::to_string(face), b.X, b.Y,
                 size, size);
    }
    // The sphere waiting at the spawn point with its aim line.
    for (double y = gy + 100; y < floor - 200; y += 32)
        sh.Place(cr, "aim_line", 300, y, 12, 48, 0.7);
    sh.Place(cr, "sphere_2_face_2", 300, gy + 24, 2 * MockRadius(2) * 128 / 114,
             2 * MockRadius(2) * 128 / 114);
    sh.Place(cr, "spawn_marker", 300, gy - 28, 40, 40);
    // The walls stick out 6 px beyond the glass back on both sides, and the floor 10 px, covering
    // the ends of the walls.
    sh.Slice(cr, "glass_wall", gx - 6, gy + 10, 36, gh - 10);
    sh.Slice(cr, "glass_wall", gx + gw - 30, gy + 10, 36, gh - 10);
    sh.Slice(cr, "glass_floor", gx - 10, gy + gh - 30, gw + 20, 48);
    // Boosters.
    const char* boosters[] = {"Destroy", "Upgrade", "Reroll", "Slime"};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at x 90, 210, 330 and 450, symmetric about the middle of the screen.
        const double cx = 90 + i * 120, cy = 895;
        sh.Slice(cr, "ui_slot", cx - 50, cy - 52, 100, 104);
        sh.Place(cr, std::string("booster_") + boosters[i], cx, cy - 6, 70, 70);
        sh.Place(cr, "ui_badge", cx + 38, cy - 42, 36, 36);
        Label(cr, "3", cx + 38, cy - 42, 18);
    }
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

// Shows the main menu. The rays have to be placed before the mascot, which stands on the same
// centre.
void MenuMock(Sheet& sh, const fs::path& file, std::vector<std::string>& errors) {
    const int w = 540, h = 960;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    sh.Place(cr, "bg_menu", w / 2.0, h / 2.0, w, h);
    sh.Slice(cr, "ui_pill", 16, 22, 170, 62);
    sh.Place(cr, "coin", 46, 52, 56, 56);
    Label(cr, "1 250", 124, 52, 26);
    sh.Place(cr, "ui_button_round_purple", 496, 52, 70, 74);
    sh.Place(cr, "gift", 496, 48, 48, 48);
    // Title made of spheres.
    const int ranks[] = {0, 2, 4, 5, 7, 10};
    // Every second sphere sits 18 px lower and wears the other face. The step of 72 px is less
    // than the sprite size of 86, so neighbours crowd together.
    for (int i = 0; i < 6; ++i)
        sh.Place(cr, "sphere_" + std::to_string(ranks[i]) + "_face_" + (i % 2 ? "2" : "1"),
                 90 + i * 72, 190 + (i % 2) * 18, 86, 86);
    Label(cr, "MERGE GLASS", w / 2.0, 300, 58);
    sh.Place(cr, "fx_rays", w / 2.0, 470, 420, 420, 0.6);
    sh.Place(cr, "mascot_cat", w / 2.0, 470, 240, 240);
    // The icon and label go at y 648, 8 px above the box centre of 656; the blue button below
    // keeps the same offset.
    sh.Slice(cr, "ui_button_green", 110, 600, 320, 112);
    sh.Place(cr, "icon_play", 170, 648, 56, 56);
    Label(cr, "PLAY", 300, 648, 40);
    sh.Slice(cr, "ui_button_blue", 110, 722, 320, 100);
    Label(cr, "ARCADE", 270, 764, 32);
    sh.Place(cr, "trophy", 380, 764, 56, 56);
    const char* icons[] = {"icon_settings", "icon_leaderboard", "icon_games", "icon_account"};
    const char* colours[] = {"ui_button_round_orange", "ui_button_round_yellow",
                             "ui_button_round_red", "ui_button_round_grey"};
    for (int i = 0; i < 4; ++i) {
        sh.Place(cr, colours[i], 120 + i * 100, 880, 84, 88);
        sh.Place(cr, icons[i], 120 + i * 100, 874, 50, 50);
    }
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

// Shows the settings panel and a reward strip over a dimmed game background.
void PanelMock(Sheet& sh, const fs::path& file, std::vector<std::string>& errors) {
    const int w = 540, h = 960;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    sh.Place(cr, "bg_game", w / 2.0, h / 2.0, w, h);
    // This translucent layer darkens only what is already painted, so it must come after the
    // background and before the panels.
    SetColor(cr, Hex(0x140C3A, 0.55));
    cairo_paint(cr);
    // Settings panel.
    sh.Slice(cr, "ui_panel", 50, 120, 440, 470);
    sh.Slice(cr, "ui_ribbon_blue", 70, 84, 400, 110);
    Label(cr, "SETTINGS", w / 2.0, 130, 34);
    sh.Place(cr, "ui_button_round_red", 468, 140, 66, 70);
    sh.Place(cr, "icon_close", 468, 136, 36, 36);
    const char* rows[] = {"icon_music_on", "icon_sound_on"};
    for (int i = 0; i < 2; ++i) {
        const double y = 240 + i * 90;
        sh.Place(cr, "ui_button_round_blue", 110, y, 64, 68);
        sh.Place(cr, rows[i], 110, y - 3, 38, 38);
        sh.Slice(cr, "ui_bar_frame", 160, y - 20, 280, 40);
        // The fill starts at x 166, and its width ends it under the middle of the knob: 166 + 190
        // = 356 and 166 + 120 = 286. Fill and knob have to move together.
        sh.Slice(cr, i ? "ui_bar_fill_orange" : "ui_bar_fill_blue", 166, y - 15, i ? 120 : 190, 30);
        sh.Place(cr, "ui_slider_knob", i ? 286 : 356, y, 56, 56);
    }
    sh.Place(cr, "ui_button_round_blue", 110, 420, 64, 68);
    sh.Place(cr, "icon_vibration", 110, 417, 38, 38);
    sh.Place(cr, "ui_toggle_on", 250, 420, 120, 66);
    sh.Place(cr, "ui_toggle_off", 380, 420, 120, 66);
    sh.Slice(cr, "ui_panel_inset", 100, 480, 340, 70);
    sh.Place(cr, "icon_arrow_left", 130, 515, 40, 40);
    sh.Place(cr, "icon_arrow_right", 410, 515, 40, 40);
    Label(cr, "English", w / 2.0, 515, 28);
    // Rate us / reward strip.
    sh.Slice(cr, "ui_panel", 50, 640, 440, 280);
    sh.Place(cr, "fx_rays", 150, 730, 200, 200, 0.8);
    sh.Place(cr, "chest_open", 150, 730, 150, 125);
    for (int i = 0; i < 5; ++i)
        sh.Place(cr, i < 4 ? "star" : "star_empty", 280 + i * 42, 700, 46, 46);
    sh.Slice(cr, "ui_button_green", 260, 740, 210, 84);
    sh.Place(cr, "icon_ad", 300, 776, 40, 40);
    Label(cr, "x2", 390, 776, 30);
    sh.Slice(cr, "ui_button_grey", 260, 830, 210, 70);
    Label(cr, "No thanks", 365, 862, 22);
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

// Puts two 540 px wide screens side by side, the roadmap on the left and an arcade level on the
// right, each clipped to its own half.
void ArcadeMock(Sheet& sh, const fs::path& file, std::vector<std::string>& errors) {
    const int w = 1080, h = 960;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    // Left: roadmap.
    cairo_save(cr);
    // Without this clip the second cloud, which reaches x 590, would spill 50 px into the right
    // screen.
    cairo_rectangle(cr, 0, 0, 540, h);
    cairo_clip(cr);
    sh.Place(cr, "bg_roadmap", 270, 480, 540, 960);
    const double nodes[][2] = {{270, 880}, {390, 770}, {300, 650}, {160, 560},
                               {250, 430}, {390, 330}, {290, 200}, {170, 90}};
    // Three dots divide each stretch between neighbouring nodes into quarters; the ends are left
    // out because the nodes go there. Halfway from (270, 880) to (390, 770) is (330, 825).
    for (int i = 0; i + 1 < 8; ++i)
        for (int k = 1; k < 4; ++k) {
            const double t = k / 4.0;
            sh.Place(cr, "roadmap_dot", nodes[i][0] + (nodes[i + 1][0] - nodes[i][0]) * t,
                     nodes[i][1] + (nodes[i + 1][1] - nodes[i][1]) * t, 22, 22);
        }
    for (int i = 0; i < 8; ++i) {
        const char* kind = i < 3
                               ? "roadmap_node_done"
                               : (i == 3 ? "roadmap_node_current"
                                         : (i == 4 ? "roadmap_node_boss" : "roadmap_node_locked"));
        sh.Place(cr, kind, nodes[i][0], nodes[i][1], 96, 101);
        // Only the first five nodes carry a number; the locked ones stay blank.
        if (i < 5) {
            char n[16];
            std::snprintf(n, sizeof n, "%d", i + 1);
            Label(cr, n, nodes[i][0], nodes[i][1] - 4, 34);
        }
    }
    // The mascot stands beside the current node, whose position (160, 560) is repeated here and
    // has to follow any change to the fourth entry of nodes.
    sh.Place(cr, "mascot_cat", 160 + 70, 560 - 50, 110, 110);
    sh.Place(cr, "cloud", 90, 300, 260, 130);
    sh.Place(cr, "cloud", 480, 520, 220, 110);
    cairo_restore(cr);
    // Right: arcade level.
    cairo_save(cr);
    // Moving the origin lets this half use the same 0 to 540 coordinates as the other mocks. The
    // restore above must come first, since clips intersect and the left one would leave nothing to
    // draw here.
    cairo_translate(cr, 540, 0);
    cairo_rectangle(cr, 0, 0, 540, h);
    cairo_clip(cr);
    sh.Place(cr, "bg_game", 270, 480, 540, 960);
    const double gx = 40, gy = 200, gw = 460, gh = 640;
    sh.Slice(cr, "glass_back", gx, gy, gw, gh);
    const Color tints[] = {Hex(0xFF7A8A), Hex(0x7AC8FF), Hex(0xFFD25A), Hex(0x9AE06A),
                           Hex(0xC08AFF)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            // Leaves gaps in the wall: 4 of the 18 places are skipped, so 14 blocks are drawn.
            if ((row + col) % 4 == 3)
                continue;
            const double cx = gx + 55 + col * 70, cy = gy + 300 + row * 70;
            // The tint index moves on by two per row, so blocks above one another differ in colour
            // as well as those side by side.
            sh.PlaceTinted(cr, "block", cx, cy, 64, 64, tints[(row * 2 + col) % 5]);
            // Crack levels 1 to 3 are laid over the tinted block, while 0 means an unbroken one.
            const int crack = (row * 6 + col) % 4;
            if (crack > 0)
                sh.Place(cr, "block_crack_" + std::to_string(crack), cx, cy, 64, 64);
            Label(cr, "12", cx, cy, 20);
        }
    sh.Place(cr, "chest", 270, gy + 520, 110, 92);
    sh.Place(cr, "chest_glass", 270, gy + 508, 128, 114);
    sh.Place(cr, "boss", 120, 110, 150, 150);
    sh.Place(cr, "boss_hit", 270, 110, 150, 150);
    sh.Slice(cr, "ui_bar_frame", 350, 90, 170, 40);
    sh.Slice(cr, "ui_bar_fill", 355, 95, 110, 30);
    sh.Place(cr, "sphere_4_face_3", 200, gy + 160, 120, 120);
    sh.Place(cr, "sphere_4_face_1", 320, gy + 170, 120, 120);
    sh.Slice(cr, "glass_wall", gx - 6, gy + 10, 36, gh - 10);
    sh.Slice(cr, "glass_wall", gx + gw - 30, gy + 10, 36, gh - 10);
    sh.Slice(cr, "glass_floor", gx - 10, gy + gh - 30, gw + 20, 48);
    sh.Place(cr, "particle_star", 270, gy + 130, 40, 40);
    sh.Place(cr, "particle_glow", 250, gy + 150, 80, 80);
    sh.Slice(cr, "ui_bubble", 300, 870, 220, 80);
    sh.Place(cr, "mascot_cat_sad", 260, 900, 110, 110);
    sh.Place(cr, "tutorial_hand", 330, gy + 250, 64, 80);
    cairo_restore(cr);
    if (!img.WritePng(file.string()))
        errors.push_back("cannot write " + file.string());
}

}  // namespace

// Returns the problems met, and an empty list means that every sheet was written. Without a
// readable manifest it stops at once with a single message.
std::vector<std::string> WriteContactSheets(const fs::path& assetDir, const fs::path& sheetDir) {
    std::vector<std::string> errors;
    std::ifstream f(assetDir / "manifest.json");
    if (!f)
        return {"no manifest in " + assetDir.string()};
    // Parsing runs with exceptions off, so malformed JSON gives a discarded value, tested below,
    // instead of a throw.
    nlohmann::json m = nlohmann::json::parse(f, nullptr, false);
    if (m.is_discarded())
        return {"bad manifest"};
    std::error_code ec;
    fs::create_directories(sheetDir, ec);
    // The Sheet gets its own copy of the manifest, because SoundsSheet still needs m afterwards.
    // The same Sheet serves all the calls, so its cache carries over from one to the next.
    Sheet sh(assetDir, m);
    SpheresSheet(sh, sheetDir / "spheres.png", errors);
    // These are folder names under sprites/, and a new group has to be added here to get a sheet.
    for (const char* g : {"spheres", "glass", "ui", "icons", "items", "arcade", "roadmap",
                          "characters", "particles", "backgrounds"})
        GroupSheet(sh, g, sheetDir / (std::string("group_") + g + ".png"), errors);
    SoundsSheet(m, assetDir, sheetDir / "sounds.png", errors);
    GameMock(sh, sheetDir / "mock_game.png", errors);
    MenuMock(sh, sheetDir / "mock_menu.png", errors);
    PanelMock(sh, sheetDir / "mock_panels.png", errors);
    ArcadeMock(sh, sheetDir / "mock_arcade.png", errors);
    return errors;
}

}  // namespace mg::assetgen
