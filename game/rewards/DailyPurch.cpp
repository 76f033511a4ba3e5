/*
 * Runs a button that pays coins for watching an ad, up to a daily limit. OnEnable takes the date
 * and count of the last watch from the player record and decides whether the button shows; a tap
 * goes through ShowReward to the ad service, and OnRewardEnd pays, counts and saves. The count
 * holds only for the date kept with it, so the date is compared before the count is used.
 */
#include "rewards/DailyPurch.h"

#include <string>

#include "common/MessageEvents.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "merge/GameBalanceSettings.h"
#include "persistence/SaveData.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "core/Saturating.h"
#include "persistence/PlayerRecord.h"

namespace {

// The same local calendar date: a new month with the same day number is a new day too.
bool SameDate(const eng::DateTime& stored, const eng::DateTime& now) {
    // With a zone two hours ahead, 23:30 UTC on the 4th is 01:30 on the 5th, so a UTC time is
    // converted before its day is read; now must already be local.
    const eng::DateTime local = stored.Kind() == eng::DateTimeKind::Utc ? stored.ToLocal() : stored;
    return local.Year() == now.Year() && local.Month() == now.Month() && local.Day() == now.Day();
}

}  // namespace

void DailyPurch::OnEnable() {
    if (const SaveData* record = PlayerRecord::Get()) {
        _lastInteract = record->lastInterctDaily;
        _interactNum = record->interactNumDaily;
    }
    if (!SameDate(_lastInteract, eng::Clock::LocalNow())) {
        // Reset in memory only; the record changes at the next paid watch.
        _interactNum = 0;
    } else if (_interactNum >= WATCHES_PER_DAY) {
        GetGameObject().SetActive(false);
        return;
    }
    UpdateLabel();
    // OnEnable can run many times; a second subscription would start two ads on one tap.
    if (!_wired && _button != nullptr) {
        _wired = true;
        _button->OnClick.Subscribe(this, &DailyPurch::ShowReward);
    }
}

void DailyPurch::UpdateLabel() {
    const GameBalanceSettings& balance =
        prices != nullptr ? *prices : GameBalanceSettings::Shared();
    if (_text != nullptr) {
        // Shows what is left: after two watches, 5 - 2 gives "3/5".
        _text->SetText(std::to_string(balance.DailyAmount) + "      " +
                       std::to_string(WATCHES_PER_DAY - _interactNum) + "/5");
    }
}

void DailyPurch::ShowReward() {
    IRewardedAds& ads = _service != nullptr ? *_service : IRewardedAds::Current();
    // The ad can end after the button is destroyed; the reference then yields null and the result
    // is dropped.
    eng::Ref<DailyPurch> self(this);
    ads.ShowRewardedAsync(TAG, [self](AdvertisementStatus status) {
        if (DailyPurch* button = self.Get()) {
            button->OnRewardEnd(status);
        }
    });
}

void DailyPurch::OnRewardEnd(AdvertisementStatus status) {
    eng::FlowLog::Error(std::string("ads is ") + AdvertisementStatusName(status));
    if (status != AdvertisementStatus::Completed) {
        return;
    }
    if (PlayerRecord::Get() == nullptr) {
        return;
    }
    const GameBalanceSettings& balance =
        prices != nullptr ? *prices : GameBalanceSettings::Shared();
    // A watch on a new date starts the day's count again.
    if (!SameDate(_lastInteract, eng::Clock::LocalNow())) {
        _interactNum = 0;
    }
    _lastInteract = eng::Clock::LocalNow();
    _interactNum += 1;
    PlayerRecord::WatchedDailyCoinsAd(balance.DailyAmount, _lastInteract, _interactNum);
    if (_interactNum >= WATCHES_PER_DAY) {
        GetGameObject().SetActive(false);
    } else {
        UpdateLabel();
    }
}
