#include "replay/ReplayRecorder.h"

#include <cstring>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/SettingsComposition.h"
#include "core/SettingsStore.h"
#include "core/Time.h"
#include "merge/MergeEvents.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayStore.h"
#include "tween/TweenManager.h"

// A finished game on its way to the disk: encoded and stored on the settings writer's thread,
// whose text (the file's name) becomes LAST_REPLAY_KEY. Reused once the store gives it back.
class ReplayComposition : public eng::SettingsComposition {
  public:
    ReplayComposition() {
        Data.Frames.reserve(ReplayRecorder::RESERVED_FRAMES);
        Data.Inputs.reserve(InputTape::CAPACITY);
        Data.Checks.reserve(ReplayRecorder::RESERVED_FRAMES / ReplayData::CHECK_INTERVAL + 1);
    }
    bool Compose(std::string& text) override {
        ReplayCodec::Encode(Data, _bytes);
        std::optional<std::string> name = ReplayStore::Add(DataDir, Data, _bytes);
        if (!name) {
            return false;
        }
        text = *name;
        return true;
    }
    void Release() override { Busy = false; }

    ReplayData Data;
    std::string DataDir;
    bool Busy = false;

  private:
    std::vector<std::uint8_t> _bytes;
};

ReplayRecorder::ReplayRecorder() {
    _frames.reserve(RESERVED_FRAMES);
    _checks.reserve(RESERVED_FRAMES / ReplayData::CHECK_INTERVAL + 1);
    _compositions.push_back(new ReplayComposition());
}

ReplayRecorder::~ReplayRecorder() {
    Uninstall();
    // A composition still with the store stays the store's; the others go.
    for (ReplayComposition* c : _compositions) {
        if (!c->Busy) {
            delete c;
        }
    }
}

void ReplayRecorder::Install(eng::World& world) {
    Uninstall();
    _world = &world;
    world.AddSystem(this);
    world.SetFrameTap(this);
    MergeEvents::OnFieldOpened.Subscribe(this, &ReplayRecorder::OnFieldOpened);
    MergeEvents::OnGameEnded.Subscribe(this, &ReplayRecorder::OnGameEnded);
    MergeEvents::OnPause.Subscribe(this, &ReplayRecorder::OnPause);
    MergeEvents::OnLeavingGame.Subscribe(this, &ReplayRecorder::OnLeavingGame);
    MergeEvents::OnFieldReopened.Subscribe(this, &ReplayRecorder::OnFieldReopened);
    _current = this;
}

void ReplayRecorder::Uninstall() {
    if (_world == nullptr) {
        return;
    }
    // A world made again in the same process (a restart) may have replaced the one we joined;
    // only a live one is told we leave.
    if (eng::World::HasCurrent() && &eng::World::Current() == _world) {
        _world->RemoveSystem(this);
        if (_world->GetFrameTap() == this) {
            _world->SetFrameTap(nullptr);
        }
    }
    MergeEvents::OnFieldOpened.Unsubscribe(this, &ReplayRecorder::OnFieldOpened);
    MergeEvents::OnPause.Unsubscribe(this, &ReplayRecorder::OnPause);
    MergeEvents::OnLeavingGame.Unsubscribe(this, &ReplayRecorder::OnLeavingGame);
    MergeEvents::OnFieldReopened.Unsubscribe(this, &ReplayRecorder::OnFieldReopened);
    MergeEvents::OnGameEnded.Unsubscribe(this, &ReplayRecorder::OnGameEnded);
    _world = nullptr;
    if (_current == this) {
        _current = nullptr;
    }
    if (InputTape::IsRecording()) {
        InputTape::End();
    }
    _session = eng::Ref<BaseSession>();
}

void ReplayRecorder::OnFieldOpened(BaseSession& session) {
    if (InputTape::IsPlaying()) {
        return;
    }
    if (_session.IsAlive()) {
        Finish(ReplayOutcome::Left);
    }
    ReplayGame::Begin(session, _data, _phase);
    _session = eng::Ref<BaseSession>(&session);
    _frames.clear();
    _checks.clear();
    _frame = 0;
    _pendingEnd.reset();
    _atHome = false;
    _lastScale = eng::Time::TimeScale();
    _expectedClock = eng::Clock::UtcNow().Ticks();
    InputTape::Begin(InputTape::Mode::Recording);
    InputTape::SetFrame(0, _phase);
}

std::uint64_t ReplayRecorder::LiveFieldHash() const {
    const BaseSession* session = _session.Get();
    return session != nullptr ? ReplayGame::FieldHash(*session) : 0;
}

void ReplayRecorder::OnFrameBegin(double& unscaledDelta) {
    _phase = TapePhase::Input;
    if (!_session.IsAlive()) {
        return;
    }
    ++_frame;
    InputTape::SetFrame(_frame, TapePhase::Input);
    _frames.push_back(unscaledDelta);
    const float scale = eng::Time::TimeScale();
    if (scale != _lastScale) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &scale, sizeof bits);
        InputTape::Write(TapeKind::TimeScale, bits);
        _lastScale = scale;
    }
    // The clock moves by the frame exactly as the verifier's will (the real one is latched per
    // frame too); anything else that set it is written down.
    const std::int64_t now = eng::Clock::UtcNow().Ticks();
    if (now != _expectedClock) {
        InputTape::Write(TapeKind::ClockJump, 0, now);
    }
    const double dt = unscaledDelta < 0.0 ? 0.0 : unscaledDelta;
    _expectedClock = dt > 0.0 ? now + static_cast<std::int64_t>(
                                          dt * static_cast<double>(eng::DateTime::TICKS_PER_SECOND))
                              : now;
}

