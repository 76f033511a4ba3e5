#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// File helpers for stored data that must never be left half-written.
class AtomicFile {
  public:
    // Writes to path.tmp, fsyncs, renames over path and fsyncs the folder. Returns false and
    // logs on failure; the old file is then untouched.
    static bool Write(const std::string& path, std::string_view contents);
    static std::optional<std::string> Read(const std::string& path);
    // Moves an unreadable file aside as "<path>.corrupt-<UTC stamp>" and returns the new name.
    static std::optional<std::string> MoveAside(const std::string& path);
    static bool EnsureDirectory(const std::string& path);
};

}  // namespace eng
