#pragma once

#include <string>

namespace eng {

// A random identifier made once per install and kept in "<data-dir>/device_id", so the same
// install reports the same id on every run. Not a source of game randomness.
class DeviceIdentifier {
  public:
    static constexpr const char* FILE_NAME = "device_id";
    static constexpr std::size_t HEX_LENGTH = 32;

    explicit DeviceIdentifier(std::string dataDir);

    // 32 lower-case hex digits. Read (or created and stored) on the first call. A damaged file is
    // moved aside and replaced; when nothing can be stored the id lasts for this run only.
    const std::string& Value();

  private:
    std::string Create();

    std::string _dataDir;
    std::string _value;
};

}  // namespace eng
