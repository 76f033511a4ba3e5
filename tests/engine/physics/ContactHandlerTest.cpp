/*
 * Runs handlers that change the objects of a contact while it is still being delivered, and checks
 * who hears it afterwards. Two overlapping balls carry the same handler, because the tests do not
 * assume which side is served first; a string shared by both lets only the first one act.
 * Recorders added behind the handlers show how far the delivery got, and the body types noted by
 * the partner show whether it saw the change. The merge test puts the same situation into a
 * game-like rule.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContactRecorder.h"
#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::ContactEntry;
using testing::ContactRecorder;
using testing::Select;

// The first of the two to hear a contact acts on it (the pattern of merging spheres).
class Actor : public Component {
  public:
    using Action = std::function<void(GameObject& self, const Collision2D& collision)>;
    Actor(Action action, std::string& actedBy, std::vector<BodyType>& typesHeard)
        : _action(std::move(action)), _actedBy(&actedBy), _typesHeard(&typesHeard) {}

    void OnCollisionEnter2D(const Collision2D& collision) override {
        // Noted before acting, so the partner's entry shows its body as the other side's action
        // left it.
        _typesHeard->push_back(GetComponent<Rigidbody2D>()->Type());
        // The name doubles as the flag that someone has acted, and it is set before the action
        // runs, so a handler called from within the action would not act again.
        if (_actedBy->empty()) {
            *_actedBy = GetGameObject().Name();
            _action(GetGameObject(), collision);
        }
    }

  private:
    Action _action;
    std::string* _actedBy;
    std::vector<BodyType>* _typesHeard;
};

struct HandlerCase {
    const char* Name;
    Actor::Action Action;
    // The partner's body type each time its components got the same contact afterwards.
    std::vector<BodyType> PartnerHearsAs;
    bool OwnRecorderHears;  // the actor's later component still gets it
};

class ContactHandlerTest : public testing::PhysicsFixture,
                           public ::testing::WithParamInterface<HandlerCase> {
  protected:
    std::vector<ContactEntry> log;
};

TEST_P(ContactHandlerTest, HandlerChangesAreSafeAndSeenByTheRestOfTheDelivery) {
    physics->SetGravity({0.0f, 0.0f});
    std::string actor;
    std::vector<BodyType> leftTypes;
    std::vector<BodyType> rightTypes;
    // Radius 0.5 on each side and centres 0.9 apart: the balls overlap by 0.1, so the first step
    // already delivers an enter.
    GameObject* left = Ball("Left", {-0.45f, 0.0f});
    GameObject* right = Ball("Right", {0.45f, 0.0f});
    // Components hear a contact in the order they were added, so the actor goes before the
    // recorder that checks what is left for later ones.
    left->AddComponent<Actor>(GetParam().Action, actor, leftTypes);
    left->AddComponent<ContactRecorder>(log);
    right->AddComponent<Actor>(GetParam().Action, actor, rightTypes);
    right->AddComponent<ContactRecorder>(log);

    PhysicsSteps(1);
    ASSERT_FALSE(actor.empty());
    std::string partner = actor == "Left" ? "Right" : "Left";
    const auto& partnerTypes = actor == "Left" ? rightTypes : leftTypes;
    EXPECT_EQ(Select(log, actor, "enter").size(), GetParam().OwnRecorderHears ? 1u : 0u);
    EXPECT_EQ(partnerTypes, GetParam().PartnerHearsAs);
    // One body type is listed per delivery, so the list's length is also the number of enters for
    // the partner's recorder: none for {}, one for {Static}.
    EXPECT_EQ(Select(log, partner, "enter").size(), GetParam().PartnerHearsAs.size());
    PhysicsSteps(20);  // whatever was left behind must not trip later steps
}

void MakeStatic(GameObject& o) {
    o.GetComponent<Rigidbody2D>()->SetType(BodyType::Static);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ContactHandlerTest,
    ::testing::Values(
        HandlerCase{"DeactivatePartner",
                    [](GameObject&, const Collision2D& c) { c.OtherObject->SetActive(false); },
                    {},
                    true},
        HandlerCase{"MakePartnerStatic",
                    [](GameObject&, const Collision2D& c) { MakeStatic(*c.OtherObject); },
                    {BodyType::Static},
                    true},
        HandlerCase{"DeactivatePartnerThenMakeItStatic",
                    [](GameObject&, const Collision2D& c) {
                        // Once inactive, the partner hears nothing, even though a type change
                        // follows; made static alone, it would still hear the enter.
                        c.OtherObject->SetActive(false);
                        MakeStatic(*c.OtherObject);
                    },
                    {},
                    true},
        HandlerCase{"MovePartnerAway",
                    [](GameObject&, const Collision2D& c) {
                        // Moving it does not take back a contact already found in this step.
                        c.OtherObject->GetTransform().SetPosition({9.0f, 9.0f});
                    },
                    {BodyType::Dynamic},
                    true},
        HandlerCase{"DeactivateSelf",
                    [](GameObject& self, const Collision2D&) { self.SetActive(false); },
                    {BodyType::Dynamic},
                    false},
        // Nothing is left to name the partner by, so the actor's later components hear nothing.
        HandlerCase{
            "DestroyPartnerAtOnce",
            [](GameObject&, const Collision2D& c) { GameObject::DestroyImmediate(c.OtherObject); },
            {},
            false}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.Name); });

// Two touching spheres of one rank become one of the next rank: the first to hear the contact
// absorbs the other, which is switched off and made static.
class Sphere : public Component {
  public:
    explicit Sphere(int rank) : Rank(rank) {}

    void OnCollisionEnter2D(const Collision2D& c) override { Check(c); }
    void OnCollisionStay2D(const Collision2D& c) override { Check(c); }

    int Rank;
    int Heard = 0;

  private:
    void Check(const Collision2D& c) {
        // Counted before any test, so zero means that no message came at all.
        ++Heard;
        auto* other = c.OtherObject->GetComponent<Sphere>();
        auto* body = GetComponent<Rigidbody2D>();
        // The null test comes first because the next operand reads the other's rank.
        if (other == nullptr || other->Rank != Rank || !GetGameObject().ActiveSelf() ||
            body->Type() == BodyType::Static || c.OtherRigidbody->Type() == BodyType::Static) {
            return;
        }
        // With ranks 2 and 2 the winner ends at 3 and the loser stays at 2, inactive and static,
        // so no check lets the pair merge again.
        c.OtherObject->SetActive(false);
        c.OtherRigidbody->SetType(BodyType::Static);
        ++Rank;
    }
};

class MergeTest : public testing::PhysicsFixture {};

TEST_F(MergeTest, LeavesExactlyOneSurvivorAndTheAbsorbedHearsNothing) {
    physics->SetGravity({0.0f, 0.0f});
    GameObject* a = Ball("A", {-0.45f, 0.0f});
    GameObject* b = Ball("B", {0.45f, 0.0f});
    auto* sa = a->AddComponent<Sphere>(2);
    auto* sb = b->AddComponent<Sphere>(2);

    PhysicsSteps(30);
    ASSERT_NE(a->ActiveSelf(), b->ActiveSelf());
    Sphere* survivor = a->ActiveSelf() ? sa : sb;
    Sphere* absorbed = a->ActiveSelf() ? sb : sa;
    EXPECT_EQ(survivor->Rank, 3);
    EXPECT_EQ(absorbed->Rank, 2);
    EXPECT_EQ(absorbed->Heard, 0);
    EXPECT_EQ(absorbed->GetComponent<Rigidbody2D>()->Type(), BodyType::Static);
    EXPECT_EQ(survivor->GetComponent<Rigidbody2D>()->Type(), BodyType::Dynamic);
}

}  // namespace
}  // namespace eng
