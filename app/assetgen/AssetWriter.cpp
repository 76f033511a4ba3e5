/*
 * Writes each generated image or sound under the root folder and records it in an in-memory
 * manifest. Sprite, Sound and Music first claim the name, then write the file, then add the
 * manifest entry; WriteManifest saves the collected result at the end. Failures are gathered in
 * _errors instead of stopping the run, so the caller has to look there to learn whether the output
 * is complete.
 */
#include "AssetWriter.h"

#include "Image.h"
#include "Wav.h"

#include <algorithm>
#include <fstream>

namespace mg::assetgen {

namespace fs = std::filesystem;

AssetWriter::AssetWriter(fs::path root) : _root(std::move(root)) {
    _manifest = {{"format", 1},
                 {"generator", "mergeglass-assetgen"},
                 {"pivot_origin", "top-left, pixels, y down"},
                 {"sample_rate", SAMPLE_RATE},
                 {"sprites", nlohmann::json::object()},
                 {"sounds", nlohmann::json::object()},
                 {"music", nlohmann::json::object()}};
}

// Names are shared by all three kinds, so a sprite and a sound cannot have the same one. A
// duplicate is only reported: the asset is still written, and within one kind its manifest entry
// replaces the earlier one.
void AssetWriter::Claim(const std::string& name) {
    if (std::find(_names.begin(), _names.end(), name) != _names.end())
        _errors.push_back("duplicate asset name " + name);
    _names.push_back(name);
}

void AssetWriter::Sprite(const std::string& name, const std::string& group, const Image& img,
                         const SpriteOptions& opt) {
    Claim(name);
    const std::string rel = "sprites/" + group + "/" + name + ".png";
    std::error_code ec;
    // The error code is ignored because a missing folder makes the write below fail, and that is
    // reported.
    fs::create_directories(_root / "sprites" / group, ec);
    if (!img.WritePng((_root / rel).string()))
        _errors.push_back("cannot write " + rel);
    nlohmann::json e = {{"path", rel}, {"size", {img.Width(), img.Height()}}};
    // Without a pivot the centre is used; dividing by 2.0 keeps half pixels, so a width of 47
    // gives 23.5.
    if (opt.Pivot)
        e["pivot"] = {(*opt.Pivot)[0], (*opt.Pivot)[1]};
    else
        e["pivot"] = {img.Width() / 2.0, img.Height() / 2.0};
    if (opt.Border)
        e["border"] = *opt.Border;
    // Merged last, so a key in Extra overrides a standard field of the same name, such as "path".
    for (auto it = opt.Extra.begin(); it != opt.Extra.end(); ++it)
        e[it.key()] = it.value();
    _manifest["sprites"][name] = e;
}

void AssetWriter::Sound(const std::string& name, const std::vector<float>& samples) {
    Claim(name);
    const std::string rel = "sounds/" + name + ".wav";
    std::error_code ec;
    fs::create_directories(_root / "sounds", ec);
    if (!WriteWav((_root / rel).string(), samples))
        _errors.push_back("cannot write " + rel);
    _manifest["sounds"][name] = {{"path", rel},
                                 {"samples", samples.size()},
                                 {"seconds", static_cast<double>(samples.size()) / SAMPLE_RATE}};
}

// The tempo and bar count are stored as given and not checked against the sample count.
void AssetWriter::Music(const std::string& name, const std::vector<float>& samples, double bpm,
                        int bars) {
    Claim(name);
    const std::string rel = "music/" + name + ".wav";
    std::error_code ec;
    fs::create_directories(_root / "music", ec);
    if (!WriteWav((_root / rel).string(), samples))
        _errors.push_back("cannot write " + rel);
    _manifest["music"][name] = {{"path", rel},
                                {"samples", samples.size()},
                                {"seconds", static_cast<double>(samples.size()) / SAMPLE_RATE},
                                {"loop", true},
                                {"bpm", bpm},
                                {"bars", bars}};
}

void AssetWriter::WriteManifest() {
    // The text goes to a temporary file in the same folder and is then renamed, so a failed write
    // leaves an earlier manifest in place. The inner block closes the stream before the rename.
    const fs::path tmp = _root / "manifest.json.tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        f << _manifest.dump(1) << '\n';
        if (!f) {
            _errors.push_back("cannot write manifest.json");
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, _root / "manifest.json", ec);
    if (ec)
        _errors.push_back("cannot rename manifest.json: " + ec.message());
}

}  // namespace mg::assetgen
