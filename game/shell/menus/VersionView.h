#pragma once

#include <string>

#include "core/Component.h"

namespace eng::ui {
class Text;
}

// The version label: app version, device model and operating system, without spaces.
class VersionView : public eng::Component {
  public:
    eng::ui::Text* _versionText = nullptr;

    static std::string VersionText();
    void Start() override;
};
