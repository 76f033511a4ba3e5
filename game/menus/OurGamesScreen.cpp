#include "menus/OurGamesScreen.h"

#include <string>

#include "platform/Application.h"
#include "shell/panels/LocalizedLabel.h"
#include "ui/Button.h"
#include "ui/Text.h"

void OurGamesScreen::Start() {
    if (_return != nullptr) {
        _return->OnClick.Subscribe([this] { Close().Forget(); });
    }
    for (const OurBtnData& entry : _btns) {
        if (entry.Btn == nullptr) {
            continue;
        }
        std::string url = entry.AndroidUrl;
        entry.Btn->OnClick.Subscribe([this, url] {
            const bool opened = eng::Application::OpenURL(url);
            if (_note != nullptr) {
                _note->SetText(opened ? std::string() : LocalizedLabel::Translate("link_unavailable"));
            }
        });
    }
}
