/*
 * Turns a JSON manifest into a name-to-entry table and exchanges names for sprites on demand.
 * Reading a manifest touches no picture files: it records paths and numbers, and the first Get of
 * a name loads the texture, settles size, pivot and borders against the real picture, then links
 * the pieces of a partly turning one through further Get calls. Pictures made in memory enter the
 * same table already loaded. The table owns the textures, so replacing an entry or destroying the
 * library releases them through the device.
 */
#include "render/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "draw/RenderDevice.h"
#include "render/Bitmap.h"

namespace eng {
namespace {

// Non-owning; set by the constructor and put back by the destructor, with Find as the static way
// in.
SpriteLibrary* g_current = nullptr;

using Json = nlohmann::json;

// Checks the type first because get<float>() throws on a string or array, so one badly typed value
// costs only that value and not the whole manifest.
float Number(const Json& j, float fallback) {
    return j.is_number() ? j.get<float>() : fallback;
}

}  // namespace

// _previous takes the old g_current in the initialiser list, before the body overwrites it.
SpriteLibrary::SpriteLibrary(RenderDevice& device)
    : _device(device), _deviceAlive(device.LifeToken()), _previous(g_current) {
    g_current = this;
}

SpriteLibrary::~SpriteLibrary() {
    if (g_current == this) {
        g_current = _previous;
    }
    // The library may outlive its device. Once the life token has expired, _device refers to a
    // dead object and must not be touched.
    if (!_deviceAlive.expired()) {
        for (auto& [name, entry] : _entries) {
            // An id of 0 marks an entry that was never asked for or failed to load. Pieces held in
            // Parts need no release of their own, since each is also an entry here.
            if (entry.Value.TextureId != 0) {
                _device.DestroyTexture(entry.Value.TextureId);
            }
        }
    }
}

SpriteLibrary* SpriteLibrary::Current() {
    return g_current;
}

Sprite SpriteLibrary::Find(std::string_view name) {
    if (g_current == nullptr) {
        return {};
    }
    return g_current->Get(name);
}

bool SpriteLibrary::LoadManifest(const std::string& relativePath) {
    const std::string path = Paths::FindAsset(relativePath);
    if (path.empty()) {
        Log::Warning("Sprite manifest " + relativePath + " not found; sprites will be missing");
        return false;
    }
    const std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) {
        Log::Warning("Cannot read sprite manifest " + path);
        return false;
    }
    // Picture paths are relative to the manifest's own folder: for art/manifest.json,
    // "sprites/ui/x.png" becomes art/sprites/ui/x.png.
    return LoadManifestText(*text, std::filesystem::path(path).parent_path().string(), path);
}

