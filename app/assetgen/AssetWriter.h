#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mg::assetgen {

class Image;

// How the engine should place and stretch a sprite. Pivot in pixels from the top-left corner
// (default: the centre). Border = 9-slice insets in pixels {left, top, right, bottom}.
struct SpriteOptions {
    std::optional<std::array<double, 2>> Pivot;
    std::optional<std::array<int, 4>> Border;
    nlohmann::json Extra = nlohmann::json::object();
};

// Writes the files of the generated asset tree and keeps the manifest that names them.
// Layout: sprites/<group>/<name>.png, sounds/<name>.wav, music/<name>.wav, manifest.json.
class AssetWriter {
  public:
    explicit AssetWriter(std::filesystem::path root);

    void Sprite(const std::string& name, const std::string& group, const Image& img,
                const SpriteOptions& opt = {});
    void Sound(const std::string& name, const std::vector<float>& samples);
    void Music(const std::string& name, const std::vector<float>& samples, double bpm, int bars);
    // Writes manifest.json. Call once after every asset.
    void WriteManifest();

    const std::filesystem::path& Root() const { return _root; }
    // Every failure so far (I/O errors, duplicate names), one line each; empty when all went well.
    const std::vector<std::string>& Errors() const { return _errors; }
    const nlohmann::json& Manifest() const { return _manifest; }

  private:
    void Claim(const std::string& name);

    std::filesystem::path _root;
    nlohmann::json _manifest;
    std::vector<std::string> _names;
    std::vector<std::string> _errors;
};

}  // namespace mg::assetgen
