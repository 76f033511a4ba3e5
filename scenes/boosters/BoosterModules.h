#pragma once

#include <array>

#include "common/Booster.h"
#include "field/FieldBuilder.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng
class BaseBooster;
class BaseSession;
class BoosterHolder;
class BuyPopupScreen;
class DestroyBooster;
class ExtentionsController;
class PoolHolder;
class RerollBooster;
class SessionsControl;
class SlimeBooster;
class UpgradeBooster;

// The booster inventory with its four boosters and the sphere extensions, wired to the endless
// field: boot Holder and Extentions with the other modules.
class BoosterModules {
  public:
    struct Parts {
        BoosterHolder* Holder = nullptr;
        ExtentionsController* Extentions = nullptr;
        DestroyBooster* Destroy = nullptr;
        UpgradeBooster* Upgrade = nullptr;
        RerollBooster* Reroll = nullptr;
        SlimeBooster* Slime = nullptr;
        // Indexed by Booster.
        std::array<BaseBooster*, BOOSTER_COUNT> Boosters{};
    };

    // Registers the slime and explosion prefabs (again is harmless).
    static void Register();
    // The modules under parent (null: root objects), acting on the endless mode's field; the
    // session gets the extensions. The extension template lies on the glass floor's centre, the
    // origin of the explosion's push.
    static Parts Build(eng::GameObject* parent, const FieldBuilder::DefaultMode& mode,
                       SessionsControl* control);
    // The arcade field: its pool and session for the boosters and the inventory.
    static void WireArcade(const Parts& parts, PoolHolder* pool, BaseSession* session);
    // The count labels, indexed by Booster (null ones are skipped).
    static void SetCountLabels(const Parts& parts,
                               const std::array<eng::ui::Text*, BOOSTER_COUNT>& labels);
};
