/*
 * Sells one more of a chosen booster, against coins or a finished rewarded ad. Configure fixes the
 * booster that the price, the pictures and both ways of paying then read, so it belongs before
 * Open. Open connects the three buttons and Close disconnects them. Both ways of paying end in
 * Close once they succeed, while a refused purchase or an unfinished ad leaves the pop-up open.
 */
#include "boosters/BuyPopupScreen.h"

#include <string>

#include "common/AdvertisementEvents.h"
#include "common/BoosterEvents.h"
#include "common/MessageEvents.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Saturating.h"
#include "merge/GameBalanceSettings.h"
#include "persistence/PlayerRecord.h"
#include "persistence/BoosterCounts.h"
#include "persistence/SaveData.h"
#include "ui/Text.h"

namespace {
// The ad service ignores the tag; it names the placement in its logs.
constexpr const char* REWARD_TAG = "booster";
}  // namespace

int BuyPopupScreen::Price() const {
    const GameBalanceSettings& settings =
        prices != nullptr ? *prices : GameBalanceSettings::Shared();
    // The booster's enum value is the index, so BoosterPrices has to follow the order of Booster
    // and hold an entry for each kind sold here.
    return settings.BoosterPrices[static_cast<std::size_t>(_showingBooster)];
}

void BuyPopupScreen::Configure(Booster booster) {
    const SaveData* record = PlayerRecord::Get();
    if ((record == nullptr || !record->BoostersData) &&
        BoosterEvents::OnRegenBooster.HasSubscribers()) {
        BoosterEvents::OnRegenBooster.Raise();
    }
    _showingBooster = booster;
    if (_priceText != nullptr) {
        _priceText->SetText(std::to_string(Price()));
    }
}

void BuyPopupScreen::Update() {
    const SaveData* record = PlayerRecord::Get();
    // The text is rebuilt only when the coins differ from the last ones shown. _shownCoins starts
    // at -1, so a balance of 0 is still written the first time.
    if (_balanceText == nullptr || record == nullptr || record->Coins == _shownCoins) {
        return;
    }
    _shownCoins = record->Coins;
    _balanceText->SetText(std::to_string(_shownCoins));
}

eng::Task<void> BuyPopupScreen::Open() {
    // Clearing first keeps a second Open without a Close in between from stacking listeners, where
    // one press would run Buy twice.
    _listeners.DisconnectAll();
    _listeners.Connect(_return, [this] { Close().Forget(); });
    for (BoostersDescription& description : _boostersDescriptions) {
        if (description.Type == _showingBooster) {
            description.On();
        } else {
            description.Off();
        }
    }
    _listeners.Connect(_buy, [this] { Buy().Forget(); });
    _listeners.Connect(_showReward, [this] { Reward(); });
    co_await BasePanel::Open();
}

eng::Task<void> BuyPopupScreen::Close() {
    // The listeners go before the fade, so a press while the pop-up is fading out does nothing.
    _listeners.DisconnectAll();
    co_await BasePanel::Close();
}

void BuyPopupScreen::Grant() {
    PlayerRecord::GrantBooster(_showingBooster, 1, true);
}

eng::Task<void> BuyPopupScreen::Buy() {
    // The price is looked up again at the press instead of being read back from the label.
    if (PlayerRecord::BuyBooster(_showingBooster, Price())) {
        co_await Close();
        co_return;
    }
    if (MessageEvents::NotEnoughtMoney.HasSubscribers()) {
        MessageEvents::NotEnoughtMoney.Raise();
    }
}

void BuyPopupScreen::Reward() {
    IRewardedAds& ads = _service != nullptr ? *_service : IRewardedAds::Current();
    eng::Ref<BuyPopupScreen> self(this);
    // The answer may come at once (no ad ready) or after the ad; the pop-up may be gone by then.
    ads.ShowRewardedAsync(REWARD_TAG, [self](AdvertisementStatus status) {
        eng::FlowLog::Error(std::string("ads is ") + AdvertisementStatusName(status));
        BuyPopupScreen* screen = self.Get();
        // NotLoaded and Failed end here as well: nothing is granted and the pop-up stays open for
        // another try.
        if (screen == nullptr || status != AdvertisementStatus::Completed) {
            return;
        }
        screen->Grant();
        screen->Close().Forget();
    });
}
