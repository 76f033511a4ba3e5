#pragma once

#include <string>
#include <string_view>

#include "core/Component.h"

namespace eng::ui {
class Text;
}

// Shows the translation of a term in the label on its own object and follows language changes.
// The current language is compared each frame rather than subscribed to, so replacing the
// localization service never leaves a dangling subscription. A hint that names the player's
// controls has a text for keys and one for a pad, shown while the last input came from them.
class LocalizedLabel : public eng::Component {
  public:
    std::string Term;
    // Empty: Term is shown for that device too.
    std::string KeysTerm;
    std::string PadTerm;

    // Re-reads the text now (after changing Term).
    void Refresh();

    // The term's text in the current language.
    static std::string Translate(std::string_view term);
    // `pattern` with every "{0}" replaced by `arg`.
    static std::string Format(std::string_view pattern, std::string_view arg);
    // The one of the three terms for the device the last input came from; `term` when that
    // device's own is empty.
    static std::string_view ForLastDevice(std::string_view term, std::string_view keysTerm,
                                          std::string_view padTerm);

    void OnEnable() override;
    void Update() override;

  private:
    eng::ui::Text* Label();

    eng::ui::Text* _label = nullptr;
    std::string _shownLanguage;
    int _shownDevice = 0;
};
