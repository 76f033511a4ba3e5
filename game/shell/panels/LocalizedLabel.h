#pragma once

#include <string>
#include <string_view>

#include "core/Component.h"

namespace eng::ui {
class Text;
}

// Shows the translation of a term in the label on its own object and follows language changes.
// The current language is compared each frame rather than subscribed to, so replacing the
// localization service never leaves a dangling subscription.
class LocalizedLabel : public eng::Component {
  public:
    std::string Term;

    // Re-reads the text now (after changing Term).
    void Refresh();

    // The term's text in the current language.
    static std::string Translate(std::string_view term);
    // `pattern` with every "{0}" replaced by `arg`.
    static std::string Format(std::string_view pattern, std::string_view arg);

    void OnEnable() override;
    void Update() override;

  private:
    eng::ui::Text* Label();

    eng::ui::Text* _label = nullptr;
    std::string _shownLanguage;
};
