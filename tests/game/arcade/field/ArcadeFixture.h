/*
 * Builds the arcade inside the field harness and joins its session, panels and roadmap, so that
 * tests can play levels by moving the harness's clock. StartLevel stores and sets a level and then
 * raises the session start; Standing and Place give the tests the wall's blocks and ready spheres.
 * Session starts and panel requests are recorded through static events, which outlive a test, so
 * TearDown has to undo what SetUp subscribed.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arcade/ArcadeBlock.h"
#include "arcade/ArcadeMode.h"
#include "arcade/ArcadePanels.h"
#include "arcade/FailArcade.h"
#include "arcade/GameArcade.h"
#include "arcade/RoadmapScreen.h"
#include "arcade/WinArcadePanel.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "core/World.h"
#include "merge/PoolHolder.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "persistence/SaveData.h"
#include "physics/Rigidbody2D.h"
#include "shell/panels/UIStateMachine.h"
#include "support/FieldHarness.h"
#include "tween/Tweens.h"

namespace arcade_testing {

// The arcade's real field, panels and roadmap beside the endless field of the harness, wired to
// its mode switcher; nothing started yet.
class ArcadeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        field_testing::FieldHarnessDef def;
        def.StartGame = false;
        field = std::make_unique<field_testing::FieldHarness>(def);
        eng::GameObject* canvas = field->World().Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        roadmap = &ArcadePanels::Roadmap(canvas);
        win = &ArcadePanels::Win(canvas);
        fail = &ArcadePanels::Fail(canvas);
        // The links run both ways: Build takes the win panel and the second chance, so the panels
        // can be given the session only after it returns.
        ArcadeMode::Def arcadeDef;
        arcadeDef.SecondChance = &field->SecondChance();
        arcadeDef.Win = win;
        arcade = ArcadeMode::Build(nullptr, canvas, arcadeDef);
        ArcadeMode::AddTo(field->Control(), arcade);
        field->Control()._failArcade = fail;
        roadmap->_gameArcade = arcade.Session;
        win->_clearField = [session = arcade.Session] { session->ClearField(); };
        win->_prepareLevel = [session = arcade.Session](int level) {
            session->SetLevel(level, GameArcade::IsBossLevel(level));
        };
        fail->_gameArcade = arcade.Session;
        // Counts arcade starts only, so a start of another game type leaves the number alone.
        starts = SessionsControl::OnStartSession.Subscribe([this](GameType type) {
            if (type == GameType::Arcade) {
                ++arcadeStarts;
            }
        });
        // Keeps requests in order from SetUp on; a test that compares the whole list clears it
        // first.
        panels = UIStateMachine::OnOpenPanel.Subscribe(
            [this](UIState state, bool) { requested.push_back(state); });
    }
    // Both handlers capture this fixture, so they go before the field is torn down and before the
    // fixture itself dies.
    void TearDown() override {
        SessionsControl::OnStartSession.Unsubscribe(starts);
        UIStateMachine::OnOpenPanel.Unsubscribe(panels);
        field.reset();
    }

    GameArcade& Session() { return *arcade.Session; }
    SaveData& Record() { return field->Record(); }

    // Plays level index `level` as the roadmap would start it.
    void StartLevel(int level) {
        Record().CurrentLevel = level;
        // The level is set before the start is raised, so the start finds it chosen. Index 4, for
        // example, is passed with the boss flag true.
        Session().SetLevel(level, GameArcade::IsBossLevel(level));
        SessionsControl::OnStartSession.Raise(GameType::Arcade);
        field->Advance(0.7);
    }

    // Skips references whose object is gone as well as blocks that are broken but not yet removed.
    // The order of CurrentBlocks is kept, and the raw pointers hold only until a block is removed.
    std::vector<ArcadeBlock*> Standing() {
        std::vector<ArcadeBlock*> blocks;
        for (const eng::Ref<ArcadeBlock>& ref : Session().CurrentBlocks) {
            if (ArcadeBlock* block = ref.Get(); block != nullptr && !block->IsDestroyed()) {
                blocks.push_back(block);
            }
        }
        return blocks;
    }

    // A sphere of `rank` in play on the arcade field, full size at once, at a world point.
    SphereView* Place(int rank, eng::Vector2 at) {
        GameArcade& session = Session();
        SphereView* view = session.pool->GetObject();
        eng::Transform& t = view->GetTransform();
        t.SetParent(&session.pool->GetTransform(), false);
        t.SetPosition({at.x, at.y, 0.0f});
        t.SetLocalRotationZ(0.0f);
        // GetNextData takes the rank below the wanted one, so rank 1 asks for 0; ranks start at 1.
        view->SetSphere(session.GetNextData(rank - 1), &session, session.scaleCoef);
        eng::tweens::Kill(t, true);
        // Made dynamic by hand, because no drop puts this sphere into play and the tests count
        // only views that are not static.
        view->_rb->SetType(eng::BodyType::Dynamic);
        view->SetBurnTime();
        return view;
    }

    std::unique_ptr<field_testing::FieldHarness> field;
    ArcadeMode::Parts arcade;
    RoadmapScreen* roadmap = nullptr;
    WinArcadePanel* win = nullptr;
    FailArcade* fail = nullptr;
    int arcadeStarts = 0;
    std::vector<UIState> requested;
    eng::Event<GameType>::SubscriptionId starts = 0;
    eng::Event<UIState, bool>::SubscriptionId panels = 0;
    eng::LogCapture log;
};

}  // namespace arcade_testing
