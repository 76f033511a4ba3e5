/*
 * Checks how booster counts are spent, bought, earned, saved and shown. Most tests set a count in
 * the record, raise a booster call and then read the record, the field and the pop-up: a call with
 * stock acts at once, while a call without stock opens the pop-up, where coins or a completed ad
 * can add one. Calls that achieve nothing must leave the count as it was. The last test wires a
 * second pool and shows that the arcade shares the inventory but not the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoosterFixture.h"
#include "boosters/DestroyBooster.h"
#include "boosters/RerollBooster.h"
#include "boosters/SlimeBooster.h"
#include "core/Json.h"
#include "field/FieldLayout.h"
#include "merge/GameSession.h"
#include "merge/PoolHolder.h"
#include "merge/SessionsControl.h"
#include "physics/Rigidbody2D.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "core/SettingsStore.h"

namespace field_testing {
namespace {

using Inventory = BoosterFixture;

// The centre goes one unit above the floor whatever the rank, so the sphere may still have to
// fall; a test that needs it at rest has to advance the field first.
SphereView* OnFloor(FieldHarness& field, int rank, float x) {
    return field.Place(rank, {x, FieldLayout::FLOOR_Y + 1.0f});
}

TEST_F(Inventory, ANewPlayerHasThreeOfEachAndALaterRegenSaveResetsNone) {
    // Comparing the serialized text fixes the key order of the saved form as well as the numbers.
    EXPECT_EQ(field->Record().ToJson()["BoostersData"].dump(),
              R"({"Destroy":3,"Upgrade":3,"Reroll":3,"Slime":3})");
    SetCount(Booster::Destroy, 0);
    SetCount(Booster::Reroll, 7);
    BoosterHolder::OnRegenBooster.Raise();
    field->Advance(1.1);
    // A spent booster stays at 0 and is not topped up, while 7 is not cut back to the starting 3.
    EXPECT_EQ(Count(Booster::Destroy), 0);
    EXPECT_EQ(Count(Booster::Upgrade), 3);
    EXPECT_EQ(Count(Booster::Reroll), 7);
    EXPECT_EQ(boosters.Reroll->CountText->GetText(), "7");
}

// A record written by another reader of the same fields.
class ForeignRecord : public BoosterFixture {
  protected:
    FieldHarnessDef Def() const override {
        FieldHarnessDef def;
        // Starting from a default record keeps the other fields valid, so the booster counts are
        // the part that differs. The text is in storage before the field is built, and the record
        // is restored from it.
        eng::Json record = SaveData{}.ToJson();
        record["BoostersData"] = {{"Destroy", 5}, {"Upgrade", 0}, {"Reroll", 9}, {"Slime", 1}};
        def.StoredStrings = {{LocalSave::FileName, record.dump()}};
        return def;
    }
};

TEST_F(ForeignRecord, KeepsItsCountsThroughTheRestoreAndRegenSave) {
    BoosterHolder::OnRegenBooster.Raise();
    field->Advance(1.1);
    const eng::Json saved = field->Record().ToJson()["BoostersData"];
    // Upgrade is the telling entry: a stored 0 must not be taken for a missing count and replaced
    // by the default 3.
    EXPECT_EQ(saved.dump(), R"({"Destroy":5,"Upgrade":0,"Reroll":9,"Slime":1})");
    EXPECT_EQ(boosters.Destroy->CountText->GetText(), "5");
}

TEST_F(Inventory, TheLastOneIsUsedThenTheNextRequestOpensThePopupAtThePrice) {
    OnFloor(*field, 2, -2.0f);
    OnFloor(*field, 5, 2.0f);
    field->Advance(0.5);
    // One use is left for two calls. The first takes one of the two spheres and brings the count
    // to 0; the second must open the pop-up and leave the field alone.
    SetCount(Booster::Destroy, 1);
    Call(Booster::Destroy);
    EXPECT_EQ(Count(Booster::Destroy), 0);
    EXPECT_EQ(field->InPlay().size(), 1u);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());

    Call(Booster::Destroy);
    // Gives the pop-up time to finish opening before its state is read.
    field->Advance(0.6);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(popup->_showingBooster, Booster::Destroy);
    EXPECT_EQ(popup->_priceText->GetText(), std::to_string(Price(Booster::Destroy)));
    EXPECT_EQ(field->InPlay().size(), 1u);
    EXPECT_EQ(Count(Booster::Destroy), 0);
}

TEST_F(Inventory, BuyingTakesThePriceOnlyWhenTheCoinsSuffice) {
    struct Case {
        int Coins;
        bool Bought;
    };
    const int price = Price(Booster::Upgrade);
    // The cases sit on the boundary: exactly the price is enough, one coin less is refused, and 40
    // more leaves 40.
    for (const Case& c : {Case{price, true}, Case{price - 1, false}, Case{price + 40, true}}) {
        SCOPED_TRACE(c.Coins);
        // The fixture keeps these lists and counters for the whole test, so they are cleared to
        // let each case stand alone.
        granted.clear();
        refusals = 0;
        SetCount(Booster::Upgrade, 0);
        field->Record().Coins = c.Coins;
        Call(Booster::Upgrade);
        field->Advance(0.6);
        ASSERT_TRUE(popup->IsOpen);
        popup->Buy().Forget();
        field->Advance(0.6);
        EXPECT_EQ(field->Record().Coins, c.Bought ? c.Coins - price : c.Coins);
        EXPECT_EQ(Count(Booster::Upgrade), c.Bought ? 1 : 0);
        // A successful purchase closes the pop-up, and a refused one leaves it open with coins and
        // count untouched.
        EXPECT_EQ(popup->IsOpen, !c.Bought);
        EXPECT_EQ(granted,
                  c.Bought ? std::vector<Booster>{Booster::Upgrade} : std::vector<Booster>{});
        EXPECT_EQ(refusals, c.Bought ? 0 : 1);
        // After a refusal the pop-up is closed by hand, so that the next call opens it afresh.
        if (popup->IsOpen) {
            popup->Close().Forget();
            field->Advance(0.6);
        }
    }
}

TEST_F(Inventory, OnlyACompletedAdGrantsOne) {
    for (AdvertisementStatus status : {AdvertisementStatus::NotLoaded, AdvertisementStatus::Failed,
                                       AdvertisementStatus::Completed}) {
        SCOPED_TRACE(AdvertisementStatusName(status));
        const bool completed = status == AdvertisementStatus::Completed;
        granted.clear();
        SetCount(Booster::Slime, 0);
        // Coins are on hand so that a charge made on the ad path would show up; the balance must
        // stay at 500 for all three results.
        field->Record().Coins = 500;
        Call(Booster::Slime);
        field->Advance(0.6);
        // The answer has to be set before Reward() asks for the ad.
        field->Ads().Answer = status;
        popup->Reward();
        field->Advance(0.6);
        EXPECT_EQ(Count(Booster::Slime), completed ? 1 : 0);
        EXPECT_EQ(field->Record().Coins, 500);
        EXPECT_EQ(popup->IsOpen, !completed);
        EXPECT_EQ(granted,
                  completed ? std::vector<Booster>{Booster::Slime} : std::vector<Booster>{});
        EXPECT_TRUE(log.Contains(std::string("ads is ") + AdvertisementStatusName(status)));
        if (popup->IsOpen) {
            popup->Close().Forget();
            field->Advance(0.6);
        }
    }
}

// The field holds just the waiting sphere, which boosters do not act on. Each of the three calls
// logs one error and keeps its count at 3.
TEST_F(Inventory, ABoosterWithNothingToActOnCostsNothing) {
    Call(Booster::Destroy);
    Call(Booster::Upgrade);
    Call(Booster::Reroll);
    EXPECT_EQ(log.Count("No available view to boost", eng::LogLevel::Error), 3u);
    for (Booster b : {Booster::Destroy, Booster::Upgrade, Booster::Reroll}) {
        EXPECT_EQ(Count(b), 3) << BoosterName(b);
    }
}

TEST_F(Inventory, ASecondSlimeIsRefusedWhileTheFirstExists) {
    Call(Booster::Slime);
    ASSERT_NE(boosters.Slime->CurrentSphere(), nullptr);
    EXPECT_EQ(Count(Booster::Slime), 2);
    // The second call must neither replace the slime nor take a use, so the count stays at 2 and
    // does not fall to 1.
    Call(Booster::Slime);
    EXPECT_EQ(Count(Booster::Slime), 2);

    // Dropped, it still counts as the one slime until it has filled up.
    field->DropAt(0.0f);
    field->Advance(1.0);
    Call(Booster::Slime);
    EXPECT_EQ(Count(Booster::Slime), 2);
    EXPECT_NE(field->Waiting(), nullptr);
}

TEST_F(Inventory, TheSlimeUseIsSavedWhenItIsDropped) {
    Call(Booster::Slime);
    // The slime listens for the drop just while it is waiting: one subscriber now, and none once
    // it has been let go.
    EXPECT_EQ(field->Session().OnSphereDropped.SubscriberCount(), 1u);
    field->DropAt(1.0f);
    field->Advance(0.6);
    EXPECT_EQ(field->Session().OnSphereDropped.SubscriberCount(), 0u);
    // Reads the stored text and not the live record, which proves that the use was written out: 3
    // less 1 is 2.
    const std::string stored = eng::SettingsStore::Instance().GetString(LocalSave::FileName);
    const std::optional<eng::Json> saved = eng::json::Parse(stored);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["BoostersData"]["Slime"], 2);
}

}  // namespace
}  // namespace field_testing

namespace field_testing {
namespace {

TEST_F(Inventory, InTheArcadeABoosterActsOnTheArcadeField) {
    // A stand-in arcade field: its own pool with one sphere in play.
    eng::GameObject* arcadeField = eng::GameObject::Create("ArcadeSpheres");
    auto* arcadePool = arcadeField->AddComponent<PoolHolder>();
    // Both pools make spheres from the same prefab but keep them under different parents, so a
    // booster can tell the fields apart by pool.
    arcadePool->_pfb = field->Session().pool->_pfb;
    arcadePool->_parent = arcadeField;
    SphereView* arcadeSphere = arcadePool->GetObject();
    // The pooled sphere is switched on and made dynamic by hand, so that it counts as in play and
    // can be chosen.
    arcadeSphere->GetGameObject().SetActive(true);
    arcadeSphere->_rb->SetType(eng::BodyType::Dynamic);
    BoosterModules::WireArcade(boosters, arcadePool, &field->Session());
    // A sphere on the endless field acts as a decoy: a booster still pointed at that field would
    // take it instead.
    SphereView* endless = OnFloor(*field, 3, 0.0f);

    field->Control().StartSession(GameType::Arcade);
    Call(Booster::Destroy);
    EXPECT_EQ(boosters.Destroy->Type, GameType::Arcade);
    EXPECT_FALSE(arcadeSphere->IsActive());
    EXPECT_TRUE(endless->IsActive());
    // The arcade draws on the same inventory, so the count goes from 3 to 2.
    EXPECT_EQ(Count(Booster::Destroy), 2);
}

}  // namespace
}  // namespace field_testing
