/*
 * Turns merge points into score and coins while an endless game runs, and settles the records when
 * it ends. Points arrive through the static OnAddPoints event: the combo is updated first, then
 * its coefficient multiplies both the score and the coins. BeginListening opens a game and
 * EndSession closes it, with isEnded making the closing run once. The combo label is hidden by a
 * delayed task that the next combo step cancels.
 */
#include "merge/ScoreListner.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "async/Async.h"
#include "common/Calendar.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Saturating.h"
#include "core/Transform.h"
#include "merge/GameBalanceSettings.h"
#include "merge/ParticleHandler.h"
#include "persistence/PlayerRecord.h"
#include "persistence/LocalSave.h"
#include "services/IGameServices.h"
#include "services/Services.h"
#include "shell/panels/EndGame.h"
#include "tween/Tweens.h"
#include "ui/Text.h"

namespace {

constexpr const char* RUNTIME_SCORE_KEY = "ScoreRuntime";

// Milliseconds of wall-clock time between two moments.
double MillisecondsBetween(const eng::DateTime& from, const eng::DateTime& to) {
    // A tick is 100 nanoseconds, so 10,000 make a millisecond: 15,000,000 ticks give 1500.
    return static_cast<double>(to.Ticks() - from.Ticks()) / 10'000.0;
}

// Scales to `peak` over `up` seconds, then back to 1 over `down`.
void Pulse(eng::Transform& label, float peak, float up, float down) {
    // The label may be destroyed while it grows, so the callback holds a weak handle to its object
    // and skips the way back when that is gone.
    eng::Ref<eng::GameObject> owner(&label.Owner());
    eng::tweens::Scale(label, peak, eng::tweens::Def(up)).OnComplete([owner, down] {
        if (eng::GameObject* object = owner.Get()) {
            eng::tweens::Scale(object->GetTransform(), 1.0f, eng::tweens::Def(down));
        }
    });
}

}  // namespace

std::string ScoreListner::ComboText(float coefficient) {
    // Rounding to whole tenths first lets the test below see a whole number reliably: 1.25 gives
    // 12 tenths and "combo x1.2", while 1.96 gives 20 tenths and "combo x2", not "x2.0".
    const double tenths = std::nearbyint(static_cast<double>(coefficient) * 10.0);
    std::array<char, 32> text{};
    if (std::fmod(tenths, 10.0) == 0.0) {
        std::snprintf(text.data(), text.size(), "combo x%.0f", tenths / 10.0);
    } else {
        std::snprintf(text.data(), text.size(), "combo x%.1f", tenths / 10.0);
    }
    return text.data();
}

// CheckCombo has to run first, so that the merge that raises the coefficient is already paid at
// the new one. With a coefficient of 1.5, 10 points and a divisor of 4, the score gains 15; the
// coins are 2.5 rounded up to 3, then 4.5 cut to 4.
void ScoreListner::AddPoints(int points) {
    CheckCombo(points);
    _score = eng::math::SaturatingAdd(
        _score, eng::math::TruncateToIntSaturated(_currentCoef * static_cast<float>(points)));
    const int divisor = settings != nullptr ? settings->IncomeMultiplier : 0;
    // A divisor of 0 is a balance error: merges then pay no coins.
    const int k = divisor != 0
                      ? static_cast<int>(std::floor(static_cast<double>(points) / divisor + 0.5))
                      : 0;
    const int coins = eng::math::TruncateToIntSaturated(_currentCoef * static_cast<float>(k));
    CoinsPaid += coins;
    PlayerRecord::GrantMergeCoins(coins);
    UpdateText();
}

// A merge within ComboTime of the previous one extends the run, a later one resets it. After a
// reset the count is 0, so the next two quick merges only count and the third is the first to
// raise the coefficient.
void ScoreListner::CheckCombo(int onScore) {
    const eng::DateTime now = eng::Clock::UtcNow();
    const int comboTime = settings != nullptr ? settings->ComboTime : 0;
    if (MillisecondsBetween(_lastScoreTime, now) < static_cast<double>(comboTime)) {
        _comboCount += 1;
        if (_comboCount > 2) {
            // The previous step's wait is cancelled before a new source replaces it; otherwise it
            // would run out and hide the label in the middle of the combo.
            if (_tokenSource) {
                _tokenSource->Cancel();
            }
            _tokenSource.emplace();
            const float divider = settings->ComboDivider;
            const float step = divider != 0.0f ? static_cast<float>(onScore) / divider : 0.0f;
            // The clamp bounds a single step, not the sum: 30 points with a divider of 100 and a
            // clamp of 0.2 add 0.2, and the next such merge adds 0.2 again.
            _currentCoef += eng::math::Clamp(step, 0.0f, settings->ComboMaxClamp);
            if (_comboObj != nullptr) {
                eng::Transform& label = _comboObj->GetTransform();
                if (_particleHandler != nullptr) {
                    _particleHandler->playParticle(label, 5, 0.2f, true);
                }
                _comboObj->GetGameObject().SetActive(true);
                Pulse(label, 1.2f, 0.2f, 0.5f);
                ActivateComboObj().Forget();
                // The label's peak stops at 1.5 times its size, while the coefficient it shows can
                // go on growing.
                Pulse(label, eng::math::Clamp(_currentCoef, 1.0f, 1.5f), 0.1f, 0.5f);
                _comboObj->SetText(ComboText(_currentCoef));
            }
        }
    } else {
        _currentCoef = 1.0f;
        _comboCount = 0;
    }
    // The window is measured from the latest merge, not from the start of the run, so a combo
    // lasts as long as the gaps stay short.
    _lastScoreTime = now;
}

