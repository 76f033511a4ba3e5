#pragma once

#include <optional>
#include <vector>

#include "async/Task.h"
#include "common/GameType.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Object.h"
#include "merge/ISession.h"
#include "merge/ISphereSession.h"
#include "merge/MergeEvents.h"

namespace eng {
class Transform;
}
class BaseGameConfig;
class GameBalanceSettings;
class ICustomSphere;
class IExtentionsSource;
class NextSphereShower;
class ParticleHandler;
class PoolHolder;
class RewardBeforeEnd;
class SaveData;
class ScoreListner;
class SphereData;
class SphereView;
struct SerializedSphereData;

// One game field: the waiting sphere at the spawn point, the choice of the next sphere, the drop,
// the saved field and its restore, and the one-time second chance of a lost game. The endless and
// the arcade sessions derive from it. Its object is the field: inactive, the field is hidden.
class BaseSession : public eng::Component, public ISession, public ISphereSession {
  public:
    static constexpr int DROP_GUARD_MS = 400;
    static constexpr int SAVE_DELAY_MS = 500;
    static constexpr int REMOVE_STEP_MS = 100;
    // Stored while the endless game's second chance waits for the player, so that a game left
    // there comes back with its offer.
    static constexpr const char* OFFER_OPEN_KEY = "runtimeOfferOpen";

    // Boosters and the slime ask for the field to be saved now (the merge hub's event).
    static inline eng::Event<>& OnForceSaveRuntime = MergeEvents::OnForceSaveRuntime;

    eng::Transform* _chestViewTransform = nullptr;
    const BaseGameConfig* _config = nullptr;
    PoolHolder* pool = nullptr;
    ScoreListner* _scoresHolder = nullptr;
    IExtentionsSource* _extentionsController = nullptr;
    ParticleHandler* _particleHandler = nullptr;
    // Child 0 is scenery; the waiting sphere is child 1.
    eng::Transform* _tempSpawnPoint = nullptr;
    NextSphereShower* _nextSphereShower = nullptr;
    RewardBeforeEnd* _rewardBeforeEnd = nullptr;
    const GameBalanceSettings* settings = nullptr;
    bool IsWaitState = false;
    float scaleCoef = 1.0f;
    // The glass's inner area (pool units) and a sphere's collider radius at scale 1, set with the
    // scene; they bound how many saved spheres a restore places. 0: no bound.
    float GlassArea = 0.0f;
    float SphereBaseRadius = 0.0f;
    // The glass's inner rectangle in pool units (floor to the top of the fail zone), set with the
    // scene; a restore moves a saved sphere found outside it back in. Empty (min > max): no bound.
    struct Bounds {
        float MinX = 1.0f;
        float MaxX = -1.0f;
        float MinY = 1.0f;
        float MaxY = -1.0f;
    };
    Bounds GlassBounds;
    bool IsEnded = false;
    // After each completed drop.
    eng::Event<> OnSphereDropped;
    // The session's mode, sent with game over by its spheres.
    GameType gameType = GameType::Default;

