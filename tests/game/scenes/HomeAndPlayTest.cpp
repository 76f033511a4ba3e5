#include <gtest/gtest.h>

#include <string>

#include "GameLife.h"
#include "merge/FieldDump.h"
#include "merge/ScoreListner.h"

namespace {

using scenes_testing::GameLife;

class HomeAndPlayTest : public GameLife {
  protected:
    bool FieldShown() { return Session() != nullptr && Session()->GetGameObject().ActiveSelf(); }

    // Drops one after another, faster than the field is saved after each, and goes home at once:
    // the last merges and the waiting sphere are newer than anything stored.
    void PlayThenGoHome() {
        Start();
        Play();
        for (int drop = 0; drop < 14; ++drop) {
            Drop(drop % 3 == 0 ? 480.0f : (drop % 3 == 1 ? 560.0f : 620.0f));
            RunSeconds(0.45);
        }
        ASSERT_TRUE(Press("Canvas/GamePanel/Safe/Home"));
        ASSERT_TRUE(RunUntil([&] { return !FieldShown(); }, 5.0));
    }
};

// Home, then PLAY: the glass comes back exactly as it was left (positions, turns, ranks), with
// the same waiting and next sphere and the same score; nothing is drawn again.
TEST_F(HomeAndPlayTest, PlayAfterHomeBringsBackTheGlassAsItWasLeft) {
    PlayThenGoHome();
    const eng::Json left = FieldDump::Capture();
    ASSERT_GE(left["spheres"].size(), 8u);
    ASSERT_GT(left["score"].get<int>(), 0) << "the drops made no merge to lose";
    RunSeconds(2.0);
    ASSERT_TRUE(IsOpen("Canvas/MainMenu"));

    ASSERT_TRUE(Press("Canvas/MainMenu/Safe/Play"));
    // Looked at in the frame the glass shows again, before the physics moves it.
    ASSERT_TRUE(RunUntil([&] { return FieldShown(); }, 5.0));
    EXPECT_EQ(left.dump(), FieldDump::Capture().dump());
}

// What is stored when the player is at the menu is the glass as it was left, so a quit from
// there keeps it whole: every sphere in play and the score.
TEST_F(HomeAndPlayTest, GoingHomeStoresTheGlassAsItStands) {
    PlayThenGoHome();
    const eng::Json left = FieldDump::Capture();
    AwaitWriter();
    const std::optional<std::string> stored = StoredOnDisk("runtime");
    ASSERT_TRUE(stored.has_value());
    const eng::Json spheres = eng::Json::parse(*stored);
    const eng::Json inPlay = SpheresInPlay();
    ASSERT_EQ(spheres.size(), inPlay.size());
    EXPECT_EQ(StoredOnDisk("ScoreRuntime"), std::to_string(left["score"].get<int>()));
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        EXPECT_EQ(spheres[i]["Rank"], inPlay[i]["rank"]);
        EXPECT_FLOAT_EQ(spheres[i]["PositionX"].get<float>(), inPlay[i]["x"].get<float>());
        EXPECT_FLOAT_EQ(spheres[i]["PositionY"].get<float>(), inPlay[i]["y"].get<float>());
    }
}

}  // namespace