eng::Task<void> ScoreListner::ActivateComboObj() {
    eng::Ref<ScoreListner> self(this);
    const int comboTime = settings != nullptr ? settings->ComboTime : 0;
    const eng::CancellationToken token =
        _tokenSource ? _tokenSource->Token() : eng::CancellationToken::None();
    // This component can be destroyed during the wait, so the handle is tested before the member
    // _comboObj is read. The delay runs on scaled time and so follows the game's time scale.
    if (co_await eng::async::Delay(comboTime, eng::TimeKind::Scaled, token) ==
            eng::WaitResult::Cancelled ||
        !self || _comboObj == nullptr) {
        co_return;
    }
    // From here on the task uses just this handle and no member, so it can finish even if the
    // component goes away during the shrink.
    eng::Ref<eng::GameObject> label(&_comboObj->GetGameObject());
    co_await eng::tweens::Scale(label->GetTransform(), 0.0f, eng::tweens::Def(0.25f));
    if (eng::GameObject* object = label.Get()) {
        object->SetActive(false);
    }
}

int ScoreListner::GetCurrentScore() {
    eng::Log::Info("Get Current force");
    return _score;
}

void ScoreListner::SetCurrentScore() {
    int saved = 0;
    // A missing or unreadable score counts as 0.
    if (!LocalSave::TryLoad(RUNTIME_SCORE_KEY, saved)) {
        saved = 0;
    }
    eng::Log::Info("Set Current force " + std::to_string(saved));
    _score = saved;
    UpdateText();
}

void ScoreListner::UpdateText() {
    const std::string text = std::to_string(_score);
    if (_scoreText != nullptr) {
        _scoreText->SetText(text);
    }
    if (_scoreScreenText != nullptr) {
        _scoreScreenText->SetText(text);
    }
}

void ScoreListner::BeginListening() {
    _lastScoreTime = eng::Clock::UtcNow();
    if (_comboObj != nullptr) {
        _comboObj->GetGameObject().SetActive(false);
    }
    isEnded = false;
    // Removing the handler first keeps a repeated start from subscribing twice, which would count
    // a merge's points twice. Arcade games stay unsubscribed, so merges there bring no points or
    // coins through this class.
    OnAddPoints.Unsubscribe(this, &ScoreListner::AddPoints);
    if (gameType != GameType::Arcade) {
        OnAddPoints.Subscribe(this, &ScoreListner::AddPoints);
    }
}

void ScoreListner::StartSession() {
    if (_scoreText == nullptr) {
        _scoreText = GetComponent<eng::ui::Text>();
    }
    BeginListening();
    eng::Log::Info("Set StartSession");
    auto saved = LocalSave::LoadSpheresState();
    // The saved score belongs to the saved field: with no spheres to restore, the game starts from
    // 0 even if an old score is still stored.
    if (saved && !saved->empty()) {
        SetCurrentScore();
    } else {
        _score = 0;
    }
    UpdateText();
}

void ScoreListner::Restart() {
    BeginListening();
    _score = 0;
    UpdateText();
}

void ScoreListner::EndSession() {
    if (isEnded) {
        return;
    }
    // Set before the work below, so a second call returns at once and the records are not reported
    // again. BeginListening clears it for the next game.
    isEnded = true;
    OnAddPoints.Unsubscribe(this, &ScoreListner::AddPoints);
    if (_endGame != nullptr) {
        _endGame->SetScore(_score);
    }
    // The two results are independent, so one score can go to both boards, to one or to neither.
    const PlayerRecord::Bests bests = PlayerRecord::RecordScore(_score, eng::Clock::LocalNow());
    if (bests.Daily) {
        Report(DAILY_BOARD, _score);
    }
    if (bests.AllTime) {
        Report(ALL_TIME_BOARD, _score);
    }
}

void ScoreListner::Report(const char* board, int score) {
    // The callback captures nothing, so the answer may arrive after this component is gone.
    eng::Services::GameServices().ReportScore(board, score, [](bool ok, const std::string& error) {
        if (ok) {
            eng::Log::Info("Request to submit score finished successfully.");
        } else {
            eng::FlowLog::Warning("Request to submit score failed with error: " + error);
        }
    });
}

void ScoreListner::OnDestroy() {
    // The event is static and outlives this object, so a handler left in it would be called on a
    // destroyed component.
    OnAddPoints.Unsubscribe(this, &ScoreListner::AddPoints);
    if (_tokenSource) {
        _tokenSource->Cancel();
    }
}