    // Spheres[rank + 1] of the catalogue, null past either end.
    const SphereData* GetNextData(int rank) const override;
    // Drops the waiting sphere; ignored while a drop is in progress (400 ms).
    void Spawn();
    // Places the next waiting sphere; the field is saved 500 ms later.
    void SetNext();
    // Rebuilds a saved field, then places a waiting sphere. Records of unknown ranks are skipped;
    // past as many spheres as the glass can hold, the rest are logged and dropped; a sphere
    // outside the glass is moved inside it (one line says how many were).
    void RestoreSpheres(const std::vector<SerializedSphereData>& data);
    // How many of the smallest spheres fit in the glass, densely packed; no bound without
    // GlassArea and SphereBaseRadius.
    std::size_t GlassCapacity() const;
    // Endless mode only, while the field is shown, holds a game and that game has not ended.
    void ForceSaveRuntimeSpheres();
    // This session opened a game (new or restored) that has not ended: the field in the glass is
    // the game's. Before that, the stored field is not this session's to write.
    bool HoldsGame() const { return _holdsGame && !IsEnded; }
    // PLAY shows a game held at the menu again as it was left (ReopenField), rather than a new one.
    virtual bool ReopensHeldGame() const { return false; }
    // The slime waits at the spawn point in place of the waiting sphere.
    void SetCustomSphere(ICustomSphere* sphere);
    void SetBurnParticle(eng::Transform& target, float scale);
    // The one second chance of a lost game (the mode's record flag): offered by the second-chance
    // panel, and the game ends once it was taken, without a record or without the panel.
    void BeforeEndCall();
    // The arcade session says yes: merges pay no points and damage blocks.
    bool IsArcade() const override { return false; }
    GameType SphereMode() const override { return gameType; }
    ParticleHandler* Particles() const override { return _particleHandler; }
    eng::Transform* ChestSlot() const override { return _chestViewTransform; }

    GameType GetGameType() const override { return gameType; }
    void SetGameType(GameType type) override { gameType = type; }
    bool GetIsEnded() const override { return IsEnded; }
    void SetIsEnded(bool isEnded) override { IsEnded = isEnded; }

    SphereView* CurrentSphere() const { return _currentSphere; }
    std::optional<int> NextSpawnIndex() const { return _nextSpawnIndexCashed; }
    bool IsSpawnProcess() const { return _isSpawnProcess; }
    // The slime waiting at or dropped from the spawn point; null once it is gone.
    ICustomSphere* CurrentSlime() const { return _currentSlimeSphere.Get(); }

    void Start() override;
    void OnDestroy() override;
    // The running field is saved when the app loses focus or quits: merges of a settling pile
    // that came after the last placement are kept with it.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  protected:
    // How a mode keeps its one second chance: the record's flag of the chance taken, the mode
    // sent with game over, and the line logged when there is no panel to offer it.
    // The mode whose second chance the player record keeps.
    struct SecondChance {
        GameType Mode;
        const char* NoPanelLine;
    };
    // The endless game's.
    virtual SecondChance SecondChanceRules() const;
    // An empty glass for a new game: spheres back in the pool, counts shown afresh, and the
    // mode's session flag (`sessionKey`) cleared, then the field shown.
    void OpenEmptyField(const char* sessionKey);
    // Shows again the game this session holds, as it was left: field, waiting and next sphere.
    void ReopenField();
    // The field no longer holds the game that was played (a restart empties it).
    void ReleaseGame() { _holdsGame = false; }
    // Whether the field is saved with each placement (the endless session).
    virtual bool SavesRuntimeField() const { return false; }
    // What follows the player's choice, by the mode's rules: the game ends, or the glass is
    // thinned and play goes on.
    eng::Task<void> ContinueAfterChoice(bool isContinue);
    // Removes the lowest-ranked spheres in play: four fifths, or all but 8 from 40 on; 100 ms of
    // scaled time between removals.
    eng::Task<void> RemoveLowestSpheres();

  private:
    eng::Task<void> SpawnAsync();
    eng::Task<void> SetNextAsync();
    void PlaceWaiting(SphereView& sphere, const SphereData& data);
    // The saved position, or the nearest one inside the glass for a sphere of `radius`; `moved`
    // tells which.
    eng::Vector2 InsideGlass(float x, float y, float radius, bool& moved) const;
    static void DropExtention(SphereView& sphere);

    bool _isSpawnProcess = false;
    bool _subscribed = false;
    bool _holdsGame = false;
    SphereView* _currentSphere = nullptr;
    SphereView* _bufferSphere = nullptr;
    const SphereData* _bufferSphereData = nullptr;
    std::optional<int> _nextSpawnIndexCashed;
    eng::Ref<ICustomSphere> _currentSlimeSphere;
    // Reused by every field save.
    std::vector<SphereView*> _savedViews;
};
