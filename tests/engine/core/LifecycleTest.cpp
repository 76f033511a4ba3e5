#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/ComponentHandlers.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

std::vector<std::string> g_calls;

class Probe : public Component {
  public:
    explicit Probe(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override {
        g_calls.push_back(_tag + ":Awake");
        if (destroySelfInAwake)
            GameObject::Destroy(&GetGameObject());
    }
    void OnEnable() override { g_calls.push_back(_tag + ":OnEnable"); }
    void Start() override { g_calls.push_back(_tag + ":Start"); }
    void Update() override { g_calls.push_back(_tag + ":Update"); }
    void FixedUpdate() override { g_calls.push_back(_tag + ":FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(_tag + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(_tag + ":OnDestroy"); }
    static inline bool destroySelfInAwake = false;

  private:
    std::string _tag;
};

class LifecycleTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
        Probe::destroySelfInAwake = false;
    }
    std::size_t CountOf(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& c : g_calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

TEST_F(LifecycleTest, ActiveObjectRunsCreationThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    // 0.02 s frame: Start first, then one fixed step, then Update.
    world->Step(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start",
                                                 "p:FixedUpdate", "p:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectNeverWakesAndGetsNoFrameCalls) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>("p");
    Step(5);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationStopsChildrenWithoutTouchingTheirFlags) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    Step();
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable"}));
    parent->SetActive(true);
    Step();
    // Re-enabled: OnEnable again, no second Awake or Start.
    EXPECT_EQ(CountOf("c:Awake"), 0u);
    EXPECT_EQ(CountOf("c:OnEnable"), 1u);
    EXPECT_EQ(CountOf("c:Start"), 0u);
    EXPECT_EQ(CountOf("c:Update"), 1u);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    Ref<GameObject> ref(go);
    Step();
    g_calls.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(ref.IsAlive());
    Step();
    EXPECT_FALSE(ref.IsAlive());
    // Still updated during the frame it was destroyed in, then disabled and destroyed.
    std::erase(g_calls, "p:FixedUpdate");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Update", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, OnDestroyOnlyForObjectsThatWereCreated) {
    GameObject* sleeping = GameObject::Create("sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<Probe>("s");
    GameObject::DestroyImmediate(sleeping);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, ObjectDestroyedDuringItsOwnCreationStillGetsDestroyed) {
    Probe::destroySelfInAwake = true;
    GameObject* go = GameObject::Create("gate");
    go->AddComponent<Probe>("g");
    Step();
    EXPECT_EQ(CountOf("g:Awake"), 1u);
    EXPECT_EQ(CountOf("g:OnDestroy"), 1u);
    EXPECT_EQ(world->Find("gate"), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>("p");
    probe->SetEnabled(false);
    Step(2);
    EXPECT_EQ(CountOf("p:Start"), 0u);
    EXPECT_EQ(CountOf("p:Update"), 0u);
    probe->SetEnabled(true);
    Step();
    EXPECT_EQ(CountOf("p:Start"), 1u);
    EXPECT_EQ(CountOf("p:Update"), 1u);
}

// The frame loop skips the handlers a class leaves as they are; one inherited from a base class
// is an override all the same.
struct TicksLate : Component {
    void LateUpdate() override { ++late; }
    int late = 0;
};
struct TicksLateToo : TicksLate {
    void FixedUpdate() override { ++fixed; }
    int fixed = 0;
};

TEST_F(LifecycleTest, InheritedFrameHandlersAreCalled) {
    GameObject* go = GameObject::Create("a");
    auto* plain = go->AddComponent<TicksLate>();
    auto* derived = go->AddComponent<TicksLateToo>();
    RunSeconds(0.1);
    EXPECT_GT(plain->late, 0);
    EXPECT_EQ(derived->late, plain->late);
    EXPECT_EQ(derived->fixed, 5);
}

struct Silent : Component {};
struct Touchy : Component {
    void OnCollisionStay2D(const Collision2D&) override {}
    void OnTriggerExit2D(Collider2D&) override {}
};
struct TouchyTicks : Touchy {
    void Update() override {}
};
struct TouchyWithoutPoints : Touchy {
    static constexpr bool READS_CONTACT_POINTS = false;
};

// The frame loop and contact delivery skip what a class leaves as it is, so a handler missed
// here would never run and one counted needlessly would cost every frame.
TEST_F(LifecycleTest, HandlersAreWhatTheClassOrItsBasesOverride) {
    using H = ComponentHandlers;
    GameObject* go = GameObject::Create("a");
    struct Case {
        const char* Name;
        Component* Added;
        std::uint16_t Expected;
    } cases[] = {
        {"none", go->AddComponent<Silent>(), 0},
        {"own", go->AddComponent<Probe>("p"), H::UPDATE | H::FIXED_UPDATE},
        {"one", go->AddComponent<TicksLate>(), H::LATE_UPDATE},
        {"inherited and own", go->AddComponent<TicksLateToo>(), H::LATE_UPDATE | H::FIXED_UPDATE},
        {"contacts", go->AddComponent<Touchy>(), H::COLLISION_STAY | H::TRIGGER_EXIT},
        {"contacts inherited", go->AddComponent<TouchyTicks>(),
         H::COLLISION_STAY | H::TRIGGER_EXIT | H::UPDATE},
        {"contacts without points", go->AddComponent<TouchyWithoutPoints>(),
         H::COLLISION_STAY | H::TRIGGER_EXIT | H::STAYS_WITHOUT_POINTS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Added->Handlers(), c.Expected) << c.Name;
    }
}

// Frame calls logged by tag; Ticker has all three frame handlers, LateOnly just LateUpdate, so each
// pass lists a different set of components.
struct Ticker : Component {
    explicit Ticker(std::string tag) : Tag(std::move(tag)) {}
    void FixedUpdate() override { g_calls.push_back("F:" + Tag); }
    void Update() override {
        g_calls.push_back("U:" + Tag);
        if (OnUpdate) {
            OnUpdate(++frame);
        }
    }
    void LateUpdate() override { g_calls.push_back("L:" + Tag); }
    std::string Tag;
    std::function<void(int)> OnUpdate;
    int frame = 0;
};
struct LateOnly : Component {
    void LateUpdate() override { g_calls.push_back("L:b"); }
};

// What a handler does to other components mid-pass shows in the same order of calls as a pass over
// every live component would give: one that leaves is not called again, one that comes (back) is
// called from the next pass on, after those that stayed.
TEST_F(LifecycleTest, ComponentsChangedDuringAPassGetTheirCallsInOrder) {
    struct Scene {
        Ticker* a;
        LateOnly* b;
        Ticker* c;
        Ticker* d;
    };
    using Calls = std::vector<std::string>;
    struct Case {
        const char* Name;
        std::function<void(Scene&, int frame)> Action;  // run in a's Update of frames 1 and 2
        Calls Frame1;
        Calls Frame2;
    };
    const Calls all = {"F:a", "F:c", "F:d", "U:a", "U:c", "U:d", "L:a", "L:b", "L:c", "L:d"};
    const Case cases[] = {
        {"nothing", [](Scene&, int) {}, all, all},
        {"a later one disabled",
         [](Scene& s, int frame) {
             if (frame == 1)
                 s.c->SetEnabled(false);
         },
         {"F:a", "F:c", "F:d", "U:a", "U:d", "L:a", "L:b", "L:d"},
         {"F:a", "F:d", "U:a", "U:d", "L:a", "L:b", "L:d"}},
        {"disabled and enabled again: now last",
         [](Scene& s, int frame) {
             if (frame == 1) {
                 s.c->SetEnabled(false);
                 s.c->SetEnabled(true);
             }
         },
         {"F:a", "F:c", "F:d", "U:a", "U:d", "L:a", "L:b", "L:d", "L:c"},
         {"F:a", "F:d", "F:c", "U:a", "U:d", "U:c", "L:a", "L:b", "L:d", "L:c"}},
        {"one disables itself",
         [](Scene& s, int frame) {
             if (frame == 1)
                 s.a->SetEnabled(false);
         },
         {"F:a", "F:c", "F:d", "U:a", "U:c", "U:d", "L:b", "L:c", "L:d"},
         {"F:c", "F:d", "U:c", "U:d", "L:b", "L:c", "L:d"}},
        {"one added: starts on the next frame",
         [](Scene&, int frame) {
             if (frame == 1)
                 GameObject::Create("e")->AddComponent<Ticker>("e");
         },
         all,
         {"F:a", "F:c", "F:d", "F:e", "U:a", "U:c", "U:d", "U:e", "L:a", "L:b", "L:c", "L:d",
          "L:e"}},
        {"destroyed at the end of the frame",
         [](Scene& s, int frame) {
             if (frame == 1)
                 GameObject::Destroy(&s.d->GetGameObject());
         },
         all,
         {"F:a", "F:c", "U:a", "U:c", "L:a", "L:b", "L:c"}},
        {"destroyed at once",
         [](Scene& s, int frame) {
             if (frame == 1)
                 GameObject::DestroyImmediate(&s.c->GetGameObject());
         },
         {"F:a", "F:c", "F:d", "U:a", "U:d", "L:a", "L:b", "L:d"},
         {"F:a", "F:d", "U:a", "U:d", "L:a", "L:b", "L:d"}},
        {"late-only one, then a later one, on the next frame",
         [](Scene& s, int frame) {
             if (frame == 1)
                 s.b->SetEnabled(false);
             if (frame == 2)
                 s.d->SetEnabled(false);
         },
         {"F:a", "F:c", "F:d", "U:a", "U:c", "U:d", "L:a", "L:c", "L:d"},
         {"F:a", "F:c", "F:d", "U:a", "U:c", "L:a", "L:c"}},
        {"many come and go at once, then a later one leaves on the next frame",
         [](Scene& s, int frame) {
             if (frame == 1) {
                 for (int i = 0; i < 40; ++i) {
                     GameObject* passing = GameObject::Create("passing");
                     passing->AddComponent<Ticker>("passing");
                     GameObject::DestroyImmediate(passing);
                 }
                 s.b->SetEnabled(false);
             }
             if (frame == 2)
                 s.d->SetEnabled(false);
         },
         {"F:a", "F:c", "F:d", "U:a", "U:c", "U:d", "L:a", "L:c", "L:d"},
         {"F:a", "F:c", "F:d", "U:a", "U:c", "L:a", "L:c"}},
        {"one, then a later one, on the next frame",
         [](Scene& s, int frame) {
             if (frame == 1)
                 s.c->SetEnabled(false);
             if (frame == 2)
                 s.d->SetEnabled(false);
         },
         {"F:a", "F:c", "F:d", "U:a", "U:d", "L:a", "L:b", "L:d"},
         {"F:a", "F:d", "U:a", "L:a", "L:b"}},
    };
    for (const Case& c : cases) {
        world->Clear();
        Scene scene{GameObject::Create("a")->AddComponent<Ticker>("a"),
                    GameObject::Create("b")->AddComponent<LateOnly>(),
                    GameObject::Create("c")->AddComponent<Ticker>("c"),
                    GameObject::Create("d")->AddComponent<Ticker>("d")};
        world->Step(0.02);  // starts them
        scene.a->OnUpdate = [&scene, &c](int frame) { c.Action(scene, frame); };
        g_calls.clear();
        world->Step(0.02);  // one fixed step a frame
        EXPECT_EQ(g_calls, c.Frame1) << c.Name;
        g_calls.clear();
        world->Step(0.02);
        EXPECT_EQ(g_calls, c.Frame2) << c.Name;
    }
}

// Rests in its own LateUpdate when asked to; records the time a rest lasted when it ends.
struct Dozer : Component {
    void LateUpdate() override {
        g_calls.push_back("L:b");
        SetLateUpdateResting(restNext, true);
    }
    void OnLateUpdateRestEnded(float scaled, float unscaled) override {
        rested.push_back({scaled, unscaled});
    }
    void Wake() { SetLateUpdateResting(false); }
    void Rest() { SetLateUpdateResting(true, true); }
    bool restNext = true;
    std::vector<std::pair<float, float>> rested;
};

// A resting component is passed by until it wakes, then called again in its old place, and is
// handed the frame time it sat out (scaled and unscaled) when the rest ends, also by leaving.
TEST_F(LifecycleTest, ARestingLateUpdateKeepsItsPlaceAndCountsWhatItSatOut) {
    auto* a = GameObject::Create("a")->AddComponent<Ticker>("a");
    auto* b = GameObject::Create("b")->AddComponent<Dozer>();
    GameObject::Create("c")->AddComponent<Ticker>("c");
    world->Step(0.02);  // starts them; b comes to rest in its LateUpdate
    Time::SetTimeScale(0.5f);
    auto late = [] {
        std::vector<std::string> calls;
        for (const std::string& c : g_calls) {
            if (c.starts_with("L:")) {
                calls.push_back(c);
            }
        }
        return calls;
    };
    g_calls.clear();
    world->RunFrames(3, 0.02);
    EXPECT_EQ(late(), (std::vector<std::string>{"L:a", "L:c", "L:a", "L:c", "L:a", "L:c"}));
    EXPECT_TRUE(b->rested.empty());
    // Woken by an earlier component mid-frame: called in the same frame, between a and c.
    a->OnUpdate = [b](int) { b->Wake(); };
    b->restNext = false;
    g_calls.clear();
    world->Step(0.02);
    EXPECT_EQ(late(), (std::vector<std::string>{"L:a", "L:b", "L:c"}));
    ASSERT_EQ(b->rested.size(), 1u);
    EXPECT_FLOAT_EQ(b->rested[0].first, 0.03f);
    EXPECT_FLOAT_EQ(b->rested[0].second, 0.06f);
    // Resting again, then disabled: the rest ends there, and enabled it is called again.
    a->OnUpdate = nullptr;
    b->restNext = true;
    world->RunFrames(2, 0.02);
    b->SetEnabled(false);
    ASSERT_EQ(b->rested.size(), 2u);
    EXPECT_FLOAT_EQ(b->rested[1].first, 0.01f);
    b->SetEnabled(true);
    g_calls.clear();
    world->Step(0.02);
    EXPECT_EQ(late(), (std::vector<std::string>{"L:a", "L:c", "L:b"}));
    Time::SetTimeScale(1.0f);
}

struct LateHook : Component {
    void LateUpdate() override {
        if (OnLate) {
            OnLate();
        }
    }
    std::function<void()> OnLate;
};

// What a rest sat out is the frame times summed one by one from zero, as the component would have
// summed them itself: to the last bit, over rests of thousands of frames, and on whichever side
// of it in the pass an earlier or a later component starts or ends the rest.
TEST_F(LifecycleTest, ARestSumsTheFramesItSatOutToTheLastBit) {
    auto* early = GameObject::Create("early")->AddComponent<LateHook>();
    auto* b = GameObject::Create("b")->AddComponent<Dozer>();
    auto* later = GameObject::Create("later")->AddComponent<LateHook>();
    std::vector<std::pair<float, float>> frames;  // each LateUpdate pass's times, in order
    std::function<void()> earlyAct;
    early->OnLate = [&] {
        frames.push_back({Time::DeltaTime(), Time::UnscaledDeltaTime()});
        if (earlyAct) {
            std::exchange(earlyAct, nullptr)();
        }
    };
    std::function<void()> laterAct;
    later->OnLate = [&] {
        if (laterAct) {
            std::exchange(laterAct, nullptr)();
        }
    };
    // Irregular frames, so that a sum in another order would differ.
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            world->Step(0.011 + 0.0037 * (frames.size() % 7) + 0.00011 * (frames.size() % 13));
        }
    };
    auto sum = [&](std::size_t first, std::size_t end) {
        std::pair<float, float> total{0.0f, 0.0f};
        for (std::size_t f = first; f < end; ++f) {
            total.first += frames[f].first;
            total.second += frames[f].second;
        }
        return total;
    };
    Time::SetTimeScale(0.7f);

    // Rests in its own LateUpdate of pass 0; woken between passes.
    run(1);
    run(2500);
    b->restNext = false;
    b->Wake();
    ASSERT_EQ(b->rested.size(), 1u);
    EXPECT_EQ(b->rested[0], sum(1, frames.size()));

    // Put to rest by an earlier component before the pass reaches it: that pass counts. Woken
    // by a later one after the pass went by it: that pass counts too.
    run(3);
    const std::size_t restPass = frames.size();
    earlyAct = [&] { b->Rest(); };
    run(1100);
    laterAct = [&] { b->Wake(); };
    run(1);
    ASSERT_EQ(b->rested.size(), 2u);
    EXPECT_EQ(b->rested[1], sum(restPass, frames.size()));

    // Woken by an earlier component before the pass reaches it: that pass does not count.
    earlyAct = [&] { b->Rest(); };
    run(1);
    const std::size_t secondRest = frames.size() - 1;
    run(40);
    earlyAct = [&] { b->Wake(); };
    run(1);
    ASSERT_EQ(b->rested.size(), 3u);
    EXPECT_EQ(b->rested[2], sum(secondRest, frames.size() - 1));
    Time::SetTimeScale(1.0f);
}

TEST_F(LifecycleTest, NoFixedStepsWhileTimeScaleIsZero) {
    GameObject::Create("a")->AddComponent<Probe>("p");
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_EQ(CountOf("p:FixedUpdate"), 0u);
    EXPECT_EQ(CountOf("p:Update"), 60u);
    Time::SetTimeScale(1.0f);
    RunSeconds(1.0);
    EXPECT_EQ(CountOf("p:FixedUpdate"), 50u);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    world->RegisterScene("Next", [] { GameObject::Create("fromNext"); });
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::Create("child", keeper);
    keeper->DontDestroyOnLoad();
    GameObject::Create("doomed")->AddComponent<Probe>("d");
    ASSERT_TRUE(world->LoadScene("Next"));
    EXPECT_NE(world->Find("doomed"), nullptr);  // replaced at the end of the frame
    Step();
    EXPECT_EQ(world->Find("doomed"), nullptr);
    EXPECT_NE(world->Find("keeper/child"), nullptr);
    EXPECT_NE(world->Find("fromNext"), nullptr);
    EXPECT_EQ(CountOf("d:OnDestroy"), 1u);
    EXPECT_EQ(world->LoadedSceneSerial(), 1u);
    EXPECT_FALSE(world->LoadScene("Unknown"));
}

TEST_F(LifecycleTest, TypedLookupOnObjectAndChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    GameObject* hidden = GameObject::Create("hidden", root);
    auto* visible = child->AddComponent<Probe>("v");
    hidden->AddComponent<Probe>("h");
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), visible);
    std::vector<Probe*> active;
    std::vector<Probe*> all;
    root->GetComponentsInChildren(active);
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(root->FindChild("hidden"), hidden);
    EXPECT_EQ(hidden->Path(), "root/hidden");
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A frame tap is told of each system's OnAfterUpdate turn before it comes, and the world says
// which turns have come: a replayed game begins where in its frame the recorded one did.
class TurnTap : public FrameTap {
  public:
    void OnFrameBegin(double&) override {}
    void OnBeforeAfterUpdate(const FrameSystem& next) override {
        seen.push_back(&next);
        reachedBefore.push_back(World::Current().AfterUpdateReached(next));
    }
    std::vector<const FrameSystem*> seen;
    std::vector<bool> reachedBefore;
};

class TurnSystem : public FrameSystem {
  public:
    explicit TurnSystem(const FrameSystem& watched) : _watched(watched) {}
    void OnInput() override { inInput = World::Current().AfterUpdateReached(_watched); }
    void OnAfterUpdate() override { inAfterUpdate = World::Current().AfterUpdateReached(_watched); }
    bool inInput = true;
    bool inAfterUpdate = false;

  private:
    const FrameSystem& _watched;
};

TEST_F(LifecycleTest, ATapSeesEveryAfterUpdateTurnComeInOrder) {
    TurnTap tap;
    TurnSystem last(*tweens);
    world->AddSystem(&last);
    world->SetFrameTap(&tap);
    Step(2);
    world->SetFrameTap(nullptr);
    world->RemoveSystem(&last);
    const std::vector<const FrameSystem*> oneFrame{scheduler.get(), tweens.get(), &last};
    ASSERT_EQ(6u, tap.seen.size());
    EXPECT_EQ(oneFrame, std::vector<const FrameSystem*>(tap.seen.begin(), tap.seen.begin() + 3));
    EXPECT_EQ(oneFrame, std::vector<const FrameSystem*>(tap.seen.begin() + 3, tap.seen.end()));
    // A turn has not come while the tap is told of it; each frame begins with none come.
    for (bool reached : tap.reachedBefore) {
        EXPECT_FALSE(reached);
    }
    EXPECT_FALSE(last.inInput);
    EXPECT_TRUE(last.inAfterUpdate);
}

}  // namespace
}  // namespace eng
