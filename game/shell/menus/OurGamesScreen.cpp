/*
 * Wires the page's buttons once at start: the return button closes the panel, and each entry with
 * a button opens its Android link.
 */
#include "shell/menus/OurGamesScreen.h"

#include <string>

#include "platform/Application.h"
#include "ui/Button.h"

void OurGamesScreen::Start() {
    if (_return != nullptr) {
        _return->OnClick.Subscribe([this] { Close().Forget(); });
    }
    for (const OurBtnData& entry : _btns) {
        if (entry.Btn == nullptr) {
            continue;
        }
        // Copied so that the handler owns its string and does not refer to the loop's entry.
        std::string url = entry.AndroidUrl;
        entry.Btn->OnClick.Subscribe([url] { eng::Application::OpenURL(url); });
    }
}
