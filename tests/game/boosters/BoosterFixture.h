/*
 * Sets up a playable endless field with working boosters and a purchase pop-up for the booster
 * tests. The field is built first, since the booster parts are made from its mode and control, and
 * the pop-up and labels are attached before anything boots. Tests then raise booster calls,
 * advance the field and read counts, grants, refusals and captured log lines from the shared
 * members.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boosters/BaseBooster.h"
#include "boosters/BoosterHolder.h"
#include "boosters/BoosterModules.h"
#include "boosters/BuyPopupScreen.h"
#include "boosters/ExtentionsController.h"
#include "common/MessageEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "merge/GameBalanceSettings.h"
#include "merge/PoolHolder.h"
#include "persistence/SaveData.h"
#include "support/FieldHarness.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace field_testing {

// The real endless field with the booster inventory, its four boosters, the purchase pop-up and
// the extensions booted beside it. Records what the message pop-up would be told.
class BoosterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Def() is virtual and is called from SetUp, not from a constructor, so a derived
        // fixture's override takes effect.
        field = std::make_unique<FieldHarness>(Def());
        boosters = BoosterModules::Build(nullptr, field->Mode(), &field->Control());
        eng::ui::RectTransform& rect = eng::ui::RectTransform::Create("BuyPopup", nullptr);
        rect.GetGameObject().AddComponent<eng::ui::CanvasGroup>();
        rect.GetGameObject().SetActive(false);
        popup = rect.GetGameObject().AddComponent<BuyPopupScreen>();
        popup->prices = &GameBalanceSettings::Shared();
        popup->_priceText = eng::GameObject::Create("Price")->AddComponent<eng::ui::Text>();
        boosters.Holder->_buyPopupScreen = popup;
        for (BaseBooster* booster : boosters.Boosters) {
            // The labels have to exist before the holder and the extensions boot below, as the
            // boosters show their counts on them.
            booster->CountText = eng::GameObject::Create("Count")->AddComponent<eng::ui::Text>();
        }
        boosters.Holder->Boot().Forget();
        boosters.Extentions->Boot().Forget();
        field->Frames(2);
        // Both handlers capture this and the events are static, so TearDown has to unsubscribe
        // them or they would later run on a destroyed fixture.
        gotBooster = MessageEvents::OnGetBooster.Subscribe(
            [this](Booster booster) { granted.push_back(booster); });
        notEnough = MessageEvents::NotEnoughtMoney.Subscribe([this] { ++refusals; });
    }
    void TearDown() override {
        MessageEvents::OnGetBooster.Unsubscribe(gotBooster);
        MessageEvents::NotEnoughtMoney.Unsubscribe(notEnough);
        field.reset();
    }
    virtual FieldHarnessDef Def() const { return {}; }

    // Reads the live record, not a copy. BoostersData is optional and has to hold a value here.
    int Count(Booster booster) { return (*field->Record().BoostersData)[BoosterName(booster)]; }
    void SetCount(Booster booster, int count) {
        (*field->Record().BoostersData)[BoosterName(booster)] = count;
    }
    // The enum value serves as the index into the price table, so the two must keep the same
    // order.
    int Price(Booster booster) const {
        return GameBalanceSettings::Shared().BoosterPrices[static_cast<std::size_t>(booster)];
    }
    // Goes through the same event as a booster request in the game and returns nothing; tests
    // learn the outcome from the counts, the pop-up or the log.
    void Call(Booster booster) { BoosterHolder::OnCallBooster.Raise(booster); }

    std::unique_ptr<FieldHarness> field;
    BoosterModules::Parts boosters;
    BuyPopupScreen* popup = nullptr;
    std::vector<Booster> granted;
    int refusals = 0;
    eng::LogCapture log;

  private:
    eng::Event<Booster>::SubscriptionId gotBooster = 0;
    eng::Event<>::SubscriptionId notEnough = 0;
};

}  // namespace field_testing
