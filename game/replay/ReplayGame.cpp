/*
 * Captures the state a game starts from, puts it back for a replay, and sums up the result so that
 * two runs can be compared. Begin and Restore are counterparts: each rebuilds the physics world,
 * sets the random seed and notes the running merge and coin totals, and what Begin records of the
 * clock, timing and combo, Restore applies. Result then subtracts those totals, so one of the two
 * must have run for the current game first. FieldHash reduces the spheres in play to one number
 * that depends on their exact bits.
 */
#include "replay/ReplayGame.h"

#include <cstring>
#include <string_view>

#include "arcade/GameArcade.h"
#include "boosters/ExtentionsController.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "core/Random.h"
#include "core/SettingsStore.h"
#include "core/Time.h"
#include "core/World.h"
#include "merge/BaseSession.h"
#include "merge/ICustomSphere.h"
#include "merge/MergeEvents.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "platform/DeviceInfo.h"
#include "render/Camera.h"
#include "tween/TweenManager.h"

namespace ReplayGame {
namespace {

// The merge and coin counters run on across games. These hold their values at the start of the
// current one, and there is a single pair, so only one game can be followed at a time.
std::uint64_t g_mergesAtStart = 0;
std::int64_t g_coinsAtStart = 0;

// 64-bit FNV-1a over the raw bytes of each value. The order of the calls and the width of each
// type are part of the result: a 1 added as an int32 hashes differently from a 1 added as a byte.
class Fnv {
  public:
    template <class T>
    void Add(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            _hash = (_hash ^ b) * 1099511628211ull;
        }
    }
    std::uint64_t Value() const { return _hash; }

  private:
    std::uint64_t _hash = 14695981039346656037ull;
};

void AddBody(Fnv& fnv, std::int32_t rank, const eng::Rigidbody2D* rb) {
    fnv.Add(rank);
    if (rb == nullptr) {
        // A sphere without a body still leaves a mark, so it does not hash the same as no sphere
        // at all.
        fnv.Add(std::uint8_t{0});
        return;
    }
    const eng::Vector2 p = rb->Position();
    const eng::Vector2 v = rb->Velocity();
    fnv.Add(p.x);
    fnv.Add(p.y);
    fnv.Add(rb->Rotation());
    fnv.Add(v.x);
    fnv.Add(v.y);
    fnv.Add(rb->AngularVelocity());
}

// Keys of the account's sign-in: never part of a file that may be shared.
bool IsPrivateKey(std::string_view key) {
    // Matches any part of the key, so a key that merely contains one of these words is left out as
    // well.
    return key.find("Velmora") != std::string_view::npos ||
           key.find("account") != std::string_view::npos ||
           key.find("Account") != std::string_view::npos ||
           key.find("token") != std::string_view::npos;
}

// Gives the text for ReplayStart::Store. If the settings cannot be parsed as an object, the result
// holds only the player record, or is an empty object when there is none.
std::string StartStore() {
    std::optional<eng::Json> all = eng::json::Parse(eng::SettingsStore::Instance().ToJson());
    eng::Json kept = eng::Json::object();
    if (all && all->is_object()) {
        for (auto it = all->begin(); it != all->end(); ++it) {
            if (!IsPrivateKey(it.key())) {
                kept[it.key()] = it.value();
            }
        }
    }
    // The record as the game holds it now, which may be ahead of the one last stored.
    if (const SaveData* record = PlayerRecord::Get()) {
        // Replaces the stored copy under the same key. The record goes in as JSON text inside a
        // string, not as a nested object.
        kept[LocalSave::FileName] = eng::json::Dump(record->ToJson());
    }
    return eng::json::Dump(kept);
}

}  // namespace

// Walks the pool in its own order, so the same spheres in other slots give another hash. Positions
// and speeds enter as bits, which makes the smallest drift visible.
std::uint64_t FieldHash(const BaseSession& session) {
    Fnv fnv;
    if (session.pool != nullptr) {
        for (const SphereView* view : session.pool->_objectsPool) {
            // In play whether the glass is shown or held behind the menu.
            if (view != nullptr && view->GetGameObject().ActiveSelf()) {
                AddBody(fnv, view->Rank, view->_rb);
            }
        }
    }
    if (ICustomSphere* slime = session.CurrentSlime()) {
        // The slime is hashed after the pool, with -1 in the place of a rank.
        AddBody(fnv, -1, slime->Body());
    }
    return fnv.Value();
}

// Fills the text from the right, four bits a digit, and always gives 16 digits: 0x1F becomes
// 000000000000001f.
std::string HashText(std::uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
        hash >>= 4;
    }
    return text;
}