void ReplayRecorder::OnInput() {
    _phase = TapePhase::Late;
    if (_session.IsAlive()) {
        InputTape::SetFrame(_frame, TapePhase::Late);
    }
}

void ReplayRecorder::OnAfterUpdate() {
    BaseSession* session = _session.Get();
    if (session == nullptr) {
        return;
    }
    if (_frame > 0 && _frame % ReplayData::CHECK_INTERVAL == 0) {
        _checks.push_back(static_cast<std::uint32_t>(ReplayGame::FieldHash(*session)));
    }
    if (_pendingEnd) {
        Finish(*_pendingEnd);
    }
}

void ReplayRecorder::OnFocusChanged(bool hasFocus) {
    if (_session.IsAlive()) {
        InputTape::Write(TapeKind::Focus, hasFocus ? 1u : 0u);
    }
}

void ReplayRecorder::OnQuit() {
    if (_session.IsAlive()) {
        Finish(ReplayOutcome::Left);
    }
}

void ReplayRecorder::OnGameEnded(GameType) {
    if (BaseSession* session = _session.Get()) {
        if (_pendingEnd != ReplayOutcome::Ended) {
            _endedHash = ReplayGame::FieldHash(*session);
        }
        _pendingEnd = ReplayOutcome::Ended;
    }
}

void ReplayRecorder::OnPause(bool shown) {
    if (!shown && _session.IsAlive() && !_pendingEnd && !_atHome) {
        _pendingEnd = ReplayOutcome::Left;
    }
}

// Whether the tweens have yet to run in this part of the frame: the menu's animations that lead
// to home and back to the glass end in their turn, and a replay has to act on the same side of it.
static std::uint32_t BeforeTweensBit(TapePhase phase) {
    return phase == TapePhase::Late && eng::TweenManager::HasCurrent() &&
                   !eng::World::Current().AfterUpdateReached(eng::TweenManager::Current())
               ? 1u
               : 0u;
}

void ReplayRecorder::OnLeavingGame() {
    BaseSession* session = _session.Get();
    if (session == nullptr || _pendingEnd || _atHome) {
        return;
    }
    if (session->ReopensHeldGame() && session->HoldsGame()) {
        // The glass is held for PLAY: the game goes on, with the menu's frames in it.
        InputTape::Write(TapeKind::Home, BeforeTweensBit(_phase));
        _atHome = true;
        return;
    }
    // The game ends here, with the field as it stands: put away later in this frame, it would
    // not be what the replayed game holds. Before this frame's steps it is the last frame's.
    if (_phase == TapePhase::Input && _frame > 0) {
        --_frame;
        _frames.pop_back();
    }
    Finish(ReplayOutcome::Left);
}

void ReplayRecorder::OnFieldReopened(BaseSession& session) {
    if (_atHome && _session.Get() == &session) {
        InputTape::Write(TapeKind::Reopen, BeforeTweensBit(_phase));
        _atHome = false;
    }
}

ReplayComposition* ReplayRecorder::FreeComposition() {
    for (ReplayComposition* c : _compositions) {
        if (!c->Busy) {
            return c;
        }
    }
    // Two games ended before the writer took the first: a rare second buffer.
    _compositions.push_back(new ReplayComposition());
    return _compositions.back();
}

void ReplayRecorder::Finish(ReplayOutcome outcome) {
    BaseSession* session = _session.Get();
    _session = eng::Ref<BaseSession>();
    _pendingEnd.reset();
    _atHome = false;
    const bool overflowed = InputTape::Overflowed();
    InputTape::End();
    if (session == nullptr) {
        return;
    }
    if (overflowed) {
        eng::Log::Warning("The game had more inputs than a replay keeps; it is not saved");
        return;
    }
    _data.Result = ReplayGame::Result(*session, _frame, outcome);
    if (outcome == ReplayOutcome::Ended) {
        _data.Result.FieldHash = _endedHash;
    }
    ReplayComposition* c = FreeComposition();
    // Copies into buffers reserved like ours: nothing is allocated for a game of usual length.
    ReplayData& out = c->Data;
    out.Version = _data.Version;
    out.BuildId = _data.BuildId;
    out.Mode = _data.Mode;
    out.Level = _data.Level;
    out.WindowWidth = _data.WindowWidth;
    out.WindowHeight = _data.WindowHeight;
    out.StartedUtcTicks = _data.StartedUtcTicks;
    out.Start = _data.Start;
    out.Frames.assign(_frames.begin(), _frames.end());
    out.Inputs.assign(InputTape::Entries().begin(), InputTape::Entries().end());
    // A game left before its last frame's steps ends on the frame before: what came in that
    // last frame never reached the field.
    while (!out.Inputs.empty() && out.Inputs.back().Frame > _frame) {
        out.Inputs.pop_back();
    }
    out.Checks.assign(_checks.begin(), _checks.end());
    out.Result = _data.Result;
    c->DataDir = eng::Paths::DataDir();
    c->Busy = true;
    eng::SettingsStore::Instance().SetComposed(LAST_REPLAY_KEY, *c);
}
