/*
 * Gathers facts about the build and machine from a build macro, firmware files and uname. Version,
 * model and system are function-local statics, computed on the first call and kept. The identifier
 * instead follows the current data dir.
 */
#include "platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <memory>

#include "core/Paths.h"
#include "platform/DeviceIdentifier.h"

#ifndef MG_APP_VERSION
#error "engine_platform needs MG_APP_VERSION from the build"
#endif

namespace eng {
namespace {

constexpr std::size_t MAX_FIRMWARE_TEXT = 64;

// Firmware strings are whatever the maker wrote: keep printable ASCII, trimmed and short.
std::string ReadFirmwareText(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves the line empty, which callers take as "not known".
    std::getline(in, line);
    std::string text;
    for (char c : line) {
        // Bytes above ASCII fail this test whether char is signed or not. The length limit applies
        // before trimming, so leading spaces count towards it.
        if (c >= 0x20 && c < 0x7F && text.size() < MAX_FIRMWARE_TEXT) {
            text.push_back(c);
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

utsname Uname() {
    utsname info{};
    if (uname(&info) != 0) {
        // Zeroed fields read as empty strings, which leads callers to their fallbacks.
        info = utsname{};
    }
    return info;
}

}  // namespace

const std::string& DeviceInfo::AppVersion() {
    static const std::string version = MG_APP_VERSION;
    return version;
}

const std::string& DeviceInfo::Model() {
    static const std::string model = [] {
        const std::string product = ReadFirmwareText("/sys/class/dmi/id/product_name");
        const std::string vendor = ReadFirmwareText("/sys/class/dmi/id/sys_vendor");
        if (!product.empty()) {
            // The vendor is only an addition: without a product name it is dropped and the
            // architecture is used.
            return vendor.empty() ? product : product + " (" + vendor + ")";
        }
        const std::string machine = Uname().machine;
        return machine.empty() ? std::string("Unknown") : machine;
    }();
    return model;
}

const std::string& DeviceInfo::OperatingSystem() {
    static const std::string os = [] {
        // Held in a named variable because the loop below points into its arrays.
        const utsname info = Uname();
        std::string text;
        for (const char* part : {info.sysname, info.release, info.machine}) {
            if (part[0] == '\0') {
                continue;
            }
            if (!text.empty()) {
                text.push_back(' ');
            }
            text.append(part);
        }
        return text.empty() ? std::string("Unknown") : text;
    }();
    return os;
}

const std::string& DeviceInfo::UniqueIdentifier() {
    // Rebuilt when the data dir changes (tests, tools that switch installs).
    static std::unique_ptr<DeviceIdentifier> identifier;
    static std::string forDir;
    if (!identifier || forDir != Paths::DataDir()) {
        forDir = Paths::DataDir();
        // This destroys the old object and the string it returned, so a reference obtained before
        // a change of data dir must not be used after it.
        identifier = std::make_unique<DeviceIdentifier>(forDir);
    }
    return identifier->Value();
}

}  // namespace eng