void Begin(BaseSession& session, ReplayData& data, TapePhase phase) {
    if (eng::PhysicsWorld::HasCurrent()) {
        eng::PhysicsWorld::Current().Rebuild();
    }
    const std::uint32_t seed = eng::Random::NextSeed();
    // The recorded game itself goes on from this seed, so its random numbers are the ones a replay
    // draws after Restore.
    eng::Random::Seed(seed);
    data = ReplayData{};
    data.Version = eng::DeviceInfo::AppVersion();
    data.BuildId = MG_BUILD_ID;
    data.Mode = session.IsArcade() ? 1 : 0;
    data.WindowWidth = eng::Camera::ScreenWidth();
    data.WindowHeight = eng::Camera::ScreenHeight();
    // Read once and used for the clock and for all ages below, so that they refer to the same
    // instant.
    const eng::DateTime now = eng::Clock::UtcNow();
    data.StartedUtcTicks = now.Ticks();
    ReplayStart& s = data.Start;
    s.RandomSeed = seed;
    s.ClockTicks = now.Ticks();
    s.ClockElapsed = eng::Clock::RealtimeSinceStart();
    const eng::TimeState time = eng::Time::State();
    s.DeltaTime = time.deltaTime;
    s.UnscaledDeltaTime = time.unscaledDeltaTime;
    s.ScaledTime = time.scaledTime;
    s.UnscaledTime = time.unscaledTime;
    s.TimeScale = time.timeScale;
    s.FrameCount = time.frameCount;
    s.FixedAccumulator = eng::World::Current().FixedAccumulator();
    s.ScaleCoef = session.scaleCoef;
    s.Phase = phase;
    s.BeforeTweens = phase == TapePhase::Late && eng::TweenManager::HasCurrent() &&
                     !eng::World::Current().AfterUpdateReached(eng::TweenManager::Current());
    s.Bodies = eng::PhysicsWorld::HasCurrent()
                   ? static_cast<std::uint32_t>(eng::PhysicsWorld::Current().BodyCount())
                   : 0;
    if (const auto* arcade = dynamic_cast<const GameArcade*>(&session)) {
        data.Level = arcade->ViewLevel - 1;  // as SetLevel takes it
        s.Boss = arcade->IsBoss;
    } else if (const SaveData* record = PlayerRecord::Get()) {
        data.Level = record->CurrentLevel;
    }
    if (ExtentionsController* extensions = ExtentionsController::Current) {
        for (const eng::DateTime& t : extensions->Timers()) {
            // Kept as an age and not as a date. With the clock at 1000 and a timer at 400 the age
            // is 600, and Restore gets 1000 - 600 = 400 back.
            s.ExtensionAges.push_back(now.Ticks() - t.Ticks());
        }
    }
    if (const ScoreListner* score = session._scoresHolder) {
        s.ComboCount = score->ComboCount();
        s.ComboCoef = score->CurrentCoef();
        s.ComboAgeTicks = now.Ticks() - score->LastScoreTime().Ticks();
    }
    s.Store = StartStore();
    g_mergesAtStart = MergeEvents::MergesMade;
    g_coinsAtStart = ScoreListner::CoinsPaid;
}

// Applies the seed, clock, timing, scale, extension timers and combo. The level, the boss flag,
// the window size, the body count and the store are not touched here, so the caller has to deal
// with them.
void Restore(BaseSession& session, const ReplayData& data) {
    if (eng::PhysicsWorld::HasCurrent()) {
        eng::PhysicsWorld::Current().Rebuild();
    }
    const ReplayStart& s = data.Start;
    eng::Random::Seed(s.RandomSeed);
    eng::Clock::RestoreVirtual(s.ClockTicks, s.ClockElapsed);
    // Starts from the current state and overwrites the recorded fields, so anything else in it
    // keeps its value.
    eng::TimeState time = eng::Time::State();
    time.deltaTime = s.DeltaTime;
    time.unscaledDeltaTime = s.UnscaledDeltaTime;
    time.scaledTime = s.ScaledTime;
    time.unscaledTime = s.UnscaledTime;
    time.timeScale = s.TimeScale;
    time.frameCount = s.FrameCount;
    eng::Time::Restore(time);
    eng::World::Current().SetFixedAccumulator(s.FixedAccumulator);
    session.scaleCoef = s.ScaleCoef;
    const eng::DateTime now(s.ClockTicks, eng::DateTimeKind::Utc);
    if (ExtentionsController* extensions = ExtentionsController::Current) {
        std::vector<eng::DateTime> timers;
        for (std::int64_t age : s.ExtensionAges) {
            timers.emplace_back(s.ClockTicks - age, eng::DateTimeKind::Utc);
        }
        extensions->RestoreTimers(timers);
    }
    if (ScoreListner* score = session._scoresHolder) {
        score->RestoreCombo(s.ComboCount, s.ComboCoef,
                            eng::DateTime(s.ClockTicks - s.ComboAgeTicks, eng::DateTimeKind::Utc));
    }
    (void)now;
    g_mergesAtStart = MergeEvents::MergesMade;
    g_coinsAtStart = ScoreListner::CoinsPaid;
}

// Coins and merges are counted from the last Begin or Restore; a session without a score holder
// reports a score of 0. The hash is of the field as it stands at the call.
ReplayResult Result(const BaseSession& session, std::uint64_t frames, ReplayOutcome outcome) {
    ReplayResult r;
    r.Score = session._scoresHolder != nullptr ? session._scoresHolder->Score() : 0;
    r.Coins = ScoreListner::CoinsPaid - g_coinsAtStart;
    r.Merges = static_cast<std::int64_t>(MergeEvents::MergesMade - g_mergesAtStart);
    r.Frames = frames;
    r.FieldHash = FieldHash(session);
    r.Outcome = outcome;
    return r;
}

}  // namespace ReplayGame
