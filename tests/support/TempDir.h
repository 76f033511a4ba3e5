#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace eng::testing {

// A fresh directory removed with everything in it when the test ends.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mergeglass-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        _path = made != nullptr ? made : pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }

  private:
    std::string _path;
};

}  // namespace eng::testing
