#pragma once

#include <vector>

#include "boot/BaseBoot.h"
#include "common/GameType.h"
#include "core/Event.h"
#include "merge/MergeEvents.h"
#include "merge/SessionTypeData.h"

namespace eng {
class GameObject;
}
class BasePanel;
class BaseSession;
class InputController;

// Switches between the play modes: starts the objects of one mode and stops the others, and
// turns a lost game into the second-chance offer or the end of the game.
class SessionsControl : public BaseBoot {
  public:
    // The merge hub's session events under the switcher's name.
    static inline eng::Event<GameType>& OnGameOver = MergeEvents::OnGameOver;
    static inline eng::Event<GameType>& OnStartSession = MergeEvents::OnStartSession;
    static inline eng::Event<>& OnRestart = MergeEvents::OnRestart;
    static inline eng::Event<bool>& OnPause = MergeEvents::OnPause;
    // The switcher that booted last (for the automation's field dump); null when none.
    static inline SessionsControl* Current = nullptr;

    // Told to restart or pause.
    std::vector<eng::GameObject*> sessions;
    std::vector<SessionTypeData> _sessions;
    // Sessions whose sphere sizes are fitted to narrow screens at boot.
    std::vector<BaseSession*> _fixSessionScale;
    BasePanel* _failArcade = nullptr;
    // Shown only in the endless mode / only in the arcade mode.
    eng::GameObject* _scoreListner = nullptr;
    eng::GameObject* _lvlCounter = nullptr;
    InputController* CurrentController = nullptr;

    // The base boot, the screen fit, then the four static events call the four operations.
    eng::Task<void> Boot() override;
    void StartSession(GameType Type);
    void GameOver(GameType Type);
    void Restart();
    void Pause(bool pause);

    // A current controller exists and takes input.
    bool IsPlaying() const { return GetIsPlayingState(); }
    bool GetIsPlayingState() const;
    GameType CurrentGameType() const { return _currentGameType; }
    // The entry of the running mode, or null.
    const SessionTypeData* CurrentEntry() const;

    void OnDestroy() override;

  private:
    GameType _currentGameType = GameType::Default;
    bool _subscribed = false;
};
