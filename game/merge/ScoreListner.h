#pragma once

#include <optional>
#include <string>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "common/GameType.h"
#include "core/Component.h"
#include "core/DateTime.h"
#include "core/Event.h"
#include "merge/ISession.h"
#include "merge/MergeEvents.h"

namespace eng::ui {
class Text;
}
class EndGame;
class GameBalanceSettings;
class ParticleHandler;

// The score of the endless game: points and coins for every merge, a combo for merges in quick
// succession, the daily and all-time records at the end.
class ScoreListner : public eng::Component, public ISession {
  public:
    static constexpr const char* DAILY_BOARD = "ScoreDaily";
    static constexpr const char* ALL_TIME_BOARD = "Score";

    // Points of a merge, an eaten or an exploded sphere (the merge hub's event).
    static inline eng::Event<int>& OnAddPoints = MergeEvents::OnAddPoints;

    EndGame* _endGame = nullptr;
    const GameBalanceSettings* settings = nullptr;
    eng::ui::Text* _comboObj = nullptr;
    ParticleHandler* _particleHandler = nullptr;
    // The in-game score; this object's own label when not set.
    eng::ui::Text* _scoreText = nullptr;
    eng::ui::Text* _scoreScreenText = nullptr;
    bool isEnded = false;
    GameType gameType = GameType::Default;

    // Combo first, then points and coins at the combo coefficient; the record is saved locally.
    void AddPoints(int points);
    void CheckCombo(int onScore);
    // Hides the combo label after ComboTime, unless a newer combo step cancels the wait.
    eng::Task<void> ActivateComboObj();
    int GetCurrentScore();
    // Takes the saved running score ("ScoreRuntime").
    void SetCurrentScore();
    void UpdateText();

    // "combo x1.2": one decimal, halves to even, no trailing zero.
    static std::string ComboText(float coefficient);

    int Score() const { return _score; }
    float CurrentCoef() const { return _currentCoef; }
    // The combo's run so far, for a replay's start.
    int ComboCount() const { return _comboCount; }
    eng::DateTime LastScoreTime() const { return _lastScoreTime; }
    void RestoreCombo(int count, float coef, eng::DateTime lastScoreTime) {
        _comboCount = count;
        _currentCoef = coef;
        _lastScoreTime = lastScoreTime;
    }
    // Coins paid by merges since the program started (a replay counts its game's).
    static inline std::int64_t CoinsPaid = 0;

    GameType GetGameType() const override { return gameType; }
    void SetGameType(GameType type) override { gameType = type; }
    bool GetIsEnded() const override { return isEnded; }
    void SetIsEnded(bool ended) override { isEnded = ended; }
    void StartSession() override;
    void Restart() override;
    // Once: hands the score to the end screen, stores and reports the daily and all-time records.
    void EndSession() override;
    void Pause(bool pause) override {}

    void OnDestroy() override;

  private:
    void BeginListening();
    static void Report(const char* board, int score);

    int _score = 0;
    float _currentCoef = 1.0f;
    int _comboCount = 0;
    eng::DateTime _lastScoreTime;
    std::optional<eng::CancellationTokenSource> _tokenSource;
};
