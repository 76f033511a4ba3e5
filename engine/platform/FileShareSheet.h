#pragma once

#include <string>

#include "platform/IShareSheet.h"

namespace eng {

struct FileShareSheetDef {
    // The user's pictures folder; empty: $XDG_PICTURES_DIR, else ~/Pictures. Used only when it
    // exists.
    std::string PicturesDir;
    // Made inside the pictures folder to hold the game's pictures.
    std::string SubFolder = "MergeGlass";
    // Where pictures go without a pictures folder; empty: <data-dir>/shared.
    std::string FallbackDir;
    std::string FilePrefix = "MergeGlass";
};

// The share sheet of a desktop without one: stores the picture as a new file named after the
// moment (Clock's local time) and reports Shared with its path, or Failed with the reason. An
// existing file is never overwritten.
class FileShareSheet : public IShareSheet {
  public:
    explicit FileShareSheet(FileShareSheetDef def = {});

    void ShareImage(std::vector<std::uint8_t> jpg, Callback onClosed) override;

    // The folder the next picture goes to (made when missing); empty when none can be made.
    std::string TargetFolder() const;

  private:
    ShareResult Store(const std::vector<std::uint8_t>& jpg) const;

    FileShareSheetDef _def;
};

}  // namespace eng
