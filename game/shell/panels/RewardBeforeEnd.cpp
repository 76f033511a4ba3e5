#include "shell/panels/RewardBeforeEnd.h"

#include "common/InputTape.h"

#include <utility>

#include "common/AdvertisementEvents.h"
#include "core/Object.h"

namespace {
// The ad service ignores the tag; it names the placement in its logs.
constexpr const char* REWARD_TAG = "rew";
}  // namespace

eng::Task<void> RewardBeforeEnd::Open() {
    _listeners.Connect(_close, [this] { ClosePanel(); });
    _listeners.Connect(_viewAd, [this] { ViewAD(); });
    co_await BasePanel::Open();
}

eng::Task<void> RewardBeforeEnd::Close() {
    _listeners.DisconnectAll();
    co_await BasePanel::Close();
}

void RewardBeforeEnd::WaitForChoice(std::function<void(bool)> onChoice) {
    OnChoice = std::move(onChoice);
}

void RewardBeforeEnd::ViewAD() {
    if (InputTape::IsPlaying()) {
        return;  // a replay brings its own choice
    }
    IRewardedAds& ads = _sevice != nullptr ? *_sevice : IRewardedAds::Current();
    eng::Ref<RewardBeforeEnd> self(this);
    // The answer may come at once (no ad ready) or after the ad; the panel may be gone by then.
    ads.ShowRewardedAsync(REWARD_TAG, [self](AdvertisementStatus status) {
        if (RewardBeforeEnd* panel = self.Get()) {
            const bool paid = status == AdvertisementStatus::Completed;
            InputTape::SecondChance(paid, paid);
            panel->CloseThenChoose(paid).Forget();
        }
    });
}

void RewardBeforeEnd::ClosePanel() {
    if (InputTape::IsPlaying()) {
        return;
    }
    InputTape::SecondChance(false, false);
    CloseThenChoose(false).Forget();
}

void RewardBeforeEnd::ChooseRecorded(bool isContinue) {
    CloseThenChoose(isContinue).Forget();
}

eng::Task<void> RewardBeforeEnd::CloseThenChoose(bool isContinue) {
    eng::Ref<RewardBeforeEnd> self(this);
    co_await Close();
    if (!self) {
        co_return;
    }
    // A copy: the continuation may set a new choice handler while it runs.
    std::function<void(bool)> choice = OnChoice;
    if (choice) {
        choice(isContinue);
    }
}
