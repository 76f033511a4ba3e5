/*
 * Turns the physics callbacks of a component into entries of one shared log, in the order they
 * arrive, so that a test can check who heard what and at which step, and filter it with Select.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "physics/Physics.h"

namespace eng::testing {

// One physics message as a component saw it.
struct ContactEntry {
    std::string Receiver;
    int Slot = 0;  // which recorder on the receiver
    std::string What;
    std::string Other;
    std::int64_t Step = 0;
    // Stays at its defaults for trigger messages, which bring only a collider.
    Collision2D Collision{};
};

// Appends every physics message it receives to a log shared by all recorders of a test.
class ContactRecorder : public Component {
  public:
    ContactRecorder(std::vector<ContactEntry>& log, int slot = 1) : _log(&log), _slot(slot) {}

    void OnCollisionEnter2D(const Collision2D& c) override {
        Add("enter", c.OtherObject->Name(), c);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c.OtherObject->Name(), c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c.OtherObject->Name(), c); }
    void OnTriggerEnter2D(Collider2D& other) override {
        Add("trigger-enter", other.GetGameObject().Name(), {});
    }
    void OnTriggerStay2D(Collider2D& other) override {
        Add("trigger-stay", other.GetGameObject().Name(), {});
    }
    void OnTriggerExit2D(Collider2D& other) override {
        Add("trigger-exit", other.GetGameObject().Name(), {});
    }

  private:
    void Add(const char* what, const std::string& other, const Collision2D& c) {
        // Names and collision data are copied at the time of the call, so the strings stay
        // readable after the objects are gone; the pointers inside the collision do not outlive
        // what they point to.
        _log->push_back(
            {GetGameObject().Name(), _slot, what, other, PhysicsWorld::Current().StepCount(), c});
    }

    // Not owned: the log has to outlive the recorders' last message.
    std::vector<ContactEntry>* _log;
    int _slot;
};

inline std::vector<ContactEntry> Select(const std::vector<ContactEntry>& log,
                                        const std::string& receiver, const std::string& what) {
    std::vector<ContactEntry> out;
    for (const ContactEntry& e : log) {
        if (e.Receiver == receiver && e.What == what) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace eng::testing
