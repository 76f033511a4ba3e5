#include "physics/internal/ContactDispatcher.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <span>

#include "core/Component.h"
#include "core/ComponentHandlers.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "physics/Collision2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/internal/B2Convert.h"
#include "physics/internal/ContactReceivers.h"

namespace eng {
namespace {
constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

// Called before every handler, so built from the components' own flags: their objects are
// not touched (on a full glass, that is most of delivery's cost).
bool CanReceive(const Collider2D& collider) {
    if (!collider.IsLive()) {
        return false;
    }
    const Rigidbody2D* body = collider.AttachedRigidbody();
    return body == nullptr || (body->IsLive() && body->IsSimulated());
}

// Neither body can move: nothing about the contact changes until one wakes.
bool AtRest(const b2Body* a, const b2Body* b) {
    return !a->IsAwake() && !b->IsAwake();
}
}  // namespace

ContactDispatcher::ContactDispatcher(std::size_t expectedContacts) {
    _pairs.reserve(expectedContacts);
    // A step reports at most every pair once as a stay plus the enters and exits around it.
    _pending.reserve(expectedContacts * 2);
    _delivering.reserve(expectedContacts * 2);
}

std::size_t ContactDispatcher::FindPair(const Collider2D* a, const Collider2D* b) const {
    for (std::size_t i = 0; i < _pairs.size(); ++i) {
        const Pair& p = _pairs[i];
        if ((p.A == a && p.B == b) || (p.A == b && p.B == a)) {
            return i;
        }
    }
    return NOT_FOUND;
}

b2Contact* ContactDispatcher::FindOtherContact(const Pair& pair, b2Contact* ending) const {
    b2Body* body = ending->GetFixtureA()->GetBody();
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* c = edge->contact;
        if (c == ending || !c->IsTouching()) {
            continue;
        }
        const Collider2D* a = ColliderOf(c->GetFixtureA());
        const Collider2D* b = ColliderOf(c->GetFixtureB());
        if ((a == pair.A && b == pair.B) || (a == pair.B && b == pair.A)) {
            return c;
        }
    }
    return nullptr;
}

void ContactDispatcher::Pair::Follow(b2Contact* contact) {
    Contact = contact;
    if (contact != nullptr) {
        BodyA = contact->GetFixtureA()->GetBody();
        BodyB = contact->GetFixtureB()->GetBody();
        // The simulation may list the pair's sides either way round in a given contact.
        Flipped = ColliderOf(contact->GetFixtureA()) != A;
    }
}

ContactDispatcher::Message ContactDispatcher::MakeMessage(Phase phase, const Pair& pair,
                                                          b2Contact* contact, bool points) const {
    Message m{pair.A, pair.B, phase, pair.Trigger, 0, {}, {}, {}};
    if (contact == nullptr) {
        return m;
    }
    // A stay reads the pair's own contact, whose bodies and sides the pair keeps.
    const bool own = contact == pair.Contact;
    const b2Body* bodyA = own ? pair.BodyA : contact->GetFixtureA()->GetBody();
    const b2Body* bodyB = own ? pair.BodyB : contact->GetFixtureB()->GetBody();
    const bool flipped = own ? pair.Flipped : ColliderOf(contact->GetFixtureA()) != pair.A;
    const float sign = flipped ? -1.0f : 1.0f;
    m.RelativeVelocity = FromB2(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity()) * sign;
    if (pair.Trigger || phase == Phase::Exit || !points) {
        return m;
    }
    const b2Manifold* manifold = contact->GetManifold();
    if (manifold->pointCount > 0) {
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        m.PointCount = manifold->pointCount;
        for (int i = 0; i < manifold->pointCount; ++i) {
            m.Points[static_cast<std::size_t>(i)] = FromB2(world.points[i]);
        }
        m.Normal = FromB2(world.normal) * sign;
    }
    return m;
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) {
        return;
    }
    std::size_t index = FindPair(a, b);
    if (index != NOT_FOUND) {
        ++_pairs[index].Count;
        return;
    }
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Pair& pair =
        _pairs.emplace_back(Pair{a, b, nullptr, nullptr, nullptr, 1, trigger, false, _step});
    pair.Follow(contact);
    _triggerPairs += trigger ? 1 : 0;
    _pending.push_back(MakeMessage(Phase::Enter, _pairs.back(), contact));
}

void ContactDispatcher::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    std::size_t index = FindPair(a, b);
    if (index == NOT_FOUND) {
        return;
    }
    Pair& pair = _pairs[index];
    if (--pair.Count > 0) {
        if (pair.Contact == contact) {
            pair.Follow(FindOtherContact(pair, contact));
            _contactlessPairs += pair.Contact == nullptr ? 1 : 0;
        }
        return;
    }
    _pending.push_back(MakeMessage(Phase::Exit, pair, contact));
    _triggerPairs -= pair.Trigger ? 1 : 0;
    _contactlessPairs -= pair.Contact == nullptr ? 1 : 0;
    // Keep the order of the rest: stays go out in the order the contacts began.
    _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(index));
}

void ContactDispatcher::CountQuietExceptions() {
    _triggerPairs = 0;
    _contactlessPairs = 0;
    for (const Pair& pair : _pairs) {
        _triggerPairs += pair.Trigger ? 1 : 0;
        _contactlessPairs += pair.Contact == nullptr ? 1 : 0;
    }
}

