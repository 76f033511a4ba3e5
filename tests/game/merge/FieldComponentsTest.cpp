/*
 * Tests the smaller parts of the merge field one at a time, from screen fitting and pooling to the
 * field dump. Apart from the screen cases, which build a harness for each size, they run on the
 * started field of FieldFixture, which already has a waiting sphere. Pool sizes and child counts
 * are therefore compared with a baseline read from the live field, and time is advanced where a
 * component finishes its work over frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldChecks.h"
#include "FieldFixture.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "field/EffectPrefabs.h"
#include "merge/FieldDump.h"
#include "merge/GameFieldScaler.h"
#include "merge/GameSession.h"
#include "merge/LeapSingHelper.h"
#include "merge/NextSphereShower.h"
#include "merge/ParticleHandler.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "merge/UiHider.h"
#include "physics/Rigidbody2D.h"
#include "render/ParticleSystem.h"
#include "ui/RectTransform.h"

namespace field_testing {
namespace {

struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
    // Expected scale: the screen's aspect over 1080/1920 = 0.5625, capped at 1. 720/1600 = 0.45
    // gives 0.8; 1600/1200 = 1.33 exceeds the reference and stays at 1.
    float Fit;
};

// Each case builds its own harness, since the screen size goes into the definition handed to the
// constructor.
class ScreenFitTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFitTest, NarrowScreensShrinkTheGlassAndTheSpheresAlike) {
    FieldHarnessDef def;
    def.ScreenWidth = GetParam().Width;
    def.ScreenHeight = GetParam().Height;
    FieldHarness field(def);
    EXPECT_FLOAT_EQ(field.Mode().Field.Glass.Root->GetTransform().LocalScale().x, GetParam().Fit);
    EXPECT_FLOAT_EQ(field.Session().scaleCoef, GetParam().Fit);
    ASSERT_NE(field.Waiting(), nullptr);
    const float rankScale =
        field.Session()._config->Spheres[static_cast<std::size_t>(field.Waiting()->Rank)].Scale;
    // The container of the spheres is not scaled with the glass, so the fit has to be multiplied
    // into the sphere's own scale.
    EXPECT_FLOAT_EQ(field.Waiting()->GetTransform().LocalScale().x, rankScale * GetParam().Fit);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(ScreenCase{"Reference", 1080, 1920, 1.0f},
                                           ScreenCase{"Tall720x1600", 720, 1600, 0.8f},
                                           ScreenCase{"Wide", 1600, 1200, 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

class FieldComponentsTest : public FieldFixture {};

TEST_F(FieldComponentsTest, ThePoolHandsOutItsFirstInactiveSphereAndGrowsOnlyWhenNoneIsFree) {
    PoolHolder& pool = *field->Session().pool;
    const std::size_t size = pool._objectsPool.size();
    SphereView* a = field->Place(1, {-2.0f, -5.0f});
    SphereView* b = field->Place(2, {2.0f, -5.0f});
    // No sphere was free, so each of the two placements added one to the pool.
    EXPECT_EQ(pool._objectsPool.size(), size + 2);
    EXPECT_TRUE(pool.GetObject()->IsStatic());
    EXPECT_EQ(pool._objectsPool.size(), size + 3) << "a new sphere is made static and kept";

    // The pending result is dropped, so the deactivation has to take effect before this call
    // returns for the next line to hold.
    a->ForceDeactivate(false).Forget();
    EXPECT_EQ(pool.GetObject(), a);
    const std::vector<SphereView*> active = pool.GetAllActiveObjects();
    EXPECT_EQ(std::count(active.begin(), active.end(), b), 1);
    // GetObject hands a sphere out without activating it: a was just returned by it and is still
    // not in the active list.
    EXPECT_EQ(std::count(active.begin(), active.end(), a), 0);

    pool.ReturnAll();
    EXPECT_TRUE(pool.GetAllActiveObjects().empty());
    for (SphereView* view : pool._objectsPool) {
        EXPECT_TRUE(view->IsStatic());
    }
}

TEST_F(FieldComponentsTest, ASphereFindsItsBodyWhenItWakesAndSaysSoWhenThereIsNone) {
    eng::GameObject* bodied = eng::GameObject::Create("Bodied");
    // The body goes on first, because the sphere looks it up while it is being added.
    auto* body = bodied->AddComponent<eng::Rigidbody2D>();
    auto* found = bodied->AddComponent<SphereView>();
    EXPECT_EQ(found->_rb, body);
    EXPECT_EQ(found->_currentTransform, &bodied->GetTransform());
    EXPECT_EQ(log.CountContaining("A sphere has no Rigidbody2D"), 0u);

    eng::GameObject::Create("Loose")->AddComponent<SphereView>();
    EXPECT_EQ(log.Count("A sphere has no Rigidbody2D: Loose", eng::LogLevel::Error), 1u);
}

TEST_F(FieldComponentsTest, EffectsComeFromTheirPoolUntilItRunsDry) {
    ParticleHandler& effects = *field->Mode().Field.Particles;
    field->Advance(1.0);  // the waiting sphere's appearance has played out
    // An effect 2 still running from the start of the game would occupy a pooled instance and
    // upset the counts below.
    ASSERT_FALSE(effects.IsPlaying(2));
    const std::vector<int> sizes = EffectPrefabs::PoolSizes();
    ASSERT_EQ(effects.particlePool.size(), sizes.size());
    for (std::size_t id = 0; id < sizes.size(); ++id) {
        EXPECT_EQ(effects.particlePool[id].size(), static_cast<std::size_t>(sizes[id]));
    }
    eng::GameObject* anchor = eng::GameObject::Create("Anchor");
    anchor->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    anchor->GetTransform().SetLocalScale(1.5f);
    const std::size_t children = effects.GetGameObject().ChildCount();

    effects.playParticle(anchor->GetTransform(), 2);
    eng::GameObject& first = *effects.particlePool[2][0].Object;
    EXPECT_EQ(first.GetTransform().Position(), anchor->GetTransform().Position());
    EXPECT_FLOAT_EQ(first.GetTransform().LocalScale().x, 3.0f) << "twice the target's scale";
    // An explicit scale takes the place of the target's 1.5 before the doubling: 2 * 0.25 = 0.5.
    effects.playParticle(anchor->GetTransform(), 2, 0.25f);
    EXPECT_FLOAT_EQ(effects.particlePool[2][1].Object->GetTransform().LocalScale().x, 0.5f);

    // Both pooled instances are busy now.
    effects.playParticle(anchor->GetTransform(), 2, std::nullopt, true);
    EXPECT_EQ(effects.GetGameObject().ChildCount(), children) << "from the pool only: nothing new";
    // Without the pool-only flag an exhausted pool is no limit: a temporary instance is created
    // under the handler and removed once its duration is over.
    effects.playParticle(anchor->GetTransform(), 2);
    EXPECT_EQ(effects.GetGameObject().ChildCount(), children + 1) << "a short-lived extra instance";
    field->Advance(1.0);
    EXPECT_EQ(effects.GetGameObject().ChildCount(), children)
        << "the extra one is gone after its duration";
}

TEST_F(FieldComponentsTest, TheMarkerMovesUnderTheSlotOfTheNextSphere) {
    NextSphereShower& shower = *field->Mode().Field.Hud.NextSphere;
    eng::Transform* before = shower._hendler->GetTransform().Parent();
    // No rank means no move: the marker keeps its parent.
    shower.SetPoseFromRank(std::nullopt);
    EXPECT_EQ(shower._hendler->GetTransform().Parent(), before);
    for (int index : {-1, 3, 1}) {
        shower.SetPoseFromRank(index);
        field->Advance(0.35);
        // Slots are shifted by one: index -1 is slot 0, 3 is slot 4 and 1 is slot 2. The marker is
        // reparented and has to reach the slot's origin within the 0.35 seconds above, hence the
        // zero anchored position.
        EXPECT_EQ(shower._hendler->GetTransform().Parent(),
                  &shower._positions[static_cast<std::size_t>(index + 1)]->GetTransform());
        const eng::Vector2 at = shower._hendler->AnchoredPosition();
        EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    }
}

TEST_F(FieldComponentsTest, TheHiderSwapsTheInterfaceForThePictureStamp) {
    UiHider& hider = *field->Mode().Field.Hud.Hider;
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(hider._hideObjList.empty());
    ASSERT_FALSE(hider._unHideObjList.empty());
    for (bool state : {false, true}) {
        hider.SetObjsState(state);
        for (eng::GameObject* object : hider._hideObjList) {
            EXPECT_EQ(object->ActiveSelf(), state);
        }
        for (eng::GameObject* object : hider._unHideObjList) {
            EXPECT_EQ(object->ActiveSelf(), !state);
        }
    }
}

TEST_F(FieldComponentsTest, TheMouthHelperShowsExactlyTheCurrentMouth) {
    eng::GameObject* face = eng::GameObject::Create("Face");
    auto* helper = face->AddComponent<LeapSingHelper>();
    for (int i = 0; i < 4; ++i) {
        helper->_mouths.push_back(eng::GameObject::Create("Mouth" + std::to_string(i), face));
    }
    for (int mouth : {2, 0, 3}) {
        helper->CurrentStatess = mouth;
        // The helper applies the selected mouth while a frame runs, so the check has to come after
        // one.
        field->Frames(1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(helper->_mouths[static_cast<std::size_t>(i)]->ActiveSelf(), i == mouth)
                << mouth;
        }
    }
    helper->_editMode = true;
    helper->CurrentStatess = 1;
    // In edit mode this call applies the change with no frame in between. The loop left mouth 3
    // active, so it must also be switched off here.
    helper->OnValidate();
    EXPECT_TRUE(helper->_mouths[1]->ActiveSelf());
    EXPECT_FALSE(helper->_mouths[3]->ActiveSelf());
}

TEST_F(FieldComponentsTest, TheFieldDumpListsTheSpheresTheWaitingAndNextRanksAndTheScore) {
    ScoreListner::OnAddPoints.Raise(16);
    SphereView* resting = field->Place(3, {-2.0f, -6.0f});
    const eng::Json dump = FieldDump::Capture();
    EXPECT_EQ(dump["mode"], "Default");
    EXPECT_EQ(dump["score"], 16);
    ASSERT_NE(field->Waiting(), nullptr);
    EXPECT_EQ(dump["waiting"], field->Waiting()->Rank);
    // The spawn index is one below the rank that the dump reports, the same shift as in the
    // marker's slots.
    EXPECT_EQ(dump["next"], *field->Session().NextSpawnIndex() + 1);
    // These are the waiting sphere and the placed one. Just the placed one is dynamic, which is
    // how the loop tells them apart.
    ASSERT_EQ(dump["spheres"].size(), 2u);
    // Keeps the loop from passing when it has met no dynamic sphere at all.
    bool found = false;
    for (const eng::Json& sphere : dump["spheres"]) {
        if (sphere["dynamic"] == true) {
            found = true;
            EXPECT_EQ(sphere["rank"], 3);
            EXPECT_NEAR(sphere["x"].get<double>(), resting->GetTransform().Position().x, 1e-5);
            EXPECT_NEAR(sphere["y"].get<double>(), -6.0, 1e-5);
            EXPECT_TRUE(sphere.contains("angle"));
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace field_testing
