#pragma once

#include <vector>

#include "common/GameType.h"
#include "field/FieldHud.h"
#include "field/GlassBuilder.h"
#include "merge/SessionTypeData.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
namespace ui {
class Canvas;
}
}  // namespace eng
class BaseGameConfig;
class BaseSession;
class BasePanel;
class EndGame;
class GameBalanceSettings;
class GameSession;
class IExtentionsSource;
class TutorBrain;
class ParticleHandler;
class PoolHolder;
class RewardBeforeEnd;
class SessionsControl;

// Builds a play field for the game scene. A field is a world part ("Field": the session object,
// holding the glass, the spawn point, the sphere container and the effects) and an interface part
// (FieldHud). One field per play mode; the session component goes on the world root.
class FieldBuilder {
  public:
    struct FieldParts {
        // The session object: inactive, the whole field is hidden.
        eng::GameObject* Root = nullptr;
        GlassBuilder::Parts Glass;
        PoolHolder* Pool = nullptr;
        ParticleHandler* Particles = nullptr;
        // Child 0 is its scenery; the waiting sphere becomes child 1.
        eng::Transform* SpawnPoint = nullptr;
        FieldHud::Parts Hud;
    };

    struct DefaultModeDef {
        EndGame* End = nullptr;
        RewardBeforeEnd* SecondChance = nullptr;
        // Closed before the end picture is taken (the game panel's popups).
        std::vector<BasePanel*> Panels;
        TutorBrain* Tutor = nullptr;
        IExtentionsSource* Extentions = nullptr;
        // The shared assets when null.
        const BaseGameConfig* Config = nullptr;
        const GameBalanceSettings* Balance = nullptr;
    };

    struct DefaultMode {
        FieldParts Field;
        GameSession* Session = nullptr;
        // The mode switcher's entry for the endless game.
        SessionTypeData Entry;
    };

    // The main camera: 19.2 world units high (a 1080×1920 screen at one unit per 100 pixels).
    static eng::Camera* BuildCamera(eng::GameObject* parent);
    // Lines the canvas up with the camera so effects played on interface objects (the combo label)
    // appear over them. Call again when the screen size changes.
    static void MapCanvasToCamera(eng::ui::Canvas& canvas, const eng::Camera& camera);

    // worldParent: where the field's world root goes (null: a root object). hudParent: a
    // rectangle stretched over the game's canvas.
    static FieldParts BuildField(eng::GameObject* worldParent, eng::GameObject* hudParent);
    // Hands a session its field (catalogue, pool, effects, spawn point, marker) and the field's
    // aiming input its session; the endless mode also gets the score keeper.
    static void Wire(BaseSession& session, const FieldParts& field, GameType type,
                     const BaseGameConfig& config, const GameBalanceSettings& balance);
    // The endless game's field, session, score keeper and aiming input, wired.
    static DefaultMode BuildDefaultMode(eng::GameObject* worldParent, eng::GameObject* hudParent,
                                        const DefaultModeDef& def);
    // The mode switcher with the endless entry (the arcade adds its own entry); boot it with the
    // other modules.
    static SessionsControl* BuildSessionsControl(eng::GameObject* parent, const DefaultMode& mode);
};
