/*
 * Turns a recorded game into a live one by standing in for the clock, the frame lengths and the
 * player's hand. Control moves from Waiting to Starting to Playing and ends as Matched or
 * Diverged, and the frame callbacks drive each step. Within a frame, the length, time scale and
 * clock are set first, then the inputs of the input part, then the late ones around the tweens,
 * and last the field is compared. One cursor, _next, walks the recorded inputs in order, and
 * _frame counts from 1, with 0 meaning the frame in which the game opened.
 */
#include "replay/ReplayPlayer.h"

#include <cstring>

#include "arcade/GameArcade.h"
#include "boosters/BoosterHolder.h"
#include "core/Clock.h"
#include "core/Time.h"
#include "merge/InputController.h"
#include "merge/MergeEvents.h"
#include "merge/SessionTypeData.h"
#include "merge/SessionsControl.h"
#include "physics/PhysicsWorld.h"
#include "replay/ReplayGame.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "shell/panels/UIStateMachine.h"
#include "tween/TweenManager.h"

namespace {

// The tape keeps floats as raw bits, so the value comes back exactly. Bits 0x3F800000 give 1.0,
// where a plain numeric cast would give 1065353216.0.
float FloatOf(std::uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The arcade session of the scene: GameArcade::Current is set only once a level has started.
GameArcade* ArcadeSession() {
    if (GameArcade::Current != nullptr) {
        return GameArcade::Current;
    }
    if (SessionsControl::Current == nullptr) {
        return nullptr;
    }
    // Before a level has started, the arcade component is looked for under the arcade entry's own
    // objects, and the first one found is used.
    for (const SessionTypeData& entry : SessionsControl::Current->_sessions) {
        if (entry.GameType != GameType::Arcade) {
            continue;
        }
        for (const eng::GameObject* object : entry.SessionObjects) {
            if (object != nullptr) {
                if (GameArcade* arcade = object->GetComponentInChildren<GameArcade>(true)) {
                    return arcade;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

ReplayPlayer::ReplayPlayer(const ReplayData& data) : _data(data) {}

ReplayPlayer::~ReplayPlayer() {
    Uninstall();
}

void ReplayPlayer::Install(eng::World& world) {
    // Leaving first keeps a second Install from subscribing the handlers twice.
    Uninstall();
    _world = &world;
    world.AddSystem(this);
    world.SetFrameTap(this);
    MergeEvents::OnFieldOpened.Subscribe(this, &ReplayPlayer::OnFieldOpened);
    MergeEvents::OnGameEnded.Subscribe(this, &ReplayPlayer::OnGameEnded);
}

void ReplayPlayer::Uninstall() {
    if (_world == nullptr) {
        return;
    }
    _world->RemoveSystem(this);
    // The tap is cleared only while it is still ours, so one set by another object since then
    // stays in place.
    if (_world->GetFrameTap() == this) {
        _world->SetFrameTap(nullptr);
    }
    MergeEvents::OnFieldOpened.Unsubscribe(this, &ReplayPlayer::OnFieldOpened);
    MergeEvents::OnGameEnded.Unsubscribe(this, &ReplayPlayer::OnGameEnded);
    if (InputTape::IsPlaying()) {
        InputTape::End();
    }
    _world = nullptr;
}

// A request counts once, from Waiting. Clearing the flag makes a request that comes in mid-frame
// wait for the next OnFrameBegin, so the start gets a whole frame with all its parts.
void ReplayPlayer::RequestStart() {
    if (_state == State::Waiting) {
        _state = State::Starting;
        _startThisFrame = false;
    }
}

void ReplayPlayer::StartGame() {
    if (_data.Mode == 1) {
        GameArcade* arcade = ArcadeSession();
        if (arcade == nullptr) {
            Diverge(0, "the scene has no arcade session");
            return;
        }
        // The level has to be set before OpenGame, since the session start raised there carries
        // only the game type.
        arcade->SetLevel(_data.Level, _data.Start.Boss);
    }
    OpenGame();
    // Opening the field calls OnFieldOpened, which leaves Starting for either Playing or Diverged.
    // Still being in Starting here means that no field opened during the call.
    if (_state == State::Starting) {
        Diverge(0, "the game did not open its field");
    }
}

void ReplayPlayer::OpenGame() {
    // As the menu's PLAY does: the game starts, then its panel replaces the menu.
    if (SessionsControl::OnStartSession.HasSubscribers()) {
        SessionsControl::OnStartSession.Raise(_data.Mode == 1 ? GameType::Arcade
                                                              : GameType::Default);
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Game, false);
    }
}

// For Home and Reopen the recorder stores 1 as the value when the tweens had yet to run in the
// late part of the frame. Those entries are applied ahead of the tweens; with a value of 0 they
// wait for OnAfterUpdate.
bool ReplayPlayer::IsMenuTurn(const TapeEntry& entry) const {
    return (entry.Kind == TapeKind::Home || entry.Kind == TapeKind::Reopen) && entry.Value == 1 &&
           entry.Phase == TapePhase::Late;
}

void ReplayPlayer::OnFieldOpened(BaseSession& session) {
    if (_state != State::Starting) {
        // A second game opening in a replay: only the recorded one is played.
        if (_state == State::Playing) {
            Diverge(_frame, "a new game began inside the replayed one");
        }
        return;
    }
    ReplayGame::Restore(session, _data);
    if (eng::PhysicsWorld::HasCurrent() &&
        eng::PhysicsWorld::Current().BodyCount() != _data.Start.Bodies) {
        Diverge(0, "the glass began with " +
                       std::to_string(eng::PhysicsWorld::Current().BodyCount()) +
                       " bodies; the recorded one with " + std::to_string(_data.Start.Bodies));
        return;
    }
    _session = eng::Ref<BaseSession>(&session);
    _state = State::Playing;
    _frame = 0;
    _next = 0;
    _ended = false;
    _atHome = false;
    _scale = _data.Start.TimeScale;
    InputTape::Load(_data.Inputs);
    InputTape::Begin(InputTape::Mode::Playing);
    // The tape begins at frame 0 in the part where the recorded game opened, the same position the
    // recorder gave it.
    InputTape::SetFrame(0, _data.Start.Phase);
}

void ReplayPlayer::OnGameEnded(GameType) {
    BaseSession* session = _session.Get();
    if (_state == State::Playing && !_ended && session != nullptr) {
        _ended = true;
        // The hash is taken at the moment of the end, as the recorder does, because the rest of
        // the frame can still change the field. Later end events leave it alone.
        _endedHash = ReplayGame::FieldHash(*session);
    }
}

void ReplayPlayer::OnFrameBegin(double& unscaledDelta) {
    if (_state == State::Starting) {
        _startThisFrame = true;
        return;
    }
    if (_state != State::Playing) {
        return;
    }
    // This bounds the read of Frames below. With 600 recorded frames, _frame 599 becomes 600 and
    // reads index 599; a further frame would have no length to use.
    if (_frame >= _data.Frames.size()) {
        Diverge(_frame, "the replayed game runs past the recorded frames");
        return;
    }
    ++_frame;
    InputTape::SetFrame(_frame, TapePhase::Input);
    unscaledDelta = _data.Frames[_frame - 1];
    while (_next < _data.Inputs.size() && _data.Inputs[_next].Frame < _frame) {
        ++_next;  // entries of the start frame after its last part ran
    }
    // This pass looks ahead without moving _next. The same entries are met again by Dispatch,
    // where Apply passes over these kinds, so the order of the remaining inputs is kept.
    for (std::size_t i = _next; i < _data.Inputs.size() && _data.Inputs[i].Frame == _frame; ++i) {
        const TapeEntry& e = _data.Inputs[i];
        if (e.Kind == TapeKind::TimeScale) {
            _scale = FloatOf(e.Value);
        } else if (e.Kind == TapeKind::ClockJump) {
            eng::Clock::SetUtcNow(eng::DateTime(e.Wide, eng::DateTimeKind::Utc));
        }
    }
    // Whatever in the scene set a scale of its own (a panel, an ad), the recorded one holds.
    eng::Time::SetTimeScale(_scale);
}

void ReplayPlayer::OnInput() {
    if (_state == State::Starting && _startThisFrame && _data.Start.Phase == TapePhase::Input) {
        StartGame();
        // Inputs of frame 0 are not applied here. OnAfterUpdate takes them in the same frame,
        // whichever part they carry.
        return;
    }
    if (_state == State::Playing) {
        InputTape::SetFrame(_frame, TapePhase::Input);
        Dispatch(TapePhase::Input);
        // Once the recorded inputs are applied, the tape stands in the late part for the rest of
        // the frame, matching the recorder's own switch in OnInput.
        InputTape::SetFrame(_frame, TapePhase::Late);
    }
}

void ReplayPlayer::OnBeforeAfterUpdate(const eng::FrameSystem& next) {
    if (_state == State::Playing && eng::TweenManager::HasCurrent() &&
        &next == static_cast<const eng::FrameSystem*>(&eng::TweenManager::Current())) {
        // The way home or back that came before the tweens' turn when it was recorded.
        while (_next < _data.Inputs.size() && _data.Inputs[_next].Frame == _frame &&
               IsMenuTurn(_data.Inputs[_next]) && _state == State::Playing) {
            Apply(_data.Inputs[_next]);
            ++_next;
        }
        return;
    }
    if (_state == State::Starting && _startThisFrame && _data.Start.Phase == TapePhase::Late &&
        _data.Start.BeforeTweens && eng::TweenManager::HasCurrent() &&
        &next == static_cast<const eng::FrameSystem*>(&eng::TweenManager::Current())) {
        StartGame();
    }
}

void ReplayPlayer::OnAfterUpdate() {
    // A late start that came after the tweens happens here, and the code then goes on to apply the
    // inputs of frame 0 in this same call.
    if (_state == State::Starting && _startThisFrame && _data.Start.Phase == TapePhase::Late &&
        !_data.Start.BeforeTweens) {
        StartGame();
    }
    if (_state != State::Playing) {
        return;
    }
    Dispatch(TapePhase::Late);
    BaseSession* session = _session.Get();
    if (session == nullptr) {
        Diverge(_frame, "the game's field went away");
        return;
    }
    // Frame 0 is also a multiple of the interval but has no check, and its index would fall below
    // zero. With an interval of 60, frame 120 would use index 1, the second check taken.
    if (_frame > 0 && _frame % ReplayData::CHECK_INTERVAL == 0) {
        const std::size_t index = _frame / ReplayData::CHECK_INTERVAL - 1;
        if (index < _data.Checks.size() &&
            static_cast<std::uint32_t>(ReplayGame::FieldHash(*session)) != _data.Checks[index]) {
            Diverge(_frame, "the field differs from the recording at frame " +
                                std::to_string(_frame) + " (it matched " +
                                std::to_string(ReplayData::CHECK_INTERVAL) + " frames before)");
            return;
        }
    }
    if (_ended || _frame >= _data.Frames.size()) {
        Finish();
    }
}

void ReplayPlayer::Dispatch(TapePhase phase) {
    // The late part also takes whatever the input part left behind for this frame, while the input
    // part stops at the first late entry.
    while (_next < _data.Inputs.size() && _data.Inputs[_next].Frame == _frame &&
           (_data.Inputs[_next].Phase == phase || phase == TapePhase::Late)) {
        Apply(_data.Inputs[_next]);
        ++_next;
        // Applying an entry can end the replay through Diverge, and no further input may reach the
        // game after that.
        if (_state != State::Playing) {
            return;
        }
    }
}

void ReplayPlayer::Apply(const TapeEntry& entry) {
    SessionsControl* control = SessionsControl::Current;
    InputController* input = control != nullptr ? control->CurrentController : nullptr;
    switch (entry.Kind) {
        case TapeKind::Aim:
            if (input != nullptr) {
                input->ApplyAim(FloatOf(entry.Value));
            }
            break;
        case TapeKind::Drop:
            if (input != nullptr) {
                input->ApplyDrop();
            }
            break;
        case TapeKind::Booster:
            if (BoosterHolder::Current != nullptr) {
                BoosterHolder::Current->UseRecorded(static_cast<Booster>(entry.Value));
            }
            break;
        case TapeKind::SecondChance: {
            BaseSession* session = _session.Get();
            if (session != nullptr && session->_rewardBeforeEnd != nullptr) {
                // The lowest bit of the value carries the choice that was made.
                session->_rewardBeforeEnd->ChooseRecorded((entry.Value & 1u) != 0);
            } else {
                Diverge(entry.Frame, "a second chance was chosen where the game offers none");
            }
            break;
        }
        case TapeKind::Home:
            if (_atHome) {
                Diverge(entry.Frame, "the player went home from the menu");
                break;
            }
            // As the game panel's home button does once its cover is up.
            _atHome = true;
            if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
                UIStateMachine::OnOpenPanel.Raise(UIState::Menu, false);
            }
            break;
        case TapeKind::Reopen:
            if (!_atHome) {
                Diverge(entry.Frame, "PLAY was pressed in a game in play");
                break;
            }
            _atHome = false;
            OpenGame();
            break;
        case TapeKind::Focus:
        case TapeKind::TimeScale:
        case TapeKind::Seed:
        case TapeKind::ClockJump:
            // Taken at the frame's start (the scale, the clock) or by the game itself (seeds);
            // focus acts only through the scale.
            break;
    }
}

// The first divergence wins: once the replay is done, later calls change nothing. The result so
// far is kept as a game left at the current frame, if the session is still alive.
void ReplayPlayer::Diverge(std::int64_t frame, std::string why) {
    if (IsDone()) {
        return;
    }
    _state = State::Diverged;
    _divergedAt = frame;
    _error = std::move(why);
    if (BaseSession* session = _session.Get()) {
        _replayed = ReplayGame::Result(*session, _frame, ReplayOutcome::Left);
    }
    InputTape::End();
}

ReplayResult ReplayPlayer::EndResult(const BaseSession& session) const {
    ReplayResult r =
        ReplayGame::Result(session, _frame, _ended ? ReplayOutcome::Ended : ReplayOutcome::Left);
    // A game that ended reports the hash from its end event, not that of the field as it stands
    // now.
    if (_ended) {
        r.FieldHash = _endedHash;
    }
    return r;
}

// The session must be alive, which OnAfterUpdate checks before calling. The order of the tests
// matters: a wrong ending frame is reported before any difference in the counters.
void ReplayPlayer::Finish() {
    BaseSession* session = _session.Get();
    const ReplayResult& recorded = _data.Result;
    _replayed = EndResult(*session);
    InputTape::End();
    if (_ended && _frame < recorded.Frames) {
        Diverge(_frame, "the replayed game ended at frame " + std::to_string(_frame) +
                            ", the recorded one at frame " + std::to_string(recorded.Frames));
        return;
    }
    if (!_ended && recorded.Outcome == ReplayOutcome::Ended) {
        Diverge(_frame, "the recorded game ended at frame " + std::to_string(recorded.Frames) +
                            "; the replayed one goes on");
        return;
    }
    std::string mismatch;
    auto check = [&mismatch](const char* what, std::int64_t got, std::int64_t want) {
        // Only the first difference is kept, as later ones often follow from it. A score of 120
        // against 130 gives "score 120 where the recording has 130", even if the merges differ
        // too.
        if (mismatch.empty() && got != want) {
            mismatch = std::string(what) + " " + std::to_string(got) + " where the recording has " +
                       std::to_string(want);
        }
    };
    check("score", _replayed.Score, recorded.Score);
    check("coins", _replayed.Coins, recorded.Coins);
    check("merges", _replayed.Merges, recorded.Merges);
    // The full 64-bit hash is compared last, so it is named only when score, coins and merges all
    // agree.
    if (mismatch.empty() && _replayed.FieldHash != recorded.FieldHash) {
        mismatch = "field hash " + ReplayGame::HashText(_replayed.FieldHash) +
                   " where the recording has " + ReplayGame::HashText(recorded.FieldHash);
    }
    if (!mismatch.empty()) {
        _state = State::Playing;  // so Diverge records it
        Diverge(_frame, "at the end: " + mismatch);
        // Diverge has just overwritten the result with one marked Left and carrying the present
        // field's hash, so the true outcome and end hash are put back.
        _replayed = EndResult(*session);
        return;
    }
    _state = State::Matched;
}
