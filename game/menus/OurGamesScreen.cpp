/*
 * Wires the other-games panel once, on its first frame. Each button either closes the panel and
 * opens a place inside this game, or opens a store page, with the optional note reporting a
 * failure.
 */
#include "menus/OurGamesScreen.h"

#include <string>

#include "platform/Application.h"
#include "services/AdTargets.h"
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
        if (!entry.Target.empty()) {
            // The handler keeps its own copy, since it runs long after the loop's reference has
            // gone.
            std::string target = entry.Target;
            entry.Btn->OnClick.Subscribe([this, target] {
                // The place opens over the menu, so this panel goes first.
                Close().Forget();
                if (!eng::AdTargets::Open(target) && _note != nullptr) {
                    _note->SetText(LocalizedLabel::Translate("link_unavailable"));
                }
            });
            continue;
        }
        std::string url = entry.AndroidUrl;
        entry.Btn->OnClick.Subscribe([this, url] {
            const bool opened = eng::Application::OpenURL(url);
            if (_note != nullptr) {
                // A link that opens clears the message left by an earlier failure.
                _note->SetText(opened ? std::string()
                                      : LocalizedLabel::Translate("link_unavailable"));
            }
        });
    }
}
