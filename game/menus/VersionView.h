#pragma once

#include <string>

#include "core/Component.h"

namespace eng::ui {
class Text;
}

// The version label: "v" and the app version; the device model and system go to the log.
class VersionView : public eng::Component {
  public:
    eng::ui::Text* _versionText = nullptr;

    // "v0.1.0": what the label shows.
    static std::string VersionText();
    // Version, device model and system without spaces, for the log.
    static std::string BuildText();
    void Start() override;
};
