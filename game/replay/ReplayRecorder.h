#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/FrameSystem.h"
#include "core/Object.h"
#include "core/World.h"
#include "merge/BaseSession.h"
#include "replay/ReplayData.h"

class ReplayComposition;
namespace eng {
class World;
}

// Records every game played: from the glass a new game opens (MergeEvents::OnFieldOpened) to
// its end, a departure from the field or quit. A game held at the menu and shown again by PLAY
// stays one recording, the menu's frames in it. On the frame it only appends to buffers reserved
// once (the frame's length, the inputs the game's own places write to the InputTape, a check of
// the field every ReplayData::CHECK_INTERVAL frames); the file is encoded and written, and the
// kept replays pruned, by the settings writer's thread (ReplayStore).
class ReplayRecorder : public eng::FrameSystem, public eng::FrameTap {
  public:
    // Frames a recording keeps room for up front; a longer game grows the buffer.
    static constexpr std::size_t RESERVED_FRAMES = 20 * 60 * 60;
    // The settings key holding the name of the last replay written (the end screen's replay).
    static constexpr const char* LAST_REPLAY_KEY = "lastReplay";

    ReplayRecorder();
    ~ReplayRecorder() override;
    // Adds it to the world as its last system and frame tap; one at a time.
    void Install(eng::World& world);
    void Uninstall();
    static ReplayRecorder* Current() { return _current; }

    bool IsRecording() const { return _session.IsAlive(); }
    std::uint32_t Frame() const { return _frame; }
    // The recorded game's field hash as it stands (ReplayGame::FieldHash); 0 when none is recorded.
    std::uint64_t LiveFieldHash() const;

    void OnFrameBegin(double& unscaledDelta) override;
    void OnInput() override;
    void OnAfterUpdate() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnQuit() override;

  private:
    void OnFieldOpened(BaseSession& session);
    void OnGameEnded(GameType mode);
    void OnPause(bool shown);
    void OnLeavingGame();
    void OnFieldReopened(BaseSession& session);
    void Finish(ReplayOutcome outcome);
    ReplayComposition* FreeComposition();

    static inline ReplayRecorder* _current = nullptr;
    eng::World* _world = nullptr;
    eng::Ref<BaseSession> _session;
    ReplayData _data;
    std::vector<double> _frames;
    std::vector<std::uint32_t> _checks;
    std::uint32_t _frame = 0;
    TapePhase _phase = TapePhase::Input;
    float _lastScale = 1.0f;
    std::int64_t _expectedClock = 0;
    std::optional<ReplayOutcome> _pendingEnd;
    // At the menu with the recorded game's glass held: the recording goes on until PLAY.
    bool _atHome = false;
    // The field as the game ended, before a won level's glass is emptied.
    std::uint64_t _endedHash = 0;
    std::vector<ReplayComposition*> _compositions;
};