bool ContactDispatcher::StaysReadPoints(Collider2D& collider) {
    return collider._receivers->StaysReadPoints(collider.GetGameObject());
}

void ContactDispatcher::CollectStays(bool anyAwake) {
    if (!anyAwake && _triggerPairs == 0 && _contactlessPairs == 0) {
        return;  // everything sleeps: every pair is quiet
    }
    for (const Pair& pair : _pairs) {
        if (pair.BeganStep == _step) {
            continue;
        }
        // Sleeping pairs go quiet; a body resting in a trigger still hears of it every step.
        if (!pair.Trigger && pair.Contact != nullptr &&
            (!anyAwake || AtRest(pair.BodyA, pair.BodyB))) {
            continue;
        }
        // Working out the points is most of a stay's cost: only for a receiver that reads them.
        const bool points = !pair.Trigger && (StaysReadPoints(*pair.A) || StaysReadPoints(*pair.B));
        _pending.push_back(MakeMessage(Phase::Stay, pair, pair.Contact, points));
    }
}

void ContactDispatcher::Forget(const Collider2D* collider) {
    std::erase_if(_pairs, [collider](const Pair& p) { return p.A == collider || p.B == collider; });
    CountQuietExceptions();
    for (auto* list : {&_pending, &_delivering}) {
        for (Message& m : *list) {
            if (m.A == collider) {
                m.A = nullptr;
            }
            if (m.B == collider) {
                m.B = nullptr;
            }
        }
    }
}

void ContactDispatcher::Reset() {
    _pairs.clear();
    _pending.clear();
    _triggerPairs = 0;
    _contactlessPairs = 0;
}

void ContactDispatcher::Deliver() {
    if (!_delivering.empty()) {
        return;  // already delivering further up the stack
    }
    _delivering.swap(_pending);
    for (std::size_t i = 0; i < _delivering.size(); ++i) {
        const std::uint16_t wanted = HandlesBit(_delivering[i].Trigger, _delivering[i].Stage);
        DeliverSide(i, true, wanted);
        DeliverSide(i, false, wanted);
    }
    _delivering.clear();
}

std::uint16_t ContactDispatcher::HandlesBit(bool trigger, Phase phase) {
    using R = ComponentHandlers;
    switch (phase) {
        case Phase::Enter:
            return trigger ? R::TRIGGER_ENTER : R::COLLISION_ENTER;
        case Phase::Stay:
            return trigger ? R::TRIGGER_STAY : R::COLLISION_STAY;
        case Phase::Exit:
            return trigger ? R::TRIGGER_EXIT : R::COLLISION_EXIT;
    }
    return 0;
}

void ContactDispatcher::DeliverSide(std::size_t index, bool sideA, std::uint16_t wanted) {
    // Everything is re-read on each turn: a handler may have disabled or destroyed either side,
    // or added components.
    for (std::size_t k = 0;; ++k) {
        const Message& m = _delivering[index];
        Collider2D* self = sideA ? m.A : m.B;
        Collider2D* other = sideA ? m.B : m.A;
        if (self == nullptr || other == nullptr) {
            return;
        }
        const std::span<const ContactReceivers::Receiver> receivers =
            self->_receivers->Of(self->GetGameObject());
        if (k >= receivers.size() || !CanReceive(*self)) {
            return;
        }
        const ContactReceivers::Receiver r = receivers[k];
        // The object is active (checked above): the component's own flag is what is left.
        if ((r.Handles & wanted) == 0 || !r.Target->IsEnabled()) {
            continue;
        }
        // The last receiver: unless the handler adds components, nothing is left to ask.
        const bool last = k + 1 == receivers.size();
        const std::uint64_t added = GameObject::ComponentsAddedSerial();
        Call(*r.Target, m, *self, *other, sideA);
        if (last && added == GameObject::ComponentsAddedSerial()) {
            return;
        }
    }
}

void ContactDispatcher::Call(Component& c, const Message& m, Collider2D& self, Collider2D& other,
                             bool sideA) {
    if (m.Trigger) {
        switch (m.Stage) {
            case Phase::Enter:
                c.OnTriggerEnter2D(other);
                break;
            case Phase::Stay:
                c.OnTriggerStay2D(other);
                break;
            case Phase::Exit:
                c.OnTriggerExit2D(other);
                break;
        }
        return;
    }
    Collision2D collision;
    collision.ThisCollider = &self;
    collision.OtherCollider = &other;
    collision.OtherRigidbody = other.AttachedRigidbody();
    collision.OtherObject = &other.GetGameObject();
    collision.PointCount = m.PointCount;
    collision.Points = m.Points;
    collision.Normal = sideA ? -m.Normal : m.Normal;
    collision.RelativeVelocity = sideA ? m.RelativeVelocity : -m.RelativeVelocity;
    switch (m.Stage) {
        case Phase::Enter:
            c.OnCollisionEnter2D(collision);
            break;
        case Phase::Stay:
            c.OnCollisionStay2D(collision);
            break;
        case Phase::Exit:
            c.OnCollisionExit2D(collision);
            break;
    }
}

}  // namespace eng
