/*
 * Shares a picture by saving it as a file in a pictures folder, or in a fallback folder when that
 * is not possible. ShareImage calls Store, which picks the folder, finds a free name and writes
 * the bytes before the call returns; only the callback waits for the next frame. Failures travel
 * as text in the result's Error and are logged.
 */
#include "platform/FileShareSheet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/DeferredCall.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr int MAX_NAME_ATTEMPTS = 100;

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // A relative path is refused, as its meaning would depend on the working directory. The
    // error_code overload reports failure as false and does not throw.
    return !path.empty() && fs::path(path).is_absolute() && fs::is_directory(path, ec);
}

std::string EnvironmentPicturesDir() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg != nullptr && IsFolder(xdg)) {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        const std::string pictures = std::string(home) + "/Pictures";
        if (IsFolder(pictures)) {
            return pictures;
        }
    }
    return {};
}

std::string Stamp() {
    const DateTime now = Clock::LocalNow();
    // There are 10,000 ticks to a millisecond: 51,234,567 ticks give 5123, and the remainder 123
    // is the millisecond part.
    const auto millis = static_cast<int>((now.Ticks() / 10'000) % 1000);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d-%03d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second(), millis);
    return text;
}

}  // namespace

FileShareSheet::FileShareSheet(FileShareSheetDef def) : _def(std::move(def)) {}

std::string FileShareSheet::TargetFolder() const {
    // A configured folder that does not exist leads straight to the fallback; the environment is
    // asked only when none is configured.
    const std::string pictures = _def.PicturesDir.empty()     ? EnvironmentPicturesDir()
                                 : IsFolder(_def.PicturesDir) ? _def.PicturesDir
                                                              : std::string();
    if (!pictures.empty()) {
        const std::string folder = (fs::path(pictures) / _def.SubFolder).string();
        if (AtomicFile::EnsureDirectory(folder)) {
            return folder;
        }
    }
    const std::string fallback =
        _def.FallbackDir.empty() ? Paths::DataDir() + "/shared" : _def.FallbackDir;
    return AtomicFile::EnsureDirectory(fallback) ? fallback : std::string();
}

ShareResult FileShareSheet::Store(const std::vector<std::uint8_t>& jpg) const {
    ShareResult result;
    if (jpg.empty()) {
        result.Error = "no picture to share";
        return result;
    }
    const std::string folder = TargetFolder();
    if (folder.empty()) {
        result.Error = "no folder to store the picture in";
        return result;
    }
    const std::string base = (fs::path(folder) / (_def.FilePrefix + "_" + Stamp())).string();
    std::string path = base + ".jpg";
    std::error_code ec;
    // Tries the plain name, then "_2" up to "_100", which makes 100 names. This matters when two
    // pictures fall in the same millisecond.
    for (int i = 2; fs::exists(path, ec) && i <= MAX_NAME_ATTEMPTS; ++i) {
        path = base + "_" + std::to_string(i) + ".jpg";
    }
    // The loop also ends when the names run out, so the last one is checked again to avoid
    // replacing an existing picture.
    if (fs::exists(path, ec)) {
        result.Error = "no free file name in " + folder;
        return result;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(jpg.data()), jpg.size());
    if (!AtomicFile::Write(path, bytes)) {
        result.Error = "cannot write " + path;
        return result;
    }
    result.Code = ShareResultCode::Shared;
    result.Path = path;
    return result;
}

void FileShareSheet::ShareImage(std::vector<std::uint8_t> jpg, Callback onClosed) {
    // Logging comes before the callback is set up, because the result is moved into it.
    ShareResult result = Store(jpg);
    if (result.Code == ShareResultCode::Shared) {
        Log::Info("Picture saved to " + result.Path);
    } else {
        Log::Warning("Cannot share the picture: " + result.Error);
    }
    if (onClosed) {
        DeferredCall::NextFrame(
            [onClosed = std::move(onClosed), result = std::move(result)] { onClosed(result); });
    }
}

}  // namespace eng
