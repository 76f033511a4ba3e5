/*
 * Runs one game field as a loop: Spawn drops the waiting sphere into the pool's transform, SetNext
 * puts another at the spawn point, and a delayed ForceSaveRuntimeSpheres stores the result where
 * the mode allows it. _currentSphere is the waiting sphere; a non-null _bufferSphere means a slime
 * stands in for it and the next drop is the slime's. A lost game goes through BeforeEndCall and
 * ContinueAfterChoice, with IsWaitState set until the outcome is settled. The coroutines are
 * started detached, so each keeps a Ref to the session and checks it after a wait before touching
 * any member.
 */
#include "merge/BaseSession.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "async/Async.h"
#include "common/BoosterEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SettingsStore.h"
#include "core/Transform.h"
#include "merge/BaseGameConfig.h"
#include "merge/ICustomSphere.h"
#include "merge/IExtentionsSource.h"
#include "merge/ISphereExtention.h"
#include "merge/NextSphereShower.h"
#include "merge/ParticleHandler.h"
#include "persistence/PlayerRecord.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SphereData.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "physics/Rigidbody2D.h"
#include "shell/audio/AudioController.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "shell/tutorial/TutorBrain.h"

namespace {
// One waiting sphere in 17 of the endless game asks for an extension.
constexpr int EXTENTION_ODDS = 17;
}  // namespace

void BaseSession::Start() {
    OnForceSaveRuntime.Subscribe(this, &BaseSession::ForceSaveRuntimeSpheres);
    _subscribed = true;
}

void BaseSession::OnDestroy() {
    // OnDestroy may run without Start having subscribed.
    if (_subscribed) {
        OnForceSaveRuntime.Unsubscribe(this, &BaseSession::ForceSaveRuntimeSpheres);
    }
}

void BaseSession::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        ForceSaveRuntimeSpheres();
    }
}

void BaseSession::OnApplicationQuit() {
    ForceSaveRuntimeSpheres();
}

const SphereData* BaseSession::GetNextData(int rank) const {
    if (_config == nullptr) {
        return nullptr;
    }
    // Callers pass the rank below the one they want: -1 yields Spheres[0], and the last rank
    // yields null because nothing follows it.
    const int index = rank + 1;
    if (index < 0 || index >= static_cast<int>(_config->Spheres.size())) {
        return nullptr;
    }
    // Points into the catalogue's own vector. Spheres and _bufferSphereData keep such pointers, so
    // Spheres must not be rebuilt while a field is in use.
    return &_config->Spheres[static_cast<std::size_t>(index)];
}

void BaseSession::Spawn() {
    SpawnAsync().Forget();
}

eng::Task<void> BaseSession::SpawnAsync() {
    // _currentSphere is null between OpenEmptyField and the first placement, so a drop asked for
    // then is ignored as well.
    if (_isSpawnProcess || _currentSphere == nullptr || pool == nullptr) {
        co_return;
    }
    _isSpawnProcess = true;
    eng::Ref<BaseSession> self(this);
    eng::Transform& field = pool->GetTransform();
    // No buffered sphere means the ordinary sphere is the one to drop; otherwise SetCustomSphere
    // has put a slime in its place.
    if (_bufferSphere == nullptr) {
        SphereView* dropped = _currentSphere;
        // The sphere can be destroyed during the wait below, so the spin afterwards reaches it
        // through this Ref and not through the raw pointer.
        eng::Ref<SphereView> droppedRef(dropped);
        // It must leave the spawn point: SetNextAsync reuses whatever sphere it finds there as
        // child 1 and would take the dropped one back.
        dropped->GetTransform().SetParent(&field, true);
        dropped->_rb->SetType(eng::BodyType::Dynamic);
        AudioController::Play(SoundType::Drop, 0.0f);
        dropped->SetBurnTime();
        co_await eng::async::Delay(DROP_GUARD_MS, eng::TimeKind::Scaled);
        if (!self) {
            co_return;
        }
        if (SphereView* view = droppedRef.Get()) {
            view->_rb->SetAngularVelocity(static_cast<float>(eng::Random::Range(-179, 179)));
        }
    } else {
        // If the slime is already gone, the drop still runs to its end, and SetNext brings the
        // buffered sphere back.
        if (ICustomSphere* slime = _currentSlimeSphere.Get()) {
            slime->GetTransform().SetParent(&field, true);
            AudioController::Play(SoundType::Drop, 0.0f);
            slime->Configure(field, _particleHandler);
            if (eng::Rigidbody2D* body = slime->Body()) {
                body->SetType(eng::BodyType::Dynamic);
            }
        }
        co_await eng::async::Delay(DROP_GUARD_MS, eng::TimeKind::Scaled);
        if (!self) {
            co_return;
        }
    }
    if (TutorBrain::OnNextStep.HasSubscribers()) {
        TutorBrain::OnNextStep.Raise();
    }
    SetNext();
    if (OnSphereDropped.HasSubscribers()) {
        OnSphereDropped.Raise();
    }
    // Cleared last, so a Spawn called by a subscriber of either event above is still ignored.
    _isSpawnProcess = false;
}