// Merges into the table: names the new text doesn't mention stay as they were, and text that fails
// to parse or has no "sprites" object changes nothing. Entries without a path are counted and
// skipped, and the result is still true.
bool SpriteLibrary::LoadManifestText(std::string_view json, const std::string& baseDirectory,
                                     std::string_view source) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const std::exception& e) {
        Log::Warning("Sprite manifest " + std::string(source) + " is malformed: " + e.what());
        return false;
    }
    const auto sprites = root.find("sprites");
    if (!root.is_object() || sprites == root.end() || !sprites->is_object()) {
        Log::Warning("Sprite manifest " + std::string(source) + " has no sprites");
        return false;
    }
    int skipped = 0;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const Json& e = it.value();
        const auto file = e.is_object() ? e.find("path") : e.end();
        if (!e.is_object() || file == e.end() || !file->is_string()) {
            ++skipped;
            continue;
        }
        Entry entry;
        entry.Path = (std::filesystem::path(baseDirectory) / file->get<std::string>()).string();
        Sprite& s = entry.Value;
        s.Name = it.key();
        if (const auto size = e.find("size");
            size != e.end() && size->is_array() && size->size() == 2) {
            // 0 means "not listed", which keeps Get from comparing that side with the real
            // picture.
            s.Width = static_cast<int>(Number((*size)[0], 0.0f));
            s.Height = static_cast<int>(Number((*size)[1], 0.0f));
        }
        if (const auto ppu = e.find("pixels_per_unit");
            ppu != e.end() && Number(*ppu, 0.0f) > 0.0f) {
            s.PixelsPerUnit = Number(*ppu, 100.0f);
        }
        // Pivot and borders are applied once the real size is known (on load).
        if (const auto pivot = e.find("pivot");
            pivot != e.end() && pivot->is_array() && pivot->size() == 2) {
            // -1 marks a value that isn't a number; Get then ignores the pivot and leaves the
            // sprite's default.
            entry.Numbers["pivot_x"] = Number((*pivot)[0], -1.0f);
            entry.Numbers["pivot_y"] = Number((*pivot)[1], -1.0f);
        }
        if (const auto border = e.find("border");
            border != e.end() && border->is_array() && border->size() == 4) {
            s.BorderLeft = std::max(Number((*border)[0], 0.0f), 0.0f);
            s.BorderTop = std::max(Number((*border)[1], 0.0f), 0.0f);
            s.BorderRight = std::max(Number((*border)[2], 0.0f), 0.0f);
            s.BorderBottom = std::max(Number((*border)[3], 0.0f), 0.0f);
        }
        // Keeps each plain number of the entry for GetNumber. This runs after the pivot is stored,
        // so a plain "pivot_x" field would override the one from the array.
        for (auto field = e.begin(); field != e.end(); ++field) {
            if (field.value().is_number()) {
                entry.Numbers[field.key()] = field.value().get<float>();
            }
        }
        const auto upright = e.find("upright");
        const auto turning = e.find("turning");
        const auto frame = e.find("turning_frame");
        // The three fields count only together; otherwise Upright stays empty, which tells
        // ResolveParts there is nothing to do.
        if (upright != e.end() && turning != e.end() && frame != e.end() && upright->is_string() &&
            turning->is_string() && frame->is_array() && frame->size() == 4) {
            entry.Upright = upright->get<std::string>();
            entry.Turning = turning->get<std::string>();
            for (std::size_t i = 0; i < 4; ++i) {
                entry.TurningFrame[i] = static_cast<int>(Number((*frame)[i], 0.0f));
            }
        }
        // The old entry holds the texture's id, so the texture has to be released before the
        // assignment below overwrites it. The fresh entry is not Loaded, so the next Get reads the
        // new file.
        if (auto old = _entries.find(s.Name);
            old != _entries.end() && old->second.Value.TextureId != 0) {
            _device.DestroyTexture(old->second.Value.TextureId);
        }
        _entries[s.Name] = std::move(entry);
    }
    if (skipped > 0) {
        Log::Warning("Sprite manifest " + std::string(source) + ": skipped " +
                     std::to_string(skipped) + " entries without a path");
    }
    return true;
}

// Tells whether the name is listed, not whether its picture can be loaded.
bool SpriteLibrary::Has(std::string_view name) const {
    return _entries.find(name) != _entries.end();
}

Sprite SpriteLibrary::Get(std::string_view name) {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
            _warned.emplace_back(name);
            Log::Warning("Unknown sprite " + std::string(name));
        }
        return {};
    }
    Entry& entry = it->second;
    // Failure is remembered like success, so a bad file is tried once and not on each draw; only
    // replacing the entry brings another attempt.
    if (entry.Loaded || entry.Failed) {
        return entry.Failed ? Sprite{} : entry.Value;
    }
    const TextureInfo info = _device.LoadTexture(entry.Path);
    if (info.Id == 0) {
        entry.Failed = true;  // the device logged why
        return {};
    }
    Sprite& s = entry.Value;
    // A mismatch only warns: the real size replaces the listed one below.
    if ((s.Width != 0 && s.Width != info.Width) || (s.Height != 0 && s.Height != info.Height)) {
        Log::Warning("Sprite " + s.Name + " is " + std::to_string(info.Width) + "x" +
                     std::to_string(info.Height) + ", not the listed " + std::to_string(s.Width) +
                     "x" + std::to_string(s.Height));
    }
    s.TextureId = info.Id;
    s.X = 0;
    s.Y = 0;
    s.Width = info.Width;
    s.Height = info.Height;
    // Manifest pivots are pixels from the top-left; sprites keep fractions, y up.
    const auto px = entry.Numbers.find("pivot_x");
    const auto py = entry.Numbers.find("pivot_y");
    if (px != entry.Numbers.end() && py != entry.Numbers.end() && px->second >= 0.0f &&
        py->second >= 0.0f) {
        // For a 64x32 picture with pivot [16, 8], x is 16/64 = 0.25 and y is 1 - 8/32 = 0.75.
        s.Pivot = {px->second / static_cast<float>(s.Width),
                   1.0f - py->second / static_cast<float>(s.Height)};
    }
    // Left and top are limited first and the opposite side gets what remains, so two borders never
    // overlap: at width 100, left 70 and right 50 become 70 and 30.
    s.BorderLeft = std::min(s.BorderLeft, static_cast<float>(s.Width));
    s.BorderRight = std::min(s.BorderRight, static_cast<float>(s.Width) - s.BorderLeft);
    s.BorderTop = std::min(s.BorderTop, static_cast<float>(s.Height));
    s.BorderBottom = std::min(s.BorderBottom, static_cast<float>(s.Height) - s.BorderTop);
    // Must be set before ResolveParts, which calls Get again: two pictures naming each other would
    // otherwise load and recurse without end.
    entry.Loaded = true;
    ResolveParts(entry);
    return s;
}

