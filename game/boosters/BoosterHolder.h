#pragma once

#include <vector>

#include "common/BoosterEvents.h"
#include "common/GameType.h"
#include "boot/BaseBoot.h"

class BaseBooster;
class BaseSession;
class BuyPopupScreen;
class SessionsControl;

// The booster inventory: counts in the player record under each booster's name (3 each to start),
// a use when the count is positive, the purchase pop-up at 0.
class BoosterHolder : public BaseBoot {
  public:
    static constexpr int START_COUNT = 3;
    static constexpr int REFRESH_DELAY_MS = 1000;

    // Raised by the booster buttons.
    static inline eng::Event<Booster>& OnCallBooster = BoosterEvents::OnCallBooster;
    // Refresh every count label.
    static inline eng::Event<>& OnUpdateBooster = BoosterEvents::OnUpdateBooster;
    // Make sure every booster has an entry.
    static inline eng::Event<>& OnRegenBooster = BoosterEvents::OnRegenBooster;

    // The inventory that booted last (a replay uses its boosters through it); null when none.
    static inline BoosterHolder* Current = nullptr;

    std::vector<BaseBooster*> _boosters;
    BaseSession* _session = nullptr;
    // The arcade session, once that mode exists.
    BaseSession* _sessionArcade = nullptr;
    SessionsControl* _sessionsControl = nullptr;
    BuyPopupScreen* _buyPopupScreen = nullptr;
    BaseBooster* _selectedBooster = nullptr;

    // The base boot, then listens to the three events and to every later restore of the record.
    // A record restored before the boot gets its counts at once.
    eng::Task<void> Boot() override;
    void SelectBooster(Booster type);
    // A replay's recorded use: acts whatever the count (bought up in the game, maybe).
    void UseRecorded(Booster type);
    // Adds every missing booster with 3 and saves with the cloud at once; the labels follow a
    // second later.
    void RegenSave();
    // After the slime was dropped: drops the drop subscription, saves the record and the field.
    void SaveBoosterCall();
    // Writes each count into its booster's label; nothing without a record or counts.
    void ForceUpdateBoostersData();

    void OnDestroy() override;

  private:
    void Execute(Booster type);
    eng::Task<void> RefreshLater();
    BaseSession* RunningSession() const;
    GameType RunningMode() const;

    bool _subscribed = false;
    bool _restoreSubscribed = false;
};
