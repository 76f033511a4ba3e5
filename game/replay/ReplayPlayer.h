#pragma once

#include <cstdint>
#include <string>

#include "core/FrameSystem.h"
#include "core/Object.h"
#include "core/World.h"
#include "merge/BaseSession.h"
#include "replay/ReplayData.h"

// Plays a recorded game back in the real game scene: starts its mode and level when told to,
// brings back its start, gives each frame its recorded length and time scale, and hands the
// recorded inputs to the places that took them (the aim and drops, boosters, the second
// chance), each in the part of the frame it came in. The field is checked against the
// recording every ReplayData::CHECK_INTERVAL frames and at the end.
class ReplayPlayer : public eng::FrameSystem, public eng::FrameTap {
  public:
    enum class State { Waiting, Starting, Playing, Matched, Diverged };

    // Keeps a reference to `data`, which must outlive it.
    explicit ReplayPlayer(const ReplayData& data);
    ~ReplayPlayer() override;
    void Install(eng::World& world);
    void Uninstall();

    // The scene is up: the game starts on the next frame, in the part of it the recorded one did.
    void RequestStart();
    State GetState() const { return _state; }
    bool IsDone() const { return _state == State::Matched || _state == State::Diverged; }
    const std::string& Error() const { return _error; }
    std::int64_t FirstDivergingFrame() const { return _divergedAt; }
    const ReplayResult& Replayed() const { return _replayed; }
    std::uint32_t Frame() const { return _frame; }

    void OnFrameBegin(double& unscaledDelta) override;
    void OnInput() override;
    void OnAfterUpdate() override;
    void OnBeforeAfterUpdate(const eng::FrameSystem& next) override;

  private:
    void StartGame();
    void OpenGame();
    bool IsMenuTurn(const TapeEntry& entry) const;
    void OnFieldOpened(BaseSession& session);
    void OnGameEnded(GameType mode);
    void Dispatch(TapePhase phase);
    void Apply(const TapeEntry& entry);
    void Diverge(std::int64_t frame, std::string why);
    void Finish();
    ReplayResult EndResult(const BaseSession& session) const;

    const ReplayData& _data;
    eng::World* _world = nullptr;
    eng::Ref<BaseSession> _session;
    State _state = State::Waiting;
    bool _startThisFrame = false;
    std::uint32_t _frame = 0;
    std::size_t _next = 0;
    float _scale = 1.0f;
    bool _ended = false;
    // The recorded player went to the menu with the glass held.
    bool _atHome = false;
    std::uint64_t _endedHash = 0;
    std::string _error;
    std::int64_t _divergedAt = -1;
    ReplayResult _replayed;
};
