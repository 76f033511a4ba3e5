/*
 * Puts the app version on the label once, in Start, and logs the fuller build string with it;
 * without a label, neither happens.
 */
#include "menus/VersionView.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/DeviceInfo.h"
#include "ui/Text.h"

std::string VersionView::BuildText() {
    std::string text = eng::DeviceInfo::AppVersion() + "-" + eng::DeviceInfo::Model() + "-" +
                       eng::DeviceInfo::OperatingSystem();
    // Spaces inside the model or system name go too: "1.0-A 1-B 2" becomes "1.0-A1-B2".
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string VersionView::VersionText() {
    return "v" + eng::DeviceInfo::AppVersion();
}

void VersionView::Start() {
    if (_versionText != nullptr) {
        _versionText->SetText(VersionText());
        // The device and system stay where a support request can find them.
        eng::Log::Info("Build " + BuildText());
    }
}
