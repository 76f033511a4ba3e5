#pragma once

#include "core/Component.h"
#include "merge/ISession.h"

// Lets a field's interface be one of its mode's objects: the session switcher shows it with its
// mode and hides it with the others. It has nothing of its own to start or stop.
class FieldHudSession : public eng::Component, public ISession {
  public:
    GameType GetGameType() const override { return _type; }
    void SetGameType(GameType type) override { _type = type; }
    bool GetIsEnded() const override { return _ended; }
    void SetIsEnded(bool isEnded) override { _ended = isEnded; }
    void StartSession() override {}
    void Restart() override {}
    void EndSession() override {}
    void Pause(bool pause) override {}

  private:
    GameType _type = GameType::Default;
    bool _ended = false;
};
