/*
 * Fills the label once at start with version, model and system joined by hyphens.
 */
#include "shell/menus/VersionView.h"

#include <algorithm>

#include "platform/DeviceInfo.h"
#include "ui/Text.h"

std::string VersionView::VersionText() {
    std::string text = eng::DeviceInfo::AppVersion() + "-" + eng::DeviceInfo::Model() + "-" +
                       eng::DeviceInfo::OperatingSystem();
    // std::remove only shifts the kept characters forward; erase then cuts the leftover tail, so
    // "A B-C" ends as "AB-C".
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void VersionView::Start() {
    if (_versionText != nullptr) {
        _versionText->SetText(VersionText());
    }
}
