#pragma once

#include <string>

#include "core/Component.h"

namespace eng::ui {
class Text;
}
class ScoreListner;

// The best score in the game's header: the all-time record, or the running score once it goes
// past it, in the player's language. Writes its label only when the number or language changes.
class BestScoreView : public eng::Component {
  public:
    eng::ui::Text* _text = nullptr;
    ScoreListner* _score = nullptr;

    int Shown() const { return _shown; }
    void Update() override;

  private:
    int _shown = -1;
    std::string _language;
};
