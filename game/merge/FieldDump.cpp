/*
 * Builds a JSON snapshot of the running mode from live objects. The session is found through the
 * switcher's current entry and then supplies the pool's spheres, the slime, the waiting and next
 * ranks and the score. Without a session the list is empty, both ranks are null and the score is
 * 0, so the main keys are present in each answer.
 */
#include "merge/FieldDump.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "merge/ICustomSphere.h"
#include "merge/ISphereExtention.h"
#include "physics/Rigidbody2D.h"
#include "merge/BaseSession.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"

eng::Json FieldDump::Capture() {
    // Only a missing switcher gives a null mode; a switcher whose entry has no session still
    // reports its mode's name.
    if (SessionsControl::Current == nullptr) {
        return eng::Json{{"mode", nullptr},
                         {"spheres", eng::Json::array()},
                         {"waiting", nullptr},
                         {"next", nullptr},
                         {"score", 0}};
    }
    return Capture(*SessionsControl::Current);
}

eng::Json FieldDump::Capture(const SessionsControl& control) {
    const BaseSession* session = nullptr;
    if (const SessionTypeData* entry = control.CurrentEntry()) {
        // The first object that carries a BaseSession wins. The assignment inside the condition
        // leaves session null when none does.
        for (const eng::GameObject* object : entry->SessionObjects) {
            if (object != nullptr && (session = object->GetComponent<BaseSession>()) != nullptr) {
                break;
            }
        }
    }
    eng::Json spheres = eng::Json::array();
    eng::Json waiting = nullptr;
    eng::Json next = nullptr;
    int score = 0;
    if (session != nullptr) {
        if (session->pool != nullptr) {
            for (const SphereView* view : session->pool->GetAllActiveObjects()) {
                const eng::Transform& t = view->GetTransform();
                const eng::Vector3 p = t.Position();
                spheres.push_back(
                    {{"rank", view->Rank},
                     {"x", eng::json::FloatValue(p.x)},
                     {"y", eng::json::FloatValue(p.y)},
                     {"angle", eng::json::FloatValue(t.RotationZ())},
                     {"dynamic", !view->IsStatic()},
                     {"extension", view->_sphereExtention != nullptr
                                       ? eng::Json(view->_sphereExtention->ExtentionName())
                                       : eng::Json(nullptr)},
                     {"slime", false}});
            }
        }
        // The slime is not among the pool's views, so it is added by hand. Whether it moves is
        // read from its body, and one without a body counts as not dynamic.
        if (ICustomSphere* slime = session->CurrentSlime()) {
            const eng::Transform& t = slime->GetTransform();
            const eng::Vector3 p = t.Position();
            const eng::Rigidbody2D* body = slime->Body();
            spheres.push_back(
                {{"rank", nullptr},
                 {"x", eng::json::FloatValue(p.x)},
                 {"y", eng::json::FloatValue(p.y)},
                 {"angle", eng::json::FloatValue(t.RotationZ())},
                 {"dynamic", body != nullptr && body->Type() != eng::BodyType::Static},
                 {"extension", nullptr},
                 {"slime", true},
                 {"swallowed", slime->SwallowedCount()}});
        }
        // A current sphere counts as waiting only while it is active and static; otherwise the
        // value stays null.
        if (const SphereView* current = session->CurrentSphere();
            current != nullptr && current->IsActive() && current->IsStatic()) {
            waiting = current->Rank;
        }
        // The index counts from zero while ranks lie one higher, so index 2 is reported as 3. No
        // index leaves null.
        if (auto index = session->NextSpawnIndex()) {
            next = *index + 1;
        }
        if (session->_scoresHolder != nullptr) {
            score = session->_scoresHolder->Score();
        }
    }
    return eng::Json{{"mode", GameTypeName(control.CurrentGameType())},
                     {"spheres", std::move(spheres)},
                     {"waiting", std::move(waiting)},
                     {"next", std::move(next)},
                     {"score", score}};
}
