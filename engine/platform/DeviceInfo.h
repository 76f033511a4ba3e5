#pragma once

#include <string>

namespace eng {

// Facts about this device and build, as shown in the version label and sent to the account
// service. Each is read once and then stays the same for the run.
class DeviceInfo {
  public:
    // The app's version, "major.minor.patch", as set in the build.
    static const std::string& AppVersion();
    // The machine's model from its firmware ("<product> (<vendor>)"), else its architecture.
    static const std::string& Model();
    // "<kernel name> <release> <architecture>", e.g. "Linux 6.1.0-18-amd64 x86_64".
    static const std::string& OperatingSystem();
    // The install's identifier (DeviceIdentifier) under the current data dir.
    static const std::string& UniqueIdentifier();
};

}  // namespace eng