void SpriteLibrary::ResolveParts(Entry& entry) {
    if (entry.Upright.empty()) {
        return;
    }
    Sprite& whole = entry.Value;
    const std::array<int, 4>& f = entry.TurningFrame;
    // The frame must have an area and lie within the loaded picture: in one 40 wide, x 10 with
    // width 30 just fits, while x 11 does not.
    const bool frameInside = f[2] > 0 && f[3] > 0 && f[0] >= 0 && f[1] >= 0 &&
                             f[0] + f[2] <= whole.Width && f[1] + f[3] <= whole.Height;
    // A piece that is itself in pieces would draw in pieces forever: one level only.
    auto piece = [this, &whole](const std::string& name) -> Sprite {
        // The test on Parts below would miss this case, because the picture's own Parts are not
        // set yet at this point.
        if (name == whole.Name) {
            return {};
        }
        Sprite s = Get(name);
        return s.Parts ? Sprite{} : s;
    };
    // With an unusable frame the pieces aren't even requested, so their textures aren't loaded for
    // nothing.
    Sprite upright = frameInside ? piece(entry.Upright) : Sprite{};
    Sprite turning = frameInside ? piece(entry.Turning) : Sprite{};
    if (!upright.IsValid() || !turning.IsValid()) {
        Log::Warning("Sprite " + whole.Name + " names pieces it cannot use; it turns whole");
        return;
    }
    auto parts = std::make_shared<SpriteParts>();
    parts->Upright = std::move(upright);
    parts->Turning = std::move(turning);
    parts->FrameX = f[0];
    parts->FrameY = f[1];
    parts->FrameWidth = f[2];
    parts->FrameHeight = f[3];
    whole.Parts = std::move(parts);
}

// Answers from the manifest data alone, so it loads no texture and works even for a picture that
// failed to load.
float SpriteLibrary::GetNumber(std::string_view name, std::string_view field,
                               float fallback) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        return fallback;
    }
    auto value = it->second.Numbers.find(field);
    return value != it->second.Numbers.end() ? value->second : fallback;
}

Sprite SpriteLibrary::Add(std::string_view name, const Bitmap& pixels, Vector2 pivot) {
    const TextureInfo info = _device.CreateTexture(pixels);
    Entry entry;
    Sprite& s = entry.Value;
    s.Name = std::string(name);
    s.TextureId = info.Id;
    s.Width = info.Width;
    s.Height = info.Height;
    s.Pivot = pivot;
    // Marking the entry either Loaded or Failed keeps Get from ever loading a file for it, as its
    // Path is empty.
    entry.Loaded = info.Id != 0;
    entry.Failed = info.Id == 0;
    if (auto old = _entries.find(name); old != _entries.end() && old->second.Value.TextureId != 0) {
        _device.DestroyTexture(old->second.Value.TextureId);
    }
    // Copied before the move below, because s refers into entry.
    Sprite result = entry.Failed ? Sprite{} : s;
    _entries[std::string(name)] = std::move(entry);
    return result;
}

// Names come out sorted, in the map's order, including those whose pictures failed.
std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const auto& [name, entry] : _entries) {
        names.push_back(name);
    }
    return names;
}

}  // namespace eng
