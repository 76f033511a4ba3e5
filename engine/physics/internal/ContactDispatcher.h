#pragma once

#include <box2d/b2_world_callbacks.h>

class b2Body;

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace eng {

class Collider2D;
class Component;

// Internal to the physics module. Turns the simulation's begin and end reports into collider-pair
// contacts, adds a stay for every touching pair on every step, and delivers the messages after
// the step by the rules in PhysicsWorld.h. Buffers are reused from step to step.
class ContactDispatcher : public b2ContactListener {
  public:
    explicit ContactDispatcher(std::size_t expectedContacts);

    // Simulation callbacks: during a step, or when a body or fixture goes away between steps.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void BeginStep(std::int64_t step) { _step = step; }
    // After the step: a stay for every pair that was touching before it and still is, unless
    // both its bodies sleep. `anyAwake`: whether any body in the world is awake after the step
    // (when none is, the pairs' bodies need not be asked).
    void CollectStays(bool anyAwake);
    // Delivers everything collected. Messages raised by handlers wait for the next step.
    void Deliver();
    // A collider is being destroyed: drop it from pairs and undelivered messages.
    void Forget(const Collider2D* collider);
    // The simulation is made anew: every pair and message is dropped without a word; pairs still
    // touching begin again in the new one.
    void Reset();

  private:
    enum class Phase { Enter, Stay, Exit };

    struct Pair {
        Collider2D* A;
        Collider2D* B;
        b2Contact* Contact;  // one touching contact of the pair, for contact points
        // The contact's two bodies, read once: whether the pair rests is asked on every step.
        const b2Body* BodyA;
        const b2Body* BodyB;
        int Count;  // touching contacts between the two colliders
        bool Trigger;
        bool Flipped;  // the contact lists B's fixture first
        std::int64_t BeganStep;

        void Follow(b2Contact* contact);
    };

    struct Message {
        Collider2D* A;  // null once destroyed
        Collider2D* B;
        Phase Stage;
        bool Trigger;
        int PointCount;
        std::array<Vector2, 2> Points;
        Vector2 Normal;            // from A toward B
        Vector2 RelativeVelocity;  // B's velocity minus A's
    };

    std::size_t FindPair(const Collider2D* a, const Collider2D* b) const;
    b2Contact* FindOtherContact(const Pair& pair, b2Contact* ending) const;
    // `points`: whether the message needs the contact's points and normal.
    Message MakeMessage(Phase phase, const Pair& pair, b2Contact* contact,
                        bool points = true) const;
    void DeliverSide(std::size_t index, bool sideA, std::uint16_t wanted);
    // Calls one receiver of one side with the message.
    static void Call(Component& c, const Message& m, Collider2D& self, Collider2D& other,
                     bool sideA);
    static std::uint16_t HandlesBit(bool trigger, Phase phase);
    static bool StaysReadPoints(Collider2D& collider);

    void CountQuietExceptions();

    std::vector<Pair> _pairs;
    // Pairs that still report while their bodies sleep: triggers, and pairs left without a
    // touching contact to read.
    std::size_t _triggerPairs = 0;
    std::size_t _contactlessPairs = 0;
    std::vector<Message> _pending;
    std::vector<Message> _delivering;
    std::int64_t _step = 0;
};

}  // namespace eng
