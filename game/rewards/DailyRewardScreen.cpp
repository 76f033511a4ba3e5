/*
 * Draws a daily reward when the panel opens and hands it over on the tap. Open hides the pictures
 * and calls PrepareReward, which leaves its choice in _additionalMoney and _currentBooster;
 * TakeReward reads them back. A money amount other than zero means coins, zero means one booster,
 * so the two methods must keep to that convention.
 */
#include "rewards/DailyRewardScreen.h"

#include "common/BoosterEvents.h"
#include "common/MessageEvents.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Saturating.h"
#include "merge/GameBalanceSettings.h"
#include "merge/ParticleHandler.h"
#include "persistence/BoosterCounts.h"
#include "persistence/PlayerRecord.h"
#include "shell/audio/AudioController.h"
#include "ui/Button.h"

namespace {

void Show(eng::GameObject* picture, bool shown) {
    if (picture != nullptr) {
        picture->SetActive(shown);
    }
}

}  // namespace

eng::Task<void> DailyRewardScreen::Open() {
    // PrepareReward only turns a picture on, so one left from an earlier opening has to be hidden
    // first.
    Show(_booster1obj, false);
    Show(_booster2obj, false);
    Show(_booster3obj, false);
    PrepareReward();
    if (!_connected && _take != nullptr) {
        _connected = true;
        _take->OnClick.Subscribe(this, &DailyRewardScreen::TakeReward);
    }
    AudioController::Play(SoundType::Win, 1.0f);
    if (_particleHandler != nullptr) {
        _particleHandler->playParticle(GetTransform(), CELEBRATION_PARTICLE, std::nullopt, false);
    }
    co_await BasePanel::Open();
}

void DailyRewardScreen::PrepareReward() {
    const GameBalanceSettings& balance =
        settings != nullptr ? *settings : GameBalanceSettings::Shared();
    // The draw is 0 or 1, the upper bound being left out as in the index draws below. Coins also
    // take the booster's turn when the booster list is empty.
    if (eng::ShellRandom::Range(0, 2) == 1 && !balance.DailyEntryRewardBoosters.empty()) {
        const int i =
            eng::ShellRandom::Range(0, static_cast<int>(balance.DailyEntryRewardBoosters.size()));
        _currentBooster = balance.DailyEntryRewardBoosters[static_cast<std::size_t>(i)];
        // Clears an amount from an earlier opening, which would make TakeReward pay coins instead
        // of the booster.
        _additionalMoney = 0;
        Show(_currentBooster == _booster1 ? _booster1obj : _booster2obj, true);
    } else if (!balance.DailyEntryRewardAmount.empty()) {
        const int i =
            eng::ShellRandom::Range(0, static_cast<int>(balance.DailyEntryRewardAmount.size()));
        _additionalMoney = balance.DailyEntryRewardAmount[static_cast<std::size_t>(i)];
        Show(_booster3obj, true);
    }
}

void DailyRewardScreen::TakeReward() {
    // Without a record nothing is granted and the panel stays open.
    if (PlayerRecord::Get() == nullptr) {
        return;
    }
    PlayerRecord::EnsureBoosters();
    if (_additionalMoney != 0) {
        PlayerRecord::GrantCoins(_additionalMoney, CoinNotice::Popup);
    } else {
        PlayerRecord::GrantBooster(_currentBooster, 1, true);
    }
    Close().Forget();
    PlayerRecord::TookDailyReward(eng::Clock::LocalNow());
}
