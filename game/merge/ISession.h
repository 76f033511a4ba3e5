#pragma once

#include "common/GameType.h"

// What the mode switcher drives on every per-mode object: the play sessions, the aiming input
// and the score keeper.
class ISession {
  public:
    virtual ~ISession() = default;
    // The mode the object was started for (the switcher sets it just before StartSession).
    virtual GameType GetGameType() const = 0;
    virtual void SetGameType(GameType type) = 0;
    virtual bool GetIsEnded() const = 0;
    virtual void SetIsEnded(bool isEnded) = 0;
    virtual void StartSession() = 0;
    virtual void Restart() = 0;
    virtual void EndSession() = 0;
    virtual void Pause(bool pause) = 0;
};
