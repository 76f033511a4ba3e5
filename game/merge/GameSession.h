#pragma once

#include <vector>

#include "merge/BaseSession.h"

class BasePanel;
class EndGame;
class TutorBrain;
class UiHider;

// The endless game's field: started fresh or from the saved field, and ended with a picture of
// the final glass on the end screen.
class GameSession : public BaseSession {
  public:
    EndGame* _endGame = nullptr;
    // Closed (when open) before the end picture is taken.
    std::vector<BasePanel*> _panels;
    UiHider* _uiHider = nullptr;
    // May be null.
    TutorBrain* _torbrain = nullptr;

    void StartSession() override;
    void Restart() override;
    // Ends the game once: records the loss, shows the lost faces, takes the picture, opens End.
    void EndSession() override;
    // The field is shown exactly while `pause` is true (the game panel hides it when it closes).
    void Pause(bool pause) override;

  protected:
    bool SavesRuntimeField() const override { return true; }
    bool ReopensHeldGame() const override { return true; }

  private:
    eng::Task<void> EndGameSession();
    // A game left while its second chance was offered: the glass shows again, then the offer.
    eng::Task<void> OfferAgain();
};