void BaseSession::SetNext() {
    SetNextAsync().Forget();
}

eng::Task<void> BaseSession::SetNextAsync() {
    eng::Ref<BaseSession> self(this);
    if (_bufferSphere != nullptr) {
        // A slime was just dropped: the sphere it replaced waits again, with the same rank.
        SphereView* sphere = _bufferSphere;
        // Cleared so that the next Spawn drops this sphere and not a slime. No new rank is rolled
        // on this path, and the preview of the next sphere stays valid.
        _bufferSphere = nullptr;
        sphere->GetGameObject().SetActive(true);
        sphere->SetBurnTime();
        if (_bufferSphereData != nullptr) {
            PlaceWaiting(*sphere, *_bufferSphereData);
        }
    } else if (_tempSpawnPoint != nullptr && pool != nullptr) {
        eng::GameObject& spawn = _tempSpawnPoint->Owner();
        SphereView* sphere = nullptr;
        // A sphere still waiting here, perhaps hidden, is used again; taking another from the pool
        // would leave two at the spawn point.
        if (spawn.ChildCount() > 1) {
            sphere = spawn.Child(1)->GetComponent<SphereView>();
            if (sphere != nullptr) {
                sphere->GetGameObject().SetActive(true);
            }
        }
        if (sphere == nullptr) {
            sphere = pool->GetObject();
            if (sphere != nullptr) {
                sphere->GetTransform().SetParent(_tempSpawnPoint, false);
            }
        }
        if (sphere != nullptr) {
            eng::Transform& t = sphere->GetTransform();
            // A reused sphere can still have the position and rotation of its last use.
            t.SetLocalPosition({0.0f, 0.0f, 0.0f});
            t.SetLocalRotationZ(0.0f);
            sphere->SetBurnTime();
            // Uses the index rolled last time, the one the preview showed; only the first
            // placement has none and rolls its own. A stored 2 places Spheres[3].
            const int index =
                _nextSpawnIndexCashed ? *_nextSpawnIndexCashed : eng::Random::Range(-1, 4);
            const SphereData* data = GetNextData(index);
            // Removes an extension left from the sphere's earlier use before a new one may be
            // attached.
            DropExtention(*sphere);
            if (!IsArcade() && eng::Random::Range(0, EXTENTION_ODDS) == 0 &&
                _extentionsController != nullptr) {
                if (ISphereExtention* ext = _extentionsController->GetRandomEx()) {
                    sphere->_sphereExtention = ext;
                    ext->SetView(sphere);
                }
            }
            if (data != nullptr) {
                PlaceWaiting(*sphere, *data);
            }
            // Rolled one placement ahead, so the preview and the sphere that follows it agree.
            const int next = eng::Random::Range(-1, 4);
            _nextSpawnIndexCashed = next;
            if (_nextSphereShower != nullptr) {
                _nextSphereShower->SetPoseFromRank(next);
            }
        }
    }
    // Both paths end here, and each call brings its own save. Whether the field may be saved is
    // decided after the wait, not at placement.
    co_await eng::async::Delay(SAVE_DELAY_MS, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    ForceSaveRuntimeSpheres();
}

// Makes a sphere the one Spawn will drop. Its catalogue entry is remembered too, so that a sphere
// hidden behind a slime can be set up again with the same rank.
void BaseSession::PlaceWaiting(SphereView& sphere, const SphereData& data) {
    sphere.SetSphere(&data, this, scaleCoef);
    SetBurnParticle(sphere.GetTransform(), data.Scale * scaleCoef);
    _currentSphere = &sphere;
    _bufferSphereData = &data;
}

void BaseSession::DropExtention(SphereView& sphere) {
    if (sphere._sphereExtention != nullptr) {
        eng::GameObject::Destroy(&sphere._sphereExtention->GetGameObject());
        // Pooled spheres are reused; a pointer left here would be destroyed a second time at the
        // next placement.
        sphere._sphereExtention = nullptr;
    }
}

std::size_t BaseSession::GlassCapacity() const {
    float smallest = 0.0f;
    if (_config != nullptr) {
        for (const SphereData& entry : _config->Spheres) {
            // Entries without a positive scale are passed over. If none remains, the radius is 0
            // and the capacity unbounded.
            if (entry.Scale > 0.0f && (smallest == 0.0f || entry.Scale < smallest)) {
                smallest = entry.Scale;
            }
        }
    }
    const float radius = SphereBaseRadius * smallest * scaleCoef;
    if (GlassArea <= 0.0f || radius <= 0.0f) {
        return SIZE_MAX;
    }
    // Circles packed as densely as the plane allows (hexagonal packing).
    constexpr double DENSEST_PACKING = 0.9069;
    constexpr double PI = 3.14159265358979323846;
    // The smallest radius gives the upper limit, as larger spheres take more room. An area of 100
    // and a radius of 0.5 give 90.69 / 0.785 = 115.5, cut to 115.
    return static_cast<std::size_t>(DENSEST_PACKING * GlassArea / (PI * radius * radius));
}

void BaseSession::RestoreSpheres(const std::vector<SerializedSphereData>& data) {
    if (pool != nullptr) {
        // A field beyond what the glass holds cannot come from play; placing it all would stall
        // the physics for minutes.
        const std::size_t capacity = GlassCapacity();
        std::size_t placed = 0;
        if (data.size() > capacity) {
            eng::Log::Warning("Saved field holds " + std::to_string(data.size()) +
                              " spheres, more than the glass holds; only the first " +
                              std::to_string(capacity) + " are restored");
        }
        std::size_t movedIn = 0;
        for (const SerializedSphereData& record : data) {
            if (placed == capacity) {
                break;
            }
            // The minus 1 cancels the plus 1 in GetNextData, so a saved rank 3 gets Spheres[3].
            // Negative ranks and those past the end come back null.
            const SphereData* entry = GetNextData(record.Rank - 1);
            if (entry == nullptr) {
                eng::Log::Warning("Saved sphere of unknown rank " + std::to_string(record.Rank) +
                                  " skipped");
                continue;
            }
            // Counted after the rank check, so skipped records use up none of the capacity.
            ++placed;
            SphereView* sphere = pool->GetObject();
            if (sphere == nullptr) {
                break;
            }
            DropExtention(*sphere);
            eng::Transform& t = sphere->GetTransform();
            t.SetParent(&pool->GetTransform(), false);
            bool moved = false;
            const eng::Vector2 at = InsideGlass(record.PositionX, record.PositionY,
                                                SphereBaseRadius * entry->Scale * scaleCoef, moved);
            movedIn += moved ? 1 : 0;
            t.SetLocalPosition({at.x, at.y, 0.0f});
            sphere->SetSphere(entry, this, scaleCoef);
            t.SetLocalRotation(
                {record.QuaternionX, record.QuaternionY, record.QuaternionZ, record.QuaternionW});
            sphere->_rb->SetType(eng::BodyType::Dynamic);
            sphere->SetBurnTime();
        }
        if (movedIn > 0) {
            eng::Log::Warning(std::to_string(movedIn) +
                              " saved spheres lay outside the glass; moved inside it");
        }
    }
    // Runs for an empty list too, so a restored game has a sphere to drop even when nothing was
    // saved in the glass.
    SetNext();
}

eng::Vector2 BaseSession::InsideGlass(float x, float y, float radius, bool& moved) const {
    const Bounds& b = GlassBounds;
    moved = false;
    if (b.MinX > b.MaxX || b.MinY > b.MaxY) {
        return {x, y};
    }
    // Only the centre is tested. A sphere that merely overlaps a wall keeps its saved place, while
    // one outside on either axis has both coordinates fitted.
    if (x >= b.MinX && x <= b.MaxX && y >= b.MinY && y <= b.MaxY) {
        return {x, y};
    }
    moved = true;
    // Against the walls rather than in them; a sphere wider than the glass sits in its middle.
    auto inside = [radius](float v, float lo, float hi) {
        const float inLo = lo + radius;
        const float inHi = hi - radius;
        // With walls at -2 and 2 and radius 0.5, x = 3 becomes 1.5. With radius 3 the limits cross
        // (1 and -1), which std::clamp does not allow, so the middle, 0, is used.
        return inLo > inHi ? 0.5f * (lo + hi) : std::clamp(v, inLo, inHi);
    };
    return {inside(x, b.MinX, b.MaxX), inside(y, b.MinY, b.MaxY)};
}

void BaseSession::ForceSaveRuntimeSpheres() {
    // An ended game's field was cleared; a save still due from its last placement must not
    // bring it back. Before a game is opened the glass is empty while the stored field waits
    // for PLAY: a quit or focus loss at the menu must not write that emptiness over it.
    if (!HoldsGame() || !GetGameObject().ActiveInHierarchy() || !SavesRuntimeField() ||
        pool == nullptr) {
        return;
    }
    const int score = _scoresHolder != nullptr ? _scoresHolder->GetCurrentScore() : 0;
    pool->GetAllActiveObjects(_savedViews);
    LocalSave::SaveSpheresState(_savedViews, score);
}

void BaseSession::SetCustomSphere(ICustomSphere* sphere) {
    if (sphere == nullptr || _tempSpawnPoint == nullptr) {
        return;
    }
    // _currentSphere stays set although its object is hidden: Spawn needs it to get past its
    // guard, and the copy in _bufferSphere steers the drop to the slime.
    _bufferSphere = _currentSphere;
    _currentSlimeSphere = sphere;
    if (_currentSphere != nullptr) {
        _currentSphere->GetGameObject().SetActive(false);
    }
    eng::Transform& t = sphere->GetTransform();
    t.SetParent(_tempSpawnPoint, false);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    SetBurnParticle(t, scaleCoef * 0.48f);
}

void BaseSession::SetBurnParticle(eng::Transform& target, float scale) {
    if (_particleHandler != nullptr) {
        _particleHandler->playParticle(target, 2, scale);
    }
}

// Leaves the glass without a waiting sphere, so SetNext or RestoreSpheres has to follow before
// Spawn does anything. The next index already rolled is kept for that placement.
void BaseSession::OpenEmptyField(const char* sessionKey) {
    if (pool != nullptr) {
        pool->ReturnAll();
    }
    IsEnded = false;
    if (BoosterEvents::OnUpdateBooster.HasSubscribers()) {
        BoosterEvents::OnUpdateBooster.Raise();
    }
    eng::Log::Info("Open game");
    eng::SettingsStore::Instance().SetInt(sessionKey, 0);
    if (pool != nullptr) {
        pool->DestroyInactive();
    }
    // The spheres these pointed to have gone back to the pool and may just have been destroyed
    // with its inactive ones.
    _currentSphere = nullptr;
    _bufferSphere = nullptr;
    _bufferSphereData = nullptr;
    if (MergeEvents::OnFieldOpened.HasSubscribers()) {
        MergeEvents::OnFieldOpened.Raise(*this);
    }
    // With IsEnded cleared above, HoldsGame is true from here on, and once the object is active
    // the field may be saved.
    _holdsGame = true;
    GetGameObject().SetActive(true);
}

// Touches neither the pool nor the waiting sphere. The object is activated before the event, so
// subscribers find the field already shown.
void BaseSession::ReopenField() {
    if (BoosterEvents::OnUpdateBooster.HasSubscribers()) {
        BoosterEvents::OnUpdateBooster.Raise();
    }
    eng::Log::Info("Open game as it was left");
    GetGameObject().SetActive(true);
    if (MergeEvents::OnFieldReopened.HasSubscribers()) {
        MergeEvents::OnFieldReopened.Raise(*this);
    }
}

BaseSession::SecondChance BaseSession::SecondChanceRules() const {
    return {GameType::Default, "No second-chance panel: the game ends"};
}

// IsWaitState lets the first call through and blocks repeats until the outcome is settled. From
// here the game ends at once, is handled as a refusal when there is no panel, or waits for the
// panel's answer.
void BaseSession::BeforeEndCall() {
    if (IsWaitState || IsEnded) {
        return;
    }
    IsWaitState = true;
    const SecondChance rules = SecondChanceRules();
    if (PlayerRecord::SecondChanceTaken(rules.Mode)) {
        // Taken before (or no record to keep it in): the game ends, with the record written.
        PlayerRecord::TakeSecondChance(rules.Mode);
        if (MergeEvents::OnGameOver.HasSubscribers()) {
            MergeEvents::OnGameOver.Raise(rules.Mode);
        }
        IsWaitState = false;
        return;
    }
    if (_rewardBeforeEnd == nullptr) {
        eng::Log::Error(rules.NoPanelLine);
        ContinueAfterChoice(false).Forget();
        return;
    }
    eng::Ref<BaseSession> self(this);
    // Stored before the panel opens and deleted by ContinueAfterChoice, so the key exists only
    // while an answer is pending.
    if (SavesRuntimeField()) {
        eng::SettingsStore::Instance().SetInt(OFFER_OPEN_KEY, 1);
    }
    _rewardBeforeEnd->Open().Forget();
    // The callback may fire after the session is gone, so it holds a Ref and not a bare this.
    _rewardBeforeEnd->WaitForChoice([self](bool isContinue) {
        if (BaseSession* session = self.Get()) {
            session->ContinueAfterChoice(isContinue).Forget();
        }
    });
}

eng::Task<void> BaseSession::ContinueAfterChoice(bool isContinue) {
    eng::Ref<BaseSession> self(this);
    const SecondChance rules = SecondChanceRules();
    eng::FlowLog::Error("Wait for choice call");
    if (SavesRuntimeField()) {
        eng::SettingsStore::Instance().DeleteKey(OFFER_OPEN_KEY);
    }
    if (!isContinue) {
        // The chance is recorded before game over is raised, and IsWaitState is cleared only after
        // it, so a BeforeEndCall made by a subscriber returns at once.
        PlayerRecord::TakeSecondChance(rules.Mode);
        if (MergeEvents::OnGameOver.HasSubscribers()) {
            MergeEvents::OnGameOver.Raise(rules.Mode);
        }
        IsWaitState = false;
        co_return;
    }
    // The panel stays open and IsWaitState stays set during the removal, so a still crowded glass
    // cannot end the game again meanwhile.
    co_await RemoveLowestSpheres();
    if (!self) {
        co_return;
    }
    PlayerRecord::TakeSecondChance(rules.Mode);
    // The thinned field is what a restart must bring back, not the full one of the game over.
    ForceSaveRuntimeSpheres();
    if (_rewardBeforeEnd != nullptr) {
        _rewardBeforeEnd->Close().Forget();
    }
    IsWaitState = false;
}

eng::Task<void> BaseSession::RemoveLowestSpheres() {
    eng::Ref<BaseSession> self(this);
    std::vector<SphereView*> list;
    if (pool != nullptr) {
        for (SphereView* view : pool->GetAllActiveObjects()) {
            if (!view->IsStatic()) {
                list.push_back(view);
            }
        }
    }
    // Lowest ranks come first; a stable sort keeps spheres of equal rank in the pool's order.
    std::stable_sort(list.begin(), list.end(),
                     [](const SphereView* a, const SphereView* b) { return a->Rank < b->Rank; });
    const int n = static_cast<int>(list.size());
    // The larger count wins, with fractions cut off: 10 spheres give max(8, 2) = 8 removed, 50
    // give max(40, 42) = 42, and both terms meet at 40 with 32. A single sphere gives 0.8, so it
    // stays.
    const int numOff =
        static_cast<int>(std::max(0.8f * static_cast<float>(n), static_cast<float>(n - 8)));
    eng::Log::Info("Game restored, from " + std::to_string(n) + " was destroed " +
                   std::to_string(numOff));
    for (int i = 0; i < numOff; ++i) {
        if (i >= static_cast<int>(list.size())) {
            eng::FlowLog::Error("No available view to boost");
            continue;
        }
        SphereView* view = list[static_cast<std::size_t>(i)];
        if (_particleHandler != nullptr) {
            _particleHandler->playParticle(view->GetTransform(), 1);
        }
        view->GetGameObject().SetActive(false);
        // Undoes the Dynamic type set by the drop; a later drop or restore of this pooled sphere
        // sets Dynamic again.
        view->_rb->SetType(eng::BodyType::Static);
        AudioController::Play(SoundType::Up2, 0.0f);
        // The wait follows the last removal too, so 8 removals take 800 ms of scaled time before
        // ContinueAfterChoice goes on to save.
        co_await eng::async::Delay(REMOVE_STEP_MS, eng::TimeKind::Scaled);
        if (!self) {
            co_return;
        }
    }
}
